// T-bar calibration in four numbered steps: the T-bar to one end, the
// first switch, the T-bar to the other end, the second switch. Each switch
// tells the device that its end is reached; the device's answer shows the
// result and starts the steps again. The shell does not act on T-bar moves
// while this page is shown. F2 and F4 work the two switches.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"

FlatMenuForm {
    id: tbarForm

    // The second model is calibrated from the other end.
    readonly property var steps: mainWindow.gIsTavi
        ? [QT_TR_NOOP("First: Push T-Bar to the bottom"), QT_TR_NOOP("Second: Open the switch"),
           QT_TR_NOOP("Third: Push T-Bar to the top"), QT_TR_NOOP("Fourth: Open the switch")]
        : [QT_TR_NOOP("First: Push T-Bar to the top"), QT_TR_NOOP("Second: Open the switch"),
           QT_TR_NOOP("Third: Push T-Bar to the bottom"), QT_TR_NOOP("Fourth: Open the switch")]
    property bool firstOn: false
    property bool secondOn: false

    function f_firstEnd(on) {
        firstOn = on
        if (on)
            vexauiproc.uiprocSys.setTbarFaderOnoff(0, 0, 1)
    }
    function f_secondEnd(on) {
        if (!firstOn)
            return
        secondOn = on
        if (on)
            vexauiproc.uiprocSys.setTbarFaderOnoff(0, 1, 1)
    }
    function f_restart() {
        firstOn = false
        secondOn = false
    }
    function f_result(type, position, on) {
        var mb = messageBox
        if (position === 0xFF || on === 0xFF) {
            mb.f_open("ok", mb.no_tbar_calibration_failed, qsTr("Calibration"),
                      qsTr("Calibrating falied! plesse recalibrate"))
        } else if (position === 1 && on === 1) {
            mb.f_open("ok", mb.no_tbar_calibration_success, qsTr("Calibration"), qsTr("Calibration successful"))
        } else {
            return
        }
        f_restart()
    }

    function f_btnF_Clicked(key, type) {
        if (type !== 1)
            return
        if (key === UiprocEnum.E_KEY_F2)
            f_firstEnd(!firstOn)
        else if (key === UiprocEnum.E_KEY_F4)
            f_secondEnd(!secondOn)
    }

    Component.onCompleted: {
        if (mainWindow.gIsTavi) {
            keyItemArray = [firstSwitch, secondSwitch]
            f_setKeyItemIndex(0)
        }
    }

    Connections {
        target: vexauiproc.uiprocSys
        function onUpdateTbarFaderOnoff(type, position, on) { tbarForm.f_result(type, position, on) }
    }

    component StepRow: FlatRectangle {
        property int number: 1
        width: 728
        height: 110
        radius: 10
        color: "#FF23292B"
        FlatText {
            x: 20
            width: 520
            anchors.verticalCenter: parent.verticalCenter
            text: parent.number + "  " + qsTr(tbarForm.steps[parent.number - 1]) + mainWindow.trFlag
        }
    }

    Column {
        x: 10
        y: 10
        spacing: 16
        StepRow { number: 1 }
        StepRow {
            number: 2
            FlatSwitch {
                id: firstSwitch
                x: parent.width - width - 20
                anchors.verticalCenter: parent.verticalCenter
                checked: tbarForm.firstOn
                onToggled: if (isPressed) tbarForm.f_firstEnd(checked)
            }
        }
        StepRow { number: 3 }
        StepRow {
            number: 4
            FlatSwitch {
                id: secondSwitch
                x: parent.width - width - 20
                anchors.verticalCenter: parent.verticalCenter
                enabled: tbarForm.firstOn
                checked: tbarForm.secondOn
                onToggled: if (isPressed) tbarForm.f_secondEnd(checked)
            }
        }
    }
}
