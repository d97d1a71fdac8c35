// The chroma key, input colour, auto return and T-bar calibration pages on
// the real shell: the keyer's text both ways with its presets and limits,
// the colour rows of an input, the overlay's return time, and the two
// calibration switches with the device's answers.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

MainScreenCase {
    name: "Keyer"

    readonly property string commu: "CUiprocCommunication::"
    readonly property string input: "CUiInputSet_ULM_Desktop::"

    function openPage(url) {
        shell.f_loadMenu(url)
        settle()
        clearCalls()
        return item("loaderMenu").item
    }
    function state(p) { return { on: p.keyOn, colour: p.colour, max: p.keyMax, min: p.keyMin, margin: p.margin } }

    // The device's keyer text as the page shows it.
    function test_chromaDecoding_data() {
        return [
            { tag: "a fresh device", text: "0-0-0-0-144-1-176-0-200-0",
              want: { on: false, colour: 0, max: 400, min: 176, margin: 200 } },
            { tag: "blue, on", text: "1-2-0-0-192-7-64-6-200-0",
              want: { on: true, colour: 2, max: 1984, min: 1600, margin: 200 } },
            { tag: "off: no colour shown", text: "0-3-0-0-208-4-48-2-0-4",
              want: { on: false, colour: 0, max: 1232, min: 560, margin: 1024 } },
            { tag: "not the keyer's form: kept", text: "1-3-0-0-208", warn: true,
              want: { on: false, colour: 0, max: 400, min: 176, margin: 200 } },
        ]
    }
    function test_chromaDecoding(data) {
        started()
        var page = openPage("qrc:/MenuForm_Cutout.qml")
        compare(state(page), { on: false, colour: 0, max: 400, min: 176, margin: 200 }, "read when the page opened")
        if (data.warn)
            ignoreWarning(new RegExp("keyer text not understood"))
        raise("CUiprocCommunication", "updateDskInfo", [data.text])
        compare(state(page), data.want)
    }

    // A colour switches the key on with its preset; the text goes out and
    // window B becomes the selected layer.
    function test_chromaColours_data() {
        var K = UiprocEnum
        return [
            { tag: "green (F4)", key: K.E_KEY_F4, text: "1-3-0-0-1232-0-560-0-200-0" },
            { tag: "orange (F2)", key: K.E_KEY_F2, text: "1-1-0-0-400-0-176-0-200-0" },
            { tag: "blue (F3)", key: K.E_KEY_F3, text: "1-2-0-0-1984-0-1600-0-200-0" },
            { tag: "second model: index 2 is green", key: K.E_KEY_F3, tavi: true, text: "1-2-0-0-1232-0-560-0-200-0" },
            { tag: "off (F1)", key: K.E_KEY_F1, text: "0-0-0-0-400-0-176-0-200-0" },
        ]
    }
    function test_chromaColours(data) {
        if (data.tavi)
            QmlBackSim.setModel("devVersion", 1)
        started()
        openPage("qrc:/MenuForm_Cutout.qml")
        key(data.key, 1)
        compare(callsOf(commu + "setDskPara"), [commu + "setDskPara(\"" + data.text + "\")"])
        compare(shell.layerList[UiprocEnum.E_LAYER_LAYERB], 2, "window B selected")
        verify(callsOf("CUiSwitchSet_ULM_Desktop::setPIPLayer(1)").length > 0)
        settle()
        compare(QmlBackSim.model("dskOnOff"), data.text.charAt(0) === "1" ? 1 : 0)
    }

    function test_chromaSlidersAndReset() {
        started()
        setLayers([0, 0, 0, 2, 1, 0])
        var page = openPage("qrc:/MenuForm_Cutout.qml")
        key(UiprocEnum.E_KEY_F6, 1)
        compare([page.selSlider, page.keyOn, page.colour], [1, true, 3], "selecting a slider switches the key on")
        page.f_setSlider("min", 3000)
        compare(page.keyMin, 400, "Min not above Max")
        page.f_setSlider("max", 100)
        compare(page.keyMax, 400, "Max not below Min")
        page.f_setSlider("margin", 2000)
        compare(page.margin, 1024)
        clearCalls()
        key(UiprocEnum.E_KEY_F8, 1)
        compare(callsOf(commu + "setDskPara"), [commu + "setDskPara(\"1-3-0-0-1232-0-560-0-200-0\")"],
                "reset loads the colour's preset")
        compare(callsOf("CUiSwitchSet_ULM_Desktop::"), [], "window B was already selected")
        clearCalls()
        key(UiprocEnum.E_KEY_CHROMA, 1)
        compare(callsOf(commu + "getDskPara"), [commu + "getDskPara()"])
    }

    // The "+" of "Margin" repeats every 80 ms while held.
    function test_chromaStepRepeats() {
        started()
        var page = openPage("qrc:/MenuForm_Cutout.qml")
        key(UiprocEnum.E_KEY_F4, 1)
        var m = item("loaderMenu")
        var y = 10 + 90 + 16 + 150 + 16 + 2 * (130 + 12) + 62 + 28
        mousePress(m, 10 + 728 - 16 - 28, y)
        wait(400)
        mouseRelease(m, 10 + 728 - 16 - 28, y)
        verify(page.margin >= 200 + 3, "stepped while held: " + page.margin)
    }

    function test_inputProperty() {
        started()
        var p = QmlBackSim.model("inputProperty")
        p[1] = { brightness: 20, saturation: 30, contrast: 40, r: 10, g: 20, b: 30, colorOnOff: 1 }
        QmlBackSim.setModel("inputProperty", p)
        var page = openPage("qrc:/MenuForm_Input_Property.qml")
        compare(page.values, [50, 50, 50, 128, 128, 128])
        key(UiprocEnum.E_KEY_F1, 1)
        var list = item("cmbListView")
        verify(list.visible)
        compare(list.listModel, ["HDMI1", "HDMI2", "HDMI3", "HDMI4"])
        list.f_choose(1)
        compare(callsOf(input + "getInPropertyForDev"), [input + "getInPropertyForDev(1)"])
        settle()
        compare([page.input, page.values, page.colorOn], [1, [20, 30, 40, 10, 20, 30], true])
        raise("CUiInputSet_ULM_Desktop", "sigInputProperty", [2, { brightness: 99 }])
        compare(page.values[0], 20, "another input's values are not shown")
        clearCalls()
        key(UiprocEnum.E_KEY_F2, 1)
        compare(callsOf(input + "setInPropetyInfo"), [input + "setInPropetyInfo(1, {colorOnOff: 0})"])
        clearCalls()
        key(UiprocEnum.E_KEY_F6, 1)
        key(UiprocEnum.E_KEY_ZOOM_OUT, 1)
        key(UiprocEnum.E_KEY_ZOOM_OUT, 8)
        key(UiprocEnum.E_KEY_ZOOM_OUT, 2)
        compare(page.values[3], 10 + 1 + 11, "red: a press steps 1, a long hold 1 + 10")
        compare(callsOf(input + "setInPropetyInfo"), [])
        tryVerify(function () { return callsOf(input + "setInPropetyInfo").length === 1 }, 1000)
        compare(callsOf(input + "setInPropetyInfo"), [input + "setInPropetyInfo(1, 20, 30, 40, 22, 20, 30)"])
        clearCalls()
        page.f_reset()
        compare(callsOf(input + "setInPropetyInfo"), [input + "setInPropetyInfo(1, 50, 50, 50, 128, 128, 128)"])
    }

    function test_autoReturn() {
        started()
        var page = openPage("qrc:/MenuForm_Preview.qml")
        compare(page.seconds, 15)
        key(UiprocEnum.E_KEY_ZOOM_OUT, 1)
        key(UiprocEnum.E_KEY_ZOOM_OUT, 2)
        compare(callsOf("CUiSystemSet_ULM_Desktop::setWaitTime"), ["CUiSystemSet_ULM_Desktop::setWaitTime(30)"])
        compare(shell.waitTime, 30)
        raise("UiprocDealKeyBoard", "updateButtonKnobMenu", [0, 5])
        compare(shell.waitTime, 60, "the knob turns the slider, at most 60")
        raise("UiprocDealKeyBoard", "updateButtonKnobMenu", [1, 2])
        raise("UiprocDealKeyBoard", "updateButtonKnobMenu", [1, 3])
        compare(shell.waitTime, 0, "and down to off")
        compare(QmlBackSim.model("waitTime"), 0)
    }

    function test_tbarCalibration_data() {
        return [
            { tag: "both ends", answer: null, text: "Calibration successful", index: 20 },
            { tag: "the device fails it", answer: [0, 0xFF, 1], text: "Calibrating falied! plesse recalibrate", index: 21 },
            { tag: "the second end first", secondOnly: true, text: "Calibrating falied! plesse recalibrate", index: 21 },
        ]
    }
    function test_tbarCalibration(data) {
        started()
        var page = openPage("qrc:/MenuForm_Setting_TBar.qml")
        var ts = "CUiSystemSet_ULM_Desktop::"
        if (data.secondOnly) {
            key(UiprocEnum.E_KEY_F4, 1)
            compare(callsOf(ts + "setTbarFaderOnoff"), [], "the second switch waits for the first")
            sys().uiprocSys.setTbarFaderOnoff(0, 1, 1)
        } else {
            raise("UiprocDealKeyBoard", "updateTBarValue", [500])
            verify(shell.key_TBar_Moving, "T-bar moves are not acted on here")
            key(UiprocEnum.E_KEY_F2, 1)
            verify(page.firstOn)
            if (data.answer) {
                raise("CUiSystemSet_ULM_Desktop", "updateTbarFaderOnoff", data.answer)
            } else {
                key(UiprocEnum.E_KEY_F4, 1)
                compare(callsOf(ts + "setTbarFaderOnoff"), [ts + "setTbarFaderOnoff(0, 0, 1)", ts + "setTbarFaderOnoff(0, 1, 1)"])
            }
        }
        settle()
        var box = item("messageBox")
        verify(box.visible)
        compare([box.titleText, box.messageText, box.index], ["Calibration", data.text, data.index])
        compare([page.firstOn, page.secondOn], [false, false], "the steps start again")
    }
}
