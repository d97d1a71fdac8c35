// Picture sources of the stand-in device.
#include "cuiinputset_ulm_desktop.h"

#include "devicemodel.h"
#include "medialist.h"
#include "uiprocenum.h"

#include <QFileInfo>

// Keeps picture sources in the device model and answers from there; the class declares no fields,
// so each getter reads the model afresh. Selection, light states, colour adjustment and media
// slots are separate model entries. The four slot kinds share the map "materialSlots", so a writer
// reads the whole map, replaces one kind's list of eight and stores the map again. Picture setters
// take an index from 1 and shift it down by one for setSlot, while the NDI calls take 0..7 as it
// is.
void CUiInputSet_ULM_Desktop::setSignalSource(int kind, int index, const QString &path) {
    logCall("setSignalSource", {kind, index, path});
    QVariantMap src = devmodel::getMap("signalSource");
    // The key carries the kind: kind 3 writes "index3" and leaves the selections of other kinds as
    // they were.
    src.insert(QStringLiteral("index%1").arg(kind), index);
    devmodel::set("signalSource", src);
}

// Returns the whole stored map, with the selections of all kinds in it; the kind itself only goes
// to the log.
QVariantMap CUiInputSet_ULM_Desktop::getSignalSource(int kind) {
    return logReturn("getSignalSource", {kind}, devmodel::getMap("signalSource"));
}

void CUiInputSet_ULM_Desktop::setSignalStill(int index, const QString &path) {
    logCall("setSignalStill", {index, path});
    // Stills live under the key "overlay", which getAllSignalStill reads too. Index 1 becomes slot
    // 0, and index 0 becomes -1, which setSlot drops.
    setSlot("overlay", index - 1, path);
}

QVariantMap CUiInputSet_ULM_Desktop::getSignalLightStateByLayerType(int layer) {
    const QVariantList states = devmodel::at("signalLightStates", layer).toList();
    QVariantMap out;
    // List positions count from 0 and field names from 1, so entry 0 becomes state1. Entries a
    // short list lacks come out as 0, so the result has eight fields in every case.
    for (int i = 0; i < 8; ++i)
        out.insert(QStringLiteral("state%1").arg(i + 1), states.value(i, 0));
    return logReturn("getSignalLightStateByLayerType", {layer}, out);
}

// Needs an index of 1..8 and a non-zero light state. With states {1, 0}, index 1 gives true, index
// 2 false because its state is 0, and index 3 false because the missing entry reads as 0.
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

void CUiInputSet_ULM_Desktop::deleteAllSignalSource() {
    logCall("deleteAllSignalSource", {});
}

// ---- media pages ----

void CUiInputSet_ULM_Desktop::setSlot(const char *kind, int slot, const QString &path) {
    // Must come before the write below, since entries[slot] is only valid for an existing
    // position. A bad slot leaves the model untouched.
    if (slot < 0 || slot > 7) return;
    QVariantMap all = devmodel::getMap("materialSlots");
    // A kind not stored yet gives an empty list; the loop below fills it up to eight entries so
    // that any slot let through above exists.
    QVariantList entries = all.value(kind).toList();
    while (entries.size() < 8) entries << QVariantMap{{"name", ""}, {"filePath", ""}};
    // The shown name is derived from the path: "/usb/pics/a.png" gets the name "a.png". The entry
    // is replaced whole, so nothing of the former picture stays.
    entries[slot] = QVariantMap{{"name", QFileInfo(path).fileName()}, {"filePath", path}};
    all.insert(kind, entries);
    devmodel::set("materialSlots", all);
}

// Pads a copy to eight entries without writing it back, so callers may index 0..7 even when the
// model holds no list for the kind.
QVariantList CUiInputSet_ULM_Desktop::slotsOf(const char *kind) {
    QVariantList entries = devmodel::getMap("materialSlots").value(kind).toList();
    while (entries.size() < 8) entries << QVariantMap{{"name", ""}, {"filePath", ""}};
    return entries;
}

int CUiInputSet_ULM_Desktop::getBackgroundFileList() {
    logCall("getBackgroundFileList", {});
    return medialist::deliver(this, UiprocEnum::E_METERIAL_BG);
}

int CUiInputSet_ULM_Desktop::getLogoFileList() {
    logCall("getLogoFileList", {});
    return medialist::deliver(this, UiprocEnum::E_METERIAL_LOGO);
}

int CUiInputSet_ULM_Desktop::getStillFileList() {
    logCall("getStillFileList", {});
    return medialist::deliver(this, UiprocEnum::E_METERIAL_STILL);
}

QVariantList CUiInputSet_ULM_Desktop::getAllSignalBackGround() {
    return logReturn("getAllSignalBackGround", {}, slotsOf("background"));
}

QVariantList CUiInputSet_ULM_Desktop::getAllSignalLogo() {
    return logReturn("getAllSignalLogo", {}, slotsOf("logo"));
}

QVariantList CUiInputSet_ULM_Desktop::getAllSignalStill() {
    return logReturn("getAllSignalStill", {}, slotsOf("overlay"));
}

QVariantList CUiInputSet_ULM_Desktop::getAllSignalNDIInput() {
    return logReturn("getAllSignalNDIInput", {}, slotsOf("ndi"));
}

void CUiInputSet_ULM_Desktop::setSignalBackground(int index, const QString &path) {
    logCall("setSignalBackground", {index, path});
    setSlot("background", index - 1, path);
}

void CUiInputSet_ULM_Desktop::setSignalLOGO(int index, const QString &path) {
    logCall("setSignalLOGO", {index, path});
    setSlot("logo", index - 1, path);
}

void CUiInputSet_ULM_Desktop::setSignalNDIInput(int index, const QVariantMap &source) {
    logCall("setSignalNDIInput", {index, source});
    if (index < 0 || index > 7) return;
    QVariantMap all = devmodel::getMap("materialSlots");
    QVariantList entries = slotsOf("ndi");
    QVariantMap s = source;
    // The source's name also becomes its filePath, replacing one the caller passed in. The other
    // fields are stored as given.
    s.insert("filePath", source.value("name"));
    entries[index] = s;
    all.insert("ndi", entries);
    devmodel::set("materialSlots", all);
}

void CUiInputSet_ULM_Desktop::delSignalNDIInput(int index) {
    logCall("delSignalNDIInput", {index});
    if (index < 0 || index > 7) return;
    QVariantMap all = devmodel::getMap("materialSlots");
    QVariantList entries = slotsOf("ndi");
    // The entry is blanked, not taken out of the list, so the slots after it keep their numbers.
    entries[index] = QVariantMap{{"name", ""}, {"filePath", ""}};
    all.insert("ndi", entries);
    devmodel::set("materialSlots", all);
}

void CUiInputSet_ULM_Desktop::getInputCardInfo() {
    logCall("getInputCardInfo", {});
}

void CUiInputSet_ULM_Desktop::getInputFormat(int input) {
    logCall("getInputFormat", {input});
    const QVariantList formats = devmodel::getList("inputFormats");
    // An input without a format entry gets no answer at all, so a caller must not wait for the
    // signal.
    if (input < 0 || input >= formats.size()) return;
    // The signal takes the format first and the input second, the reverse of sigInputProperty.
    answer("updateInputFormat", {formats.at(input).toString(), input});
}

void CUiInputSet_ULM_Desktop::getInPropertyForDev(int input) {
    logCall("getInPropertyForDev", {input});
    if (input < 0 || input > 3) return;
    answer("sigInputProperty", {input, devmodel::at("inputProperty", input).toMap()});
}

void CUiInputSet_ULM_Desktop::setInPropetyInfo(int input, const QVariantMap &values) {
    logCall("setInPropetyInfo", {input, values});
    if (input < 0 || input > 3) return;
    // Starts from the stored record, so fields missing from values keep what they had. Those given
    // are converted to integers, and names not in the record yet are added.
    QVariantMap rec = devmodel::at("inputProperty", input).toMap();
    for (auto it = values.begin(); it != values.end(); ++it)
        rec.insert(it.key(), it.value().toInt());
    devmodel::setAt("inputProperty", input, rec);
}

void CUiInputSet_ULM_Desktop::setInPropetyInfo(int input, int brightness, int saturation,
                                               int contrast, int r, int g, int b) {
    logCall("setInPropetyInfo", {input, brightness, saturation, contrast, r, g, b});
    if (input < 0 || input > 3) return;
    QVariantMap rec = devmodel::at("inputProperty", input).toMap();
    // Each number is limited to its range before it is stored: a brightness of 130 becomes 100,
    // and an r of -5 becomes 0. Other fields of the record, such as colorOnOff, stay as they are.
    rec.insert("brightness", qBound(0, brightness, 100));
    rec.insert("saturation", qBound(0, saturation, 100));
    rec.insert("contrast", qBound(0, contrast, 100));
    rec.insert("r", qBound(0, r, 255));
    rec.insert("g", qBound(0, g, 255));
    rec.insert("b", qBound(0, b, 255));
    devmodel::setAt("inputProperty", input, rec);
}
