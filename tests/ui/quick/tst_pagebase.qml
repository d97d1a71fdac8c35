// The page base: which page gets the panel's events, one handler per key
// group, the knobs, and the two repeat patterns of value pages.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

ShellTestCase {
    name: "PageBase"

    function openPage() {
        createShell()
        shell.f_loadMenu(Qt.resolvedUrl("TestPage.qml"))
        return item("loaderMenu").item
    }

    function test_dispatch_data() {
        var K = UiprocEnum
        return [
            { tag: "F3", key: K.E_KEY_F3, note: "F " + K.E_KEY_F3, held: 8 },
            // The shell opens another page on the long hold of LAYER 6, and on
            // the release of MENU unless a message box takes it.
            { tag: "LAYER 6", key: K.E_KEY_LAYER_6, note: "layer " + K.E_KEY_LAYER_6, held: 4 },
            { tag: "VIEW SET", key: K.E_KEY_VIEW_SET, note: "view " + K.E_KEY_VIEW_SET, held: 8 },
            { tag: "ZOOM OUT", key: K.E_KEY_ZOOM_OUT, note: "zoomout " + K.E_KEY_ZOOM_OUT, held: 8 },
            { tag: "CUSTOM 10", key: K.E_KEY_CUSTOM_10, note: "custom " + K.E_KEY_CUSTOM_10, held: 8 },
            { tag: "MENU", key: K.E_KEY_MENU, note: "menu " + K.E_KEY_MENU, held: 4, box: true },
        ]
    }
    function test_dispatch(data) {
        var page = openPage()
        if (data.box)
            item("messageBox").f_messageText(0, "Tips", "?")
        key(data.key, 1)
        key(data.key, data.held)
        key(data.key, 2)
        compare(page.got, [data.note + " 1", data.note + " " + data.held, data.note + " 2"])
    }

    function test_otherEvents() {
        var page = openPage()
        raise("UiprocDealKeyBoard", "updateTBarValue", [512])
        raise("UiprocDealKeyBoard", "updateButtonBar", [UiprocEnum.E_KEY_AUDIOBAR_1, 700])
        raise("UiprocDealKeyBoard", "updateButtonBarXY", [0x11, 3, 4])
        raise("UiprocDealKeyBoard", "updateButtonKnobFocus", [0, 2])
        compare(page.got, ["tbar 512", "bar " + UiprocEnum.E_KEY_AUDIOBAR_1 + " 700", "xy 17 3 4", "focus right 2"])
    }

    function test_gating() {
        var page = openPage()
        shell.isWaiting = true
        key(UiprocEnum.E_KEY_F1, 1)
        shell.isWaiting = false
        shell.gIsFactoryTest = true
        key(UiprocEnum.E_KEY_F1, 1)
        shell.gIsFactoryTest = false
        compare(page.got, [], "nothing reaches a page while waiting or in the factory test")
        item("publicForm").f_loadMaterialForm(UiprocEnum.E_SIGNAL_LOGO)
        key(UiprocEnum.E_KEY_F1, 1)
        compare(page.got, [], "a full-screen page takes the keys")
        item("loaderBackground").source = "qrc:/MainFormPvw.qml"
        key(UiprocEnum.E_KEY_F1, 1)
        compare(page.got, ["F " + UiprocEnum.E_KEY_F1 + " 1"], "the overlay does not")
    }

    function test_menuKnob() {
        var page = openPage()
        compare(page.currentPageIndex, 0)
        raise("UiprocDealKeyBoard", "updateButtonKnobMenu", [1, 1])
        compare(page.currentPageIndex, 7, "left from 0 wraps to the last of 8")
        raise("UiprocDealKeyBoard", "updateButtonKnobMenu", [0, 3])
        compare(page.currentPageIndex, 2)
        raise("UiprocDealKeyBoard", "updateButtonKnobMenu", [0, 14])
        compare(page.currentPageIndex, 0)
    }

    function test_focusList() {
        QmlBackSim.setModel("devVersion", 1)
        var page = openPage()
        verify(shell.gIsTavi)
        page.keyItemArray = [page.field, page.ipField, page.keyboard]
        page.f_setKeyItemIndex(0)
        verify(page.field.activeFocus)
        raise("UiprocDealKeyBoard", "updateButtonKnobMenu", [1, 1])
        compare(page.keyItemIndex, 2, "the focus list wraps at the start")
        raise("UiprocDealKeyBoard", "updateButtonKnobMenu", [0, 1])
        compare(page.keyItemIndex, 0, "and at the end")
        // ENTER acts on the release only, and not while a pop-up changes.
        var entered = 0
        page.ipField.sigEnterClicked.connect(function () { entered += 1 })
        page.f_setKeyItemIndex(1)
        key(UiprocEnum.E_KEY_ENTER_TAVI, 1)
        compare(entered, 0)
        shell.f_formChanged()
        key(UiprocEnum.E_KEY_ENTER_TAVI, 2)
        compare(entered, 0)
        tryCompare(shell, "gIsFormChanging", false, 2000)
        key(UiprocEnum.E_KEY_ENTER_TAVI, 2)
        compare(entered, 1)
    }

    function test_timedRepeat() {
        var page = openPage()
        var steps = [], sent = 0
        page.f_repeatPress(-1, function (d) { steps.push(d) }, function () { sent += 1 })
        compare(steps, [-1], "the press steps at once")
        tryVerify(function () { return steps.length >= 17 }, 5000)
        page.f_repeatRelease()
        compare(sent, 1)
        var n = steps.length
        wait(250)
        compare(steps.length, n, "the release stops the repeat")
        compare(steps.slice(0, 17), [-1, -1, -1, -1, -1, -1, -1, -1, -1, -2, -2, -2, -2, -2, -2, -5, -5])
    }

    function test_holdEvents() {
        var page = openPage()
        var steps = [], sent = 0
        page.f_holdPress(1, function (d) { steps.push(d) }, function () { sent += 1 })
        page.f_holdEvent(4)
        page.f_holdEvent(8)
        page.f_holdEvent(16)
        compare(steps, [1, 6, 16, 36])
        page.f_holdRelease()
        compare(sent, 0, "sent after the release's pause")
        tryCompare(page, "holdStepValue", 1)
        tryVerify(function () { return sent === 1 }, 2000)
        page.f_holdPress(-1, function (d) { steps.push(d) }, function () { sent += 1 })
        page.f_holdEvent(4)
        compare(steps.slice(4), [-1, -6], "the step starts again from 1")
        compare(page.f_knobValueStep(3), 3)
        compare(page.f_knobValueStep(4), 40)
    }
}
