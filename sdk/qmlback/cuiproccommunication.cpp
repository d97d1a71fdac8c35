// Views and cameras of the stand-in device.
#include "cuiproccommunication.h"

#include "devicemodel.h"

#include <QStringList>

// Keeps scenes, DSK parameters, camera tallies and preset pictures in the device model. Scene and
// DSK text calls answer by signal, tally and picture getters return their value, and camera
// movements only log. Tallies and pictures are maps with text keys, read, changed and stored again
// as a whole, so reader and writer must build the same key. The camera chosen with setCameraIndex
// is shared state that setConnectType relies on.
void CUiprocCommunication::getCurrSceneIndex() {
    logCall("getCurrSceneIndex", {});
    answer("updateSceneIndex", {devmodel::getInt("currSceneIndex")});
}

void CUiprocCommunication::setCurrSceneIndex(int index) {
    logCall("setCurrSceneIndex", {index});
    devmodel::set("currSceneIndex", index);
    // The new index is announced before the load is reported finished, so a handler of the second
    // signal already knows the current scene.
    answer("updateSceneIndex", {index});
    answer("updateLoadSenceFinish", {index});
}

void CUiprocCommunication::saveScene(int index) {
    logCall("saveScene", {index});
    // No scene content is stored here; the save is reported finished, then the scene is marked as
    // in use.
    answer("updateSetSceneFinish", {index});
    answer("updateSceneIndexUse", {index, true});
}

void CUiprocCommunication::getDskPara() {
    logCall("getDskPara", {});
    answer("updateDskInfo", {devmodel::getString("dskPara")});
}

void CUiprocCommunication::setDskPara(const QString &text) {
    // Empty parts are kept by the split, so a minus sign brings in an extra empty field. A
    // negative number therefore makes the whole text refused.
    const QStringList fields = text.split(QLatin1Char('-'));
    int n[10] = {};
    bool ok = fields.size() == 10;
    // Each toInt overwrites ok, so the loop has to stop at the first failure; otherwise a later
    // good field would hide the bad one.
    for (int i = 0; ok && i < 10; ++i) n[i] = fields.at(i).toInt(&ok);
    if (!ok) {
        logCall(QStringLiteral("setDskPara(\"%1\") refused: not ten numbers").arg(text));
        return;
    }
    logCall("setDskPara", {text});
    // Only 1 switches on; any other number is stored as 0. Fields 2 and 3 are written as 0
    // whatever came in.
    const int on = n[0] == 1 ? 1 : 0;
    QStringList out{QString::number(on), QString::number(n[1]), QStringLiteral("0"), QStringLiteral("0")};
    // Fields 4 to 9 are three pairs of low and high part, brought to one byte form. "300-0" gives
    // 300 and is written as "44-1"; "44-1" gives 44 + 256 = 300 and stays "44-1". A sum above
    // 65535, such as that of "70000-0", is held there and becomes "255-255".
    for (int f = 4; f < 10; f += 2) {
        // A value of the interface's form (whole number, high field 0) or
        // the device's own (low and high bytes).
        const int v = qBound(0, n[f] + n[f + 1] * 256, 0xFFFF);
        out << QString::number(v & 0xFF) << QString::number(v >> 8);
    }
    const QString stored = out.join(QLatin1Char('-'));
    devmodel::set("dskPara", stored);
    // The on state is also kept by itself, because getDskParamFromModel reads it from here and not
    // from the text.
    devmodel::set("dskOnOff", on);
    // Answers with the normalised text, which can differ from the text passed in.
    answer("updateDskInfo", {stored});
}

void CUiprocCommunication::setCameraIndex(int camera) {
    logCall("setCameraIndex", {camera});
    devmodel::set("cameraIndex", camera);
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
    QVariantMap m = devmodel::getMap("cameraViewTally");
    // Map keys are text, so the preset number is converted; getCameraViewTally must convert it the
    // same way. Only this preset's list is replaced.
    m.insert(QString::number(preset), tally);
    devmodel::set("cameraViewTally", m);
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

void CUiprocCommunication::clearSceneImage() {
    logCall("clearSceneImage", {});
}

// ---- views, cameras, outputs ----

namespace {
// The dash keeps pairs of numbers apart: camera 1 with preset 12 gives "1-12", camera 11 with
// preset 2 gives "11-2".
QString presetKey(int cameraNumber, int preset) {
    return QStringLiteral("%1-%2").arg(cameraNumber).arg(preset);
}
} // namespace

void CUiprocCommunication::clearCameraView(int preset, const QString &address) {
    logCall("clearCameraView", {preset, address});
}

// A preset with no stored tally gives an empty list.
QVariantList CUiprocCommunication::getCameraViewTally(int preset) {
    return logReturn("getCameraViewTally", {preset},
                     devmodel::getMap("cameraViewTally").value(QString::number(preset)).toList());
}

void CUiprocCommunication::setCameraFocus(int camera, int action, int speed,
                                          const QString &address) {
    logCall("setCameraFocus", {camera, action, speed, address});
}

void CUiprocCommunication::setConnectType(int type) {
    logCall("setConnectType", {type});
    // The type goes to the camera last chosen, so setCameraIndex has to come first. If that index
    // is outside 0..3, the call is logged and nothing is stored.
    const int camera = devmodel::getInt("cameraIndex");
    if (camera >= 0 && camera < 4) devmodel::setAt("ptzType", camera, type);
}

void CUiprocCommunication::setPtzPort(int port) {
    logCall("setPtzPort", {port});
}

void CUiprocCommunication::searchCameraList() {
    logCall("searchCameraList", {});
    // One signal goes out per address, in list order. An empty list sends none, and no signal
    // marks the end of the search.
    for (const QVariant &a : devmodel::getList("ptzSearchFound"))
        answer("updateIPList", {a.toString()});
}

void CUiprocCommunication::setBroadSearchFlag(bool on) {
    logCall("setBroadSearchFlag", {on});
}

// A preset without a picture gives an empty string.
QString CUiprocCommunication::getSceneImage(const QString &address, int cameraNumber, int preset) {
    return logReturn(
        "getSceneImage", {address, cameraNumber, preset},
        devmodel::getMap("ptzPresetImages").value(presetKey(cameraNumber, preset)).toString());
}

void CUiprocCommunication::setSceneImage(const QString &address, int cameraNumber, int preset,
                                         QObject *item) {
    logCall("setSceneImage", {address, cameraNumber, preset,
                              item ? QStringLiteral("item") : QStringLiteral("null")});
    // Cameras count from 1 here and presets from 0, unlike the camera index in setConnectType,
    // which starts at 0. The item is only tested for null: what gets stored is a path made from
    // the two numbers, such as ".../camera2_preset3.jpg", and no image is drawn from the item.
    if (!item || cameraNumber < 1 || cameraNumber > 4 || preset < 0 || preset > 3) return;
    QVariantMap m = devmodel::getMap("ptzPresetImages");
    m.insert(presetKey(cameraNumber, preset),
             QStringLiteral("/usr/sddata/ptz/camera%1_preset%2.jpg").arg(cameraNumber).arg(preset));
    devmodel::set("ptzPresetImages", m);
}

// Forgets the path of one preset; the overload without arguments only logs. Removing a key that is
// not there changes nothing, so repeated calls do no harm.
void CUiprocCommunication::clearSceneImage(int cameraNumber, int preset) {
    logCall("clearSceneImage", {cameraNumber, preset});
    QVariantMap m = devmodel::getMap("ptzPresetImages");
    m.remove(presetKey(cameraNumber, preset));
    devmodel::set("ptzPresetImages", m);
}
