// What the second USB port does: camera output, recording or a mobile
// network link. A change is confirmed first (the port must be unplugged);
// as camera output the picture can be turned upright.
import QtQuick 2.15
import "CONTROLS/Controls"
import "Public"
import "Public/OutputRules.js" as OutputRules

FlatIOInfoSetForm {
    id: usbPage

    readonly property int switchQuestion: 10901
    property int mode: 0
    property int asked: -1
    property int orientation: 1

    function f_choose(m) {
        if (m === mode)
            return
        asked = m
        messageBox.f_messageText(switchQuestion, qsTr("Tips"), qsTr("Make sure USB2 disconnects before switch!"))
    }
    function f_confirm() {
        if (asked < 0)
            return
        mode = asked
        asked = -1
        vexauiproc.uiprocSys.setUsb2Mode(mode)
        if (mode === 0)
            vexauiproc.uiprocDealSdk.setUsb2UvcOri(1)
    }

    titleText: qsTr("Usb2 Mode") + mainWindow.trFlag
    Component.onCompleted: {
        mode = vexauiproc.uiprocSys.getUsb2Mode()
        vexauiproc.uiprocDealSdk.getUsb2UvcOri()
    }

    Repeater {
        model: OutputRules.usb2Modes
        SettingRow {
            readonly property bool current: modelData[1] === usbPage.mode
            rowNumber: index + 1
            height: 90
            txtName: qsTr(modelData[0]) + mainWindow.trFlag
            isSel: current
            onRowClicked: usbPage.f_choose(modelData[1])
            Image {
                visible: parent.parent.current
                source: "qrc:/pic/pic/menu_general_current.png"
            }
        }
    }
    SettingRow {
        visible: usbPage.mode === 0
        showNumber: false
        height: 90
        txtName: qsTr("UVC Output") + mainWindow.trFlag
        Row {
            spacing: 12
            Repeater {
                model: [[QT_TR_NOOP("Horizontal"), 1], [QT_TR_NOOP("Vertical"), 0]]
                FlatButton {
                    width: 180
                    height: 60
                    butText: qsTr(modelData[0]) + mainWindow.trFlag
                    backColor: usbPage.orientation === modelData[1] ? "#00B578" : "#FF303437"
                    onClick: vexauiproc.uiprocDealSdk.setUsb2UvcOri(modelData[1])
                }
            }
        }
    }
    Connections {
        target: vexauiproc.uiprocDealSdk
        function onSigGetUsb2UvcOri(value) { usbPage.orientation = value }
    }
    Connections {
        target: messageBox
        function onMessageYes(index) { if (index === usbPage.switchQuestion) usbPage.f_confirm() }
        function onMessageNo(index) { if (index === usbPage.switchQuestion) usbPage.asked = -1 }
    }
}
