// Views and cameras of the stand-in device.
#include "cuiproccommunication.h"

#include "devicemodel.h"

void CUiprocCommunication::getCurrSceneIndex() {
    logCall("getCurrSceneIndex", {});
    answer("updateSceneIndex", {devmodel::getInt("currSceneIndex")});
}

void CUiprocCommunication::setCurrSceneIndex(int index) {
    logCall("setCurrSceneIndex", {index});
    devmodel::set("currSceneIndex", index);
    answer("updateSceneIndex", {index});
    answer("updateLoadSenceFinish", {index});
}

void CUiprocCommunication::saveScene(int index) {
    logCall("saveScene", {index});
    answer("updateSetSceneFinish", {index});
}

void CUiprocCommunication::getDskPara() {
    logCall("getDskPara", {});
    answer("updateDskInfo", {devmodel::getString("dskPara")});
}

void CUiprocCommunication::setCameraIndex(int camera) {
    logCall("setCameraIndex", {camera});
}

void CUiprocCommunication::initCameraTimes(const QString &address, int cameraNumber) {
    logCall("initCameraTimes", {address, cameraNumber});
}

void CUiprocCommunication::takeCameraView(int preset, const QString &address) {
    logCall("takeCameraView", {preset, address});
}

void CUiprocCommunication::setCameraView(int preset, const QString &address) {
    logCall("setCameraView", {preset, address});
}

void CUiprocCommunication::setCameraViewTally(const QVariantList &tally, int preset) {
    logCall("setCameraViewTally", {tally, preset});
}

void CUiprocCommunication::setCameraColor(int camera, int tally, const QString &address) {
    logCall("setCameraColor", {camera, tally, address});
    devmodel::setAt("cameraTally", camera, tally);
}

void CUiprocCommunication::setCameraSite(int camera, int site, int speed, const QString &address) {
    logCall("setCameraSite", {camera, site, speed, address});
}

void CUiprocCommunication::setCameraZoom(int camera, int action, int speed,
                                         const QString &address) {
    logCall("setCameraZoom", {camera, action, speed, address});
}

void CUiprocCommunication::dealPTZAI(int camera, int kind, bool on) {
    logCall("dealPTZAI", {camera, kind, on});
}

void CUiprocCommunication::dealPTZScene(int group, int scene) {
    logCall("dealPTZScene", {group, scene});
}

QVariantMap CUiprocCommunication::getDskParamFromModel() {
    return logReturn("getDskParamFromModel", {},
                     QVariantMap{{"onOff", devmodel::getInt("dskOnOff")}});
}

void CUiprocCommunication::setDSKOnOff(bool on) {
    logCall("setDSKOnOff", {on});
    devmodel::set("dskOnOff", on ? 1 : 0);
}
