// Bases of the back-end objects that the QML screens create.
//
// Every object registers with QmlBackSim (so tests can raise its signals) and
// logs the calls made on it. Objects with a device link open and close it
// with bizConnect()/bizDisconnect(); the link state is kept per object.
//
// A call is logged as "<Class>::<name>(<args>)" and, when it answers with a
// value, " -> <value>": numbers as they are, texts in double quotes, lists in
// [ ], maps in { } with their keys sorted. Tests match these lines.
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// "1", "true", "\"text\"", "[1, 2]", "{a: 1, b: \"x\"}". Stream addresses
// are logged with their key masked (qmlbackMaskStreamUrl).
QString qmlbackFormat(const QVariant &value);

// A file name from a USB disk or the network used as it stands: not empty,
// no "/" or backslash, not "." or "..", no ".." in it, no control characters.
// Such names reach file operations only, never a shell.
bool qmlbackIsPlainFileName(const QString &name);
// A stream address (rtmp, rtmps, rtsp, srt) with its secret parts masked:
// the last part of its path (past two or more parts) to its last four
// characters when it is longer than eight, else wholly, every query value
// and a password before the host. Any other text comes back as it is.
QString qmlbackMaskStreamUrl(const QString &text);

class QmlBackObject : public QObject {
    Q_OBJECT
  public:
    explicit QmlBackObject(QObject *parent = nullptr);

  protected:
    // Logs "<Class>::<call>", e.g. logCall("getFan() -> 2").
    void logCall(const QString &call) const;
    // Logs "<Class>::name(args)".
    void logCall(const char *name, const QVariantList &args) const;
    // Logs "<Class>::name(args) -> value" and gives the value back.
    template <class T> T logReturn(const char *name, const QVariantList &args, T value) const {
        logCall(callText(name, args) + QLatin1String(" -> ") +
                qmlbackFormat(QVariant::fromValue(value)));
        return value;
    }
    // Emits `signal` of this object with `args` once control is back in the
    // event loop, as the device's answers arrive.
    void answer(const char *signal, const QVariantList &args = QVariantList());

  private:
    static QString callText(const char *name, const QVariantList &args);
};

class QmlBackLinked : public QmlBackObject {
    Q_OBJECT
  public:
    explicit QmlBackLinked(QObject *parent = nullptr) : QmlBackObject(parent) {}

    Q_INVOKABLE void bizConnect();
    Q_INVOKABLE void bizDisconnect();
    Q_INVOKABLE bool isBizConnected() const { return m_connected; }

  private:
    bool m_connected = false;
};
