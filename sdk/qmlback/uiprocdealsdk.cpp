// Recording, streaming and USB disk of the stand-in device.
#include "uiprocdealsdk.h"

#include "devicemodel.h"

void UiprocDealSdk::setRecordEnable(bool on, int width, int height) {
    logCall("setRecordEnable", {on, width, height});
    devmodel::set("recordEnable", on);
}

bool UiprocDealSdk::getRecordEnable() {
    return logReturn("getRecordEnable", {}, devmodel::get("recordEnable").toBool());
}

void UiprocDealSdk::setRtmpParams(int a, int b, int bitRate, int width, int height, int fps,
                                  int gop, int rotation, int c) {
    logCall("setRtmpParams", {a, b, bitRate, width, height, fps, gop, rotation, c});
    answer("sigRtmpParams", {bitRate, rotation});
}

bool UiprocDealSdk::getStreamEnable() {
    return logReturn("getStreamEnable", {}, devmodel::get("streamEnable").toBool());
}

void UiprocDealSdk::setStreamEnable(bool on) {
    logCall("setStreamEnable", {on});
    devmodel::set("streamEnable", on);
}

bool UiprocDealSdk::td_getUdiskExist() {
    return logReturn("td_getUdiskExist", {}, devmodel::get("udiskExist").toBool());
}

bool UiprocDealSdk::getUdiskEnough() {
    return logReturn("getUdiskEnough", {}, devmodel::get("udiskEnough").toBool());
}

void UiprocDealSdk::getUdiskExist() {
    logCall("getUdiskExist", {});
    answer("sigGetUdiskExist", {devmodel::get("udiskExist").toBool()});
}

void UiprocDealSdk::setZentarcPopMode(int mode) {
    logCall("setZentarcPopMode", {mode});
}

QString UiprocDealSdk::getSDKVersion() {
    return logReturn("getSDKVersion", {}, devmodel::getString("sdkVersion"));
}

void UiprocDealSdk::getRtmpAverageBpsBySecond() {
    logCall("getRtmpAverageBpsBySecond", {});
    const int bps = devmodel::getInt("rtmpAverageBps");
    answer("sigRtmpAverageBps", {bps, QStringLiteral("%1Kbps").arg(bps * 8)});
}

// ---- views, cameras, outputs ----

void UiprocDealSdk::startNDIStreamPush(const QVariantMap &param) {
    logCall("startNDIStreamPush", {param});
    devmodel::set("ndiPushing", true);
}

void UiprocDealSdk::stopNDIStreamPush() {
    logCall("stopNDIStreamPush", {});
    devmodel::set("ndiPushing", false);
}

void UiprocDealSdk::setUsb2UvcOri(int orientation) {
    logCall("setUsb2UvcOri", {orientation});
    devmodel::set("usb2UvcOri", orientation);
    answer("sigGetUsb2UvcOri", {orientation});
}

void UiprocDealSdk::getUsb2UvcOri() {
    logCall("getUsb2UvcOri", {});
    answer("sigGetUsb2UvcOri", {devmodel::getInt("usb2UvcOri")});
}

void UiprocDealSdk::playAudioEffect(const QString &file, int volume) {
    logCall("playAudioEffect", {file, volume});
    devmodel::set("audioEffectPlaying", file);
}

void UiprocDealSdk::stopPlayAudioEffect() {
    logCall("stopPlayAudioEffect", {});
    devmodel::set("audioEffectPlaying", QString());
}

int UiprocDealSdk::getAudioFileDuration(const QString &file) {
    return logReturn("getAudioFileDuration", {file}, devmodel::getInt("audioFileDuration"));
}
