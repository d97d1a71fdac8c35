// The base of every page: it takes the panel's events while the page is the
// one on show and hands each key group to its own handler. A page overrides
// only the handlers it needs; every handler does nothing here, except the
// menu knob, which moves the knob focus list (second model) or the page
// index. Pop-ups built on it take the events while they are visible.
//
// It also holds the two ways value pages step a value with held keys:
// timed repeat (f_repeatPress / f_repeatRelease) and hold events
// (f_holdPress / f_holdEvent / f_holdRelease).
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "../../Public/ControlRules.js" as ControlRules

Rectangle {
    id: pageForm

    // A full-screen page (in the shell's full-screen loader).
    property bool isBgForm: false
    // A pop-up: takes the events while it is visible.
    property bool isPopup: false
    readonly property bool keyActive: {
        if (mainWindow.isWaiting || mainWindow.gIsFactoryTest)
            return false
        if (isPopup)
            return visible
        if (isBgForm)
            return loaderBackground.item === pageForm
        return loaderMenu.item === pageForm && (mainWindow.currentBgForm === ""
                || mainWindow.currentBgForm === mainWindow.overlayUrl)
    }
    // Pages under an open pop-up leave the knobs and ENTER to it.
    readonly property bool knobActive: keyActive && (isPopup || !mainWindow.isShowSubForm)

    property int currentPageIndex: 0
    property int maxPageCount: 8
    // The knob focus list, built on the second model only.
    property var keyItemArray: []
    property int keyItemIndex: 0
    property var keyItemObj: null

    // Timed repeat.
    property int repeatCount: 0
    property int repeatDir: 0
    property var repeatStepFn: null
    property var repeatSendFn: null
    // Hold events.
    property int holdStepValue: 1
    property int holdDir: 0
    property var holdStepFn: null
    property var holdSendFn: null

    // Panel keys: (key, type), type 1 press, 2 release, 4/8/16 held.
    function f_btnLayerClicked(key, type) {}
    function f_btnAudio_Mute_Clicked(key, type) {}
    function f_btnAudio_Monitor_Clicked(key, type) {}
    function f_btnF_Clicked(key, type) {}
    function f_btnUPClicked(key, type) {}
    function f_btnDownClicked(key, type) {}
    function f_btnOnairClicked(key, type) {}
    function f_btnMenulicked(key, type) {}
    function f_btnTbar_Top_Clicked(key, type) {}
    function f_btnTbar_Bottom_Clicked(key, type) {}
    function f_btnHDMIClicked(key, type) {}
    function f_btnZOOM_OUT_Clicked(key, type) {}
    function f_btnZOOM_IN_Clicked(key, type) {}
    function f_btnEnterClicked(key, type) {}
    function f_btnAFVClicked(key, type) {}
    function f_btnViewClicked(key, type) {}
    function f_btnPIPClicked(key, type) {}
    function f_btnChromaClicked(key, type) {}
    function f_btnKeyAClicked(key, type) {}
    function f_btnKeyBClicked(key, type) {}
    function f_btnCustomClicked(key, type) {}
    function f_btnPGMClicked(key, type) {}
    function f_btnPGM_BG_Clicked(key, type) {}
    function f_btnPGM_Still_Clicked(key, type) {}
    function f_btnPGM_Logo_Clicked(key, type) {}
    function f_btnPGM_Ftb_Clicked(key, type) {}
    function f_btnCutClicked(key, type) {}
    function f_btnPSTClicked(key, type) {}
    function f_btnPST_BG_Clicked(key, type) {}
    function f_btnPST_Still_Clicked(key, type) {}
    function f_btnPST_Logo_Clicked(key, type) {}
    function f_btnPST_Ftb_Clicked(key, type) {}
    function f_btnTakeClicked(key, type) {}
    function f_btnDurationClicked(key, type) {}
    function f_btnEffectClicked(key, type) {}
    function f_btnRecordClicked(key, type) {}
    function f_btnEnter_FocusClicked(key, type) {}
    // Second model: acts on the release alone, by activating the focused
    // item, unless a pop-up has just changed.
    function f_btnEnter_Tavi_Clicked(type) {
        if (type !== 2 || !mainWindow.gIsTavi || mainWindow.gIsFormChanging)
            return
        f_activateFocused()
    }
    // Knobs: (value), the count of steps.
    function f_knobMenuLeftClicked(value) { f_knobMove(-value) }
    function f_knobMenuRightClicked(value) { f_knobMove(value) }
    function f_knobFocusLeftClicked(value) {}
    function f_knobFocusRightClicked(value) {}
    function f_KnobAudioClicked(key, value) {}
    function f_btnTbarClicked(value) {}
    function f_btn_Bar_XY_Clicked(type, x, y) {}

    function f_knobMove(delta) {
        if (mainWindow.gIsTavi && keyItemArray.length > 0)
            f_setKeyItemIndex(ControlRules.wrap(keyItemIndex, delta, keyItemArray.length))
        else
            currentPageIndex = ControlRules.wrap(currentPageIndex, delta, maxPageCount)
    }
    function f_setKeyItemIndex(i) {
        if (keyItemArray.length === 0)
            return
        keyItemIndex = ControlRules.wrap(i, 0, keyItemArray.length)
        keyItemObj = keyItemArray[keyItemIndex]
        if (keyItemObj && keyItemObj.forceActiveFocus)
            keyItemObj.forceActiveFocus()
    }
    function f_activateFocused() {
        var o = keyItemObj
        if (!o)
            return
        if (typeof o.f_keyActivate === "function")
            o.f_keyActivate()
        else if (typeof o.click === "function")
            o.click()
    }

    // Timed repeat: stepFn(delta) changes the value by delta units (the
    // page scales a unit: 1, or a tenth on the transition time); sendFn()
    // sends it on the release.
    function f_repeatPress(dir, stepFn, sendFn) {
        repeatDir = dir
        repeatCount = 0
        repeatStepFn = stepFn
        repeatSendFn = sendFn
        stepFn(dir * ControlRules.repeatStep(0))
        repeatTimer.interval = 300
        repeatTimer.restart()
    }
    function f_repeatRelease() {
        if (!repeatTimer.running && repeatStepFn === null)
            return
        repeatTimer.stop()
        var send = repeatSendFn
        repeatStepFn = null
        repeatSendFn = null
        if (send)
            send()
    }
    // Hold events: a press steps by 1, each hold of type 4, 8 or 16 first
    // enlarges the step by 5, 10 or 20; the value goes out 300 ms after the
    // release.
    function f_holdPress(dir, stepFn, sendFn) {
        holdDir = dir
        holdStepValue = 1
        holdStepFn = stepFn
        holdSendFn = sendFn
        holdSendTimer.stop()
        stepFn(dir)
    }
    function f_holdEvent(type) {
        if (!holdStepFn)
            return
        holdStepValue = ControlRules.holdStep(holdStepValue, type)
        holdStepFn(holdDir * holdStepValue)
    }
    function f_holdRelease() {
        holdStepValue = 1
        if (holdSendFn)
            holdSendTimer.restart()
    }
    function f_knobValueStep(count) { return ControlRules.knobStep(count) }

    function f_dispatchKey(key, type) {
        var K = UiprocEnum
        if (key >= K.E_KEY_LAYER_1 && key <= K.E_KEY_LAYER_6) f_btnLayerClicked(key, type)
        else if (key >= K.E_KEY_AUDIO_MUTE_1 && key <= K.E_KEY_AUDIO_MUTE_6) f_btnAudio_Mute_Clicked(key, type)
        else if (key >= K.E_KEY_AUDIO_MONITOR_1 && key <= K.E_KEY_AUDIO_MONITOR_6) f_btnAudio_Monitor_Clicked(key, type)
        else if (key >= K.E_KEY_F1 && key <= K.E_KEY_F8) f_btnF_Clicked(key, type)
        else if (key === K.E_KEY_UP) f_btnUPClicked(key, type)
        else if (key === K.E_KEY_DOWN) f_btnDownClicked(key, type)
        else if (key === K.E_KEY_ONAIR) f_btnOnairClicked(key, type)
        else if (key === K.E_KEY_MENU) f_btnMenulicked(key, type)
        else if (key === K.E_KEY_TBAR_TOP) f_btnTbar_Top_Clicked(key, type)
        else if (key === K.E_KEY_TBAR_BOTTOM) f_btnTbar_Bottom_Clicked(key, type)
        else if (key >= K.E_KEY_HDMI_1 && key <= K.E_KEY_HDMI_4) f_btnHDMIClicked(key, type)
        else if (key === K.E_KEY_ZOOM_OUT) f_btnZOOM_OUT_Clicked(key, type)
        else if (key === K.E_KEY_ZOOM_IN) f_btnZOOM_IN_Clicked(key, type)
        else if (key === K.E_KEY_ENTER) f_btnEnterClicked(key, type)
        else if (key >= K.E_KEY_AFV_1 && key <= K.E_KEY_AFV_4) f_btnAFVClicked(key, type)
        else if (key >= K.E_KEY_VIEW_1 && key <= K.E_KEY_VIEW_SET) f_btnViewClicked(key, type)
        else if (key >= K.E_KEY_PIP_1 && key <= K.E_KEY_PIP_7) f_btnPIPClicked(key, type)
        else if (key === K.E_KEY_CHROMA) f_btnChromaClicked(key, type)
        else if (key === K.E_KEY_A) f_btnKeyAClicked(key, type)
        else if (key === K.E_KEY_B) f_btnKeyBClicked(key, type)
        else if (key >= K.E_KEY_CUSTOM_1 && key <= K.E_KEY_CUSTOM_10) f_btnCustomClicked(key, type)
        else if (key >= K.E_KEY_PGM_1 && key <= K.E_KEY_PGM_5) f_btnPGMClicked(key, type)
        else if (key === K.E_KEY_PGM_BG) f_btnPGM_BG_Clicked(key, type)
        else if (key === K.E_KEY_PGM_STILL) f_btnPGM_Still_Clicked(key, type)
        else if (key === K.E_KEY_PGM_LOGO) f_btnPGM_Logo_Clicked(key, type)
        else if (key === K.E_KEY_PGM_FTB) f_btnPGM_Ftb_Clicked(key, type)
        else if (key === K.E_KEY_CUT) f_btnCutClicked(key, type)
        else if (key >= K.E_KEY_PST_1 && key <= K.E_KEY_PST_5) f_btnPSTClicked(key, type)
        else if (key === K.E_KEY_PST_BG) f_btnPST_BG_Clicked(key, type)
        else if (key === K.E_KEY_PST_STILL) f_btnPST_Still_Clicked(key, type)
        else if (key === K.E_KEY_PST_LOGO) f_btnPST_Logo_Clicked(key, type)
        else if (key === K.E_KEY_PST_FTB) f_btnPST_Ftb_Clicked(key, type)
        else if (key === K.E_KEY_TAKE) f_btnTakeClicked(key, type)
        else if (key >= K.E_KEY_DURATION_1 && key <= K.E_KEY_DURATION_4) f_btnDurationClicked(key, type)
        else if (key >= K.E_KEY_EFFECT_1 && key <= K.E_KEY_EFFECT_4) f_btnEffectClicked(key, type)
        else if (key === K.E_KEY_RECORD) f_btnRecordClicked(key, type)
        else if (key === K.E_KEY_ENTER_FOCUS) f_btnEnter_FocusClicked(key, type)
        else if (key === K.E_KEY_ENTER_TAVI) f_btnEnter_Tavi_Clicked(type)
    }

    color: "transparent"

    Timer {
        id: repeatTimer
        repeat: true
        onTriggered: {
            if (!pageForm.repeatStepFn) {
                stop()
                return
            }
            interval = 100
            pageForm.repeatCount += 1
            pageForm.repeatStepFn(pageForm.repeatDir * ControlRules.repeatStep(pageForm.repeatCount))
        }
    }
    Timer {
        id: holdSendTimer
        interval: 300
        onTriggered: if (pageForm.holdSendFn) pageForm.holdSendFn()
    }

    Connections {
        target: vexauiproc.uiprocDealKeyBoard
        enabled: pageForm.keyActive
        function onUpdateButtonClick(key, type) {
            var K = UiprocEnum
            // Held panel (lock, T-bar between its ends, replay view): the
            // shell alone answers.
            if (!mainWindow.f_keyAllowed(key, type))
                return
            var knobKey = key === K.E_KEY_ENTER_TAVI || key === K.E_KEY_ENTER_FOCUS
            if (knobKey && !pageForm.knobActive)
                return
            pageForm.f_dispatchKey(key, type)
        }
        function onUpdateButtonKnobMenu(type, value) {
            if (!pageForm.knobActive)
                return
            if (type === 1)
                pageForm.f_knobMenuLeftClicked(value)
            else
                pageForm.f_knobMenuRightClicked(value)
        }
        function onUpdateButtonKnobFocus(type, value) {
            if (!pageForm.knobActive)
                return
            if (type === 1)
                pageForm.f_knobFocusLeftClicked(value)
            else
                pageForm.f_knobFocusRightClicked(value)
        }
        function onUpdateButtonBar(key, value) { pageForm.f_KnobAudioClicked(key, value) }
        function onUpdateTBarValue(value) { pageForm.f_btnTbarClicked(value) }
        function onUpdateButtonBarXY(type, x, y) { pageForm.f_btn_Bar_XY_Clicked(type, x, y) }
    }
}
