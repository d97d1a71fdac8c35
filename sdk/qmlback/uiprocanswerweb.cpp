// The stand-in cloud service: a new verification code on each request.
#include "uiprocanswerweb.h"

#include "devicemodel.h"

void UiprocAnswerWeb::saveSystemVersion(const QString &ui, const QString &mcu,
                                        const QString &fpga) {
    logCall("saveSystemVersion", {ui, mcu, fpga});
}

void UiprocAnswerWeb::setmDeviceUUID(const QString &uuid) {
    logCall("setmDeviceUUID", {uuid});
}

void UiprocAnswerWeb::getBindVerifyCode() {
    logCall("getBindVerifyCode", {});
    ++m_codes;
    answer("sigShowBindVerifyCode", {QVariantMap{{"code", QString::number(100000 + m_codes)},
                                                 {"userid", devmodel::getInt("cloudUserId")}}});
}

void UiprocAnswerWeb::getBindStreamUrl() {
    logCall("getBindStreamUrl", {});
}
