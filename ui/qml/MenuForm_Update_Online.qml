// The online update over the update page: network check, version check,
// download with its progress, then the update. A package name without a
// well-formed version counts as the current version.
import QtQuick 2.15
import "CONTROLS/Controls"
import "Public/SettingsRules.js" as SettingsRules

FlatPageForm {
    id: onlineForm

    // "checking", "noNet", "latest", "found", "downloading"
    property string stage: "checking"
    property string packageName: ""
    property int percent: 0

    function f_open() {
        stage = "checking"
        packageName = ""
        percent = 0
        visible = true
        netTimer.restart()
        vexauiproc.uiprocSys.getNetStatus()
    }
    function f_close() {
        visible = false
        netTimer.stop()
        versionTimer.stop()
        latestTimer.stop()
        progressTimer.stop()
    }
    function f_onVersion(version) {
        versionTimer.stop()
        packageName = String(version)
        if (SettingsRules.isNewOnlineVersion(packageName, mainWindow.ulmVersion)) {
            stage = "found"
        } else {
            stage = "latest"
            latestTimer.restart()
        }
    }
    function f_download() {
        if (mainWindow.recordCheck || mainWindow.streamCheck) {
            messageBox.f_messageOkText(qsTr("Hint"), qsTr("Please stop streaming and recording"))
            return
        }
        stage = "downloading"
        vexauiproc.uiprocAnswerWeb.setStartDownloadPackage()
        progressTimer.restart()
    }
    function f_onProgress(info) {
        if (stage !== "downloading")
            return
        if (info.isOver) {
            percent = 100
            progressTimer.stop()
            mainWindow.isUpgrading = true
            startTimer.restart()
            return
        }
        percent = info.totalSize > 0 ? Math.floor(info.currentSize / info.totalSize * 100) : 0
    }

    isPopup: true
    visible: false
    width: 640
    height: 420
    radius: 10
    color: "#FF23292B"
    z: 10

    Timer {
        id: netTimer
        interval: 8000
        onTriggered: if (onlineForm.stage === "checking") onlineForm.stage = "noNet"
    }
    Timer {
        id: versionTimer
        interval: 5000
        onTriggered: onlineForm.f_onVersion("")
    }
    Timer {
        id: latestTimer
        interval: 3000
        onTriggered: onlineForm.f_close()
    }
    Timer {
        id: progressTimer
        interval: 2000
        repeat: true
        onTriggered: vexauiproc.uiprocAnswerWeb.getDownloadProgress()
    }
    Timer {
        id: startTimer
        interval: 300
        onTriggered: {
            vexauiproc.uiprocGetImageShareData.stopShareImageData()
            mainWindow.streamCheck = false
            mainWindow.recordCheck = false
            vexauiproc.uiprocSys.start_upgrade_software(onlineForm.packageName, true)
        }
    }
    Connections {
        target: vexauiproc.uiprocSys
        enabled: onlineForm.visible
        function onSigNetStatus(up) {
            if (onlineForm.stage !== "checking")
                return
            netTimer.stop()
            if (!up) {
                onlineForm.stage = "noNet"
                return
            }
            versionTimer.restart()
            vexauiproc.uiprocAnswerWeb.getOnlineUpdateVersion()
        }
    }
    Connections {
        target: vexauiproc.uiprocAnswerWeb
        enabled: onlineForm.visible
        function onSigShowOnlineUpdateVersion(info) {
            if (onlineForm.stage === "checking")
                onlineForm.f_onVersion(info.version)
        }
        function onSigShowDownloadProgress(info) { onlineForm.f_onProgress(info) }
    }

    FlatText {
        id: title
        x: 20
        y: 20
        width: parent.width - 40
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: (onlineForm.stage === "checking" ? qsTr("waiting for checking...")
               : onlineForm.stage === "noNet" ? qsTr("Hint")
               : onlineForm.stage === "latest" ? qsTr("Current Version is the latest")
               : onlineForm.stage === "found" ? qsTr("Finding new versions")
               : qsTr("New version downloading...")) + mainWindow.trFlag
    }
    FlatText {
        x: 20
        anchors.top: title.bottom
        anchors.topMargin: 30
        width: parent.width - 40
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        font.pixelSize: 24
        text: (onlineForm.stage === "noNet" ? qsTr(" Please check network connection ")
               : onlineForm.stage === "found" ? qsTr("The device will stop until the upgrade succeed.")
               : onlineForm.stage === "downloading" ? onlineForm.percent + "%" : "") + mainWindow.trFlag
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        spacing: 40
        FlatButton {
            visible: onlineForm.stage === "noNet"
            width: 220
            height: 70
            butText: qsTr("Confirm") + mainWindow.trFlag
            onClick: onlineForm.f_close()
        }
        FlatButton {
            visible: onlineForm.stage === "found"
            width: 220
            height: 70
            butText: qsTr("Cancel") + mainWindow.trFlag
            onClick: onlineForm.f_close()
        }
        FlatButton {
            visible: onlineForm.stage === "found"
            width: 220
            height: 70
            butText: qsTr("DownLoad") + mainWindow.trFlag
            onClick: onlineForm.f_download()
        }
    }
}
