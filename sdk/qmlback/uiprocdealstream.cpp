// Stream addresses and time of the stand-in device.
#include "uiprocdealstream.h"

UiprocDealStream::UiprocDealStream(QObject *parent)
    : QmlBackObject(parent), m_time(this, QStringLiteral("streamSeconds"),
                                    [this](const QString &t) { emit sigUpdateStreamTime(t); }) {}

void UiprocDealStream::setStreamUrlList(const QVariantList &list) {
    logCall("setStreamUrlList", {QVariant(list)});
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
