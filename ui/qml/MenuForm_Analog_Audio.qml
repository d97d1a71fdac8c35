// The analog inputs, full screen: a page each for MIC1, MIC2 and LINE with
// the input types the input offers and its gain. The gain is held in half
// dB, as the device's codes count it, and shown with the input's offset;
// + and - step it (repeating while held) and the release sends its code.
// The input's meter is read every 200 ms.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public/AudioRules.js" as AudioRules

FlatBgForm {
    id: analogForm

    readonly property var channels: [AudioRules.mic1, AudioRules.mic2, AudioRules.line]
    readonly property var pageNames: ["MIC1", "MIC2", "LINE"]
    readonly property var typeNames: [QT_TR_NOOP("Instrument"), QT_TR_NOOP("Dynamic"), QT_TR_NOOP("Condenser"),
                                      QT_TR_NOOP("Line-In")]
    property int channel: channels.indexOf(mainWindow.gAnalogChannel) >= 0 ? mainWindow.gAnalogChannel : AudioRules.mic1
    // By channel: the type marked and the gain in half dB.
    property var types: ({})
    property var gains: ({})
    property var offsets: AudioRules.gainOffsets(false)
    property var meterValues: []
    readonly property bool shown: loaderBackground.item === analogForm

    function f_gain() { return gains[channel] === undefined ? 0 : gains[channel] }
    function f_setType(type) { vexauiproc.uiprocAudio.setAnalogType(channel, type) }
    function f_stepGain(dir, repeat) {
        var g = {}
        for (var k in gains)
            g[k] = gains[k]
        g[channel] = AudioRules.stepGain(f_gain(), dir * AudioRules.gainRepeatStep(repeat), channel, offsets[channel])
        gains = g
    }
    function f_sendGain() { vexauiproc.uiprocAudio.setAnalogDb(channel, AudioRules.gainCode(f_gain())) }
    function f_showChannel(c) {
        if (c === channel)
            return
        channel = c
        vexauiproc.uiprocAudio.getAnalogDb(c)
    }
    function f_meter(side) {
        var e = AudioRules.meterEntries(channel, false)[side]
        return AudioRules.meterShare(e >= 0 && e < meterValues.length ? meterValues[e] : 60)
    }

    Component.onCompleted: {
        var a = vexauiproc.uiprocAudio
        offsets = AudioRules.gainOffsets(vexauiproc.uiprocSys.getDevVersionFromAudio() === 1)
        a.getAnalogType(AudioRules.mic1)
        a.getAnalogType(AudioRules.mic2)
        a.getAnalogType(AudioRules.line)
        a.getAnalogDb(channel)
    }

    Connections {
        target: vexauiproc.uiprocAudio
        function onUpdateAnalogType(c, type) {
            // The line input has no type 0: the device is set to line-in.
            if (c === AudioRules.line && type === 0) {
                vexauiproc.uiprocAudio.setAnalogType(AudioRules.line, AudioRules.lineIn)
                return
            }
            var t = {}
            for (var k in analogForm.types)
                t[k] = analogForm.types[k]
            t[c] = type
            analogForm.types = t
        }
        function onUpdateAnalogTypeFin(c) { vexauiproc.uiprocAudio.getAnalogDb(c) }
        function onUpdateAnalogDb(c, code) {
            var g = {}
            for (var k in analogForm.gains)
                g[k] = analogForm.gains[k]
            g[c] = AudioRules.gainFromCode(code)
            analogForm.gains = g
        }
        function onUpdateVolumeActive(list) { analogForm.meterValues = list }
    }
    Timer {
        interval: 200
        repeat: true
        running: analogForm.shown && analogForm.visible
        onTriggered: vexauiproc.uiprocAudio.getVolumeActive()
    }

    FlatButton {
        x: 20
        y: 14
        width: 90
        height: 90
        showModel: 1
        backColor: "transparent"
        imagePath: "qrc:/pic/pic/imgBack_big.png"
        onClick: mainWindow.f_back()
    }
    Row {
        x: 140
        y: 20
        spacing: 20
        Repeater {
            model: analogForm.channels
            FlatButton {
                width: 240
                height: 80
                butText: analogForm.pageNames[index]
                backColor: analogForm.channel === modelData ? "#00B578" : "#FF303437"
                onClick: analogForm.f_showChannel(modelData)
            }
        }
    }

    FlatRectangle {
        x: 140
        y: 140
        width: 1100
        height: 820
        radius: 10
        color: "#FF23292B"
        FlatText {
            x: 30
            y: 24
            font.pixelSize: 32
            text: analogForm.pageNames[analogForm.channels.indexOf(analogForm.channel)]
        }
        // Input types.
        Row {
            x: 30
            y: 110
            spacing: 24
            Repeater {
                model: AudioRules.analogTypes[analogForm.channel]
                FlatButton {
                    width: 300
                    height: 100
                    butText: qsTr(analogForm.typeNames[modelData]) + mainWindow.trFlag
                    backColor: analogForm.types[analogForm.channel] === modelData ? "#00B578" : "#FF303437"
                    onClick: analogForm.f_setType(modelData)
                }
            }
        }
        // Gain.
        FlatText {
            x: 30
            y: 300
            text: qsTr("Electric level") + mainWindow.trFlag
        }
        FlatRepeatButton {
            x: 30
            y: 370
            width: 120
            height: 120
            butText: "-"
            butTextSize: 48
            firstInterval: 400
            repeatInterval: 200
            onStep: analogForm.f_stepGain(-1, repeat)
            onFinished: analogForm.f_sendGain()
        }
        FlatText {
            x: 170
            y: 370
            width: 300
            height: 120
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: 48
            text: AudioRules.gainText(analogForm.f_gain(), analogForm.offsets[analogForm.channel])
        }
        FlatRepeatButton {
            x: 490
            y: 370
            width: 120
            height: 120
            butText: "+"
            butTextSize: 48
            firstInterval: 400
            repeatInterval: 200
            onStep: analogForm.f_stepGain(1, repeat)
            onFinished: analogForm.f_sendGain()
        }
    }
    // The input's meter.
    Row {
        x: 1300
        y: 200
        spacing: 20
        Repeater {
            model: 2
            Rectangle {
                objectName: "meter"
                width: 40
                height: 600
                color: "#FF0F0F0F"
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: parent.height * analogForm.f_meter(index)
                    color: "#00B578"
                }
            }
        }
    }
}
