// Picture planes of the stand-in device.
#include "uiproclogoset_ulm_desktop.h"

#include "devicemodel.h"
#include "uiprocenum.h"

void UiprocLogoSet_ULM_Desktop::initDefultBG() {
    logCall("initDefultBG", {});
}

void UiprocLogoSet_ULM_Desktop::logoPngToBin(int kind, int index, const QString &path) {
    logCall("logoPngToBin", {kind, index, path});
}

void UiprocLogoSet_ULM_Desktop::setStillPosX(int bus, int x) {
    logCall("setStillPosX", {bus, x});
}

void UiprocLogoSet_ULM_Desktop::setStillPosY(int bus, int y) {
    logCall("setStillPosY", {bus, y});
}

void UiprocLogoSet_ULM_Desktop::setStillStyle(int bus, int index, bool fast) {
    logCall("setStillStyle", {bus, index, fast});
}

void UiprocLogoSet_ULM_Desktop::setStillOnoff(int bus, bool on) {
    logCall("setStillOnoff", {bus, on});
    setLayerOn(UiprocEnum::E_LAYER_STILL, on);
}

void UiprocLogoSet_ULM_Desktop::setLogoOnoff(int bus, bool on) {
    logCall("setLogoOnoff", {bus, on});
    setLayerOn(UiprocEnum::E_LAYER_LOGO, on);
}

void UiprocLogoSet_ULM_Desktop::setBackGroundOnoff(int bus, bool on) {
    logCall("setBackGroundOnoff", {bus, on});
    setLayerOn(UiprocEnum::E_LAYER_BG, on);
}

void UiprocLogoSet_ULM_Desktop::setLayerOn(int layer, bool on) {
    QVariantMap rec = devmodel::at("layerParams", layer).toMap();
    rec.insert(QStringLiteral("onOff"), on ? 1 : 0);
    devmodel::setAt("layerParams", layer, rec);
}
