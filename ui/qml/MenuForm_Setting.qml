// The settings menu: one row per setting, each opening its page. "VFA" is
// left out on the second model, "LED" is only in the LED-wall edition.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"

FlatMenuForm {
    id: settingForm

    readonly property var allItems: [
        { name: QT_TR_NOOP("About"), page: "qrc:/MenuForm_Setting_Version.qml" },
        { name: QT_TR_NOOP("Date & Time"), page: "qrc:/MenuForm_Setting_DateTime.qml" },
        { name: QT_TR_NOOP("Language"), page: "qrc:/MenuForm_Setting_Language.qml" },
        { name: QT_TR_NOOP("Network"), page: "qrc:/MenuForm_Setting_Network.qml" },
        { name: QT_TR_NOOP("Bluetooth"), page: "qrc:/MenuForm_BlueTooth.qml" },
        { name: QT_TR_NOOP("Scene Loop"), page: "qrc:/MenuForm_Setting_SceneLoop.qml" },
        { name: QT_TR_NOOP("VFA"), page: "qrc:/MenuForm_Setting_VFA.qml", notTavi: true },
        { name: QT_TR_NOOP("Switch Mode"), page: "qrc:/MenuForm_Effect.qml" },
        { name: QT_TR_NOOP("Fan"), page: "qrc:/MenuForm_Setting_Fan.qml" },
        { name: QT_TR_NOOP("Display"), page: "qrc:/MenuForm_Setting_Display.qml" },
        { name: QT_TR_NOOP("Input Property"), page: "qrc:/MenuForm_Input_Property.qml" },
        { name: QT_TR_NOOP("PGM PTZ Protect"), page: "qrc:/MenuForm_Setting_PTZ.qml" },
        { name: QT_TR_NOOP("LED"), page: "qrc:/MenuForm_Setting_LED.qml", ledOnly: true },
        { name: QT_TR_NOOP("Tbar Calibration"), page: "qrc:/MenuForm_Setting_TBar.qml" },
        { name: QT_TR_NOOP("Home Page"), page: "qrc:/MenuForm_Preview.qml" },
        { name: QT_TR_NOOP("Factory Reset"), page: "qrc:/MenuForm_Setting_Factory.qml" }
    ]
    readonly property var items: allItems.filter(function (i) {
        if (i.notTavi && mainWindow.gIsTavi)
            return false
        if (i.ledOnly && mainWindow.gVersionType !== UiprocEnum.E_VT_CUSTOM_LED)
            return false
        return true
    })

    function f_openItem(i) {
        if (i < 0 || i >= items.length)
            return
        publicForm.menuFormSecondSelIndex = i
        mainWindow.f_loadMenu(items[i].page)
    }
    function f_btnF_Clicked(key, type) {
        if (type === 2)
            f_openItem(key - UiprocEnum.E_KEY_F1 + 8 * currentPageIndex)
    }

    maxPageCount: Math.ceil(items.length / 8)
    Component.onCompleted: {
        uiProc.initLedConnect(mainWindow.gVersionType)
        if (mainWindow.gIsTavi) {
            var a = []
            for (var i = 0; i < rows.count; ++i)
                a.push(rows.itemAt(i))
            keyItemArray = a
            f_setKeyItemIndex(publicForm.menuFormSecondSelIndex)
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.height
        clip: true
        Column {
            id: column
            x: 10
            spacing: 10
            Repeater {
                id: rows
                model: settingForm.items.length
                FlatSettingRow {
                    rowNumber: index + 1
                    txtName: qsTr(settingForm.items[index].name) + mainWindow.trFlag
                    valueText: ">"
                    onRowClicked: settingForm.f_openItem(index)
                }
            }
        }
    }
}
