// Factory test page 2: each audio channel's level, its place in the two
// mixes and, for the outputs, on or off, sent as the audio page sends them.
import QtQuick 2.15
import "CONTROLS/Controls"

TestBaseForm {
    id: audioPage

    // [name, channel]
    readonly property var strips: [["MIC1", 6], ["MIC2", 7], ["LINE", 8], ["BlueTooth", 5], ["HDMI1", 0],
                                   ["HDMI2", 1], ["HDMI3", 2], ["HDMI4", 3], ["PVW", 9], ["OUTPUT", 10]]

    pageName: qsTr("Audio") + mainWindow.trFlag

    function f_setLevel(channel, level) {
        var v = Math.max(0, Math.min(100, Math.round(level)))
        vexauiproc.uiprocAudio.setAudioVolumn(channel, v)
        var a = mainWindow.volumeNumArr.slice()
        a[channel] = v
        mainWindow.volumeNumArr = a
    }
    // Bus 0 (monitor) or 1 (program): the channel's entry toggled, the whole
    // bus sent.
    function f_toggleMix(bus, channel) {
        var a = (bus === 0 ? mainWindow.valuesCheck0 : mainWindow.valuesCheck1).slice()
        a[channel] = !a[channel]
        if (bus === 0)
            mainWindow.valuesCheck0 = a
        else
            mainWindow.valuesCheck1 = a
        var mask = 0
        for (var i = 0; i < 8; ++i)
            if (a[i])
                mask |= 1 << i
        vexauiproc.uiprocAudio.setAudioMixChannel(bus, mask, a[8] ? 1 : 0)
    }
    function f_toggleOutput(channel) {
        var a = mainWindow.valuesCheck0.slice()
        a[channel] = !a[channel]
        mainWindow.valuesCheck0 = a
        vexauiproc.uiprocAudio.setAudioOnOff(channel, a[channel])
    }

    Row {
        spacing: 14
        Repeater {
            model: audioPage.strips
            Rectangle {
                readonly property int channel: modelData[1]
                readonly property bool isOutput: channel >= 9
                width: 170
                height: 860
                radius: 10
                color: "#FF23292B"
                FlatText { y: 10; width: parent.width; horizontalAlignment: Text.AlignHCenter; font.pixelSize: 24; text: modelData[0] }
                FlatText {
                    y: 50
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: mainWindow.volumeNumArr[channel]
                }
                FlatButton { x: 35; y: 100; width: 100; height: 70; butText: "+"; onClick: audioPage.f_setLevel(channel, mainWindow.volumeNumArr[channel] + 5) }
                FlatButton { x: 35; y: 190; width: 100; height: 70; butText: "-"; onClick: audioPage.f_setLevel(channel, mainWindow.volumeNumArr[channel] - 5) }
                FlatButton {
                    visible: !isOutput
                    x: 15; y: 300; width: 140; height: 70; butTextSize: 22
                    butText: "PVW"
                    backColor: mainWindow.valuesCheck0[channel] ? "#00B578" : "#FF303437"
                    onClick: audioPage.f_toggleMix(0, channel)
                }
                FlatButton {
                    visible: !isOutput
                    x: 15; y: 390; width: 140; height: 70; butTextSize: 22
                    butText: "PGM"
                    backColor: mainWindow.valuesCheck1[channel] ? "#00B578" : "#FF303437"
                    onClick: audioPage.f_toggleMix(1, channel)
                }
                FlatButton {
                    visible: isOutput
                    x: 15; y: 300; width: 140; height: 70; butTextSize: 22
                    butText: mainWindow.valuesCheck0[channel] ? qsTr("ON") : qsTr("OFF")
                    backColor: mainWindow.valuesCheck0[channel] ? "#00B578" : "#FF303437"
                    onClick: audioPage.f_toggleOutput(channel)
                }
            }
        }
    }
}
