// Stream addresses and time of the stand-in device.
#include "uiprocdealstream.h"

#include "devicemodel.h"

// Tracks the stream time with a counter whose text is emitted as sigUpdateStreamTime, and reports
// address states from the device model.
UiprocDealStream::UiprocDealStream(QObject *parent)
    : QmlBackObject(parent), m_time(this, QStringLiteral("streamSeconds"),
                                    [this](const QString &t) { emit sigUpdateStreamTime(t); }) {}

void UiprocDealStream::setStreamUrlList(const QVariantList &list) {
    logCall("setStreamUrlList", {QVariant(list)});
    // Only the number of addresses is kept; getAllStreamStates reads it later.
    devmodel::set("streamUrlCount", list.size());
}

void UiprocDealStream::startStreamTime() {
    logCall("startStreamTime", {});
    m_time.start();
}

void UiprocDealStream::stopStreamTime() {
    logCall("stopStreamTime", {});
    m_time.stop();
}

int UiprocDealStream::getStreamTime() {
    return logReturn("getStreamTime", {}, m_time.seconds());
}

// ---- views, cameras, outputs ----

void UiprocDealStream::getAllStreamStates() {
    logCall("getAllStreamStates", {});
    // The signal has four fixed state slots, so the count is clamped to 0..4 and unused slots are
    // filled with 0. A count of 2 sends 2, two states, 0, 0.
    const int count = qBound(0, devmodel::getInt("streamUrlCount"), 4);
    QVariantList args{count};
    for (int i = 0; i < 4; ++i) args << (i < count ? devmodel::at("streamStates", i).toInt() : 0);
    answer("sigUpdateStreamStates", args);
}
