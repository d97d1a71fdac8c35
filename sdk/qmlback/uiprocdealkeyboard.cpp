// Key LEDs of the stand-in panel.
#include "uiprocdealkeyboard.h"

#include "devicemodel.h"
#include "uiprocenum.h"

#include <QColor>

#include <algorithm>

// Keeps the panel's key lights as maps in the device model and logs each public call. Setters
// write through keep, either to the shown colours or to the staged ones, and sendStaged merges the
// staged colours into the shown. Both colour getters read the shown map alone, so a staged colour
// is not reported until it is sent; getButtonColor lists every shown key, whichever key is asked
// for.
void UiprocDealKeyBoard::getButtonColor(int key) {
    logCall("getButtonColor", {key});
    QVariantList list;
    const QVariantMap colours = devmodel::getMap("buttonColors");
    for (auto it = colours.begin(); it != colours.end(); ++it) list << it.key() << it.value();
    answer("updateButtonInfoList", {list});
}

void UiprocDealKeyBoard::setButtonColorByIndex(int key, const QString &colour) {
    logCall("setButtonColorByIndex", {key, colour});
    keep("buttonColors", key, colour);
}

void UiprocDealKeyBoard::setButtonColor(int key, int r, int g, int b, bool send) {
    logCall("setButtonColor", {key, r, g, b, send});
    // 255 stands for no key: nothing is staged for it, so with send it only sends what earlier
    // calls staged. Another key is staged first and goes out with the rest. Red 255, 0, 0 is kept
    // as "#ff0000".
    if (key != 255) keep("buttonStaged", key, QColor(r, g, b).name());
    if (send) sendStaged();
}

void UiprocDealKeyBoard::setButtonColorAndTypeByIndex(int key, const QString &colour, int type,
                                                      bool send) {
    logCall("setButtonColorAndTypeByIndex", {key, colour, type, send});
    // With send the colour goes straight to the shown map and other staged colours stay staged,
    // unlike in setButtonColor. The type takes effect at once either way.
    keep(send ? "buttonColors" : "buttonStaged", key, colour);
    keep("buttonTypes", key, type);
}

void UiprocDealKeyBoard::setButtonColorByState(int key, int state) {
    logCall("setButtonColorByState", {key, state});
    // States and types share one map, so the last value set for a key wins, whichever setter it
    // came from.
    keep("buttonTypes", key, state);
}

void UiprocDealKeyBoard::setButtonColorOpen(int key, bool on) {
    logCall("setButtonColorOpen", {key, on});
    keep("buttonTypes", key, on ? UiprocEnum::E_LED_LIGHT_ON : UiprocEnum::E_LED_LIGHT_OFF);
}

void UiprocDealKeyBoard::setPresetColorTaviByList(const QVariantList &colours,
                                                  const QVariantList &types) {
    logCall("setPresetColorTaviByList", {colours, types});
    // Both lists are stored as one value, so each call replaces the earlier pair.
    devmodel::set("presetColors", QVariantMap{{"colours", colours}, {"types", types}});
}

void UiprocDealKeyBoard::setKeyBoardLock(bool on) {
    logCall("setKeyBoardLock", {on});
    devmodel::set("keyBoardLock", on);
}

void UiprocDealKeyBoard::setKeyBoardStanby(bool on) {
    logCall("setKeyBoardStanby", {on});
    devmodel::set("keyBoardStanby", on);
}

int UiprocDealKeyBoard::getShortCutKeyFunction(int n) {
    return logReturn("getShortCutKeyFunction", {n},
                     devmodel::at("shortCutKeyFunctions", n).toInt());
}

int UiprocDealKeyBoard::getShortCutGroupMode() {
    return logReturn("getShortCutGroupMode", {}, devmodel::getInt("shortCutGroupMode"));
}

// Reads the whole map, puts in one entry and stores the map back. An earlier value for the key is
// overwritten; the other keys stay.
void UiprocDealKeyBoard::keep(const char *map, int key, const QVariant &value) {
    QVariantMap m = devmodel::getMap(QString::fromLatin1(map));
    m.insert(QString::number(key), value);
    devmodel::set(QString::fromLatin1(map), m);
}

void UiprocDealKeyBoard::sendStaged() {
    QVariantMap shown = devmodel::getMap("buttonColors");
    const QVariantMap staged = devmodel::getMap("buttonStaged");
    // A staged colour replaces the shown one of the same key; keys with nothing staged keep
    // theirs.
    for (auto it = staged.begin(); it != staged.end(); ++it) shown.insert(it.key(), it.value());
    devmodel::set("buttonColors", shown);
    // Without this, the next send would put these colours back over newer ones.
    devmodel::set("buttonStaged", QVariantMap());
}

void UiprocDealKeyBoard::setButtonBrightness(int value) {
    logCall("setButtonBrightness", {value});
}

// ---- factory test ----

QVariantList UiprocDealKeyBoard::getButtonColorByStringList() {
    const QVariantMap colours = devmodel::getMap("buttonColors");
    QVariantList keys;
    for (auto it = colours.begin(); it != colours.end(); ++it) keys << it.key().toInt();
    // The map is ordered by text, which puts "10" before "9". The head needs the lowest and
    // highest key numbers, so the keys are sorted as numbers.
    std::sort(keys.begin(), keys.end(),
              [](const QVariant &a, const QVariant &b) { return a.toInt() < b.toInt(); });
    // Keys 9 and 10 give the head 2, 9, 10, 0, 0; with no keys all five entries are 0.
    QVariantList list{keys.size(), keys.isEmpty() ? 0 : keys.first().toInt(),
                      keys.isEmpty() ? 0 : keys.last().toInt(), 0, 0};
    for (const QVariant &k : keys) list << k.toString() << colours.value(k.toString());
    return logReturn("getButtonColorByStringList", {}, list);
}

void UiprocDealKeyBoard::setButtonColorByStringList(const QVariantList &list, bool send) {
    logCall("setButtonColorByStringList", {list, send});
    // Skips the five head entries without reading them. Nine entries give pairs at 5 and 7; a last
    // key without a colour is ignored.
    for (int i = 5; i + 1 < list.size(); i += 2)
        keep(send ? "buttonColors" : "buttonStaged", list.at(i).toInt(), list.at(i + 1));
}

void UiprocDealKeyBoard::setButtonColorByList(int first, int last, bool send) {
    logCall("setButtonColorByList", {first, last, send});
}

void UiprocDealKeyBoard::testButtonOnOff() {
    logCall("testButtonOnOff", {});
    QVariantMap all;
    const QVariantMap colours = devmodel::getMap("buttonColors");
    // Only keys that already have a shown colour turn white, and their former colours are not
    // kept.
    for (auto it = colours.begin(); it != colours.end(); ++it) all.insert(it.key(), "#FFFFFF");
    devmodel::set("buttonColors", all);
    answer("updateTestButtonFinish");
}

void UiprocDealKeyBoard::stopTestButtonOnOff() {
    logCall("stopTestButtonOnOff", {});
}

void UiprocDealKeyBoard::testKeyBoardForTavi(bool on) {
    logCall("testKeyBoardForTavi", {on});
}

void UiprocDealKeyBoard::setButtonColorAndTypeByIndexForTest(int key, const QString &colour,
                                                             int type) {
    logCall("setButtonColorAndTypeByIndexForTest", {key, colour, type});
    keep("buttonColors", key, colour);
}

// ---- views, cameras, outputs ----

void UiprocDealKeyBoard::setShortcutColorMode(bool numberMode) {
    logCall("setShortcutColorMode", {numberMode});
    // getShortCutGroupMode returns this value.
    devmodel::set("shortCutGroupMode", numberMode ? int(UiprocEnum::E_KEY_SC_NUMBER) : 0);
}
