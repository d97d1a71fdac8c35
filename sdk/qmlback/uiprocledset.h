// UiprocLedSet: the LED-wall controller of the LED edition (uiprocLedSet).
//
// The sending card's maker (1 or 2), its number, and per Ethernet port one
// receiving-card record (ethIndex, connectType, cabinetWidth, cabinetHeight,
// cabinetCol, cabinetRow, xOffset, yOffset). Reads answer through
// sigUpdateCabinetInfo(item, value1, value2), as the controller does.
#pragma once

#include "qmlbackobject.h"

#include <QVariantMap>

class UiprocLedSet : public QmlBackLinked {
    Q_OBJECT
  public:
    using QmlBackLinked::QmlBackLinked;
    // Item ids of the LED-wall rows, equal to their row numbers.
    enum LedItem {
        E_LED_MANUFACTURER,
        E_LED_SENDCARDINDEX,
        E_ETHERNET_INDEX,
        E_CONNECT_TYPE,
        E_CABINET_WIDTH,
        E_CABINET_HEIGHT,
        E_CABINET_COLUMN,
        E_CABINET_ROW,
        E_CABINET_XOFFSET,
        E_CABINET_YOFFSET,
        E_LED_BRIGHTNESS,
    };
    Q_ENUM(LedItem)

    Q_INVOKABLE void getLEDManufacturer();
    Q_INVOKABLE void setLEDManufacturer(int maker);
    Q_INVOKABLE void getSendCardIndex();
    Q_INVOKABLE void setSendCardIndex(int index);
    // Answers the port (item E_ETHERNET_INDEX) and the brightness.
    Q_INVOKABLE void getSendCardEthIndex();
    // Answers every item of the port's record.
    Q_INVOKABLE void getLEDRecvCardInfo(int port);
    // Stores the record of its port; `row` names the changed row.
    Q_INVOKABLE void setLEDRecvCardInfo(const QVariantMap &record, int row);
    Q_INVOKABLE void saveLEDRecvCardInfoToDev();
    Q_INVOKABLE void setSendCardBrightness(int value);

  signals:
    void sigUpdateCabinetInfo(int item, int value1, int value2);
};
