// Output settings of the stand-in device.
#include "cuioutputset_ulm_desktop.h"

#include "devicemodel.h"

#include <QTimer>

void CUiOutputSet_ULM_Desktop::getOutputFormat() {
    logCall("getOutputFormat", {});
    answer("updateOutFormat", {devmodel::getString("outputFormat"), true});
}

void CUiOutputSet_ULM_Desktop::setOutputFormat(const QString &format) {
    logCall("setOutputFormat", {format});
    devmodel::set("outputFormat", format);
    answer("updateOutFormat", {format, true});
    QTimer::singleShot(1000, this, [this] { emit updateOutputFormatFinish(); });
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
    devmodel::set("streamBindUrl", info.value("rtmp"));
}

void CUiOutputSet_ULM_Desktop::setStreamBindInfo(const QVariantMap &info) {
    logCall("setStreamBindInfo", {info});
}
