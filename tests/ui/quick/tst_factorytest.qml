// The factory test: opened by the long hold of FACTORY TEST, panel keys
// kept from the shell and the pages while it shows, the key page's names and
// LED test, the pages in order with the warning, the touch steps, and the
// key colours, fan, levels and mixes restored when it closes.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

ShellTestCase {
    name: "FactoryTest"

    function has(call) { return calls().indexOf(call) >= 0 }
    function callsLike(prefix) { return calls().filter(function (c) { return c.indexOf(prefix) === 0 }) }
    function openTest() {
        createShell()
        shell.f_loadMenu("qrc:/MenuForm.qml")
        key(UiprocEnum.E_KEY_FACTORY_TEST, 8)
        var t = item("testForm")
        verify(t.visible)
        verify(shell.gIsFactoryTest)
        return t
    }

    function test_keysStayWithTheTest() {
        var t = openTest()
        var menu = item("loaderMenu").item
        key(UiprocEnum.E_KEY_F2, 1)
        key(UiprocEnum.E_KEY_F2, 2)
        compare(menu.pressedItem, -1)
        compare(shell.currentMenuForm, "qrc:/MenuForm.qml", "the menu did not act")
        compare(t.page.eventText, "E_KEY_F2 released")
        verify(has("UiprocDealKeyBoard::setButtonColorAndTypeByIndexForTest(" + UiprocEnum.E_KEY_F2 + ", \"#000000\", 0)"))
    }

    function test_keyNames_data() {
        return [
            { tag: "layer 3", key: UiprocEnum.E_KEY_LAYER_1 + 2, type: 1, text: "Key_Layer3 pressed" },
            { tag: "custom 10", key: UiprocEnum.E_KEY_CUSTOM_10, type: 2, text: "Key_Num10 released" },
            { tag: "PGM FTB", key: UiprocEnum.E_KEY_PGM_FTB, type: 8, text: "Key_PGM_Ftb Long Press" },
            { tag: "zoom in", key: UiprocEnum.E_KEY_ZOOM_IN, type: 1, text: "Key_Zoom + pressed" },
            { tag: "PST 5", key: UiprocEnum.E_KEY_PST_5, type: 1, text: "Key_PST5 pressed" },
            { tag: "monitor 6", key: UiprocEnum.E_KEY_AUDIO_MONITOR_6, type: 1, text: "Key_Audio_monitor6 pressed" },
        ]
    }
    function test_keyNames(data) {
        var t = openTest()
        key(data.key, data.type)
        compare(t.page.eventText, data.text)
        tryCompare(t.page, "eventText", t.page.idle, 3000, "the display goes back after 2 s")
    }

    function test_ledTest() {
        QmlBackSim.setModel("buttonColors", { "60": "#FF0000", "61": "#00FF00" })
        var t = openTest()
        clearCalls()
        t.page.f_startLedTest()
        verify(has("UiprocDealKeyBoard::testButtonOnOff()"))
        verify(t.page.ledTesting)
        key(UiprocEnum.E_KEY_F1, 1)
        compare(t.page.eventText, t.page.idle, "events are not shown while the LEDs are tested")
        tryCompare(t.page, "ledTesting", false, 3000)
        compare(QmlBackSim.model("buttonColors")["60"], "#FF0000", "the saved colours are back")
    }

    function test_pagesInOrder() {
        var t = openTest()
        var titles = []
        for (var i = 0; i < 4; ++i) {
            titles.push(t.page.pageName)
            t.f_next()
            if (i === 0)
                verify(t.warningShown, "the key page left unfinished warns")
        }
        compare(titles, ["Keypad", "Audio", "Interface", "Touch Screen"])
        verify(!t.visible, "Complete ends the test")
        verify(!shell.gIsFactoryTest)
    }

    function test_touchSteps() {
        var t = openTest()
        for (var i = 0; i < 3; ++i)
            t.f_next()
        var p = t.page
        verify(!p.f_touch(960, 540), "the centre is not the first step")
        var points = [[5, 5], [1915, 5], [5, 1075], [1915, 1075], [960, 540]]
        for (var j = 0; j < points.length; ++j)
            verify(p.f_touch(points[j][0], points[j][1]))
        verify(p.completed)
    }

    // What was in force before the test comes back when it closes.
    function test_restore() {
        QmlBackSim.setModel("buttonColors", { "33": "#112233", "60": "#445566" })
        createShell()
        shell.gFanIndex = 2
        shell.volumeNumArr = [10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 99]
        var mix0 = [true, false, true, false, false, false, false, false, true, true, false]
        var mix1 = [false, true, false, false, false, false, false, false, false, false, false]
        shell.valuesCheck0 = mix0
        shell.valuesCheck1 = mix1
        key(UiprocEnum.E_KEY_FACTORY_TEST, 8)
        var t = item("testForm")
        t.page.f_setFan(4)
        t.f_next()
        t.page.f_setLevel(6, 0)
        t.page.f_toggleMix(0, 0)
        t.page.f_toggleMix(1, 1)
        t.page.f_toggleOutput(9)
        // Other colours while the test runs.
        vexa().uiprocDealKeyBoard.setButtonColorByIndex(33, "#FFFFFF")
        clearCalls()
        key(UiprocEnum.E_KEY_FACTORY_TEST, 4)
        t.f_hide()
        verify(!t.visible)
        verify(has("UiprocDealKeyBoard::stopTestButtonOnOff()"))
        compare(QmlBackSim.model("buttonColors")["33"], "#112233")
        compare(QmlBackSim.model("buttonColors")["60"], "#445566")
        verify(has("CUiSystemSet_ULM_Desktop::setFan(2)"))
        compare(shell.gFanIndex, 2)
        for (var c = 0; c < 11; ++c)
            verify(has("CUiAudioSet_ULM_Desktop::setAudioVolumn(" + c + ", " + [10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 99][c] + ")"))
        verify(has("CUiAudioSet_ULM_Desktop::setAudioMixChannel(0, 5, 1)"))
        verify(has("CUiAudioSet_ULM_Desktop::setAudioMixChannel(1, 2, 0)"))
        verify(has("CUiAudioSet_ULM_Desktop::setAudioOnOff(9, 1)"))
        verify(has("CUiAudioSet_ULM_Desktop::setAudioOnOff(10, 0)"))
        compare(shell.valuesCheck0, mix0)
        compare(shell.valuesCheck1, mix1)
    }
    function vexa() { return item("vexauiproc") }
}
