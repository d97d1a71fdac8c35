// Update: the update files on the USB disk (looked for every 3 seconds
// until a disk is there), the update itself, refused while streaming or
// recording and without a chosen file, and the online check.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public/SettingsRules.js" as SettingsRules

FlatIOInfoSetForm {
    id: updateForm

    property bool diskFound: false
    property var files: []
    property bool newOnline: false
    readonly property alias onlinePanel: online
    readonly property var shownFiles: files.length === 0 ? [qsTr("None") + mainWindow.trFlag]
        : files.map(function (f) { return SettingsRules.updateFileShortName(f, mainWindow.devVersion) })
    readonly property string chosenFile: files.length > 0 && fileCombo.cuscurrentIndex >= 0
                                         && fileCombo.cuscurrentIndex < files.length
                                         ? String(files[fileCombo.cuscurrentIndex]) : ""

    titleText: qsTr("Update") + mainWindow.trFlag

    function f_check() {
        diskFound = vexauiproc.uiprocSys.check_is_usb_disk_ok_for_version()
        var list = vexauiproc.uiprocSys.getUpgradeVersionList()
        files = list ? list : []
        vexauiproc.uiprocAnswerWeb.getOnlineUpdateVersion()
    }
    // False when refused.
    function f_update() {
        if (mainWindow.recordCheck || mainWindow.streamCheck) {
            messageBox.f_messageOkText(qsTr("Hint"), qsTr("Please stop streaming and recording"))
            return false
        }
        if (chosenFile === "")
            return false
        mainWindow.isUpgrading = true
        startTimer.file = chosenFile
        startTimer.restart()
        return true
    }
    function f_btnF_Clicked(key, type) {
        if (type !== 2)
            return
        if (key === UiprocEnum.E_KEY_F3)
            f_update()
        else if (key === UiprocEnum.E_KEY_F4)
            online.f_open()
    }

    Component.onCompleted: f_check()
    Timer {
        interval: 3000
        repeat: true
        running: !updateForm.diskFound
        onTriggered: updateForm.f_check()
    }
    Timer {
        id: startTimer
        property string file: ""
        interval: 300
        onTriggered: {
            vexauiproc.uiprocGetImageShareData.stopShareImageData()
            mainWindow.streamCheck = false
            mainWindow.recordCheck = false
            vexauiproc.uiprocSys.start_upgrade_software(file)
        }
    }
    Connections {
        target: vexauiproc.uiprocAnswerWeb
        function onSigShowOnlineUpdateVersion(info) {
            updateForm.newOnline = SettingsRules.isNewOnlineVersion(info.version, mainWindow.ulmVersion)
        }
    }

    FlatSettingRow {
        rowNumber: 1
        txtName: qsTr("Version") + mainWindow.trFlag
        valueText: mainWindow.ulmVersion + "_" + mainWindow.mcuVersion + "_" + mainWindow.fpgaVersion
    }
    FlatSettingRow {
        z: 2
        rowNumber: 2
        txtName: qsTr("Update File") + mainWindow.trFlag
        FlatComboBoxEx {
            id: fileCombo
            width: 360
            cusmodel: updateForm.shownFiles
        }
    }
    FlatSettingRow {
        rowNumber: 3
        txtName: qsTr("Update") + mainWindow.trFlag
        FlatButton {
            width: 160
            height: 64
            enabled: updateForm.chosenFile !== ""
            butText: qsTr("Update") + mainWindow.trFlag
            onClick: updateForm.f_update()
        }
    }
    FlatSettingRow {
        rowNumber: 4
        txtName: qsTr("Check for upgrades") + mainWindow.trFlag
        valueText: (updateForm.newOnline ? qsTr("New") + mainWindow.trFlag + "  " : "") + ">"
        onRowClicked: online.f_open()
    }
    FlatText {
        x: 20
        width: 700
        wrapMode: Text.WordWrap
        font.pixelSize: 22
        color: "#FFBEBEBE"
        text: qsTr("File name can't contain the following characters: () {} []") + mainWindow.trFlag
    }
    // Over the page, not in its rows.
    MenuForm_Update_Online {
        id: online
        parent: updateForm
        x: (updateForm.width - width) / 2
        y: 200
    }
}
