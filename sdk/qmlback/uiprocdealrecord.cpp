// Record time of the stand-in device.
#include "uiprocdealrecord.h"

// Keeps the record time: the counter hands its text to a lambda that emits sigUpdateRecordTime,
// start and stop drive it, and getRecordTime reads its seconds. The save flag is only logged.
UiprocDealRecord::UiprocDealRecord(QObject *parent)
    : QmlBackObject(parent), m_time(this, QStringLiteral("recordSeconds"),
                                    [this](const QString &t) { emit sigUpdateRecordTime(t); }) {}

void UiprocDealRecord::startRecordTime() {
    logCall("startRecordTime", {});
    m_time.start();
}

void UiprocDealRecord::stopRecordTime(bool save) {
    logCall("stopRecordTime", {save});
    m_time.stop();
}

int UiprocDealRecord::getRecordTime() {
    return logReturn("getRecordTime", {}, m_time.seconds());
}
