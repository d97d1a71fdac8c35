// The key LEDs and the key functions on the real shell: the LED calls per
// key for the layers, F keys, camera tallies and views; the custom keys of
// the second model by function range; stand-by.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

MainScreenCase {
    name: "KeyLeds"

    readonly property string kb: "UiprocDealKeyBoard::"
    readonly property string cm: "CUiprocCommunication::"

    // Layer key n shows layer 6 - n: green on, blue flashing selected,
    // white off; the list is stored.
    function test_layerLeds() {
        var K = UiprocEnum
        started()
        shell.f_setLayerList([0, 1, 0, 2, 1, 1])
        var c = ledCalls()
        compare(c.slice(0, 10), [
            kb + "setButtonColor(6, 255, 255, 255, false)",
            kb + "setButtonColor(5, 0, 255, 0, false)", kb + "setButtonColorAndTypeByIndex(5, \"#00FF00\", 3, false)",
            kb + "setButtonColor(4, 255, 255, 255, false)",
            kb + "setButtonColor(3, 0, 0, 255, false)", kb + "setButtonColorAndTypeByIndex(3, \"#0000FF\", 5, false)",
            kb + "setButtonColor(2, 0, 255, 0, false)", kb + "setButtonColorAndTypeByIndex(2, \"#00FF00\", 3, false)",
            kb + "setButtonColor(1, 0, 255, 0, false)", kb + "setButtonColorAndTypeByIndex(1, \"#00FF00\", 3, false)"])
        compare(c[c.length - 1], kb + "setButtonColor(255, 255, 255, 255, true)", "sent")
        var shown = [1, 2, 3, 4, 5, 6].map(function (k) { return [ledColour(k), ledType(k)] })
        compare(shown, [["#00FF00", 3], ["#00FF00", 3], ["#0000FF", 5], ["#ffffff", undefined], ["#00FF00", 3],
                        ["#ffffff", undefined]])
        compare(shell.currentLayerIndex, 3)
        compare(callsOf("CUiSwitchSet_ULM_Desktop::setLayerConfig"),
                ["CUiSwitchSet_ULM_Desktop::setLayerConfig([\"0\", \"1\", \"0\", \"2\", \"1\", \"1\"])"])
    }
    function test_layerLedsWaitForStartUp() {
        createShell()
        tick(1)
        clearCalls()
        shell.f_setLayerList([0, 0, 0, 2, 1, 0])
        compare(callsOf([kb + "setButtonColorAndType", "CUiSwitchSet_ULM_Desktop::setLayerConfig"]), [])
    }
    function test_layerLedsAwayFromTheMainScreenAreSentAtOnce() {
        started()
        shell.f_loadMenu("qrc:/MenuForm_Output.qml")
        clearCalls()
        shell.f_setLayerList([0, 0, 0, 2, 1, 0])
        var c = ledCalls()
        compare(c.filter(function (l) { return l.indexOf("setButtonColor(19") >= 0 }), [], "no F keys")
        compare(c[c.length - 1], kb + "setButtonColor(255, 255, 255, 255, true)")
    }

    function fColours() {
        var out = []
        for (var k = UiprocEnum.E_KEY_F1; k <= UiprocEnum.E_KEY_F8; ++k)
            out.push(ledColour(k))
        return out
    }
    function test_fKeysFollowTheWindows() {
        started()
        shell.isTbarTake = false
        shell.layerPstA = 2
        shell.layerPgmA = 1
        shell.isLayerPgmAOpen = true
        shell.isLayerPgmBOpen = false
        clearCalls()
        shell.f_Key_F_ColorSet()
        var w = "#ffffff"
        compare(fColours(), [w, "#ff0000", "#00ff00", w, w, w, w, w], "preview input green, program input red")
        compare(shell.ptzTallyList, [0, 1, 3, 0])
        compare(QmlBackSim.model("cameraTally"), [0, 1, 3, 0])
        compare(callsOf(cm + "setCameraColor"), [cm + "setCameraColor(0, 0, \"192.168.0.1\")",
            cm + "setCameraColor(1, 1, \"192.168.0.2\")", cm + "setCameraColor(2, 3, \"192.168.0.3\")",
            cm + "setCameraColor(3, 0, \"192.168.0.4\")"])
        // The list is made anew on every refresh, one tally a camera.
        shell.f_Key_F_ColorSet()
        shell.f_Key_F_ColorSet()
        compare(shell.ptzTallyList.length, 4)
    }
    function test_tallyWaitsForATbarTake() {
        started()
        shell.isTbarTake = true
        clearCalls()
        shell.f_Key_F_ColorSet()
        compare(callsOf(cm + "setCameraColor"), [])
    }
    function test_fKeysFollowAPictureLayer() {
        var K = UiprocEnum
        started()
        shell.logoIndex = 2
        setLayers([0, 0, 2, 1, 1, 0])
        shell.f_Key_F_ColorSet()
        var c = callsOf(kb + "setButtonColorByState")
        compare(c.length, 9)
        compare(c[0], kb + "setButtonColorByState(19, 3)")
        compare(c[8], kb + "setButtonColorByState(21, " + K.E_LED_LIGHT_RED + ")", "the picture on show")
        compare([ledType(19), ledType(21), ledType(22)], [3, K.E_LED_LIGHT_RED, 0])
        compare(callsOf(cm + "setCameraColor"), [], "no tallies")
    }

    function test_viewLeds() {
        var images = ["", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""]
        images[0] = "/usr/sddata/scene/view0.jpg"
        images[3] = "/usr/sddata/scene/view3.jpg"
        QmlBackSim.setModel("sceneImages", images)
        QmlBackSim.setModel("devVersion", 1)
        started()
        shell.loadViewIndex = 3
        clearCalls()
        raise("UiprocDealKeyBoard", "updateButtonInfoList", [[]])
        var p = QmlBackSim.model("presetColors")
        compare(p.colours, ["#00FF00", "black", "black", "#FF0000", "black", "black", "black", "black", "black", "black"])
        compare(p.types, ["1", "0", "0", "1", "0", "0", "0", "0", "0", "0"])
    }

    // ---- custom keys, second model ----

    function custom(functions, props) {
        QmlBackSim.setModel("devVersion", 1)
        QmlBackSim.setModel("shortCutKeyFunctions", functions)
        for (var k in props || {})
            QmlBackSim.setModel(k, props[k])
        started()
    }
    function release(k) { key(k, 2) }
    function customLeds(k) {
        return ledCalls().filter(function (c) { return c.indexOf("(" + k + ",") > 0 })
    }

    function test_backupSignal() {
        var K = UiprocEnum
        var c1 = K.E_KEY_CUSTOM_1, c2 = K.E_KEY_CUSTOM_2
        custom([K.E_KEY_FUNC_BS_BG, K.E_KEY_FUNC_BS_COLORBAR, 0, 0, 0, 0, 0, 0, 0, 0])
        var inp = "CUiInputSet_ULM_Desktop::"
        release(c1)
        compare(item("messageBox").messageText, "Backup background is empty")
        compare(callsOf(inp + "setBackupSignal"), [])
        QmlBackSim.setModel("safeSingleBgIndex", 0)
        item("messageBox").f_close()
        clearCalls()
        release(c1)
        compare(callsOf(inp + "setBackupSignal"), [inp + "setBackupSignal(" + K.E_KEY_FUNC_BS_BG + ", true)"])
        compare(customLeds(c1), [kb + "setButtonColorAndTypeByIndex(" + c1 + ", \"#FF0000\", " + K.E_LED_LIGHT_FLASH2 + ", true)"])
        clearCalls()
        release(c2)
        compare(callsOf(inp + "setBackupSignal"), [inp + "setBackupSignal(" + K.E_KEY_FUNC_BS_COLORBAR + ", false)"])
        compare(ledType(c1), K.E_LED_LIGHT_OFF, "the previous backup key goes off")
        compare(ledType(c2), K.E_LED_LIGHT_FLASH2)
        clearCalls()
        release(c2)
        compare(callsOf(["CUiOutputSet_ULM_Desktop::setOutputLayer", inp + "setBackupSignal"]),
                ["CUiOutputSet_ULM_Desktop::setOutputLayer(0, 1)", inp + "setBackupSignal(" + K.E_KEY_FUNC_BS_CLOSE + ", false)"])
        compare(ledType(c2), K.E_LED_LIGHT_OFF)
        // A take replaces the backup signal on air.
        release(c1)
        compare(ledType(c1), K.E_LED_LIGHT_FLASH2)
        release(K.E_KEY_TAKE)
        compare(ledType(c1), K.E_LED_LIGHT_OFF)
        compare(item("keyFunction").activeBackupKey, -1)
    }

    function test_keyerHdmi_data() {
        return [
            { tag: "input 1 to 2", input: 1, next: 2 },
            { tag: "the last HDMI input wraps", input: 3, next: 0 },
            { tag: "the media input goes to the first", input: 4, next: 0 },
        ]
    }
    function test_keyerHdmi(data) {
        var K = UiprocEnum
        custom([K.E_KEY_FUNC_DSK_HDMI, 0, 0, 0, 0, 0, 0, 0, 0, 0])
        shell.layerPstA = data.input
        clearCalls()
        release(K.E_KEY_CUSTOM_1)
        compare(callsOf(["CUiSwitchSet_ULM_Desktop::setPstInputInfo", cm + "setDSKOnOff"]),
                [cm + "setDSKOnOff(true)", "CUiSwitchSet_ULM_Desktop::setPstInputInfo(0, " + data.next + ")"])
        compare(ledType(K.E_KEY_CUSTOM_1), K.E_LED_LIGHT_FLASH2)
    }
    // Window A off: it comes on over the whole output, in output pixels.
    function test_keyerHdmiSwitchesWindowAOn() {
        var K = UiprocEnum
        custom([K.E_KEY_FUNC_DSK_HDMI, 0, 0, 0, 0, 0, 0, 0, 0, 0], { dskOnOff: 1 })
        raise("CUiOutputSet_ULM_Desktop", "updateOutFormat", ["1280x720@60", true])
        setLayers([0, 0, 0, 2, 0, 0])
        release(K.E_KEY_CUSTOM_1)
        var c = callsOf(["CUiSwitchSet_ULM_Desktop::setPIPmodel(", "UiprocScene::setLayerParam", cm + "setDSKOnOff"])
        compare(c[0], "CUiSwitchSet_ULM_Desktop::setPIPmodel(18, false)")
        verify(c[1].indexOf("UiprocScene::setLayerParam(4, {") === 0 && c[1].indexOf("scaleH: 720") > 0
               && c[1].indexOf("scaleW: 1280") > 0 && c[1].indexOf("scaleX: 0") > 0, c[1])
        compare(c.length, 2, "the keyer was on")
    }
    function test_keyerBackground() {
        var K = UiprocEnum
        custom([K.E_KEY_FUNC_DSK_BG, 0, 0, 0, 0, 0, 0, 0, 0, 0])
        release(K.E_KEY_CUSTOM_1)
        var lg = "UiprocLogoSet_ULM_Desktop::"
        compare(callsOf([lg + "setBackGroundOnoff", lg + "setNextBackGround", "CUiSwitchSet_ULM_Desktop::setPIPmodel("]),
                [lg + "setBackGroundOnoff(0, true)", "CUiSwitchSet_ULM_Desktop::setPIPmodel(17, false)",
                 lg + "setNextBackGround(0)"])
        compare(shell.backgroundIndex, 1)
    }
    function test_fanKeys() {
        var K = UiprocEnum
        custom([K.E_KEY_FUNC_FAN_UP, K.E_KEY_FUNC_FAN_DOWN, K.E_KEY_FUNC_FAN, 0, 0, 0, 0, 0, 0, 0], { fan: 4 })
        release(K.E_KEY_CUSTOM_1)
        compare(shell.gFanIndex, 0, "after automatic comes 0")
        compare(shell.currentMenuForm, "qrc:/MenuForm_Setting_Fan.qml")
        release(K.E_KEY_CUSTOM_2)
        release(K.E_KEY_CUSTOM_2)
        compare(shell.gFanIndex, 3)
        compare(callsOf("CUiSystemSet_ULM_Desktop::setFan"), ["CUiSystemSet_ULM_Desktop::setFan(0)",
            "CUiSystemSet_ULM_Desktop::setFan(4)", "CUiSystemSet_ULM_Desktop::setFan(3)"])
        compare(ledType(K.E_KEY_CUSTOM_2), K.E_LED_LIGHT_FLASH2)
        release(K.E_KEY_CUSTOM_3)
        compare(shell.gFanIndex, 3, "FAN changes nothing")
        compare(ledType(K.E_KEY_CUSTOM_2), K.E_LED_LIGHT_OFF, "the key lit before goes off")
        // 5 s later the lit key goes off, and on the fan page the home button acts.
        item("keyFunction").litTimer.triggered()
        compare(ledType(K.E_KEY_CUSTOM_3), K.E_LED_LIGHT_OFF)
        compare(shell.currentMenuForm, "qrc:/MainForm.qml")
    }
    function test_otherFunctions_data() {
        var K = UiprocEnum
        return [
            { tag: "input adjustment", f: K.E_KEY_FUNC_IN2_BRIGHT_UP,
              call: "CUiInputSet_ULM_Desktop::setInPropetyInfoByKey(" + K.E_KEY_FUNC_IN2_BRIGHT_UP + ")" },
            { tag: "outside device", f: K.E_KEY_FUNC_DEV_C2_S3, call: "UiprocDealDevContol::changeScene(" + K.E_KEY_FUNC_DEV_C2_S3 + ")" },
            { tag: "LED wall", f: K.E_KEY_FUNC_LED, menu: "qrc:/MenuForm_Setting_LED.qml" },
            { tag: "camera", f: K.E_KEY_FUNC_PTZ_HDMI2, bg: "qrc:/MenuForm_PTZ.qml" },
            { tag: "stand-by asks first", f: K.E_KEY_FUNC_DEV_STANDBY, index: 140 },
        ]
    }
    function test_otherFunctions(data) {
        custom([data.f, 0, 0, 0, 0, 0, 0, 0, 0, 0])
        release(UiprocEnum.E_KEY_CUSTOM_1)
        if (data.call)
            compare(callsOf(data.call.split("(")[0]), [data.call])
        if (data.menu)
            compare(shell.currentMenuForm, data.menu)
        if (data.bg)
            compare(shell.currentBgForm, data.bg)
        if (data.index !== undefined) {
            compare(item("messageBox").index, data.index)
            compare(item("messageBox").messageText, "Whether to enter standby mode?")
            verify(!shell.gIsStandBy)
        }
    }
    function test_customKeysAsNumbers() {
        var K = UiprocEnum
        custom([K.E_KEY_FUNC_FAN_UP, 0, 0, 0, 0, 0, 0, 0, 0, 0], { shortCutGroupMode: K.E_KEY_SC_NUMBER })
        release(K.E_KEY_CUSTOM_1)
        compare(callsOf("CUiSystemSet_ULM_Desktop::setFan"), [])
    }
    function test_cameraEdition() {
        var K = UiprocEnum
        QmlBackSim.setModel("ptzTrack", [false, true])
        custom([0, 0, 0, 0, 0, 0, 0, 0, 0, 0])
        shell.gVersionType = K.E_VT_CUSTOM_PTZ
        compare(item("keyFunction").ptzTrack, [false, true], "read once the edition is known")
        release(K.E_KEY_CUSTOM_1)
        release(K.E_KEY_CUSTOM_3)
        release(K.E_KEY_CUSTOM_2)
        release(K.E_KEY_CUSTOM_6)
        compare(callsOf([cm + "dealPTZ"]), [cm + "dealPTZAI(0, 0, true)", cm + "dealPTZAI(1, 0, false)",
                                            cm + "dealPTZAI(0, 1, true)", cm + "dealPTZScene(2, 1)"])
        compare([ledType(K.E_KEY_CUSTOM_1), ledType(K.E_KEY_CUSTOM_3)], [K.E_LED_LIGHT_ON, K.E_LED_LIGHT_OFF])
    }

    // ---- stand-by ----

    function test_standBy() {
        started()
        shell.f_RecordBtnClick(true)
        shell.f_StremBtnClick(true)
        clearCalls()
        shell.f_toggleStandBy()
        verify(shell.gIsStandBy)
        verify(!shell.recordCheck && !shell.streamCheck)
        var out = "CUiOutputSet_ULM_Desktop::"
        compare(callsOf(["CUiSystemSet_ULM_Desktop::setStandBy", kb + "setKeyBoardStanby", out + "setOupt"]),
                ["CUiSystemSet_ULM_Desktop::setStandBy(true)", kb + "setKeyBoardStanby(true)",
                 "CUiSystemSet_ULM_Desktop::setStandByParam({recordSwitch: true, streamSwitch: true})",
                 out + "setOuptTPMode(0, 2)", out + "setOuptTPMode(1, 2)", out + "setOuptTPColor(0, 0, 0)"])
        var hint = item("loaderMaskHint")
        compare(hint.source.toString(), "qrc:/Public/PublicStandbyHint.qml", "no record-save hint in stand-by")
        verify(hint.item.wait.visible)
        compare(hint.item.wait.waitText, "Please waiting ...")
        hint.item.wait.finished()
        compare(hint.source.toString(), "qrc:/Public/PublicStandbyHint.qml", "entering, the black stays")

        clearCalls()
        shell.f_toggleStandBy()
        verify(!shell.gIsStandBy)
        verify(shell.recordCheck && shell.streamCheck, "what stand-by stopped runs again")
        compare(callsOf(["CUiSystemSet_ULM_Desktop::setStandByParam", out + "setOupt"]),
                ["CUiSystemSet_ULM_Desktop::setStandByParam({recordSwitch: false, streamSwitch: false})",
                 out + "setOuptTPMode(0, 0)", out + "setOuptTPMode(1, 0)"])
        hint.item.wait.finished()
        compare(hint.source.toString(), "", "leaving, the screen takes touches again")
    }
    function test_standByLeavesAnotherHintAlone() {
        started()
        shell.f_setMaskHint("qrc:/Public/PublicOutputSetHint.qml")
        shell.f_standbyWaitDone()
        compare(item("loaderMaskHint").source.toString(), "qrc:/Public/PublicOutputSetHint.qml")
    }
}
