// The shell's handling of the panel: the key dispatcher (filters, the lock
// and T-bar refusal with its hints, then the press, release and long-hold
// tables), the MENU rules, the faders and the T-bar, the view keys and the
// shell's answers to the questions they ask, and the LED rules of the F
// keys, the camera tallies, the layer keys and the view keys. The state it
// works on is the shell's (mainWindow); pages get the same events through
// their page base.
//
// Texts are looked up in the shell's translation context ("main").
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "KeyRules.js" as KeyRules
import "ShellRules.js" as ShellRules

Item {
    id: panelKeys

    readonly property string audioUrl: "qrc:/MenuForm_Audio.qml"
    property alias lockHintTimer: lockHintTimer

    // Whether a key event may act at all: while the panel is locked or the
    // T-bar rests between its ends only MENU pressed or held passes, and in
    // the replay view only MENU.
    function f_keyAllowed(key, type) {
        var w = mainWindow
        var menu = key === UiprocEnum.E_KEY_MENU
        if (w.gIsFactoryTest || (w.gIsShowReplayBank && !menu))
            return false
        if (w.lockFlag || !w.key_TBar_Moving)
            return menu && (type === 1 || type === 4 || type === 8)
        return true
    }

    // ---- the dispatcher ----

    function f_onKey(key, type) {
        var w = mainWindow
        var K = UiprocEnum
        if (w.gIsFactoryTest || (w.gIsShowReplayBank && key !== K.E_KEY_MENU))
            return
        if (!f_keyAllowed(key, type)) {
            if (w.isMenuBtnLongClick) {
                w.isMenuBtnLongClick = false
                return
            }
            f_showLockHints()
            return
        }
        if (w.isWaiting)
            return
        if (key === K.E_KEY_ZOOM_OUT)
            layerBar.f_zoomKey(1, type)
        else if (key === K.E_KEY_ZOOM_IN)
            layerBar.f_zoomKey(-1, type)
        else if (key === K.E_KEY_ENTER)
            layerBar.f_enterKey(type)
        if (type === 2) {
            f_release(key)
            w.isLayerClickIng = false
        } else if (type === 8) {
            f_longHold(key)
        } else if (type === 1) {
            w.isLayerClickIng = true
            f_press(key)
        }
    }

    function f_press(key) {
        var w = mainWindow
        var K = UiprocEnum
        if (key !== K.E_KEY_PST_FTB)
            w.isFTBClick = false
        if (key === K.E_KEY_UP || key === K.E_KEY_DOWN) {
            if (!publicForm.isAudioForm)
                w.f_menuClick(key === K.E_KEY_UP ? 0 : 1)
        } else if (key === K.E_KEY_ONAIR) {
            if (!publicForm.isStreamForm)
                w.f_StremBtnClick()
        } else if (key === K.E_KEY_RECORD) {
            var sdk = vexauiproc.uiprocDealSdk
            if (!sdk.td_getUdiskExist() || !sdk.getUdiskEnough()) {
                messageBox.f_messageAutoCancelText(qsTranslate("main", "Tips"),
                                                   qsTranslate("main", "UDisk can't find or no enough!"))
                if (w.recordCheck)
                    w.f_RecordBtnClick(false)
            } else {
                w.f_RecordBtnClick()
            }
        } else if (key >= K.E_KEY_PIP_1 && key <= K.E_KEY_PIP_7) {
            w.f_restartLayerParamTimer()
        } else if (key === K.E_KEY_PST_FTB) {
            w.isFTBClick = true
        } else {
            // Only the interface's copy changes; the audio page reads the
            // device again.
            var t = KeyRules.audioToggle(key, K, w.gIsTavi)
            if (t && !publicForm.isAudioForm) {
                var a = w[t.list].slice()
                a[t.index] = !a[t.index]
                w[t.list] = a
            }
        }
    }

    function f_release(key) {
        var w = mainWindow
        var K = UiprocEnum
        var v = vexauiproc
        if (key >= K.E_KEY_LAYER_1 && key <= K.E_KEY_LAYER_5) {
            if (w.isLayerLongClick)
                w.isLayerLongClick = false
            else
                f_layerBtnLongClick(key)
        } else if (key === K.E_KEY_LAYER_6 || key === K.E_KEY_PST_BG || key === K.E_KEY_PST_STILL
                   || key === K.E_KEY_PST_LOGO) {
            // The text layer has no click; its long hold's mark goes with
            // the release all the same, so the next layer click is not lost.
            w.isLayerLongClick = false
        } else if (key >= K.E_KEY_VIEW_1 && key <= K.E_KEY_VIEW_SET) {
            if (w.isViewLongClick)
                w.isViewLongClick = false
            else
                f_loadView(key - K.E_KEY_VIEW_1)
        } else if (key === K.E_KEY_MENU) {
            f_menuRelease()
        } else if (key >= K.E_KEY_PIP_1 && key <= K.E_KEY_PIP_7) {
            w.gIsBtnLayoutLongClick = false
        } else if (key === K.E_KEY_CHROMA) {
            v.uiprocCommu.getDskPara()
            w.gIsBtnLayoutLongClick = false
        } else if (key >= K.E_KEY_AUDIO_MUTE_1 && key <= K.E_KEY_AUDIO_MUTE_6) {
            w.gIsBtnAudioLongClick = false
        } else if (key >= K.E_KEY_AFV_1 && key <= K.E_KEY_AFV_4) {
            if (!publicForm.isAudioForm)
                v.uiprocAudio.getAFVOnoff(key - K.E_KEY_AFV_1)
            w.gIsBtnAudioLongClick = false
        } else if (key >= K.E_KEY_CUSTOM_1 && key <= K.E_KEY_CUSTOM_10) {
            if (w.gIsTavi && v.uiprocDealKeyBoard.getShortCutGroupMode() !== K.E_KEY_SC_NUMBER)
                keyFunction.f_customKey(key)
        } else if (key === K.E_KEY_TAKE || key === K.E_KEY_CUT) {
            w.f_setBackupSignalLedOff()
            v.uiprocCommu.getDskPara()
        }
    }

    function f_longHold(key) {
        var w = mainWindow
        var K = UiprocEnum
        if (key === K.E_KEY_MENU) {
            f_menuLongHold()
        } else if (KeyRules.longPressLayer(key, K) >= 0) {
            w.isLayerLongClick = true
            f_layerBtnLongClick(key)
        } else if (key >= K.E_KEY_VIEW_1 && key <= K.E_KEY_VIEW_SET) {
            w.isViewLongClick = true
            var view = key - K.E_KEY_VIEW_1
            w.tmpViewIndex = view
            if (vexauiproc.uiprocSys.getSceneImage(view) !== "")
                messageBox.f_messageText(messageBox.no_auto_overwrite_view_shortcut, qsTranslate("main", "Replace"),
                                         qsTranslate("main", "Replace the preset") + " " + (view + 1))
            else
                messageBox.f_messageText(messageBox.no_save_view_shortcut, qsTranslate("main", "Add"),
                                         qsTranslate("main", "Add the preset") + " " + (view + 1))
        } else if ((key >= K.E_KEY_PIP_1 && key <= K.E_KEY_PIP_7) || key === K.E_KEY_CHROMA) {
            w.gIsBtnLayoutLongClick = true
            w.isShowAllPreview = false
            w.f_closePopups()
            w.f_loadMenu(key === K.E_KEY_CHROMA ? "qrc:/MenuForm_Cutout.qml" : "qrc:/MenuForm_PIP.qml")
        } else if ((key >= K.E_KEY_AUDIO_MUTE_1 && key <= K.E_KEY_AUDIO_MUTE_6)
                   || (key >= K.E_KEY_AFV_1 && key <= K.E_KEY_AFV_4)) {
            w.gIsBtnAudioLongClick = true
            if (w.delayEnable && !publicForm.isBgVideoPlayForm) {
                w.f_closePopups()
                if (!publicForm.isAudioForm)
                    w.f_loadMenu(audioUrl)
            }
        } else if (key === K.E_KEY_FACTORY_TEST) {
            w.f_showFactoryTest()
        }
    }

    // ---- layers ----

    // Layer keys 1..6 and the preview keys of background, still and logo.
    // After a long hold the layer is selected and its page opens; otherwise
    // it is a click on the layer.
    function f_layerBtnLongClick(key, closeAble) {
        var w = mainWindow
        var layer = KeyRules.longPressLayer(key, UiprocEnum)
        if (layer < 0)
            return
        if (!w.isLayerLongClick) {
            layerBar.f_layerClick(layer, closeAble)
            return
        }
        if (w.layerList[layer] !== 2)
            layerBar.f_layerClick(layer, closeAble)
        if (publicForm.isBgMaterialForm)
            return
        w.isShowAllPreview = false
        w.f_closePopups()
        if (layer === ShellRules.layerBg)
            publicForm.f_loadMaterialForm(UiprocEnum.E_SIGNAL_BACKGROUND)
        else if (w.gIsTavi && layer === ShellRules.layerStill)
            publicForm.f_loadMaterialForm(UiprocEnum.E_SIGNAL_STILL)
        else if (w.gIsTavi && layer === ShellRules.layerLogo)
            publicForm.f_loadMaterialForm(UiprocEnum.E_SIGNAL_LOGO)
        else
            w.f_loadMenu("qrc:/MenuForm_PIP.qml")
    }

    // ---- MENU ----

    function f_dropTop() {
        var l = mainWindow.pageList.slice()
        l.pop()
        mainWindow.pageList = l
    }
    function f_toOverlay() {
        vexauiproc.uiprocOutput.setPVWShowModel(0, 0)
        vexauiproc.uiprocDealSdk.setZentarcPopMode(2)
        mainWindow.f_showOverlay()
        mainWindow.f_loadMenu(mainWindow.mainFormUrl)
    }
    function f_menuRelease() {
        var w = mainWindow
        // The release of a long hold belongs to the hold (and leaves its
        // message, "Already unlocked", on show).
        if (w.isMenuBtnLongClick) {
            w.isMenuBtnLongClick = false
            return
        }
        if (w.gIsTavi && w.gIsFormChanging)
            return
        if (messageBox.f_menuNo())
            return
        if (w.gIsTavi && w.isShowSubForm)
            return
        if (w.gIsShowReplayBank) {
            w.f_leaveReplayView()
            return
        }
        if (publicForm.isMainForm || publicForm.isSceneForm || publicForm.isSceneSaveForm) {
            f_dropTop()
            if (w.mainFormStarted && !(publicForm.isMainForm && w.isShowAllPreview)) {
                if (w.gIsTavi && publicForm.isBgMaterialForm)
                    loaderBackground.source = ""
                else
                    f_toOverlay()
            } else {
                if (publicForm.isMainForm && !w.sceneLoopFlag)
                    w.f_resendStoredEffect(true)
                w.isShowAllPreview = false
                w.f_loadMenu(w.menuFormUrl)
            }
        } else if (publicForm.isMenuForm) {
            f_dropTop()
            w.f_loadMenu(w.mainFormUrl)
            vexauiproc.uiprocDealSdk.setZentarcPopMode(2)
            w.f_showOverlay()
        } else if (w.mainFormStarted) {
            f_toOverlay()
        } else {
            w.f_back()
        }
    }
    // Once per hold: away from the overlay it brings the overlay; on it, it
    // locks the panel or unlocks it.
    function f_menuLongHold() {
        var w = mainWindow
        if (w.isMenuBtnLongClick)
            return
        w.isMenuBtnLongClick = true
        if (!(publicForm.isMainForm && w.isShowAllPreview)) {
            f_dropTop()
            w.f_loadMenu(w.mainFormUrl)
            vexauiproc.uiprocDealSdk.setZentarcPopMode(2)
            w.f_showOverlay()
            return
        }
        if (w.lockFlag || !w.key_TBar_Moving) {
            w.lockFlag = false
            w.key_TBar_Moving = true
            messageBox.f_messageAutoCancelText(qsTranslate("main", "Tips"), qsTranslate("main", "Already unlocked"))
        } else {
            w.lockFlag = true
        }
        vexauiproc.uiprocDealKeyBoard.setButtonColorByIndex(UiprocEnum.E_KEY_MENU, w.lockFlag ? "#FF0000" : "#FFFFFF")
    }
    // A refused key or touch: the MENU key lights, the hints cover the
    // screen for a moment.
    function f_showLockHints() {
        var w = mainWindow
        w.lockFlagHint = w.lockFlag
        w.lockTbarHint = !w.key_TBar_Moving
        vexauiproc.uiprocDealKeyBoard.setButtonColorAndTypeByIndex(UiprocEnum.E_KEY_MENU,
                                                                   w.lockFlag ? "#FF0000" : "#FFFFFF", 2, true)
        lockHintTimer.interval = w.gIsTavi ? 3500 : 2400
        lockHintTimer.restart()
    }

    // ---- views ----

    function f_loadView(view) {
        var w = mainWindow
        var v = vexauiproc
        if (v.uiprocSys.getSceneImage(view) === "")
            return
        v.uiprocCommu.setCurrSceneIndex(view)
        w.isEdited = false
        w.loadViewIndex = view
        if (w.sceneLoopFlag)
            sceneLoopTimer.restart()
        w.f_setOrloPresetColor()
        w.isLoadSceneing = true
        w.isFirstReadLayer = true
        v.uiprocSwitch.getPIPmodel()
        v.uiprocScene.getAllPstLayerParam()
        if (!publicForm.isBgMaterialForm)
            v.uiprocScene.getAllMediaLayerParam()
        v.uiprocCommu.getDskPara()
    }
    // The view, its cameras' positions and tallies, and its picture from
    // the preview on show.
    function f_storeView(view) {
        var w = mainWindow
        var commu = vexauiproc.uiprocCommu
        w.isEdited = false
        commu.saveScene(view)
        for (var i = 0; i < w.ptzIpList.length; ++i) {
            commu.setCameraIndex(i)
            commu.setCameraView(view + 50, w.ptzIpList[i])
        }
        commu.setCameraViewTally(w.ptzTallyList, view + 50)
        var overlay = w.currentBgForm === w.overlayUrl ? loaderBackground.item : null
        vexauiproc.uiprocSys.setSceneImage(view, overlay ? overlay : previewView)
    }
    function f_saveView(view, index) {
        f_storeView(view)
        messageBox.f_messageAutoCancelTextWithID(index, qsTranslate("main", "Save"),
                                                 qsTranslate("main", "Save successful"))
        mainWindow.f_setOrloPresetColor()
    }

    // The shell's answers to the questions of keys, tiles and overlay.
    function f_answer(index) {
        var w = mainWindow
        var mb = messageBox
        if (index === mb.no_save_view_shortcut || index === mb.no_auto_overwrite_view_shortcut) {
            f_saveView(w.tmpViewIndex, index)
        } else if (index === mb.no_start_record || index === mb.no_stop_record) {
            w.f_RecordBtnClick()
        } else if (index === mb.no_start_stream || index === mb.no_stop_stream) {
            w.f_StremBtnClick()
        } else if (index === mb.no_show_material) {
            var l = w.layerList
            publicForm.f_loadMaterialForm(l[ShellRules.layerStill] === 2 ? UiprocEnum.E_SIGNAL_STILL
                                          : l[ShellRules.layerBg] === 2 ? UiprocEnum.E_SIGNAL_BACKGROUND
                                          : UiprocEnum.E_SIGNAL_LOGO)
        } else if (index === mb.no_auto_pvw_save_view) {
            w.f_openSceneSave(1, 2)
        } else if (index === mb.no_auto_save_view) {
            w.f_openSceneSave(1, 1)
        } else if (index === mb.no_dev_state_standby) {
            w.f_toggleStandBy()
        }
    }

    // Second model: after an answer the knob focus goes back to the page's
    // focused item.
    function f_refocusPage() {
        if (!mainWindow.gIsTavi)
            return
        var page = loaderBackground.item && mainWindow.currentBgForm !== mainWindow.overlayUrl
                 ? loaderBackground.item : loaderMenu.item
        if (page && typeof page.f_setKeyItemIndex === "function")
            page.f_setKeyItemIndex(page.keyItemIndex)
    }

    // ---- LEDs ----

    function f_windowState() {
        var w = mainWindow
        return { layers: w.layerList, pstA: w.layerPstA, pstB: w.layerPstB, pgmA: w.layerPgmA, pgmB: w.layerPgmB,
                 pgmAOpen: w.isLayerPgmAOpen, pgmBOpen: w.isLayerPgmBOpen }
    }
    // F keys and camera tallies: the selected picture layer's pictures, or
    // the windows' inputs; then everything staged is sent.
    function f_keyFColorSet(afterViewLoad) {
        var w = mainWindow
        var K = UiprocEnum
        var kb = vexauiproc.uiprocDealKeyBoard
        var pic = KeyRules.selectedPictureLayer(w.layerList)
        var n
        if (pic >= 0) {
            var index = pic === ShellRules.layerBg ? w.backgroundIndex : pic === ShellRules.layerStill ? w.captionIndex
                      : pic === ShellRules.layerLogo ? w.logoIndex : 0
            var states = vexauiproc.uiprocInput.getSignalLightStateByLayerType(pic)
            for (n = 0; n < 8; ++n)
                kb.setButtonColorByState(K.E_KEY_F1 + n, states["state" + (n + 1)])
            if (index >= 0 && index < 8)
                kb.setButtonColorByState(K.E_KEY_F1 + index, K.E_LED_LIGHT_RED)
        } else {
            var st = f_windowState()
            for (n = 0; n < 8; ++n)
                kb.setButtonColor(K.E_KEY_F1 + n, 255, 255, 255)
            if (!w.isTbarTake) {
                var t = KeyRules.tallies(w.ptzIpList.length, st, afterViewLoad === true)
                var commu = vexauiproc.uiprocCommu
                for (var i = 0; i < t.length; ++i) {
                    commu.setCameraIndex(i)
                    commu.setCameraColor(i, t[i], w.ptzIpList[i])
                }
                w.ptzTallyList = t
            }
            var c = KeyRules.fKeyWindowColours(st)
            for (n = 0; n < 8; ++n)
                if (c[n][0] !== 255 || c[n][1] !== 255 || c[n][2] !== 255)
                    kb.setButtonColor(K.E_KEY_F1 + n, c[n][0], c[n][1], c[n][2])
        }
        kb.setButtonColor(255, 255, 255, 255, true)
        if (publicForm.isMainForm)
            w.f_restartOverlayTimer()
    }
    // Layer keys after every change of the layer list once start-up is past
    // its first second; the list is stored too.
    function f_layerLeds() {
        var w = mainWindow
        if (!w.delayEnable)
            return
        var kb = vexauiproc.uiprocDealKeyBoard
        var leds = KeyRules.layerLeds(w.layerList, UiprocEnum)
        for (var i = 0; i < leds.length; ++i) {
            var e = leds[i]
            kb.setButtonColor(e.key, e.rgb[0], e.rgb[1], e.rgb[2])
            if (e.colour)
                kb.setButtonColorAndTypeByIndex(e.key, e.colour, e.type)
        }
        if (publicForm.isMainForm)
            w.f_Key_F_ColorSet()
        else
            kb.setButtonColor(255, 255, 255, 255, true)
        var overlay = loaderBackground.item
        if (overlay && w.currentBgForm === w.overlayUrl && typeof overlay.f_initLayerParam === "function")
            overlay.f_initLayerParam()
        vexauiproc.uiprocSwitch.setLayerConfig(w.layerList)
    }
    function f_viewLeds() {
        var sys = vexauiproc.uiprocSys
        var stored = []
        for (var v = 0; v < 10; ++v)
            stored.push(sys.getSceneImage(v) !== "")
        var r = KeyRules.viewLeds(stored, mainWindow.loadViewIndex)
        vexauiproc.uiprocDealKeyBoard.setPresetColorTaviByList(r.colours, r.types)
    }

    // ---- faders and T-bar ----

    function f_fader(key, value) {
        var w = mainWindow
        if (w.gIsFactoryTest || w.gIsShowReplayBank)
            return
        var e = KeyRules.faderEntry(key, UiprocEnum, w.gIsTavi)
        if (e < 0)
            return
        var a = w.volumeNumArr.slice()
        a[e] = KeyRules.faderLevel(value)
        w.volumeNumArr = a
    }
    // Near either end the T-bar rests (and a take is marked); anywhere
    // between, the screen and the keys are held until it reaches an end.
    function f_tbar(value) {
        var w = mainWindow
        var K = UiprocEnum
        if (w.gIsFactoryTest || publicForm.isTbarCorrectForm || w.gIsShowReplayBank)
            return
        var top = value > w.tbarTop - 10
        var bottom = value < w.tbarBottom + 10
        if (top || bottom) {
            if (!w.isFirstReadLayer)
                tbarRereadTimer.restart()
            w.key_TBar_Moving = true
            w.isTbarTake = true
        } else {
            w.key_TBar_Moving = false
        }
        var kb = vexauiproc.uiprocDealKeyBoard
        if (top) {
            kb.setButtonColorOpen(K.E_KEY_TBAR_TOP, true)
            kb.setButtonColorOpen(K.E_KEY_TBAR_BOTTOM, false)
        } else if (bottom) {
            kb.setButtonColorOpen(K.E_KEY_TBAR_TOP, false)
            kb.setButtonColorOpen(K.E_KEY_TBAR_BOTTOM, true)
        }
    }

    Timer {
        id: lockHintTimer
        onTriggered: {
            var w = mainWindow
            w.lockFlagHint = false
            w.lockTbarHint = false
            vexauiproc.uiprocDealKeyBoard.setButtonColorAndTypeByIndex(UiprocEnum.E_KEY_MENU,
                                                                       w.lockFlag ? "#FF0000" : "#FFFFFF", 1, true)
        }
    }
    Connections {
        target: vexauiproc.uiprocDealKeyBoard
        function onUpdateButtonBar(key, value) { panelKeys.f_fader(key, value) }
        function onUpdateTBarValue(value) { panelKeys.f_tbar(value) }
        function onUpdateButtonInfoList(list) {
            if (mainWindow.gIsTavi)
                mainWindow.f_setOrloPresetColor()
        }
    }
    Connections {
        target: mainWindow
        function onLayerListChanged() { panelKeys.f_layerLeds() }
    }
    Connections {
        target: messageBox
        function onMessageYes(index) {
            panelKeys.f_answer(index)
            panelKeys.f_refocusPage()
        }
        function onMessageNo(index) { panelKeys.f_refocusPage() }
    }
}
