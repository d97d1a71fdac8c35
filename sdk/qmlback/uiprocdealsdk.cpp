// Recording, streaming and USB disk of the stand-in device.
#include "uiprocdealsdk.h"

#include "devicemodel.h"
#include "qmlbacksim.h"

// Stands in for the device by logging calls and keeping state in the shared device model instead
// of in members. Plain setters write a model key and the matching getters read it back, so a value
// set here is visible to other users of the model. Queries that return nothing report through a
// signal instead, some of them on another back-end object reached by name. Here width and height
// are only logged; the switch alone is stored.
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
    // Only the bit rate and rotation are sent back. The other seven values are logged, and none of
    // the nine reaches the model.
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

// Signal form of td_getUdiskExist: both read the same key, but this one returns nothing, so the
// caller must listen for sigGetUdiskExist.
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
    // The number stays in kbyte/s while the text is in kbit/s, hence the factor of 8: a model rate
    // of 250 answers 250 and "2000Kbps".
    answer("sigRtmpAverageBps", {bps, QStringLiteral("%1Kbps").arg(bps * 8)});
}

// ---- media pages ----

void UiprocDealSdk::searchNDIInput() {
    logCall("searchNDIInput", {});
    const QVariantList sources = devmodel::getList("ndiSources");
    // One answer per source in list order, with the finish and its count requested last. Two
    // sources give two list answers and then a count of 2; an empty list gives only a count of 0.
    for (const QVariant &s : sources) answer("sigNDIInputList", {s});
    answer("sigNDIInputListFinish", {sources.size()});
}

void UiprocDealSdk::connectNDIInputSource(const QString &name) {
    logCall("connectNDIInputSource", {name});
    // An int because the signal carries a number. The comparison is or-ed in for each source, so
    // one match is enough to leave 1 and duplicate names still give 1.
    int found = 0;
    for (const QVariant &s : devmodel::getList("ndiSources"))
        found |= s.toMap().value("name").toString() == name;
    answer("sigNDISetSourceResult", {found});
}

void UiprocDealSdk::disconnectNDIInputSource() {
    logCall("disconnectNDIInputSource", {});
}

void UiprocDealSdk::stopSignalVideoSourcePlay() {
    logCall("stopSignalVideoSourcePlay", {});
    // The signal belongs to another object, so it is named by class and signal strings. The
    // compiler does not check these, and a rename there must be repeated here.
    QmlBackSim::raise("UiprocVideoSet", "sigVideoStopFinish", {});
}

bool UiprocDealSdk::getSignalAudioIsPlaying() {
    return logReturn("getSignalAudioIsPlaying", {}, devmodel::get("audioPlaying").toBool());
}

int UiprocDealSdk::getAudioFileVolume() {
    return logReturn("getAudioFileVolume", {}, devmodel::getInt("audioFileVolume"));
}

void UiprocDealSdk::setAudioFileVolume(int value) {
    logCall("setAudioFileVolume", {value});
    devmodel::set("audioFileVolume", value);
}

int UiprocDealSdk::getMediaFileVolume() {
    return logReturn("getMediaFileVolume", {}, devmodel::getInt("mediaFileVolume"));
}

void UiprocDealSdk::setMediaFileVolume(int value) {
    logCall("setMediaFileVolume", {value});
    devmodel::set("mediaFileVolume", value);
}

void UiprocDealSdk::setSignalAudioPlayOrPause(bool pause) {
    logCall("setSignalAudioPlayOrPause", {pause});
    // State 2 means paused and 1 playing, the same coding as sigVideoPlayState. Only the signal
    // goes out; no model key changes.
    QmlBackSim::raise("UiprocAudioPlay", "sigAudioPlayState", {pause ? 2 : 1});
}

void UiprocDealSdk::setSignalAudioPlayPos(int seconds) {
    logCall("setSignalAudioPlayPos", {seconds});
    // The finish signal carries no position; the requested seconds appear only in the log.
    QmlBackSim::raise("UiprocAudioPlay", "sigAudioPlayPosChangeFinish", {});
}

void UiprocDealSdk::setSignalVideoPlayOrPause(bool pause) {
    logCall("setSignalVideoPlayOrPause", {pause});
    // Unlike the audio counterpart, this state is a signal of this class, so it is answered here
    // and not raised on another object.
    answer("sigVideoPlayState", {pause ? 2 : 1});
}

void UiprocDealSdk::setSignalVideoPlayPos(int seconds) {
    logCall("setSignalVideoPlayPos", {seconds});
}

bool UiprocDealSdk::getPlayBackEnable() {
    return logReturn("getPlayBackEnable", {}, devmodel::get("playBackEnable").toBool());
}

void UiprocDealSdk::setPlayBackEnable(bool on) {
    logCall("setPlayBackEnable", {on});
    devmodel::set("playBackEnable", on);
}

bool UiprocDealSdk::getPlayBackStarting() {
    return logReturn("getPlayBackStarting", {}, devmodel::get("playBackStarting").toBool());
}

void UiprocDealSdk::setPlayBackStarting(bool on) {
    logCall("setPlayBackStarting", {on});
    // Kept apart from "playBackEnable": setting one of the two flags leaves the other as it was.
    devmodel::set("playBackStarting", on);
}

int UiprocDealSdk::getPlayBackTime() {
    return logReturn("getPlayBackTime", {}, devmodel::getInt("playBackTime"));
}

void UiprocDealSdk::setPlayBackTime(int seconds) {
    logCall("setPlayBackTime", {seconds});
    devmodel::set("playBackTime", seconds);
}

int UiprocDealSdk::getPlayBackSpeed() {
    return logReturn("getPlayBackSpeed", {}, devmodel::getInt("playBackSpeed"));
}

void UiprocDealSdk::setPlayBackSpeed(int speed) {
    logCall("setPlayBackSpeed", {speed});
    devmodel::set("playBackSpeed", speed);
}

// ---- views, cameras, outputs ----

void UiprocDealSdk::startNDIStreamPush(const QVariantMap &param) {
    logCall("startNDIStreamPush", {param});
    // Only the fact of pushing is kept, as a flag that stopNDIStreamPush clears; the parameters
    // are just logged.
    devmodel::set("ndiPushing", true);
}

void UiprocDealSdk::stopNDIStreamPush() {
    logCall("stopNDIStreamPush", {});
    devmodel::set("ndiPushing", false);
}

void UiprocDealSdk::setUsb2UvcOri(int orientation) {
    logCall("setUsb2UvcOri", {orientation});
    devmodel::set("usb2UvcOri", orientation);
    // Echoes the new value through the signal that getUsb2UvcOri also uses, so one handler serves
    // both a change and a query.
    answer("sigGetUsb2UvcOri", {orientation});
}

void UiprocDealSdk::getUsb2UvcOri() {
    logCall("getUsb2UvcOri", {});
    answer("sigGetUsb2UvcOri", {devmodel::getInt("usb2UvcOri")});
}

void UiprocDealSdk::playAudioEffect(const QString &file, int volume) {
    logCall("playAudioEffect", {file, volume});
    // The model keeps the file name as the mark of a playing effect, and stopPlayAudioEffect
    // overwrites it with a null string. The volume is only logged.
    devmodel::set("audioEffectPlaying", file);
}

void UiprocDealSdk::stopPlayAudioEffect() {
    logCall("stopPlayAudioEffect", {});
    devmodel::set("audioEffectPlaying", QString());
}

int UiprocDealSdk::getAudioFileDuration(const QString &file) {
    // The file name does not select the result: each file gets the one length held in the model.
    return logReturn("getAudioFileDuration", {file}, devmodel::getInt("audioFileDuration"));
}
