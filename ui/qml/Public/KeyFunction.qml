// The shell's key-function object: the ten custom keys of the second model
// run the function the device assigns each (backup signal, keyer, input
// adjustment, fan, stand-by, camera, LED wall, outside device), or in the
// camera edition the camera tracking, framing and camera scenes; and the
// stand-by toggle, which parks recording, streaming and both outputs.
// A key that ran its function flashes red for 5 s; the backup-signal key
// stays lit while its signal is on air.
import QtQuick 2.15
import ulm_desktop.UiprocEnum 1.0
import "KeyRules.js" as KeyRules
import "ShellRules.js" as ShellRules

Item {
    id: keyFunction

    property int lastLitKey: -1
    property int activeBackupKey: -1
    property int activeBackupFunction: 0
    // Camera edition: tracking and humanoid framing of cameras 1 and 2.
    property var ptzTrack: [false, false]
    property var ptzFrame: [false, false]
    property alias litTimer: litTimer

    function f_readPtzFlags() {
        var sys = vexauiproc.uiprocSys
        ptzTrack = [sys.getPTZTrack(0), sys.getPTZTrack(1)]
        ptzFrame = [sys.getPTZHumanoidFrame(0), sys.getPTZHumanoidFrame(1)]
    }
    function f_ledOff(key) {
        vexauiproc.uiprocDealKeyBoard.setButtonColorAndTypeByIndex(key, "#FFFFFF", UiprocEnum.E_LED_LIGHT_OFF, true)
    }
    function f_flash(key) {
        vexauiproc.uiprocDealKeyBoard.setButtonColorAndTypeByIndex(key, "#FF0000", UiprocEnum.E_LED_LIGHT_FLASH2, true)
    }

    // Custom key released (second model, not in the number mode).
    function f_customKey(key) {
        var w = mainWindow
        var K = UiprocEnum
        var n = key - K.E_KEY_CUSTOM_1
        if (w.gVersionType === K.E_VT_CUSTOM_PTZ) {
            f_ptzKey(key, n)
            return
        }
        if (lastLitKey >= 0 && lastLitKey !== activeBackupKey)
            f_ledOff(lastLitKey)
        var f = vexauiproc.uiprocDealKeyBoard.getShortCutKeyFunction(n)
        var range = KeyRules.functionRange(f, K)
        if (range === "")
            return
        if (range === "backup") {
            f_backup(key, f)
            return
        }
        if (range === "keyer")
            f_keyer(f)
        else if (range === "input")
            vexauiproc.uiprocInput.setInPropetyInfoByKey(f)
        else if (range === "fan")
            f_fan(f)
        else if (range === "standby")
            f_standbyKey()
        else if (range === "camera")
            f_camera(f - K.E_KEY_FUNC_PTZ_HDMI1)
        else if (range === "led")
            f_openUnlessShown("qrc:/MenuForm_Setting_LED.qml", publicForm.isLEDForm)
        else
            vexauiproc.uiprocDealDevContol.changeScene(f)
        f_flash(key)
        lastLitKey = key
        litTimer.restart()
    }
    function f_ptzKey(key, n) {
        var commu = vexauiproc.uiprocCommu
        if (n <= 3) {
            var camera = n < 2 ? 0 : 1
            var on
            if (n % 2 === 0) {
                var t = ptzTrack.slice()
                on = t[camera] = !t[camera]
                ptzTrack = t
            } else {
                var f = ptzFrame.slice()
                on = f[camera] = !f[camera]
                ptzFrame = f
            }
            commu.dealPTZAI(camera, n % 2, on)
            vexauiproc.uiprocDealKeyBoard.setButtonColorAndTypeByIndex(
                key, "#FF0000", on ? UiprocEnum.E_LED_LIGHT_ON : UiprocEnum.E_LED_LIGHT_OFF, true)
        } else if (n <= 7) {
            commu.dealPTZScene(2, n - 4)
        }
    }
    // The backup signal: the active key again takes it off air; another
    // key puts its signal on air in place of the previous one.
    function f_backup(key, f) {
        var K = UiprocEnum
        var input = vexauiproc.uiprocInput
        if (key === activeBackupKey) {
            if (f === K.E_KEY_FUNC_BS_COLORBAR)
                vexauiproc.uiprocOutput.setOutputLayer(0, 1)
            f_ledOff(key)
            input.setBackupSignal(K.E_KEY_FUNC_BS_CLOSE)
            activeBackupKey = -1
            return
        }
        if (f === K.E_KEY_FUNC_BS_BG && vexauiproc.uiprocPublic.getSafeSigleBgIndex() === -1) {
            messageBox.f_messageAutoCancelText(qsTranslate("main", "Tips"), qsTranslate("main", "Backup background is empty"))
            return
        }
        f_flash(key)
        var first = activeBackupKey === -1
        if (!first)
            f_ledOff(activeBackupKey)
        input.setBackupSignal(f, first)
        activeBackupKey = key
        activeBackupFunction = f
    }
    // A take or cut replaces the backup signal on air.
    function f_backupLedOff() {
        if (activeBackupKey < 0)
            return
        f_ledOff(activeBackupKey)
        activeBackupKey = -1
    }
    function f_keyer(f) {
        var w = mainWindow
        var v = vexauiproc
        if (v.uiprocCommu.getDskParamFromModel().onOff === 0)
            v.uiprocCommu.setDSKOnOff(true)
        if (f === UiprocEnum.E_KEY_FUNC_DSK_BG) {
            if (w.layerList[ShellRules.layerBg] === 0)
                v.uiprocLogo.setBackGroundOnoff(0, true)
            v.uiprocSwitch.setPIPmodel(17)
            w.backgroundIndex = v.uiprocLogo.setNextBackGround(w.backgroundIndex)
            return
        }
        if (w.layerList[ShellRules.layerA] === 0) {
            v.uiprocSwitch.setPIPmodel(18)
            // Window A over the whole output, in output pixels.
            var rec = layerBar.f_copyRecord(mLayerInfo.layerPstArr[0] || {})
            rec.scaleX = 0
            rec.scaleY = 0
            rec.scaleW = w.resolution_W
            rec.scaleH = w.resolution_H
            v.uiprocScene.setLayerParam(UiprocEnum.E_LAYER_LAYERA, rec)
        }
        v.uiprocSwitch.setPstInputInfo(0, KeyRules.nextHdmiInput(w.layerPstA))
    }
    function f_fan(f) {
        var w = mainWindow
        var K = UiprocEnum
        if (f === K.E_KEY_FUNC_FAN_UP || f === K.E_KEY_FUNC_FAN_DOWN) {
            w.gFanIndex = KeyRules.fanStep(w.gFanIndex, f === K.E_KEY_FUNC_FAN_UP)
            vexauiproc.uiprocSys.setFan(w.gFanIndex)
        }
        f_openUnlessShown("qrc:/MenuForm_Setting_Fan.qml", publicForm.isFanForm)
    }
    function f_standbyKey() {
        if (mainWindow.gIsStandBy)
            f_toggleStandBy()
        else
            messageBox.f_messageText(messageBox.no_dev_state_standby, qsTranslate("main", "Tips"),
                                     qsTranslate("main", "Whether to enter standby mode") + "?")
    }
    // The camera page, told to select the camera of HDMI input n (the USB
    // camera, past the page's four, only opens it).
    function f_camera(n) {
        if (!publicForm.isPTZForm)
            mainWindow.f_loadMenu("qrc:/MenuForm_PTZ.qml")
        var page = loaderBackground.item
        if (n < 0 || n > 3 || !page || typeof page.f_btnHDMIClicked !== "function")
            return
        page.f_btnHDMIClicked(UiprocEnum.E_KEY_HDMI_1 + n, 1)
        page.f_btnHDMIClicked(UiprocEnum.E_KEY_HDMI_1 + n, 2)
    }
    function f_openUnlessShown(url, shown) {
        if (!shown)
            mainWindow.f_loadMenu(url)
    }

    // Stand-by: entering switches recording and streaming off (noted in the
    // stand-by record) and blacks both outputs; leaving restores them.
    function f_toggleStandBy() {
        var w = mainWindow
        var v = vexauiproc
        var rec = layerBar.f_copyRecord(v.uiprocSys.getStandByParam())
        w.gIsStandBy = !w.gIsStandBy
        v.uiprocSys.setStandBy(w.gIsStandBy)
        // Recording and streaming first: no hint of theirs may take the
        // hint loader from the wait screen.
        if (w.gIsStandBy) {
            rec.recordSwitch = w.recordCheck
            rec.streamSwitch = w.streamCheck
            if (w.recordCheck)
                w.f_RecordBtnClick(false)
            if (w.streamCheck)
                w.f_StremBtnClick(false)
        } else {
            if (rec.recordSwitch)
                w.f_RecordBtnClick(true)
            if (rec.streamSwitch)
                w.f_StremBtnClick(true)
            rec.recordSwitch = false
            rec.streamSwitch = false
        }
        w.f_showStandbyWait(w.gIsStandBy)
        v.uiprocDealKeyBoard.setKeyBoardStanby(w.gIsStandBy)
        v.uiprocSys.setStandByParam(rec)
        var out = v.uiprocOutput
        if (w.gIsStandBy) {
            out.setOuptTPMode(0, 2)
            out.setOuptTPMode(1, 2)
            out.setOuptTPColor(0, 0, 0)
        } else {
            out.setOuptTPMode(0, 0)
            out.setOuptTPMode(1, 0)
        }
    }

    Component.onCompleted: {
        if (mainWindow.gVersionType === UiprocEnum.E_VT_CUSTOM_PTZ)
            f_readPtzFlags()
    }
    // The edition arrives after start-up; the camera edition reads its
    // flags once it is known.
    Connections {
        target: mainWindow
        function onGVersionTypeChanged() {
            if (mainWindow.gVersionType === UiprocEnum.E_VT_CUSTOM_PTZ)
                keyFunction.f_readPtzFlags()
        }
    }
    Timer {
        id: litTimer
        interval: 5000
        onTriggered: {
            var key = keyFunction.lastLitKey
            if (key < 0 || key === keyFunction.activeBackupKey)
                return
            keyFunction.f_ledOff(key)
            keyFunction.lastLitKey = -1
            if (publicForm.isFanForm)
                mainWindow.f_homeClick()
        }
    }
}
