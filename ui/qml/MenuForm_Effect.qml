// Transition mode and time. Item 1 "Mode": "Fast" (0) or "T-Bar" (1), F1
// toggles. Item 2 "Time": 0 to 5 s in steps of 0.1, held as whole tenths so
// that what is stored (tenths) and sent (ms) is exact; it goes out when the
// slider, a zoom key or the knob lets go. ZOOM OUT adds, ZOOM IN takes away,
// repeating while held.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public/SwitchRules.js" as SwitchRules

FlatMenuForm {
    id: effectForm

    property int mode: mainWindow.effectMode
    property int tenths: mainWindow.effectTime
    // Second model: ENTER on the time item hands the knob to the slider.
    property bool knobOnSlider: false

    function f_setMode(m) {
        var w = mainWindow
        mode = m
        w.effectMode = m
        w.realEffectMode = m
        vexauiproc.uiprocTrans.setWorkModel(m)
        vexauiproc.uiprocTrans.setEffectModeConfig(m)
    }
    function f_stepTime(delta) { tenths = SwitchRules.stepTime(tenths, delta) }
    function f_sendTime() {
        mainWindow.effectTime = tenths
        vexauiproc.uiprocTrans.setEffectTimeConfig(tenths)
        vexauiproc.uiprocTrans.setEffectTime(SwitchRules.timeMs(tenths))
    }

    function f_btnF_Clicked(key, type) {
        if (type === 1 && key === UiprocEnum.E_KEY_F1)
            f_setMode(mode === 0 ? 1 : 0)
    }
    function f_btnZOOM_OUT_Clicked(key, type) { f_zoomKey(1, type) }
    function f_btnZOOM_IN_Clicked(key, type) { f_zoomKey(-1, type) }
    function f_zoomKey(dir, type) {
        if (type === 1)
            f_repeatPress(dir, f_stepTime, f_sendTime)
        else if (type === 2)
            f_repeatRelease()
    }
    function f_knobMenuLeftClicked(value) { f_knob(-value) }
    function f_knobMenuRightClicked(value) { f_knob(value) }
    function f_knob(count) {
        if (knobOnSlider)
            f_stepTime(count < 0 ? -f_knobValueStep(-count) : f_knobValueStep(count))
        else
            f_knobMove(count)
    }

    Component.onCompleted: {
        vexauiproc.uiprocTrans.getEffectTime()
        vexauiproc.uiprocTrans.getWorkModel()
        if (mainWindow.gIsTavi) {
            keyItemArray = [modeItem, timeItem]
            f_setKeyItemIndex(0)
        }
    }

    Connections {
        target: vexauiproc.uiprocTrans
        function onUpdateEffectTime(t) { effectForm.tenths = SwitchRules.stepTime(t, 0) }
        function onUpdateWorkModel(m) { effectForm.mode = m }
    }

    Column {
        x: 10
        y: 10
        spacing: 20
        FlatRectangle {
            id: modeItem
            function f_keyActivate() { effectForm.f_setMode(effectForm.mode === 0 ? 1 : 0) }
            width: 728
            height: 200
            radius: 10
            color: "#FF23292B"
            FlatText {
                x: 20
                y: 16
                text: "1  " + qsTr("Mode") + mainWindow.trFlag
            }
            Row {
                x: 20
                y: 86
                spacing: 24
                Repeater {
                    model: [QT_TR_NOOP("Fast"), QT_TR_NOOP("T-Bar")]
                    FlatButton {
                        width: 330
                        height: 90
                        butText: qsTr(modelData) + mainWindow.trFlag
                        backColor: effectForm.mode === index ? "#00B578" : "#FF303437"
                        onClick: effectForm.f_setMode(index)
                    }
                }
            }
        }
        FlatRectangle {
            id: timeItem
            function f_keyActivate() {
                if (effectForm.knobOnSlider)
                    effectForm.f_sendTime()
                effectForm.knobOnSlider = !effectForm.knobOnSlider
            }
            width: 728
            height: 200
            radius: 10
            color: effectForm.knobOnSlider ? "#FF3A4246" : "#FF23292B"
            FlatText {
                x: 20
                y: 16
                text: "2  " + qsTr("Time") + mainWindow.trFlag
            }
            FlatText {
                id: timeValue
                anchors.right: parent.right
                anchors.rightMargin: 20
                y: 16
                text: SwitchRules.timeText(effectForm.tenths) + "s"
            }
            FlatSlider {
                id: timeSlider
                x: 20
                y: 100
                size: 688
                minimumValue: 0
                maximumValue: SwitchRules.timeMax
                stepSize: 1
                value: effectForm.tenths
                lmScale: ["0s", "1s", "2s", "3s", "4s", "5s"]
                onMoved: effectForm.tenths = SwitchRules.stepTime(value, 0)
                onReleased: effectForm.f_sendTime()
            }
        }
    }
}
