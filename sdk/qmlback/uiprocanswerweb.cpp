// The stand-in cloud service: a new verification code on each request.
#include "uiprocanswerweb.h"

#include "devicemodel.h"

// Plays the cloud service without a network: each call is logged, and those with something to
// report answer with a signal carrying a map, filled from the device model or from counters in the
// object. A download has no timer of its own; it starts at zero and advances only when its
// progress is asked for.
void UiprocAnswerWeb::saveSystemVersion(const QString &ui, const QString &mcu,
                                        const QString &fpga) {
    logCall("saveSystemVersion", {ui, mcu, fpga});
}

void UiprocAnswerWeb::setmDeviceUUID(const QString &uuid) {
    logCall("setmDeviceUUID", {uuid});
}

void UiprocAnswerWeb::getBindVerifyCode() {
    logCall("getBindVerifyCode", {});
    // Raised before use, so the first code is 100001, the next 100002.
    ++m_codes;
    answer("sigShowBindVerifyCode", {QVariantMap{{"code", QString::number(100000 + m_codes)},
                                                 {"userid", devmodel::getInt("cloudUserId")}}});
}

void UiprocAnswerWeb::getBindStreamUrl() {
    logCall("getBindStreamUrl", {});
}

// ---- update and factory pages ----

void UiprocAnswerWeb::getOnlineUpdateVersion() {
    logCall("getOnlineUpdateVersion", {});
    const QString version = devmodel::getString("onlineVersion");
    if (!version.isEmpty())
        answer("sigShowOnlineUpdateVersion", {QVariantMap{{"version", version}}});
}

void UiprocAnswerWeb::setStartDownloadPackage() {
    logCall("setStartDownloadPackage", {});
    m_downloaded = 0;
}

void UiprocAnswerWeb::getDownloadProgress() {
    logCall("getDownloadProgress", {});
    const int total = 4 << 20;
    // The total is 4194304, so each request adds 1048576. The fourth reaches the total and makes
    // isOver true; qMin holds later ones there.
    m_downloaded = qMin(total, m_downloaded + total / 4);
    answer("sigShowDownloadProgress", {QVariantMap{
                                          {"currentSize", m_downloaded},
                                          {"totalSize", total},
                                          {"isOver", m_downloaded >= total},
                                      }});
}

void UiprocAnswerWeb::unBindDev() {
    logCall("unBindDev", {});
}
