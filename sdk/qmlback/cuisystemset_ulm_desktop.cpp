// System settings over the stand-in device model.
#include "cuisystemset_ulm_desktop.h"

#include "devicemodel.h"

#include "opslayer.h"
#include "qmlbacksim.h"
#include "storelayer.h"
#include "unitkit.h"

#include <QTime>

namespace {
// Answers system setting calls from three sources: storelayer and opslayer for the start-up time
// and the network, DESKUI_SIM_ environment variables for overrides, and devmodel for the remaining
// settings. Direct getters return their value through logReturn, and setters log the raw argument,
// even where they then clamp or ignore it. Void getters reply by signal, through answer or
// qmlbackAnswerLater. Only the work-time timer and its counter belong to the single instance.
const char *kSdkInitTime = "SDKInitTime";
// Gives the text for log lines put together with arg; the returned literals live as long as the
// program.
const char *b(bool v) {
    return v ? "true" : "false";
}
} // namespace

CUiSystemSet_ULM_Desktop::CUiSystemSet_ULM_Desktop(QObject *parent) : QmlBackLinked(parent) {
    logCall(QStringLiteral("CUiSystemSet_ULM_Desktop(%1)").arg(parent ? "parent" : "0x0"));
}

int CUiSystemSet_ULM_Desktop::getSDKInitTime() {
    // The stored value, or 0 when there is none, is also the fallback passed to envLong, so the
    // variable only replaces it when it is set.
    long v = storelayer::getInt(kSdkInitTime, 0);
    if (unitkit::envIsSet("DESKUI_SIM_SDK_INIT_TIME"))
        v = unitkit::envLong("DESKUI_SIM_SDK_INIT_TIME", v);
    // A long can be wider than an int, so the value is clamped before the cast: where long has 64
    // bits, 3000000000 comes back as 2147483647 instead of wrapping.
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
    // The state is read at the time of the call and captured by value, so the signal reports this
    // moment even if the network changes before the lambda runs.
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

int CUiSystemSet_ULM_Desktop::getFan() {
    return logReturn("getFan", {}, devmodel::getInt("fan"));
}

void CUiSystemSet_ULM_Desktop::setFan(int index) {
    logCall("setFan", {index});
    // Out-of-range indexes are pulled to the nearest end, not refused: 7 is stored as 4 and -1 as
    // 0. The log line above still shows what the caller passed.
    devmodel::set("fan", qBound(0, index, 4));
}

int CUiSystemSet_ULM_Desktop::getDisplayBrightness() {
    return logReturn("getDisplayBrightness", {}, devmodel::getInt("displayBrightness"));
}

void CUiSystemSet_ULM_Desktop::setDisplayBrightness(int value) {
    logCall("setDisplayBrightness", {value});
    devmodel::set("displayBrightness", qBound(0, value, 100));
}

int CUiSystemSet_ULM_Desktop::getKeyBrightness() {
    return logReturn("getKeyBrightness", {}, devmodel::getInt("keyBrightness"));
}

void CUiSystemSet_ULM_Desktop::setKeyBrightness(int value) {
    logCall("setKeyBrightness", {value});
    devmodel::set("keyBrightness", qBound(0, value, 100));
}

int CUiSystemSet_ULM_Desktop::getTbarTop() {
    return logReturn("getTbarTop", {}, devmodel::getInt("tbarTop"));
}

int CUiSystemSet_ULM_Desktop::getTbarBottom() {
    return logReturn("getTbarBottom", {}, devmodel::getInt("tbarBottom"));
}

int CUiSystemSet_ULM_Desktop::getDevVersion() {
    // The model's version is the fallback for the environment variable, which is read again on
    // each call.
    const int v = int(unitkit::envLong("DESKUI_SIM_DEV_VERSION", devmodel::getInt("devVersion")));
    return logReturn("getDevVersion", {}, v);
}

int CUiSystemSet_ULM_Desktop::getWaitTime() {
    return logReturn("getWaitTime", {}, devmodel::getInt("waitTime"));
}

void CUiSystemSet_ULM_Desktop::setWaitTime(int seconds) {
    logCall("setWaitTime", {seconds});
    devmodel::set("waitTime", seconds);
}

// Works as a two-step sequence whose progress is kept in tbarCalibration. Position 0 with on 1
// arms it and sends no answer; position 0 with another value disarms it. Position 1 with on 1 then
// answers (type, 1, 1) if it was armed.
void CUiSystemSet_ULM_Desktop::setTbarFaderOnoff(int type, int position, int on) {
    logCall("setTbarFaderOnoff", {type, position, on});
    if (position == 0) {
        devmodel::set("tbarCalibration", on == 1 ? 1 : 0);
        return;
    }
    const bool ok = position == 1 && on == 1 && devmodel::getInt("tbarCalibration") == 1;
    // The flag is cleared whether or not the step succeeded, after ok has been worked out from it.
    // A second attempt at position 1 therefore answers 0xFF until position 0 is taken again.
    devmodel::set("tbarCalibration", 0);
    answer("updateTbarFaderOnoff", {type, ok ? 1 : 0xFF, ok ? 1 : 0xFF});
}

int CUiSystemSet_ULM_Desktop::getDevVersionFromAudio() {
    return logReturn("getDevVersionFromAudio", {}, devmodel::getInt("devVersionFromAudio"));
}

QVariantList CUiSystemSet_ULM_Desktop::getPTZConfig() {
    return logReturn("getPTZConfig", {}, devmodel::getList("ptzConfig"));
}

void CUiSystemSet_ULM_Desktop::setPTZConfig(int selected, const QVariantList &addresses) {
    logCall("setPTZConfig", {selected, addresses});
    // The selected number is put in front of the addresses to match what getPTZConfig returns:
    // selected 2 with four addresses makes a list of five, with 2 at index 0.
    devmodel::set("ptzConfig", QVariantList{selected} + addresses);
}

int CUiSystemSet_ULM_Desktop::getPTZTypeByIndex(int camera) {
    return logReturn("getPTZTypeByIndex", {camera}, devmodel::at("ptzType", camera).toInt());
}

int CUiSystemSet_ULM_Desktop::getPTZFocusByIndex(int camera) {
    return logReturn("getPTZFocusByIndex", {camera}, devmodel::at("ptzFocus", camera).toInt());
}

int CUiSystemSet_ULM_Desktop::getPGMPTZProtect() {
    return logReturn("getPGMPTZProtect", {}, devmodel::getInt("pgmPtzProtect"));
}

void CUiSystemSet_ULM_Desktop::cleanUpdatePath() {
    logCall("cleanUpdatePath", {});
}

bool CUiSystemSet_ULM_Desktop::getStandBy() {
    return logReturn("getStandBy", {}, devmodel::get("standBy").toBool());
}

void CUiSystemSet_ULM_Desktop::setStandBy(bool on) {
    logCall("setStandBy", {on});
    devmodel::set("standBy", on);
}

QVariantMap CUiSystemSet_ULM_Desktop::getStandByParam() {
    return logReturn("getStandByParam", {}, devmodel::getMap("standByParam"));
}

void CUiSystemSet_ULM_Desktop::setStandByParam(const QVariantMap &param) {
    logCall("setStandByParam", {param});
    devmodel::set("standByParam", param);
}

int CUiSystemSet_ULM_Desktop::getPTZSpeedByIndex(int camera) {
    return logReturn("getPTZSpeedByIndex", {camera}, devmodel::at("ptzSpeed", camera).toInt());
}

bool CUiSystemSet_ULM_Desktop::getPTZTrack(int camera) {
    return logReturn("getPTZTrack", {camera}, devmodel::at("ptzTrack", camera).toBool());
}

bool CUiSystemSet_ULM_Desktop::getPTZHumanoidFrame(int camera) {
    return logReturn("getPTZHumanoidFrame", {camera},
                     devmodel::at("ptzHumanoidFrame", camera).toBool());
}

void CUiSystemSet_ULM_Desktop::getDeviceIp(bool wired, bool wireless) {
    logCall("getDeviceIp", {wired, wireless});
    // Both flags are only logged; the same stored address is reported for wired and wireless, with
    // type 0. setNetWork is what changes these three texts.
    answer("showIpAddress", {devmodel::getString("deviceIp"), devmodel::getString("deviceMask"),
                             devmodel::getString("deviceGateway"), 0});
}

void CUiSystemSet_ULM_Desktop::getDevRecordTime() {
    logCall("getDevRecordTime", {});
}

void CUiSystemSet_ULM_Desktop::initNtpdService() {
    logCall("initNtpdService", {});
}

void CUiSystemSet_ULM_Desktop::getDevTemp() {
    logCall("getDevTemp", {});
    answer("updateDevTemp", {devmodel::get("devTemp").toDouble()});
}

int CUiSystemSet_ULM_Desktop::getUsb2Mode() {
    return logReturn("getUsb2Mode", {}, devmodel::getInt("usb2Mode"));
}

void CUiSystemSet_ULM_Desktop::setUsb2Mode(int mode) {
    logCall("setUsb2Mode", {mode});
    devmodel::set("usb2Mode", mode);
}

void CUiSystemSet_ULM_Desktop::setDeviceBaseInfoByKey(const QString &key, const QVariant &value) {
    logCall("setDeviceBaseInfoByKey", {key, value});
    // The map is read, changed and stored back as a whole, so the other keys survive and an
    // existing entry under the same key is replaced.
    QVariantMap info = devmodel::getMap("deviceBaseInfo");
    info.insert(key, value);
    devmodel::set("deviceBaseInfo", info);
}

void CUiSystemSet_ULM_Desktop::startSystemWorkTime() {
    logCall("startSystemWorkTime", {});
    // A repeated call must stop here: connecting the lambda again would advance the counter twice
    // per tick. The running count is left as it is.
    if (m_workTime.isActive()) return;
    m_workTime.setInterval(1000);
    connect(&m_workTime, &QTimer::timeout, this, [this] {
        // Counts timer ticks since the first call on this instance, not clock time, so the seconds
        // sent can fall behind if the event loop is blocked. The text beside it is the current
        // time of day.
        ++m_workSeconds;
        emit updateSystemWorkTime(m_workSeconds,
                                  QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    });
    m_workTime.start();
}

bool CUiSystemSet_ULM_Desktop::checkFactoryReset() {
    // The flag has to be read before it is cleared. The first call after setFactoryUpdate returns
    // true, and later ones return false until it is set again.
    const bool first = devmodel::get("factoryReset").toBool();
    devmodel::set("factoryReset", false);
    return logReturn("checkFactoryReset", {}, first);
}

QString CUiSystemSet_ULM_Desktop::getSceneImage(int index) {
    return logReturn("getSceneImage", {index}, devmodel::at("sceneImages", index).toString());
}

void CUiSystemSet_ULM_Desktop::setSceneImage(int index, QObject *item) {
    logCall("setSceneImage", {index, item ? QStringLiteral("item") : QStringLiteral("null")});
    // There are sixteen views, 0 to 15. A null item or another index leaves the model untouched,
    // though the call has already been logged.
    if (!item || index < 0 || index > 15) return;
    // Only the path is recorded here, and item serves just for the null test. Index 3 stores a
    // path ending in view3.jpg, which getSceneImage then returns.
    devmodel::setAt("sceneImages", index,
                    QStringLiteral("/usr/sddata/scene/view%1.jpg").arg(index));
}

QVariantList CUiSystemSet_ULM_Desktop::getUseStreamConfig() {
    return logReturn("getUseStreamConfig", {}, devmodel::getList("streamUseConfig"));
}

void CUiSystemSet_ULM_Desktop::setStreamUseConfig(const QVariantList &list) {
    logCall("setStreamUseConfig", {QVariant(list)});
    devmodel::set("streamUseConfig", list);
}

void CUiSystemSet_ULM_Desktop::start_upgrade_software(const QString &file, bool online) {
    // The name is checked before anything is logged or stored, and the refusal entry leaves out
    // the name itself, so control characters in it do not reach the log through this call.
    if (!qmlbackIsPlainFileName(file)) {
        logCall(QStringLiteral("start_upgrade_software refused: not a plain file name"));
        return;
    }
    // The flag is logged only when true, so a call with false reads the same in the log as one
    // that leaves the argument out.
    if (online)
        logCall("start_upgrade_software", {file, online});
    else
        logCall("start_upgrade_software", {file});
    // Recording the name is the whole effect on the model; no upgrade is run from here.
    devmodel::set("upgradeStarted", file);
}

// ---- settings pages ----

void CUiSystemSet_ULM_Desktop::copyLogToUdisk() {
    logCall("copyLogToUdisk", {});
    answer("sigShowCopyLogFinished");
}

bool CUiSystemSet_ULM_Desktop::getSystemTimeAutoSync() {
    return logReturn("getSystemTimeAutoSync", {}, devmodel::get("timeAutoSync").toBool());
}

void CUiSystemSet_ULM_Desktop::setSystemTimeAutoSync(bool on) {
    logCall("setSystemTimeAutoSync", {on});
    devmodel::set("timeAutoSync", on);
}

void CUiSystemSet_ULM_Desktop::setSystemDate(int year, int month, int day) {
    logCall("setSystemDate", {year, month, day});
}

void CUiSystemSet_ULM_Desktop::setSystemTime(int hour, int minute, int second) {
    logCall("setSystemTime", {hour, minute, second});
}

void CUiSystemSet_ULM_Desktop::setTimezone(int index) {
    // The valid range holds 25 whole-hour steps, so index 12 is UTC itself. A refused index keeps
    // the previous zone.
    if (index < 0 || index > 24) {
        logCall(QStringLiteral("setTimezone(%1) refused").arg(index));
        return;
    }
    logCall("setTimezone", {index});
    devmodel::set("timezone", index);
}

void CUiSystemSet_ULM_Desktop::setDhcpChanged(bool on) {
    logCall("setDhcpChanged", {on});
    // This is the same key that setNetWork writes and getNetWorkDhcp reports, so the latest of the
    // two setters decides the answer.
    devmodel::set("netDhcp", on);
}

void CUiSystemSet_ULM_Desktop::getNetWorkDhcp() {
    logCall("getNetWorkDhcp", {});
    answer("showDhcp", {devmodel::get("netDhcp").toBool()});
}

bool CUiSystemSet_ULM_Desktop::getNetSwitch() {
    return logReturn("getNetSwitch", {}, devmodel::get("netCable").toBool());
}

void CUiSystemSet_ULM_Desktop::setNetWork(const QString &ip, const QString &mask,
                                          const QString &gateway, bool dhcp) {
    logCall("setNetWork", {ip, mask, gateway, dhcp});
    devmodel::set("deviceIp", ip);
    devmodel::set("deviceMask", mask);
    devmodel::set("deviceGateway", gateway);
    devmodel::set("netDhcp", dhcp);
}

void CUiSystemSet_ULM_Desktop::setFactory() {
    logCall("setFactory", {});
}

void CUiSystemSet_ULM_Desktop::clearConfigFile() {
    logCall("clearConfigFile", {});
}

void CUiSystemSet_ULM_Desktop::setFactoryUpdate() {
    logCall("setFactoryUpdate", {});
    // Arms the flag that checkFactoryReset consumes. setFactory and clearConfigFile only log, so
    // neither of them makes that check return true.
    devmodel::set("factoryReset", true);
}

void CUiSystemSet_ULM_Desktop::clearSceneImage() {
    logCall("clearSceneImage", {});
    // Drops the whole list at once, whereas the overload with an index blanks a single view.
    devmodel::set("sceneImages", QVariantList());
}

bool CUiSystemSet_ULM_Desktop::check_is_usb_disk_ok_for_version() {
    return logReturn("check_is_usb_disk_ok_for_version", {}, devmodel::get("udiskExist").toBool());
}

QVariantList CUiSystemSet_ULM_Desktop::getUpgradeVersionList() {
    return logReturn("getUpgradeVersionList", {}, devmodel::getList("udiskUpdateFiles"));
}

// ---- views, cameras, outputs ----

int CUiSystemSet_ULM_Desktop::getPTZPortByIndex(int camera) {
    return logReturn("getPTZPortByIndex", {camera}, devmodel::at("ptzPort", camera).toInt());
}

void CUiSystemSet_ULM_Desktop::setPTZPortByIndex(int camera, int port) {
    logCall("setPTZPortByIndex", {camera, port});
    // Cameras are numbered 0 to 3 here, unlike the selected number in getPTZConfig, which starts
    // at 1. Other indexes are logged but not stored; the speed, type and focus setters below keep
    // the same rule.
    if (camera >= 0 && camera < 4) devmodel::setAt("ptzPort", camera, port);
}

void CUiSystemSet_ULM_Desktop::setPTZSpeedByIndex(int camera, int speed) {
    logCall("setPTZSpeedByIndex", {camera, speed});
    if (camera >= 0 && camera < 4) devmodel::setAt("ptzSpeed", camera, speed);
}

void CUiSystemSet_ULM_Desktop::setPTZTypeByIndex(int camera, int type) {
    logCall("setPTZTypeByIndex", {camera, type});
    if (camera >= 0 && camera < 4) devmodel::setAt("ptzType", camera, type);
}

void CUiSystemSet_ULM_Desktop::setPTZFocusByIndex(int camera, int mode) {
    logCall("setPTZFocusByIndex", {camera, mode});
    if (camera >= 0 && camera < 4) devmodel::setAt("ptzFocus", camera, mode);
}

void CUiSystemSet_ULM_Desktop::setPGMPTZProtect(int on) {
    logCall("setPGMPTZProtect", {on});
    // Any non-zero value is stored as 1, so getPGMPTZProtect gives back 1 after a call with 5.
    devmodel::set("pgmPtzProtect", on ? 1 : 0);
}

void CUiSystemSet_ULM_Desktop::clearSceneImage(int index) {
    logCall("clearSceneImage", {index});
    // The entry is overwritten with an empty text instead of being removed, which keeps the other
    // pictures at their own indexes.
    if (index >= 0 && index < 16) devmodel::setAt("sceneImages", index, QString());
}

QVariantList CUiSystemSet_ULM_Desktop::getStreamConfig() {
    return logReturn("getStreamConfig", {}, devmodel::getList("streamConfig"));
}

QVariantList CUiSystemSet_ULM_Desktop::getUseStreamConfig(bool checked) {
    return logReturn("getUseStreamConfig", {checked}, devmodel::getList("streamUseConfig"));
}

void CUiSystemSet_ULM_Desktop::getUdiskInfo() {
    logCall("getUdiskInfo", {});
    const QVariantMap d = devmodel::getMap("udiskInfo");
    const bool present = devmodel::get("udiskExist").toBool();
    // Only the total depends on the disk being present, so receivers should judge presence by it;
    // the other fields are sent as the model has them. A key absent from the map yields an empty
    // text or 0.
    answer("updateUdiskInfo",
           {present ? d.value("total").toString() : QString(), d.value("used").toString(),
            d.value("left").toString(), d.value("time").toString(), d.value("minutes").toInt(),
            d.value("percent").toInt()});
}

void CUiSystemSet_ULM_Desktop::setUdiskReset() {
    logCall("setUdiskReset", {});
    answer("updateUdiskFormatFinish");
}

void CUiSystemSet_ULM_Desktop::getNetStatus(const QString &address) {
    logCall("getNetStatus", {address});
    // Uses the same signal as the overload without an argument, but takes the state from
    // cloudReachable instead of opslayer. The signal carries no address, so a receiver cannot tell
    // which of the two questions was answered.
    answer("sigNetStatus", {devmodel::get("cloudReachable").toBool()});
}
