// About: the model name with its serial number, the version of interface,
// panel controller and FPGA (a tap opens the update page), and the log
// export that a long press on the model name reveals.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"

FlatIOInfoSetForm {
    id: versionForm

    property bool showLog: false
    readonly property string versionText: mainWindow.ulmVersion + "_" + mainWindow.mcuVersion + "_" + mainWindow.fpgaVersion

    titleText: qsTr("About") + mainWindow.trFlag

    function f_exportLog() {
        if (!vexauiproc.uiprocDealSdk.td_getUdiskExist()) {
            messageBox.f_messageOkText(qsTr("Tips"), qsTr("Please insert udisk!"))
            return
        }
        messageBox.f_messageOkText(qsTr("Tips"), qsTr("Log exporting..."))
        vexauiproc.uiprocSys.copyLogToUdisk()
    }
    function f_btnEnterClicked(key, type) {
        if (mainWindow.gIsTavi && type === 16)
            showLog = true
    }
    function f_btnF_Clicked(key, type) {
        if (type !== 2)
            return
        if (key === UiprocEnum.E_KEY_F2)
            mainWindow.f_loadMenu("qrc:/MenuForm_Setting_Update.qml")
        else if (key === UiprocEnum.E_KEY_F3 && showLog)
            f_exportLog()
    }

    Component.onCompleted: vexauiproc.uiprocMcu.getVexaSn()
    Connections {
        target: vexauiproc.uiprocSys
        function onSigShowCopyLogFinished() { messageBox.f_messageOkText(qsTr("Tips"), qsTr("Log export finished!")) }
    }

    FlatSettingRow {
        id: modelRow
        rowNumber: 1
        txtName: qsTr("Model Name") + mainWindow.trFlag + "  " + (mainWindow.gIsTavi ? "vexa-orlo" : "vexa-kvr")
        valueText: qsTr("SN") + mainWindow.trFlag + " " + mainWindow.serialNumber
        onRowLongPressed: versionForm.showLog = true
    }
    FlatSettingRow {
        id: versionRow
        rowNumber: 2
        txtName: qsTr("Model Version") + mainWindow.trFlag
        valueText: versionForm.versionText + "  >"
        onRowClicked: mainWindow.f_loadMenu("qrc:/MenuForm_Setting_Update.qml")
    }
    FlatSettingRow {
        id: logRow
        visible: versionForm.showLog
        rowNumber: 3
        txtName: qsTr("Log") + mainWindow.trFlag
        FlatButton {
            width: 160
            height: 64
            butText: qsTr("Export") + mainWindow.trFlag
            onClick: versionForm.f_exportLog()
        }
    }
}
