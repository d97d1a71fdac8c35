// The transition effect grid and the transition mode and time on the real
// shell: tiles, F keys and the two tile pages, the mode, and the time in
// whole tenths by slider, zoom keys (with their repeat steps) and knob.
// The slider's screenshot stays in the build tree (ui_effects_time.png).
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

MainScreenCase {
    name: "Effect"

    readonly property string tr: "CUiTransSet_ULM_Desktop::"

    function openPage(url) {
        shell.f_loadMenu(url)
        settle()
        clearCalls()
        return item("loaderMenu").item
    }
    function tileAt(i) { return { x: (i % 2) * (364 + 22) + 180, y: Math.floor(i / 2) * (204 + 15) + 100 } }
    // The page base's timed-repeat timer, stepped by hand.
    function repeatTimerOf(page) {
        for (var i = 0; i < page.resources.length; ++i) {
            var o = page.resources[i]
            if (o.repeat === true && o.triggered !== undefined)
                return o
        }
        return null
    }
    function shoot(name) {
        // save() throws when it cannot write.
        grabImage(shell.contentItem).save(name)
    }

    function test_effectGrid() {
        started()
        QmlBackSim.setModel("effectMode", 13)
        var page = openPage("qrc:/MenuForm_Effect_Select.qml")
        // It asked for the effect when it opened; tile 5 shows it.
        compare(page.currentEffect, 13)
        var m = item("loaderMenu")
        var p = tileAt(2)
        mouseClick(m, p.x, p.y)
        compare(callsOf(tr + "setEffectMode"), [tr + "setEffectMode(11)"], "tile 3")
        settle()
        compare(page.currentEffect, 11, "the device's answer marks the tile")
        clearCalls()
        key(UiprocEnum.E_KEY_F4, 1)
        compare(callsOf(tr + "setEffectMode"), [tr + "setEffectMode(6)"], "F4 on the first page is tile 4")

        key(UiprocEnum.E_KEY_DOWN, 1)
        compare(page.currentPageIndex, 1, "DOWN shows the second page")
        clearCalls()
        key(UiprocEnum.E_KEY_F1, 1)
        key(UiprocEnum.E_KEY_F7, 1)
        key(UiprocEnum.E_KEY_F8, 1)
        compare(callsOf(tr + "setEffectMode"), [tr + "setEffectMode(3)", tr + "setEffectMode(12)"],
                "tiles 9 and 15; F8 reaches no tile")
        mouseClick(m, tileAt(1).x, tileAt(1).y)
        compare(callsOf(tr + "setEffectMode").pop(), tr + "setEffectMode(8)", "tile 10")
        settle()

        key(UiprocEnum.E_KEY_UP, 1)
        compare([shell.currentMenuForm, page.currentPageIndex], ["qrc:/MenuForm_Effect_Select.qml", 0],
                "UP on the second page shows the first")
        key(UiprocEnum.E_KEY_UP, 1)
        compare(shell.currentMenuForm, "qrc:/MenuForm.qml", "UP on the first leaves")
    }

    function test_longPressOpensModeAndTime() {
        started()
        openPage("qrc:/MenuForm_Effect_Select.qml")
        var m = item("loaderMenu")
        mousePress(m, tileAt(0).x, tileAt(0).y)
        tryCompare(shell, "currentMenuForm", "qrc:/MenuForm_Effect.qml", 3000)
        mouseRelease(shell.contentItem, 10, 10)
        compare(callsOf(tr + "setEffectMode"), [], "a long press sets no effect")
    }

    function test_mode() {
        started()
        var page = openPage("qrc:/MenuForm_Effect.qml")
        key(UiprocEnum.E_KEY_F1, 1)
        compare(callsOf([tr + "setWorkModel", tr + "setEffectModeConfig"]),
                [tr + "setWorkModel(1)", tr + "setEffectModeConfig(1)"])
        compare([shell.effectMode, shell.realEffectMode, page.mode], [1, 1, 1])
        settle()
        compare(callsOf(tr + "setWorkModel").length, 1, "the stored mode is the one sent: the shell sends no other")
    }

    // 2.2 s and a press of ZOOM OUT: 2.3 s, stored as 23 and sent as 2300.
    function test_timeByZoomKey() {
        started()
        QmlBackSim.setModel("effectTime", 22)
        var page = openPage("qrc:/MenuForm_Effect.qml")
        compare(page.tenths, 22)
        key(UiprocEnum.E_KEY_ZOOM_OUT, 1)
        key(UiprocEnum.E_KEY_ZOOM_OUT, 2)
        compare(callsOf([tr + "setEffectTime"]), [tr + "setEffectTimeConfig(23)", tr + "setEffectTime(2300)"])
        compare(shell.effectTime, 23)
        settle()
        compare(QmlBackSim.model("effectTime"), 23)
        compare(page.tenths, 23)
        clearCalls()
        key(UiprocEnum.E_KEY_ZOOM_IN, 1)
        key(UiprocEnum.E_KEY_ZOOM_IN, 2)
        compare(callsOf(tr + "setEffectTime("), [tr + "setEffectTime(2200)"])
    }

    // Held: 0.1 at once, then 0.1 a repeat, 0.2 after eight repeats, 0.5
    // from the fifteenth; nothing goes out before the release.
    function test_timeRepeatSteps() {
        started()
        QmlBackSim.setModel("effectTime", 0)
        var page = openPage("qrc:/MenuForm_Effect.qml")
        var timer = repeatTimerOf(page)
        verify(timer !== null)
        key(UiprocEnum.E_KEY_ZOOM_OUT, 1)
        var seen = [page.tenths]
        for (var n = 1; n <= 16; ++n) {
            timer.stop()
            timer.triggered()
            seen.push(page.tenths)
        }
        compare(seen, [1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 15, 17, 19, 21, 26, 31])
        compare(callsOf(tr + "setEffectTime"), [])
        key(UiprocEnum.E_KEY_ZOOM_OUT, 2)
        compare(callsOf(tr + "setEffectTime"), [tr + "setEffectTimeConfig(31)", tr + "setEffectTime(3100)"])
        timer.triggered()
        compare(page.tenths, 31, "the release ends the repeat")
    }

    function test_timeBySlider() {
        started()
        var page = openPage("qrc:/MenuForm_Effect.qml")
        var m = item("loaderMenu")
        // The slider's groove runs 688 wide from x 30 (the handle's centre
        // travels 18 in from each end).
        mousePress(m, 30 + 18 + (688 - 36) * 0.46, 10 + 220 + 100 + 25)
        mouseRelease(m, 30 + 18 + (688 - 36) * 0.46, 10 + 220 + 100 + 25)
        var t = page.tenths
        verify(t >= 22 && t <= 24, "near 2.3 s: " + t)
        compare(callsOf(tr + "setEffectTime"), [tr + "setEffectTimeConfig(" + t + ")", tr + "setEffectTime(" + t * 100 + ")"])
        shoot("ui_effects_time.png")
    }

    // Second model: the knob moves to "Time", ENTER gives it the slider (a
    // turn of more than 3 counts ten times), ENTER again sends.
    function test_timeByKnobOnTheSecondModel() {
        QmlBackSim.setModel("devVersion", 1)
        QmlBackSim.setModel("effectTime", 10)
        started()
        var page = openPage("qrc:/MenuForm_Effect.qml")
        raise("UiprocDealKeyBoard", "updateButtonKnobMenu", [0, 1])
        compare(page.keyItemIndex, 1)
        key(UiprocEnum.E_KEY_ENTER_TAVI, 2)
        verify(page.knobOnSlider)
        raise("UiprocDealKeyBoard", "updateButtonKnobMenu", [0, 2])
        raise("UiprocDealKeyBoard", "updateButtonKnobMenu", [0, 4])
        compare(page.tenths, 50, "1.0 s + 0.2 s + 4 s, at most 5 s")
        raise("UiprocDealKeyBoard", "updateButtonKnobMenu", [1, 2])
        compare(page.tenths, 48)
        compare(callsOf(tr + "setEffectTime"), [])
        key(UiprocEnum.E_KEY_ENTER_TAVI, 2)
        compare(callsOf(tr + "setEffectTime"), [tr + "setEffectTimeConfig(48)", tr + "setEffectTime(4800)"])
        verify(!page.knobOnSlider)
    }
}
