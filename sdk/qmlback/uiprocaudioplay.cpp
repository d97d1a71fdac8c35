// The stand-in song player: it records what it is told and answers at once.
#include "uiprocaudioplay.h"

#include <QFileInfo>

void UiprocAudioPlay::setPlayLoopType(int type) {
    logCall("setPlayLoopType", {type});
}

void UiprocAudioPlay::startPlay(const QString &path, int duration) {
    logCall("startPlay", {path, duration});
    answer("sigAudioPlayStart", {qmlbackIsPlainFileName(QFileInfo(path).fileName()) ? 1 : 0});
}

void UiprocAudioPlay::setPlayState(int state) {
    logCall("setPlayState", {state});
    answer("sigAudioPlayState", {state});
}

void UiprocAudioPlay::startUpdatePos() {
    logCall("startUpdatePos", {});
}
