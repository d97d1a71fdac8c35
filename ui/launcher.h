// The launcher of deskui: start-up of the live SDK and Qt, then the QML.
#pragma once

#include <QObject>
#include <QUrl>

// The product's root QML file.
#define DESKUI_MAIN_URL "qrc:/main.qml"

// Runs the whole start-up with `mainUrl` as the root QML file and then the
// event loop; returns the event loop's exit code.
int deskuiMain(int argc, char **argv, const char *mainUrl);

// Ends the event loop with -1 when the root object of the main URL could not
// be created; an object for another URL, or a real object, changes nothing.
void onEngineObjectCreated(QObject *object, const QUrl &url, const QUrl &mainUrl);
