// The QR dialog of recorded replays: waits for the record file's address,
// then shows its QR code; 10 s without it ends in a warning.
import QtQuick 2.15
import "../CONTROLS/Controls"

FlatDialog {
    id: qrDialog

    property string qrUrl: ""
    property bool failed: false

    function f_setUrl(url) {
        qrUrl = url
        failed = false
        waitTimer.stop()
    }
    function f_showText(title, text) {
        waitTimer.stop()
        titleText = title
        tipText = text
    }

    titleText: failed ? qsTr("Warning") + mainWindow.trFlag : ""
    tipText: failed ? qsTr("Get record file url failed!") + mainWindow.trFlag
                    : qrUrl === "" ? qsTr("Wait for record file created...") + mainWindow.trFlag
                                   : qsTr("Scan qrcode and watch video") + mainWindow.trFlag
    okText: qsTr("YES") + mainWindow.trFlag

    Image {
        visible: qrDialog.qrUrl !== ""
        anchors.centerIn: parent
        width: 360
        height: 360
        sourceSize: Qt.size(360, 360)
        source: qrDialog.qrUrl === "" ? "" : "image://QRCodeMaker/" + qrDialog.qrUrl
    }
    Timer {
        id: waitTimer
        interval: 10000
        running: qrDialog.qrUrl === ""
        onTriggered: qrDialog.failed = true
    }
}
