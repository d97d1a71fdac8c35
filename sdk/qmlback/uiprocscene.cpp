// Layer records and scene loop of the stand-in device.
#include "uiprocscene.h"

#include "devicemodel.h"
#include "uiprocenum.h"

// Requests are logged and then served from the device model, which holds the layer records, the
// scene loop settings and the video-follows-audio tables. Results go out through answer() under
// the signal's name; getLayerParamFromModel is the one that returns its record instead. Layer
// reads by signal all pass through answerLayer, which picks the signal that fits the layer. Layer
// and base-record setters merge into the stored map, so callers may send just the fields they
// change.
void UiprocScene::getAllPstLayerParam() {
    logCall("getAllPstLayerParam", {});
    answerLayer(UiprocEnum::E_LAYER_LAYERA);
    answerLayer(UiprocEnum::E_LAYER_LAYERB);
}

void UiprocScene::getAllMediaLayerParam() {
    logCall("getAllMediaLayerParam", {});
    answerLayer(UiprocEnum::E_LAYER_BG);
    answerLayer(UiprocEnum::E_LAYER_LOGO);
    answerLayer(UiprocEnum::E_LAYER_STILL);
}

void UiprocScene::getLayerParam(int layer) {
    logCall("getLayerParam", {layer});
    answerLayer(layer);
}

QVariantMap UiprocScene::getLayerParamFromModel(int layer) {
    return logReturn("getLayerParamFromModel", {layer}, devmodel::at("layerParams", layer).toMap());
}

void UiprocScene::setLayerParam(int layer, const QVariantMap &record) {
    logCall("setLayerParam", {layer, record});
    // E_LAYER_BG serves as the highest index. A layer outside the range is logged but neither
    // stored nor answered, so no updateSetParaFinish follows.
    if (layer < 0 || layer > UiprocEnum::E_LAYER_BG) return;
    QVariantMap rec = devmodel::at("layerParams", layer).toMap();
    // Merging key by key keeps what the caller left out: {scaleX: 5} on a stored {scaleX: 10,
    // scaleY: 20} leaves scaleY at 20. Keys are not checked, so an unknown one is stored too.
    for (auto it = record.begin(); it != record.end(); ++it) rec.insert(it.key(), it.value());
    devmodel::setAt("layerParams", layer, rec);
    answer("updateSetParaFinish");
}

void UiprocScene::getSceneControlTime() {
    logCall("getSceneControlTime", {});
    answer("updateSceneControlTime", {devmodel::getInt("sceneControlTime")});
}

void UiprocScene::setSceneControlTime(int seconds) {
    logCall("setSceneControlTime", {seconds});
    devmodel::set("sceneControlTime", seconds);
    answer("updateSceneControlTime", {seconds});
}

void UiprocScene::getSceneControlOnOff() {
    logCall("getSceneControlOnOff", {});
    answer("updateSceneControlOnOff", {devmodel::get("sceneControlOnOff").toBool()});
}

void UiprocScene::setSceneControlOnOff(bool on) {
    logCall("setSceneControlOnOff", {on});
    devmodel::set("sceneControlOnOff", on);
    answer("updateSceneControlOnOff", {on});
}

void UiprocScene::answerLayer(int layer) {
    if (layer < 0 || layer > UiprocEnum::E_LAYER_BG) return;
    const QVariantMap rec = devmodel::at("layerParams", layer).toMap();
    // The two signals take their arguments in opposite order: windows send the record and then 0
    // or 1, picture layers send their index and then the record.
    if (layer == UiprocEnum::E_LAYER_LAYERA || layer == UiprocEnum::E_LAYER_LAYERB)
        answer("updateLayerInfo", {rec, layer == UiprocEnum::E_LAYER_LAYERA ? 0 : 1});
    else
        answer("sigLayerInfo", {layer, rec});
}

// ---- views, cameras, outputs ----

void UiprocScene::setVFASceneBaseInfo(const QVariantMap &info) {
    logCall("setVFASceneBaseInfo", {info});
    QVariantMap base = devmodel::getMap("vfaBaseInfo");
    for (auto it = info.begin(); it != info.end(); ++it) base.insert(it.key(), it.value());
    devmodel::set("vfaBaseInfo", base);
    answer("updateVFABaseInfo", {base});
}

void UiprocScene::getVFASceneInfo() {
    logCall("getVFASceneInfo", {});
    answer("updateVFABaseInfo", {devmodel::getMap("vfaBaseInfo")});
}

void UiprocScene::getVFASceneBaseInfoFromMd() {
    logCall("getVFASceneBaseInfoFromMd", {});
    answer("updateVFABaseInfo", {devmodel::getMap("vfaBaseInfo")});
}

void UiprocScene::setVFASceneItemInfo(const QVariantMap &info) {
    logCall("setVFASceneItemInfo", {info});
    const QVariantList rows = info.value("itemInfo").toList();
    // Only a full table of nine rows replaces the stored one. A missing "itemInfo" reads as an
    // empty list and so changes nothing.
    if (rows.size() == 9) devmodel::set("vfaItems", rows);
}

void UiprocScene::getVFASceneItemInfoFromMd() {
    logCall("getVFASceneItemInfoFromMd", {});
    // One signal for each stored row, in list order and without an index; an empty list sends
    // none.
    for (const QVariant &row : devmodel::getList("vfaItems"))
        answer("updateVFAItemInfo", {row.toMap()});
}
