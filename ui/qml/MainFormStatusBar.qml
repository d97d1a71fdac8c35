// The status bar under the views: temperature, upload speed, IP address,
// time of day, stream time and record time, each with its icon. It asks the
// device for the temperature every 30 s (after the first minute) and for the
// record time every 5 min while streaming or recording; while the overlay is
// hidden it follows the stream each second.
import QtQuick 2.15
import "CONTROLS/Controls"

Item {
    id: statusBar

    property string timeText: ""
    property string speedText: "0Kbps"
    property string streamTimeText: "000:00:00"
    property string recordTimeText: "000:00:00"
    // Upload rate against the stream's bit rate: "red", "yellow", "green".
    property string uploadState: "green"
    property int secondTicks: 0
    readonly property real temperature: parseFloat(mainWindow.currentDevTemp)

    function f_tempIcon(t) {
        if (t < 40)
            return "qrc:/pic/pic/temp_green.png"
        if (t < 45)
            return "qrc:/pic/pic/temp_yellow.png"
        if (t < 50)
            return "qrc:/pic/pic/temp_orange.png"
        return "qrc:/pic/pic/temp_red.png"
    }
    function f_uploadState(bps) {
        var ratio = bps * 8 / mainWindow.gStreamBirate
        return ratio < 0.5 ? "red" : (ratio < 0.8 ? "yellow" : "green")
    }
    function f_onWorkTime(seconds, time) {
        var w = mainWindow
        if (!w.isShowAllPreview)
            timeText = time
        if (w.isUpgrading || w.isFactoring)
            return
        if (seconds > 60 && seconds % 30 === 0)
            vexauiproc.uiprocSys.getDevTemp()
        if ((w.streamCheck || w.recordCheck) && seconds % 300 === 0)
            vexauiproc.uiprocSys.getDevRecordTime()
    }
    function f_second() {
        var w = mainWindow
        secondTicks += 1
        if (w.streamCheck) {
            if (secondTicks % 3 === 0)
                vexauiproc.uiprocDealSdk.getRtmpAverageBpsBySecond()
        } else {
            streamTimeText = "000:00:00"
            speedText = "0Kbps"
        }
        if (!w.recordCheck)
            recordTimeText = "000:00:00"
    }

    width: 1095
    height: 115

    Component.onCompleted: {
        if (mainWindow.devIP === "")
            vexauiproc.uiprocSys.getDeviceIp(true, true)
    }

    // Two rows of three: the readings, then the times.
    Grid {
        anchors.verticalCenter: parent.verticalCenter
        columns: 3
        rowSpacing: 10
        Repeater {
            model: [
                { icon: statusBar.f_tempIcon(statusBar.temperature), text: mainWindow.currentDevTemp + "°C",
                  blink: mainWindow.gTempWarnFlash },
                { icon: !mainWindow.streamCheck ? "qrc:/pic/pic/stream_gray.png"
                                                : "qrc:/pic/pic/stream_" + statusBar.uploadState + ".png",
                  text: statusBar.speedText, blink: false },
                { icon: "qrc:/pic/pic/status_ip.png", text: mainWindow.devIP, blink: false },
                { icon: "qrc:/pic/pic/status_time.png", text: statusBar.timeText, blink: false },
                { icon: "qrc:/pic/pic/status_stream.png", text: statusBar.streamTimeText, blink: false },
                { icon: "qrc:/pic/pic/status_record.png", text: statusBar.recordTimeText, blink: false },
            ]
            Row {
                width: statusBar.width / 3
                spacing: 8
                Image {
                    id: icon
                    width: 40
                    height: 40
                    anchors.verticalCenter: parent.verticalCenter
                    source: modelData.icon
                    SequentialAnimation on opacity {
                        running: modelData.blink
                        loops: Animation.Infinite
                        onRunningChanged: if (!running) icon.opacity = 1
                        NumberAnimation { to: 0.2; duration: 0 }
                        PauseAnimation { duration: 500 }
                        NumberAnimation { to: 1; duration: 0 }
                        PauseAnimation { duration: 500 }
                    }
                }
                FlatText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.text
                    color: "#FFBEBEBE"
                    font.pixelSize: 34
                }
            }
        }
    }

    Timer {
        id: secondTimer
        interval: 1000
        repeat: true
        running: !mainWindow.isShowAllPreview
        onTriggered: statusBar.f_second()
    }
    Connections {
        target: vexauiproc.uiprocSys
        function onUpdateSystemWorkTime(seconds, time) { statusBar.f_onWorkTime(seconds, time) }
    }
    Connections {
        target: vexauiproc.uiprocDealSdk
        function onSigRtmpAverageBps(bps, text) {
            statusBar.speedText = text
            statusBar.uploadState = statusBar.f_uploadState(bps)
        }
    }
    Connections {
        target: vexauiproc.uiprocDealStream
        function onSigUpdateStreamTime(text) { statusBar.streamTimeText = text }
    }
    Connections {
        target: vexauiproc.uiprocDealRecord
        function onSigUpdateRecordTime(text) { statusBar.recordTimeText = text }
    }
    Connections {
        target: mainWindow
        function onIsShowAllPreviewChanged() {
            if (!mainWindow.isShowAllPreview)
                vexauiproc.uiprocDealSdk.getUdiskExist()
        }
    }
}
