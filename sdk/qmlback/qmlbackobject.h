// Bases of the back-end objects that the QML screens create.
//
// Every object registers with QmlBackSim (so tests can raise its signals) and
// logs the calls made on it. Objects with a device link open and close it
// with bizConnect()/bizDisconnect(); the link state is kept per object.
#pragma once

#include <QObject>
#include <QString>

class QmlBackObject : public QObject {
    Q_OBJECT
  public:
    explicit QmlBackObject(QObject *parent = nullptr);

  protected:
    // Logs "<Class>::<call>", e.g. logCall("getFan() -> 2").
    void logCall(const QString &call) const;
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
