// The multiview overlay: the device's multiview picture over the whole
// window, cut into touch areas (preview and program above, the four HDMI
// inputs in the third quarter, media, audio, REC and ON AIR at the bottom).
// A tap waits 500 ms for a second one; tap, double tap and long press each
// have their action. The preview and program can be shown full screen; on
// the full-screen preview the selected window (or logo, or still) can be
// dragged, and a window pinched, into place.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public/LayerRules.js" as LayerRules
import "Public/ShellRules.js" as ShellRules

FlatBgForm {
    id: overlay

    // Touch areas.
    readonly property int areaPreview: 0
    readonly property int areaProgram: 1
    readonly property int areaHdmi1: 2
    readonly property int areaMedia: 6
    readonly property int areaAudio: 7
    readonly property int areaRecord: 8
    readonly property int areaOnAir: 9
    // 0 multiview, 1 full-screen preview, 2 full-screen program.
    property int pvwMode: 0
    property int pendingArea: -1
    readonly property real sx: width / LayerRules.canvasW
    readonly property real sy: height / LayerRules.canvasH
    readonly property bool pictureArrived: mainWindow.gAllMainImgArrived
    // The layer framed: the selected window, logo or still; -1 none.
    readonly property int frameLayer: {
        var l = mainWindow.layerList
        var order = [ShellRules.layerA, ShellRules.layerB, ShellRules.layerLogo, ShellRules.layerStill]
        for (var i = 0; i < order.length; ++i)
            if (l[order[i]] === 2)
                return order[i]
        return -1
    }
    readonly property bool frameIsWindow: frameLayer === ShellRules.layerA || frameLayer === ShellRules.layerB
    // The framed layer on the canvas, as the shell holds it.
    readonly property var frameRect: {
        var w = mainWindow
        if (frameLayer < 0)
            return null
        if (frameIsWindow)
            return layerBar.f_windowRect(frameLayer === ShellRules.layerA)
        var rec = layerBar.f_pictureRecord(frameLayer)
        if (rec.scaleW === undefined)
            return null
        return LayerRules.outputToCanvas(rec, LayerRules.area(w))
    }
    property real pinchAspect: 16 / 9
    property alias editFrame: editFrame

    function f_initLayerParam() { f_placeFrame() }
    function f_updateLayerInfo(layerType, info) { f_placeFrame() }
    // The overlay timer brings the overlay back on the multiview.
    function f_autoPreviewMode() {
        if (pvwMode !== 0)
            f_returnToMultiview()
    }

    function f_areaAt(px, py) {
        if (py < height / 2)
            return px < width / 2 ? areaPreview : areaProgram
        var col = Math.max(0, Math.min(3, Math.floor(px / (width / 4))))
        return py < height * 3 / 4 ? areaHdmi1 + col : areaMedia + col
    }
    function f_tap(area) {
        if (pendingArea === area && tapTimer.running) {
            tapTimer.stop()
            pendingArea = -1
            f_doubleTap(area)
            return
        }
        pendingArea = area
        tapTimer.restart()
    }

    function f_singleTap(area) {
        var w = mainWindow
        if (pvwMode !== 0) {
            if (pvwMode === 2)
                w.f_openSceneSave(2, 0)
            return
        }
        if (area === areaPreview) {
            w.isShowAllPreview = false
        } else if (area === areaProgram) {
            w.isShowAllPreview = false
            w.f_openSceneSave(2, 0)
        } else if (area < areaMedia) {
            var n = area - areaHdmi1
            w.isLayerPTZControl = true
            w.isLayerClick = false
            w.ptzControlInput = n
            vexauiproc.uiprocSys.setPTZConfig(n + 1, w.ptzIpList)
        } else if (area === areaMedia) {
            layerBar.f_changeWindowSource(4)
        } else if (area === areaAudio) {
            f_openPage("qrc:/MenuForm_Audio.qml")
        } else if (area === areaRecord) {
            f_askRecord()
        } else {
            f_askStream()
        }
    }
    function f_doubleTap(area) {
        var w = mainWindow
        if (pvwMode !== 0) {
            f_returnToMultiview()
            return
        }
        if (area === areaPreview) {
            f_enterFullScreen(1)
        } else if (area === areaProgram) {
            f_enterFullScreen(2)
        } else if (area < areaMedia) {
            layerBar.f_changeWindowSource(area - areaHdmi1)
        } else if (area === areaMedia) {
            if (!w.gIsTavi) {
                w.isShowAllPreview = false
                w.f_openMediaSource()
            }
        } else if (area === areaAudio) {
            f_openPage("qrc:/MenuForm_Audio.qml")
        } else if (area === areaRecord) {
            f_openPage("qrc:/MenuForm_Output_Record.qml")
        } else {
            f_openPage("qrc:/MenuForm_Output_Stream.qml")
        }
    }
    function f_longPress(area) {
        if (pvwMode !== 0) {
            messageBox.f_messageText(messageBox.no_auto_pvw_save_view, qsTr("Tips"), qsTr("Save current View?"))
            return
        }
        if (area === areaPreview)
            messageBox.f_messageText(messageBox.no_auto_save_view, qsTr("Tips"), qsTr("Save current View?"))
        else if (area === areaProgram)
            f_openPage("qrc:/MenuForm_Effect_Select.qml")
        else if (area < areaMedia)
            f_windowAFull(area - areaHdmi1)
        else if (area === areaMedia)
            f_windowAFull(4)
        else if (area === areaAudio)
            f_openPage("qrc:/MenuForm_Audio.qml")
        else if (area === areaRecord)
            f_askRecord()
        else
            f_askStream()
    }
    function f_openPage(url) {
        mainWindow.isShowAllPreview = false
        mainWindow.f_loadMenu(url)
    }
    function f_askRecord() {
        var sdk = vexauiproc.uiprocDealSdk
        if (mainWindow.recordCheck || sdk.getRecordEnable()) {
            messageBox.f_messageText(messageBox.no_stop_record, qsTr("Tips"), qsTr("Stop Record?"))
        } else if (sdk.td_getUdiskExist() && sdk.getUdiskEnough()) {
            messageBox.f_messageText(messageBox.no_start_record, qsTr("Tips"), qsTr("Start Record?"))
        } else {
            messageBox.f_messageAutoCancelText(qsTr("Tips"), qsTr("UDisk can't find or no enough!"))
        }
    }
    function f_askStream() {
        if (mainWindow.streamCheck)
            messageBox.f_messageText(messageBox.no_stop_stream, qsTr("Tips"), qsTr("Stop Stream") + "?")
        else
            messageBox.f_messageText(messageBox.no_start_stream, qsTr("Tips"), qsTr("Start Stream") + "?")
    }
    // Window A alone, filling the output, on input n.
    function f_windowAFull(n) {
        var w = mainWindow
        var sw = vexauiproc.uiprocSwitch
        layerBar.f_setWindowRect(true, { x: w.resolution_MinX, y: w.resolution_MinY,
                                         w: w.resolution_MaxW, h: w.resolution_MaxH })
        sw.setPIPLayer(0)
        sw.setPIPmodel(16)
        sw.setPstInputInfo(0, n)
        w.layerPstA = n
        var list = w.layerList.slice()
        layerBar.f_markSelected(list, ShellRules.layerA)
        list[ShellRules.layerB] = 0
        list[ShellRules.layerBg] = 0
        list[ShellRules.layerStill] = 0
        w.f_setLayerList(list)
        layerBar.f_sendPstLayerToDevice()
        sw.setSwitchMode(0, 0)
    }
    function f_enterFullScreen(mode) {
        vexauiproc.uiprocDealSdk.setZentarcPopMode(1)
        pvwMode = mode
        // A layer click on the full-screen program first takes the
        // transition out, so the change goes on air at once.
        if (mode === 2 && !mainWindow.sceneLoopFlag)
            mainWindow.isPGMFirstClick = true
        f_placeFrame()
    }
    function f_returnToMultiview() {
        mainWindow.f_resendStoredEffect(false)
        vexauiproc.uiprocDealSdk.setZentarcPopMode(2)
        vexauiproc.uiprocOutput.setPVWShowModel(0, 0)
        pvwMode = 0
    }

    // The frame at canvas scale, from the shell's state.
    function f_placeFrame() {
        var r = frameRect
        if (!r)
            return
        editFrame.x = r.x * sx
        editFrame.y = r.y * sy
        editFrame.width = r.w * sx
        editFrame.height = r.h * sy
    }
    // The frame let go: settle it on the canvas and apply it.
    function f_frameReleased(wasPinched) {
        if (frameLayer < 0)
            return
        var a = LayerRules.area(mainWindow)
        var r = { x: editFrame.x / sx, y: editFrame.y / sy, w: editFrame.width / sx, h: editFrame.height / sy }
        var was = frameRect
        if (!wasPinched && was && Math.abs(r.x - was.x) < 0.5 && Math.abs(r.y - was.y) < 0.5)
            return
        if (frameIsWindow) {
            var s = LayerRules.settleWindow(r, a, wasPinched, pinchAspect)
            layerBar.f_setWindowRect(frameLayer === ShellRules.layerA, s)
            layerBar.f_sendPstLayerToDevice()
        } else {
            var p = LayerRules.canvasToOutput(LayerRules.settlePicture(r, a), a)
            layerBar.f_sendPicturePos(frameLayer, p.scaleX, p.scaleY, true)
        }
        f_placeFrame()
        mainWindow.f_restartOverlayTimer()
    }

    onFrameRectChanged: f_placeFrame()
    onWidthChanged: f_placeFrame()
    onHeightChanged: f_placeFrame()

    Image {
        id: picture
        anchors.fill: parent
        cache: false
        visible: overlay.pictureArrived
    }
    Image {
        visible: !overlay.pictureArrived
        anchors.centerIn: parent
        source: "file:///etc/bg_default/vexa_logo.png"
    }
    Connections {
        target: CodeImage
        function onCallRefreshAllMainImg() {
            if (overlay.pvwMode === 0)
                picture.source = "image://MyAllMainCodeImg/" + Math.random()
        }
        function onCallRefreshMainImg() {
            if (overlay.pvwMode === 1)
                picture.source = "image://MyMainCodeImg/" + Math.random()
        }
        function onCallRefreshSubImg() {
            if (overlay.pvwMode === 2)
                picture.source = "image://MySubCodeImg/" + Math.random()
        }
    }

    MouseArea {
        id: touch
        property bool held: false
        anchors.fill: parent
        onPressed: held = false
        onClicked: if (!held) overlay.f_tap(overlay.f_areaAt(mouse.x, mouse.y))
        onPressAndHold: {
            held = true
            tapTimer.stop()
            overlay.pendingArea = -1
            overlay.f_longPress(overlay.f_areaAt(mouse.x, mouse.y))
        }
    }
    Timer {
        id: tapTimer
        interval: 500
        onTriggered: {
            var a = overlay.pendingArea
            overlay.pendingArea = -1
            overlay.f_singleTap(a)
        }
    }

    // The selected layer in the preview quarter, at half scale, blinking
    // while layer clicks take the preview.
    Rectangle {
        id: quarterFrame
        readonly property var r: overlay.frameRect
        visible: overlay.pvwMode === 0 && overlay.pictureArrived && r !== null
        x: r ? r.x * overlay.sx / 2 : 0
        y: r ? r.y * overlay.sy / 2 : 0
        width: r ? r.w * overlay.sx / 2 : 0
        height: r ? r.h * overlay.sy / 2 : 0
        color: "transparent"
        border.width: 5
        border.color: "#0000FF"
        SequentialAnimation on opacity {
            running: quarterFrame.visible && mainWindow.isLayerClick && mainWindow.isLayerClickEnable
            loops: Animation.Infinite
            onRunningChanged: if (!running) quarterFrame.opacity = 1
            NumberAnimation { to: 0.2; duration: 0 }
            PauseAnimation { duration: 500 }
            NumberAnimation { to: 1; duration: 0 }
            PauseAnimation { duration: 500 }
        }
    }
    // The input under camera control.
    Rectangle {
        visible: overlay.pvwMode === 0 && mainWindow.isLayerPTZControl
        x: mainWindow.ptzControlInput * overlay.width / 4
        y: overlay.height / 2
        width: overlay.width / 4
        height: overlay.height / 4
        color: "transparent"
        border.width: 5
        border.color: "yellow"
    }
    // The frame that moves on the full-screen preview.
    Item {
        id: editFrame
        property real startW: 0
        property real startH: 0
        property real startX: 0
        property real startY: 0
        visible: overlay.pvwMode === 1 && overlay.pictureArrived && overlay.frameRect !== null
        Rectangle {
            anchors.fill: parent
            color: "transparent"
            border.width: 5
            border.color: "#0000FF"
        }
        PinchArea {
            anchors.fill: parent
            enabled: overlay.frameIsWindow
            onPinchStarted: {
                editFrame.startW = editFrame.width
                editFrame.startH = editFrame.height
                editFrame.startX = editFrame.x
                editFrame.startY = editFrame.y
                overlay.pinchAspect = editFrame.height > 0 ? editFrame.width / editFrame.height : 16 / 9
            }
            onPinchUpdated: {
                var s = Math.max(0.1, Math.min(10, pinch.scale))
                editFrame.width = editFrame.startW * s
                editFrame.height = editFrame.startH * s
                editFrame.x = editFrame.startX + (editFrame.startW - editFrame.width) / 2
                editFrame.y = editFrame.startY + (editFrame.startH - editFrame.height) / 2
            }
            onPinchFinished: overlay.f_frameReleased(true)
            MouseArea {
                anchors.fill: parent
                drag.target: editFrame
                onReleased: overlay.f_frameReleased(false)
                // A double tap on the frame returns to the multiview too.
                onDoubleClicked: overlay.f_returnToMultiview()
            }
        }
    }
}
