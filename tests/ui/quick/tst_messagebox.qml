// The message box: its kinds of question, auto-hide, a tap beside it, the
// MENU key, the verification-code refresh and its texts in both languages.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

ShellTestCase {
    name: "MessageBox"

    SignalSpy { id: yesSpy; signalName: "messageYes" }
    SignalSpy { id: noSpy; signalName: "messageNo" }
    SignalSpy { id: okSpy; signalName: "messageOK" }
    SignalSpy { id: autoSpy; signalName: "messageAutoHide" }

    function box() {
        var b = item("messageBox")
        yesSpy.target = b
        noSpy.target = b
        okSpy.target = b
        autoSpy.target = b
        yesSpy.clear(); noSpy.clear(); okSpy.clear(); autoSpy.clear()
        return b
    }

    function test_autoHide() {
        createShell()
        var b = box()
        b.f_messageAutoCancelTextWithID(7, "Tips", "Saved")
        verify(b.visible)
        verify(!b.children[1].children[3].visible, "no buttons")
        autoSpy.wait(5000)
        verify(!b.visible)
        compare(autoSpy.signalArguments[0][0], 7)
        compare(noSpy.count + yesSpy.count, 0)
        b.f_messageAutoCancelText("Tips", "Saved")
        autoSpy.wait(5000)
        compare(autoSpy.signalArguments[1][0], -1)
    }

    function test_tapBeside() {
        createShell()
        var b = box()
        b.f_messageText(b.no_delete_current_view, "Delete", "Delete the view 3?")
        mouseClick(b, b.width / 2, b.height / 2)
        verify(b.visible, "a tap on the box itself does nothing")
        mouseClick(b, 20, 20)
        verify(!b.visible)
        compare(noSpy.count, 1)
        compare(noSpy.signalArguments[0][0], -1)
    }

    function test_answers() {
        createShell()
        var b = box()
        b.f_messageText(b.no_start_record, "Tips", "Start Record?")
        compare(b.leftText, qsTranslate("MenuForm_MessageBox", "NO"))
        b.f_yes()
        compare(yesSpy.signalArguments[0][0], 100)
        b.f_messageText(b.no_stop_stream, "Tips", "Stop Stream?")
        b.f_no(b.index)
        compare(noSpy.signalArguments[0][0], 111)
        b.okIndex = 20
        b.f_messageOkText("Calibration", "Calibration successful")
        b.f_yes()
        compare(okSpy.signalArguments[0][0], 20)
        compare(yesSpy.count, 1)
        b.f_messageText(2, "Save", "Save the edited content ?")
        b.f_updateVersionCode("Verification Code:123")
        compare(b.titleText, "Verification Code:123")
    }

    function test_menuKey() {
        createShell()
        var b = box()
        b.f_messageText(b.no_save_view, "Save", "Save the view 1")
        key(UiprocEnum.E_KEY_MENU, 1)
        verify(b.visible, "the press leaves it")
        key(UiprocEnum.E_KEY_MENU, 2)
        verify(!b.visible)
        compare(noSpy.signalArguments[0][0], b.no_save_view)
        b.f_messageOkText("Waring", "hot")
        key(UiprocEnum.E_KEY_MENU, 2)
        verify(!b.visible)
        compare(noSpy.count, 1, "a notice is hidden, not answered")
    }

    function test_next() {
        createShell()
        var b = box()
        b.f_messageNext(b.no_bind_waitPlatform, "Verification Code:100001", "not bound")
        compare(b.leftText, "Cancel")
        compare(b.rightText, "Done")
        b.countDown = 90
        clearCalls()
        tryVerify(function () { return calls().indexOf("UiprocAnswerWeb::getBindVerifyCode()") >= 0 }, 3000,
                  "a new code after 90 s")
        compare(b.countDown, 0)
        b.f_messageNext(b.no_bind_reBind, "Device Bound", "SAVO Cloud account number:7")
        compare(b.rightKind, "ReBind")
        compare(b.rightText, qsTranslate("MenuForm_MessageBox", "ReBind"))
        verify(b.showTitleIcon)
    }

    function test_languages() {
        createShell()
        var b = box()
        b.f_messageText(1, "Take", "Take the view?")
        shell.shellItems.uiProc.setLanguage(1)
        shell.languageType = 1
        compare(b.leftText, "否")
        compare(b.rightText, "是")
        shell.shellItems.uiProc.setLanguage(0)
        shell.languageType = 0
        compare(b.leftText, "Cancel")
        compare(b.rightText, "Confirm")
    }
}
