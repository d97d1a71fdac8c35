// Picture planes of the stand-in device.
#include "uiproclogoset_ulm_desktop.h"

#include "devicemodel.h"
#include "uiprocenum.h"

// Keeps the still, logo and background planes as records in the model's "layerParams", one per
// layer. The setters go through setField, the getters through layerField or answerOn, so the model
// is the only state. The bus arguments are logged but do not select a record, which means all
// buses share the same values. Picture conversions are answered with success without touching a
// file, and this call is only logged.
void UiprocLogoSet_ULM_Desktop::initDefultBG() {
    logCall("initDefultBG", {});
}

void UiprocLogoSet_ULM_Desktop::logoPngToBin(int kind, int index, const QString &path) {
    logCall("logoPngToBin", {kind, index, path});
    // Reports the result 1 at once; the path is neither opened nor checked.
    answer("uiCreateBinForPic", {1});
}

void UiprocLogoSet_ULM_Desktop::setStillPosX(int bus, int x) {
    logCall("setStillPosX", {bus, x});
    // The position is stored under "scaleX" and "scaleY", and getStillPosX and getStillPosY read
    // the same keys. Renaming one side alone would make them return 0.
    setField(UiprocEnum::E_LAYER_STILL, "scaleX", x);
}

void UiprocLogoSet_ULM_Desktop::setStillPosY(int bus, int y) {
    logCall("setStillPosY", {bus, y});
    setField(UiprocEnum::E_LAYER_STILL, "scaleY", y);
}

void UiprocLogoSet_ULM_Desktop::setLogoPosX(int bus, int x) {
    logCall("setLogoPosX", {bus, x});
    setField(UiprocEnum::E_LAYER_LOGO, "scaleX", x);
}

void UiprocLogoSet_ULM_Desktop::setLogoPosY(int bus, int y) {
    logCall("setLogoPosY", {bus, y});
    setField(UiprocEnum::E_LAYER_LOGO, "scaleY", y);
}

void UiprocLogoSet_ULM_Desktop::setMaterialPosX(int layer, int x) {
    logCall("setMaterialPosX", {layer, x});
    // Only the logo and still planes can be moved this way; a call for another layer is logged and
    // changes nothing.
    if (layer == UiprocEnum::E_LAYER_LOGO || layer == UiprocEnum::E_LAYER_STILL)
        setField(layer, "scaleX", x);
}

void UiprocLogoSet_ULM_Desktop::setMaterialPosY(int layer, int y) {
    logCall("setMaterialPosY", {layer, y});
    if (layer == UiprocEnum::E_LAYER_LOGO || layer == UiprocEnum::E_LAYER_STILL)
        setField(layer, "scaleY", y);
}

void UiprocLogoSet_ULM_Desktop::setStillStyle(int bus, int index, bool fast) {
    logCall("setStillStyle", {bus, index, fast});
    answer("uiSetStyleFinish", {int(UiprocEnum::E_METERIAL_STILL), index});
    // Callers count styles from 1, the record from 0. Style 3 is stored as 2, and getStillStyle
    // adds the 1 back; the finish answer carries the caller's number.
    setField(UiprocEnum::E_LAYER_STILL, "selIndex", index - 1);
}

void UiprocLogoSet_ULM_Desktop::setLogoStyle(int bus, int index, bool fast) {
    logCall("setLogoStyle", {bus, index, fast});
    answer("uiSetStyleFinish", {int(UiprocEnum::E_METERIAL_LOGO), index});
    setField(UiprocEnum::E_LAYER_LOGO, "selIndex", index - 1);
}

void UiprocLogoSet_ULM_Desktop::setBackGroundStyle(int bus, int index, bool fast) {
    logCall("setBackGroundStyle", {bus, index, fast});
    answer("uiSetStyleFinish", {int(UiprocEnum::E_METERIAL_BG), index});
    setField(UiprocEnum::E_LAYER_BG, "selIndex", index - 1);
}

int UiprocLogoSet_ULM_Desktop::setNextBackGround(int index) {
    // Counts from 0, unlike setBackGroundStyle, and cycles through 0 to 7: 6 gives 7, then 7 gives
    // 0. A negative or larger index also restarts at 0. The result is stored as it is, so
    // getBackGroundStyle reports it one higher.
    const int next = index >= 0 && index < 7 ? index + 1 : 0;
    setField(UiprocEnum::E_LAYER_BG, "selIndex", next);
    return logReturn("setNextBackGround", {index}, next);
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

void UiprocLogoSet_ULM_Desktop::getStillOnoff(int bus) {
    logCall("getStillOnoff", {bus});
    answerOn(UiprocEnum::E_LAYER_STILL);
}

void UiprocLogoSet_ULM_Desktop::getLogoOnoff(int bus) {
    logCall("getLogoOnoff", {bus});
    answerOn(UiprocEnum::E_LAYER_LOGO);
}

void UiprocLogoSet_ULM_Desktop::getBackGroundOnoff(int bus) {
    logCall("getBackGroundOnoff", {bus});
    answerOn(UiprocEnum::E_LAYER_BG);
}

// Stores the switch as 1 or 0 and then answers from the record, so the signal reports what the
// model holds. The store must come first, or the old state would be read.
void UiprocLogoSet_ULM_Desktop::setLayerOn(int layer, bool on) {
    setField(layer, "onOff", on ? 1 : 0);
    answerOn(layer);
}

void UiprocLogoSet_ULM_Desktop::answerOn(int layer) {
    // Only the exact value 1 counts as on; a missing record or field converts to 0 and reads as
    // off.
    const bool on = devmodel::at("layerParams", layer).toMap().value("onOff").toInt() == 1;
    // Any layer other than still or logo ends up at the background signal, so a new layer needs
    // its own case here.
    const char *signal = layer == UiprocEnum::E_LAYER_STILL  ? "updateStillOnOff"
                         : layer == UiprocEnum::E_LAYER_LOGO ? "updateLogoOnOff"
                                                             : "updateBackGroundOnOff";
    // The first argument is a constant 0, whatever bus the caller named.
    answer(signal, {0, on});
}

void UiprocLogoSet_ULM_Desktop::setField(int layer, const char *field, const QVariant &value) {
    // Works on a copy of the whole record and writes it back, so the layer's other fields are
    // passed on unchanged. A missing record starts as an empty map.
    QVariantMap rec = devmodel::at("layerParams", layer).toMap();
    rec.insert(QString::fromLatin1(field), value);
    devmodel::setAt("layerParams", layer, rec);
}

// ---- media pages ----

void UiprocLogoSet_ULM_Desktop::backgroundPicToBin(int kind, int index, const QString &path) {
    logCall("backgroundPicToBin", {kind, index, path});
    answer("uiCreateBinForPic", {1});
}

void UiprocLogoSet_ULM_Desktop::deletePicBin(int kind, int index) {
    logCall("deletePicBin", {kind, index});
}

// A missing record or field gives 0. The style getters add 1 to this, so a layer without
// "selIndex" reports style 1, while the position getters report 0.
int UiprocLogoSet_ULM_Desktop::layerField(int layer, const char *field) {
    return devmodel::at("layerParams", layer).toMap().value(QString::fromLatin1(field)).toInt();
}

int UiprocLogoSet_ULM_Desktop::getBackGroundStyle(int bus) {
    return logReturn("getBackGroundStyle", {bus},
                     layerField(UiprocEnum::E_LAYER_BG, "selIndex") + 1);
}

int UiprocLogoSet_ULM_Desktop::getLogoStyle(int bus) {
    return logReturn("getLogoStyle", {bus}, layerField(UiprocEnum::E_LAYER_LOGO, "selIndex") + 1);
}

int UiprocLogoSet_ULM_Desktop::getStillStyle(int bus) {
    return logReturn("getStillStyle", {bus}, layerField(UiprocEnum::E_LAYER_STILL, "selIndex") + 1);
}

int UiprocLogoSet_ULM_Desktop::getLogoPosX(int bus) {
    return logReturn("getLogoPosX", {bus}, layerField(UiprocEnum::E_LAYER_LOGO, "scaleX"));
}

int UiprocLogoSet_ULM_Desktop::getLogoPosY(int bus) {
    return logReturn("getLogoPosY", {bus}, layerField(UiprocEnum::E_LAYER_LOGO, "scaleY"));
}

int UiprocLogoSet_ULM_Desktop::getStillPosX(int bus) {
    return logReturn("getStillPosX", {bus}, layerField(UiprocEnum::E_LAYER_STILL, "scaleX"));
}

int UiprocLogoSet_ULM_Desktop::getStillPosY(int bus) {
    return logReturn("getStillPosY", {bus}, layerField(UiprocEnum::E_LAYER_STILL, "scaleY"));
}

bool UiprocLogoSet_ULM_Desktop::isLogoExist() {
    return logReturn("isLogoExist", {}, true);
}

QVariantMap UiprocLogoSet_ULM_Desktop::getImageWH(const QString &path) {
    const QVariantMap sizes = devmodel::getMap("imageSizes");
    // A path that the model does not list gets 320 by 180. A listed entry with fewer than two
    // numbers yields 0 for the missing side, since value() does not fail beyond the end.
    const QVariantList wh = sizes.value(path, QVariantList{320, 180}).toList();
    return logReturn("getImageWH", {path},
                     QVariantMap{{"width", wh.value(0).toInt()}, {"height", wh.value(1).toInt()}});
}
