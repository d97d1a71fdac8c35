// Output settings of the stand-in device.
#include "cuioutputset_ulm_desktop.h"

#include "devicemodel.h"

#include <QTimer>

// Keeps the output settings in the device model and announces format, layer and output type
// changes by signal. A getter and its setter answer with the same signal, so one handler serves
// both the first reading and later changes. Stream settings are returned directly instead, and
// setPVWShowModel and setOuptTPColor only log.
void CUiOutputSet_ULM_Desktop::getOutputFormat() {
    logCall("getOutputFormat", {});
    answer("updateOutFormat", {devmodel::getString("outputFormat"), true});
}

void CUiOutputSet_ULM_Desktop::setOutputFormat(const QString &format) {
    logCall("setOutputFormat", {format});
    devmodel::set("outputFormat", format);
    answer("updateOutFormat", {format, true});
    // The finish goes through the event loop even at 0 ms, so it comes after this call has
    // returned. Every call starts its own timer: two quick changes give two finishes. With this
    // object as context, the timer's call is dropped if the object is destroyed first.
    const int finishMs = devmodel::getInt("outputFormatFinishMs");
    if (finishMs >= 0)
        QTimer::singleShot(finishMs, this, [this] { emit updateOutputFormatFinish(); });
}

void CUiOutputSet_ULM_Desktop::setPVWShowModel(int model, int area) {
    logCall("setPVWShowModel", {model, area});
}

void CUiOutputSet_ULM_Desktop::setOuptTPMode(int output, int mode) {
    logCall("setOuptTPMode", {output, mode});
    devmodel::setAt("outputTPMode", output, mode);
}

void CUiOutputSet_ULM_Desktop::setOuptTPColor(int r, int g, int b) {
    logCall("setOuptTPColor", {r, g, b});
}

void CUiOutputSet_ULM_Desktop::setOutputLayer(int output, int layer) {
    logCall("setOutputLayer", {output, layer});
    // Other outputs are neither stored nor answered.
    if (output < 0 || output > 1) return;
    devmodel::setAt("outputLayer", output, layer);
    answer("updateOutputLayer", {output, layer});
}

QVariantMap CUiOutputSet_ULM_Desktop::getSteamParam() {
    return logReturn("getSteamParam", {}, devmodel::getMap("steamParam"));
}

void CUiOutputSet_ULM_Desktop::setSteamParam(const QVariantMap &param) {
    logCall("setSteamParam", {param});
    devmodel::set("steamParam", param);
}

void CUiOutputSet_ULM_Desktop::setStreamBindUrl(const QVariantMap &info) {
    logCall("setStreamBindUrl", {info});
    // Only the "rtmp" value of the map is kept, and getStreamBindUrl returns it as text; the full
    // set of fields goes through setStreamBindInfo.
    devmodel::set("streamBindUrl", info.value("rtmp"));
}

void CUiOutputSet_ULM_Desktop::setStreamBindInfo(const QVariantMap &info) {
    logCall("setStreamBindInfo", {info});
    devmodel::set("streamBindInfo", info);
}

// ---- views, cameras, outputs ----

void CUiOutputSet_ULM_Desktop::getOutputLayer() {
    logCall("getOutputLayer", {});
    // Sends one signal per output, 0 before 1; an entry that does not convert to a number is
    // reported as 0.
    for (int t = 0; t < 2; ++t)
        answer("updateOutputLayer", {t, devmodel::at("outputLayer", t).toInt()});
}

void CUiOutputSet_ULM_Desktop::getDeOuptType(int type) {
    logCall("getDeOuptType", {type});
    if (type < 0 || type > 1) return;
    answer("updateDeOuptType", {type, devmodel::at("deOutputType", type).toInt()});
}

void CUiOutputSet_ULM_Desktop::setDeOuptType(int type, int value) {
    logCall("setDeOuptType", {type, value});
    if (type < 0 || type > 1) return;
    // Any non-zero value counts as 1, in the model and in the answer alike: 5 is stored and
    // reported as 1.
    devmodel::setAt("deOutputType", type, value ? 1 : 0);
    answer("updateDeOuptType", {type, value ? 1 : 0});
}

QString CUiOutputSet_ULM_Desktop::getStreamBindUrl() {
    return logReturn("getStreamBindUrl", {}, devmodel::getString("streamBindUrl"));
}

QVariantMap CUiOutputSet_ULM_Desktop::getStreamBindInfo() {
    return logReturn("getStreamBindInfo", {}, devmodel::getMap("streamBindInfo"));
}

QVariantMap CUiOutputSet_ULM_Desktop::getNDIPushStreamParams() {
    return logReturn("getNDIPushStreamParams", {}, devmodel::getMap("ndiPushParams"));
}

void CUiOutputSet_ULM_Desktop::setNDIPushStreamParams(const QVariantMap &param) {
    logCall("setNDIPushStreamParams", {param});
    devmodel::set("ndiPushParams", param);
}
