// The output menu and its pages: every page opens, the NDI tile only on NDI
// devices, the stream addresses (a fifth refused), the cloud binding with
// its code refresh, and the resolution hint that ends on the device's word
// or after its time-out.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0
import "qrc:/Public/OutputRules.js" as OutputRules

MainScreenCase {
    name: "Outputs"

    function openPage(url) {
        shell.f_loadMenu(url)
        settle()
        var page = item("loaderMenu").item
        verify(page !== null, url + " is made")
        return page
    }
    function lastCall(prefix) {
        var c = callsOf(prefix)
        return c.length ? c[c.length - 1] : ""
    }

    function test_pagesOpen_data() {
        return ["qrc:/MenuForm_Output.qml", "qrc:/MenuForm_Output_Source.qml", "qrc:/MenuForm_Output_Resolution.qml",
                "qrc:/MenuForm_Output_Stream.qml", "qrc:/MenuForm_Output_Record.qml", "qrc:/MenuForm_Output_NDI.qml",
                "qrc:/MenuForm_Setting_Usb2Mode.qml"].map(function (u) { return { tag: u, url: u } })
    }
    function test_pagesOpen(data) {
        started()
        openPage(data.url)
        compare(shell.currentMenuForm, data.url)
    }

    function test_ndiTile_data() {
        return [{ tag: "NDI device", ndi: true, tiles: 8 }, { tag: "other device", ndi: false, tiles: 7 }]
    }
    function test_ndiTile(data) {
        started()
        shell.gIsVersionOstra = data.ndi
        var menu = openPage("qrc:/MenuForm_Output.qml")
        compare(menu.tileRepeater.count, data.tiles)
        key(UiprocEnum.E_KEY_F8, 1)
        key(UiprocEnum.E_KEY_F8, 2)
        compare(shell.currentMenuForm, data.ndi ? "qrc:/MenuForm_Output_NDI.qml" : "qrc:/MenuForm_Output.qml")
    }

    function test_sourcePage_data() {
        return [{ tag: "multiview", tile: 0, type: 1, rows: 8 }, { tag: "program", tile: 1, type: 0, rows: 4 }]
    }
    function test_sourcePage(data) {
        started()
        var menu = openPage("qrc:/MenuForm_Output.qml")
        menu.f_openItem(data.tile)
        settle()
        var page = item("loaderMenu").item
        compare(page.type, data.type)
        compare(page.sources.length, data.rows)
        verify(calls().indexOf("CUiOutputSet_ULM_Desktop::getDeOuptType(" + (1 - data.type) + ")") >= 0)
        clearCalls()
        page.f_choose(2)
        settle()
        compare(calls()[0], "CUiOutputSet_ULM_Desktop::setOutputLayer(" + data.type + ", 2)")
        compare(page.channel, 2, "the device's answer marks the source")
        page.hdmiSwitch.f_keyActivate()
        compare(lastCall("CUiOutputSet_ULM_Desktop::setDeOuptType"),
                "CUiOutputSet_ULM_Desktop::setDeOuptType(" + (1 - data.type) + ", 0)")
    }

    // Five addresses offered, the bound one first: four can be chosen, the
    // fifth is refused and nothing is stored for it; clearing one frees a
    // place.
    function test_fifthStreamRefused() {
        QmlBackSim.setModel("streamBindUrl", "rtmp://bound.example/live/boundkey123")
        QmlBackSim.setModel("streamConfig", ["rtmp://a.example/live/k1", "rtmp://b.example/live/k2",
                                             "rtmp://c.example/live/k3", "rtmp://d.example/live/k4"])
        started()
        var page = openPage("qrc:/MenuForm_Output_Stream.qml")
        compare(page.addresses.length, 5)
        compare(page.addresses[0], "rtmp://bound.example/live/boundkey123")
        for (var i = 0; i < 4; ++i)
            verify(page.f_toggle(page.addresses[i]))
        clearCalls()
        verify(!page.f_toggle(page.addresses[4]), "the fifth is refused")
        compare(page.selected.length, 4)
        compare(callsOf("CUiSystemSet_ULM_Desktop::setStreamUseConfig").length, 0)
        compare(QmlBackSim.model("streamUseConfig").length, 4)
        verify(page.f_toggle(page.addresses[1]), "a chosen one is cleared")
        verify(page.f_toggle(page.addresses[4]))
        compare(QmlBackSim.model("streamUseConfig"), [page.addresses[0], page.addresses[2], page.addresses[3],
                                                      page.addresses[4]])
        compare(QmlBackSim.model("streamUrlCount"), 4, "the stream gets the list too")
        // The keys stay off the screen.
        compare(page.urlRows.itemAt(0).txtName, "rtmp://bound.example/live/*******y123")
    }

    function test_streamStatesWhileStreaming() {
        QmlBackSim.setModel("streamConfig", ["rtmp://a.example/live/k1", "rtmp://b.example/live/k2"])
        QmlBackSim.setModel("streamUseConfig", ["rtmp://b.example/live/k2", "rtmp://a.example/live/k1"])
        QmlBackSim.setModel("streamStates", [2, 1, 0, 0])
        started()
        var page = openPage("qrc:/MenuForm_Output_Stream.qml")
        page.airSwitch.f_keyActivate()
        settle()
        verify(shell.streamCheck)
        verify(calls().indexOf("UiprocDealSdk::setStreamEnable(true)") >= 0)
        page.f_read()
        settle()
        compare(page.f_stateOf("rtmp://b.example/live/k2"), 2, "states follow the chosen order")
        compare(page.f_stateOf("rtmp://a.example/live/k1"), 1)
        clearCalls()
        page.rateBox.activated(4)
        settle()
        compare(lastCall("UiprocDealSdk::setRtmpParams"), "UiprocDealSdk::setRtmpParams(0, 0, 16384, 1920, 1080, 60, 30, 0, 0)")
        compare(shell.gStreamBirate, 16384)
        compare(QmlBackSim.model("steamParam").birate, 16384)
    }

    // The 90-second refresh asks for a new code; the open question takes it
    // into its title. A bound device offers to bind again, and the answer
    // asks for a code. An unreachable service only warns.
    function test_cloudCode() {
        QmlBackSim.setModel("cloudReachable", true)
        started()
        var menu = openPage("qrc:/MenuForm_Output.qml")
        var b = item("messageBox")
        menu.f_openItem(6)
        settle()
        verify(b.visible)
        compare(b.index, b.no_bind_waitPlatform)
        var first = b.titleText
        verify(/^Verification Code:[0-9]+$/.test(first), first)
        verify(b.messageText.indexOf("vexa-kvr is not bond to SAVO Cloud yet\nLogin ") === 0)
        clearCalls()
        // The last second of the 90.
        b.countDown = 90
        tryVerify(function () { return callsOf("UiprocAnswerWeb::getBindVerifyCode").length === 1 }, 3000)
        settle()
        verify(/^Verification Code:[0-9]+$/.test(b.titleText), b.titleText)
        verify(b.titleText !== first, "the new code replaces the old")
        verify(b.visible)
        b.f_close()

        QmlBackSim.setModel("cloudUserId", 4711)
        menu.f_openItem(6)
        settle()
        compare(b.index, b.no_bind_reBind)
        compare(b.titleText, "Device Bound")
        compare(b.messageText, "SAVO Cloud account number:4711")
        b.f_yes()
        settle()
        compare(b.index, b.no_bind_waitPlatform, "rebinding shows the code even when bound")
        verify(/^Verification Code:[0-9]+$/.test(b.titleText), b.titleText)
        verify(b.messageText.indexOf("to bind with code") > 0)
        b.f_close()

        QmlBackSim.setModel("cloudReachable", false)
        clearCalls()
        menu.f_openItem(6)
        settle()
        compare(b.titleText, "Waring")
        compare(b.messageText, "Can not connect to " + shell.gSavo1ServerUrl)
        compare(callsOf("UiprocAnswerWeb::getBindVerifyCode").length, 0)
        verify(!shell.gIsConnectSAVOServer)
    }

    // The hint ends when the device confirms; without that word it ends at
    // the time-out. The wide format maps the canvas to its band.
    function test_resolutionHint_data() {
        return [{ tag: "confirmed", finishMs: 50, format: "1280x720@60", w: 1280, h: 720 },
                { tag: "never confirmed", finishMs: -1, format: "3840x1080@30", w: 3840, h: 1080 }]
    }
    function test_resolutionHint(data) {
        QmlBackSim.setModel("outputFormatFinishMs", data.finishMs)
        started()
        var page = openPage("qrc:/MenuForm_Output_Resolution.qml")
        page.f_choose(data.format)
        compare(calls().indexOf("CUiOutputSet_ULM_Desktop::setOutputFormat(\"" + data.format + "\")") >= 0, true)
        verify(shell.isOutputSetting)
        compare(item("loaderMaskHint").source.toString(), "qrc:/Public/PublicOutputSetHint.qml")
        compare(shell.resolution_W, data.w)
        compare(shell.resolution_H, data.h)
        var timer = shell.outputSettingTimer
        verify(timer.running)
        verify(timer.interval >= 10000 && timer.interval <= 30000, "a generous time-out")
        if (data.finishMs >= 0) {
            tryVerify(function () { return !shell.isOutputSetting }, 3000, "the device's word ends the hint")
        } else {
            wait(200)
            verify(shell.isOutputSetting, "the hint stays while the device is silent")
            timer.triggered()
            verify(!shell.isOutputSetting)
        }
        verify(!timer.running)
        compare(item("loaderMaskHint").source.toString(), "")
        compare(page.current, data.format)
        if (data.format === "3840x1080@30") {
            compare(shell.resolution_MaxW, 1920)
            compare(shell.resolution_MaxH, 540)
        }
    }

    // Recording from the page re-reads the disk every 10 s while a disk with
    // room is there; stopping ends that. Formatting asks first and clears
    // the values once done.
    function test_recordPage() {
        QmlBackSim.setModel("udiskExist", true)
        QmlBackSim.setModel("udiskEnough", true)
        started()
        var page = openPage("qrc:/MenuForm_Output_Record.qml")
        compare(page.total, "29.8G")
        compare(page.minutesLeft, 540)
        verify(!page.udiskTimer.running, "not recording: no re-reads")
        page.f_record()
        verify(shell.recordCheck)
        verify(page.udiskTimer.running)
        compare(page.udiskTimer.interval, 10000)
        clearCalls()
        page.udiskTimer.triggered()
        settle()
        compare(callsOf("CUiSystemSet_ULM_Desktop::getUdiskInfo").length, 1)
        QmlBackSim.setModel("udiskEnough", false)
        page.udiskTimer.triggered()
        verify(!page.udiskTimer.running, "a full disk ends the re-reads")
        page.f_record()
        verify(!shell.recordCheck)
        verify(!page.udiskTimer.running)

        var b = item("messageBox")
        clearCalls()
        b.f_messageText(page.formatQuestion, "Format", "Format the Udisk?")
        b.f_yes()
        settle()
        compare(callsOf("CUiSystemSet_ULM_Desktop::setUdiskReset").length, 1)
        compare(page.total, "")
        compare(b.messageText, "Format Udisk Completed")
    }

    // A new mode is sent only once confirmed; camera output also turns the
    // picture upright.
    function test_usb2Mode_data() {
        return [{ tag: "to record, confirmed", from: 0, to: 1, yes: true, sent: ["CUiSystemSet_ULM_Desktop::setUsb2Mode(1)"] },
                { tag: "to camera output", from: 2, to: 0, yes: true,
                  sent: ["CUiSystemSet_ULM_Desktop::setUsb2Mode(0)", "UiprocDealSdk::setUsb2UvcOri(1)"] },
                { tag: "refused", from: 0, to: 2, yes: false, sent: [] }]
    }
    function test_usb2Mode(data) {
        QmlBackSim.setModel("usb2Mode", data.from)
        started()
        var page = openPage("qrc:/MenuForm_Setting_Usb2Mode.qml")
        var b = item("messageBox")
        clearCalls()
        page.f_choose(data.to)
        compare(b.messageText, "Make sure USB2 disconnects before switch!")
        if (data.yes)
            b.f_yes()
        else
            b.f_no(b.index)
        settle()
        compare(callsOf(["CUiSystemSet_ULM_Desktop::setUsb2Mode", "UiprocDealSdk::setUsb2UvcOri"]), data.sent)
        compare(page.mode, data.yes ? data.to : data.from)
    }

    function test_ndiStart_data() {
        return [{ tag: "first model", tavi: false, name: "vexa-kvr192.168.5.98" },
                { tag: "second model", tavi: true, name: "vexa-lirn192.168.5.98" }]
    }
    function test_ndiStart(data) {
        started()
        shell.gIsTavi = data.tavi
        shell.devIP = "192.168.5.98"
        var page = openPage("qrc:/MenuForm_Output_NDI.qml")
        clearCalls()
        page.ndiSwitch.f_keyActivate()
        compare(callsOf("UiprocDealSdk::startNDIStreamPush"),
                ["UiprocDealSdk::startNDIStreamPush({bps: 8192, gop: 30, isH265: false, name: \"" + data.name + "\"})"])
        compare(QmlBackSim.model("ndiPushParams").state, true)
        page.ndiSwitch.f_keyActivate()
        compare(callsOf("UiprocDealSdk::stopNDIStreamPush").length, 1)
        compare(QmlBackSim.model("ndiPushParams").state, false)
    }

    // The stream page shows addresses with their keys masked, as the log does.
    function test_maskedAddress_data() {
        return [
            { tag: "long key", url: "rtmp://a.example/live/abcdefghijk", shown: "rtmp://a.example/live/*******hijk" },
            { tag: "short key", url: "rtmp://a.example/live/k2", shown: "rtmp://a.example/live/**" },
            { tag: "one path part", url: "rtmp://a.example/live", shown: "rtmp://a.example/live" },
            { tag: "query values", url: "srt://h.example:9000?streamid=secret1234&latency=20",
              shown: "srt://h.example:9000?streamid=******1234&latency=**" },
            { tag: "password", url: "rtsp://user:pass@h.example/a/b", shown: "rtsp://user:****@h.example/a/*" },
            { tag: "not an address", url: "my stream", shown: "my stream" },
        ]
    }
    function test_maskedAddress(data) {
        compare(OutputRules.maskStreamUrl(data.url), data.shown)
    }
}
