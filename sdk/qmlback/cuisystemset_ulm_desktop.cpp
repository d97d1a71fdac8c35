// System settings over the stand-in device model.
#include "cuisystemset_ulm_desktop.h"

#include "opslayer.h"
#include "qmlbacksim.h"
#include "storelayer.h"
#include "unitkit.h"

namespace {
const char *kSdkInitTime = "SDKInitTime";
const char *b(bool v) {
    return v ? "true" : "false";
}
} // namespace

CUiSystemSet_ULM_Desktop::CUiSystemSet_ULM_Desktop(QObject *parent) : QmlBackLinked(parent) {
    logCall(QStringLiteral("CUiSystemSet_ULM_Desktop(%1)").arg(parent ? "parent" : "0x0"));
}

int CUiSystemSet_ULM_Desktop::getSDKInitTime() {
    long v = storelayer::getInt(kSdkInitTime, 0);
    if (unitkit::envIsSet("DESKUI_SIM_SDK_INIT_TIME"))
        v = unitkit::envLong("DESKUI_SIM_SDK_INIT_TIME", v);
    const int r = int(qBound<long>(INT_MIN, v, INT_MAX));
    logCall(QStringLiteral("getSDKInitTime() -> %1").arg(r));
    return r;
}

void CUiSystemSet_ULM_Desktop::setSDKInitTime(int seconds) {
    storelayer::setInt(kSdkInitTime, seconds);
    logCall(QStringLiteral("setSDKInitTime(%1)").arg(seconds));
}

void CUiSystemSet_ULM_Desktop::initNetwork(bool dhcp) {
    opslayer::netInit(dhcp);
    logCall(QStringLiteral("initNetwork(%1)").arg(b(dhcp)));
}

void CUiSystemSet_ULM_Desktop::setNetSwitch(bool wired, bool wireless) {
    opslayer::netSetSwitch(wired, wireless);
    logCall(QStringLiteral("setNetSwitch(%1, %2)").arg(b(wired), b(wireless)));
}

void CUiSystemSet_ULM_Desktop::getNetStatus() {
    const bool up = opslayer::netIsUp();
    logCall(QStringLiteral("getNetStatus()"));
    qmlbackAnswerLater(this, [this, up] { emit sigNetStatus(up); });
}

void CUiSystemSet_ULM_Desktop::getVersionType() {
    const int type = int(unitkit::envLong("DESKUI_SIM_VERSION_TYPE", 0));
    logCall(QStringLiteral("getVersionType()"));
    qmlbackAnswerLater(this, [this, type] { emit sigVersionType(type); });
}

bool CUiSystemSet_ULM_Desktop::isDeviceForNDI() {
    const bool ndi = unitkit::envLong("DESKUI_SIM_NDI", 0) != 0;
    logCall(QStringLiteral("isDeviceForNDI() -> %1").arg(b(ndi)));
    return ndi;
}
