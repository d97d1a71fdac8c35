// The controls' rules: typing from the number keyboard into a field or an
// address part, delete, the date wheels, and the controls on a page.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import "qrc:/Public/ControlRules.js" as ControlRules

ShellTestCase {
    name: "Controls"

    function st(text, s, e, c) { return { text: text, selStart: s, selEnd: e, cursor: c } }

    function test_typing_data() {
        return [
            // address mode: 0..255
            { tag: "ip: insert at cursor", st: st("12", 2, 2, 2), ch: "5", ip: true, text: "125", cursor: 3 },
            { tag: "ip: refused above 255", st: st("25", 2, 2, 2), ch: "6", ip: true, text: "25", cursor: 2 },
            { tag: "ip: 255 accepted", st: st("25", 2, 2, 2), ch: "5", ip: true, text: "255", cursor: 3 },
            { tag: "ip: all selected is replaced", st: st("192", 0, 3, 3), ch: "7", ip: true, text: "7", cursor: 1 },
            { tag: "ip: selection replaced", st: st("192", 1, 2, 2), ch: "0", ip: true, text: "102", cursor: 2 },
            { tag: "ip: in the middle", st: st("19", 1, 1, 1), ch: "0", ip: true, text: "109", cursor: 2 },
            { tag: "ip: refused mid insert", st: st("29", 1, 1, 1), ch: "9", ip: true, text: "29", cursor: 1 },
            { tag: "ip: no dot", st: st("1", 1, 1, 1), ch: ".", ip: true, text: "1", cursor: 1 },
            // plain field, validator top 1920
            { tag: "insert", st: st("19", 2, 2, 2), ch: "2", ip: false, top: 1920, text: "192", cursor: 3 },
            { tag: "above the top: old text back", st: st("192", 3, 3, 3), ch: "1", ip: false, top: 1920, text: "192", cursor: 3 },
            { tag: "the top itself", st: st("192", 3, 3, 3), ch: "0", ip: false, top: 1920, text: "1920", cursor: 4 },
            { tag: "full selection replaced", st: st("1080", 0, 4, 4), ch: "7", ip: false, top: 1920, text: "7", cursor: 1 },
            { tag: "partial selection", st: st("1080", 1, 3, 3), ch: "5", ip: false, top: 1920, text: "150", cursor: 2 },
            { tag: "no top", st: st("99999", 5, 5, 5), ch: "9", ip: false, text: "999999", cursor: 6 },
            { tag: "decimal point", st: st("2", 1, 1, 1), ch: ".", ip: false, top: 5, text: "2.", cursor: 2 },
        ]
    }
    function test_typing(data) {
        var r = ControlRules.typeChar(data.st, data.ch, data.ip, data.top)
        compare(r.text, data.text)
        compare(r.cursor, data.cursor)
    }

    function test_delete_data() {
        return [
            { tag: "before the cursor", st: st("123", 2, 2, 2), text: "13", cursor: 1 },
            { tag: "selection", st: st("12345", 1, 3, 3), text: "145", cursor: 1 },
            { tag: "all", st: st("12345", 0, 5, 5), text: "", cursor: 0 },
            { tag: "at the start", st: st("12", 0, 0, 0), text: "12", cursor: 0 },
        ]
    }
    function test_delete(data) {
        var r = ControlRules.deleteChar(data.st)
        compare(r.text, data.text)
        compare(r.cursor, data.cursor)
    }

    function test_daysPerMonth_data() {
        return [
            { tag: "January", y: 2025, m: 1, days: 31 }, { tag: "February", y: 2025, m: 2, days: 28 },
            { tag: "February, divisible by 4", y: 2024, m: 2, days: 29 }, { tag: "March", y: 2025, m: 3, days: 31 },
            { tag: "April", y: 2025, m: 4, days: 30 }, { tag: "June", y: 2025, m: 6, days: 30 },
            { tag: "July", y: 2025, m: 7, days: 31 }, { tag: "August", y: 2025, m: 8, days: 31 },
            { tag: "September", y: 2025, m: 9, days: 30 }, { tag: "November", y: 2025, m: 11, days: 30 },
            { tag: "December", y: 2025, m: 12, days: 31 },
        ]
    }
    function test_daysPerMonth(data) {
        compare(ControlRules.daysInMonth(data.y, data.m), data.days)
    }

    function test_years() {
        var y = ControlRules.yearList(2026)
        compare(y.length, 50)
        compare(y[0], 2001)
        compare(y[49], 2050)
    }

    // Through the shell: the keyboard types into the focused field.
    function test_keyboardOnPage() {
        createShell()
        shell.f_loadMenu(Qt.resolvedUrl("TestPage.qml"))
        var page = item("loaderMenu").item
        page.field.text = "19"
        page.field.forceActiveFocus()
        page.field.cursorPosition = 2
        compare(shell.currentTextField, page.field)
        page.keyboard.f_key("2")
        page.keyboard.f_key("0")
        compare(page.field.text, "1920")
        page.keyboard.f_key("1")
        compare(page.field.text, "1920", "above the validator's top")
        page.keyboard.f_key("del")
        compare(page.field.text, "192")

        var ip = page.ipField
        compare(ip.strIP, "192.168.0.1")
        verify(ip.f_setIP("10.0.0.254"))
        verify(!ip.f_setIP("10.0.0.256"))
        verify(!ip.f_setIP("10.0.0"))
        compare(ip.strIP, "10.0.0.254")
        ip.parts[3].forceActiveFocus()
        ip.parts[3].cursorPosition = 3
        ip.parts[3].deselect()
        page.keyboard.f_key("9")
        compare(ip.parts[3].text, "254", "an address part refuses values above 255")
        ip.parts[0].forceActiveFocus()
        page.keyboard.f_key(".")
        verify(ip.parts[1].activeFocus, "\".\" moves to the next part")
        page.keyboard.f_key("7")
        compare(ip.strIP, "10.7.0.254")
    }

    function test_datePicker() {
        createShell()
        shell.f_loadMenu(Qt.resolvedUrl("TestPage.qml"))
        var picker = item("loaderMenu").item.dateTime
        var got = []
        picker.rightBtnClick.connect(function (m, a, b, c) { got.push([m, a, b, c]) })
        picker.currentYear = 2026
        picker.f_show(picker.modeDate, 2024, 2, 29)
        verify(picker.visible)
        compare(picker.dayCount, 29)
        compare([picker.value1, picker.value2, picker.value3], [2024, 2, 29])
        picker.f_show(picker.modeDate, 2025, 2, 31)
        compare(picker.dayCount, 28)
        compare(picker.value3, 28, "a day past the month's end is its last day")
        picker.f_show(picker.modeDate, 2025, 4, 30)
        compare(picker.dayCount, 30)
        picker.f_show(picker.modeTime, 23, 59, 7)
        compare([picker.value1, picker.value2, picker.value3], [23, 59, 7])
        mouseClick(picker, 390 + 150, 420 + 40)
        verify(!picker.visible)
        compare(got, [[2, 23, 59, 7]])
    }
}
