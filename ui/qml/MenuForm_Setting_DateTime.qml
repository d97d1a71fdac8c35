// Date and time: automatic setting, the date and time pickers (refused
// while recording or streaming), the time zone and the work time.
import QtQuick 2.15
import "CONTROLS/Controls"
import "Public/SettingsRules.js" as SettingsRules

FlatIOInfoSetForm {
    id: dateForm

    property var now: new Date()
    readonly property var zones: SettingsRules.timezoneNames()

    titleText: qsTr("Date & Time") + mainWindow.trFlag

    function f_busy() {
        if (!mainWindow.recordCheck && !mainWindow.streamCheck)
            return false
        messageBox.f_messageOkText(qsTr("Tips"), qsTr("Please stop record or stream"))
        return true
    }
    function f_openPicker(mode) {
        if (f_busy())
            return
        var d = new Date()
        if (mode === picker.modeDate)
            picker.f_show(mode, d.getFullYear(), d.getMonth() + 1, d.getDate())
        else
            picker.f_show(mode, d.getHours(), d.getMinutes(), d.getSeconds())
    }

    Component.onCompleted: {
        autoSwitch.checked = vexauiproc.uiprocSys.getSystemTimeAutoSync()
        zoneCombo.cuscurrentIndex = SettingsRules.timezoneIndex(new Date().getTimezoneOffset())
    }
    Timer {
        interval: 1000
        running: true
        repeat: true
        onTriggered: dateForm.now = new Date()
    }

    FlatSettingRow {
        rowNumber: 1
        txtName: qsTr("Set Automatically") + mainWindow.trFlag
        FlatSwitch {
            id: autoSwitch
            onToggled: vexauiproc.uiprocSys.setSystemTimeAutoSync(checked)
        }
    }
    FlatSettingRow {
        rowNumber: 2
        txtName: qsTr("Date") + mainWindow.trFlag
        valueText: Qt.formatDate(dateForm.now, "yyyy-MM-dd")
        onRowClicked: dateForm.f_openPicker(picker.modeDate)
    }
    FlatSettingRow {
        rowNumber: 3
        txtName: qsTr("Time") + mainWindow.trFlag
        valueText: Qt.formatTime(dateForm.now, "hh:mm:ss")
        onRowClicked: dateForm.f_openPicker(picker.modeTime)
    }
    FlatSettingRow {
        z: 2
        rowNumber: 4
        txtName: qsTr("Time Zone") + mainWindow.trFlag
        FlatComboBoxEx {
            id: zoneCombo
            width: 220
            cusmodel: dateForm.zones
            onActivated: vexauiproc.uiprocSys.setTimezone(index)
        }
    }
    FlatSettingRow {
        rowNumber: 5
        txtName: qsTr("Working Hours") + mainWindow.trFlag
        valueText: SettingsRules.workTimeText(mainWindow.gSystemWorkSeconds)
    }

    FlatDateTime {
        id: picker
        visible: false
        onLefeBtnClick: f_hide()
        onRightBtnClick: {
            f_hide()
            if (dateForm.f_busy())
                return
            if (mode === modeDate)
                vexauiproc.uiprocSys.setSystemDate(value1, value2, value3)
            else
                vexauiproc.uiprocSys.setSystemTime(value1, value2, value3)
        }
    }
}
