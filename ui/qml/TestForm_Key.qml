// Factory test page 1: the last panel event by name, the fan, and the LED
// test. Every key event switches that key's light off, so the tester sees
// which keys are done.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public/FactoryRules.js" as FactoryRules

TestBaseForm {
    id: keyPage

    readonly property string idle: "\u2014\u2014\u2014\u2014\u2014\u2014"
    property string eventText: idle
    property var seen: ({})
    property int seenCount: 0
    property int fan: mainWindow.gFanIndex
    property bool ledTesting: false
    readonly property int keyCount: FactoryRules.testKeys(UiprocEnum).length

    pageName: qsTr("Keypad") + mainWindow.trFlag
    completed: seenCount >= keyCount

    function f_showEvent(text) {
        if (ledTesting)
            return
        eventText = text
        idleTimer.restart()
    }
    function f_onKey(key, type) {
        if (key === UiprocEnum.E_KEY_FACTORY_TEST && type === 4) {
            closeClicked()
            return
        }
        if (ledTesting)
            return
        f_showEvent(FactoryRules.keyName(key, UiprocEnum) + " " + qsTr(FactoryRules.typeName(type)))
        vexauiproc.uiprocDealKeyBoard.setButtonColorAndTypeByIndexForTest(key, "#000000", UiprocEnum.E_LED_LIGHT_OFF)
        if (type === 1 && FactoryRules.testKeys(UiprocEnum).indexOf(key) >= 0 && !seen[key]) {
            var s = seen
            s[key] = true
            seen = s
            seenCount += 1
        }
    }
    function f_setFan(index) {
        fan = Math.max(0, Math.min(4, index))
        vexauiproc.uiprocSys.setFan(fan)
        mainWindow.gFanIndex = fan
    }
    function f_startLedTest() {
        ledTesting = true
        vexauiproc.uiprocDealKeyBoard.testButtonOnOff()
    }

    Timer {
        id: idleTimer
        interval: 2000
        onTriggered: keyPage.eventText = keyPage.idle
    }
    Timer {
        id: ledDoneTimer
        interval: 1800
        onTriggered: {
            keyPage.sendColours()
            keyPage.ledTesting = false
        }
    }
    Timer {
        id: fanRepeat
        property int dir: 0
        interval: 350
        repeat: true
        onTriggered: keyPage.f_setFan(keyPage.fan + dir)
    }
    Connections {
        target: vexauiproc.uiprocDealKeyBoard
        function onUpdateButtonClick(key, type) { keyPage.f_onKey(key, type) }
        function onUpdateButtonBar(key, value) { keyPage.f_showEvent(FactoryRules.keyName(key, UiprocEnum) + " " + value) }
        function onUpdateTBarValue(value) { keyPage.f_showEvent("Key_TBar " + value) }
        function onUpdateButtonBarXY(type, x, y) { keyPage.f_showEvent(qsTr("Remote") + " " + x + ", " + y) }
        function onUpdateButtonKnobMenu(type, value) {
            keyPage.f_showEvent(qsTr("Enter Knob") + " " + (type === 1 ? qsTr("Left") : qsTr("Right")) + " " + value)
        }
        function onUpdateButtonKnobFocus(type, value) {
            keyPage.f_showEvent(qsTr("Focus Knob") + " " + (type === 1 ? qsTr("Left") : qsTr("Right")) + " " + value)
        }
        function onUpdateTestButtonFinish() { ledDoneTimer.restart() }
    }

    Column {
        spacing: 40
        Rectangle {
            width: 1840
            height: 300
            radius: 10
            color: "#FF23292B"
            FlatText {
                anchors.centerIn: parent
                font.pixelSize: 60
                text: keyPage.eventText
            }
        }
        Row {
            spacing: 30
            FlatText { width: 300; anchors.verticalCenter: parent.verticalCenter; text: qsTr("Fan") + mainWindow.trFlag }
            FlatButton {
                width: 100
                height: 80
                butText: "-"
                onPress: { keyPage.f_setFan(keyPage.fan - 1); fanRepeat.dir = -1; fanRepeat.restart() }
                onIsPressedChanged: if (!isPressed) fanRepeat.stop()
            }
            FlatText {
                width: 160
                horizontalAlignment: Text.AlignHCenter
                anchors.verticalCenter: parent.verticalCenter
                text: keyPage.fan === 4 ? qsTr("Auto") + mainWindow.trFlag : String(keyPage.fan + 1)
            }
            FlatButton {
                width: 100
                height: 80
                butText: "+"
                onPress: { keyPage.f_setFan(keyPage.fan + 1); fanRepeat.dir = 1; fanRepeat.restart() }
                onIsPressedChanged: if (!isPressed) fanRepeat.stop()
            }
        }
        Row {
            spacing: 30
            FlatText { width: 300; anchors.verticalCenter: parent.verticalCenter; text: qsTr("KeyColor") + mainWindow.trFlag }
            FlatButton {
                width: 200
                height: 80
                enabled: !keyPage.ledTesting
                butText: qsTr("Test") + mainWindow.trFlag
                onClick: keyPage.f_startLedTest()
            }
            FlatText {
                visible: mainWindow.gIsTavi
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Key") + mainWindow.trFlag
            }
            FlatSwitch {
                visible: mainWindow.gIsTavi
                onToggled: vexauiproc.uiprocDealKeyBoard.testKeyBoardForTavi(checked)
            }
        }
    }
}
