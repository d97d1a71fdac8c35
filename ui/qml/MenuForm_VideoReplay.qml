// Replay: the last seconds of the program played again, at full, half or a
// third of the speed. The page switches replay on while it is shown.
import QtQuick 2.15
import "CONTROLS/Controls"

FlatBgForm {
    id: replayForm

    property bool enable: false
    property bool starting: false
    // Seconds to replay (the slider shows its negative).
    property int length: 10
    // 3 for 1/3, 2 for 1/2, 1 for full speed.
    property int speed: 3
    property int shownPos: 0
    property bool showFragments: false
    readonly property var speeds: [[qsTr("1/3"), 3], [qsTr("1/2"), 2], [qsTr("1"), 1]]

    function f_start() {
        var sdk = vexauiproc.uiprocDealSdk
        sdk.setPlayBackTime(length)
        sdk.setPlayBackSpeed(speed)
        sdk.setPlayBackStarting(true)
        starting = true
        shownPos = 0
        countTimer.interval = speed * 1000
        countTimer.restart()
    }
    function f_pause() {
        vexauiproc.uiprocDealSdk.setPlayBackStarting(false)
        starting = false
        countTimer.stop()
    }
    function f_close() {
        loaderBackground.source = ""
        loaderBackground.visible = false
        mainWindow.f_loadMenu(mainWindow.mainFormUrl)
    }
    function f_btnMenulicked(key, type) {
        if (type === 2)
            f_close()
    }

    Component.onCompleted: {
        var sdk = vexauiproc.uiprocDealSdk
        enable = sdk.getPlayBackEnable()
        starting = sdk.getPlayBackStarting()
        sdk.setPlayBackEnable(true)
        var t = sdk.getPlayBackTime()
        length = t > 0 && t <= 30 ? t : 10
        var s = sdk.getPlayBackSpeed()
        speed = s >= 1 && s <= 3 ? s : 3
    }
    Component.onDestruction: vexauiproc.uiprocDealSdk.setPlayBackEnable(false)
    Timer {
        id: countTimer
        repeat: true
        onTriggered: {
            if (replayForm.shownPos < replayForm.length)
                replayForm.shownPos += 1
            if (replayForm.shownPos >= replayForm.length)
                stop()
        }
    }
    Connections {
        target: vexauiproc.uiprocDealSdk
        function onSigPlayBackTime(t) { replayForm.length = Math.max(0, Math.min(30, t)) }
        function onSigPlayBackSpeed(s) { if (s >= 1 && s <= 3) replayForm.speed = s }
        function onSigPlayBackEnable(on) { replayForm.enable = on }
        function onSigPlayBackStarting(on) { replayForm.starting = on }
    }

    FlatButton {
        x: 40
        y: 30
        width: 120
        height: 70
        butText: "<"
        onClick: replayForm.f_close()
    }
    Column {
        x: 560
        y: 200
        spacing: 30
        visible: !replayForm.showFragments
        FlatSliderBox {
            width: 800
            rowNumber: 1
            txtName: qsTr("Replay Time") + mainWindow.trFlag
            mMin: -30
            mMax: 0
            mValue: -replayForm.length
            strValue: (-replayForm.length) + "s"
            onReduceClicked: replayForm.length = Math.min(30, replayForm.length + 1)
            onAddClicked: replayForm.length = Math.max(0, replayForm.length - 1)
            onSliderReleased: replayForm.length = -Math.round(value)
            FlatText { x: 80; y: 100; font.pixelSize: 20; text: "-30s" }
            FlatText { x: 690; y: 100; font.pixelSize: 20; text: "0s" }
        }
        FlatSettingRow {
            width: 800
            rowNumber: 2
            txtName: qsTr("Replay Speed") + mainWindow.trFlag
            Row {
                spacing: 10
                Repeater {
                    model: replayForm.speeds
                    FlatButton {
                        width: 110
                        height: 64
                        butText: modelData[0]
                        backColor: replayForm.speed === modelData[1] ? "#00B578" : "#FF303437"
                        onClick: replayForm.speed = modelData[1]
                    }
                }
            }
        }
        FlatSettingRow {
            width: 800
            rowNumber: 3
            txtName: qsTr("Fragment List") + mainWindow.trFlag
            valueText: ">"
            onRowClicked: replayForm.showFragments = true
        }
        Row {
            spacing: 40
            FlatText { width: 300; text: replayForm.shownPos + " / " + replayForm.length + " s" }
            FlatButton {
                width: 200
                height: 80
                butText: (replayForm.starting ? qsTr("Pause") : qsTr("Start")) + mainWindow.trFlag
                onClick: replayForm.starting ? replayForm.f_pause() : replayForm.f_start()
            }
        }
    }
    Column {
        x: 560
        y: 200
        spacing: 20
        visible: replayForm.showFragments
        Grid {
            columns: 2
            spacing: 20
            Repeater {
                model: 8
                Rectangle {
                    width: 390
                    height: 120
                    radius: 10
                    color: "#FF23292B"
                    FlatText { anchors.centerIn: parent; color: "#FF5C6873"; text: String(index + 1) }
                }
            }
        }
        FlatButton {
            width: 200
            height: 80
            butText: qsTr("Back") + mainWindow.trFlag
            onClick: replayForm.showFragments = false
        }
    }
}
