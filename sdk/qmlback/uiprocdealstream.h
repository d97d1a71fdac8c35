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
    // ---- views, cameras, outputs ----
    // sigUpdateStreamStates: how many addresses the stream was given (at
    // most four) and the state of each from "streamStates" (2 connected).
    Q_INVOKABLE void getAllStreamStates();
    // ---- end views, cameras, outputs ----

  signals:
    void sigUpdateStreamTime(const QString &text);
    // ---- views, cameras, outputs ----
    void sigUpdateStreamStates(int count, int state1, int state2, int state3, int state4);
    // ---- end views, cameras, outputs ----

  private:
    SimTimeCounter m_time;
};
