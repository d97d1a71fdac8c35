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
