// Recording to the USB disk: the start/stop button with the minutes left and
// the time recorded, whether a disk is there and has room, its space, and
// formatting it. While recording from here, the disk is read again every
// 10 s as long as a disk with room is present.
import QtQuick 2.15
import "CONTROLS/Controls"
import "Public"

FlatIOInfoSetForm {
    id: recordPage

    readonly property int formatQuestion: 1
    property string total: ""
    property string used: ""
    property int percent: 0
    property int minutesLeft: 0
    property string recordTime: "00:00:00"
    property bool diskExist: false
    property bool diskEnough: false
    property alias udiskTimer: udiskTimer

    function f_readDisk() {
        var sdk = vexauiproc.uiprocDealSdk
        diskExist = sdk.td_getUdiskExist()
        diskEnough = sdk.getUdiskEnough()
        mainWindow.gUdiskExit = diskExist
        mainWindow.gUdiskEnough = diskEnough
        vexauiproc.uiprocSys.getUdiskInfo()
    }
    function f_watchDisk(on) {
        if (on && mainWindow.gUdiskExit && mainWindow.gUdiskEnough)
            udiskTimer.restart()
        else
            udiskTimer.stop()
    }
    function f_record() {
        mainWindow.f_RecordBtnClick()
        f_watchDisk(mainWindow.recordCheck)
    }
    // The page's own "YES" and "NO" are its question's buttons; the disk's
    // state keeps the plain words.
    function f_yesNo(on) { return (on ? qsTranslate("Udisk", "YES") : qsTranslate("Udisk", "NO")) + mainWindow.trFlag }
    function f_clearDisk() {
        total = ""
        used = ""
        percent = 0
        minutesLeft = 0
    }

    titleText: qsTr("Record") + mainWindow.trFlag
    Component.onCompleted: {
        f_readDisk()
        f_watchDisk(vexauiproc.uiprocDealSdk.getRecordEnable())
    }

    Timer {
        id: udiskTimer
        interval: 10000
        repeat: true
        onTriggered: {
            recordPage.f_readDisk()
            if (!mainWindow.gUdiskExit || !mainWindow.gUdiskEnough)
                stop()
        }
    }
    SettingRow {
        rowNumber: 1
        height: 120
        txtName: qsTr("State") + mainWindow.trFlag
        Row {
            spacing: 20
            FlatText {
                anchors.verticalCenter: parent.verticalCenter
                text: recordPage.minutesLeft + " min\n" + recordPage.recordTime
                font.pixelSize: 22
            }
            FlatButton {
                id: recordButton
                width: 90
                height: 90
                imagePath: mainWindow.recordCheck ? "qrc:/pic/pic/record_icon_stop.png" : "qrc:/pic/pic/record_icon_start.png"
                onClick: recordPage.f_record()
            }
        }
    }
    SettingRow {
        rowNumber: 2
        height: 90
        txtName: qsTr("Udisk exist:") + mainWindow.trFlag
        FlatText { text: recordPage.f_yesNo(recordPage.diskExist) }
    }
    SettingRow {
        rowNumber: 3
        height: 90
        txtName: qsTr("Udisk Enough:") + mainWindow.trFlag
        FlatText { text: recordPage.f_yesNo(recordPage.diskEnough) }
    }
    SettingRow {
        rowNumber: 4
        height: 90
        txtName: qsTr("Udisk Space:") + mainWindow.trFlag
        Column {
            spacing: 6
            FlatText {
                anchors.right: parent.right
                text: recordPage.total === "" ? qsTr("None") + mainWindow.trFlag : recordPage.used + "/" + recordPage.total
            }
            Rectangle {
                visible: recordPage.total !== ""
                width: 300
                height: 12
                radius: 6
                color: "#FF3A4246"
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(100, recordPage.percent)) / 100
                    height: parent.height
                    radius: 6
                    color: "#00B578"
                }
            }
        }
    }
    SettingRow {
        rowNumber: 5
        height: 90
        txtName: qsTr("Format Udisk") + mainWindow.trFlag
        onRowClicked: messageBox.f_messageText(recordPage.formatQuestion, qsTr("Format"), qsTr("Format the Udisk?"))
        FlatButton {
            width: 160
            height: 60
            butText: qsTr("Format") + mainWindow.trFlag
            onClick: messageBox.f_messageText(recordPage.formatQuestion, qsTr("Format"), qsTr("Format the Udisk?"))
        }
    }
    Connections {
        target: vexauiproc.uiprocSys
        function onUpdateUdiskInfo(t, u, left, time, minutes, pct) {
            if (t === "")
                return
            recordPage.total = t
            recordPage.used = u
            recordPage.minutesLeft = minutes
            recordPage.percent = pct
        }
        function onUpdateUdiskFormatFinish() {
            recordPage.f_clearDisk()
            messageBox.f_messageOkText(qsTr("Format"), qsTr("Format Udisk Completed"))
        }
    }
    Connections {
        target: vexauiproc.uiprocDealRecord
        function onSigUpdateRecordTime(text) { recordPage.recordTime = text }
    }
    Connections {
        target: messageBox
        function onMessageYes(index) {
            if (index === recordPage.formatQuestion && publicForm.isRecordForm)
                vexauiproc.uiprocSys.setUdiskReset()
        }
    }
}
