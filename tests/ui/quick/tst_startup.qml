// Start-up: what the shell asks of the back end when its root object is
// complete and at each one-second tick, in order.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

ShellTestCase {
    name: "Startup"

    readonly property var linked: ["CUiSystemSet_ULM_Desktop", "CUiSwitchSet_ULM_Desktop", "CUiAudioSet_ULM_Desktop",
        "CUiTransSet_ULM_Desktop", "CUiInputSet_ULM_Desktop", "CUiOutputSet_ULM_Desktop", "CUiprocCommunication",
        "UiprocLogoSet_ULM_Desktop", "UiprocScene", "UiprocAnswerWeb", "UiprocDealKeyBoard", "UiprocLedSet",
        "UiprocDealDevContol"]

    function test_completed() {
        createShell()
        var expected = ["CUiSystemSet_ULM_Desktop::isDeviceForNDI()", "CUiSystemSet_ULM_Desktop::getVersionType()",
                        "UiprocScene::getLayerParamFromModel(4)", "UiprocScene::getLayerParamFromModel(3)",
                        "CUiproGetImageShareData_Desktop::getShareImageAllData()", "CUiMCUSet_ULM_Desktop::connectBIZ()"]
        for (var i = 0; i < linked.length; ++i)
            expected.push(linked[i] + "::bizConnect()")
        var s = "CUiSystemSet_ULM_Desktop::"
        expected = expected.concat([s + "getFan()", s + "getDisplayBrightness()", s + "getKeyBrightness()",
                                    s + "getTbarTop()", s + "getTbarBottom()", s + "getDevVersion()", s + "getWaitTime()",
                                    "CUiSwitchSet_ULM_Desktop::getPIPmodelConfig()", s + "getPTZConfig()",
                                    s + "cleanUpdatePath()", "UiprocDealSdk::getSDKVersion()", s + "getStandBy()",
                                    // the overlay: main screen (its picture tiles), then the multiview on top
                                    "CUiproGetImageShareData_Desktop::setSpeed(200000)",
                                    "CUiInputSet_ULM_Desktop::getSignalSource(5)", "CUiInputSet_ULM_Desktop::getSignalSource(6)",
                                    "CUiInputSet_ULM_Desktop::getSignalSource(7)",
                                    "UiprocDealSdk::setZentarcPopMode(2)"])
        // The main screen's F keys and camera tallies: window A selected on
        // input 0, which is on preview.
        var kb = "UiprocDealKeyBoard::"
        for (i = 19; i <= 26; ++i)
            expected.push(kb + "setButtonColor(" + i + ", 255, 255, 255, false)")
        for (i = 0; i < 4; ++i)
            expected.push("CUiprocCommunication::setCameraIndex(" + i + ")",
                          "CUiprocCommunication::setCameraColor(" + i + ", " + (i === 0 ? 3 : 0) + ", \"192.168.0." + (i + 1) + "\")")
        expected = expected.concat([kb + "setButtonColor(19, 0, 255, 0, false)", kb + "setButtonColor(255, 255, 255, 255, true)",
                                    "UiprocMain::initLedConnect(0)",
                                    // the status bar asks for the address it has not got
                                    s + "getDeviceIp(true, true)", s + "setDeviceBaseInfoByKey(\"EthernetIP\", \"192.168.5.98\")"])
        var got = calls().filter(function (c) {
            return c !== "CUiSystemSet_ULM_Desktop::CUiSystemSet_ULM_Desktop(0x0)" && c !== "UiprocMain::getLanguageType()"
        })
        compare(got, expected)
        compare(shell.currentMenuForm, "qrc:/MainForm.qml")
        compare(shell.currentBgForm, "qrc:/MainFormPvw.qml")
        verify(shell.isShowAllPreview)
        compare(shell.ptzIpList, ["192.168.0.1", "192.168.0.2", "192.168.0.3", "192.168.0.4"])
    }

    function test_destruction() {
        createShell()
        clearCalls()
        shell.destroy()
        shell = null
        wait(20)
        var expected = ["CUiMCUSet_ULM_Desktop::disconnectBIZ()"]
        for (var i = 0; i < linked.length; ++i)
            expected.push(linked[i] + "::bizDisconnect()")
        compare(calls(), expected)
    }

    function test_ticks_data() {
        var img = "CUiproGetImageShareData_Desktop::", sw = "CUiSwitchSet_ULM_Desktop::", sc = "UiprocScene::",
            mcu = "CUiMCUSet_ULM_Desktop::", cm = "CUiprocCommunication::", sdk = "UiprocDealSdk::",
            au = "CUiAudioSet_ULM_Desktop::", sys = "CUiSystemSet_ULM_Desktop::"
        var audio = function (tavi) {
            var a = [au + "getAudioBarType()"]
            for (var i = 0; i <= 10; ++i) {
                if (i <= 3)
                    a.push(au + "getAFVOnoff(" + i + ")")
                a.push(au + "getAudioVolumn(" + i + ")")
            }
            a.push(au + "getAudioMixChannel(0)", au + "getAudioMixChannel(1)")
            if (tavi)
                a.push(au + "getAudioOnOff(6)", au + "getAudioOnOff(4)", au + "getAudioOnOff(8)", au + "getAudioOnOff(5)")
            a.push(au + "getAudioOnOff(8)", au + "getAudioOnOff(9)", au + "getAudioOnOff(10)",
                   au + "getHDMIOnoff(0)", au + "getHDMIOnoff(1)", au + "getAudioDelay(5)", au + "getAudioDelay(0)",
                   sys + "getDevTemp()", sys + "setSDKInitTime(8)", sys + "getUsb2Mode()")
            return a
        }
        var cameras = []
        for (var c = 0; c < 4; ++c)
            cameras.push(cm + "setCameraIndex(" + c + ")", cm + "initCameraTimes(\"192.168.0." + (c + 1) + "\", " + (c + 1) + ")")
        for (c = 0; c < 4; ++c)
            cameras.push(sys + "getPTZTypeByIndex(" + c + ")", sys + "getPTZFocusByIndex(" + c + ")")
        return [
            { tag: "1", tick: 1, model: {}, calls: [img + "getShareImageData()", img + "getShareImageDataSub()",
                img + "getShareImageDataSub1()", img + "getShareImageDataSub2()", img + "getShareImageDataSub3()",
                img + "getShareImageDataSub4()", img + "getShareImageDataSub5()", sw + "getLayerConfig()",
                sw + "setPIPLayer(0)", sw + "getPIPmodel()", "CUiOutputSet_ULM_Desktop::getOutputFormat()",
                "CUiTransSet_ULM_Desktop::getWorkModel()", sw + "getTBarValue()", sc + "getAllPstLayerParam()",
                mcu + "f_getSNToolVerSion()", mcu + "getVexaSn()", sc + "getSceneControlTime()",
                sc + "getSceneControlOnOff()", cm + "getCurrSceneIndex()", "UiprocDealKeyBoard::getButtonColor(255)",
                sdk + "setRecordEnable(false, 1920, 1080)", cm + "getDskPara()"] },
            { tag: "1, window B selected", tick: 1, model: { layerConfig: ["0", "0", "0", "2", "1", "0"] },
              only: [sw + "setPIPLayer(1)"] },
            { tag: "2", tick: 2, model: {}, calls: ["CUiOutputSet_ULM_Desktop::getSteamParam()",
                sdk + "setRtmpParams(0, 0, 2048, 1920, 1080, 60, 30, 0, 0)", sdk + "getStreamEnable()",
                "UiprocDealKeyBoard::setButtonColorByIndex(" + UiprocEnum.E_KEY_ONAIR + ", \"#FFFFFF\")",
                sw + "setRecordTimeStart(0, 2)", sdk + "td_getUdiskExist()", "UiprocPublic::initPath(false)"] },
            { tag: "2, streaming", tick: 2, model: { streamEnable: true },
              only: ["UiprocDealKeyBoard::setButtonColorByIndex(" + UiprocEnum.E_KEY_ONAIR + ", \"#FF0000\")"] },
            { tag: "3", tick: 3, model: {}, calls: [sys + "initNtpdService()", sys + "setDisplayBrightness(80)"] },
            { tag: "4", tick: 4, model: {}, calls: [sc + "getAllMediaLayerParam()"] },
            { tag: "5", tick: 5, model: {}, calls: audio(false) },
            { tag: "5, second model", tick: 5, model: { devVersion: 1 }, calls: audio(true) },
            { tag: "5, USB2 mode kept", tick: 5, model: { usb2Mode: 2 }, only: [sys + "setUsb2Mode(2)"] },
            { tag: "6", tick: 6, model: {}, calls: [sys + "setDeviceBaseInfoByKey(\"VER\", \"3.1.0\")",
                sys + "startSystemWorkTime()"] },
            { tag: "6, second model", tick: 6, model: { devVersion: 1 }, only: [sys + "setDeviceBaseInfoByKey(\"VER\", \"2.4.0\")"] },
            { tag: "7", tick: 7, model: {}, calls: [] },
            { tag: "10", tick: 10, model: {}, calls: cameras },
            { tag: "15", tick: 15, model: {}, calls: [sys + "checkFactoryReset()"] },
            { tag: "15 after a factory reset", tick: 15, model: { factoryReset: true }, calls: [sys + "checkFactoryReset()",
                sw + "setPIPmodel(19, true)", sw + "setSwitchMode(0, 1)", sw + "setPIPmodel(19, true)",
                "UiprocLogoSet_ULM_Desktop::setBackGroundOnoff(0, true)", "UiprocLogoSet_ULM_Desktop::initDefultBG()"] },
            { tag: "31", tick: 31, model: {}, calls: [sys + "getNetStatus()"] },
        ]
    }
    function test_ticks(data) {
        for (var k in data.model)
            QmlBackSim.setModel(k, data.model[k])
        createShell()
        for (var t = 1; t < data.tick; ++t)
            tick(1)
        clearCalls()
        shell.f_startupTick()
        var got = calls()
        if (data.calls !== undefined)
            compare(got, data.calls)
        for (var i = 0; data.only && i < data.only.length; ++i)
            verify(got.indexOf(data.only[i]) >= 0, data.only[i] + " in " + got.join(" | "))
        compare(shell.workTime, data.tick)
    }

    // What the first ticks leave in the shell's state.
    function test_state() {
        QmlBackSim.setModel("layerConfig", ["0", "1", "0", "1", "2", "0"])
        createShell()
        tick(2)
        compare(shell.layerList, [0, 1, 0, 1, 2, 0])
        compare(shell.currentLayerIndex, UiprocEnum.E_LAYER_LAYERA)
        verify(shell.delayEnable)
        compare(shell.mcuVersion, "1.0.0")
        compare(shell.fpgaVersion, "1.0.0")
        compare(shell.serialNumber, "SIM000001")
        verify(calls().indexOf("UiprocAnswerWeb::saveSystemVersion(\"3.1.0\", \"1.0.0\", \"1.0.0\")") >= 0)
        tick(3)
        compare(shell.volumeNumArr.length, 11)
        compare(shell.valuesCheck0.length, 11)
        verify(shell.valuesCheck0[9] && shell.valuesCheck0[10], "headphones and speaker on, from the device")
        compare(shell.valuesCheck1.slice(0, 4), [true, true, true, true])
        compare(shell.hdmiCheckArr, [true, true])
    }
}
