// SimTimeCounter: the running time of a recording or a stream, as the device
// counts it: once a second while it runs, the seconds kept in the model under
// one key (so a test can set them) and each tick handed on as "hhh:mm:ss".
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class SimTimeCounter {
  public:
    SimTimeCounter(QObject *owner, const QString &modelKey,
                   std::function<void(const QString &)> tick);

    // From 0.
    void start();
    void stop();
    int seconds() const;
    static QString text(int seconds);

  private:
    QTimer m_timer;
    QString m_key;
    std::function<void(const QString &)> m_tick;
};
