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
