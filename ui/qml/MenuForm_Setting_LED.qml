// The LED-wall controller (LED edition): the sending card's maker and
// number, and with the first maker the Ethernet port, connection, cabinet
// size, count and offset of the receiving cards; the brightness for both.
// A changed row goes out as the port's whole record with its row number.
import QtQuick 2.15
import ulm_desktop.UiprocLedSet 1.0
import "CONTROLS/Controls"

FlatIOInfoSetForm {
    id: ledForm

    property int maker: 1
    property int sendCard: 0
    property int brightness: 0
    property var record: ({ ethIndex: 0, connectType: 0, cabinetWidth: 1, cabinetHeight: 1,
                            cabinetCol: 1, cabinetRow: 1, xOffset: 0, yOffset: 0 })
    // Value rows of the first maker: [row, name, record field, min, max].
    readonly property var valueRows: [
        [4, QT_TR_NOOP("Cabinet Width"), "cabinetWidth", 1, mainWindow.resolution_W],
        [5, QT_TR_NOOP("Cabinet Height"), "cabinetHeight", 1, mainWindow.resolution_H],
        [6, QT_TR_NOOP("Cabinet Col"), "cabinetCol", 1, 100],
        [7, QT_TR_NOOP("Cabinet Row"), "cabinetRow", 1, 100],
        [8, QT_TR_NOOP("X Offset"), "xOffset", 0, mainWindow.resolution_W],
        [9, QT_TR_NOOP("Y Offset"), "yOffset", 0, mainWindow.resolution_H]
    ]
    readonly property var recordFields: ["ethIndex", "connectType", "cabinetWidth", "cabinetHeight",
                                         "cabinetCol", "cabinetRow", "xOffset", "yOffset"]

    titleText: qsTr("LED") + mainWindow.trFlag

    function f_setField(field, value, row) {
        var r = {}
        for (var k in record)
            r[k] = record[k]
        r[field] = value
        record = r
        vexauiproc.uiprocLedSet.setLEDRecvCardInfo(r, row)
    }
    function f_setBrightness(v) {
        brightness = Math.max(0, Math.min(255, Math.round(v)))
        vexauiproc.uiprocLedSet.setSendCardBrightness(brightness)
    }
    function f_onCabinetInfo(item, v1, v2) {
        var L = UiprocLedSet
        if (item === L.E_LED_MANUFACTURER) {
            maker = v1 === 2 ? 2 : 1
        } else if (item === L.E_LED_SENDCARDINDEX) {
            sendCard = v2 > 255 ? 0 : v2
        } else if (item === L.E_ETHERNET_INDEX) {
            f_store("ethIndex", v1)
            vexauiproc.uiprocLedSet.getLEDRecvCardInfo(v1)
        } else if (item === L.E_LED_BRIGHTNESS) {
            brightness = v2
        } else if (item > L.E_ETHERNET_INDEX && item < L.E_LED_BRIGHTNESS) {
            f_store(recordFields[item - L.E_ETHERNET_INDEX], v2)
        }
    }
    function f_store(field, value) {
        var r = {}
        for (var k in record)
            r[k] = record[k]
        r[field] = value
        record = r
    }

    Component.onCompleted: {
        var l = vexauiproc.uiprocLedSet
        l.getLEDManufacturer()
        l.getSendCardIndex()
        l.getSendCardEthIndex()
    }
    Connections {
        target: vexauiproc.uiprocLedSet
        function onSigUpdateCabinetInfo(item, v1, v2) { ledForm.f_onCabinetInfo(item, v1, v2) }
    }

    FlatSettingRow {
        z: 4
        rowNumber: 1
        txtName: qsTr("Ctrl MFRS") + mainWindow.trFlag
        FlatComboBoxEx {
            width: 260
            cusmodel: [qsTr("linsm TS") + mainWindow.trFlag, qsTr("novastar MSD") + mainWindow.trFlag]
            cuscurrentIndex: ledForm.maker - 1
            onActivated: {
                ledForm.maker = index + 1
                vexauiproc.uiprocLedSet.setLEDManufacturer(index + 1)
                vexauiproc.uiprocLedSet.getSendCardEthIndex()
            }
        }
    }
    FlatSettingRow {
        z: 3
        rowNumber: 2
        txtName: qsTr("Send Card No.") + mainWindow.trFlag
        FlatComboBoxEx {
            width: 160
            cusmodel: ["1", "2"]
            cuscurrentIndex: ledForm.sendCard
            onActivated: {
                ledForm.sendCard = index
                vexauiproc.uiprocLedSet.setSendCardIndex(index)
                vexauiproc.uiprocLedSet.getSendCardEthIndex()
            }
        }
    }
    FlatSettingRow {
        z: 2
        visible: ledForm.maker === 1
        rowNumber: 3
        txtName: qsTr("Port") + mainWindow.trFlag
        FlatComboBoxEx {
            width: 160
            cusmodel: ["1", "2", "3", "4"]
            cuscurrentIndex: ledForm.record.ethIndex
            onActivated: {
                ledForm.f_setField("ethIndex", index, UiprocLedSet.E_ETHERNET_INDEX)
                vexauiproc.uiprocLedSet.getLEDRecvCardInfo(index)
            }
        }
    }
    FlatSettingRow {
        z: 1
        visible: ledForm.maker === 1
        rowNumber: 4
        txtName: qsTr("Display Connection") + mainWindow.trFlag
        Row {
            spacing: 10
            Image {
                width: 64
                height: 64
                source: "qrc:/pic/pic/systemSet/conType" + (ledForm.record.connectType + 1) + ".png"
            }
            FlatComboBoxEx {
                width: 160
                cusmodel: ["1", "2", "3", "4", "5", "6", "7", "8"]
                cuscurrentIndex: ledForm.record.connectType
                onActivated: {
                    ledForm.f_setField("connectType", index, UiprocLedSet.E_CONNECT_TYPE)
                    vexauiproc.uiprocLedSet.saveLEDRecvCardInfoToDev()
                }
            }
        }
    }
    Repeater {
        model: ledForm.maker === 1 ? ledForm.valueRows : []
        FlatSliderBox {
            readonly property var def: modelData
            rowNumber: def[0] + 1
            txtName: qsTr(def[1]) + mainWindow.trFlag
            mMin: def[3]
            mMax: def[4]
            mValue: ledForm.record[def[2]]
            onReduceClicked: ledForm.f_setField(def[2], Math.max(def[3], mValue - 1), def[0])
            onAddClicked: ledForm.f_setField(def[2], Math.min(def[4], mValue + 1), def[0])
            onSliderReleased: ledForm.f_setField(def[2], Math.round(value), def[0])
        }
    }
    FlatSliderBox {
        rowNumber: ledForm.maker === 1 ? 11 : 3
        txtName: qsTr("Brightness") + mainWindow.trFlag
        mMin: 0
        mMax: 255
        mValue: ledForm.brightness
        onReduceClicked: ledForm.f_setBrightness(ledForm.brightness - 1)
        onAddClicked: ledForm.f_setBrightness(ledForm.brightness + 1)
        onSliderReleased: ledForm.f_setBrightness(value)
    }
    FlatButton {
        visible: ledForm.maker === 1
        x: 20
        width: 200
        height: 70
        butText: qsTr("Save") + mainWindow.trFlag
        onClick: vexauiproc.uiprocLedSet.saveLEDRecvCardInfoToDev()
    }
}
