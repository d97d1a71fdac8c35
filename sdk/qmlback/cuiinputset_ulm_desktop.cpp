// Picture sources of the stand-in device.
#include "cuiinputset_ulm_desktop.h"

#include "devicemodel.h"

void CUiInputSet_ULM_Desktop::setSignalSource(int kind, int index, const QString &path) {
    logCall("setSignalSource", {kind, index, path});
    QVariantMap src = devmodel::getMap("signalSource");
    src.insert(QStringLiteral("index%1").arg(kind), index);
    devmodel::set("signalSource", src);
}

QVariantMap CUiInputSet_ULM_Desktop::getSignalSource(int kind) {
    return logReturn("getSignalSource", {kind}, devmodel::getMap("signalSource"));
}

void CUiInputSet_ULM_Desktop::setSignalStill(int index, const QString &path) {
    logCall("setSignalStill", {index, path});
}

QVariantMap CUiInputSet_ULM_Desktop::getSignalLightStateByLayerType(int layer) {
    const QVariantList states = devmodel::at("signalLightStates", layer).toList();
    QVariantMap out;
    for (int i = 0; i < 8; ++i)
        out.insert(QStringLiteral("state%1").arg(i + 1), states.value(i, 0));
    return logReturn("getSignalLightStateByLayerType", {layer}, out);
}

bool CUiInputSet_ULM_Desktop::isSignalChangeEnable(int layer, int index) {
    const QVariantList states = devmodel::at("signalLightStates", layer).toList();
    // A picture without a file is dark (E_LED_LIGHT_OFF).
    const bool ok = index >= 1 && index <= 8 && states.value(index - 1, 0).toInt() != 0;
    return logReturn("isSignalChangeEnable", {layer, index}, ok);
}

void CUiInputSet_ULM_Desktop::setBackupSignal(int function, bool first) {
    logCall("setBackupSignal", {function, first});
    devmodel::set("backupSignal", function);
}

void CUiInputSet_ULM_Desktop::setInPropetyInfoByKey(int function) {
    logCall("setInPropetyInfoByKey", {function});
}
