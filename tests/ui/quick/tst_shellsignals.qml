// The shell's answers to the back end: the scene loop and its search, the
// temperature watch, layouts, the window state, picture layers, views and
// the stored transition.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0
import "qrc:/Public/ShellRules.js" as ShellRules

ShellTestCase {
    name: "ShellSignals"

    function images(stored) {
        var list = []
        for (var i = 0; i < 16; ++i)
            list.push(stored.indexOf(i) >= 0 ? "/usr/sddata/scene" + i + ".png" : "")
        return list
    }

    function test_sceneSearch_data() {
        return [
            { tag: "next has a picture", current: 0, stored: [1, 5], index: 1, load: 1 },
            { tag: "skips empty views", current: 0, stored: [5], index: 1, load: 5 },
            { tag: "wraps around", current: 14, stored: [2], index: 15, load: 2 },
            { tag: "after 15 comes 0", current: 15, stored: [0], index: 0, load: 0 },
            { tag: "the view before is not searched", current: 3, stored: [3], index: 4, load: -1 },
            { tag: "nothing stored", current: 7, stored: [], index: 8, load: -1 },
        ]
    }
    function test_sceneSearch(data) {
        var r = ShellRules.sceneLoopNext(data.current, function (i) { return data.stored.indexOf(i) >= 0 })
        compare(r.index, data.index)
        compare(r.load, data.load)
    }

    // One stored view: loaded on every second step.
    function test_sceneLoop() {
        QmlBackSim.setModel("sceneImages", images([6]))
        createShell()
        shell.loadViewIndex = 6
        var loads = []
        for (var i = 0; i < 6; ++i) {
            clearCalls()
            shell.f_sceneLoopStep()
            loads.push(calls().indexOf("CUiprocCommunication::setCurrSceneIndex(6)") >= 0)
            settle()
        }
        compare(loads, [false, true, false, true, false, true])
        compare(shell.loadViewIndex, 6)
    }

    function test_sceneLoopSwitch() {
        createShell()
        tick(1)
        QmlBackSim.setModel("workMode", 1)
        QmlBackSim.setModel("effectTime", 23)
        shell.effectMode = 1
        shell.effectTime = 23
        clearCalls()
        raise("UiprocScene", "updateSceneControlOnOff", [true])
        verify(shell.sceneLoopFlag)
        var c = calls()
        verify(c.indexOf("CUiTransSet_ULM_Desktop::setEffectModeConfig(1)") >= 0)
        verify(c.indexOf("CUiTransSet_ULM_Desktop::setEffectTimeConfig(23)") >= 0)
        verify(c.indexOf("CUiTransSet_ULM_Desktop::setWorkModel(0)") >= 0)
        verify(c.indexOf("CUiTransSet_ULM_Desktop::setEffectTime(0)") >= 0)
        verify(item("sceneLoopTimer").running)
        compare(item("sceneLoopTimer").interval, 10000)
        clearCalls()
        raise("UiprocScene", "updateSceneControlOnOff", [false])
        c = calls()
        verify(c.indexOf("CUiTransSet_ULM_Desktop::setWorkModel(1)") >= 0, c.join(" | "))
        verify(c.indexOf("CUiTransSet_ULM_Desktop::setEffectTime(2300)") >= 0)
        verify(!item("sceneLoopTimer").running)
    }

    function test_tempStep() {
        // Constantly hot: the warning at the 5th reading, then every 4th.
        var counter = 0, warned = []
        for (var i = 1; i <= 13; ++i) {
            var r = ShellRules.tempStep(counter, 60)
            counter = r.counter
            if (r.warn)
                warned.push(i)
        }
        compare(warned, [5, 9, 13])
    }

    function test_temperature_data() {
        return [
            { tag: "hot", readings: [60, 60, 60, 60, 60, 60, 60, 60, 60], warn: [5, 9] },
            { tag: "cool at the count of 6", readings: [60, 60, 60, 60, 50, 60, 60, 60, 60, 60], warn: [10] },
            { tag: "cooling between", readings: [60, 50, 50, 50, 56], warn: [5] },
            { tag: "55 is not hot", readings: [55, 55, 55, 55, 55, 55], warn: [] },
        ]
    }
    function test_temperature(data) {
        createShell()
        var box = item("messageBox"), warned = [], fanAuto = 0
        for (var i = 0; i < data.readings.length; ++i) {
            clearCalls()
            raise("CUiSystemSet_ULM_Desktop", "updateDevTemp", [data.readings[i]])
            if (calls().indexOf("CUiSystemSet_ULM_Desktop::setFan(4)") >= 0)
                fanAuto += 1
            if (box.visible) {
                warned.push(i + 1)
                compare(box.titleText, "Waring")
                verify(shell.gTempWarnFlash)
                box.f_yes()
            }
        }
        compare(warned, data.warn)
        compare(fanAuto, data.readings.filter(function (t) { return t > 55 }).length, "every hot reading sets the fan to automatic")
        if (fanAuto > 0)
            compare(shell.gFanIndex, 4)
    }

    function test_pipMode_data() {
        // layer list by index: text, still, logo, B, A, background
        return [
            { tag: "16 A only", mode: 16, before: [0, 0, 0, 1, 1, 0], after: [0, 0, 0, 0, 1, 0], last: 0 },
            { tag: "17 B only", mode: 17, before: [0, 0, 0, 0, 1, 0], after: [0, 0, 0, 1, 0, 0], last: 0 },
            { tag: "18 both", mode: 18, before: [0, 0, 0, 0, 0, 0], after: [0, 0, 0, 1, 1, 0], last: 0 },
            { tag: "19 none", mode: 19, before: [0, 0, 0, 1, 1, 0], after: [0, 0, 0, 0, 0, 0], last: 0 },
            { tag: "preset both", mode: 3, before: [0, 0, 0, 0, 0, 0], after: [0, 0, 0, 1, 1, 0], last: 3 },
            { tag: "0 none", mode: 0, before: [0, 0, 0, 1, 1, 0], after: [0, 0, 0, 0, 0, 0], last: 0 },
            { tag: "a selected window keeps its mark", mode: 19, before: [0, 0, 0, 1, 2, 0], after: [0, 0, 0, 0, 2, 0], last: 0 },
        ]
    }
    function test_pipMode(data) {
        createShell()
        shell.lastPIPMode = 0
        shell.f_setLayerList(data.before)
        clearCalls()
        raise("CUiSwitchSet_ULM_Desktop", "updatePIPModel", [data.mode])
        compare(shell.layerList, data.after)
        compare(shell.lastPIPMode, data.last)
        compare(shell.layerPIPCheck, data.mode !== 0)
        var c = calls()
        compare(c.indexOf("CUiSwitchSet_ULM_Desktop::setPIPmodelConfig(" + data.mode + ")") >= 0, data.mode !== 0)
        verify(c.indexOf("CUiSwitchSet_ULM_Desktop::getLayerABInputInfo()") >= 0)
    }

    function test_freshRead() {
        createShell()
        shell.f_setLayerList([0, 0, 2, 1, 1, 0])
        shell.isFirstReadLayer = true
        raise("CUiSwitchSet_ULM_Desktop", "updatePstOrPgmPort", [2, 3, 1, 0, 1, 0, true, false, 18, 18])
        compare(shell.layerList, [0, 0, 1, 2, 1, 0], "window B becomes the selected layer")
        compare(shell.currentLayerIndex, UiprocEnum.E_LAYER_LAYERB)
        compare([shell.layerPstA, shell.layerPstB, shell.layerPgmA, shell.layerPgmB], [2, 3, 1, 0])
        verify(shell.isLayerPgmAOpen && !shell.isLayerPgmBOpen)
        verify(!shell.isFirstReadLayer)
        // Without a fresh read the selection stays.
        raise("CUiSwitchSet_ULM_Desktop", "updatePstOrPgmPort", [2, 3, 1, 0, 0, 0, true, false, 18, 18])
        compare(shell.layerList, [0, 0, 1, 2, 1, 0])
    }

    function test_viewLoadCameras_data() {
        // Window A on with input 0, B on with input 1; A on program with input 0.
        return [
            { tag: "no protection: every camera", protect: 0, mode: 1, cameras: [0, 1, 2, 3] },
            { tag: "protection, mode 1: preview cameras not on program", protect: 1, mode: 1, cameras: [1] },
            { tag: "protection, mode 0: every preview camera", protect: 1, mode: 0, cameras: [0, 1] },
        ]
    }
    function test_viewLoadCameras(data) {
        QmlBackSim.setModel("pgmPtzProtect", data.protect)
        createShell()
        shell.f_setLayerList([0, 0, 0, 1, 2, 0])
        shell.effectMode = data.mode
        shell.loadViewIndex = 3
        shell.isLoadSceneing = true
        shell.isEdited = true
        clearCalls()
        raise("CUiSwitchSet_ULM_Desktop", "updatePstOrPgmPort", [0, 1, 0, 2, 0, 0, true, false, 18, 18])
        var moved = []
        var c = calls()
        for (var i = 0; i < 4; ++i)
            if (c.indexOf("CUiprocCommunication::takeCameraView(53, \"192.168.0." + (i + 1) + "\")") >= 0)
                moved.push(i)
        compare(moved, data.cameras)
        verify(!shell.isLoadSceneing && !shell.isEdited)
    }

    function test_layerInfo_data() {
        return [
            { tag: "background on", layer: UiprocEnum.E_LAYER_BG, info: { selIndex: 3, onOff: 1 }, before: [0, 0, 0, 1, 2, 0],
              after: [0, 0, 0, 1, 2, 1], kind: UiprocEnum.E_SIGNAL_BACKGROUND, key: UiprocEnum.E_KEY_LAYER_1, colour: "#00FF00" },
            { tag: "logo off", layer: UiprocEnum.E_LAYER_LOGO, info: { selIndex: 0, onOff: 0 }, before: [0, 0, 1, 1, 2, 0],
              after: [0, 0, 0, 1, 2, 0], kind: UiprocEnum.E_SIGNAL_LOGO, key: UiprocEnum.E_KEY_LAYER_4, colour: "#FFFFFF" },
            { tag: "a selected still stays selected", layer: UiprocEnum.E_LAYER_STILL, info: { selIndex: 7, onOff: 0 },
              before: [0, 2, 0, 1, 1, 0], after: [0, 2, 0, 1, 1, 0], kind: UiprocEnum.E_SIGNAL_STILL,
              key: UiprocEnum.E_KEY_LAYER_5, colour: "#FFFFFF" },
        ]
    }
    function test_layerInfo(data) {
        createShell()
        shell.f_setLayerList(data.before)
        clearCalls()
        raise("UiprocScene", "sigLayerInfo", [data.layer, data.info])
        compare(shell.layerList, data.after)
        var c = calls()
        verify(c.indexOf("CUiInputSet_ULM_Desktop::setSignalSource(" + data.kind + ", " + (data.info.selIndex + 1) + ", \"\")") >= 0, c.join(" | "))
        verify(c.indexOf("UiprocDealKeyBoard::setButtonColorByIndex(" + data.key + ", \"" + data.colour + "\")") >= 0)
    }

    function test_layerInfoIgnoredInMediaManager() {
        createShell()
        shell.f_setLayerList([0, 0, 0, 1, 2, 0])
        item("publicForm").f_loadMaterialForm(UiprocEnum.E_SIGNAL_LOGO)
        compare(shell.currentBgForm, "qrc:/MenuForm_Material.qml")
        raise("UiprocScene", "sigLayerInfo", [UiprocEnum.E_LAYER_LOGO, { selIndex: 1, onOff: 1 }])
        compare(shell.layerList, [0, 0, 0, 1, 2, 0])
    }

    function test_storedEffectResent() {
        QmlBackSim.setModel("effectModeConfig", 1)
        QmlBackSim.setModel("effectTimeConfig", 23)
        createShell()
        clearCalls()
        raise("CUiTransSet_ULM_Desktop", "updateWorkModel", [0])
        raise("CUiTransSet_ULM_Desktop", "updateEffectTime", [10])
        var c = calls()
        verify(c.indexOf("CUiTransSet_ULM_Desktop::setWorkModel(1)") >= 0)
        verify(c.indexOf("CUiTransSet_ULM_Desktop::setEffectTime(2300)") >= 0)
        compare(shell.realEffectMode, 1)
        compare(shell.effectMode, 1, "the device's answer to the re-sent mode")
        compare(shell.effectTime, 23)
    }

    function test_audioArrays() {
        createShell()
        raise("CUiAudioSet_ULM_Desktop", "updateAudioMixOnOff", [0, 0x81, 1])
        compare(shell.valuesCheck0.slice(0, 9), [true, false, false, false, false, false, false, true, true])
        raise("CUiAudioSet_ULM_Desktop", "updateAudioOnOff", [10, 1])
        verify(shell.valuesCheck0[10])
        compare(shell.valuesCheck0.length, 11)
        raise("CUiAudioSet_ULM_Desktop", "updateAudioVolumn", [9, 55])
        compare(shell.volumeNumArr[9], 55)
        raise("CUiAudioSet_ULM_Desktop", "updateAudioBarType", [1])
        raise("CUiAudioSet_ULM_Desktop", "updateAudioVolumn", [4, 33])
        compare(shell.volumeNumArr[3], 33, "channel 4 is the fourth fader with the four-fader bar")
        raise("CUiAudioSet_ULM_Desktop", "updateAudioVolumn", [42, 1])
        compare(shell.volumeNumArr.length, 11)
    }

    function test_edited() {
        createShell()
        shell.isEdited = false
        shell.layerAX = 100
        verify(shell.isEdited)
        shell.isEdited = false
        shell.isLoadSceneing = true
        shell.layerBW = 300
        verify(!shell.isEdited, "a view load does not count as an edit")
    }

    function test_hints() {
        createShell()
        var hint = item("loaderMaskHint")
        shell.isOutputSetting = true
        compare(hint.source.toString(), "qrc:/Public/PublicOutputSetHint.qml")
        verify(shell.isWaiting)
        raise("CUiOutputSet_ULM_Desktop", "updateOutputFormatFinish", [])
        verify(!shell.isOutputSetting)
        compare(hint.source.toString(), "")
        verify(!shell.isWaiting)
        shell.isUpgrading = true
        compare(hint.source.toString(), "qrc:/Public/PublicUpdateHint.qml")
        shell.isOutputSetting = true
        compare(hint.source.toString(), "qrc:/Public/PublicUpdateHint.qml", "the update hint stays on top")
        shell.isOutputSetting = false
        compare(hint.source.toString(), "qrc:/Public/PublicUpdateHint.qml", "nothing clears a running update")
        raise("CUiMCUSet_ULM_Desktop", "sendUpdateFailed", [])
        compare(hint.item.titleText, "Bin update error, Please restart")
    }

    function test_recordSaveHint() {
        createShell()
        var hint = item("loaderMaskHint")
        shell.f_RecordBtnClick(true)
        shell.f_RecordBtnClick(false)
        compare(hint.source.toString(), "qrc:/Public/PublicUdiskHint.qml")
        verify(!shell.isWaiting, "keys still act while a recording is saved")
        tryCompare(hint, "status", Loader.Null, 30000, "the save hint clears itself after 19 steps")
        shell.gIsStandBy = true
        shell.f_RecordBtnClick(false)
        compare(hint.source.toString(), "", "not in stand-by")
    }

    function test_update() {
        QmlBackSim.setModel("updateFiles", ["V3.2.0"])
        createShell()
        shell.streamCheck = true
        clearCalls()
        raise("UiprocAnswerWeb", "sigUpdateSysVersion", ["V9.9.9"])
        verify(!shell.isUpgrading, "no update without its file")
        raise("UiprocAnswerWeb", "sigUpdateSysVersion", ["V3.2.0"])
        verify(shell.isUpgrading)
        verify(!shell.streamCheck)
        var c = calls()
        verify(c.indexOf("CUiproGetImageShareData_Desktop::stopShareImageData()") >= 0)
        verify(c.indexOf("CUiSystemSet_ULM_Desktop::start_upgrade_software(\"V3.2.0\")") >= 0)
    }
}
