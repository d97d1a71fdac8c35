// The stand-in device's command channel: what a test (or a person) does to
// the panel and the device while deskui runs.
//
// When DESKUI_SIM_COMMAND_SOCKET names a path, a local (unix) socket listens
// there once the QML types are registered. Each request is one line; each
// answer one line, "ok[ <text>]" or "err <why>". Requests:
//
//   key <key> <type>        panel key event: <key> an E_KEY_* name (with or
//                           without "E_KEY_") or number; <type> 1 press,
//                           2 release, 4/8/16 held, or press, release, click
//                           (press then release), hold, long, hold16
//   fader <key> <value>     fader moved (0..1024)
//   tbar <value>            T-bar moved
//   knob menu|focus left|right <count>
//   joystick <type> <x> <y>
//   signal <Class> <signal> [<JSON array of arguments>]
//                           raises a back-end signal on every object of the
//                           class; answers the number of objects
//   model <key> [<JSON value>]
//                           reads or sets a value of the device model
//   click <x> <y>, press <x> <y>, release <x> <y>, longpress <x> <y> <ms>
//                           mouse events on the window, in window pixels
//   shot <path>             writes a PNG of the window; answers its size
//   frame                   a new live picture on every image provider
//
// Panel events and signals arrive queued on the GUI thread, as the device's
// do; the answer is sent once they are queued.
#pragma once

#include <QObject>

class QLocalServer;
class QLocalSocket;

class SimCommandServer : public QObject {
    Q_OBJECT
  public:
    // Starts the channel when the setting names a path; once per process.
    static void startFromEnvironment();
    // One request line, its answer line (without the newline).
    static QString handle(const QString &line, QObject *context);

  private:
    explicit SimCommandServer(QObject *parent) : QObject(parent) {}
    void serve(QLocalSocket *client);
    QLocalServer *m_server = nullptr;
};
