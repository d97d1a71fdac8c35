// Window and layout state of the stand-in device.
#include "cuiswitchset_ulm_desktop.h"

#include "devicemodel.h"
#include "qmlbacksim.h"

// Keeps the window and layout state in devmodel under text keys, so this object has no fields of
// its own. Plain getters return the stored value through logReturn, while the void ones reply with
// a signal named in answer or QmlBackSim::raise. Calls that alter a window's input or the layout
// store first and then run answerPorts, which reads the state back from the model.
int CUiSwitchSet_ULM_Desktop::getPIPmodelConfig() {
    return logReturn("getPIPmodelConfig", {}, devmodel::getInt("pipModelConfig"));
}

void CUiSwitchSet_ULM_Desktop::setPIPmodelConfig(int mode) {
    logCall("setPIPmodelConfig", {mode});
    devmodel::set("pipModelConfig", mode);
}

QStringList CUiSwitchSet_ULM_Desktop::getLayerConfig() {
    QStringList out;
    // A stored list shorter than six is padded with "0", so a caller can index all six layers even
    // when nothing has been stored yet.
    for (const QVariant &v : devmodel::getList("layerConfig")) out << v.toString();
    while (out.size() < 6) out << QStringLiteral("0");
    return logReturn("getLayerConfig", {}, out);
}

void CUiSwitchSet_ULM_Desktop::setLayerConfig(const QVariantList &layers) {
    QVariantList texts;
    for (const QVariant &v : layers) texts << QString::number(v.toInt());
    logCall("setLayerConfig", {QVariant(texts)});
    devmodel::set("layerConfig", texts);
}

void CUiSwitchSet_ULM_Desktop::setPIPLayer(int window) {
    logCall("setPIPLayer", {window});
    // The window is written to both keys because setPstInputInfo picks its target from currentPst,
    // while getPIPLayer reads pipLayer.
    devmodel::set("pipLayer", window);
    devmodel::set("currentPst", window);
}

int CUiSwitchSet_ULM_Desktop::getPIPLayer() {
    return logReturn("getPIPLayer", {}, devmodel::getInt("pipLayer"));
}

void CUiSwitchSet_ULM_Desktop::getPIPmodel() {
    logCall("getPIPmodel", {});
    answer("updatePIPModel", {devmodel::getInt("pipMode")});
}

void CUiSwitchSet_ULM_Desktop::setPIPmodel(int mode, bool fast) {
    logCall("setPIPmodel", {mode, fast});
    devmodel::set("pipMode", mode);
    answer("updatePIPModel", {mode});
    answer("updateSetPIPModelFinish", {mode});
    answerPorts();
}

void CUiSwitchSet_ULM_Desktop::setSwitchMode(int mode, int type) {
    logCall("setSwitchMode", {mode, type});
    answer("updateSwitchMode");
}

void CUiSwitchSet_ULM_Desktop::getTBarValue() {
    logCall("getTBarValue", {});
    QmlBackSim::raise("UiprocDealKeyBoard", "updateTBarValue", {devmodel::getInt("tbarValue")});
}

void CUiSwitchSet_ULM_Desktop::setRecordTimeStart(int state, int what) {
    logCall("setRecordTimeStart", {state, what});
}

void CUiSwitchSet_ULM_Desktop::getLayerABInputInfo() {
    logCall("getLayerABInputInfo", {});
    answerPorts();
}

void CUiSwitchSet_ULM_Desktop::setPstInputInfo(int channel, int input) {
    logCall("setPstInputInfo", {channel, input});
    // The target window comes from currentPst; channel is only logged and echoed. With currentPst
    // 1, workMode 0 and input 3, both pstB and pgmB become 3; with another workMode only pstB
    // does.
    const bool b = devmodel::getInt("currentPst") == 1;
    devmodel::set(b ? "pstB" : "pstA", input);
    if (devmodel::getInt("workMode") == 0) devmodel::set(b ? "pgmB" : "pgmA", input);
    answer("updateSetPstInputInfoFinish", {channel, input});
    answerPorts();
}

void CUiSwitchSet_ULM_Desktop::answerPorts() {
    using namespace devmodel;
    const int mode = getInt("pipMode");
    // The model holds one layout mode, so it is sent for both preview and program.
    answer("updatePstOrPgmPort",
           {getInt("pstA"), getInt("pstB"), getInt("pgmA"), getInt("pgmB"), getInt("currentPst"),
            getInt("currentPgm"), get("pgmAOpen").toBool(), get("pgmBOpen").toBool(), mode, mode});
}
