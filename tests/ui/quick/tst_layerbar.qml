// The layer bar and the source grid on the real shell: what a layer click
// does to the layers and the layout, source changes by F keys and tiles,
// window rectangles from the device and back at every output format, and
// the joystick, zoom and ENTER keys, with the camera under control.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

MainScreenCase {
    name: "LayerBar"

    readonly property string sw: "CUiSwitchSet_ULM_Desktop::"
    readonly property string logo: "UiprocLogoSet_ULM_Desktop::"

    function test_layerClick_data() {
        return [
            { tag: "closing A with B on selects B, layout 17", list: [0, 0, 0, 1, 2, 0], layer: 4,
              calls: [sw + "setPIPLayer(1)", sw + "setPIPmodel(17, false)"], after: [0, 0, 0, 2, 0, 0] },
            { tag: "closing B with A on selects A, layout 16", list: [0, 0, 0, 2, 1, 0], layer: 3,
              calls: [sw + "setPIPLayer(0)", sw + "setPIPmodel(16, false)"], after: [0, 0, 0, 0, 2, 0] },
            { tag: "closing A alone, layout 19", list: [0, 0, 0, 0, 2, 0], layer: 4,
              calls: [sw + "setPIPmodel(19, false)"], after: [0, 0, 0, 0, 0, 0] },
            { tag: "closing B alone, layout 19", list: [0, 0, 0, 2, 0, 0], layer: 3,
              calls: [sw + "setPIPmodel(19, false)"], after: [0, 0, 0, 0, 0, 0] },
            { tag: "opening B with A on, layout 18", list: [0, 0, 0, 0, 2, 0], layer: 3,
              calls: [sw + "setPIPmodel(18, false)", sw + "setPIPLayer(1)"], after: [0, 0, 0, 2, 1, 0] },
            { tag: "opening B alone, layout 17", list: [0, 0, 0, 0, 0, 0], layer: 3,
              calls: [sw + "setPIPmodel(17, false)", sw + "setPIPLayer(1)"], after: [0, 0, 0, 2, 0, 0] },
            { tag: "opening A alone, layout 16", list: [0, 0, 0, 0, 0, 0], layer: 4,
              calls: [sw + "setPIPmodel(16, false)", sw + "setPIPLayer(0)"], after: [0, 0, 0, 0, 2, 0] },
            { tag: "opening A with B on, layout 18", list: [0, 0, 0, 1, 0, 0], layer: 4,
              calls: [sw + "setPIPmodel(18, false)", sw + "setPIPLayer(0)"], after: [0, 0, 0, 1, 2, 0] },
            { tag: "selecting B that is on", list: [0, 0, 0, 1, 2, 0], layer: 3,
              calls: [sw + "setPIPLayer(1)"], after: [0, 0, 0, 2, 1, 0] },
            { tag: "the selected layer stays when it may not close", list: [0, 0, 0, 1, 2, 0], layer: 4, closeAble: false,
              calls: [], after: [0, 0, 0, 1, 2, 0] },
            { tag: "closing the logo", list: [0, 0, 2, 1, 1, 0], layer: 2,
              calls: [logo + "setLogoOnoff(0, false)"], after: [0, 0, 0, 1, 1, 0] },
            { tag: "closing the still", list: [0, 2, 0, 1, 1, 0], layer: 1,
              calls: [logo + "setStillOnoff(0, false)"], after: [0, 0, 0, 1, 1, 0] },
            { tag: "closing the background", list: [0, 0, 0, 1, 1, 2], layer: 5,
              calls: [logo + "setBackGroundOnoff(0, false)"], after: [0, 0, 0, 1, 1, 0] },
            { tag: "a logo with a picture switches on", list: [0, 0, 0, 1, 2, 0], layer: 2,
              logoRecord: { selIndex: 2, scaleW: 200, scaleH: 100, scaleX: 0, scaleY: 0, onOff: 0 },
              calls: [logo + "setLogoOnoff(0, true)"], after: [0, 0, 2, 1, 1, 0] },
            { tag: "a logo without a picture asks", list: [0, 0, 0, 1, 2, 0], layer: 2, asks: true,
              calls: [], after: [0, 0, 2, 1, 1, 0] },
            { tag: "the text layer does nothing", list: [0, 0, 0, 1, 2, 0], layer: 0,
              calls: [], after: [0, 0, 0, 1, 2, 0] },
        ]
    }
    function test_layerClick(data) {
        var bar = started()
        if (data.logoRecord)
            item("mLayerInfo").layerLogo = data.logoRecord
        setLayers(data.list)
        bar.f_layerClick(data.layer, data.closeAble)
        compare(callsOf([sw + "setPIP", logo + "set"]), data.calls)
        settle()
        compare(shell.layerList, data.after)
        var box = item("messageBox")
        compare(box.visible, data.asks === true)
        if (data.asks) {
            compare(box.index, box.no_show_material)
            compare(box.messageText, "Goto MediaForm?")
        }
    }

    function test_layerClickWaitsForStartUp() {
        createShell()
        tick(2)
        clearCalls()
        item("layerBar").f_layerClick(3)
        compare(callsOf(sw), [], "layer clicks start at the third tick")
        compare(shell.layerList, [0, 0, 0, 1, 2, 0])
    }

    function test_secondModelDoesNotAsk() {
        QmlBackSim.setModel("devVersion", 1)
        var bar = started()
        bar.f_layerClick(2)
        verify(!item("messageBox").visible)
    }

    function test_fKeysChangeTheSource_data() {
        var K = UiprocEnum
        return [
            { tag: "window A, cut: preview and program", list: [0, 0, 0, 1, 2, 0], mode: 0, key: K.E_KEY_F3,
              calls: [sw + "setPstInputInfo(0, 2)"], pstA: 2, pgmA: 2 },
            { tag: "window A, transition: preview only", list: [0, 0, 0, 1, 2, 0], mode: 1, key: K.E_KEY_F3,
              calls: [sw + "setPstInputInfo(0, 2)"], pstA: 2, pgmA: 0 },
            { tag: "window B", list: [0, 0, 0, 2, 1, 0], mode: 0, key: K.E_KEY_F4,
              calls: [sw + "setPstInputInfo(0, 3)"], pstB: 3 },
            { tag: "windows take no picture keys", list: [0, 0, 0, 1, 2, 0], mode: 0, key: K.E_KEY_F6, calls: [] },
            { tag: "background picture 3", list: [0, 0, 0, 1, 1, 2], mode: 0, key: K.E_KEY_F3,
              calls: ["CUiInputSet_ULM_Desktop::isSignalChangeEnable(5, 3)", logo + "setBackGroundStyle(0, 3, true)",
                      "UiprocScene::getLayerParam(5)"] },
            { tag: "the current background picture", list: [0, 0, 0, 1, 1, 2], mode: 0, key: K.E_KEY_F1, calls: [] },
            { tag: "a picture without a file", list: [0, 0, 0, 1, 1, 2], mode: 0, key: K.E_KEY_F5,
              calls: ["CUiInputSet_ULM_Desktop::isSignalChangeEnable(5, 5)"] },
            { tag: "logo picture 2", list: [0, 0, 2, 1, 1, 0], mode: 0, key: K.E_KEY_F2,
              calls: ["CUiInputSet_ULM_Desktop::isSignalChangeEnable(2, 2)", logo + "setLogoStyle(0, 2, true)",
                      "UiprocScene::getLayerParam(2)"] },
            { tag: "locked: nothing", list: [0, 0, 0, 1, 2, 0], mode: 0, key: K.E_KEY_F3, locked: true, calls: [] },
        ]
    }
    function test_fKeysChangeTheSource(data) {
        QmlBackSim.setModel("workMode", data.mode)
        started()
        shell.effectMode = data.mode
        // The device learns the selected window as a layer click tells it.
        sys().uiprocSwitch.setPIPLayer(data.list[UiprocEnum.E_LAYER_LAYERB] === 2 ? 1 : 0)
        setLayers(data.list)
        shell.lockFlag = data.locked === true
        // The page's handler itself, so the device's answers (which ask for
        // more) are not in the calls yet.
        item("loaderMenu").item.f_btnF_Clicked(data.key, 1)
        compare(callsOf([sw + "setPstInputInfo", logo + "set", "CUiInputSet_ULM_Desktop::isSignal", "UiprocScene::getLayerParam("]),
                data.calls)
        if (data.pstA !== undefined)
            compare([shell.layerPstA, shell.layerPgmA], [data.pstA, data.pgmA])
        if (data.pstB !== undefined)
            compare(shell.layerPstB, data.pstB)
    }

    function tileAt(i) { return { x: (i % 2) * (364 + 22) + 150, y: Math.floor(i / 2) * (204 + 15) + 100 } }
    function test_tiles() {
        started()
        var m = item("loaderMenu")
        var p = tileAt(2)
        mouseClick(m, p.x, p.y)
        compare(callsOf(sw + "setPstInputInfo"), [sw + "setPstInputInfo(0, 2)"], "HDMI3 feeds the selected window")
        compare(shell.layerPstA, 2)
        p = tileAt(4)
        mouseClick(m, p.x, p.y)
        compare(shell.currentBgForm, "qrc:/MenuForm_VideoPlayer.qml", "the media input's source page")
        item("loaderBackground").source = ""
        p = tileAt(6)
        mouseClick(m, p.x, p.y)
        compare(shell.layerList[UiprocEnum.E_LAYER_BG], 2, "the background tile selects the background")
        compare(shell.currentBgForm, "qrc:/MenuForm_Material.qml")
    }
    function test_tilesOnTheSecondModel() {
        QmlBackSim.setModel("devVersion", 1)
        started()
        var p = tileAt(4)
        mouseClick(item("loaderMenu"), p.x, p.y)
        compare(shell.currentBgForm, "", "the media tile does nothing")
    }
    function test_tilePictures() {
        QmlBackSim.setModel("signalSource", { mediaIndex: 9, cpation: "/usr/sddata/Still/a#1.png",
                                              background: "/usb/my bg.png", logo: "x.pn" })
        started()
        var page = item("loaderMenu").item
        page.f_initUI(true)
        compare(page.pictureFiles, ["file:///usr/sddata/Still/a%231.png", "file:///usb/my%20bg.png", ""])
    }

    // A window from the device shows at its canvas place and goes back as it
    // came, at every output format.
    function test_windowFromDevice_data() {
        return [
            { tag: "1280x720", format: "1280x720@60", rec: [640, 360, 320, 180], canvas: [960, 540, 480, 270] },
            { tag: "1920x1080", format: "1920x1080@60", rec: [100, 50, 960, 540], canvas: [100, 50, 960, 540] },
            // The portrait column keeps the scale of its picture both ways:
            // back within a pixel.
            { tag: "1080x1920", format: "1080x1920@60", rec: [0, 960, 1080, 960], canvas: [656, 540, 607.5, 540], tol: 1 },
            { tag: "2048x1152", format: "2048x1152@60", rec: [1024, 576, 512, 288], canvas: [960, 540, 480, 270] },
            { tag: "2560x1440", format: "2560x1440@30", rec: [1280, 720, 640, 360], canvas: [960, 540, 480, 270] },
            { tag: "3840x1080", format: "3840x1080@30", rec: [0, 0, 1920, 1080], canvas: [0, 270, 960, 540] },
        ]
    }
    function test_windowFromDevice(data) {
        var bar = started()
        raise("CUiOutputSet_ULM_Desktop", "updateOutFormat", [data.format, true])
        var r = data.rec
        raise("UiprocScene", "updateLayerInfo", [{ cropX: 0, cropY: 0, cropW: 1920, cropH: 1080, scaleX: r[0], scaleY: r[1],
                                                   scaleW: r[2], scaleH: r[3], onOff: 1, inPort: 0 }, 0])
        compare([shell.layerAX, shell.layerAY, shell.layerAW, shell.layerAH], data.canvas)
        compare([shell.tlayerAX, shell.tlayerAY, shell.tlayerAW, shell.tlayerAH], data.canvas, "the working copy too")
        clearCalls()
        bar.f_sendPstLayerToDevice()
        var sent = item("mLayerInfo").layerPstArr[0]
        var back = [sent.scaleX, sent.scaleY, sent.scaleW, sent.scaleH]
        for (var k = 0; k < 4; ++k)
            verify(Math.abs(back[k] - r[k]) <= (data.tol || 0), back + " for " + r)
        compare(callsOf("UiprocScene::setLayerParam").length, 1)
    }

    function selectA(rect) {
        var bar = started()
        bar.f_setWindowRect(true, { x: rect[0], y: rect[1], w: rect[2], h: rect[3] })
        clearCalls()
        return bar
    }
    function rectA() { return [shell.layerAX, shell.layerAY, shell.layerAW, shell.layerAH] }
    function sentA() {
        var c = callsOf("UiprocScene::setLayerParam(4")
        return c.length ? c[c.length - 1] : ""
    }

    // Each repeat-timer tick zooms by the step its count gives.
    function test_zoomRepeats() {
        var bar = selectA([0, 0, 960, 540])
        bar.f_zoomKey(1, 1)
        for (var i = 0; i < 5; ++i)
            bar.repeatTimer.triggered()
        compare(bar.repeatTicks, 5)
        bar.f_zoomKey(1, 2)
        // Steps 1 (press), 1, 1, 1, 10, 10 (ticks 1..5).
        var steps = 24
        fuzzyCompare(shell.layerAW, 960 + steps * 1920 / 1080, 1e-6)
        fuzzyCompare(shell.layerAH, 540 + steps, 1e-6)
        compare(bar.repeatTicks, 0, "the count starts again")
        verify(!bar.repeatTimer.running)
        verify(sentA().indexOf("scaleH: " + (540 + steps)) > 0, sentA())
    }
    function test_zoomTickCountStopsAt20() {
        var bar = selectA([0, 0, 200, 120])
        bar.f_zoomKey(1, 1)
        for (var i = 0; i < 25; ++i)
            bar.repeatTimer.triggered()
        compare(bar.repeatTicks, 20)
        bar.f_zoomKey(1, 2)
    }
    function test_zoomInStopsAtItsMinimum() {
        var bar = selectA([0, 0, 193, 300])
        key(UiprocEnum.E_KEY_ZOOM_IN, 1)
        key(UiprocEnum.E_KEY_ZOOM_IN, 2)
        compare(rectA(), [0, 0, 193, 300], "a tenth of the output width is the least")
        compare(sentA(), "", "nothing changed, nothing sent")
    }
    function test_zoomOutStopsAtTheArea() {
        var bar = selectA([0, 0, 1919, 1079])
        bar.f_zoomKey(1, 1)
        bar.f_zoomKey(1, 2)
        compare(shell.layerAW, 1920)
        verify(shell.layerAH <= 1080)
    }

    function test_joystick() {
        var bar = selectA([100, 100, 960, 540])
        var t = item("overlayTimer")
        verify(t.running)
        for (var i = 0; i < 3; ++i)
            bar.f_joystick(0x01, 5, 0)
        compare(shell.tlayerAX, 130, "the working copy moves")
        compare(shell.layerAX, 100)
        verify(!t.running, "the overlay waits while the window moves")
        bar.repeatTimer.triggered()
        compare(shell.layerAX, 130)
        verify(sentA().indexOf("scaleX: 130") > 0, sentA())
        bar.f_joystick(0x10, 0, 5)
        bar.applyTimer.triggered()
        compare(rectA(), [130, 90, 960, 540])
        verify(!bar.repeatTimer.running)
        verify(t.running, "and comes back after the move")
    }
    function test_joystickMovesALogoFrame() {
        var bar = started()
        item("mLayerInfo").layerLogo = { selIndex: 1, scaleX: 192, scaleY: 108, scaleW: 384, scaleH: 216, onOff: 1 }
        setLayers([0, 0, 2, 1, 1, 0])
        var f = item("previewView").picLayer.frame
        compare([f.x, f.y], [74.4, 42])
        bar.f_joystick(0x00, 0, 5)
        compare(f.y, 52)
        bar.applyTimer.triggered()
        compare(callsOf([logo + "setLogoPos", "UiprocScene::setLayerParam"]).map(function (c) { return c.split("(")[0] }),
                [logo + "setLogoPosY", "UiprocScene::setLayerParam"], "only what changed")
        compare(callsOf(logo + "setLogoPosY"), [logo + "setLogoPosY(1, 133)"])
    }
    function test_noEditingAwayFromTheMainScreen() {
        var bar = selectA([100, 100, 960, 540])
        shell.f_loadMenu("qrc:/MenuForm_Output.qml")
        bar.f_joystick(0x01, 5, 0)
        key(UiprocEnum.E_KEY_ENTER, 2)
        compare(shell.tlayerAX, 100)
        compare(rectA(), [100, 100, 960, 540])
    }

    function test_enterFillsTheOutput() {
        started()
        raise("CUiOutputSet_ULM_Desktop", "updateOutFormat", ["3840x1080@30", true])
        clearCalls()
        key(UiprocEnum.E_KEY_ENTER, 1)
        compare(sentA(), "")
        key(UiprocEnum.E_KEY_ENTER, 2)
        compare(rectA(), [0, 270, 1920, 540])
        var sent = item("mLayerInfo").layerPstArr[0]
        compare([sent.scaleX, sent.scaleY, sent.scaleW, sent.scaleH], [0, 0, 3840, 1080])
    }
    function test_enterOnTheSecondModel() {
        QmlBackSim.setModel("devVersion", 1)
        started()
        key(UiprocEnum.E_KEY_ENTER, 2)
        compare(shell.currentBgForm, "qrc:/MenuForm_PTZ.qml")
    }

    function test_cameraControl() {
        var bar = started()
        shell.isLayerPTZControl = true
        shell.isLayerClick = false
        shell.ptzControlInput = 1
        var cm = "CUiprocCommunication::"
        bar.f_joystick(0x01, 5, 0)
        compare(callsOf(cm), [cm + "setCameraIndex(1)", cm + "setCameraSite(0, 5, 17, \"192.168.0.2\")"])
        clearCalls()
        bar.f_joystick(0x01, 5, 0)
        compare(callsOf(cm), [], "the same direction again only extends the move")
        bar.f_joystick(0x11, 5, 5)
        compare(callsOf(cm + "setCameraSite"), [cm + "setCameraSite(0, 2, 17, \"192.168.0.2\")"])
        clearCalls()
        bar.cameraStopTimer.triggered()
        compare(callsOf(cm + "setCameraSite"), [cm + "setCameraSite(0, 10, 17, \"192.168.0.2\")",
                                                cm + "setCameraSite(0, 10, 17, \"192.168.0.2\")"])
        clearCalls()
        key(UiprocEnum.E_KEY_ZOOM_OUT, 1)
        key(UiprocEnum.E_KEY_ZOOM_OUT, 2)
        key(UiprocEnum.E_KEY_ZOOM_IN, 1)
        compare(callsOf(cm + "setCameraZoom"), [cm + "setCameraZoom(0, 2, 7, \"192.168.0.2\")",
                                                cm + "setCameraZoom(0, 0, 7, \"192.168.0.2\")",
                                                cm + "setCameraZoom(0, 3, 7, \"192.168.0.2\")"])
        compare(rectA(), [shell.tlayerAX, shell.tlayerAY, shell.tlayerAW, shell.tlayerAH], "the window stays")
        key(UiprocEnum.E_KEY_ENTER, 1)
        compare(shell.currentBgForm, "qrc:/MenuForm_PTZ.qml")
        bar.f_layerClick(3)
        verify(!shell.isLayerPTZControl, "a layer click takes the preview again")
    }
}
