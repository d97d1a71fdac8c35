// The shell of deskui: the window, the state every screen reads and writes,
// the two page loaders and the page history, the start-up sequence that
// connects the back end and reads the device, and the handlers of the back
// end's signals that concern the whole interface.
//
// Pages are loaded into `loaderMenu` (the right-hand column) or, when they
// cover the window, into `loaderBackground`; they reach the shell through the
// names declared here: mainWindow (its properties and f_ functions),
// vexauiproc, uiProc, publicForm, publicColor, messageBox, cmbListView,
// loaderMenu, loaderBackground and loaderMaskHint.
import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import ulm_desktop.UiprocEnum 1.0
import ulm_desktop.UiprocMain 1.0
import "CONTROLS/Controls"
import "Public"
import "Public/ShellRules.js" as ShellRules
import "Public/ControlRules.js" as ControlRules

ApplicationWindow {
    id: mainWindow

    readonly property bool isLinux: Qt.platform.os === "linux"
    readonly property string mainFormUrl: "qrc:/MainForm.qml"
    readonly property string menuFormUrl: "qrc:/MenuForm.qml"
    readonly property string overlayUrl: "qrc:/MainFormPvw.qml"
    // Pages that cover the whole window.
    readonly property var fullScreenPages: ["qrc:/MenuForm_PTZ.qml", "qrc:/KeyColorForm_Setting.qml",
                                            "qrc:/MenuForm_Audio.qml", "qrc:/MenuForm_Analog_Audio.qml"]

    // Editions and models.
    property int gVersionType: UiprocEnum.E_VT_COMMON
    property bool gIsVersionOstra: false
    property bool gIsTavi: Qt.platform.os === "windows"
    property int versionMain: gIsTavi ? 2 : 3
    property int versionSub1: gIsTavi ? 4 : 1
    property int versionSub2: 0
    readonly property string ulmVersion: versionMain + "." + versionSub1 + "." + versionSub2
    property string mcuVersion: "0"
    property string fpgaVersion: "0"
    property string serialNumber: "0"
    property string glfontFamily: "微软雅黑"
    // Language: 1 Chinese, 0 English. Texts append trFlag (always empty) so
    // that they are read again when the language changes.
    property int languageType: uiProc.getLanguageType()
    property string trFlag: ""

    // Layers, by layer index: 0 off, 1 on, 2 on and selected.
    property var layerList: [0, 0, 0, 1, 2, 0]
    property int currentLayerIndex: -1
    property int layerPstA: 0
    property int layerPstB: 0
    property int layerPgmA: 0
    property int layerPgmB: 0
    property int layerCurrentPst: 0
    property bool isLayerPgmAOpen: false
    property bool isLayerPgmBOpen: false
    property bool layerAFull: false
    property bool layerBFull: false
    property int lastPIPMode: 0
    property bool layerPIPCheck: false
    // Window rectangles on the 1920 x 1080 canvas, and their working copies.
    property real layerAX: 0
    property real layerAY: 0
    property real layerAW: 0
    property real layerAH: 0
    property real layerBX: 0
    property real layerBY: 0
    property real layerBW: 0
    property real layerBH: 0
    property real tlayerAX: 0
    property real tlayerAY: 0
    property real tlayerAW: 0
    property real tlayerAH: 0
    property real tlayerBX: 0
    property real tlayerBY: 0
    property real tlayerBW: 0
    property real tlayerBH: 0
    property int backgroundIndex: 0
    property int logoIndex: 0
    property int captionIndex: 0
    // A layer's picture is being changed from the panel.
    property bool isLayerIndexChanging: false
    // The media manager has just opened this layer (-1 none).
    property int gMaterialOpenedLayer: -1
    property bool isLayerClickEnable: false
    // Panel-key state the shell's handlers consult.
    property bool isLayerClickIng: false
    property bool isFTBClick: false
    property bool isTbarTake: false
    property bool isTbarTakeFin: true
    // ---- panel keys and main screen: state ----
    // Long-press marks, set by a long hold and consumed by its release.
    property bool isMenuBtnLongClick: false
    property bool isLayerLongClick: false
    property bool isViewLongClick: false
    property int tmpViewIndex: 0
    property bool gIsBtnLayoutLongClick: false
    property bool gIsBtnAudioLongClick: false
    // Layer clicks take the preview; after a tap on an HDMI area of the
    // overlay the joystick and zoom keys drive that input's camera instead.
    property bool isLayerClick: true
    property bool isLayerPTZControl: false
    property int ptzControlInput: 0
    // The program was shown full screen: the next layer edit first takes
    // the transition out (once), until the multiview returns.
    property bool isPGMFirstClick: false
    property bool pgmEffectZeroed: false
    // A window or picture is being moved by keys; the overlay waits.
    property bool gLayerMoving: false
    // How the view-save page opens (save mode, automatic mode).
    property int gSceneSaveMode: 0
    property int gSceneSaveAutoMode: 0
    // ---- end panel keys and main screen: state ----
    // ---- views, cameras, outputs: state ----
    // The view the view page had tapped when it asked to save the edits
    // first; the view-save page loads it after saving in automatic mode 3.
    property int gSceneSaveTakeView: -1
    // The output the output source page sets: 1 multiview, 0 program.
    property int gOutputSourceType: 1
    // The cloud service's address, and whether it answered last.
    property string gSavo1ServerUrl: "https://cloud.savo.example"
    property bool gIsConnectSAVOServer: false
    property alias outputSettingTimer: outputSettingTimer
    // ---- end views, cameras, outputs: state ----
    // ---- switching menus and audio: state ----
    // How the scale and crop page opens (0 scale, 1 crop); the rectangles
    // (output pixels) windows A and B had before the layout page made them
    // full size; the channel the analog page opens on.
    property int gPipSettingType: 0
    property var gPipFullBackup: [null, null]
    property int gAnalogChannel: 6
    // ---- end switching menus and audio: state ----

    // Transitions.
    property int effectMode: 0
    property int effectTime: 0
    property int realEffectMode: -1

    // Views and the scene loop.
    property bool sceneLoopFlag: false
    property int sceneLoopTime: 10
    property int loadViewIndex: 0
    property bool isEdited: false
    property bool isLoadSceneing: false
    property bool isFirstReadLayer: false

    // Recording and streaming.
    property bool recordCheck: false
    property bool streamCheck: false
    property var streamList: []
    property int gStreamBirate: 2048
    property bool gUdiskExit: false
    property bool gUdiskEnough: false

    // Output geometry: the output size and the part of the canvas it takes.
    property int resolution_W: 1920
    property int resolution_H: 1080
    property int resolution_MinX: 0
    property int resolution_MinY: 0
    property int resolution_MaxW: 1920
    property int resolution_MaxH: 1080

    // Panel state.
    property int tbarTop: 1024
    property int tbarBottom: 0
    property bool lockFlag: false
    property bool key_TBar_Moving: true
    property bool lockFlagHint: false
    property bool lockTbarHint: false
    property int waitTime: 15
    property bool isShowAllPreview: false
    property bool isAutoShowPVW: true
    property bool delayEnable: false
    property bool mainFormStarted: false
    property bool gAllMainImgArrived: false

    // Long operations; keys are ignored while their hint is shown.
    property bool isUpgrading: false
    property bool isFactoring: false
    property bool isOutputSetting: false
    property bool isWaiting: false
    property int updateCode: 0

    property int gFanIndex: 0
    property int screenBright: 0
    property int keyBright: 0
    property int devVersion: 0
    property string devIP: ""
    property string devMac: ""
    property string currentDevTemp: "0.0"
    property int workTime: 0
    property int gSystemWorkSeconds: 0
    property int tempCounter: 0
    property bool gTempWarnFlash: false

    // Audio, by channel 0..10 (HDMI 1-4, media, Bluetooth, MIC1, MIC2, LINE,
    // headphones, speaker). Entries 8-10 of the levels wait for the device.
    property var volumeNumArr: [100, 80, 60, 40, 20, 20, 40, 0, 0, 0, 0]
    property var valuesCheck0: [false, false, false, false, false, false, false, false, false, false, false]
    property var valuesCheck1: [false, false, false, false, false, false, false, false, false, false, false]
    property var afvCheckArr: [false, false, false, false, false, false, false, false]
    property var hdmiCheckArr: [false, false]
    property bool gAudioBarFour: false

    // Cameras.
    property var ptzIpList: []
    property var ptzTypeList: []
    property var ptzFocusList: []
    property var ptzTallyList: []

    property bool gIsStandBy: false
    property bool gIsFactoryTest: false
    property bool gIsShowReplayBank: false

    // Pages.
    property var pageList: []
    property string currentMenuForm: ""
    property string currentBgForm: ""
    property bool isShowSubForm: false
    property bool gIsFormChanging: false
    property var currentTextField: null

    // Tests step the start-up ticks themselves.
    property bool startupAuto: true
    // The shell's own items, for code that holds the window but not its
    // context (tests, tools).
    readonly property var shellItems: ({ "messageBox": messageBox, "loaderMenu": loaderMenu,
                                         "loaderBackground": loaderBackground, "loaderMaskHint": loaderMaskHint,
                                         "cmbListView": cmbListView, "vexauiproc": vexauiproc,
                                         "publicForm": publicForm, "uiProc": uiProc, "mLayerInfo": mLayerInfo,
                                         "previewView": previewView, "tbarRereadTimer": tbarRereadTimer,
                                         "layerBar": layerBar, "panelKeys": panelKeys, "keyFunction": keyFunction,
                                         "statusBar": statusBar, "layerParamTimer": layerParamTimer,
                                         "sceneLoopTimer": sceneLoopTimer, "overlayTimer": overlayTimer,
                                         "testForm": testForm })

    // ---- navigation ----

    function f_loadMenu(url) {
        if (loaderMenu.source.toString() === url)
            return
        // A full-screen page is made in loaderBackground alone: made in the
        // menu loader first, it would ask the device everything twice.
        if (fullScreenPages.indexOf(url) >= 0)
            loaderMenu.active = false
        loaderMenu.source = url
    }
    // Back (0) and next (1); a page that offers changePage takes both.
    function f_menuClick(direction) {
        var page = loaderBackground.item && currentBgForm !== overlayUrl ? loaderBackground.item : loaderMenu.item
        if (page && typeof page.changePage === "function") {
            page.changePage(direction)
            return
        }
        if (direction !== 0)
            return
        f_back()
    }
    function f_back() {
        var r = ShellRules.back(pageList)
        if (r.url === "")
            return
        pageList = r.list
        f_loadMenu(r.url)
    }
    function f_homeClick() {
        pageList = []
        f_loadMenu(mainFormUrl)
        vexauiproc.uiprocDealSdk.setZentarcPopMode(2)
        f_showOverlay()
    }
    function f_sourceClick() {
        isAutoShowPVW = false
        f_loadMenu(mainFormUrl)
    }
    function f_settingClick() {
        publicForm.menuFormSelIndex = 0
        f_loadMenu(menuFormUrl)
    }
    function f_showOverlay() {
        if (isShowAllPreview)
            f_applyOverlay()
        else
            isShowAllPreview = true
    }
    function f_applyOverlay() {
        if (isShowAllPreview) {
            if (currentMenuForm !== mainFormUrl)
                f_loadMenu(mainFormUrl)
            loaderBackground.source = overlayUrl
            loaderBackground.visible = true
            if (loaderBackground.item && typeof loaderBackground.item.f_initLayerParam === "function")
                loaderBackground.item.f_initLayerParam()
        } else {
            vexauiproc.uiprocDealSdk.setZentarcPopMode(1)
            vexauiproc.uiprocOutput.setPVWShowModel(0, 0)
            if (currentBgForm === overlayUrl)
                loaderBackground.source = ""
        }
    }
    // The loader rule, whenever the menu loader gets a new URL.
    function f_onMenuSource() {
        var url = loaderMenu.source.toString()
        currentMenuForm = url
        if (gIsTavi)
            loaderBackground.source = ""
        var full = fullScreenPages.indexOf(url) >= 0
        if (full) {
            loaderMenu.active = false
            loaderMenu.visible = false
            loaderBackground.source = url
            loaderBackground.visible = true
        } else {
            loaderMenu.active = true
            loaderMenu.visible = true
            if (currentBgForm === overlayUrl && isShowAllPreview)
                isShowAllPreview = false
            loaderBackground.source = ""
            loaderBackground.visible = false
        }
        if (url === "")
            return
        if (url === mainFormUrl) {
            vexauiproc.uiprocGetImageShareData.setSpeed(200000)
            if (loaderMenu.item && typeof loaderMenu.item.f_initUI === "function")
                loaderMenu.item.f_initUI(true)
            mainFormStarted = true
            if (isAutoShowPVW) {
                vexauiproc.uiprocDealSdk.setZentarcPopMode(2)
                if (delayEnable)
                    vexauiproc.uiprocOutput.setPVWShowModel(0, 0)
                f_showOverlay()
            } else {
                isAutoShowPVW = true
            }
            f_Key_F_ColorSet()
            return
        }
        pageList = ShellRules.pushPage(pageList, url)
        vexauiproc.uiprocGetImageShareData.setSpeed(url === "qrc:/MenuForm_PTZ.qml" ? 40000 : 600000)
        vexauiproc.uiprocDealSdk.setZentarcPopMode(1)
        if (url === menuFormUrl)
            mainFormStarted = false
        var kb = vexauiproc.uiprocDealKeyBoard
        if (url !== "qrc:/MenuForm_PTZ.qml") {
            var blue = url === menuFormUrl
            for (var k = UiprocEnum.E_KEY_F1; k <= UiprocEnum.E_KEY_F8; ++k)
                kb.setButtonColor(k, blue ? 0 : 255, blue ? 0 : 255, 255)
        }
        kb.setButtonColor(255, 255, 255, 255, true)
    }

    // ---- output geometry ----

    function f_updateUIResolution() {
        var a = ShellRules.outputArea(resolution_W, resolution_H)
        resolution_MinX = a.x
        resolution_MinY = a.y
        resolution_MaxW = a.w
        resolution_MaxH = a.h
    }
    // A format text from the device; kept only when it names a size.
    function f_setOutFormat(text) {
        var s = ShellRules.parseOutFormat(text)
        if (!s) {
            console.warn("output format not understood, resolution kept: " + text)
            return false
        }
        resolution_W = s.w
        resolution_H = s.h
        f_updateUIResolution()
        return true
    }

    // ---- layers ----

    function f_setLayerList(list) {
        layerList = list
        currentLayerIndex = ShellRules.selectedLayer(list)
    }
    // The logo, background or still was switched on or off elsewhere.
    function f_layerSwitched(layer, on) {
        if (isLayerClickIng && !isFTBClick)
            return
        var list = layerList.slice()
        if (!on) {
            list[layer] = 0
        } else if (list[layer] !== 2) {
            if (gMaterialOpenedLayer === layer) {
                for (var i = 0; i < list.length; ++i)
                    if (list[i] === 2)
                        list[i] = 1
                list[layer] = 2
            } else {
                list[layer] = 1
            }
        }
        f_setLayerList(list)
    }
    function f_requestSelectedLayerParam() {
        var scene = vexauiproc.uiprocScene
        if (layerList[ShellRules.layerA] === 2)
            scene.getLayerParam(UiprocEnum.E_LAYER_LAYERA)
        else if (layerList[ShellRules.layerB] === 2)
            scene.getLayerParam(UiprocEnum.E_LAYER_LAYERB)
        else if (layerList[ShellRules.layerStill] === 2)
            scene.getLayerParam(UiprocEnum.E_LAYER_STILL)
        else if (layerList[ShellRules.layerLogo] === 2)
            scene.getLayerParam(UiprocEnum.E_LAYER_LOGO)
    }
    function f_restartLayerParamTimer() { layerParamTimer.restart() }
    function f_restartOverlayTimer() {
        if (overlayTimer.running)
            overlayTimer.restart()
    }

    // ---- panel keys and main screen: operations ----
    // F-key and tally LEDs (after a view load the tallies follow the loaded
    // view), view LEDs, the backup-signal key, stand-by.
    function f_Key_F_ColorSet(afterViewLoad) { panelKeys.f_keyFColorSet(afterViewLoad === true) }
    function f_setOrloPresetColor() { panelKeys.f_viewLeds() }
    function f_setBackupSignalLedOff() { keyFunction.f_backupLedOff() }
    function f_toggleStandBy() { keyFunction.f_toggleStandBy() }
    function f_keyAllowed(key, type) { return panelKeys.f_keyAllowed(key, type) }
    function f_layerBtnClick(layer, closeAble) { layerBar.f_layerClick(layer, closeAble) }
    function f_layerBtnLongClick(key, closeAble) { panelKeys.f_layerBtnLongClick(key, closeAble) }
    function f_showFactoryTest() { testForm.f_show() }
    function f_closePopups() {
        messageBox.f_close()
        cmbListView.f_close()
    }
    // After the program was shown full screen the first layer edit stores
    // the transition and switches to a cut, so edits go on air at once.
    function f_zeroEffectForPgm() {
        if (!isPGMFirstClick || pgmEffectZeroed || sceneLoopFlag)
            return
        pgmEffectZeroed = true
        f_storeAndZeroEffect()
        realEffectMode = 0
    }
    // The stored transition mode and time sent again (only a mode that
    // differs from the one last sent, when `onlyChanged`); the full-screen
    // program mark ends.
    function f_resendStoredEffect(onlyChanged) {
        isPGMFirstClick = false
        pgmEffectZeroed = false
        if (sceneLoopFlag)
            return
        var t = vexauiproc.uiprocTrans
        var m = t.getEffectModeConfig()
        var s = t.getEffectTimeConfig()
        if (m !== -1 && (!onlyChanged || m !== realEffectMode)) {
            t.setWorkModel(m)
            realEffectMode = m
        }
        if (s !== -1)
            t.setEffectTime(s * 100)
    }
    function f_openSceneSave(saveMode, autoMode) {
        gSceneSaveMode = saveMode
        gSceneSaveAutoMode = autoMode
        isShowAllPreview = false
        f_loadMenu("qrc:/MenuForm_SceneSave.qml")
    }
    // The page of the media input's source (video, audio, NDI, replay).
    function f_openMediaSource() {
        var kind = vexauiproc.uiprocInput.getSignalSource(UiprocEnum.E_SIGNAL_MEDIA).mediaIndex
        if ([UiprocEnum.E_SIGNAL_VIDEO1, UiprocEnum.E_SIGNAL_AUDIO, UiprocEnum.E_SIGNAL_NDI,
             UiprocEnum.E_SIGNAL_REPLAY].indexOf(kind) >= 0)
            publicForm.f_loadMaterialForm(kind)
    }
    // The overlay with the preview (1) or program (2) full screen.
    function f_showOverlayFull(mode) {
        f_showOverlay()
        if (loaderBackground.item && typeof loaderBackground.item.f_enterFullScreen === "function")
            loaderBackground.item.f_enterFullScreen(mode)
    }
    readonly property string standbyHintUrl: "qrc:/Public/PublicStandbyHint.qml"
    function f_showStandbyWait(entering) {
        if (loaderMaskHint.source.toString() !== standbyHintUrl)
            f_setMaskHint(standbyHintUrl)
        if (loaderMaskHint.item)
            loaderMaskHint.item.f_start(entering)
    }
    // Leaving stand-by: the wait screen lets go of the hint loader unless
    // another hint took it meanwhile.
    function f_standbyWaitDone() {
        if (loaderMaskHint.source.toString() === standbyHintUrl)
            f_clearMaskHint()
    }
    // ---- end panel keys and main screen: operations ----
    // ---- views, cameras, outputs: operations ----
    // A new output format is being set: the output hint shows until the
    // device confirms it, or until the time-out.
    function f_startOutputSetting() {
        isOutputSetting = true
        outputSettingTimer.restart()
    }
    // Back to the main screen after a view was saved (full-screen preview
    // when asked), as the MENU key goes there.
    function f_returnToMainAfterSave(fullPreview) {
        pageList = []
        f_loadMenu(mainFormUrl)
        vexauiproc.uiprocDealSdk.setZentarcPopMode(2)
        if (fullPreview)
            f_showOverlayFull(1)
        else
            f_showOverlay()
    }
    // ---- end views, cameras, outputs: operations ----

    function f_RecordBtnClick(on) {
        recordCheck = on === undefined ? !recordCheck : on
        vexauiproc.uiprocDealSdk.setRecordEnable(recordCheck, resolution_W, resolution_H)
        if (recordCheck) {
            vexauiproc.uiprocDealRecord.startRecordTime()
        } else {
            vexauiproc.uiprocDealRecord.stopRecordTime(true)
            f_showUdiskHint()
        }
    }
    function f_StremBtnClick(on) {
        streamCheck = on === undefined ? !streamCheck : on
        var v = vexauiproc
        v.uiprocDealSdk.setStreamEnable(streamCheck)
        if (streamCheck) {
            streamList = v.uiprocSys.getUseStreamConfig()
            v.uiprocDealStream.setStreamUrlList(streamList)
            v.uiprocDealStream.startStreamTime()
            return
        }
        var streamed = v.uiprocDealStream.getStreamTime()
        v.uiprocDealStream.stopStreamTime()
        if (gVersionType !== UiprocEnum.E_VT_CUSTOM_QRV)
            return
        if (streamed < 5)
            f_showQRDialog(qsTr("Warning"), qsTr("Stream time < 5s!"))
        else
            f_showQRDialog()
    }

    // ---- views ----

    function f_sceneLoopStep() {
        var sys = vexauiproc.uiprocSys
        var r = ShellRules.sceneLoopNext(loadViewIndex, function (i) { return sys.getSceneImage(i) !== "" })
        loadViewIndex = r.index
        if (r.load < 0)
            return
        vexauiproc.uiprocCommu.setCurrSceneIndex(r.load)
        isEdited = false
        vexauiproc.uiprocCommu.getCurrSceneIndex()
        loadViewIndex = r.load
    }
    function f_markEdited() {
        if (!isLoadSceneing)
            isEdited = true
    }
    function f_storeAndZeroEffect() {
        var t = vexauiproc.uiprocTrans
        t.setEffectModeConfig(effectMode)
        t.setEffectTimeConfig(effectTime)
        t.setWorkModel(0)
        t.setEffectTime(0)
    }
    function f_restoreEffect() {
        var t = vexauiproc.uiprocTrans
        var m = t.getEffectModeConfig()
        var s = t.getEffectTimeConfig()
        if (m !== -1)
            t.setWorkModel(m)
        if (s !== -1)
            t.setEffectTime(s * 100)
    }

    // ---- temperature ----

    function f_onDevTemp(t) {
        currentDevTemp = Number(t).toFixed(1)
        var r = ShellRules.tempStep(tempCounter, t)
        if (r.fanAuto) {
            vexauiproc.uiprocSys.setFan(4)
            gFanIndex = 4
        }
        if (r.clearFlash)
            gTempWarnFlash = false
        if (r.warn) {
            messageBox.f_messageOkText(qsTr("Waring"),
                                       qsTr("The temperature is too high.\n Please check whether the fan is damaged！"))
            gTempWarnFlash = true
        }
        tempCounter = r.counter
    }

    // ---- pop-ups, text fields, hint mask ----

    function f_formChanged() {
        gIsFormChanging = true
        formChangeTimer.restart()
    }
    function f_getCurrentTextField(field) { currentTextField = field }
    function f_fieldState(f) {
        return { text: f.text, selStart: f.selectionStart, selEnd: f.selectionEnd, cursor: f.cursorPosition }
    }
    function f_typeToCurrentField(ch) {
        var f = currentTextField
        if (!f)
            return false
        if (ch === "." && f.isIPSet) {
            if (f.ipOwner)
                f.ipOwner.f_nextPart()
            return false
        }
        var top = f.validator && f.validator.top !== undefined ? f.validator.top : undefined
        var r = ControlRules.typeChar(f_fieldState(f), ch, f.isIPSet === true, top)
        if (r.changed) {
            f.text = r.text
            f.cursorPosition = r.cursor
        }
        return r.changed
    }
    function f_deleteCurrentField() {
        var f = currentTextField
        if (!f)
            return false
        var r = ControlRules.deleteChar(f_fieldState(f))
        if (r.changed) {
            f.text = r.text
            f.cursorPosition = r.cursor
        }
        return r.changed
    }
    readonly property var waitingHints: ["qrc:/Public/PublicUpdateHint.qml", "qrc:/Public/PublicFactoryHint.qml",
                                          "qrc:/Public/PublicOutputSetHint.qml"]
    function f_setMaskHint(url) {
        loaderMaskHint.source = url
        isWaiting = waitingHints.indexOf(url) >= 0
    }
    function f_clearMaskHint() {
        if (isUpgrading) {
            f_setMaskHint("qrc:/Public/PublicUpdateHint.qml")
            return
        }
        f_setMaskHint("")
    }
    function f_showUdiskHint() {
        if (gIsStandBy || isUpgrading)
            return
        f_setMaskHint("qrc:/Public/PublicUdiskHint.qml")
    }
    function f_udiskHintDone() {
        if (loaderMaskHint.source.toString() === "qrc:/Public/PublicUdiskHint.qml")
            f_clearMaskHint()
    }
    function f_showQRDialog(title, text) {
        f_setMaskHint("qrc:/Public/DialogShowQRCode.qml")
        if (title !== undefined && loaderMaskHint.item)
            loaderMaskHint.item.f_showText(title, text)
    }

    // ---- start-up ----

    function f_startup() {
        var sys = vexauiproc.uiprocSys
        gIsVersionOstra = sys.isDeviceForNDI()
        sys.getVersionType()
        mLayerInfo.layerPstArr = [vexauiproc.uiprocScene.getLayerParamFromModel(UiprocEnum.E_LAYER_LAYERA),
                                  vexauiproc.uiprocScene.getLayerParamFromModel(UiprocEnum.E_LAYER_LAYERB)]
        vexauiproc.uiprocGetImageShareData.getShareImageAllData()
        vexauiproc.uiprocMcu.connectBIZ()
        for (var i = 0; i < linkedObjects.length; ++i)
            linkedObjects[i].bizConnect()
        gFanIndex = sys.getFan()
        screenBright = sys.getDisplayBrightness()
        keyBright = sys.getKeyBrightness()
        tbarTop = sys.getTbarTop()
        tbarBottom = sys.getTbarBottom()
        devVersion = sys.getDevVersion()
        waitTime = sys.getWaitTime()
        gIsTavi = devVersion === 1 || Qt.platform.os === "windows"
        lastPIPMode = vexauiproc.uiprocSwitch.getPIPmodelConfig()
        ptzIpList = sys.getPTZConfig().slice(1)
        sys.cleanUpdatePath()
        vexauiproc.uiprocDealSdk.getSDKVersion()
        gIsStandBy = sys.getStandBy()
        isShowAllPreview = true
        if (startupAuto)
            startupTimer.start()
        uiProc.initLedConnect(gVersionType)
    }
    readonly property var linkedObjects: [vexauiproc.uiprocSys, vexauiproc.uiprocSwitch, vexauiproc.uiprocAudio,
        vexauiproc.uiprocTrans, vexauiproc.uiprocInput, vexauiproc.uiprocOutput, vexauiproc.uiprocCommu,
        vexauiproc.uiprocLogo, vexauiproc.uiprocScene, vexauiproc.uiprocAnswerWeb,
        vexauiproc.uiprocDealKeyBoard, vexauiproc.uiprocLedSet, vexauiproc.uiprocDealDevContol]

    function f_startupTick() {
        workTime += 1
        var v = vexauiproc
        var sys = v.uiprocSys
        var i
        switch (workTime) {
        case 1:
            var img = v.uiprocGetImageShareData
            img.getShareImageData()
            img.getShareImageDataSub()
            img.getShareImageDataSub1()
            img.getShareImageDataSub2()
            img.getShareImageDataSub3()
            img.getShareImageDataSub4()
            img.getShareImageDataSub5()
            var parsed = ShellRules.parseLayerConfig(v.uiprocSwitch.getLayerConfig())
            f_setLayerList(parsed.layers)
            v.uiprocSwitch.setPIPLayer(parsed.layers[ShellRules.layerB] === 2 ? 1 : 0)
            v.uiprocSwitch.getPIPmodel()
            v.uiprocOutput.getOutputFormat()
            v.uiprocTrans.getWorkModel()
            v.uiprocSwitch.getTBarValue()
            v.uiprocScene.getAllPstLayerParam()
            v.uiprocMcu.f_getSNToolVerSion()
            v.uiprocMcu.getVexaSn()
            v.uiprocScene.getSceneControlTime()
            v.uiprocScene.getSceneControlOnOff()
            v.uiprocCommu.getCurrSceneIndex()
            v.uiprocDealKeyBoard.getButtonColor(255)
            v.uiprocDealSdk.setRecordEnable(recordCheck, resolution_W, resolution_H)
            v.uiprocCommu.getDskPara()
            break
        case 2:
            delayEnable = true
            var p = v.uiprocOutput.getSteamParam()
            v.uiprocDealSdk.setRtmpParams(0, 0, p.birate, 1920, 1080, 60, 30, p.rotation, 0)
            streamCheck = v.uiprocDealSdk.getStreamEnable()
            v.uiprocDealKeyBoard.setButtonColorByIndex(UiprocEnum.E_KEY_ONAIR, streamCheck ? "#FF0000" : "#FFFFFF")
            v.uiprocSwitch.setRecordTimeStart(UiprocEnum.E_PVW_SWITCH_STOP, UiprocEnum.E_PVW_SWITCH_STREAM)
            gUdiskExit = v.uiprocDealSdk.td_getUdiskExist()
            v.uiprocPublic.initPath(gUdiskExit)
            break
        case 3:
            sys.initNtpdService()
            sys.setDisplayBrightness(screenBright)
            isLayerClickEnable = true
            break
        case 4:
            v.uiprocScene.getAllMediaLayerParam()
            break
        case 5:
            var a = v.uiprocAudio
            a.getAudioBarType()
            for (i = 0; i <= 10; ++i) {
                if (i <= 3)
                    a.getAFVOnoff(i)
                a.getAudioVolumn(i)
            }
            a.getAudioMixChannel(0)
            a.getAudioMixChannel(1)
            if (gIsTavi) {
                a.getAudioOnOff(6)
                a.getAudioOnOff(4)
                a.getAudioOnOff(8)
                a.getAudioOnOff(5)
            }
            a.getAudioOnOff(8)
            a.getAudioOnOff(9)
            a.getAudioOnOff(10)
            a.getHDMIOnoff(0)
            a.getHDMIOnoff(1)
            a.getAudioDelay(5)
            a.getAudioDelay(0)
            sys.getDevTemp()
            sys.setSDKInitTime(8)
            var usb2 = sys.getUsb2Mode()
            if (usb2 !== 0)
                sys.setUsb2Mode(usb2)
            break
        case 6:
            sys.setDeviceBaseInfoByKey("VER", ulmVersion)
            sys.startSystemWorkTime()
            break
        case 10:
            var types = [], focus = []
            for (i = 0; i < ptzIpList.length; ++i) {
                v.uiprocCommu.setCameraIndex(i)
                v.uiprocCommu.initCameraTimes(ptzIpList[i], i + 1)
            }
            for (i = 0; i < ptzIpList.length; ++i) {
                types.push(sys.getPTZTypeByIndex(i))
                focus.push(sys.getPTZFocusByIndex(i))
            }
            ptzTypeList = types
            ptzFocusList = focus
            break
        case 15:
            if (sys.checkFactoryReset()) {
                v.uiprocSwitch.setPIPmodel(19, true)
                v.uiprocSwitch.setSwitchMode(0, 1)
                v.uiprocSwitch.setPIPmodel(19, true)
                v.uiprocLogo.setBackGroundOnoff(0, true)
                v.uiprocLogo.initDefultBG()
            }
            break
        case 31:
            startupTimer.stop()
            sys.getNetStatus()
            break
        }
    }

    visible: true
    title: "deskui"
    width: isLinux ? 1920 : 1900
    height: Screen.height === 1152 ? 1152 : 1080
    minimumWidth: isLinux ? 1920 : 1900
    minimumHeight: 1080
    color: "#FF0F0F0F"
    flags: isLinux ? (Qt.Window | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint) : Qt.Window

    onIsShowAllPreviewChanged: f_applyOverlay()
    onLanguageTypeChanged: trFlagChanged()
    onIsUpgradingChanged: {
        if (isUpgrading)
            f_setMaskHint("qrc:/Public/PublicUpdateHint.qml")
        else
            f_clearMaskHint()
    }
    onIsFactoringChanged: {
        if (isFactoring)
            f_setMaskHint("qrc:/Public/PublicFactoryHint.qml")
        else
            f_clearMaskHint()
    }
    onIsOutputSettingChanged: {
        if (isOutputSetting) {
            if (loaderMaskHint.source.toString() === "")
                f_setMaskHint("qrc:/Public/PublicOutputSetHint.qml")
        } else {
            f_clearMaskHint()
        }
    }
    onLayerListChanged: f_markEdited()
    onLayerAXChanged: f_markEdited()
    onLayerAYChanged: f_markEdited()
    onLayerAWChanged: f_markEdited()
    onLayerAHChanged: f_markEdited()
    onLayerBXChanged: f_markEdited()
    onLayerBYChanged: f_markEdited()
    onLayerBWChanged: f_markEdited()
    onLayerBHChanged: f_markEdited()
    onLayerPstAChanged: f_pstInputChanged(ShellRules.layerA, layerPstA)
    onLayerPstBChanged: f_pstInputChanged(ShellRules.layerB, layerPstB)
    function f_pstInputChanged(layer, input) {
        f_markEdited()
        if (!publicForm.isMainForm)
            return
        f_Key_F_ColorSet()
        if (layerList[layer] === 2)
            vexauiproc.uiprocSys.setPTZConfig(input + 1, ptzIpList)
    }

    Component.onCompleted: f_startup()
    Component.onDestruction: {
        vexauiproc.uiprocMcu.disconnectBIZ()
        for (var i = 0; i < linkedObjects.length; ++i)
            linkedObjects[i].bizDisconnect()
    }

    Vexauiproc { id: vexauiproc }
    UiprocMain { id: uiProc }

    // The layer data: one parameter record per window and picture layer.
    QtObject {
        id: mLayerInfo
        property var layerPstArr: [{}, {}]
        property var layerBg: ({})
        property var layerLogo: ({})
        property var layerStill: ({})
    }

    // Colours shared by the pages.
    QtObject {
        id: publicColor
        property color background: "#FF0F0F0F"
        property color tile: "#FF23292B"
        property color button: "#FF303437"
        property color buttonDisabled: "#25282B"
        property color textDisabled: "#FF5C6873"
        property color green: "#00B578"
        property color selected: "#0000FF"
        property color focus: "#45FFD1"
        property color statusText: "#FFBEBEBE"
    }

    // Page flags and the media page opener.
    QtObject {
        id: publicForm
        readonly property string m: mainWindow.currentMenuForm
        readonly property string b: mainWindow.currentBgForm
        readonly property bool isMainForm: m === "qrc:/MainForm.qml"
        readonly property bool isMenuForm: m === "qrc:/MenuForm.qml"
        readonly property bool isAudioForm: m === "qrc:/MenuForm_Audio.qml"
        readonly property bool isBlueToothForm: m === "qrc:/MenuForm_BlueTooth.qml"
        readonly property bool isCutoutForm: m === "qrc:/MenuForm_Cutout.qml"
        readonly property bool isEffectForm: m === "qrc:/MenuForm_Effect.qml"
        readonly property bool isEffectSelectForm: m === "qrc:/MenuForm_Effect_Select.qml"
        readonly property bool isOutputForm: m === "qrc:/MenuForm_Output.qml"
        readonly property bool isRecordForm: m === "qrc:/MenuForm_Output_Record.qml"
        readonly property bool isResolutionForm: m === "qrc:/MenuForm_Output_Resolution.qml"
        readonly property bool isSourceForm: m === "qrc:/MenuForm_Output_Source.qml"
        readonly property bool isStreamForm: m === "qrc:/MenuForm_Output_Stream.qml"
        readonly property bool isPipForm: m === "qrc:/MenuForm_PIP.qml"
        readonly property bool isPipSettingForm: m === "qrc:/MenuForm_PIP_Setting.qml"
        readonly property bool isPreviewForm: m === "qrc:/MenuForm_Preview.qml"
        readonly property bool isPTZForm: m === "qrc:/MenuForm_PTZ.qml"
        readonly property bool isSceneForm: m === "qrc:/MenuForm_Scene.qml"
        readonly property bool isSceneSaveForm: m === "qrc:/MenuForm_SceneSave.qml"
        readonly property bool isSettingForm: m === "qrc:/MenuForm_Setting.qml"
        readonly property bool isDateTimeForm: m === "qrc:/MenuForm_Setting_DateTime.qml"
        readonly property bool isFactoryForm: m === "qrc:/MenuForm_Setting_Factory.qml"
        readonly property bool isFanForm: m === "qrc:/MenuForm_Setting_Fan.qml"
        readonly property bool isNetWorkForm: m === "qrc:/MenuForm_Setting_Network.qml"
        readonly property bool isTbarCorrectForm: m === "qrc:/MenuForm_Setting_TBar.qml"
        readonly property bool isUpdateForm: m === "qrc:/MenuForm_Setting_Update.qml"
        readonly property bool isVersionForm: m === "qrc:/MenuForm_Setting_Version.qml"
        readonly property bool isVideoPlayerForm: m === "qrc:/MenuForm_VideoPlayer.qml"
        readonly property bool isVFAForm: m === "qrc:/MenuForm_Setting_VFA.qml"
        readonly property bool isLEDForm: m === "qrc:/MenuForm_Setting_LED.qml"
        readonly property bool isBgVideoPlayForm: b === "qrc:/MenuForm_VideoPlayer.qml"
        readonly property bool isBgMaterialForm: b === "qrc:/MenuForm_Material.qml"
        readonly property bool isBgShowAllPreviewForm: b === "qrc:/MainFormPvw.qml"
        readonly property bool isBgVFAForm: b === "qrc:/MenuForm_VFA.qml"
        // Knob focus of the menu levels.
        property int menuFormSelIndex: 0
        property int menuFormSecondSelIndex: 0
        property int menuFormThirdSelIndex: 0

        // Opens the page of a media kind in the full-screen loader.
        function f_loadMaterialForm(kind) {
            var input = vexauiproc.uiprocInput
            var url = "", material = -1
            if (kind === UiprocEnum.E_SIGNAL_VIDEO1) {
                url = "qrc:/MenuForm_VideoPlayer.qml"
                input.setSignalSource(UiprocEnum.E_SIGNAL_MEDIA, UiprocEnum.E_SIGNAL_VIDEO1)
            } else if (kind === UiprocEnum.E_SIGNAL_STILL) {
                url = "qrc:/MenuForm_Material.qml"
                material = UiprocEnum.E_METERIAL_STILL
            } else if (kind === UiprocEnum.E_SIGNAL_BACKGROUND) {
                url = "qrc:/MenuForm_Material.qml"
                material = UiprocEnum.E_METERIAL_BG
            } else if (kind === UiprocEnum.E_SIGNAL_LOGO) {
                url = "qrc:/MenuForm_Material.qml"
                material = UiprocEnum.E_METERIAL_LOGO
            } else if (kind === UiprocEnum.E_SIGNAL_NDI) {
                url = "qrc:/MenuForm_Material.qml"
                material = UiprocEnum.E_METERIAL_NDI
                input.setSignalSource(UiprocEnum.E_SIGNAL_MEDIA, UiprocEnum.E_SIGNAL_NDI)
            } else if (kind === UiprocEnum.E_SIGNAL_AUDIO) {
                url = "qrc:/MenuForm_AudioPlayer.qml"
            } else if (kind === UiprocEnum.E_SIGNAL_REPLAY) {
                url = "qrc:/MenuForm_VideoReplay.qml"
            }
            if (url === "")
                return
            if (mainWindow.isShowAllPreview)
                mainWindow.isShowAllPreview = false
            loaderBackground.source = url
            loaderBackground.visible = true
            if (material >= 0 && loaderBackground.item && typeof loaderBackground.item.f_init === "function")
                loaderBackground.item.f_init(material)
        }
    }

    // ---- timers ----

    Timer {
        id: startupTimer
        interval: 1000
        repeat: true
        onTriggered: mainWindow.f_startupTick()
    }
    // The multiview overlay comes back after waitTime seconds on the main
    // screen (never below 15).
    Timer {
        id: overlayTimer
        interval: Math.max(15, mainWindow.waitTime) * 1000
        running: publicForm.isMainForm && mainWindow.waitTime >= 15 && !mainWindow.isShowAllPreview
                 && !mainWindow.gLayerMoving
        onTriggered: {
            if (mainWindow.currentBgForm !== "") {
                restart()
                return
            }
            vexauiproc.uiprocDealSdk.setZentarcPopMode(2)
            mainWindow.isShowAllPreview = true
            if (loaderBackground.item && typeof loaderBackground.item.f_autoPreviewMode === "function")
                loaderBackground.item.f_autoPreviewMode()
        }
    }
    Timer {
        id: sceneLoopTimer
        interval: Math.max(1, mainWindow.sceneLoopTime) * 1000
        repeat: true
        running: mainWindow.sceneLoopFlag
        onTriggered: mainWindow.f_sceneLoopStep()
    }
    Timer {
        id: tbarRereadTimer
        interval: 250
        onTriggered: {
            mainWindow.isFirstReadLayer = true
            vexauiproc.uiprocSwitch.getPIPmodel()
            vexauiproc.uiprocScene.getAllPstLayerParam()
            if (!publicForm.isBgMaterialForm)
                vexauiproc.uiprocScene.getAllMediaLayerParam()
            mainWindow.f_setBackupSignalLedOff()
        }
    }
    Timer {
        id: layerParamTimer
        interval: 200
        onTriggered: mainWindow.f_requestSelectedLayerParam()
    }
    Timer {
        id: formChangeTimer
        interval: 400
        onTriggered: mainWindow.gIsFormChanging = false
    }

    // ---- back-end signals of the whole interface ----

    Connections {
        target: CodeImage
        function onCallRefreshAllMainImg() {
            mainWindow.gAllMainImgArrived = true
            if (!mainWindow.isShowAllPreview)
                hiddenMultiview.source = "image://MyAllMainCodeImg/" + Math.random()
        }
        function onCallRefreshSubImg() {
            if (mainWindow.currentBgForm === "")
                pgmImage.source = "image://MySubCodeImg/" + Math.random()
        }
    }
    Connections {
        target: vexauiproc.uiprocInput
        function onUpdateInputFormat(format, port) {
            var l = mainWindow.layerList
            if (l[ShellRules.layerA] === 2 && mainWindow.layerPstA === port)
                vexauiproc.uiprocScene.getLayerParam(UiprocEnum.E_LAYER_LAYERA)
            else if (l[ShellRules.layerB] === 2 && mainWindow.layerPstB === port)
                vexauiproc.uiprocScene.getLayerParam(UiprocEnum.E_LAYER_LAYERB)
        }
        function onSigMsgBgUrlEmpty() {
            messageBox.f_messageAutoCancelText(qsTr("Tips"), qsTr("Backup background is empty"))
        }
    }
    Connections {
        target: vexauiproc.uiprocLogo
        function onSigMsgBgUrlEmpty() {
            messageBox.f_messageAutoCancelText(qsTr("Tips"), qsTr("Background url is empty"))
        }
    }
    Connections {
        target: vexauiproc.uiprocOutput
        function onUpdateOutFormat(format, fromDevice) {
            if (!publicForm.isResolutionForm)
                mainWindow.f_setOutFormat(format)
        }
        function onUpdateOutputFormatFinish() {
            mainWindow.isOutputSetting = false
            vexauiproc.uiprocScene.getAllPstLayerParam()
        }
    }
    Connections {
        target: vexauiproc.uiprocMcu
        function onSendMCUVersion(v) { mainWindow.mcuVersion = v }
        function onSendFPGAVersion(v) {
            mainWindow.fpgaVersion = v
            vexauiproc.uiprocAnswerWeb.saveSystemVersion(mainWindow.ulmVersion, mainWindow.mcuVersion,
                                                         mainWindow.fpgaVersion)
        }
        function onSendUpdateFailed() { mainWindow.updateCode = 1 }
    }
    Connections {
        target: vexauiproc.uiprocSys
        function onUpdateNoSystem(type) {
            if (type === 0 || type === 1)
                mainWindow.updateCode = 2
        }
        function onUpdateDeviceInfo(data) {
            if (typeof data === "string")
                mainWindow.serialNumber = data
            else if (data && data.serialNumber !== undefined)
                mainWindow.serialNumber = String(data.serialNumber)
        }
        function onShowIpAddress(ip, mask, gateway, type) {
            mainWindow.devIP = ip
            vexauiproc.uiprocSys.setDeviceBaseInfoByKey("EthernetIP", ip)
        }
        function onShowMacAddress(mac) {
            mainWindow.devMac = mac
            vexauiproc.uiprocAnswerWeb.setmDeviceUUID(mac.replace(/:/g, ""))
        }
        function onUpdateDevTemp(t) { mainWindow.f_onDevTemp(t) }
        function onSigNetStatus(up) {
            if (up && mainWindow.gSystemWorkSeconds < 40) {
                vexauiproc.uiprocAnswerWeb.getBindVerifyCode()
                if (mainWindow.gIsTavi)
                    vexauiproc.uiprocAnswerWeb.getBindStreamUrl()
            }
        }
        function onSigVersionType(type) { mainWindow.gVersionType = type }
        function onUpdateSystemWorkTime(seconds, time) { mainWindow.gSystemWorkSeconds = seconds }
    }
    Connections {
        target: vexauiproc.uiprocTrans
        function onUpdateWorkModel(mode) {
            mainWindow.effectMode = mode
            var stored = vexauiproc.uiprocTrans.getEffectModeConfig()
            // Not while editing on the full-screen program holds the cut.
            if (stored !== -1 && stored !== mode && !mainWindow.sceneLoopFlag && !mainWindow.pgmEffectZeroed) {
                vexauiproc.uiprocTrans.setWorkModel(stored)
                mainWindow.realEffectMode = stored
            }
        }
        function onUpdateEffectTime(t) {
            mainWindow.effectTime = t
            var stored = vexauiproc.uiprocTrans.getEffectTimeConfig()
            if (stored !== -1 && stored !== t && !mainWindow.sceneLoopFlag && !mainWindow.pgmEffectZeroed)
                vexauiproc.uiprocTrans.setEffectTime(stored * 100)
        }
        function onUpdateSetWorkModelFinish(m) { vexauiproc.uiprocSwitch.getLayerABInputInfo() }
    }
    Connections {
        target: vexauiproc.uiprocSwitch
        function onUpdatePstOrPgmPort(pstA, pstB, pgmA, pgmB, currentPst, currentPgm, pgmAOpen, pgmBOpen, pstPIP, pgmPIP) {
            var w = mainWindow
            w.layerPstA = pstA
            w.layerPstB = pstB
            w.layerPgmA = pgmA
            w.layerPgmB = pgmB
            w.layerCurrentPst = currentPst
            w.isLayerPgmAOpen = pgmAOpen
            w.isLayerPgmBOpen = pgmBOpen
            if (w.isFirstReadLayer) {
                if (currentPst === 0 || currentPst === 1) {
                    var list = w.layerList.slice()
                    for (var i = 0; i < list.length; ++i)
                        if (list[i] === 2)
                            list[i] = 1
                    var win = currentPst === 0 ? ShellRules.layerA : ShellRules.layerB
                    if (list[win] >= 1)
                        list[win] = 2
                    w.f_setLayerList(list)
                    if (w.gIsTavi && w.currentLayerIndex < 0)
                        previewView.f_hideFrame()
                }
                w.isTbarTake = false
                w.isFirstReadLayer = false
            }
            var viewLoaded = w.isLoadSceneing
            if (w.isLoadSceneing) {
                w.isLoadSceneing = false
                w.isEdited = false
                w.f_recallViewCameras()
            }
            w.f_Key_F_ColorSet(viewLoaded)
        }
        function onUpdatePIPModel(mode) {
            var w = mainWindow
            if (mode !== 0) {
                vexauiproc.uiprocSwitch.setPIPmodelConfig(mode)
                if (mode < 16 || mode > 19)
                    w.lastPIPMode = mode
            }
            w.layerPIPCheck = mode !== 0
            w.f_setLayerList(ShellRules.pipWindowMarks(mode, w.layerList))
            vexauiproc.uiprocSwitch.getLayerABInputInfo()
        }
        function onUpdatePIPOnOff(index, on) { vexauiproc.uiprocSwitch.getLayerABInputInfo() }
        function onUpdateSetPIPModelFinish(mode) {
            if (!publicForm.isPipSettingForm)
                vexauiproc.uiprocScene.getAllPstLayerParam()
        }
        function onUpdateSetPstInputInfoFinish(channel, index) {
            var l = mainWindow.layerList
            if (l[ShellRules.layerA] === 2)
                vexauiproc.uiprocScene.getLayerParam(UiprocEnum.E_LAYER_LAYERA)
            else if (l[ShellRules.layerB] === 2)
                vexauiproc.uiprocScene.getLayerParam(UiprocEnum.E_LAYER_LAYERB)
        }
        function onUpdateSwitchMode() { tbarRereadTimer.restart() }
        function onUpdateCurrentLayerFull(aFull, bFull) {
            mainWindow.layerAFull = aFull
            mainWindow.layerBFull = bFull
        }
    }
    // Cameras go to their stored positions of the loaded view; with program
    // camera protection only those that feed a preview window that is on
    // and (unless the mode is 0) are not on program.
    function f_recallViewCameras() {
        var protect = vexauiproc.uiprocSys.getPGMPTZProtect()
        for (var i = 0; i < ptzIpList.length; ++i) {
            if (protect) {
                var feedsA = layerList[ShellRules.layerA] >= 1 && layerPstA === i
                var feedsB = layerList[ShellRules.layerB] >= 1 && layerPstB === i
                var onPgm = (isLayerPgmAOpen && layerPgmA === i) || (isLayerPgmBOpen && layerPgmB === i)
                if (!(feedsA || feedsB) || (effectMode !== 0 && onPgm))
                    continue
            }
            vexauiproc.uiprocCommu.setCameraIndex(i)
            vexauiproc.uiprocCommu.takeCameraView(loadViewIndex + 50, ptzIpList[i])
        }
    }
    Connections {
        target: vexauiproc.uiprocAudio
        function onUpdateAudioVolumn(channel, value) {
            var c = channel === 4 && mainWindow.gAudioBarFour ? 3 : channel
            if (c < 0 || c > 10)
                return
            var a = mainWindow.volumeNumArr.slice()
            a[c] = value
            mainWindow.volumeNumArr = a
        }
        function onUpdateAudioMixOnOff(bus, mask, secondMask) {
            var a = (bus === 0 ? mainWindow.valuesCheck0 : mainWindow.valuesCheck1).slice()
            for (var i = 0; i < 8; ++i)
                a[i] = (mask & (1 << i)) !== 0
            a[8] = (secondMask & 1) !== 0
            if (bus === 0)
                mainWindow.valuesCheck0 = a
            else
                mainWindow.valuesCheck1 = a
        }
        function onUpdateAudioAFVOnOff(channel, on) {
            if (channel < 0 || channel > 7)
                return
            var a = mainWindow.afvCheckArr.slice()
            a[channel] = on === 1
            mainWindow.afvCheckArr = a
        }
        function onUpdateAudioOnOff(channel, on) {
            if (channel === 9 || channel === 10) {
                var a = mainWindow.valuesCheck0.slice()
                a[channel] = on === 1
                mainWindow.valuesCheck0 = a
            } else if (mainWindow.gIsTavi && [4, 5, 6, 8].indexOf(channel) >= 0) {
                var b = mainWindow.valuesCheck1.slice()
                b[channel] = on === 1
                mainWindow.valuesCheck1 = b
            }
        }
        function onUpdateHDMIOnOff(output, on) {
            if (output < 0 || output > 1)
                return
            var a = mainWindow.hdmiCheckArr.slice()
            a[output] = on === 1
            mainWindow.hdmiCheckArr = a
        }
        function onUpdateAudioBarType(type) { mainWindow.gAudioBarFour = type === 1 }
    }
    Connections {
        target: vexauiproc.uiprocScene
        function onSigLayerInfo(layerType, info) {
            var w = mainWindow
            if (publicForm.isBgMaterialForm)
                return
            var kinds = {}
            kinds[UiprocEnum.E_LAYER_BG] = [UiprocEnum.E_SIGNAL_BACKGROUND, UiprocEnum.E_KEY_LAYER_1]
            kinds[UiprocEnum.E_LAYER_LOGO] = [UiprocEnum.E_SIGNAL_LOGO, UiprocEnum.E_KEY_LAYER_4]
            kinds[UiprocEnum.E_LAYER_STILL] = [UiprocEnum.E_SIGNAL_STILL, UiprocEnum.E_KEY_LAYER_5]
            var k = kinds[layerType]
            if (!k)
                return
            var sel = info.selIndex === undefined ? 0 : info.selIndex
            if (layerType === UiprocEnum.E_LAYER_BG) {
                w.backgroundIndex = sel
                mLayerInfo.layerBg = info
            } else if (layerType === UiprocEnum.E_LAYER_LOGO) {
                w.logoIndex = sel
                mLayerInfo.layerLogo = info
            } else {
                w.captionIndex = sel
                mLayerInfo.layerStill = info
            }
            vexauiproc.uiprocInput.setSignalSource(k[0], sel + 1)
            if (!w.isLayerIndexChanging) {
                var on = info.onOff === 1
                var list = w.layerList.slice()
                if (list[layerType] !== 2)
                    list[layerType] = on ? 1 : 0
                w.f_setLayerList(list)
                vexauiproc.uiprocDealKeyBoard.setButtonColorByIndex(k[1], on ? "#00FF00" : "#FFFFFF")
            } else {
                w.isLayerIndexChanging = false
                w.f_Key_F_ColorSet()
            }
            var page = loaderMenu.item
            if (page && typeof page.f_updateLayerInfo === "function")
                page.f_updateLayerInfo(layerType, info)
            else
                layerBar.f_updateFrame()
            var overlay = loaderBackground.item
            if (overlay && w.currentBgForm === w.overlayUrl && typeof overlay.f_updateLayerInfo === "function")
                overlay.f_updateLayerInfo(layerType, info)
        }
        function onUpdateSceneControlOnOff(on) {
            var w = mainWindow
            if (on === w.sceneLoopFlag)
                return
            w.sceneLoopFlag = on
            if (on)
                w.f_storeAndZeroEffect()
            else
                w.f_restoreEffect()
        }
        function onUpdateSceneControlTime(t) { mainWindow.sceneLoopTime = t }
    }
    Connections {
        target: vexauiproc.uiprocCommu
        function onUpdateSceneIndex(i) { mainWindow.loadViewIndex = i }
        function onUpdateSetSceneFinish(i) {
            if (publicForm.isSceneForm || publicForm.isSceneSaveForm)
                return
            if (mainWindow.gIsTavi)
                mainWindow.f_setOrloPresetColor()
            mainWindow.isFirstReadLayer = true
            vexauiproc.uiprocSwitch.getPIPmodel()
            vexauiproc.uiprocScene.getAllPstLayerParam()
        }
        function onUpdateLoadSenceFinish(i) {
            if (!mainWindow.sceneLoopFlag || publicForm.isSceneForm || publicForm.isSceneSaveForm)
                return
            if (mainWindow.gIsTavi)
                mainWindow.f_setOrloPresetColor()
            mainWindow.isLoadSceneing = true
            mainWindow.isFirstReadLayer = true
            tbarRereadTimer.restart()
        }
    }
    Connections {
        target: vexauiproc.uiprocAnswerWeb
        function onSigSetStreamAndRecord(on, type) {
            if (type === 0)
                mainWindow.f_RecordBtnClick(on)
            else if (type === 1)
                mainWindow.f_StremBtnClick(on)
        }
        function onSigUpdateSysVersion(version) {
            if (!vexauiproc.uiprocPublic.isUpdateFileExits(version))
                return
            mainWindow.isUpgrading = true
            vexauiproc.uiprocGetImageShareData.stopShareImageData()
            mainWindow.streamCheck = false
            mainWindow.recordCheck = false
            vexauiproc.uiprocSys.start_upgrade_software(version)
        }
        function onSigUpdateStreamList(list) {
            mainWindow.streamList = list
            vexauiproc.uiprocDealStream.setStreamUrlList(list)
        }
        function onSigShowStreamRecordUrl(info) { mainWindow.f_showStreamRecordUrl(info) }
        function onSigShowBindStreamUrl(info) {
            if (mainWindow.gVersionType === UiprocEnum.E_VT_CUSTOM_QRV) {
                vexauiproc.uiprocOutput.setStreamBindUrl(info)
                mainWindow.streamList = [info.rtmp]
                vexauiproc.uiprocSys.setStreamUseConfig(mainWindow.streamList)
                vexauiproc.uiprocDealStream.setStreamUrlList(mainWindow.streamList)
            } else {
                vexauiproc.uiprocOutput.setStreamBindInfo(info)
            }
        }
        function onSigSetDevStandby(on) { mainWindow.f_toggleStandBy() }
    }
    Connections {
        target: vexauiproc.uiprocDealSdk
        function onSigGetUdiskExist(present) { mainWindow.gUdiskExit = present }
    }
    // The shell's key dispatcher (the page on show gets the same events
    // through its page base).
    Connections {
        target: vexauiproc.uiprocDealKeyBoard
        function onUpdateButtonClick(key, type) { mainWindow.f_shellKey(key, type) }
    }
    function f_shellKey(key, type) { panelKeys.f_onKey(key, type) }

    // The replay edition: the record file's QR code and the replay view.
    readonly property string replayQrPath: "/usr/bin/config/replay_qrcode.png"
    function f_showStreamRecordUrl(info) {
        if (gVersionType !== UiprocEnum.E_VT_CUSTOM_QRV)
            return
        if (loaderMaskHint.source.toString() !== "qrc:/Public/DialogShowQRCode.qml")
            f_setMaskHint("qrc:/Public/DialogShowQRCode.qml")
        if (loaderMaskHint.item)
            loaderMaskHint.item.f_setUrl(info.url)
        var v = vexauiproc
        if (v.uiprocSys.getSceneImage(9) !== "") {
            v.uiprocCommu.setCurrSceneIndex(9)
            loadViewIndex = 9
        }
        v.uiprocInput.setSignalStill(8, replayQrPath)
        v.uiprocLogo.logoPngToBin(UiprocEnum.E_METERIAL_STILL, 8, replayQrPath)
        var w = replayQrImage.sourceSize.width
        v.uiprocLogo.setStillPosX(0, Math.max(0, Math.floor((resolution_W - w) / 2)))
        v.uiprocLogo.setStillPosY(1, 300)
        v.uiprocLogo.setStillStyle(0, 8, false)
        v.uiprocLogo.setStillOnoff(0, true)
        v.uiprocSwitch.setSwitchMode(0, 1)
        gIsShowReplayBank = true
        v.uiprocDealKeyBoard.setButtonColorAndTypeByIndex(UiprocEnum.E_KEY_MENU, "#FF0000",
                                                          UiprocEnum.E_LED_LIGHT_FLASH1, true)
        v.uiprocDealKeyBoard.setKeyBoardLock(true)
    }
    // The MENU release in the replay view.
    function f_leaveReplayView() {
        var v = vexauiproc
        v.uiprocSwitch.setSwitchMode(0, 1)
        v.uiprocDealKeyBoard.setButtonColorAndTypeByIndex(UiprocEnum.E_KEY_MENU, "#FFFFFF",
                                                          UiprocEnum.E_LED_LIGHT_OFF, true)
        v.uiprocDealKeyBoard.setKeyBoardLock(false)
        gIsShowReplayBank = false
    }
    Image {
        id: replayQrImage
        visible: false
        source: mainWindow.gVersionType === UiprocEnum.E_VT_CUSTOM_QRV ? "file://" + mainWindow.replayQrPath : ""
    }

    // ---- the screen ----

    Rectangle {
        id: screenArea
        width: 1920
        height: mainWindow.gAllMainImgArrived ? 1080 : mainWindow.height
        anchors.horizontalCenter: parent.horizontalCenter
        color: "#FF0F0F0F"

        Image {
            anchors.fill: parent
            source: publicForm.isMainForm || publicForm.isMenuForm ? "qrc:/pic/pic/backgroundNew2.png"
                                                                    : "qrc:/pic/pic/backgroundNew.png"
        }
        MainFormLayerBar {
            id: layerBar
            x: 20
            y: 20
        }
        FlatMainPstForm {
            id: previewView
            x: 320
            y: 20
            MouseArea {
                anchors.fill: parent
                onClicked: if (loaderMenu.item && typeof loaderMenu.item.f_clickPreviewArea === "function")
                               loaderMenu.item.f_clickPreviewArea(0)
            }
            Connections {
                target: CodeImage
                function onCallRefreshMainImg() {
                    if (mainWindow.currentBgForm === "")
                        previewView.f_refresh()
                }
            }
        }
        Image {
            id: pgmImage
            x: 320
            y: previewView.y + previewView.height + 40
            width: 744
            height: 420
            cache: false
            source: "qrc:/pic/pic/mainform/main_pst_default.png"
            MouseArea {
                anchors.fill: parent
                onClicked: if (loaderMenu.item && typeof loaderMenu.item.f_clickPreviewArea === "function")
                               loaderMenu.item.f_clickPreviewArea(1)
                onPressAndHold: mainWindow.f_loadMenu("qrc:/MenuForm_Effect_Select.qml")
            }
        }
        Image {
            id: hiddenMultiview
            visible: false
            cache: false
        }
        Loader {
            id: loaderMenu
            x: previewView.x + previewView.width + 66
            y: previewView.y + 10
            width: 748
            height: 860
            onSourceChanged: mainWindow.f_onMenuSource()
        }
        MainFormStatusBar {
            id: statusBar
            x: 20
            y: screenArea.height - height - 34
        }

        // Navigation: home, source and settings on the main screen and the
        // main menu; home, back, next and settings elsewhere.
        Row {
            id: navMain
            visible: publicForm.isMainForm || publicForm.isMenuForm
            x: loaderMenu.x
            y: loaderMenu.y + loaderMenu.height + 14
            spacing: (748 - 3 * 222) / 2
            FlatButton { id: homeButton; width: 222; height: 130; showModel: 1; imagePath: "qrc:/pic/pic/img_MenuBtn.png"; backColor: "transparent"; onClick: mainWindow.f_homeClick() }
            FlatButton { id: sourceButton; width: 222; height: 130; showModel: 1; imagePath: "qrc:/pic/pic/img_EditBtn.png"; backColor: "transparent"; onClick: mainWindow.f_sourceClick() }
            FlatButton { id: settingButton; width: 222; height: 130; showModel: 1; imagePath: "qrc:/pic/pic/img_MenuBtnSet.png"; backColor: "transparent"; onClick: mainWindow.f_settingClick() }
        }
        Item {
            id: navPage
            visible: !navMain.visible
            x: loaderMenu.x + (748 - 595) / 2
            y: loaderMenu.y + loaderMenu.height + 14
            width: 595
            height: 130
            FlatButton { x: 0; width: 130; height: 130; showModel: 1; imagePath: "qrc:/pic/pic/img_MenuBtn.png"; backColor: "transparent"; onClick: mainWindow.f_homeClick() }
            FlatButton { x: 465; width: 130; height: 130; showModel: 1; imagePath: "qrc:/pic/pic/img_MenuBtnSet.png"; backColor: "transparent"; onClick: mainWindow.f_settingClick() }
            FlatButton { x: 170; y: 5; width: 120; height: 120; showModel: 1; enabled: !mainWindow.gIsTavi; imagePath: "qrc:/pic/pic/imgBack_big.png"; backColor: "transparent"; onClick: mainWindow.f_menuClick(0) }
            FlatButton { x: 305; y: 5; width: 120; height: 120; showModel: 1; enabled: !mainWindow.gIsTavi; imagePath: "qrc:/pic/pic/imgNext_big.png"; backColor: "transparent"; onClick: mainWindow.f_menuClick(1) }
            // On the second model the arrows are covered.
            Rectangle { visible: mainWindow.gIsTavi; x: 160; width: 275; height: 130; color: "#FF0F0F0F"; MouseArea { anchors.fill: parent } }
        }
    }

    // ---- over everything ----

    Loader {
        id: loaderBackground
        anchors.fill: parent
        visible: false
        onSourceChanged: mainWindow.currentBgForm = source.toString()
    }
    // ---- panel keys and main screen: items ----
    LockMask {
        anchors.fill: parent
        z: 5
    }
    PanelKeys { id: panelKeys }
    KeyFunction { id: keyFunction }
    // The logo, background and still switched on or off.
    Connections {
        target: vexauiproc.uiprocLogo
        function onUpdateLogoOnOff(bus, on) { mainWindow.f_layerSwitched(ShellRules.layerLogo, on) }
        function onUpdateStillOnOff(bus, on) { mainWindow.f_layerSwitched(ShellRules.layerStill, on) }
        function onUpdateBackGroundOnOff(bus, on) { mainWindow.f_layerSwitched(ShellRules.layerBg, on) }
    }
    // ---- end panel keys and main screen: items ----
    // ---- factory test ----
    TestForm {
        id: testForm
        z: 8
    }
    // ---- end factory test ----
    // ---- views, cameras, outputs: items ----
    // Without the device's confirmation the output hint ends after a
    // while, so the screen is never held for good.
    Timer {
        id: outputSettingTimer
        interval: 20000
        running: mainWindow.isOutputSetting
        onTriggered: {
            console.warn("the output format was not confirmed in time; the output hint ends")
            mainWindow.isOutputSetting = false
        }
    }
    // ---- end views, cameras, outputs: items ----
    MenuForm_MessageBox {
        id: messageBox
        z: 10
    }
    FlatListView {
        id: cmbListView
        z: 11
    }
    MouseArea {
        anchors.fill: parent
        z: 19
        visible: loaderMaskHint.status === Loader.Ready
    }
    Loader {
        id: loaderMaskHint
        z: 20
        anchors.centerIn: parent
    }
}
