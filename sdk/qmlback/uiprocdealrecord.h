// UiprocDealRecord: the record time (uiprocDealRecord).
#pragma once

#include "qmlbackobject.h"
#include "simtimecounter.h"

class UiprocDealRecord : public QmlBackObject {
    Q_OBJECT
  public:
    explicit UiprocDealRecord(QObject *parent = nullptr);

    // The record time counts from 0, a sigUpdateRecordTime a second.
    Q_INVOKABLE void startRecordTime();
    // save: the file is closed and kept.
    Q_INVOKABLE void stopRecordTime(bool save);
    // Seconds recorded ("recordSeconds").
    Q_INVOKABLE int getRecordTime();

  signals:
    void sigUpdateRecordTime(const QString &text);

  private:
    SimTimeCounter m_time;
};
