// Transition settings of the stand-in device.
#include "cuitransset_ulm_desktop.h"

#include "devicemodel.h"

// Keeps the transition mode, time and effect in devmodel rather than in this object, so the values
// outlive it and are shared with other readers of the same keys. Each call logs first; setters
// then store. The live values are reported through queued signals, while the stored copies are
// returned directly and raise none.
void CUiTransSet_ULM_Desktop::getWorkModel() {
    logCall("getWorkModel", {});
    answer("updateWorkModel", {devmodel::getInt("workMode")});
}

void CUiTransSet_ULM_Desktop::setWorkModel(int mode) {
    logCall("setWorkModel", {mode});
    devmodel::set("workMode", mode);
    answer("updateWorkModel", {mode});
    answer("updateSetWorkModelFinish", {mode});
}

void CUiTransSet_ULM_Desktop::getEffectTime() {
    logCall("getEffectTime", {});
    answer("updateEffectTime", {devmodel::getInt("effectTime")});
}

void CUiTransSet_ULM_Desktop::setEffectTime(int ms) {
    logCall("setEffectTime", {ms});
    // Milliseconds are clamped to 0..5000, then integer division drops what is below a tenth: 1250
    // is stored as 12, 9000 as 50. The answer reads the stored value back, so the interface gets
    // 12 and not its own 1250.
    devmodel::set("effectTime", qBound(0, ms, 5000) / 100);
    answer("updateEffectTime", {devmodel::getInt("effectTime")});
}

int CUiTransSet_ULM_Desktop::getEffectModeConfig() {
    return logReturn("getEffectModeConfig", {}, devmodel::getInt("effectModeConfig"));
}

void CUiTransSet_ULM_Desktop::setEffectModeConfig(int mode) {
    logCall("setEffectModeConfig", {mode});
    devmodel::set("effectModeConfig", mode);
}

int CUiTransSet_ULM_Desktop::getEffectTimeConfig() {
    return logReturn("getEffectTimeConfig", {}, devmodel::getInt("effectTimeConfig"));
}

void CUiTransSet_ULM_Desktop::setEffectTimeConfig(int tenths) {
    logCall("setEffectTimeConfig", {tenths});
    devmodel::set("effectTimeConfig", tenths);
}

void CUiTransSet_ULM_Desktop::clearEffectMode() {
    logCall("clearEffectMode", {});
    devmodel::set("effectModeConfig", -1);
    devmodel::set("effectTimeConfig", -1);
}

void CUiTransSet_ULM_Desktop::setEffectMode(int effect) {
    logCall("setEffectMode", {effect});
    devmodel::set("effectMode", effect);
    answer("updateEffectMode", {effect});
}

void CUiTransSet_ULM_Desktop::getEffectMode() {
    logCall("getEffectMode", {});
    answer("updateEffectMode", {devmodel::getInt("effectMode")});
}
