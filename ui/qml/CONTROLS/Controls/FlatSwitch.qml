// An on/off switch. isPressed is true while the user works it, so a page
// can tell the user's change from one it made itself.
import QtQuick 2.15
import QtQuick.Controls 2.15

Switch {
    id: flatSwitch

    property string oNstr: qsTr("ON") + mainWindow.trFlag
    property string oFFstr: qsTr("OFF") + mainWindow.trFlag
    property color onColor: "#00B578"
    property color offColor: "#999999"
    property color disColor: "#5C5C5C"
    property bool isPressed: false

    function f_keyActivate() {
        isPressed = true
        toggle()
        toggled()
        isPressed = false
    }

    width: 150
    height: 60
    onPressedChanged: if (pressed) isPressed = true
    onReleased: Qt.callLater(function () { flatSwitch.isPressed = false })
    onCanceled: isPressed = false

    indicator: Rectangle {
        width: flatSwitch.width
        height: flatSwitch.height
        radius: height / 2
        color: !flatSwitch.enabled ? flatSwitch.disColor : (flatSwitch.checked ? flatSwitch.onColor : flatSwitch.offColor)
        border.width: flatSwitch.activeFocus && mainWindow.gIsTavi ? 4 : 0
        border.color: "#45FFD1"
        Text {
            text: flatSwitch.checked ? flatSwitch.oNstr : flatSwitch.oFFstr
            color: "white"
            font.family: mainWindow.glfontFamily
            font.pixelSize: 22
            anchors.verticalCenter: parent.verticalCenter
            x: flatSwitch.checked ? 16 : parent.width - width - 16
        }
        Rectangle {
            width: parent.height - 8
            height: width
            radius: width / 2
            y: 4
            x: flatSwitch.checked ? parent.width - width - 4 : 4
            color: "white"
        }
    }
    contentItem: Item {}
}
