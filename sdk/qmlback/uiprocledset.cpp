// The stand-in LED-wall controller: its records live in the device model.
#include "uiprocledset.h"

#include "devicemodel.h"

namespace {
// Answers LED-wall queries from the device model, all through one signal: the maker and port
// travel in value1, the other items in value2. The order of these keys matters, because key i
// belongs to item E_ETHERNET_INDEX + i.
const char *const kRecordKeys[] = {"ethIndex",   "connectType", "cabinetWidth", "cabinetHeight",
                                   "cabinetCol", "cabinetRow",  "xOffset",      "yOffset"};
}

void UiprocLedSet::getLEDManufacturer() {
    logCall("getLEDManufacturer", {});
    answer("sigUpdateCabinetInfo", {int(E_LED_MANUFACTURER), devmodel::getInt("ledMaker"), 0});
}

void UiprocLedSet::setLEDManufacturer(int maker) {
    logCall("setLEDManufacturer", {maker});
    // Any other maker is ignored and the stored one stays.
    if (maker == 1 || maker == 2) devmodel::set("ledMaker", maker);
}

void UiprocLedSet::getSendCardIndex() {
    logCall("getSendCardIndex", {});
    answer("sigUpdateCabinetInfo", {int(E_LED_SENDCARDINDEX), 0, devmodel::getInt("ledSendCard")});
}

void UiprocLedSet::setSendCardIndex(int index) {
    logCall("setSendCardIndex", {index});
    devmodel::set("ledSendCard", index);
}

void UiprocLedSet::getSendCardEthIndex() {
    logCall("getSendCardEthIndex", {});
    answer("sigUpdateCabinetInfo", {int(E_ETHERNET_INDEX), devmodel::getInt("ledPort"), 0});
    answer("sigUpdateCabinetInfo", {int(E_LED_BRIGHTNESS), 0, devmodel::getInt("ledBrightness")});
}

void UiprocLedSet::getLEDRecvCardInfo(int port) {
    logCall("getLEDRecvCardInfo", {port});
    const QVariantMap r = devmodel::at("ledRecords", port).toMap();
    // Starts at 1 because the port itself is not answered. Index 1 gives item E_CONNECT_TYPE and
    // index 7 gives E_CABINET_YOFFSET; a field absent from the record reads as 0.
    for (int i = 1; i < 8; ++i)
        answer("sigUpdateCabinetInfo",
               {int(E_ETHERNET_INDEX) + i, 0, r.value(kRecordKeys[i]).toInt()});
}

void UiprocLedSet::setLEDRecvCardInfo(const QVariantMap &record, int row) {
    logCall("setLEDRecvCardInfo", {record, row});
    const int port = record.value("ethIndex").toInt();
    // Only ports 0 to 3 have records. A record without "ethIndex" converts to 0 and so lands on
    // port 0.
    if (port < 0 || port > 3) return;
    devmodel::setAt("ledRecords", port, record);
    // The current port moves only when the port row itself was edited.
    if (row == E_ETHERNET_INDEX) devmodel::set("ledPort", port);
}

void UiprocLedSet::saveLEDRecvCardInfoToDev() {
    logCall("saveLEDRecvCardInfoToDev", {});
}

void UiprocLedSet::setSendCardBrightness(int value) {
    logCall("setSendCardBrightness", {value});
    devmodel::set("ledBrightness", value);
}
