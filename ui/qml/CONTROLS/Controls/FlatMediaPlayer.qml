// The song and video players of the media input: the USB disk's files, the
// chosen file with its position and length, play / pause, 5-second steps
// kept within the file, the position slider and the volume (8..28). The
// video player also steps the loop mode, stops what plays before it starts
// a file and shows the media input's picture.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import ulm_desktop.UiprocAudioPlay 1.0
import ulm_desktop.UiprocVideoSet 1.0
import "../../Public/MediaRules.js" as MediaRules

FlatBgForm {
    id: player

    property bool isVideo: false
    property var files: []
    property string tipText: ""
    property int chosenIndex: -1
    property string chosenPath: ""
    property string shownName: isVideo ? "mp4" : "mp3"
    // Seconds.
    property int duration: 0
    property int position: 0
    property bool playing: false
    property bool waitingState: false
    property bool sliderHeld: false
    property int volume: 20
    property int loopType: UiprocVideoSet.E_LOOP_NO
    property bool loading: false
    readonly property bool hasFile: chosenPath !== ""
    readonly property int materialKind: isVideo ? UiprocEnum.E_METERIAL_VIDEO : UiprocEnum.E_METERIAL_AUDIO
    readonly property int signalKind: isVideo ? UiprocEnum.E_SIGNAL_VIDEO1 : UiprocEnum.E_SIGNAL_AUDIO

    function f_durationMs(path) {
        return isVideo ? vexauiproc.uiprocVideo.getVideoFileDuration(path) : vexauiproc.uiprocAudio.getFileDuration(path)
    }
    function f_show(path, index) {
        var info = vexauiproc.uiprocPublic.getFileInfoByAllPath(path)
        shownName = vexauiproc.uiprocPublic.getFileName(info.fileName).fileName
        duration = Math.floor(f_durationMs(path) / 1000)
        chosenPath = path
        chosenIndex = index
    }
    function f_init() {
        var sdk = vexauiproc.uiprocDealSdk
        var src = vexauiproc.uiprocInput.getSignalSource(signalKind)
        var path = isVideo ? src.video1 : src.audio
        if (!isVideo && sdk.getSignalAudioIsPlaying() && path) {
            f_show(path, -1)
            playing = true
        } else if (!isVideo) {
            vexauiproc.uiprocInput.setSignalSource(UiprocEnum.E_SIGNAL_AUDIO, -1, "")
        }
        if (isVideo) {
            volume = sdk.getMediaFileVolume()
            loopType = vexauiproc.uiprocVideo.getPlayLoopType()
        } else {
            volume = sdk.getAudioFileVolume()
            loopType = UiprocAudioPlay.E_LOOP_NO
            vexauiproc.uiprocAudioPlay.setPlayLoopType(loopType)
        }
        f_refreshFiles()
    }
    function f_refreshFiles() {
        files = []
        var count = isVideo ? vexauiproc.uiprocVideo.getVideoFileList(UiprocEnum.E_METERIAL_ORI_H)
                            : vexauiproc.uiprocAudio.getAudioEffectFileList(false)
        if (count === -1)
            vexauiproc.uiprocPublic.initUdiskPath()
        f_setTip(count)
    }
    function f_setTip(count) {
        var disk = vexauiproc.uiprocDealSdk.td_getUdiskExist()
        var state = !disk ? "nodisk" : count <= 0 ? "empty" : "list"
        var folder = vexauiproc.uiprocPublic.getMaterialFilePathForSdcard(materialKind)
        tipText = qsTranslate("FlatMaterial", MediaRules.tipSource(materialKind, state))
        tipText = (state === "nodisk" ? tipText : tipText.arg(folder)) + mainWindow.trFlag
    }

    // A file of the list chosen: the song plays 500 ms later; a video first
    // stops what plays and starts once the stop is done.
    function f_choose(index) {
        if (index < 0 || index >= files.length || loading)
            return
        pendingIndex = index
        if (isVideo) {
            loading = true
            vexauiproc.uiprocVideo.setIsLoading(true)
            vexauiproc.uiprocDealSdk.stopSignalVideoSourcePlay()
        } else {
            chooseTimer.restart()
        }
    }
    property int pendingIndex: -1
    function f_start() {
        var index = pendingIndex
        if (index < 0 || index >= files.length)
            return
        var path = files[index]
        f_show(path, index)
        vexauiproc.uiprocInput.setSignalSource(signalKind, index + 1, path)
        if (isVideo)
            vexauiproc.uiprocVideo.startPlay(path, duration * 1000)
        else
            vexauiproc.uiprocAudioPlay.startPlay(path, duration * 1000)
    }
    function f_onStarted(ret) {
        if (isVideo) {
            loading = false
            vexauiproc.uiprocVideo.setIsLoading(false)
        }
        if (ret <= 0)
            return
        position = 0
        playing = true
        if (!isVideo)
            startedTimer.restart()
    }
    function f_playPause() {
        if (!hasFile || waitingState)
            return
        if (!playing && position >= duration && duration > 0) {
            pendingIndex = chosenIndex
            f_start()
            return
        }
        var pause = playing
        playing = !playing
        waitingState = true
        if (isVideo)
            vexauiproc.uiprocDealSdk.setSignalVideoPlayOrPause(pause)
        else
            vexauiproc.uiprocDealSdk.setSignalAudioPlayOrPause(pause)
    }
    function f_seekTo(seconds) {
        position = MediaRules.seek(seconds, 0, duration)
        if (isVideo)
            vexauiproc.uiprocDealSdk.setSignalVideoPlayPos(position)
        else
            vexauiproc.uiprocDealSdk.setSignalAudioPlayPos(position)
    }
    // Back (-5) or forward (+5) while playing.
    function f_step(delta) {
        if (!hasFile || !playing)
            return
        f_seekTo(MediaRules.seek(position, delta, duration))
    }
    function f_setVolume(v) {
        volume = Math.max(8, Math.min(28, Math.round(v)))
        if (isVideo)
            vexauiproc.uiprocDealSdk.setMediaFileVolume(volume)
        else
            vexauiproc.uiprocDealSdk.setAudioFileVolume(volume)
    }
    function f_nextLoop() {
        loopType = MediaRules.nextLoop(loopType)
        vexauiproc.uiprocVideo.setPlayLoopType(loopType)
    }
    function f_onPos(pos) {
        if (!sliderHeld)
            position = Math.max(0, Math.min(duration, pos))
    }
    function f_onFinished() {
        position = duration
        playing = false
    }
    function f_onUpdateFile(name, ms, index) {
        shownName = vexauiproc.uiprocPublic.getFileName(name).fileName
        duration = Math.floor(ms / 1000)
        chosenIndex = index
        if (index >= 0 && index < files.length)
            chosenPath = files[index]
        position = 0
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

    Component.onCompleted: f_init()
    Timer {
        id: chooseTimer
        interval: 500
        onTriggered: player.f_start()
    }
    Timer {
        id: startedTimer
        interval: 1000
        onTriggered: {
            vexauiproc.uiprocAudioPlay.setPlayState(UiprocAudioPlay.E_STATE_PLAYING)
            vexauiproc.uiprocAudioPlay.startUpdatePos()
        }
    }
    Connections {
        target: player.isVideo ? vexauiproc.uiprocVideo : vexauiproc.uiprocAudio
        function onSigFileInfo(file) { player.files = player.files.concat([file]) }
        function onSigFileInfoFinish(count) { player.f_setTip(count) }
    }
    Connections {
        target: vexauiproc.uiprocPublic
        function onSigShowUdiskInfo() { player.f_refreshFiles() }
    }
    Connections {
        target: vexauiproc.uiprocAudioPlay
        enabled: !player.isVideo
        function onSigAudioPlayStart(ret) { player.f_onStarted(ret) }
        function onSigAudioPlayState(state) { player.waitingState = false }
        function onSigAudioPlayPos(pos) { player.f_onPos(pos) }
        function onSigAudioPlayPosChangeFinish() { player.sliderHeld = false }
        function onSigUpdatePlayFile(name, ms, index) { player.f_onUpdateFile(name, ms, index) }
        function onSigPlayFinished() { player.f_onFinished() }
    }
    Connections {
        target: vexauiproc.uiprocVideo
        enabled: player.isVideo
        function onSigVideoStopFinish() {
            if (!player.loading)
                return
            vexauiproc.uiprocDealSdk.disconnectNDIInputSource()
            player.f_start()
        }
        function onSigVideoPlayStart(ret) { player.f_onStarted(ret) }
        function onSigVideoPlayPos(pos) { player.f_onPos(pos) }
        function onSigUpdatePlayFile(name, ms, index) { player.f_onUpdateFile(name, ms, index) }
        function onSigPlayFinished() { player.f_onFinished() }
    }
    Connections {
        target: vexauiproc.uiprocDealSdk
        enabled: player.isVideo
        function onSigVideoPlayState(state) { player.waitingState = false }
    }

    FlatButton {
        x: 40
        y: 30
        width: 120
        height: 70
        butText: "<"
        onClick: player.f_close()
    }
    FlatPageForm {
        id: listBox
        isPopup: true
        x: 40
        y: 120
        width: 860
        height: 900
        radius: 10
        color: "#FF23292B"
        enabled: !player.loading
        FlatText {
            id: tip
            x: 16
            y: 12
            width: parent.width - 32
            font.pixelSize: 22
            color: "#FFBEBEBE"
            text: player.tipText
        }
        ListView {
            x: 10
            anchors.top: tip.bottom
            anchors.topMargin: 12
            anchors.bottom: parent.bottom
            width: parent.width - 20
            clip: true
            spacing: 6
            model: player.files
            delegate: FlatButton {
                width: ListView.view.width
                height: 70
                butTextSize: 24
                backColor: index === player.chosenIndex ? "#00B578" : "#FF303437"
                butText: vexauiproc.uiprocPublic.getFileName(modelData).fileName
                onClick: player.f_choose(index)
            }
        }
    }
    Image {
        id: mediaPicture
        visible: player.isVideo
        x: 960
        y: 120
        width: 900
        height: 506
        cache: false
        source: player.isVideo ? "image://MySub5CodeImg/" + Math.random() : ""
        Connections {
            target: player.isVideo ? CodeImage : null
            ignoreUnknownSignals: true
            function onCallRefreshSub5Img() { mediaPicture.source = "image://MySub5CodeImg/" + Math.random() }
        }
    }
    Column {
        x: 960
        y: player.isVideo ? 660 : 200
        spacing: 20
        enabled: player.hasFile
        FlatText {
            text: player.shownName
            font.pixelSize: 36
        }
        Row {
            spacing: 20
            FlatText { width: 160; text: vexauiproc.uiprocPublic.getSecondStr(player.position, "hh:mm:ss") }
            FlatSlider {
                size: 560
                minimumValue: 0
                maximumValue: Math.max(1, player.duration)
                stepSize: 1
                value: player.position
                onPressedChanged: if (pressed) player.sliderHeld = true
                onReleased: player.f_seekTo(value)
            }
            FlatText { width: 160; text: vexauiproc.uiprocPublic.getSecondStr(player.duration, "hh:mm:ss") }
        }
        Row {
            spacing: 30
            FlatButton { width: 140; height: 80; butText: "-5s"; onClick: player.f_step(-5) }
            FlatButton {
                width: 200
                height: 80
                enabled: player.hasFile && !player.waitingState
                butText: player.playing ? qsTr("Pause") + mainWindow.trFlag : qsTr("Play") + mainWindow.trFlag
                onClick: player.f_playPause()
            }
            FlatButton { width: 140; height: 80; butText: "+5s"; onClick: player.f_step(5) }
            FlatButton {
                visible: player.isVideo
                width: 80
                height: 80
                showModel: 1
                imagePath: MediaRules.loopPicture(player.loopType)
                onClick: player.f_nextLoop()
            }
        }
        Row {
            spacing: 20
            enabled: true
            FlatText { width: 160; text: qsTr("Volume") + mainWindow.trFlag }
            FlatSlider {
                size: 560
                minimumValue: 8
                maximumValue: 28
                stepSize: 1
                value: player.volume
                onMoved: player.f_setVolume(value)
            }
            FlatText { text: player.volume }
        }
    }
    Rectangle {
        visible: player.loading
        anchors.fill: parent
        color: "#99000000"
        MouseArea { anchors.fill: parent }
        Image {
            id: spinner
            anchors.centerIn: parent
            property int frame: 1
            source: "qrc:/pic/pic/indeterminate" + frame + ".png"
            Timer {
                interval: 120
                repeat: true
                running: player.loading
                onTriggered: spinner.frame = spinner.frame % 6 + 1
            }
        }
        FlatText {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: spinner.bottom
            anchors.topMargin: 20
            text: qsTr("Loading ...") + mainWindow.trFlag
        }
    }
}
