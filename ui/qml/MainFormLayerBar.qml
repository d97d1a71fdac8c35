// The layer bar at the left of the screen: one button per layer, and the
// editing of the selected layer, which the other screens reach through it:
// a click selects, switches on or closes a layer (f_layerClick), the F keys
// and tiles change its source (f_changeLayerSource), the joystick, the zoom
// keys and ENTER move and size it, and f_sendPstLayerToDevice applies the
// result. Window rectangles live on the shell's 1920 x 1080 canvas; the
// device speaks output pixels, the preview view its own 744 x 420.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "CONTROLS/Controls"
import "Public/LayerRules.js" as LayerRules
import "Public/ShellRules.js" as ShellRules

Item {
    id: layerBar

    // By layer index: text, still (shown as OVERLAY), logo, B, A, background.
    readonly property var names: [QT_TR_NOOP("TEXT"), QT_TR_NOOP("OVERLAY"), QT_TR_NOOP("LOGO"),
                                  QT_TR_NOOP("LAYER B"), QT_TR_NOOP("LAYER A"), QT_TR_NOOP("BACKGROUND")]
    readonly property int rowHeight: mainWindow.gIsTavi ? 176 : 148
    // Zoom key held: 1 ZOOM OUT, -1 ZOOM IN, 0 none; repeat-timer ticks since.
    property int zoomDir: 0
    property int repeatTicks: 0
    // A logo or still frame moved in the preview view and not yet applied.
    property bool frameMoved: false
    // Camera control: the direction last sent.
    property int cameraSite: -1
    // The timers, for code that steps them by hand (tests).
    property alias repeatTimer: repeatTimer
    property alias applyTimer: applyTimer
    property alias cameraStopTimer: cameraStopTimer

    // ---- selection ----

    function f_layerClick(layer, closeAble) {
        var w = mainWindow
        if (closeAble === undefined)
            closeAble = true
        if (!w.isLayerClickEnable || layer < 0 || layer > 5 || layer === ShellRules.layerText)
            return
        w.isLayerClick = true
        w.isLayerPTZControl = false
        if (publicForm.isMainForm)
            w.f_restartOverlayTimer()
        w.f_zeroEffectForPgm()
        var list = w.layerList.slice()
        if (list[layer] === 2) {
            if (closeAble)
                f_closeLayer(layer, list)
            return
        }
        var v = vexauiproc
        if (f_isPicture(layer)) {
            var rec = f_pictureRecord(layer)
            var empty = (rec.selIndex || 0) === 0 && (rec.scaleW || 0) === 0
            if (empty && !publicForm.isBgMaterialForm) {
                if (!w.gIsTavi)
                    messageBox.f_messageText(messageBox.no_show_material, qsTr("Tips"), qsTr("Goto MediaForm?"))
            } else if (list[layer] === 0) {
                f_switchPicture(layer, true)
            }
        } else if (list[layer] === 0) {
            var other = layer === ShellRules.layerA ? ShellRules.layerB : ShellRules.layerA
            v.uiprocSwitch.setPIPmodel(list[other] !== 0 ? 18 : (layer === ShellRules.layerB ? 17 : 16))
        }
        if (layer === ShellRules.layerB)
            v.uiprocSwitch.setPIPLayer(1)
        else if (layer === ShellRules.layerA)
            v.uiprocSwitch.setPIPLayer(0)
        for (var k = UiprocEnum.E_KEY_F1; k <= UiprocEnum.E_KEY_F8; ++k)
            v.uiprocDealKeyBoard.setButtonColor(k, 255, 255, 255)
        f_markSelected(list, layer)
        w.f_setLayerList(list)
        f_updateFrame()
    }
    // Closing the selected window while the other is on selects the other.
    function f_closeLayer(layer, list) {
        var v = vexauiproc
        var aOn = list[ShellRules.layerA] !== 0
        var bOn = list[ShellRules.layerB] !== 0
        if (layer === ShellRules.layerB && aOn)
            list[ShellRules.layerA] = 2
        else if (layer === ShellRules.layerA && bOn)
            list[ShellRules.layerB] = 2
        list[layer] = 0
        if (layer === ShellRules.layerB) {
            if (aOn) {
                v.uiprocSwitch.setPIPLayer(0)
                v.uiprocSwitch.setPIPmodel(16)
            } else {
                v.uiprocSwitch.setPIPmodel(19)
            }
        } else if (layer === ShellRules.layerA) {
            if (bOn) {
                v.uiprocSwitch.setPIPLayer(1)
                v.uiprocSwitch.setPIPmodel(17)
            } else {
                v.uiprocSwitch.setPIPmodel(19)
            }
        } else {
            f_switchPicture(layer, false)
        }
        previewView.f_hideFrame()
        mainWindow.f_setLayerList(list)
    }
    function f_switchPicture(layer, on) {
        var logo = vexauiproc.uiprocLogo
        var kb = vexauiproc.uiprocDealKeyBoard
        if (layer === ShellRules.layerLogo) {
            logo.setLogoOnoff(0, on)
            if (!on) {
                kb.setButtonColorByIndex(UiprocEnum.E_KEY_LAYER_4, "#FFFFFF")
                if (loaderMenu.item && typeof loaderMenu.item.f_updateTiles === "function")
                    loaderMenu.item.f_updateTiles()
            }
        } else if (layer === ShellRules.layerStill) {
            logo.setStillOnoff(0, on)
            if (!on)
                kb.setButtonColorByIndex(UiprocEnum.E_KEY_LAYER_5, "#FFFFFF")
        } else if (layer === ShellRules.layerBg) {
            logo.setBackGroundOnoff(0, on)
            if (!on)
                kb.setButtonColorByIndex(UiprocEnum.E_KEY_LAYER_1, "#FFFFFF")
        }
    }
    function f_markSelected(list, layer) {
        for (var i = 0; i < list.length; ++i)
            if (list[i] === 2)
                list[i] = 1
        list[layer] = 2
    }
    // Makes `layer` the selected one without switching anything.
    function f_updateSelLayer(layer) {
        if (layer < 0 || layer > 5)
            return
        var list = mainWindow.layerList.slice()
        f_markSelected(list, layer)
        if (layer === ShellRules.layerB)
            vexauiproc.uiprocSwitch.setPIPLayer(1)
        else if (layer === ShellRules.layerA)
            vexauiproc.uiprocSwitch.setPIPLayer(0)
        mainWindow.f_setLayerList(list)
        f_updateFrame()
    }
    function f_isPicture(layer) {
        return layer === ShellRules.layerLogo || layer === ShellRules.layerStill || layer === ShellRules.layerBg
    }
    function f_pictureRecord(layer) {
        var r = layer === ShellRules.layerLogo ? mLayerInfo.layerLogo
              : layer === ShellRules.layerStill ? mLayerInfo.layerStill : mLayerInfo.layerBg
        return r || {}
    }
    function f_selectedWindow() {
        var l = mainWindow.layerList
        return l[ShellRules.layerA] === 2 ? ShellRules.layerA : (l[ShellRules.layerB] === 2 ? ShellRules.layerB : -1)
    }
    function f_selectedPicture() {
        var l = mainWindow.layerList
        if (l[ShellRules.layerLogo] === 2)
            return ShellRules.layerLogo
        if (l[ShellRules.layerStill] === 2)
            return ShellRules.layerStill
        return -1
    }

    // ---- sources ----

    function f_changeLayerSource(n) {
        var w = mainWindow
        if (f_selectedWindow() >= 0) {
            if (n < 5)
                f_changeWindowSource(n)
            return
        }
        var l = w.layerList
        var layer = l[ShellRules.layerBg] === 2 ? ShellRules.layerBg
                  : l[ShellRules.layerStill] === 2 ? ShellRules.layerStill
                  : l[ShellRules.layerLogo] === 2 ? ShellRules.layerLogo : -1
        if (layer < 0 || publicForm.isBgMaterialForm)
            return
        var current = layer === ShellRules.layerBg ? w.backgroundIndex
                    : layer === ShellRules.layerStill ? w.captionIndex : w.logoIndex
        if (n === current || !vexauiproc.uiprocInput.isSignalChangeEnable(layer, n + 1))
            return
        w.isLayerIndexChanging = true
        var logo = vexauiproc.uiprocLogo
        if (layer === ShellRules.layerBg)
            logo.setBackGroundStyle(0, n + 1, true)
        else if (layer === ShellRules.layerStill)
            logo.setStillStyle(0, n + 1, true)
        else
            logo.setLogoStyle(0, n + 1, true)
        vexauiproc.uiprocScene.getLayerParam(layer)
    }
    // The selected window's preview input; with transition mode 0 its
    // program input follows at once.
    function f_changeWindowSource(n) {
        var w = mainWindow
        var win = f_selectedWindow()
        if (win < 0)
            return false
        w.f_zeroEffectForPgm()
        vexauiproc.uiprocSwitch.setPstInputInfo(0, n)
        if (win === ShellRules.layerA) {
            w.layerPstA = n
            if (w.effectMode === 0)
                w.layerPgmA = n
        } else {
            w.layerPstB = n
            if (w.effectMode === 0)
                w.layerPgmB = n
        }
        w.isLayerClick = true
        w.isLayerPTZControl = false
        return true
    }

    // ---- geometry ----

    function f_windowRect(isA) {
        var w = mainWindow
        return isA ? { x: w.layerAX, y: w.layerAY, w: w.layerAW, h: w.layerAH }
                   : { x: w.layerBX, y: w.layerBY, w: w.layerBW, h: w.layerBH }
    }
    function f_workRect(isA) {
        var w = mainWindow
        return isA ? { x: w.tlayerAX, y: w.tlayerAY, w: w.tlayerAW, h: w.tlayerAH }
                   : { x: w.tlayerBX, y: w.tlayerBY, w: w.tlayerBW, h: w.tlayerBH }
    }
    function f_setWorkRect(isA, r) {
        var w = mainWindow
        if (isA) {
            w.tlayerAX = r.x; w.tlayerAY = r.y; w.tlayerAW = r.w; w.tlayerAH = r.h
        } else {
            w.tlayerBX = r.x; w.tlayerBY = r.y; w.tlayerBW = r.w; w.tlayerBH = r.h
        }
    }
    // The current rectangle and its working copy.
    function f_setWindowRect(isA, r) {
        var w = mainWindow
        if (isA) {
            w.layerAX = r.x; w.layerAY = r.y; w.layerAW = r.w; w.layerAH = r.h
        } else {
            w.layerBX = r.x; w.layerBY = r.y; w.layerBW = r.w; w.layerBH = r.h
        }
        f_setWorkRect(isA, r)
    }
    // Working copy into the current rectangle; true when it changed.
    function f_takeWork(isA) {
        var c = f_windowRect(isA), t = f_workRect(isA)
        if (c.x === t.x && c.y === t.y && c.w === t.w && c.h === t.h)
            return false
        f_setWindowRect(isA, t)
        return true
    }
    function f_copyRecord(rec) {
        var out = {}
        for (var k in rec)
            out[k] = rec[k]
        return out
    }
    // The frame of the selected window, logo or still in the preview view.
    function f_updateFrame() {
        var a = LayerRules.area(mainWindow)
        var win = f_selectedWindow()
        var rec = null
        if (win >= 0)
            rec = LayerRules.canvasToOutput(f_windowRect(win === ShellRules.layerA), a)
        else if (f_selectedPicture() >= 0)
            rec = f_pictureRecord(f_selectedPicture())
        if (!rec || rec.scaleW === undefined) {
            previewView.f_hideFrame()
            return
        }
        var v = LayerRules.outputToView(rec, a)
        previewView.f_setFrame(v.x, v.y, v.w, v.h)
    }
    // Layer editing by keys and joystick: on the main screen or the layout
    // page, once layer clicks run and take the preview, and not while the
    // panel is held.
    function f_editAllowed() {
        var w = mainWindow
        return (publicForm.isMainForm || publicForm.isPipForm) && w.isLayerClickEnable && w.isLayerClick
                && !w.lockFlag && w.key_TBar_Moving && !w.gIsFactoryTest && !w.gIsShowReplayBank && !w.isWaiting
    }
    function f_cameraAllowed() {
        var w = mainWindow
        return w.isLayerPTZControl && publicForm.isMainForm && !w.lockFlag && w.key_TBar_Moving
                && !w.gIsFactoryTest && !w.gIsShowReplayBank && !w.isWaiting
    }

    // Applies the selected layer's geometry.
    function f_sendPstLayerToDevice() {
        var w = mainWindow
        var a = LayerRules.area(w)
        var scene = vexauiproc.uiprocScene
        var win = f_selectedWindow()
        if (win >= 0) {
            var isA = win === ShellRules.layerA
            var i = isA ? 0 : 1
            var o = LayerRules.canvasToOutput(f_windowRect(isA), a)
            var rec = f_copyRecord(mLayerInfo.layerPstArr[i] || {})
            rec.scaleX = o.scaleX
            rec.scaleY = o.scaleY
            rec.scaleW = o.scaleW
            rec.scaleH = o.scaleH
            var arr = mLayerInfo.layerPstArr.slice()
            arr[i] = rec
            mLayerInfo.layerPstArr = arr
            f_updateFrame()
            scene.setLayerParam(isA ? UiprocEnum.E_LAYER_LAYERA : UiprocEnum.E_LAYER_LAYERB, rec)
            return
        }
        var pic = f_selectedPicture()
        if (pic < 0 || !f_editAllowed())
            return
        var f = previewView.picLayer.frame
        var p = LayerRules.viewToOutput({ x: f.x, y: f.y, w: f.width, h: f.height }, a)
        f_sendPicturePos(pic, p.scaleX, p.scaleY)
    }
    // A logo or still at (x, y) output pixels: the changed coordinates (or
    // both, `always`), then the record.
    function f_sendPicturePos(pic, x, y, always) {
        var logo = vexauiproc.uiprocLogo
        var isLogo = pic === ShellRules.layerLogo
        var rec = f_copyRecord(f_pictureRecord(pic))
        if (always || x !== rec.scaleX) {
            if (isLogo)
                logo.setLogoPosX(0, x)
            else
                logo.setStillPosX(0, x)
        }
        if (always || y !== rec.scaleY) {
            if (isLogo)
                logo.setLogoPosY(1, y)
            else
                logo.setStillPosY(1, y)
        }
        rec.scaleX = x
        rec.scaleY = y
        if (isLogo)
            mLayerInfo.layerLogo = rec
        else
            mLayerInfo.layerStill = rec
        frameMoved = false
        vexauiproc.uiprocScene.setLayerParam(isLogo ? UiprocEnum.E_LAYER_LOGO : UiprocEnum.E_LAYER_STILL, rec)
    }

    // ---- records set by the layout pages ----

    // A whole window record (crop and scale, output pixels) as given: kept,
    // the window rectangle and frame follow, and it goes to the device.
    function f_setWindowRecord(isA, rec) {
        var arr = mLayerInfo.layerPstArr.slice()
        arr[isA ? 0 : 1] = rec
        mLayerInfo.layerPstArr = arr
        f_setWindowRect(isA, LayerRules.outputToCanvas(rec, LayerRules.area(mainWindow)))
        f_updateFrame()
        vexauiproc.uiprocScene.setLayerParam(isA ? UiprocEnum.E_LAYER_LAYERA : UiprocEnum.E_LAYER_LAYERB, rec)
    }
    // A logo or still moved to (x, y) output pixels by the layout pages.
    function f_setMaterialPos(layer, x, y) {
        var logo = vexauiproc.uiprocLogo
        var rec = f_copyRecord(f_pictureRecord(layer))
        logo.setMaterialPosX(layer, x)
        logo.setMaterialPosY(layer, y)
        rec.scaleX = x
        rec.scaleY = y
        if (layer === ShellRules.layerLogo)
            mLayerInfo.layerLogo = rec
        else
            mLayerInfo.layerStill = rec
        f_updateFrame()
    }

    function f_joystick(type, x, y) {
        if (f_cameraAllowed()) {
            f_cameraJoystick(type, x, y)
            return
        }
        if (!f_editAllowed())
            return
        var a = LayerRules.area(mainWindow)
        var win = f_selectedWindow()
        if (win >= 0) {
            mainWindow.f_zeroEffectForPgm()
            var isA = win === ShellRules.layerA
            f_setWorkRect(isA, LayerRules.joystickMove(f_workRect(isA), type, x, y, a))
        } else if (f_selectedPicture() >= 0) {
            var f = previewView.picLayer.frame
            var r = LayerRules.joystickMoveFrame({ x: f.x, y: f.y, w: f.width, h: f.height }, type, x, y, a)
            previewView.f_setFrame(r.x, r.y, r.w, r.h)
            frameMoved = true
        } else {
            return
        }
        mainWindow.gLayerMoving = true
        if (!repeatTimer.running)
            repeatTimer.start()
        applyTimer.restart()
    }
    // ZOOM OUT (1) or ZOOM IN (-1) pressed or released.
    function f_zoomKey(dir, type) {
        if (f_cameraAllowed()) {
            f_cameraZoom(type === 1 ? (dir > 0 ? 2 : 3) : 0, type)
            return
        }
        if (type === 2) {
            if (zoomDir === 0)
                return
            f_stopRepeat()
            f_applyWork()
            return
        }
        if (type !== 1 || !f_editAllowed() || f_selectedWindow() < 0)
            return
        zoomDir = dir
        repeatTicks = 0
        mainWindow.gLayerMoving = true
        f_zoomStep()
        repeatTimer.restart()
    }
    function f_zoomStep() {
        var win = f_selectedWindow()
        if (win < 0)
            return
        mainWindow.f_zeroEffectForPgm()
        var isA = win === ShellRules.layerA
        var a = LayerRules.area(mainWindow)
        f_setWorkRect(isA, LayerRules.zoom(f_workRect(isA), zoomDir, LayerRules.zoomStep(repeatTicks), a))
    }
    function f_enterKey(type) {
        if (f_cameraAllowed()) {
            if (type === 1)
                mainWindow.f_loadMenu("qrc:/MenuForm_PTZ.qml")
            return
        }
        if (type !== 2 || !f_editAllowed())
            return
        if (mainWindow.gIsTavi) {
            mainWindow.f_loadMenu("qrc:/MenuForm_PTZ.qml")
            return
        }
        var win = f_selectedWindow()
        if (win < 0)
            return
        var w = mainWindow
        f_setWindowRect(win === ShellRules.layerA,
                        { x: w.resolution_MinX, y: w.resolution_MinY, w: w.resolution_MaxW, h: w.resolution_MaxH })
        f_sendPstLayerToDevice()
    }
    function f_stopRepeat() {
        repeatTimer.stop()
        repeatTicks = 0
        zoomDir = 0
        mainWindow.gLayerMoving = false
        mainWindow.f_restartOverlayTimer()
    }
    // The working rectangle (or moved frame) applied when it changed.
    function f_applyWork() {
        var win = f_selectedWindow()
        if (win >= 0) {
            if (f_takeWork(win === ShellRules.layerA))
                f_sendPstLayerToDevice()
        } else if (frameMoved) {
            f_sendPstLayerToDevice()
        }
    }

    // ---- camera control ----

    function f_cameraAddress(c) {
        var list = mainWindow.ptzIpList
        return c >= 0 && c < list.length ? String(list[c]) : ""
    }
    function f_cameraJoystick(type, x, y) {
        var site = LayerRules.cameraSite(type, x, y)
        if (site < 0)
            return
        var c = mainWindow.ptzControlInput
        // A repeat in the same direction only extends the movement.
        if (site !== cameraSite || !cameraStopTimer.running) {
            var commu = vexauiproc.uiprocCommu
            commu.setCameraIndex(c)
            commu.setCameraSite(0, site, vexauiproc.uiprocSys.getPTZSpeedByIndex(c), f_cameraAddress(c))
        }
        cameraSite = site
        cameraStopTimer.restart()
    }
    function f_cameraZoom(action, type) {
        if (type !== 1 && type !== 2)
            return
        var c = mainWindow.ptzControlInput
        var speed = vexauiproc.uiprocSys.getPTZSpeedByIndex(c)
        vexauiproc.uiprocCommu.setCameraIndex(c)
        vexauiproc.uiprocCommu.setCameraZoom(0, action, Math.floor(speed / 17.0 * 7), f_cameraAddress(c))
    }

    width: 274
    height: 900

    Column {
        x: 20
        Repeater {
            model: 6
            Item {
                id: row
                property int layerIndex: index
                readonly property int layerState: mainWindow.layerList[index]
                visible: !(mainWindow.gIsTavi && index === ShellRules.layerText)
                width: 234
                height: visible ? layerBar.rowHeight : 0
                FlatButton {
                    y: (layerBar.rowHeight - height) / 2
                    width: 234
                    height: 90
                    enabled: row.layerIndex !== ShellRules.layerText
                    butText: qsTr(layerBar.names[row.layerIndex]) + mainWindow.trFlag
                    backColor: !enabled ? "#25282B" : row.layerState === 2 ? "#0000FF"
                             : row.layerState === 1 ? "#00B578" : "#FF303437"
                    onClick: layerBar.f_layerClick(row.layerIndex)
                }
            }
        }
    }

    // Repeats of the joystick and the zoom keys.
    Timer {
        id: repeatTimer
        interval: 200
        repeat: true
        onTriggered: {
            if (layerBar.zoomDir !== 0) {
                layerBar.repeatTicks = Math.min(20, layerBar.repeatTicks + 1)
                layerBar.f_zoomStep()
            }
            layerBar.f_applyWork()
        }
    }
    // The end of a joystick movement.
    Timer {
        id: applyTimer
        interval: 360
        onTriggered: {
            layerBar.f_stopRepeat()
            layerBar.f_applyWork()
        }
    }
    // The camera stops 200 ms after the last movement; the stop goes twice.
    Timer {
        id: cameraStopTimer
        interval: 200
        onTriggered: {
            var c = mainWindow.ptzControlInput
            var commu = vexauiproc.uiprocCommu
            var speed = vexauiproc.uiprocSys.getPTZSpeedByIndex(c)
            commu.setCameraIndex(c)
            commu.setCameraSite(0, 10, speed, layerBar.f_cameraAddress(c))
            commu.setCameraSite(0, 10, speed, layerBar.f_cameraAddress(c))
            layerBar.cameraSite = -1
        }
    }

    Connections {
        target: vexauiproc.uiprocScene
        function onUpdateLayerInfo(record, window) {
            if (window !== 0 && window !== 1)
                return
            var arr = mLayerInfo.layerPstArr.slice()
            arr[window] = record
            mLayerInfo.layerPstArr = arr
            layerBar.f_setWindowRect(window === 0, LayerRules.outputToCanvas(record, LayerRules.area(mainWindow)))
            layerBar.f_updateFrame()
        }
    }
    Connections {
        target: vexauiproc.uiprocDealKeyBoard
        function onUpdateButtonBarXY(type, x, y) { layerBar.f_joystick(type, x, y) }
    }
    // The panel selected a layer (second model).
    Connections {
        target: vexauiproc.uiprocInput
        function onSigUpdateSelectLayerIndex(layer) {
            var w = mainWindow
            if (!w.gIsTavi || publicForm.isCutoutForm)
                return
            var v = vexauiproc
            if (layer === ShellRules.layerA || layer === ShellRules.layerB) {
                w.isFirstReadLayer = true
                v.uiprocSwitch.getPIPmodel()
                v.uiprocScene.getAllPstLayerParam()
            } else if (layerBar.f_isPicture(layer)) {
                v.uiprocScene.getLayerParam(layer)
                layerBar.f_updateSelLayer(layer)
            }
            if (w.isFTBClick) {
                v.uiprocLogo.getStillOnoff(0)
                v.uiprocLogo.getBackGroundOnoff(0)
                v.uiprocLogo.getLogoOnoff(0)
                w.isFTBClick = false
            }
        }
    }
    Connections {
        target: mainWindow
        function onLayerListChanged() { layerBar.f_updateFrame() }
        function onResolution_MaxWChanged() { layerBar.f_updateFrame() }
        function onResolution_WChanged() { layerBar.f_updateFrame() }
    }
}
