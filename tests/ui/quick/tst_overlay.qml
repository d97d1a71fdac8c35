// The multiview overlay on the real shell: its touch areas, what a tap, a
// double tap and a long press do on each, the full-screen preview and
// program, and the window dragged on the full-screen preview.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

MainScreenCase {
    name: "Overlay"

    readonly property string sw: "CUiSwitchSet_ULM_Desktop::"

    function overlay() {
        started()
        shell.isShowAllPreview = true
        settle()
        clearCalls()
        var o = item("loaderBackground").item
        compare(shell.currentBgForm, "qrc:/MainFormPvw.qml")
        return o
    }
    // Centre of an area on a 1920 x 1080 window.
    readonly property var centres: [[480, 270], [1440, 270], [240, 675], [720, 675], [1200, 675], [1680, 675],
                                    [240, 945], [720, 945], [1200, 945], [1680, 945]]

    function test_areas() {
        var o = overlay()
        compare(centres.map(function (c) { return o.f_areaAt(c[0], c[1]) }), [0, 1, 2, 3, 4, 5, 6, 7, 8, 9])
        compare([o.f_areaAt(959, 539), o.f_areaAt(0, 540), o.f_areaAt(1919, 809), o.f_areaAt(0, 810)], [0, 2, 5, 6])
    }

    // A single tap acts once the half second for a second tap is over.
    function test_singleTaps_data() {
        return [
            { tag: "preview: overlay off", area: 0, shown: false, menu: "qrc:/MainForm.qml" },
            { tag: "program: the view-save page", area: 1, shown: false, menu: "qrc:/MenuForm_SceneSave.qml", saveMode: 2 },
            { tag: "HDMI 3: its camera", area: 4, shown: true, camera: 2 },
            { tag: "media: the selected window's input", area: 6, shown: true, input: 4 },
            { tag: "audio: the audio page", area: 7, shown: false, bg: "qrc:/MenuForm_Audio.qml" },
            { tag: "REC without a disk", area: 8, shown: true, text: "UDisk can't find or no enough!" },
            { tag: "REC with a disk", area: 8, shown: true, disk: true, text: "Start Record?", index: 100 },
            { tag: "ON AIR", area: 9, shown: true, text: "Start Stream?", index: 110 },
        ]
    }
    function test_singleTaps(data) {
        if (data.disk) {
            QmlBackSim.setModel("udiskExist", true)
            QmlBackSim.setModel("udiskEnough", true)
        }
        var o = overlay()
        var c = centres[data.area]
        mouseClick(o, c[0], c[1])
        compare(shell.isShowAllPreview, true, "not before the half second")
        wait(700)
        compare(shell.isShowAllPreview, data.shown)
        if (data.menu)
            compare(shell.currentMenuForm, data.menu)
        if (data.saveMode)
            compare(shell.gSceneSaveMode, data.saveMode)
        if (data.bg)
            compare(shell.currentBgForm, data.bg)
        if (data.camera !== undefined) {
            verify(shell.isLayerPTZControl)
            verify(!shell.isLayerClick)
            compare(shell.ptzControlInput, data.camera)
            compare(callsOf("CUiSystemSet_ULM_Desktop::setPTZConfig"),
                    ["CUiSystemSet_ULM_Desktop::setPTZConfig(3, [\"192.168.0.1\", \"192.168.0.2\", \"192.168.0.3\", \"192.168.0.4\"])"])
        }
        if (data.input !== undefined)
            compare(callsOf(sw + "setPstInputInfo"), [sw + "setPstInputInfo(0, " + data.input + ")"])
        var box = item("messageBox")
        if (data.text) {
            verify(box.visible)
            compare(box.messageText, data.text)
            if (data.index !== undefined)
                compare(box.index, data.index)
        }
    }

    function test_doubleTaps_data() {
        return [
            { tag: "preview: full screen", area: 0, mode: 1 },
            { tag: "program: full screen", area: 1, mode: 2 },
            { tag: "HDMI 2: the selected window's input", area: 3, input: 1 },
            { tag: "media: its source page", area: 6, bg: "qrc:/MenuForm_VideoPlayer.qml" },
            { tag: "REC: the record page", area: 8, menu: "qrc:/MenuForm_Output_Record.qml" },
            { tag: "ON AIR: the stream page", area: 9, menu: "qrc:/MenuForm_Output_Stream.qml" },
        ]
    }
    function test_doubleTaps(data) {
        var o = overlay()
        o.f_tap(data.area)
        o.f_tap(data.area)
        settle()
        if (data.mode) {
            compare(o.pvwMode, data.mode)
            compare(callsOf("UiprocDealSdk::setZentarcPopMode"), ["UiprocDealSdk::setZentarcPopMode(1)"])
            compare(shell.isPGMFirstClick, data.mode === 2)
        }
        if (data.input !== undefined)
            compare(callsOf(sw + "setPstInputInfo"), [sw + "setPstInputInfo(0, " + data.input + ")"])
        if (data.bg)
            compare(shell.currentBgForm, data.bg)
        if (data.menu) {
            compare(shell.currentMenuForm, data.menu)
            verify(!shell.isShowAllPreview)
        }
    }
    function test_doubleTapByMouse() {
        var o = overlay()
        mouseDoubleClickSequence(o, 480, 270)
        settle()
        compare(o.pvwMode, 1)
    }

    function test_longPresses_data() {
        return [
            { tag: "preview: save the view?", area: 0, text: "Save current View?", index: 8 },
            { tag: "program: the transition page", area: 1, menu: "qrc:/MenuForm_Effect_Select.qml" },
            { tag: "audio: the audio page", area: 7, bg: "qrc:/MenuForm_Audio.qml" },
            { tag: "ON AIR: as a tap", area: 9, text: "Start Stream?", index: 110 },
        ]
    }
    function test_longPresses(data) {
        var o = overlay()
        var c = centres[data.area]
        // The overlay covers the window; a page that opens replaces it.
        mousePress(shell.contentItem, c[0], c[1])
        wait(1000)
        mouseRelease(shell.contentItem, c[0], c[1])
        wait(700)
        verify(shell.currentBgForm !== "qrc:/MainFormPvw.qml" || o.pendingArea === -1, "no tap after a long press")
        if (data.text) {
            compare(item("messageBox").messageText, data.text)
            compare(item("messageBox").index, data.index)
        }
        if (data.menu)
            compare(shell.currentMenuForm, data.menu)
        if (data.bg)
            compare(shell.currentBgForm, data.bg)
    }

    // Window A alone over the whole output, on the input pressed.
    function test_longPressOnAnInput() {
        var o = overlay()
        shell.f_setLayerList([0, 2, 1, 1, 1, 1])
        clearCalls()
        o.f_longPress(4)
        compare(callsOf([sw + "setPIP", sw + "setPstInputInfo", sw + "setSwitchMode"]),
                [sw + "setPIPLayer(0)", sw + "setPIPmodel(16, false)", sw + "setPstInputInfo(0, 2)",
                 sw + "setSwitchMode(0, 0)"])
        compare(shell.layerList, [0, 0, 1, 0, 2, 0], "A selected, B, still and background off")
        compare([shell.layerAX, shell.layerAY, shell.layerAW, shell.layerAH], [0, 0, 1920, 1080])
        var sent = item("mLayerInfo").layerPstArr[0]
        compare([sent.scaleX, sent.scaleY, sent.scaleW, sent.scaleH], [0, 0, 1920, 1080])
    }

    // After the program was shown full screen, the first layer edit stores
    // the transition and cuts; the multiview sends it again.
    function test_fullScreenProgramCuts() {
        QmlBackSim.setModel("workMode", 3)
        var o = overlay()
        shell.effectMode = 3
        shell.effectTime = 12
        o.f_enterFullScreen(2)
        clearCalls()
        var tr = "CUiTransSet_ULM_Desktop::"
        item("layerBar").f_layerClick(3)
        compare(callsOf(tr), [tr + "setEffectModeConfig(3)", tr + "setEffectTimeConfig(12)", tr + "setWorkModel(0)",
                              tr + "setEffectTime(0)"])
        clearCalls()
        item("layerBar").f_layerClick(4)
        compare(callsOf(tr + "set"), [], "once")
        o.f_tap(0)
        o.f_tap(0)
        compare(o.pvwMode, 0)
        compare(callsOf([tr + "setWorkModel", tr + "setEffectTime", "UiprocDealSdk::setZentarcPopMode",
                         "CUiOutputSet_ULM_Desktop::setPVWShowModel"]),
                [tr + "setWorkModel(3)", tr + "setEffectTime(1200)", "UiprocDealSdk::setZentarcPopMode(2)",
                 "CUiOutputSet_ULM_Desktop::setPVWShowModel(0, 0)"])
        verify(!shell.isPGMFirstClick)
    }
    function test_fullScreenTaps() {
        var o = overlay()
        o.f_enterFullScreen(2)
        o.f_singleTap(5)
        compare(shell.currentMenuForm, "qrc:/MenuForm_SceneSave.qml", "a tap on the full program saves a view")
        shell.isShowAllPreview = true
        o = item("loaderBackground").item
        o.f_enterFullScreen(1)
        o.f_longPress(3)
        compare(item("messageBox").index, item("messageBox").no_auto_pvw_save_view)
    }

    function test_dragOnFullScreenPreview_data() {
        return [
            { tag: "near the corner snaps to the origin", to: [30, 20], want: [0, 0, 960, 540], sent: [0, 0, 960, 540] },
            { tag: "elsewhere it stays", to: [400, 300], want: [400, 300, 960, 540], sent: [400, 300, 960, 540] },
            { tag: "past the right side comes back", to: [1950, 300], want: [1910, 300, 960, 540], sent: [1910, 300, 960, 540] },
        ]
    }
    function test_dragOnFullScreenPreview(data) {
        var o = overlay()
        item("layerBar").f_setWindowRect(true, { x: 200, y: 200, w: 960, h: 540 })
        o.f_enterFullScreen(1)
        var f = o.editFrame
        shell.gAllMainImgArrived = false
        verify(!f.visible, "hidden until the first multiview picture")
        shell.gAllMainImgArrived = true
        verify(f.visible)
        compare([f.x, f.y, f.width, f.height], [200, 200, 960, 540])
        clearCalls()
        f.x = data.to[0]
        f.y = data.to[1]
        o.f_frameReleased(false)
        compare([shell.layerAX, shell.layerAY, shell.layerAW, shell.layerAH], data.want)
        var sent = item("mLayerInfo").layerPstArr[0]
        compare([sent.scaleX, sent.scaleY, sent.scaleW, sent.scaleH], data.sent)
        compare([f.x, f.y], [data.want[0], data.want[1]], "the frame follows")
    }
    function test_dragByMouse() {
        var o = overlay()
        shell.gAllMainImgArrived = true
        item("layerBar").f_setWindowRect(true, { x: 200, y: 200, w: 960, h: 540 })
        o.f_enterFullScreen(1)
        mouseDrag(o.editFrame, 100, 100, 300, 150)
        settle()
        verify(shell.layerAX > 300 && shell.layerAY > 250, shell.layerAX + ", " + shell.layerAY)
        compare(callsOf("UiprocScene::setLayerParam(4").length, 1)
    }
    function test_pinchKeepsTheProportion() {
        var o = overlay()
        shell.gAllMainImgArrived = true
        item("layerBar").f_setWindowRect(true, { x: 200, y: 200, w: 960, h: 540 })
        o.f_enterFullScreen(1)
        o.pinchAspect = 960 / 540
        o.editFrame.width = 100
        o.editFrame.height = 80
        o.f_frameReleased(true)
        compare([shell.layerAW, shell.layerAH], [384, 216])
    }
    function test_logoDrag() {
        var o = overlay()
        shell.gAllMainImgArrived = true
        item("mLayerInfo").layerLogo = { selIndex: 1, scaleX: 100, scaleY: 100, scaleW: 200, scaleH: 100, onOff: 1 }
        shell.f_setLayerList([0, 0, 2, 1, 1, 0])
        o.f_enterFullScreen(1)
        clearCalls()
        o.editFrame.x = 1800
        o.editFrame.y = 1100
        o.f_frameReleased(false)
        var lg = "UiprocLogoSet_ULM_Desktop::"
        compare(callsOf(lg), [lg + "setLogoPosX(0, 1720)", lg + "setLogoPosY(1, 1070)"])
        compare(callsOf("UiprocScene::setLayerParam(2").length, 1)
    }
}
