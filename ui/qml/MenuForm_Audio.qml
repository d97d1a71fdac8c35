// The audio mixer, full screen: a strip per channel (its level fader over
// 348 pixels, its meter and its buttons) in three groups: the inputs (listen
// and output), the HDMI inputs (output and audio follows video) and the
// outputs (on/off); the two audio delays; and sixteen sound-effect slots on
// two pages. Levels, bus memberships and audio follows video are the
// shell's (volumeNumArr, valuesCheck0 for the listen bus, valuesCheck1 for
// the program bus, afvCheckArr), so the strips redraw whenever they change.
//
// The icons of MIC1, MIC2 and LINE open the analog page on their channel;
// the fourth icon of the row (Bluetooth) switches the four-fader bar type,
// with which the fourth HDMI fader drives the media channel. The device
// acts on the panel's audio keys itself; the page reads the result back.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public/AudioRules.js" as AudioRules

FlatBgForm {
    id: audioForm

    readonly property int faderHeight: 348
    readonly property bool barFour: mainWindow.gAudioBarFour
    readonly property bool shown: loaderBackground.item === audioForm
    // The strips: kind "input", "hdmi" or "output".
    readonly property var groups: [
        { title: QT_TR_NOOP("INPUT"), strips: [
            { name: "MIC1", channel: 6, kind: "input", icon: "audio_mic" },
            mainWindow.gIsTavi ? { name: "UAC", channel: 4, kind: "input", icon: "audio_uac" }
                               : { name: "MIC2", channel: 7, kind: "input", icon: "audio_mic" },
            { name: "LINE", channel: 8, kind: "input", icon: "audio_line" },
            { name: "BT", channel: 5, kind: "input", icon: "audio_bt" }] },
        { title: "HDMI", strips: [
            { name: "HDMI1", channel: 0, kind: "hdmi", icon: "audio_hdmi" },
            { name: "HDMI2", channel: 1, kind: "hdmi", icon: "audio_hdmi" },
            { name: "HDMI3", channel: 2, kind: "hdmi", icon: "audio_hdmi" },
            { name: "HDMI4", channel: 3, kind: "hdmi", icon: "audio_hdmi" }] },
        { title: QT_TR_NOOP("OUTPUT"), strips: [
            { name: QT_TR_NOOP("Headphones"), channel: 9, kind: "output", icon: "audio_headphone" },
            { name: QT_TR_NOOP("Speaker"), channel: 10, kind: "output", icon: "audio_speaker" }] }
    ]
    // The latest meter reading: left and right of each meter.
    property var meterValues: []

    // Delay ports 0 and 1: source channel and milliseconds.
    readonly property var delaySources: [
        { name: "MIC1", channel: 6 }, mainWindow.gIsTavi ? { name: "UAC", channel: 4 } : { name: "MIC2", channel: 7 },
        { name: "LINE", channel: 8 }, { name: "BT", channel: 5 }, { name: "HDMI1", channel: 0 },
        { name: "HDMI2", channel: 1 }, { name: "HDMI3", channel: 2 }, { name: "HDMI4", channel: 3 }]
    property var delayChannel: [6, 6]
    property var delayMs: [0, 0]
    readonly property int delayListId: 1051

    // Sound effects: slot files ("" free), the page of eight shown, the
    // current slot and the one playing.
    property var effectFiles: []
    property int effectPage: 0
    property int currentEffect: -1
    property int playingSlot: -1
    readonly property int chooserListId: 1053
    // The file chooser: the slot it fills and the files the disk gave.
    property int chooserSlot: -1
    property var chooserFiles: []
    // Read-backs of the panel's audio keys waiting 50 ms, and the index of
    // the last one.
    property var pendingReadBacks: []
    property int lastReadBackIndex: 0

    // ---- strips ----

    function f_level(channel) { return mainWindow.volumeNumArr[channel] || 0 }
    function f_setLevel(channel, level) {
        if (f_level(channel) === level)
            return
        var a = mainWindow.volumeNumArr.slice()
        a[channel] = level
        mainWindow.volumeNumArr = a
        vexauiproc.uiprocAudio.setAudioVolumn(AudioRules.faderChannel(channel, barFour), level)
    }
    function f_sendBus(bus) {
        var m = AudioRules.busMasks(bus === 0 ? mainWindow.valuesCheck0 : mainWindow.valuesCheck1)
        vexauiproc.uiprocAudio.setAudioMixChannel(bus, m.mask, m.second)
    }
    function f_toggleBus(bus, channel) {
        var name = bus === 0 ? "valuesCheck0" : "valuesCheck1"
        var a = mainWindow[name].slice()
        a[channel] = !a[channel]
        mainWindow[name] = a
        f_sendBus(bus)
    }
    // An HDMI strip's output ("out") or audio follows video ("afv").
    function f_hdmiTap(channel, button) {
        var w = mainWindow
        var r = AudioRules.afvTap({ afv: w.afvCheckArr[channel], out: w.valuesCheck1[channel] }, button)
        var bus = w.valuesCheck1.slice()
        bus[channel] = r.out
        w.valuesCheck1 = bus
        var afv = w.afvCheckArr.slice()
        afv[channel] = r.afv
        w.afvCheckArr = afv
        f_sendBus(1)
        vexauiproc.uiprocAudio.setAFVOnoff(channel, r.afv ? 1 : 0)
    }
    function f_toggleOutput(channel) {
        var a = mainWindow.valuesCheck0.slice()
        a[channel] = !a[channel]
        mainWindow.valuesCheck0 = a
        vexauiproc.uiprocAudio.setAudioOnOff(channel, a[channel] ? 1 : 0)
    }
    function f_iconClick(strip, position) {
        if (position === 3) {
            var type = barFour ? 0 : 1
            mainWindow.gAudioBarFour = type === 1
            vexauiproc.uiprocAudio.setAudioBarType(type)
            vexauiproc.uiprocAudio.getAudioVolumn(type === 1 ? AudioRules.media : AudioRules.hdmi4)
        } else if (strip.channel === AudioRules.mic1 || strip.channel === AudioRules.mic2
                   || strip.channel === AudioRules.line) {
            mainWindow.gAnalogChannel = strip.channel
            mainWindow.f_loadMenu("qrc:/MenuForm_Analog_Audio.qml")
        }
    }
    function f_meter(channel, side) {
        var e = AudioRules.meterEntries(channel, barFour)[side]
        return AudioRules.meterShare(e >= 0 && e < meterValues.length ? meterValues[e] : 60)
    }

    // ---- delays ----

    function f_delaySourceIndex(port) {
        for (var i = 0; i < delaySources.length; ++i)
            if (delaySources[i].channel === delayChannel[port])
                return i
        return -1
    }
    function f_openDelaySources(port) {
        cmbListView.f_init(delayListId + port, qsTr("Audio Delay") + mainWindow.trFlag,
                           delaySources.map(function (s) { return s.name }), f_delaySourceIndex(port))
    }
    function f_setDelayChannel(port, channel) {
        var a = delayChannel.slice()
        a[port] = channel
        delayChannel = a
        vexauiproc.uiprocAudio.setAudioDelayChannel(port, channel)
    }
    function f_stepDelay(port, dir) {
        var a = delayMs.slice()
        a[port] = AudioRules.stepDelay(a[port], dir)
        delayMs = a
    }
    function f_sendDelay(port) { vexauiproc.uiprocAudio.setAudioDelay(port, delayMs[port]) }

    // ---- sound effects ----

    function f_readEffects() {
        var s = AudioRules.effectSlotsOf(vexauiproc.uiprocAudio.getAllAudioEffects())
        effectFiles = s.files
        currentEffect = s.current
    }
    function f_effectLed(slot, on) {
        if (mainWindow.gIsTavi || Math.floor(slot / 8) !== effectPage)
            return
        vexauiproc.uiprocDealKeyBoard.setButtonColorAndTypeByIndex(UiprocEnum.E_KEY_F1 + slot % 8,
                                                                   on ? "#00FF00" : "#FFFFFF",
                                                                   on ? UiprocEnum.E_LED_LIGHT_ON
                                                                      : UiprocEnum.E_LED_LIGHT_OFF, true)
    }
    function f_endPlaying() {
        if (playingSlot < 0)
            return
        effectTimer.stop()
        f_effectLed(playingSlot, false)
        playingSlot = -1
    }
    // A tap on a slot: play a filled one, stop the one playing, choose a
    // file for an empty one.
    function f_slotTap(slot) {
        if (slot === playingSlot) {
            vexauiproc.uiprocDealSdk.stopPlayAudioEffect()
            f_endPlaying()
            return
        }
        var file = effectFiles[slot] || ""
        if (file === "") {
            f_openChooser(slot)
            return
        }
        f_endPlaying()
        var sdk = vexauiproc.uiprocDealSdk
        sdk.playAudioEffect(file, 20)
        playingSlot = slot
        effectTimer.interval = Math.max(0, sdk.getAudioFileDuration(file)) + 200
        effectTimer.restart()
        currentEffect = slot
        vexauiproc.uiprocAudio.setCurrentEffect(slot + 1, file)
        f_effectLed(slot, true)
    }
    function f_openChooser(slot) {
        chooserSlot = slot
        chooserFiles = []
        if (vexauiproc.uiprocAudio.getAudioEffectFileList(true) < 0) {
            chooserSlot = -1
            messageBox.f_messageAutoCancelText(qsTr("Tips"),
                                               qsTr("No USB Drive connected - insert to select MP3 files"))
        }
    }
    function f_showChooser() {
        var folder = vexauiproc.uiprocPublic.getMaterialFilePathForSdcard(UiprocEnum.E_METERIAL_AUDIOEffECT)
        if (chooserFiles.length === 0) {
            chooserSlot = -1
            messageBox.f_messageAutoCancelText(qsTr("Tips"), qsTr("No MP3 files found on USB in %1").arg(folder))
            return
        }
        cmbListView.f_init(chooserListId, qsTr("MP3 files on USB in %1").arg(folder),
                           chooserFiles.map(function (f) { return AudioRules.effectName(f) }), -1)
    }
    // The chosen file is copied to the device and kept in the slot.
    function f_chooseFile(index) {
        var slot = chooserSlot
        chooserSlot = -1
        var path = chooserFiles[index]
        if (slot < 0 || path === undefined)
            return
        var cut = path.lastIndexOf("/")
        var copied = vexauiproc.uiprocPublic.cpoyFiletoLocalPath(UiprocEnum.E_METERIAL_AUDIOEffECT,
                                                                 path.substring(cut + 1), path.substring(0, cut))
        if (copied === "") {
            messageBox.f_messageAutoCancelText(qsTr("Tips"), qsTr("The file could not be copied"))
            return
        }
        vexauiproc.uiprocAudio.setAudioEffect(slot + 1, copied)
        var a = effectFiles.slice()
        a[slot] = copied
        effectFiles = a
    }
    function f_setEffectPage(page) {
        if (page === effectPage)
            return
        if (playingSlot >= 0)
            f_effectLed(playingSlot, false)
        effectPage = page
        if (playingSlot >= 0)
            f_effectLed(playingSlot, true)
    }

    // ---- panel keys: the device acts, the page reads back ----

    function f_readBackLater(type, index) {
        pendingReadBacks = pendingReadBacks.concat([[type, index]])
        if (!readBackTimer.running)
            readBackTimer.start()
    }
    function f_readMixes(withOutputs) {
        var a = vexauiproc.uiprocAudio
        a.getAudioMixChannel(0)
        a.getAudioMixChannel(1)
        if (withOutputs) {
            a.getAudioOnOff(AudioRules.headphones)
            a.getAudioOnOff(AudioRules.speaker)
        }
    }
    function f_btnAFVClicked(key, type) {
        if (type === 2)
            f_readBackLater(0, key - UiprocEnum.E_KEY_AFV_1)
    }
    function f_btnAudio_Mute_Clicked(key, type) {
        if (type !== 1)
            return
        var n = key - UiprocEnum.E_KEY_AUDIO_MUTE_1
        if (n < 4) {
            if (mainWindow.gIsTavi)
                f_readBackLater(1, [6, 4, 8, 5][n])
            else
                f_readMixes(false)
        } else if (mainWindow.gIsTavi) {
            f_readBackLater(2, lastReadBackIndex)
        } else {
            f_readMixes(true)
        }
    }
    function f_btnAudio_Monitor_Clicked(key, type) {
        if (type === 1)
            f_readMixes(key - UiprocEnum.E_KEY_AUDIO_MONITOR_1 >= 4)
    }
    function f_btnF_Clicked(key, type) {
        if (type !== 1)
            return
        var slot = key - UiprocEnum.E_KEY_F1 + 8 * effectPage
        if ((effectFiles[slot] || "") !== "")
            f_slotTap(slot)
    }
    function f_btnUPClicked(key, type) {
        if (type !== 1)
            return
        if (effectPage === 1)
            f_setEffectPage(0)
        else
            mainWindow.f_back()
    }

    Component.onCompleted: {
        var a = vexauiproc.uiprocAudio
        a.getAudioDelay(0)
        a.getAudioDelay(1)
        a.getAudioDelayChannel(0)
        a.getAudioDelayChannel(1)
        f_readEffects()
    }
    Component.onDestruction: if (playingSlot >= 0) f_effectLed(playingSlot, false)

    Timer {
        id: meterTimer
        interval: 110
        repeat: true
        running: audioForm.shown && audioForm.visible
        onTriggered: vexauiproc.uiprocAudio.getVolumeActive()
    }
    // A sound effect shows as playing for its length and 200 ms more.
    Timer {
        id: effectTimer
        onTriggered: audioForm.f_endPlaying()
    }
    Timer {
        id: readBackTimer
        interval: 50
        onTriggered: {
            var list = audioForm.pendingReadBacks
            audioForm.pendingReadBacks = []
            for (var i = 0; i < list.length; ++i) {
                audioForm.lastReadBackIndex = list[i][1]
                vexauiproc.uiprocAudio.getBtnRefresh(list[i][0], 0, list[i][1])
            }
        }
    }

    Connections {
        target: vexauiproc.uiprocAudio
        function onUpdateVolumeActive(list) { audioForm.meterValues = list }
        function onUpdateAudioDelay(port, ms) {
            if (port !== 0 && port !== 1)
                return
            var a = audioForm.delayMs.slice()
            a[port] = Math.max(0, Math.min(AudioRules.delayMax, ms))
            audioForm.delayMs = a
        }
        function onUpdateAudioDelayChannel(port, channel) {
            if (port !== 0 && port !== 1)
                return
            var a = audioForm.delayChannel.slice()
            a[port] = channel
            audioForm.delayChannel = a
        }
        function onSigFileInfo(file) {
            if (audioForm.chooserSlot >= 0)
                audioForm.chooserFiles = audioForm.chooserFiles.concat([String(file)])
        }
        function onSigFileInfoFinish(count) {
            if (audioForm.chooserSlot >= 0)
                audioForm.f_showChooser()
        }
    }
    Connections {
        target: cmbListView
        function onCurSelIndexChanged(id, index) {
            if (id === audioForm.delayListId || id === audioForm.delayListId + 1) {
                var s = audioForm.delaySources[index]
                if (s)
                    audioForm.f_setDelayChannel(id - audioForm.delayListId, s.channel)
            } else if (id === audioForm.chooserListId) {
                audioForm.f_chooseFile(index)
            }
        }
    }

    // ---- the screen ----

    FlatButton {
        x: 20
        y: 14
        width: 90
        height: 90
        showModel: 1
        backColor: "transparent"
        imagePath: "qrc:/pic/pic/imgBack_big.png"
        onClick: audioForm.f_btnUPClicked(UiprocEnum.E_KEY_UP, 1)
    }
    FlatText {
        x: 130
        y: 34
        font.pixelSize: 40
        text: qsTr("AUDIO") + mainWindow.trFlag
    }

    Row {
        id: stripArea
        x: 20
        y: 120
        spacing: 24
        Repeater {
            model: audioForm.groups
            Rectangle {
                id: group
                readonly property int groupIndex: index
                width: strips.width + 16
                height: 900
                radius: 10
                color: "#FF1A1E21"
                FlatText {
                    x: 12
                    y: 8
                    font.pixelSize: 24
                    color: "#FFBEBEBE"
                    text: qsTr(modelData.title) + mainWindow.trFlag
                }
                Row {
                    id: strips
                    x: 8
                    y: 48
                    spacing: 8
                    Repeater {
                        model: modelData.strips
                        AudioStrip {
                            strip: modelData
                            // Place in the row of icons, counted over all groups.
                            position: group.groupIndex === 0 ? index : group.groupIndex === 1 ? 4 + index : 8 + index
                        }
                    }
                }
            }
        }
    }

    component AudioStrip: Rectangle {
        id: stripItem
        property var strip: ({})
        property int position: 0
        readonly property int channel: strip.channel === undefined ? 0 : strip.channel
        readonly property int level: audioForm.f_level(channel)
        width: 120
        height: 840
        radius: 8
        color: "#FF23292B"
        FlatText {
            width: parent.width
            y: 6
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 24
            text: stripItem.strip.kind === "output" ? qsTr(stripItem.strip.name) + mainWindow.trFlag
                                                    : stripItem.strip.name
        }
        FlatText {
            width: parent.width
            y: 40
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 22
            color: "#FFBEBEBE"
            text: stripItem.level
        }
        // Meter scale: 0 at the top, -60 at the bottom.
        Repeater {
            model: 11
            FlatText {
                x: 2
                y: 80 + index * audioForm.faderHeight / 10 - 8
                font.pixelSize: 13
                color: "#FF8A949C"
                text: index === 0 ? "0" : String(-6 * index)
            }
        }
        Repeater {
            model: 2
            Rectangle {
                objectName: "meter"
                x: 32 + index * 14
                y: 80
                width: 10
                height: audioForm.faderHeight
                color: "#FF0F0F0F"
                Rectangle {
                    readonly property real share: audioForm.f_meter(stripItem.channel, index)
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: parent.height * share
                    color: share > 0.9 ? "#E0343C" : share > 0.75 ? "#E8C31A" : "#00B578"
                }
            }
        }
        Item {
            id: fader
            x: 64
            y: 80
            width: 48
            height: audioForm.faderHeight
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 12
                height: parent.height
                radius: 6
                color: "#FF303437"
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: parent.height * stripItem.level / 100
                    radius: 6
                    color: "#00B578"
                }
            }
            Rectangle {
                width: 48
                height: 24
                radius: 4
                y: parent.height * (100 - stripItem.level) / 100 - height / 2
                color: "white"
            }
            MouseArea {
                anchors.fill: parent
                onPressed: audioForm.f_setLevel(stripItem.channel, AudioRules.faderLevel(mouse.y, fader.height))
                onPositionChanged: audioForm.f_setLevel(stripItem.channel, AudioRules.faderLevel(mouse.y, fader.height))
            }
        }
        Column {
            x: 8
            y: 450
            spacing: 10
            // Inputs: listen; HDMI: output; outputs: on/off.
            FlatButton {
                width: 104
                height: 60
                showModel: stripItem.strip.kind === "hdmi" ? 1 : 0
                butTextSize: 20
                readonly property bool on: stripItem.strip.kind === "hdmi" ? mainWindow.valuesCheck1[stripItem.channel] === true
                                                                            : mainWindow.valuesCheck0[stripItem.channel] === true
                imagePath: on ? "qrc:/pic/pic/audio_output_green.png" : "qrc:/pic/pic/audio_output_red.png"
                backColor: stripItem.strip.kind === "hdmi" ? "transparent" : on ? "#00B578" : "#FF303437"
                butText: stripItem.strip.kind === "input" ? qsTr("LISTEN") + mainWindow.trFlag
                                                          : (on ? qsTr("ON") : qsTr("OFF")) + mainWindow.trFlag
                onClick: {
                    if (stripItem.strip.kind === "input")
                        audioForm.f_toggleBus(0, stripItem.channel)
                    else if (stripItem.strip.kind === "hdmi")
                        audioForm.f_hdmiTap(stripItem.channel, "out")
                    else
                        audioForm.f_toggleOutput(stripItem.channel)
                }
            }
            // Inputs: output; HDMI: audio follows video.
            FlatButton {
                visible: stripItem.strip.kind !== "output"
                width: 104
                height: 60
                showModel: 1
                backColor: "transparent"
                readonly property bool on: stripItem.strip.kind === "hdmi" ? mainWindow.afvCheckArr[stripItem.channel] === true
                                                                            : mainWindow.valuesCheck1[stripItem.channel] === true
                imagePath: stripItem.strip.kind === "hdmi"
                           ? (on ? "qrc:/pic/pic/audio_AFV_green.png" : "qrc:/pic/pic/audio_AFV_gray.png")
                           : (on ? "qrc:/pic/pic/audio_output_green.png" : "qrc:/pic/pic/audio_output_red.png")
                onClick: {
                    if (stripItem.strip.kind === "hdmi")
                        audioForm.f_hdmiTap(stripItem.channel, "afv")
                    else
                        audioForm.f_toggleBus(1, stripItem.channel)
                }
            }
        }
        // The row of icons.
        FlatButton {
            x: 10
            y: 620
            width: 100
            height: 100
            showModel: 1
            backColor: stripItem.position === 3 && audioForm.barFour ? "#FF2F6FD0" : "transparent"
            imagePath: "qrc:/pic/pic/" + stripItem.strip.icon + ".png"
            onClick: audioForm.f_iconClick(stripItem.strip, stripItem.position)
        }
        FlatText {
            visible: stripItem.position === 3
            width: parent.width
            y: 726
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 18
            color: "#FFBEBEBE"
            text: (audioForm.barFour ? qsTr("4 faders") : qsTr("3 faders")) + mainWindow.trFlag
        }
    }

    // ---- delays and sound effects ----

    Column {
        x: 1396
        y: 120
        spacing: 16
        Repeater {
            model: 2
            FlatRectangle {
                readonly property int port: index
                width: 504
                height: 150
                radius: 10
                color: "#FF23292B"
                FlatText {
                    x: 16
                    y: 10
                    text: qsTr("Audio Delay") + mainWindow.trFlag + " " + (index + 1)
                }
                FlatButton {
                    x: 16
                    y: 60
                    width: 170
                    height: 70
                    butTextSize: 24
                    butText: {
                        var i = audioForm.f_delaySourceIndex(index)
                        return i >= 0 ? audioForm.delaySources[i].name : "-"
                    }
                    onClick: audioForm.f_openDelaySources(index)
                }
                FlatRepeatButton {
                    x: 206
                    y: 60
                    width: 70
                    height: 70
                    butText: "-"
                    repeatInterval: 200
                    onStep: audioForm.f_stepDelay(index, -1)
                    onFinished: audioForm.f_sendDelay(index)
                }
                FlatText {
                    x: 286
                    y: 60
                    width: 130
                    height: 70
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: audioForm.delayMs[index] + "ms"
                }
                FlatRepeatButton {
                    x: 420
                    y: 60
                    width: 70
                    height: 70
                    butText: "+"
                    repeatInterval: 180
                    onStep: audioForm.f_stepDelay(index, 1)
                    onFinished: audioForm.f_sendDelay(index)
                }
            }
        }
        FlatRectangle {
            width: 504
            height: 570
            radius: 10
            color: "#FF23292B"
            FlatText {
                x: 16
                y: 10
                text: qsTr("Sound Effects") + mainWindow.trFlag
            }
            Row {
                x: parent.width - width - 12
                y: 6
                spacing: 10
                Repeater {
                    model: 2
                    FlatButton {
                        width: 90
                        height: 48
                        butTextSize: 22
                        butText: (index * 8 + 1) + "-" + (index * 8 + 8)
                        backColor: audioForm.effectPage === index ? "#00B578" : "#FF303437"
                        onClick: audioForm.f_setEffectPage(index)
                    }
                }
            }
            Grid {
                x: 12
                y: 70
                columns: 2
                columnSpacing: 12
                rowSpacing: 12
                Repeater {
                    model: 8
                    FlatRectangle {
                        readonly property int slot: audioForm.effectPage * 8 + index
                        readonly property string file: audioForm.effectFiles[slot] || ""
                        width: 234
                        height: 112
                        radius: 8
                        color: audioForm.playingSlot === slot ? "#00B578" : slotMouse.pressed ? "#FF3A4246" : "#FF303437"
                        borderNormalWidth: audioForm.currentEffect === slot ? 3 : 0
                        borderNormalColor: "#45FFD1"
                        FlatText {
                            x: 10
                            y: 6
                            font.pixelSize: 20
                            color: "#FFBEBEBE"
                            text: "F" + (index + 1)
                        }
                        FlatText {
                            x: 10
                            y: 40
                            width: parent.width - 20
                            horizontalAlignment: Text.AlignHCenter
                            font.pixelSize: 26
                            text: parent.file === "" ? "+" : AudioRules.effectName(parent.file)
                        }
                        MouseArea {
                            id: slotMouse
                            property bool longDone: false
                            anchors.fill: parent
                            onPressed: longDone = false
                            onPressAndHold: {
                                longDone = true
                                audioForm.f_openChooser(parent.slot)
                            }
                            onReleased: if (!longDone && containsMouse) audioForm.f_slotTap(parent.slot)
                        }
                    }
                }
            }
        }
    }
}
