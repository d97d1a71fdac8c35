// Auto return: after how many seconds on the main screen the multiview
// overlay comes back by itself, 0 (off) to 60 in steps of 15. The slider,
// the zoom keys (timed repeat, sent on the release) and the menu knob set
// it; it is kept by the shell and stored on the device.
import QtQuick 2.15
import "CONTROLS/Controls"

FlatMenuForm {
    id: previewForm

    readonly property int stepSeconds: 15
    readonly property int maxSeconds: 60
    property int seconds: mainWindow.waitTime

    function f_step(steps) {
        var s = Math.round(seconds / stepSeconds) * stepSeconds + steps * stepSeconds
        seconds = Math.max(0, Math.min(maxSeconds, s))
    }
    function f_send() {
        mainWindow.waitTime = seconds
        vexauiproc.uiprocSys.setWaitTime(seconds)
    }
    function f_btnZOOM_OUT_Clicked(key, type) { f_zoomKey(1, type) }
    function f_btnZOOM_IN_Clicked(key, type) { f_zoomKey(-1, type) }
    function f_zoomKey(dir, type) {
        if (type === 1)
            f_repeatPress(dir, f_step, f_send)
        else if (type === 2)
            f_repeatRelease()
    }
    // The knob turns the one slider on either model.
    function f_knobMenuLeftClicked(value) {
        f_step(-f_knobValueStep(value))
        f_send()
    }
    function f_knobMenuRightClicked(value) {
        f_step(f_knobValueStep(value))
        f_send()
    }

    Component.onCompleted: {
        if (mainWindow.gIsTavi) {
            keyItemArray = [item]
            f_setKeyItemIndex(0)
        }
    }

    FlatRectangle {
        id: item
        x: 10
        y: 10
        width: 728
        height: 220
        radius: 10
        color: "#FF23292B"
        FlatText {
            x: 20
            y: 16
            text: "1  " + qsTr("Jump to pre monitoring") + mainWindow.trFlag
        }
        FlatText {
            anchors.right: parent.right
            anchors.rightMargin: 20
            y: 16
            text: previewForm.seconds < previewForm.stepSeconds ? qsTr("OFF") + mainWindow.trFlag
                                                                 : previewForm.seconds + "s"
        }
        FlatSlider {
            x: 20
            y: 100
            size: 688
            minimumValue: 0
            maximumValue: previewForm.maxSeconds
            stepSize: previewForm.stepSeconds
            value: previewForm.seconds
            lmScale: [qsTr("OFF") + mainWindow.trFlag, "15s", "30s", "45s", "60s"]
            onMoved: previewForm.seconds = Math.round(value / previewForm.stepSeconds) * previewForm.stepSeconds
            onReleased: previewForm.f_send()
        }
    }
}
