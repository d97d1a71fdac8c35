// The settings pages: the menu's items by edition and model, the time-zone
// mark, the work time, the update file names and online versions, the
// update refusals, the hidden log export, the language switch, the network
// page's mobile mode and keyboard, and the factory reset.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0
import "qrc:/Public/SettingsRules.js" as SettingsRules

ShellTestCase {
    name: "Settings"

    function open(url) {
        if (!shell)
            createShell()
        shell.f_loadMenu(url)
        var p = item("loaderMenu").item
        verify(p !== null, url + " loads")
        settle()
        return p
    }
    function has(call) { return calls().indexOf(call) >= 0 }
    function callsLike(prefix) { return calls().filter(function (c) { return c.indexOf(prefix) === 0 }) }

    function test_menuItems_data() {
        return [
            { tag: "common", tavi: false, edition: UiprocEnum.E_VT_COMMON, vfa: true, led: false, count: 15 },
            { tag: "LED edition", tavi: false, edition: UiprocEnum.E_VT_CUSTOM_LED, vfa: true, led: true, count: 16 },
            { tag: "second model", tavi: true, edition: UiprocEnum.E_VT_COMMON, vfa: false, led: false, count: 14 },
        ]
    }
    function test_menuItems(data) {
        createShell()
        shell.gIsTavi = data.tavi
        shell.gVersionType = data.edition
        clearCalls()
        var menu = open("qrc:/MenuForm_Setting.qml")
        verify(has("UiprocMain::initLedConnect(" + data.edition + ")"))
        var names = menu.items.map(function (i) { return i.name })
        compare(names.length, data.count)
        compare(names.indexOf("VFA") >= 0, data.vfa)
        compare(names.indexOf("LED") >= 0, data.led)
        compare(names[0], "About")
        compare(names[names.length - 1], "Factory Reset")
        menu.f_openItem(names.indexOf("Fan"))
        compare(shell.currentMenuForm, "qrc:/MenuForm_Setting_Fan.qml")
    }

    // Hours behind UTC (negative east) -> the marked entry of UTC-12..UTC+12.
    function test_timezoneMark_data() {
        var rows = []
        for (var z = -12; z <= 14; ++z)
            rows.push({ tag: "UTC" + (z < 0 ? "" : "+") + z, behind: -60 * z, index: Math.min(24, 12 + z) })
        // Half-hour zones round east.
        rows.push({ tag: "UTC+5:30", behind: -330, index: 18 })
        rows.push({ tag: "UTC-3:30", behind: 210, index: 9 })
        return rows
    }
    function test_timezoneMark(data) {
        compare(SettingsRules.timezoneIndex(data.behind), data.index)
        compare(SettingsRules.timezoneNames()[data.index], "UTC" + (data.index < 12 ? "-" : "+") + Math.abs(data.index - 12))
    }

    function test_dateTimePage() {
        createShell()
        var page = open("qrc:/MenuForm_Setting_DateTime.qml")
        compare(page.zones.length, 25)
        shell.gSystemWorkSeconds = 3 * 3600 + 4 * 60 + 5
        compare(SettingsRules.workTimeText(shell.gSystemWorkSeconds), "003:04:05")
        compare(SettingsRules.workTimeText(1234 * 3600 + 59), "1234:00:59")
        // A change while recording is refused.
        shell.recordCheck = true
        clearCalls()
        page.f_openPicker(1)
        compare(item("messageBox").messageText, "Please stop record or stream")
        compare(callsLike("CUiSystemSet_ULM_Desktop::setSystemDate"), [])
    }

    function test_updateFileNames_data() {
        return [
            // "M1.2.bin", "KVR", "UPDATE", "20241001", "V3.1.0"
            { tag: "version last", name: "KVR_UPDATE_20241001_V3.1.0_M1.2.bin", dev: 0, shown: "V3.1.0" },
            // "M1.2", "F2.0.bin", "KVR", "UPDATE", "V3.1.0", "20241001"
            { tag: "with field 5", name: "KVR_UPDATE_V3.1.0_20241001_M1.2_F2.0.bin", dev: 0, shown: "V3.1.0_20241001" },
            { tag: "six fields", name: "A_B_C_D_M1_F1.bin", dev: 0, shown: "C_D" },
            { tag: "second model, first-model name", name: "M0_A_B_V3.1.0_20241001_M1_F2.bin", dev: 1, shown: "V3.1.0_20241001" },
            { tag: "second model, own name", name: "KVR-ORLO_UPDATE_V2.4.0_x_M1.bin", dev: 1, shown: "x" },
            { tag: "no _M", name: "update.bin", dev: 0, shown: "update.bin" },
            { tag: "too few fields", name: "A_B_M1.bin", dev: 0, shown: "A_B_M1.bin" },
            { tag: "empty field", name: "A_B_C__M1.bin", dev: 0, shown: "A_B_C__M1.bin" },
        ]
    }
    function test_updateFileNames(data) {
        compare(SettingsRules.updateFileShortName(data.name, data.dev), data.shown)
    }

    function test_onlineVersion_data() {
        return [
            { tag: "same", version: "a_b_c_d_V3.1.0_x", ulm: "3.1.0", isNew: false },
            { tag: "newer", version: "a_b_c_d_V3.2.0_x", ulm: "3.1.0", isNew: true },
            { tag: "no field 4", version: "a_b_c", ulm: "3.1.0", isNew: false },
            { tag: "field 4 no version", version: "a_b_c_d_latest", ulm: "3.1.0", isNew: false },
            { tag: "empty", version: "", ulm: "3.1.0", isNew: false },
        ]
    }
    function test_onlineVersion(data) {
        compare(SettingsRules.isNewOnlineVersion(data.version, data.ulm), data.isNew)
    }

    function test_update_data() {
        return [
            { tag: "no file", files: [], record: false, starts: false, hint: "" },
            { tag: "recording", files: ["A_B_C_D_M1.bin"], record: true, starts: false, hint: "Please stop streaming and recording" },
            { tag: "file chosen", files: ["A_B_C_D_M1.bin"], record: false, starts: true, hint: "" },
        ]
    }
    function test_update(data) {
        QmlBackSim.setModel("udiskExist", true)
        QmlBackSim.setModel("udiskUpdateFiles", data.files)
        createShell()
        shell.recordCheck = data.record
        var page = open("qrc:/MenuForm_Setting_Update.qml")
        compare(page.shownFiles, data.files.length ? ["D"] : ["None"])
        clearCalls()
        compare(page.f_update(), data.starts)
        compare(shell.isUpgrading, data.starts)
        wait(400)
        compare(callsLike("CUiSystemSet_ULM_Desktop::start_upgrade_software"),
                data.starts ? ["CUiSystemSet_ULM_Desktop::start_upgrade_software(\"A_B_C_D_M1.bin\")"] : [])
        if (data.hint !== "")
            compare(item("messageBox").messageText, data.hint)
    }

    function test_onlineUpdate_data() {
        return [
            { tag: "latest", version: "a_b_c_d_V" + "3.1.0", stage: "latest" },
            { tag: "new", version: "a_b_c_d_V9.9.9", stage: "found" },
            { tag: "malformed", version: "garbage", stage: "latest" },
        ]
    }
    function test_onlineUpdate(data) {
        createShell()
        var version = data.tag === "latest" ? "a_b_c_d_V" + shell.ulmVersion : data.version
        QmlBackSim.setModel("onlineVersion", version)
        var page = open("qrc:/MenuForm_Setting_Update.qml")
        var online = page.onlinePanel
        // Without a network the panel says so.
        vexa().uiprocSys.setNetSwitch(false, false)
        online.f_open()
        settle()
        compare(online.stage, "noNet")
        vexa().uiprocSys.initNetwork(false)
        vexa().uiprocSys.setNetSwitch(true, false)
        online.f_open()
        settle()
        settle()
        compare(online.stage, data.stage)
        if (data.stage !== "found")
            return
        clearCalls()
        online.f_download()
        for (var i = 0; i < 4; ++i)
            online.f_onProgress({ currentSize: i, totalSize: 4, isOver: i === 3 })
        compare(online.percent, 100)
        verify(shell.isUpgrading)
        wait(400)
        verify(has("CUiSystemSet_ULM_Desktop::start_upgrade_software(\"" + version + "\", true)"))
    }

    function test_logExport_data() {
        return [{ tag: "disk", disk: true }, { tag: "no disk", disk: false }]
    }
    function test_logExport(data) {
        QmlBackSim.setModel("udiskExist", data.disk)
        createShell()
        var page = open("qrc:/MenuForm_Setting_Version.qml")
        verify(has("CUiMCUSet_ULM_Desktop::getVexaSn()"))
        verify(!page.showLog, "the log row is hidden")
        var loader = item("loaderMenu")
        mousePress(loader, 100, 120)
        wait(1000)
        mouseRelease(loader, 100, 120)
        verify(page.showLog, "a long press on the model name shows it")
        clearCalls()
        page.f_exportLog()
        settle()
        var box = item("messageBox")
        compare(has("CUiSystemSet_ULM_Desktop::copyLogToUdisk()"), data.disk)
        if (data.disk)
            compare(box.messageText, "Log export finished!")
        else
            compare(box.messageText, "Please insert udisk!")
    }

    function test_language() {
        createShell()
        var page = open("qrc:/MenuForm_Setting_Language.qml")
        page.f_choose(0)
        compare(shell.languageType, 1)
        verify(has("UiprocMain::setLanguage(1) loaded=true"))
        page.f_choose(1)
        compare(shell.languageType, 0)
    }

    function test_network() {
        createShell()
        var page = open("qrc:/MenuForm_Setting_Network.qml")
        verify(page.cable)
        page.f_setMode(false)
        clearCalls()
        page.f_setDhcp(true)
        page.f_sendAddress()
        compare(callsLike("CUiSystemSet_ULM_Desktop::setNetWork"), [], "nothing is sent in mobile mode")
        compare(callsLike("CUiSystemSet_ULM_Desktop::setDhcpChanged"), [])
        page.f_setMode(true)
        clearCalls()
        page.f_sendAddress()
        compare(callsLike("CUiSystemSet_ULM_Desktop::setNetWork").length, 1)
    }

    function test_fanFollows() {
        createShell()
        var page = open("qrc:/MenuForm_Setting_Fan.qml")
        page.f_choose(2)
        verify(has("CUiSystemSet_ULM_Desktop::setFan(2)"))
        compare(shell.gFanIndex, 2)
        shell.gFanIndex = 4
        compare(page.markedIndex, 4, "a change made elsewhere moves the mark")
    }

    function test_factoryReset() {
        QmlBackSim.setModel("waitTime", 30)
        QmlBackSim.setModel("fan", 1)
        createShell()
        var page = open("qrc:/MenuForm_Setting_Factory.qml")
        clearCalls()
        page.f_reset()
        verify(shell.isFactoring)
        compare(item("loaderMaskHint").source.toString(), "qrc:/Public/PublicFactoryHint.qml")
        verify(has("CUiSystemSet_ULM_Desktop::setFactory()"))
        verify(has("UiprocAnswerWeb::unBindDev()"))
        verify(!has("CUiSystemSet_ULM_Desktop::clearConfigFile()"))
        wait(4300)
        var after = calls()
        ;["CUiSystemSet_ULM_Desktop::clearConfigFile()", "UiprocDealSdk::setRtmpParams(0, 0, 4096, 1920, 1080, 60, 30, 0, 0)",
          "CUiAudioSet_ULM_Desktop::deleteAllAudioEffects()", "CUiInputSet_ULM_Desktop::deleteAllSignalSource()",
          "CUiSystemSet_ULM_Desktop::setFan(4)", "CUiSystemSet_ULM_Desktop::setSDKInitTime(12)",
          "CUiTransSet_ULM_Desktop::clearEffectMode()", "UiprocScene::setSceneControlTime(5)",
          "CUiSystemSet_ULM_Desktop::setWaitTime(15)", "CUiSystemSet_ULM_Desktop::clearSceneImage()",
          "CUiprocCommunication::clearSceneImage()",
          "CUiSystemSet_ULM_Desktop::setNetWork(\"192.168.5.98\", \"255.255.255.0\", \"192.168.5.1\", false)"
        ].forEach(function (c) { verify(after.indexOf(c) >= 0, c) })
        compare(vexa().uiprocSys.getWaitTime(), 15)
        compare(vexa().uiprocSys.getFan(), 4)
        verify(!has("CUiSystemSet_ULM_Desktop::setFactoryUpdate()"))
        wait(6000)
        verify(has("CUiSystemSet_ULM_Desktop::setFactoryUpdate()"))
    }
    function vexa() { return item("vexauiproc") }

    function test_pagesLoad_data() {
        return ["Version", "DateTime", "Language", "Network", "Fan", "Display", "LED", "Update", "Factory"]
            .map(function (n) { return { tag: n, url: "qrc:/MenuForm_Setting_" + n + ".qml" } })
            .concat([{ tag: "BlueTooth", url: "qrc:/MenuForm_BlueTooth.qml" }])
    }
    function test_pagesLoad(data) {
        var p = open(data.url)
        compare(shell.currentMenuForm, data.url)
        verify(p.height > 0)
    }

    // The second maker has three rows; the port's record fills the others.
    function test_ledWall() {
        var page = open("qrc:/MenuForm_Setting_LED.qml")
        verify(has("UiprocLedSet::getLEDManufacturer()"))
        compare(page.maker, 1)
        compare(page.record.cabinetWidth, 128, "the port's record was read")
        clearCalls()
        page.f_setField("cabinetCol", 9, 6)
        verify(callsLike("UiprocLedSet::setLEDRecvCardInfo(").length === 1)
        verify(calls()[0].indexOf("cabinetCol: 9") > 0 && calls()[0].indexOf(", 6)") > 0, calls()[0])
        raise("UiprocLedSet", "sigUpdateCabinetInfo", [0, 2, 0])
        compare(page.maker, 2)
        raise("UiprocLedSet", "sigUpdateCabinetInfo", [1, 0, 300])
        compare(page.sendCard, 0, "a card number above 255 reads 0")
        raise("UiprocLedSet", "sigUpdateCabinetInfo", [10, 0, 77])
        compare(page.brightness, 77)
    }

    function test_bluetooth() {
        QmlBackSim.setModel("blueToothName", "studio-bt")
        var page = open("qrc:/MenuForm_BlueTooth.qml")
        compare(page.devName, "studio-bt", "the module's own name replaces the model's")
        clearCalls()
        page.f_togglePairing()
        verify(page.paired)
        verify(has("CUiAudioSet_ULM_Desktop::setBlutToothPairing(1)"))
    }
}
