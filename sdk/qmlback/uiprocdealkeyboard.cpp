// Key LEDs of the stand-in panel.
#include "uiprocdealkeyboard.h"

#include "devicemodel.h"

#include <QColor>

void UiprocDealKeyBoard::getButtonColor(int key) {
    logCall("getButtonColor", {key});
    QVariantList list;
    const QVariantMap colours = devmodel::getMap("buttonColors");
    for (auto it = colours.begin(); it != colours.end(); ++it) list << it.key() << it.value();
    answer("updateButtonInfoList", {list});
}

void UiprocDealKeyBoard::setButtonColorByIndex(int key, const QString &colour) {
    logCall("setButtonColorByIndex", {key, colour});
    keep(key, colour);
}

void UiprocDealKeyBoard::setButtonColor(int key, int r, int g, int b, bool send) {
    logCall("setButtonColor", {key, r, g, b, send});
    if (key != 255) keep(key, QColor(r, g, b).name());
}

void UiprocDealKeyBoard::setButtonColorAndTypeByIndex(int key, const QString &colour, int type,
                                                      bool send) {
    logCall("setButtonColorAndTypeByIndex", {key, colour, type, send});
    keep(key, colour);
}

void UiprocDealKeyBoard::setKeyBoardLock(bool on) {
    logCall("setKeyBoardLock", {on});
    devmodel::set("keyBoardLock", on);
}

void UiprocDealKeyBoard::keep(int key, const QString &colour) {
    QVariantMap colours = devmodel::getMap("buttonColors");
    colours.insert(QString::number(key), colour);
    devmodel::set("buttonColors", colours);
}
