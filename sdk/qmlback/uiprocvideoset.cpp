// The stand-in video player: it records what it is told and answers at once.
#include "uiprocvideoset.h"

#include "devicemodel.h"
#include "medialist.h"
#include "uiprocenum.h"

#include <QFileInfo>

// Takes the file list from medialist and durations and loop type from the device model, and
// answers a play request at once from the file name alone.
int UiprocVideoSet::getVideoFileList(int orientation) {
    logCall("getVideoFileList", {orientation});
    return medialist::deliver(this, UiprocEnum::E_METERIAL_VIDEO);
}

int UiprocVideoSet::getVideoFileDuration(const QString &name) {
    // Keyed by the bare file name, so "/a/b.mp4" and "b.mp4" share one entry.
    const QVariant d = devmodel::getMap("mediaDurations").value(QFileInfo(name).fileName());
    return logReturn("getVideoFileDuration", {name}, d.isValid() ? d.toInt() : 60000);
}

int UiprocVideoSet::getPlayLoopType() {
    return logReturn("getPlayLoopType", {}, devmodel::getInt("videoLoopType"));
}

void UiprocVideoSet::setPlayLoopType(int type) {
    logCall("setPlayLoopType", {type});
    devmodel::set("videoLoopType", type);
}

void UiprocVideoSet::setIsLoading(bool on) {
    logCall("setIsLoading", {on});
}

void UiprocVideoSet::startPlay(const QString &path, int duration) {
    logCall("startPlay", {path, duration});
    // Only the last part of the path is judged: "/x/a.mp4" is tested as "a.mp4", a path ending in
    // "/" as an empty name.
    answer("sigVideoPlayStart", {qmlbackIsPlainFileName(QFileInfo(path).fileName()) ? 1 : 0});
}
