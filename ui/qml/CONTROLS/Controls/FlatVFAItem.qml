// The edit dialog of a video-follows-audio row ("Parameter"): three wheels,
// audio source, threshold and view, with "NO" and "YES". The first two rows
// have no threshold ("/").
import QtQuick 2.15
import QtQuick.Controls 2.15

FlatPageForm {
    id: vfaItem

    // Shown name and audio channel of the nine sources.
    readonly property var sources: [["MIC1", 6], ["MIC2", 7], ["LINE", 8], ["BT", 5], ["HDMI1", 0],
                                    ["HDMI2", 1], ["HDMI3", 2], ["HDMI4", 3], ["MEDIA", 4]]
    property int row: 0
    property bool hasThreshold: row >= 2
    readonly property int sourceChannel: sources[sourceWheel.currentIndex][1]
    readonly property int threshold: thresholdWheel.currentIndex
    readonly property int view: viewWheel.currentIndex

    signal sigNoClicked(int row)
    signal sigYesClicked(int row, int channel, int threshold, int view)

    function f_show(r, channel, level, v) {
        row = r
        for (var i = 0; i < sources.length; ++i)
            if (sources[i][1] === channel)
                sourceWheel.currentIndex = i
        thresholdWheel.currentIndex = Math.max(0, Math.min(60, level))
        viewWheel.currentIndex = Math.max(0, Math.min(15, v))
        visible = true
        if (mainWindow.gIsTavi)
            mainWindow.f_formChanged()
    }
    function f_hide() {
        visible = false
        if (mainWindow.gIsTavi)
            mainWindow.f_formChanged()
    }
    function f_thresholdText(n) { return n === 0 ? "0" : "-" + n + "dB" }

    isPopup: true
    visible: false
    width: 760
    height: 560
    radius: 10
    color: "#FF23292B"

    FlatText { x: 30; y: 20; text: qsTr("Parameter") + mainWindow.trFlag; font.pixelSize: 34 }
    Row {
        x: 30
        y: 90
        spacing: 30
        Tumbler {
            id: sourceWheel
            width: 210
            height: 320
            model: vfaItem.sources.length
            delegate: FlatText { text: vfaItem.sources[modelData][0]; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; opacity: 1 - Math.abs(Tumbler.displacement) / 3 }
        }
        Tumbler {
            id: thresholdWheel
            width: 210
            height: 320
            enabled: vfaItem.hasThreshold
            model: vfaItem.hasThreshold ? 61 : 1
            delegate: FlatText { text: vfaItem.hasThreshold ? vfaItem.f_thresholdText(modelData) : "/"; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; opacity: 1 - Math.abs(Tumbler.displacement) / 3 }
        }
        Tumbler {
            id: viewWheel
            width: 210
            height: 320
            model: 16
            delegate: FlatText { text: "VIEW" + (modelData + 1); horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter; opacity: 1 - Math.abs(Tumbler.displacement) / 3 }
        }
    }
    FlatButton {
        x: 30
        y: 450
        width: 320
        height: 80
        butText: qsTr("NO") + mainWindow.trFlag
        onClick: {
            vfaItem.f_hide()
            vfaItem.sigNoClicked(vfaItem.row)
        }
    }
    FlatButton {
        x: 410
        y: 450
        width: 320
        height: 80
        backColor: "#00B578"
        butText: qsTr("YES") + mainWindow.trFlag
        onClick: {
            vfaItem.f_hide()
            vfaItem.sigYesClicked(vfaItem.row, vfaItem.sourceChannel, vfaItem.threshold, vfaItem.view)
        }
    }
}
