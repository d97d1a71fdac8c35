// UiprocDealStream: stream addresses and the stream time (uiprocDealStream).
#pragma once

#include "qmlbackobject.h"
#include "simtimecounter.h"

#include <QVariantList>

class UiprocDealStream : public QmlBackObject {
    Q_OBJECT
  public:
    explicit UiprocDealStream(QObject *parent = nullptr);

    Q_INVOKABLE void setStreamUrlList(const QVariantList &list);
    // The stream time counts from 0, a sigUpdateStreamTime a second.
    Q_INVOKABLE void startStreamTime();
    Q_INVOKABLE void stopStreamTime();
    // Seconds streamed ("streamSeconds").
    Q_INVOKABLE int getStreamTime();

  signals:
    void sigUpdateStreamTime(const QString &text);

  private:
    SimTimeCounter m_time;
};
