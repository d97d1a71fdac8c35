// The shell's panel keys on the real shell: the press, release and
// long-hold tables, MENU, the lock and T-bar holds with their hints,
// RECORD without a disk, views, faders and the T-bar.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

MainScreenCase {
    name: "PanelKeys"

    readonly property string sdk: "UiprocDealSdk::"
    readonly property string sw: "CUiSwitchSet_ULM_Desktop::"
    readonly property string cm: "CUiprocCommunication::"

    function click(k) {
        key(k, 1)
        key(k, 2)
    }
    function hold(k) {
        key(k, 1)
        key(k, 8)
        key(k, 2)
    }

    function test_press_data() {
        var K = UiprocEnum
        return [
            { tag: "UP goes back", key: K.E_KEY_UP, page: "qrc:/MenuForm_Output.qml",
              check: function (t) { t.compare(t.shell.currentMenuForm, "qrc:/MenuForm.qml") } },
            // The audio page takes UP itself: from its second effect page
            // back to the first.
            { tag: "UP on the audio page stays", key: K.E_KEY_UP, page: "qrc:/MenuForm_Audio.qml",
              prepare: function (t) { t.item("loaderBackground").item.effectPage = 1 },
              check: function (t) {
                  t.compare(t.shell.currentBgForm, "qrc:/MenuForm_Audio.qml")
                  t.compare(t.item("loaderBackground").item.effectPage, 0)
              } },
            { tag: "ON AIR streams", key: K.E_KEY_ONAIR,
              check: function (t) {
                  t.verify(t.shell.streamCheck)
                  t.compare(t.callsOf(["UiprocDealSdk::setStream", "UiprocDealStream::", "CUiSystemSet_ULM_Desktop::getUse"]),
                            ["UiprocDealSdk::setStreamEnable(true)", "CUiSystemSet_ULM_Desktop::getUseStreamConfig()",
                             "UiprocDealStream::setStreamUrlList([])", "UiprocDealStream::startStreamTime()"])
              } },
            // The stream page takes the key itself (its switch follows); the
            // shell does not switch the stream a second time.
            { tag: "ON AIR on the stream page is the page's", key: K.E_KEY_ONAIR, page: "qrc:/MenuForm_Output_Stream.qml",
              check: function (t) {
                  t.verify(t.shell.streamCheck)
                  t.verify(t.item("loaderMenu").item.airSwitch.checked)
                  t.compare(t.callsOf("UiprocDealSdk::setStreamEnable"), ["UiprocDealSdk::setStreamEnable(true)"])
              } },
            { tag: "MUTE 1: bus 1 entry 6", key: K.E_KEY_AUDIO_MUTE_1,
              check: function (t) { t.compare(t.shell.valuesCheck1[6], true) } },
            { tag: "MUTE 2 on the second model: bus 1 entry 4", key: K.E_KEY_AUDIO_MUTE_2, tavi: true,
              check: function (t) { t.compare([t.shell.valuesCheck1[4], t.shell.valuesCheck1[7]], [true, false]) } },
            { tag: "MONITOR 5: HDMI output 1", key: K.E_KEY_AUDIO_MONITOR_5,
              check: function (t) { t.compare(t.shell.hdmiCheckArr, [false, true]) } },
            // There the page reads the device's state back instead.
            { tag: "MUTE 5 on the audio page: no change", key: K.E_KEY_AUDIO_MUTE_5, page: "qrc:/MenuForm_Audio.qml",
              prepare: function (t) { QmlBackSim.setModel("audioOnOff", [1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1]) },
              check: function (t) { t.compare(t.shell.valuesCheck0[9], false) } },
            { tag: "PIP restarts the layer-parameter timer", key: K.E_KEY_PIP_3,
              check: function (t) { t.verify(t.item("layerParamTimer").running) } },
            { tag: "PST FTB marks a fade to black", key: K.E_KEY_PST_FTB,
              check: function (t) { t.verify(t.shell.isFTBClick) } },
        ]
    }
    function test_press(data) {
        if (data.tavi)
            QmlBackSim.setModel("devVersion", 1)
        started()
        if (data.page)
            shell.f_loadMenu(data.page)
        if (data.prepare)
            data.prepare(this)
        clearCalls()
        key(data.key, 1)
        verify(shell.isLayerClickIng, "a key press is being handled")
        data.check(this)
        key(data.key, 2)
        verify(!shell.isLayerClickIng)
    }

    // The replay edition shows its QR dialog when a stream stops; a stream
    // shorter than 5 s says so.
    function test_streamStopInTheReplayEdition_data() {
        return [
            { tag: "short", seconds: 0, text: "Stream time < 5s!" },
            { tag: "long enough", seconds: 12, text: "Wait for record file created..." },
        ]
    }
    function test_streamStopInTheReplayEdition(data) {
        started()
        shell.gVersionType = UiprocEnum.E_VT_CUSTOM_QRV
        click(UiprocEnum.E_KEY_ONAIR)
        QmlBackSim.setModel("streamSeconds", data.seconds)
        click(UiprocEnum.E_KEY_ONAIR)
        verify(!shell.streamCheck)
        compare(callsOf(["UiprocDealStream::getStreamTime", "UiprocDealStream::stopStreamTime"]),
                ["UiprocDealStream::getStreamTime()", "UiprocDealStream::stopStreamTime()"])
        var hint = item("loaderMaskHint")
        compare(hint.source.toString(), "qrc:/Public/DialogShowQRCode.qml")
        compare(hint.item.tipText, data.text)
    }

    function test_record_data() {
        return [
            { tag: "no disk", exist: false, enough: false, recording: false, message: true, after: false },
            { tag: "no room, while recording: it stops", exist: true, enough: false, recording: true, message: true, after: false },
            { tag: "a disk with room", exist: true, enough: true, recording: false, message: false, after: true },
            { tag: "a disk with room, while recording", exist: true, enough: true, recording: true, message: false, after: false },
        ]
    }
    function test_record(data) {
        QmlBackSim.setModel("udiskExist", data.exist)
        QmlBackSim.setModel("udiskEnough", data.enough)
        started()
        if (data.recording)
            shell.f_RecordBtnClick(true)
        clearCalls()
        key(UiprocEnum.E_KEY_RECORD, 1)
        var box = item("messageBox")
        compare(box.visible, data.message)
        if (data.message) {
            compare(box.messageText, "UDisk can't find or no enough!")
            compare(box.mode, "auto")
        }
        compare(shell.recordCheck, data.after)
        var rec = callsOf(["UiprocDealSdk::setRecordEnable", "UiprocDealRecord::"])
        if (data.recording)
            compare(rec, ["UiprocDealSdk::setRecordEnable(false, 1920, 1080)", "UiprocDealRecord::stopRecordTime(true)"])
        else if (data.after)
            compare(rec, ["UiprocDealSdk::setRecordEnable(true, 1920, 1080)", "UiprocDealRecord::startRecordTime()"])
        else
            compare(rec, [])
    }

    function test_release_data() {
        var K = UiprocEnum
        return [
            { tag: "LAYER 2 closes the selected window A", key: K.E_KEY_LAYER_2,
              calls: [sw + "setPIPLayer(1)", sw + "setPIPmodel(17, false)"] },
            { tag: "LAYER 3 selects window B", key: K.E_KEY_LAYER_3, calls: [sw + "setPIPLayer(1)"] },
            { tag: "LAYER 6 does nothing", key: K.E_KEY_LAYER_6, calls: [] },
            { tag: "CHROMA reads the keyer", key: K.E_KEY_CHROMA, calls: [cm + "getDskPara()"] },
            { tag: "TAKE reads the keyer", key: K.E_KEY_TAKE, calls: [cm + "getDskPara()"] },
            { tag: "AFV 2 reads its switch", key: K.E_KEY_AFV_2, calls: ["CUiAudioSet_ULM_Desktop::getAFVOnoff(1)"] },
            { tag: "custom keys act on the second model only", key: K.E_KEY_CUSTOM_1, calls: [] },
        ]
    }
    function test_release(data) {
        started()
        click(data.key)
        compare(callsOf([sw + "setPIPLayer", sw + "setPIPmodel(", cm + "getDsk", "CUiAudioSet_ULM_Desktop::getAFV",
                         "UiprocDealKeyBoard::getShortCut"]),
                data.calls)
    }

    function test_viewKey_data() {
        return [
            { tag: "a stored view loads", stored: true },
            { tag: "an empty view does nothing", stored: false },
        ]
    }
    function test_viewKey(data) {
        var images = ["", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""]
        if (data.stored)
            images[2] = "/usr/sddata/scene/view2.jpg"
        QmlBackSim.setModel("sceneImages", images)
        started()
        click(UiprocEnum.E_KEY_VIEW_3)
        var c = callsOf([cm + "setCurrSceneIndex", sw + "getPIPmodel", "UiprocScene::getAll", cm + "getDskPara",
                         "UiprocDealKeyBoard::setPresetColorTaviByList"])
        if (!data.stored) {
            compare(c, [])
            return
        }
        compare(c.map(function (l) { return l.split("(")[0] }),
                [cm + "setCurrSceneIndex", "UiprocDealKeyBoard::setPresetColorTaviByList", sw + "getPIPmodel",
                 "UiprocScene::getAllPstLayerParam", "UiprocScene::getAllMediaLayerParam", cm + "getDskPara"])
        compare(c[0], cm + "setCurrSceneIndex(2)")
        compare(shell.loadViewIndex, 2)
        verify(!shell.isEdited)
    }

    // A long hold asks to add or replace the view; yes saves it, on both
    // models, and the release loads nothing.
    function test_viewLongHold_data() {
        return [
            { tag: "empty view", stored: false, title: "Add", text: "Add the preset 3", index: 4 },
            { tag: "stored view", stored: true, title: "Replace", text: "Replace the preset 3", index: 5 },
            { tag: "second model", stored: false, tavi: true, title: "Add", text: "Add the preset 3", index: 4 },
        ]
    }
    function test_viewLongHold(data) {
        var images = ["", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""]
        if (data.stored)
            images[2] = "/usr/sddata/scene/view2.jpg"
        QmlBackSim.setModel("sceneImages", images)
        if (data.tavi)
            QmlBackSim.setModel("devVersion", 1)
        started()
        key(UiprocEnum.E_KEY_VIEW_3, 1)
        key(UiprocEnum.E_KEY_VIEW_3, 8)
        var box = item("messageBox")
        compare([box.index, box.titleText, box.messageText],
                [data.index, qsTranslate("main", data.title), qsTranslate("main", data.text.replace(/ 3$/, "")) + " 3"])
        key(UiprocEnum.E_KEY_VIEW_3, 2)
        compare(callsOf(cm + "setCurrSceneIndex"), [], "the release after a long hold loads nothing")
        clearCalls()
        box.f_yes()
        var c = callsOf([cm + "saveScene", cm + "setCameraView", "CUiSystemSet_ULM_Desktop::setSceneImage"])
        var want = [cm + "saveScene(2)"]
        for (var i = 0; i < 4; ++i)
            want.push(cm + "setCameraView(52, \"192.168.0." + (i + 1) + "\")")
        want.push(cm + "setCameraViewTally([" + shell.ptzTallyList.join(", ") + "], 52)",
                  "CUiSystemSet_ULM_Desktop::setSceneImage(2, \"item\")")
        compare(c, want)
        compare(shell.ptzTallyList.length, 4, "one tally a camera")
        compare([box.messageText, box.mode, box.index], [qsTranslate("main", "Save successful"), "auto", data.index])
        compare(QmlBackSim.model("sceneImages")[2], "/usr/sddata/scene/view2.jpg")
    }

    function test_longHold_data() {
        var K = UiprocEnum
        return [
            { tag: "LAYER 1: the background's media page", key: K.E_KEY_LAYER_1, bg: "qrc:/MenuForm_Material.qml",
              layers: [0, 0, 0, 1, 1, 2] },
            { tag: "LAYER 2: the layout page", key: K.E_KEY_LAYER_2, menu: "qrc:/MenuForm_PIP.qml", layers: [0, 0, 0, 1, 2, 0] },
            { tag: "LAYER 6: the layout page", key: K.E_KEY_LAYER_6, menu: "qrc:/MenuForm_PIP.qml", layers: [0, 0, 0, 1, 2, 0] },
            { tag: "LAYER 4 on the second model: the logo's media page", key: K.E_KEY_LAYER_4, tavi: true,
              bg: "qrc:/MenuForm_Material.qml", layers: [0, 0, 2, 1, 1, 0] },
            { tag: "PST LOGO: the layout page", key: K.E_KEY_PST_LOGO, menu: "qrc:/MenuForm_PIP.qml", layers: [0, 0, 2, 1, 1, 0] },
            { tag: "PIP: the layout page", key: K.E_KEY_PIP_2, menu: "qrc:/MenuForm_PIP.qml", layers: [0, 0, 0, 1, 2, 0] },
            { tag: "CHROMA: the chroma key page", key: K.E_KEY_CHROMA, menu: "qrc:/MenuForm_Cutout.qml", layers: [0, 0, 0, 1, 2, 0] },
            { tag: "AFV: the audio page", key: K.E_KEY_AFV_1, bg: "qrc:/MenuForm_Audio.qml", layers: [0, 0, 0, 1, 2, 0],
              keepsOverlay: true },
            { tag: "MUTE: the audio page", key: K.E_KEY_AUDIO_MUTE_3, bg: "qrc:/MenuForm_Audio.qml", layers: [0, 0, 0, 1, 2, 0],
              keepsOverlay: true },
        ]
    }
    function test_longHold(data) {
        if (data.tavi)
            QmlBackSim.setModel("devVersion", 1)
        started()
        shell.isShowAllPreview = true
        hold(data.key)
        if (!data.keepsOverlay)
            verify(!shell.isShowAllPreview, "the overlay goes")
        if (data.menu)
            compare(shell.currentMenuForm, data.menu)
        if (data.bg)
            compare(shell.currentBgForm, data.bg)
        compare(shell.layerList, data.layers, "one click at most: the release does not click again")
        verify(!shell.isLayerLongClick && !shell.gIsBtnLayoutLongClick && !shell.gIsBtnAudioLongClick, "the release clears the mark")
    }
    // The text layer's long hold leaves no mark that would eat the next click.
    function test_textLongHoldKeepsTheNextClick() {
        started()
        hold(UiprocEnum.E_KEY_LAYER_6)
        shell.f_loadMenu("qrc:/MainForm.qml")
        clearCalls()
        click(UiprocEnum.E_KEY_LAYER_3)
        compare(callsOf(sw + "setPIPLayer"), [sw + "setPIPLayer(1)"])
    }

    // ---- MENU, lock, T-bar ----

    function lockHints() { return [shell.lockFlagHint, shell.lockTbarHint] }
    function menuLeds() {
        return ledCalls().filter(function (c) { return c.indexOf("(111,") > 0 })
    }

    function test_menuLongHoldLocks() {
        started()
        shell.isShowAllPreview = true
        settle()
        key(UiprocEnum.E_KEY_MENU, 1)
        key(UiprocEnum.E_KEY_MENU, 8)
        key(UiprocEnum.E_KEY_MENU, 8)
        verify(shell.lockFlag, "locked once per hold")
        compare(ledColour(UiprocEnum.E_KEY_MENU), "#FF0000")
        key(UiprocEnum.E_KEY_MENU, 2)
        compare(lockHints(), [false, false], "its release is no refused key")
        verify(!shell.isMenuBtnLongClick)
        verify(shell.isShowAllPreview)

        clearCalls()
        key(UiprocEnum.E_KEY_F1, 1)
        compare(lockHints(), [true, false])
        compare(menuLeds(), ["UiprocDealKeyBoard::setButtonColorAndTypeByIndex(111, \"#FF0000\", 2, true)"])
        var timer = item("panelKeys").lockHintTimer
        verify(timer.running)
        compare(timer.interval, 2400)
        timer.triggered()
        compare(lockHints(), [false, false])
        compare(menuLeds()[1], "UiprocDealKeyBoard::setButtonColorAndTypeByIndex(111, \"#FF0000\", 1, true)")

        // A touch shows the hint too.
        mouseClick(shell.contentItem, 1000, 500)
        compare(lockHints(), [true, false])
        compare(item("loaderBackground").item.pendingArea, -1, "the overlay below gets no tap")

        key(UiprocEnum.E_KEY_MENU, 1)
        key(UiprocEnum.E_KEY_MENU, 8)
        key(UiprocEnum.E_KEY_MENU, 2)
        verify(!shell.lockFlag)
        compare(item("messageBox").messageText, "Already unlocked")
        compare(ledColour(UiprocEnum.E_KEY_MENU), "#FFFFFF")
    }
    function test_menuLongHoldAwayFromTheOverlay() {
        started()
        shell.f_loadMenu("qrc:/MenuForm_Output.qml")
        hold(UiprocEnum.E_KEY_MENU)
        verify(!shell.lockFlag)
        compare(shell.currentMenuForm, "qrc:/MainForm.qml")
        verify(shell.isShowAllPreview)
    }
    function test_lockHintLastsLongerOnTheSecondModel() {
        QmlBackSim.setModel("devVersion", 1)
        started()
        shell.lockFlag = true
        key(UiprocEnum.E_KEY_F1, 1)
        compare(item("panelKeys").lockHintTimer.interval, 3500)
    }
    function test_lockedPageGetsNoKeys() {
        started()
        shell.f_loadMenu(Qt.resolvedUrl("TestPage.qml"))
        var page = item("loaderMenu").item
        shell.lockFlag = true
        key(UiprocEnum.E_KEY_F3, 1)
        key(UiprocEnum.E_KEY_MENU, 1)
        compare(page.got, ["menu " + UiprocEnum.E_KEY_MENU + " 1"], "only MENU")
    }

    function test_tbar() {
        var K = UiprocEnum
        started()
        var t = item("tbarRereadTimer")
        raise("UiprocDealKeyBoard", "updateTBarValue", [500])
        verify(!shell.key_TBar_Moving)
        settle()
        clearCalls()
        key(K.E_KEY_F1, 1)
        compare(lockHints(), [false, true])
        compare(menuLeds(), ["UiprocDealKeyBoard::setButtonColorAndTypeByIndex(111, \"#FFFFFF\", 2, true)"])
        shell.isFirstReadLayer = false
        shell.isTbarTake = false
        raise("UiprocDealKeyBoard", "updateTBarValue", [1020])
        verify(shell.key_TBar_Moving)
        verify(shell.isTbarTake, "a T-bar take")
        verify(t.running, "the layers are read again")
        compare([ledType(K.E_KEY_TBAR_TOP), ledType(K.E_KEY_TBAR_BOTTOM)], [K.E_LED_LIGHT_ON, K.E_LED_LIGHT_OFF])
        raise("UiprocDealKeyBoard", "updateTBarValue", [5])
        compare([ledType(K.E_KEY_TBAR_TOP), ledType(K.E_KEY_TBAR_BOTTOM)], [K.E_LED_LIGHT_OFF, K.E_LED_LIGHT_ON])
        // Between the ends again; the MENU long hold on the overlay frees it.
        raise("UiprocDealKeyBoard", "updateTBarValue", [300])
        shell.isShowAllPreview = true
        settle()
        key(K.E_KEY_MENU, 8)
        verify(shell.key_TBar_Moving)
        verify(!shell.lockFlag)
        compare(item("messageBox").messageText, "Already unlocked")
    }
    function test_tbarIgnoredOnItsCalibrationPage() {
        started()
        shell.f_loadMenu("qrc:/MenuForm_Setting_TBar.qml")
        raise("UiprocDealKeyBoard", "updateTBarValue", [500])
        verify(shell.key_TBar_Moving)
    }

    function test_menuRelease_data() {
        return [
            { tag: "main screen: the overlay", page: "qrc:/MainForm.qml", overlay: false, menu: "qrc:/MainForm.qml", shown: true,
              calls: ["CUiOutputSet_ULM_Desktop::setPVWShowModel(0, 0)", "UiprocDealSdk::setZentarcPopMode(2)"] },
            { tag: "main screen with the overlay: the main menu", page: "qrc:/MainForm.qml", overlay: true,
              menu: "qrc:/MenuForm.qml", shown: false, storedMode: 2,
              calls: ["CUiTransSet_ULM_Desktop::setWorkModel(2)", "UiprocDealSdk::setZentarcPopMode(1)",
                      "CUiOutputSet_ULM_Desktop::setPVWShowModel(0, 0)", "UiprocDealSdk::setZentarcPopMode(1)"] },
            { tag: "main menu: the overlay", page: "qrc:/MenuForm.qml", menu: "qrc:/MainForm.qml", shown: true },
            { tag: "a page after the main screen: the overlay", page: "qrc:/MenuForm_Output.qml",
              menu: "qrc:/MainForm.qml", shown: true },
            { tag: "a page before the main screen started: back", page: "qrc:/MenuForm_Output.qml", fromMenu: true,
              menu: "qrc:/MenuForm.qml", shown: false },
        ]
    }
    function test_menuRelease(data) {
        if (data.storedMode !== undefined)
            QmlBackSim.setModel("effectModeConfig", data.storedMode)
        started()
        shell.realEffectMode = 0
        if (data.fromMenu)
            shell.f_loadMenu("qrc:/MenuForm.qml")
        shell.f_loadMenu(data.page)
        if (data.overlay)
            shell.isShowAllPreview = true
        settle()
        clearCalls()
        click(UiprocEnum.E_KEY_MENU)
        compare(shell.currentMenuForm, data.menu)
        compare(shell.isShowAllPreview, data.shown)
        if (data.calls)
            compare(callsOf(["CUiTransSet_ULM_Desktop::setWorkModel", "UiprocDealSdk::setZentarcPopMode",
                             "CUiOutputSet_ULM_Desktop::setPVWShowModel"]), data.calls)
    }
    function test_menuReleaseAnswersTheMessageBox() {
        started()
        var box = item("messageBox")
        var no = -2
        box.messageNo.connect(function (i) { no = i })
        box.f_messageText(box.no_start_record, "Tips", "Start Record?")
        click(UiprocEnum.E_KEY_MENU)
        verify(!box.visible)
        compare(no, box.no_start_record)
        compare(shell.currentMenuForm, "qrc:/MainForm.qml", "and nothing else")
        verify(!shell.isShowAllPreview)
    }

    function test_faders_data() {
        var K = UiprocEnum
        return [
            { tag: "HDMI 1 full", key: K.E_KEY_HDMIBAR_1, value: 1024, entry: 0, level: 100 },
            { tag: "AUDIOBAR 2", key: K.E_KEY_AUDIOBAR_2, value: 700, entry: 7, level: 68 },
            { tag: "AUDIOBAR 2 on the second model", key: K.E_KEY_AUDIOBAR_2, value: 700, entry: 4, level: 68, tavi: true },
            { tag: "AUDIOBAR 6", key: K.E_KEY_AUDIOBAR_6, value: 0, entry: 10, level: 0 },
            { tag: "in the factory test", key: K.E_KEY_AUDIOBAR_1, value: 1024, entry: 6, level: 40, factory: true },
        ]
    }
    function test_faders(data) {
        if (data.tavi)
            QmlBackSim.setModel("devVersion", 1)
        started()
        shell.gIsFactoryTest = data.factory === true
        raise("UiprocDealKeyBoard", "updateButtonBar", [data.key, data.value])
        compare(shell.volumeNumArr[data.entry], data.level)
        compare(shell.volumeNumArr.length, 11)
    }

    function test_answers_data() {
        var mb = 0
        return [
            { tag: "start record", index: 100, check: function (t) { t.verify(t.shell.recordCheck) } },
            { tag: "start stream", index: 110, check: function (t) { t.verify(t.shell.streamCheck) } },
            { tag: "media page for the logo", index: 1001,
              check: function (t) { t.compare(t.shell.currentBgForm, "qrc:/MenuForm_Material.qml") } },
            { tag: "save the full preview's view", index: 7,
              check: function (t) { t.compare([t.shell.currentMenuForm, t.shell.gSceneSaveMode, t.shell.gSceneSaveAutoMode],
                                              ["qrc:/MenuForm_SceneSave.qml", 1, 2]) } },
            { tag: "save the view", index: 8,
              check: function (t) { t.compare([t.shell.gSceneSaveMode, t.shell.gSceneSaveAutoMode], [1, 1]) } },
            { tag: "stand-by", index: 140, check: function (t) { t.verify(t.shell.gIsStandBy) } },
        ]
    }
    function test_answers(data) {
        started()
        var box = item("messageBox")
        box.f_messageText(data.index, "Tips", "?")
        box.f_yes()
        settle()
        data.check(this)
    }
}
