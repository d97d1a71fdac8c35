// The two loaders and the page history; the overlay; the output geometry.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0

ShellTestCase {
    name: "Navigation"

    readonly property string main: "qrc:/MainForm.qml"
    readonly property string menu: "qrc:/MenuForm.qml"
    readonly property string output: "qrc:/MenuForm_Output.qml"
    readonly property string audio: "qrc:/MenuForm_Audio.qml"

    function test_window() {
        createShell()
        compare(String(shell.color), "#0f0f0f")
        compare(shell.width, 1920)
        compare(shell.minimumWidth, 1920)
        compare(shell.minimumHeight, 1080)
        verify(shell.flags & Qt.FramelessWindowHint)
        verify(shell.flags & Qt.WindowStaysOnTopHint)
    }

    function test_history() {
        createShell()
        compare(shell.pageList, [])
        shell.f_loadMenu(output)
        compare(shell.pageList, [menu, output], "the main menu goes first under the first page")
        shell.f_loadMenu("qrc:/MenuForm_Setting.qml")
        compare(shell.pageList, [menu, output, "qrc:/MenuForm_Setting.qml"])
        shell.f_menuClick(0)
        compare(shell.currentMenuForm, output)
        compare(shell.pageList, [menu, output])
        shell.f_menuClick(0)
        compare(shell.currentMenuForm, menu, "back from the first page returns to the main menu")
        compare(shell.pageList, [menu])
        shell.f_menuClick(0)
        compare(shell.currentMenuForm, main)
        compare(shell.pageList, [], "the history never holds the main screen")
        shell.f_menuClick(0)
        compare(shell.currentMenuForm, main, "back with an empty history does nothing")
        shell.f_loadMenu(menu)
        compare(shell.pageList, [menu], "the main menu is not pushed twice")
        shell.f_loadMenu(main)
        compare(shell.pageList, [menu])
    }

    function test_nextAndChangePage() {
        createShell()
        shell.f_loadMenu(output)
        shell.f_menuClick(1)
        compare(shell.currentMenuForm, output, "next does nothing on a page without changePage")
        shell.f_loadMenu(Qt.resolvedUrl("TestPage.qml"))
        var page = item("loaderMenu").item
        page.offerChangePage = true
        shell.f_menuClick(0)
        shell.f_menuClick(1)
        compare(page.got, ["changePage 0", "changePage 1"])
        compare(shell.currentMenuForm, Qt.resolvedUrl("TestPage.qml"))
    }

    function test_fullScreenPages_data() {
        return [{ tag: "PTZ", url: "qrc:/MenuForm_PTZ.qml", speed: 40000 },
                { tag: "key colour", url: "qrc:/KeyColorForm_Setting.qml", speed: 600000 },
                { tag: "audio", url: audio, speed: 600000 },
                { tag: "analog audio", url: "qrc:/MenuForm_Analog_Audio.qml", speed: 600000 }]
    }
    function test_fullScreenPages(data) {
        createShell()
        shell.f_loadMenu(output)
        clearCalls()
        shell.f_loadMenu(data.url)
        var bg = item("loaderBackground"), m = item("loaderMenu")
        compare(bg.source.toString(), data.url)
        verify(bg.visible)
        verify(!m.visible)
        compare(shell.currentMenuForm, data.url)
        compare(shell.pageList, [menu, output, data.url])
        verify(calls().indexOf("CUiproGetImageShareData_Desktop::setSpeed(" + data.speed + ")") >= 0)
        shell.f_menuClick(0)
        compare(bg.source.toString(), "", "another page clears the full-screen loader")
        verify(!bg.visible)
        verify(m.visible)
        compare(shell.currentMenuForm, output)
    }

    function test_fKeyColours() {
        createShell()
        clearCalls()
        shell.f_loadMenu(menu)
        var c = calls()
        verify(c.indexOf("UiprocDealKeyBoard::setButtonColor(19, 0, 0, 255, false)") >= 0, c.join(" | "))
        verify(c.indexOf("UiprocDealKeyBoard::setButtonColor(26, 0, 0, 255, false)") >= 0)
        compare(c[c.length - 1], "UiprocDealKeyBoard::setButtonColor(255, 255, 255, 255, true)")
        verify(c.indexOf("UiprocDealSdk::setZentarcPopMode(1)") >= 0)
        clearCalls()
        shell.f_loadMenu(output)
        verify(calls().indexOf("UiprocDealKeyBoard::setButtonColor(19, 255, 255, 255, false)") >= 0)
        clearCalls()
        shell.f_loadMenu("qrc:/MenuForm_PTZ.qml")
        compare(calls().filter(function (l) { return l.indexOf("setButtonColor(19") >= 0 }), [],
                "the camera page leaves the F keys alone")
    }

    function test_navigationButtons() {
        createShell()
        shell.isShowAllPreview = false
        compare(shell.currentBgForm, "")
        shell.f_settingClick()
        compare(shell.currentMenuForm, menu)
        shell.f_sourceClick()
        compare(shell.currentMenuForm, main)
        verify(!shell.isShowAllPreview, "the source button shows the main screen without the overlay")
        verify(shell.isAutoShowPVW, "for one load only")
        shell.f_loadMenu(output)
        clearCalls()
        shell.f_homeClick()
        compare(shell.pageList, [])
        compare(shell.currentMenuForm, main)
        verify(shell.isShowAllPreview)
        compare(shell.currentBgForm, "qrc:/MainFormPvw.qml")
        verify(calls().indexOf("UiprocDealSdk::setZentarcPopMode(2)") >= 0)
    }

    function test_overlayOff() {
        createShell()
        clearCalls()
        shell.isShowAllPreview = false
        compare(calls(), ["UiprocDealSdk::setZentarcPopMode(1)", "CUiOutputSet_ULM_Desktop::setPVWShowModel(0, 0)",
                          "UiprocDealSdk::getUdiskExist()"])
        compare(shell.currentBgForm, "")
        shell.f_loadMenu(output)
        shell.isShowAllPreview = true
        compare(shell.currentMenuForm, main, "the overlay brings the main screen")
        compare(shell.currentBgForm, "qrc:/MainFormPvw.qml")
    }

    function test_overlayTimer() {
        createShell()
        shell.isShowAllPreview = false
        var t = item("overlayTimer")
        verify(t.running)
        compare(t.interval, 15000)
        shell.waitTime = 14
        verify(!t.running, "below 15 s the overlay never returns by itself")
        shell.waitTime = 30
        shell.f_loadMenu(output)
        verify(!t.running, "only on the main screen")
    }

    function test_outputFormat_data() {
        return [
            { tag: "1080p", text: "1920x1080@60", w: 1920, h: 1080, area: [0, 0, 1920, 1080] },
            { tag: "720p", text: "1280x720@50", w: 1280, h: 720, area: [0, 0, 1920, 1080] },
            { tag: "portrait", text: "1080x1920@60", w: 1080, h: 1920, area: [656, 0, 608, 1080] },
            { tag: "wide band", text: "3840x1080@30", w: 3840, h: 1080, area: [0, 270, 1920, 540] },
            { tag: "1440p stays on the canvas", text: "2560x1440@30", w: 2560, h: 1440, area: [0, 0, 1920, 1080] },
            { tag: "2048 stays on the canvas", text: "2048x1152@60", w: 2048, h: 1152, area: [0, 0, 1920, 1080] },
            { tag: "no rate", text: "1280x720", w: 1280, h: 720, area: [0, 0, 1920, 1080] },
            { tag: "zero width", text: "0x1080@60", w: 3840, h: 1080, area: [0, 270, 1920, 540] },
            { tag: "empty", text: "", w: 3840, h: 1080, area: [0, 270, 1920, 540] },
            { tag: "garbage", text: "INPUT FORMAT", w: 3840, h: 1080, area: [0, 270, 1920, 540] },
            { tag: "three parts", text: "1x2x3@60", w: 3840, h: 1080, area: [0, 270, 1920, 540] },
            { tag: "negative", text: "-1920x1080@60", w: 3840, h: 1080, area: [0, 270, 1920, 540] },
        ]
    }
    function test_outputFormat(data) {
        createShell()
        raise("CUiOutputSet_ULM_Desktop", "updateOutFormat", ["3840x1080@30", true])
        compare(shell.resolution_W, 3840)
        raise("CUiOutputSet_ULM_Desktop", "updateOutFormat", [data.text, true])
        compare([shell.resolution_W, shell.resolution_H], [data.w, data.h])
        compare([shell.resolution_MinX, shell.resolution_MinY, shell.resolution_MaxW, shell.resolution_MaxH], data.area)
    }

    function test_outputFormatIgnoredOnResolutionPage() {
        createShell()
        shell.currentMenuForm = "qrc:/MenuForm_Output_Resolution.qml"
        raise("CUiOutputSet_ULM_Desktop", "updateOutFormat", ["1280x720@60", true])
        compare(shell.resolution_W, 1920)
    }
}
