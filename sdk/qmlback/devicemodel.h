// The stand-in device's state, shared by every back-end object.
//
// One flat table of named values (numbers, texts, lists, maps), each with a
// default that a fresh device has. Values live in storelayer under
// "model.<key>" as JSON, so they are kept across runs when DESKUI_SIM_STORE
// names a file, and storelayer::reset() gives a fresh device. Objects read
// and write it with these calls; the command channel's "model" request sets
// any value, so a test can prepare the device before it presses a key.
//
// A new page adds the keys its calls need to the defaults table in
// devicemodel.cpp.
#pragma once

#include <QString>
#include <QVariant>

namespace devmodel {

// The value, else its default, else an invalid QVariant.
QVariant get(const QString &key);
int getInt(const QString &key);
QString getString(const QString &key);
QVariantList getList(const QString &key);
QVariantMap getMap(const QString &key);
void set(const QString &key, const QVariant &value);
// One entry of a list value; the list grows with zeros when it is short.
QVariant at(const QString &key, int index);
void setAt(const QString &key, int index, const QVariant &value);
// Sets a value from JSON text ("3", "\"EN\"", "[1,2]"); false when the text
// is no JSON value.
bool setJson(const QString &key, const QString &json);
// JSON text of a value.
QString toJson(const QVariant &value);
// Names of every key with a default.
QStringList keys();

} // namespace devmodel
