// Audio mixer state of the stand-in device.
#include "cuiaudioset_ulm_desktop.h"

#include "devicemodel.h"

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
