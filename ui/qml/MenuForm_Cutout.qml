// The chroma key of window B: tile 1 "OFF" and three key colours (each
// switches the key on with its preset), the "Chroma Key" switch, the
// sliders "Max", "Min" and "Margin" (Max never below Min), and "Reset",
// which reloads the colour's preset. Every change goes to the device as
// the keyer's text and selects window B when it is not.
//
// Keys: F1 off, F2..F4 the colours, F5..F7 select a slider (switching the
// key on), F8 reset; CHROMA reads the keyer again.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public/SwitchRules.js" as SwitchRules
import "Public/ShellRules.js" as ShellRules

FlatMenuForm {
    id: cutoutForm

    property bool keyOn: false
    // 0 off, 1 orange, 2 blue, 3 green (the second model shows 2 green and
    // 3 blue).
    property int colour: 0
    property int keyMax: 0
    property int keyMin: 0
    property int margin: 0
    // The colour the switch brings back.
    property int lastColour: mainWindow.gIsTavi ? 2 : 3
    property int selSlider: -1

    readonly property var tileColours: mainWindow.gIsTavi ? ["#000000", "#F0802A", "#00B578", "#2F6FD0"]
                                                          : ["#000000", "#F0802A", "#2F6FD0", "#00B578"]
    readonly property var tileNames: mainWindow.gIsTavi ? [QT_TR_NOOP("OFF"), QT_TR_NOOP("Orange"), QT_TR_NOOP("Green"), QT_TR_NOOP("Blue")]
                                                        : [QT_TR_NOOP("OFF"), QT_TR_NOOP("Orange"), QT_TR_NOOP("Blue"), QT_TR_NOOP("Green")]
    readonly property var sliderRows: [{ name: "Max", field: "max", top: SwitchRules.dskMax },
                                       { name: "Min", field: "min", top: SwitchRules.dskMax },
                                       { name: "Margin", field: "margin", top: SwitchRules.dskMarginMax }]

    function f_state() { return { on: keyOn, colour: colour, max: keyMax, min: keyMin, margin: margin } }
    function f_send() {
        vexauiproc.uiprocCommu.setDskPara(SwitchRules.dskText(f_state()))
        if (mainWindow.layerList[ShellRules.layerB] !== 2)
            layerBar.f_layerClick(ShellRules.layerB)
    }
    function f_loadPreset(c) {
        var p = SwitchRules.dskPreset(c, mainWindow.gIsTavi)
        if (!p)
            return false
        keyMax = p.max
        keyMin = p.min
        margin = p.margin
        return true
    }
    function f_chooseColour(c) {
        if (c === 0) {
            keyOn = false
            colour = 0
        } else {
            keyOn = true
            colour = c
            lastColour = c
            f_loadPreset(c)
        }
        f_send()
    }
    function f_switchKey(on) {
        if (on === keyOn)
            return
        keyOn = on
        colour = on ? lastColour : 0
        f_send()
    }
    function f_reset() {
        if (f_loadPreset(colour))
            f_send()
    }
    function f_setSlider(field, value) {
        var v = SwitchRules.dskLimit(field, value, f_state())
        if (field === "max") {
            if (v === keyMax)
                return
            keyMax = v
        } else if (field === "min") {
            if (v === keyMin)
                return
            keyMin = v
        } else {
            if (v === margin)
                return
            margin = v
        }
        f_send()
    }
    function f_selectSlider(n) {
        selSlider = n
        if (!keyOn)
            f_switchKey(true)
    }
    function f_fieldValue(field) { return field === "max" ? keyMax : field === "min" ? keyMin : margin }
    function f_onDskInfo(text) {
        var s = SwitchRules.parseDsk(text, function (high, low) { return uiProc.combineTwoByte(high, low) })
        if (!s) {
            console.warn("keyer text not understood, kept: " + text)
            return
        }
        keyOn = s.on
        colour = s.colour
        if (s.colour !== 0)
            lastColour = s.colour
        keyMax = s.max
        keyMin = s.min
        margin = s.margin
    }

    function f_btnF_Clicked(key, type) {
        if (type !== 1)
            return
        var n = key - UiprocEnum.E_KEY_F1
        if (n <= 3)
            f_chooseColour(n)
        else if (n <= 6)
            f_selectSlider(n - 4)
        else
            f_reset()
    }
    function f_btnChromaClicked(key, type) {
        if (type === 1)
            vexauiproc.uiprocCommu.getDskPara()
    }

    Component.onCompleted: {
        vexauiproc.uiprocCommu.getDskPara()
        if (!mainWindow.gIsTavi)
            return
        keyItemArray = [keySwitch, tiles.itemAt(2), tiles.itemAt(3), resetButton]
        f_setKeyItemIndex(0)
    }

    Connections {
        target: vexauiproc.uiprocCommu
        function onUpdateDskInfo(text) { cutoutForm.f_onDskInfo(text) }
    }

    FlatRectangle {
        id: switchRow
        x: 10
        y: 10
        width: 728
        height: 90
        radius: 10
        color: "#FF23292B"
        FlatText {
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Chroma Key") + mainWindow.trFlag
        }
        FlatSwitch {
            id: keySwitch
            x: parent.width - width - 20
            anchors.verticalCenter: parent.verticalCenter
            checked: cutoutForm.keyOn
            onToggled: if (isPressed) cutoutForm.f_switchKey(checked)
        }
    }
    Row {
        id: tileRow
        x: 10
        y: switchRow.y + switchRow.height + 16
        spacing: 16
        Repeater {
            id: tiles
            model: 4
            FlatRectangle {
                function f_keyActivate() { cutoutForm.f_chooseColour(index) }
                visible: !(mainWindow.gIsTavi && index < 2)
                width: 170
                height: 150
                radius: 10
                color: "#FF23292B"
                borderNormalWidth: cutoutForm.colour === index ? 6 : 0
                borderNormalColor: "#45FFD1"
                FlatText {
                    x: 12
                    y: 8
                    text: index + 1
                    color: "#FFBEBEBE"
                }
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 44
                    width: 120
                    height: 60
                    radius: 6
                    color: cutoutForm.tileColours[index]
                    border.width: 2
                    border.color: "#FF5C6873"
                }
                FlatText {
                    y: 110
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: 24
                    text: qsTr(cutoutForm.tileNames[index]) + mainWindow.trFlag
                }
                MouseArea { anchors.fill: parent; onClicked: cutoutForm.f_chooseColour(index) }
            }
        }
    }
    Column {
        x: 10
        y: tileRow.y + 150 + 16
        spacing: 12
        Repeater {
            model: cutoutForm.sliderRows
            FlatRectangle {
                id: sliderRow
                readonly property string field: modelData.field
                function f_step(d) { cutoutForm.f_setSlider(field, cutoutForm.f_fieldValue(field) + d) }
                width: 728
                height: 130
                radius: 10
                color: cutoutForm.selSlider === index ? "#FF3A4246" : "#FF23292B"
                MouseArea { anchors.fill: parent; onClicked: cutoutForm.f_selectSlider(index) }
                FlatText {
                    x: 16
                    y: 10
                    text: (index + 5) + "  " + qsTr(modelData.name) + mainWindow.trFlag
                }
                FlatText {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    y: 10
                    text: cutoutForm.f_fieldValue(sliderRow.field)
                }
                FlatRepeatButton {
                    x: 16
                    y: 62
                    width: 56
                    height: 56
                    butText: "-"
                    repeatInterval: 80
                    onStep: sliderRow.f_step(-1)
                }
                FlatSlider {
                    x: 88
                    y: 64
                    size: 552
                    minimumValue: 0
                    maximumValue: modelData.top
                    stepSize: 1
                    value: cutoutForm.f_fieldValue(sliderRow.field)
                    onMoved: cutoutForm.f_setSlider(sliderRow.field, value)
                }
                FlatRepeatButton {
                    x: parent.width - width - 16
                    y: 62
                    width: 56
                    height: 56
                    butText: "+"
                    repeatInterval: 80
                    onStep: sliderRow.f_step(1)
                }
            }
        }
    }
    FlatButton {
        id: resetButton
        x: 10
        y: parent.height - height - 10
        width: 728
        height: 80
        butText: "8  " + qsTr("Reset") + mainWindow.trFlag
        onClick: cutoutForm.f_reset()
    }
}
