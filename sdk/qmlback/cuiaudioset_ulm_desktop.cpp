// Audio mixer state of the stand-in device.
#include "cuiaudioset_ulm_desktop.h"

#include "devicemodel.h"
#include "medialist.h"
#include "uiprocenum.h"

#include <QFileInfo>
#include <QtMath>

// Serves the audio pages from the device model, which holds the mixer state, so separate objects
// of this class see the same values. Getters read a value and pass it to answer under an update
// name; setters clamp, normalise or refuse their input before storing it. Some setters also answer
// with the new value and others store silently, so a caller of those has to ask again to see what
// was kept.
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
    // Out-of-range levels are clamped, not refused: 130 is stored as 100 and -5 as 0. No answer
    // tells the caller about the change.
    devmodel::setAt("audioVolumn", channel, qBound(0, level, 100));
}

void CUiAudioSet_ULM_Desktop::getAFVOnoff(int channel) {
    logCall("getAFVOnoff", {channel});
    answer("updateAudioAFVOnOff", {channel, devmodel::at("afv", channel).toInt()});
}

void CUiAudioSet_ULM_Desktop::getAudioMixChannel(int bus) {
    logCall("getAudioMixChannel", {bus});
    const QVariantList mix = devmodel::at("audioMix", bus).toList();
    // value() gives an invalid variant past the end of the list, which reads as 0, so a bus with
    // an empty list reports both masks as 0.
    answer("updateAudioMixOnOff", {bus, mix.value(0).toInt(), mix.value(1).toInt()});
}

void CUiAudioSet_ULM_Desktop::setAudioMixChannel(int bus, int mask, int secondMask) {
    logCall("setAudioMixChannel", {bus, mask, secondMask});
    // Only eight bits of the first mask and one of the second are kept: 0x1FF becomes 0xFF, and a
    // second mask of 2 becomes 0.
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

// ---- the audio page ----

void CUiAudioSet_ULM_Desktop::setAFVOnoff(int channel, int on) {
    logCall("setAFVOnoff", {channel, on});
    // A refused call has already been logged, but it is neither stored nor answered.
    if (channel < 0 || channel > 3) return;
    // Any non-zero value counts as on, and the answer below carries the same 0 or 1 that is
    // stored.
    devmodel::setAt("afv", channel, on ? 1 : 0);
    answer("updateAudioAFVOnOff", {channel, on ? 1 : 0});
}

void CUiAudioSet_ULM_Desktop::setAudioOnOff(int channel, int on) {
    logCall("setAudioOnOff", {channel, on});
    if (channel < 0 || channel > 10) return;
    devmodel::setAt("audioOnOff", channel, on ? 1 : 0);
    answer("updateAudioOnOff", {channel, on ? 1 : 0});
}

void CUiAudioSet_ULM_Desktop::setAudioBarType(int type) {
    logCall("setAudioBarType", {type});
    // Unlike the on/off setters, only exactly 1 gives 1 here; a type of 2 is stored as 0.
    devmodel::set("audioBarType", type == 1 ? 1 : 0);
    answer("updateAudioBarType", {type == 1 ? 1 : 0});
}

void CUiAudioSet_ULM_Desktop::getVolumeActive() {
    logCall("getVolumeActive", {});
    QVariantList out = devmodel::getList("volumeActive");
    // A list stored in the model is sent unchanged; meter values are made up only when there is
    // none.
    if (out.isEmpty()) {
        // Meter entry pairs by channel; the fourth HDMI pair is the media
        // channel's.
        static const int channelOfPair[11] = {0, 1, 2, 3, 4, 9, 10, 5, 6, 7, 8};
        // Shared by all objects and advanced once per generated answer, so the meters move with
        // the rate of the requests, not with time.
        static int tick = 0;
        ++tick;
        for (int pair = 0; pair < 11; ++pair) {
            // The volume is looked up through the table, so pair 5 follows channel 9 and pair 7
            // follows channel 5.
            const int level =
                qBound(0, devmodel::at("audioVolumn", channelOfPair[pair]).toInt(), 100);
            for (int side = 0; side < 2; ++side) {
                // The sine makes swing run from 0.10 to 1.00; the pair and side terms shift the
                // phase so that the bars do not move together.
                const double swing = 0.55 + 0.45 * qSin(tick * 0.9 + pair * 1.7 + side * 0.6);
                // The scale is inverted: 0 is the loudest and 60 is silence. At full swing, level
                // 100 gives 0 and level 50 gives 30, while level 0 stays at 60. Eleven pairs of
                // two sides make 22 entries.
                out << qBound(0, qRound(60.0 - 0.6 * level * swing), 60);
            }
        }
    }
    // One argument, the list: a braced list of the list alone would copy it.
    answer("updateVolumeActive", {QVariant(out)});
}

void CUiAudioSet_ULM_Desktop::setAudioDelay(int port, int ms) {
    logCall("setAudioDelay", {port, ms});
    // Clamped to 0 to 300 without an answer, so 450 is kept as 300.
    devmodel::setAt("audioDelay", port, qBound(0, ms, 300));
}

void CUiAudioSet_ULM_Desktop::setAudioDelayChannel(int port, int channel) {
    logCall("setAudioDelayChannel", {port, channel});
    // Here a bad port or channel drops the call, since clamping would pick a different channel
    // from the one asked for.
    if (port < 0 || port > 1 || channel < 0 || channel > 8) return;
    devmodel::setAt("audioDelayChannel", port, channel);
}

void CUiAudioSet_ULM_Desktop::getAudioDelayChannel(int port) {
    logCall("getAudioDelayChannel", {port});
    answer("updateAudioDelayChannel", {port, devmodel::at("audioDelayChannel", port).toInt()});
}

QVariantMap CUiAudioSet_ULM_Desktop::getAllAudioEffects() {
    const QVariantList stored = devmodel::getList("audioEffects");
    QVariantMap out;
    // All 16 keys are filled in, with an empty string for a slot that has no entry. Keys count
    // from 1 and the list from 0, so effect1 is entry 0.
    for (int i = 0; i < 16; ++i)
        out.insert(QStringLiteral("effect%1").arg(i + 1), stored.value(i).toString());
    out.insert(QStringLiteral("effectIndex"), devmodel::getInt("audioEffectIndex"));
    return logReturn("getAllAudioEffects", {}, out);
}

void CUiAudioSet_ULM_Desktop::setAudioEffect(int slot, const QString &path) {
    logCall("setAudioEffect", {slot, path});
    if (slot < 1 || slot > 16) return;
    // Same shift as in getAllAudioEffects: slot 16 is stored as entry 15.
    devmodel::setAt("audioEffects", slot - 1, path);
}

void CUiAudioSet_ULM_Desktop::setCurrentEffect(int slot, const QString &file) {
    logCall("setCurrentEffect", {slot, file});
    // Only the slot number is kept, and getAllAudioEffects returns it as effectIndex; the file is
    // just logged.
    if (slot >= 1 && slot <= 16) devmodel::set("audioEffectIndex", slot);
}

// Sends stored state again without changing it. Type 0 covers one AFV channel and the mix of bus
// 1, type 1 one on/off channel, and type 2 channels 9 and 10 whatever the index; other types send
// nothing. The channel argument is only logged.
void CUiAudioSet_ULM_Desktop::getBtnRefresh(int type, int channel, int index) {
    logCall("getBtnRefresh", {type, channel, index});
    if (type == 0) {
        if (index < 0 || index > 3) return;
        answer("updateAudioAFVOnOff", {index, devmodel::at("afv", index).toInt()});
        // Goes through the public getter, so this request also appears in the log as a call of its
        // own.
        getAudioMixChannel(1);
    } else if (type == 1) {
        if (index < 0 || index > 10) return;
        answer("updateAudioOnOff", {index, devmodel::at("audioOnOff", index).toInt()});
    } else if (type == 2) {
        for (int c : {9, 10})
            answer("updateAudioOnOff", {c, devmodel::at("audioOnOff", c).toInt()});
    }
}

void CUiAudioSet_ULM_Desktop::setAnalogType(int channel, int type) {
    logCall("setAnalogType", {channel, type});
    // Only channels 6 to 8 have an analog type. They index the stored list directly, without a
    // shift to 0, and the getter uses the same numbers.
    if (channel < 6 || channel > 8 || type < 0 || type > 3) return;
    devmodel::setAt("analogType", channel, type);
    answer("updateAnalogType", {channel, type});
    // Sent after the value, so a listener has the new type before it hears that the change is
    // finished.
    answer("updateAnalogTypeFin", {channel});
}

void CUiAudioSet_ULM_Desktop::getAnalogType(int channel) {
    logCall("getAnalogType", {channel});
    if (channel < 6 || channel > 8) return;
    answer("updateAnalogType", {channel, devmodel::at("analogType", channel).toInt()});
}

void CUiAudioSet_ULM_Desktop::setAnalogDb(int channel, int code) {
    logCall("setAnalogDb", {channel, code});
    // The code has to fit in a byte; 256 is refused rather than cut to 0.
    if (channel < 6 || channel > 8 || code < 0 || code > 255) return;
    devmodel::setAt("analogDb", channel, code);
}

void CUiAudioSet_ULM_Desktop::getAnalogDb(int channel) {
    logCall("getAnalogDb", {channel});
    if (channel < 6 || channel > 8) return;
    answer("updateAnalogDb", {channel, devmodel::at("analogDb", channel).toInt()});
}

int CUiAudioSet_ULM_Desktop::getAudioEffectFileList(bool isEffect) {
    // The entries are delivered to this object inside the call; the return value is just their
    // count.
    const int count = medialist::deliver(this, isEffect ? UiprocEnum::E_METERIAL_AUDIOEffECT
                                                        : UiprocEnum::E_METERIAL_AUDIO);
    return logReturn("getAudioEffectFileList", {isEffect}, count);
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
    // The request value has no influence on the answer, which is the stored name.
    answer("updateBlueToothDevName", {devmodel::getString("blueToothName")});
}

void CUiAudioSet_ULM_Desktop::deleteAllAudioEffects() {
    logCall("deleteAllAudioEffects", {});
}

int CUiAudioSet_ULM_Desktop::getFileDuration(const QString &name) {
    // Looked up by bare file name, so a full path and the name alone find the same entry, and
    // equal names in different folders share one. An unknown file gives 60000, while a stored 0 is
    // valid and returned as 0.
    const QVariant d = devmodel::getMap("mediaDurations").value(QFileInfo(name).fileName());
    return logReturn("getFileDuration", {name}, d.isValid() ? d.toInt() : 60000);
}
