// Audio mixer state of the stand-in device.
#include "cuiaudioset_ulm_desktop.h"

#include "devicemodel.h"
#include "medialist.h"
#include "uiprocenum.h"

#include <QFileInfo>

void CUiAudioSet_ULM_Desktop::getAudioBarType() {
    logCall("getAudioBarType", {});
    answer("updateAudioBarType", {devmodel::getInt("audioBarType")});
}

void CUiAudioSet_ULM_Desktop::getAudioVolumn(int channel) {
    logCall("getAudioVolumn", {channel});
    answer("updateAudioVolumn", {channel, devmodel::at("audioVolumn", channel).toInt()});
}

void CUiAudioSet_ULM_Desktop::setAudioVolumn(int channel, int level) {
    logCall("setAudioVolumn", {channel, level});
    devmodel::setAt("audioVolumn", channel, qBound(0, level, 100));
}

void CUiAudioSet_ULM_Desktop::getAFVOnoff(int channel) {
    logCall("getAFVOnoff", {channel});
    answer("updateAudioAFVOnOff", {channel, devmodel::at("afv", channel).toInt()});
}

void CUiAudioSet_ULM_Desktop::getAudioMixChannel(int bus) {
    logCall("getAudioMixChannel", {bus});
    const QVariantList mix = devmodel::at("audioMix", bus).toList();
    answer("updateAudioMixOnOff", {bus, mix.value(0).toInt(), mix.value(1).toInt()});
}

void CUiAudioSet_ULM_Desktop::setAudioMixChannel(int bus, int mask, int secondMask) {
    logCall("setAudioMixChannel", {bus, mask, secondMask});
    devmodel::setAt("audioMix", bus, QVariantList{mask & 0xFF, secondMask & 1});
}

void CUiAudioSet_ULM_Desktop::getAudioOnOff(int channel) {
    logCall("getAudioOnOff", {channel});
    answer("updateAudioOnOff", {channel, devmodel::at("audioOnOff", channel).toInt()});
}

void CUiAudioSet_ULM_Desktop::getHDMIOnoff(int output) {
    logCall("getHDMIOnoff", {output});
    answer("updateHDMIOnOff", {output, devmodel::at("hdmiOnoff", output).toInt()});
}

void CUiAudioSet_ULM_Desktop::getAudioDelay(int port) {
    logCall("getAudioDelay", {port});
    answer("updateAudioDelay", {port, devmodel::at("audioDelay", port).toInt()});
}

// ---- settings pages ----

void CUiAudioSet_ULM_Desktop::getBlueToothSwitch() {
    logCall("getBlueToothSwitch", {});
    answer("updateBlutToothSwitch", {devmodel::getInt("blueToothSwitch")});
}

void CUiAudioSet_ULM_Desktop::setBlueToothSwitch(int on) {
    logCall("setBlueToothSwitch", {on});
    devmodel::set("blueToothSwitch", on ? 1 : 0);
    answer("updateBlutToothSwitch", {on ? 1 : 0});
}

void CUiAudioSet_ULM_Desktop::setBlutToothPairing(int on) {
    logCall("setBlutToothPairing", {on});
    devmodel::set("blueToothPairing", on ? 1 : 0);
}

void CUiAudioSet_ULM_Desktop::sendBlutToothName(int request) {
    logCall("sendBlutToothName", {request});
    answer("updateBlueToothDevName", {devmodel::getString("blueToothName")});
}

void CUiAudioSet_ULM_Desktop::deleteAllAudioEffects() {
    logCall("deleteAllAudioEffects", {});
}

int CUiAudioSet_ULM_Desktop::getAudioEffectFileList(bool effect) {
    logCall("getAudioEffectFileList", {effect});
    return medialist::deliver(this, effect ? UiprocEnum::E_METERIAL_AUDIOEffECT
                                           : UiprocEnum::E_METERIAL_AUDIO);
}

int CUiAudioSet_ULM_Desktop::getFileDuration(const QString &name) {
    const QVariant d = devmodel::getMap("mediaDurations").value(QFileInfo(name).fileName());
    return logReturn("getFileDuration", {name}, d.isValid() ? d.toInt() : 60000);
}

void CUiAudioSet_ULM_Desktop::setAudioOnOff(int channel, bool on) {
    logCall("setAudioOnOff", {channel, on});
    devmodel::setAt("audioOnOff", channel, on ? 1 : 0);
}
