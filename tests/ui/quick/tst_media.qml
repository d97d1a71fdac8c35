// The media pages: the media manager without a disk, with an empty disk
// and with files; loading a file into a slot, choosing and emptying slots;
// the players' 5-second steps and volume kept in range, the video player's
// stop-then-start and loop cycle; the replay page's switch and count.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0

ShellTestCase {
    name: "Media"

    function has(call) { return calls().indexOf(call) >= 0 }
    function callsLike(prefix) { return calls().filter(function (c) { return c.indexOf(prefix) === 0 }) }
    function openKind(signalKind) {
        if (!shell)
            createShell()
        item("publicForm").f_loadMaterialForm(signalKind)
        settle()
        var p = item("loaderBackground").item
        verify(p !== null)
        return p
    }
    function slotsWith(paths) {
        return paths.map(function (p) { return { name: p === "" ? "" : p.split("/").pop(), filePath: p } })
    }

    function test_tipLine_data() {
        var bg = "/media/udisk/vexa-kvr/image/background"
        return [
            { tag: "no disk", disk: false, files: [], tip: "No USB Drive connected - insert to select BMP/JPG files", initPath: true },
            { tag: "empty disk", disk: true, files: [], tip: "No BMP/JPG files found on USB in " + bg, initPath: false },
            { tag: "files", disk: true, files: ["sky.jpg", "sea.bmp"], tip: "BMP/JPG files on USB in " + bg, initPath: false },
        ]
    }
    function test_tipLine(data) {
        QmlBackSim.setModel("udiskExist", data.disk)
        QmlBackSim.setModel("udiskBackgroundFiles", data.files)
        QmlBackSim.setModel("materialSlots", { background: slotsWith(["/usr/sddata/a.jpg", "", "", "", "", "", "", ""]) })
        createShell()
        clearCalls()
        var page = openKind(UiprocEnum.E_SIGNAL_BACKGROUND)
        settle()
        compare(page.tipText, data.tip)
        compare(has("UiprocPublic::initUdiskPath()"), data.initPath)
        compare(page.files.length, data.files.length)
        // The slots stay usable whatever the disk holds.
        clearCalls()
        verify(page.f_chooseSlot(0, true))
        verify(has("UiprocLogoSet_ULM_Desktop::setBackGroundStyle(0, 1, true)"))
        settle()
        verify(has("UiprocLogoSet_ULM_Desktop::setBackGroundOnoff(0, true)"), "the style's end switches the layer on")
        tryCompare(shell, "gMaterialOpenedLayer", UiprocEnum.E_LAYER_BG, 1000)
    }

    function test_loadFileIntoSlot() {
        QmlBackSim.setModel("udiskExist", true)
        QmlBackSim.setModel("udiskLogoFiles", ["brand.png", "../../etc/x.png"])
        var page = openKind(UiprocEnum.E_SIGNAL_LOGO)
        settle()
        compare(page.files.length, 2)
        page.selSlot = 2
        clearCalls()
        verify(page.f_loadFile(page.files[0]))
        verify(has("UiprocPublic::cpoyFiletoLocalPath(1, \"brand.png\", \"/media/udisk/vexa-kvr/image/logo\")"))
        verify(has("CUiInputSet_ULM_Desktop::setSignalLOGO(3, \"/usr/sddata/LOGO/brand.png\")"), calls().join("\n"))
        verify(has("UiprocLogoSet_ULM_Desktop::logoPngToBin(1, 3, \"/usr/sddata/LOGO/brand.png\")"))
        settle()
        verify(has("UiprocLogoSet_ULM_Desktop::setLogoStyle(0, 3, false)"), "a loaded file is chosen, not fast")
        compare(page.slotList[2].name, "brand.png")
        // A name with a path in it is refused before anything is stored.
        clearCalls()
        verify(!page.f_loadFile("/media/udisk/vexa-kvr/image/logo/../../etc/x.png"))
        compare(callsLike("CUiInputSet_ULM_Desktop::setSignalLOGO"), [])
        compare(callsLike("UiprocLogoSet_ULM_Desktop::logoPngToBin"), [])
    }

    // An empty slot can be neither chosen nor emptied; a filled one asks.
    function test_slots() {
        QmlBackSim.setModel("materialSlots", { overlay: slotsWith(["/usr/sddata/o1.png", "", "", "", "", "", "", ""]) })
        var page = openKind(UiprocEnum.E_SIGNAL_STILL)
        clearCalls()
        verify(!page.f_chooseSlot(1, true))
        page.f_slotClicked(1)
        compare(callsLike("UiprocLogoSet_ULM_Desktop::setStillStyle"), [])
        page.f_askDelete(1)
        var box = item("messageBox")
        compare(box.messageText, "Delete the OVERLAY")
        box.f_yes()
        compare(callsLike("UiprocLogoSet_ULM_Desktop::deletePicBin"), [])
        page.f_askDelete(0)
        box.f_yes()
        verify(has("CUiInputSet_ULM_Desktop::setSignalStill(1, \"\")"))
        verify(has("UiprocLogoSet_ULM_Desktop::deletePicBin(2, 1)"))
        verify(!page.f_slotFilled(0))
        // F keys choose slots; LAYER 4 switches to the logo.
        key(UiprocEnum.E_KEY_LAYER_1 + 3, 1)
        compare(page.kind, UiprocEnum.E_METERIAL_LOGO)
    }

    function test_ndiDisconnected() {
        QmlBackSim.setModel("materialSlots", { ndi: [{ name: "CAM A", filePath: "CAM A" }] })
        var page = openKind(UiprocEnum.E_SIGNAL_NDI)
        clearCalls()
        verify(page.f_chooseSlot(0, true))
        verify(has("UiprocDealSdk::stopSignalVideoSourcePlay()"))
        verify(has("UiprocDealSdk::connectNDIInputSource(\"CAM A\")"))
        settle()
        verify(page.slotList[0].isDisconnect, "a source the search did not find reads Disconnected")
    }

    function test_audioSteps() {
        QmlBackSim.setModel("udiskExist", true)
        QmlBackSim.setModel("udiskSongFiles", ["one.mp3"])
        QmlBackSim.setModel("mediaDurations", { "one.mp3": 20000 })
        var p = openKind(UiprocEnum.E_SIGNAL_AUDIO)
        settle()
        verify(has("UiprocAudioPlay::setPlayLoopType(2)"))
        compare(p.shownName, "mp3")
        p.f_step(5)
        p.f_playPause()
        compare(p.position, 0, "nothing works before a file is chosen")
        p.f_choose(0)
        wait(600)
        verify(has("UiprocAudioPlay::startPlay(\"/media/udisk/vexa-kvr/audio/one.mp3\", 20000)"))
        settle()
        compare(p.shownName, "one")
        compare(p.duration, 20)
        verify(p.playing)
        p.position = 2
        p.f_step(-5)
        compare(p.position, 0)
        p.position = 18
        p.f_step(5)
        compare(p.position, 20)
        verify(has("UiprocDealSdk::setSignalAudioPlayPos(20)"))
        p.f_setVolume(40)
        compare(p.volume, 28)
        p.f_setVolume(1)
        compare(p.volume, 8)
        wait(1100)
        verify(has("UiprocAudioPlay::setPlayState(1)"))
        // The end: play starts the file again.
        raise("UiprocAudioPlay", "sigPlayFinished", [])
        compare(p.position, 20)
        clearCalls()
        p.f_playPause()
        verify(callsLike("UiprocAudioPlay::startPlay").length === 1)
    }

    function test_videoLoopAndStart() {
        QmlBackSim.setModel("udiskExist", true)
        QmlBackSim.setModel("udiskVideoFiles", ["clip.mp4"])
        var p = openKind(UiprocEnum.E_SIGNAL_VIDEO1)
        settle()
        verify(item("loaderBackground").visible)
        compare(item("loaderBackground").item, p)
        verify(p.visible)
        compare(p.width, shell.width)
        compare(p.loopType, 0)
        var seen = []
        for (var i = 0; i < 3; ++i) {
            p.f_nextLoop()
            seen.push(p.loopType)
        }
        compare(seen, [1, 2, 0])
        compare(callsLike("UiprocVideoSet::setPlayLoopType"),
                ["UiprocVideoSet::setPlayLoopType(1)", "UiprocVideoSet::setPlayLoopType(2)", "UiprocVideoSet::setPlayLoopType(0)"])
        clearCalls()
        p.f_choose(0)
        verify(p.loading)
        settle()
        var c = calls()
        var stop = c.indexOf("UiprocDealSdk::stopSignalVideoSourcePlay()")
        var disc = c.indexOf("UiprocDealSdk::disconnectNDIInputSource()")
        var start = c.indexOf("UiprocVideoSet::startPlay(\"/media/udisk/vexa-kvr/video/horizontal/clip.mp4\", 60000)")
        verify(stop >= 0 && disc > stop && start > disc, c.join("\n"))
        settle()
        verify(!p.loading)
        verify(has("UiprocVideoSet::setIsLoading(false)"))
    }

    function test_replay() {
        var p = openKind(UiprocEnum.E_SIGNAL_REPLAY)
        verify(has("UiprocDealSdk::setPlayBackEnable(true)"))
        compare(p.length, 10)
        compare(p.speed, 3)
        p.speed = 1
        p.length = 2
        clearCalls()
        p.f_start()
        compare(calls(), ["UiprocDealSdk::setPlayBackTime(2)", "UiprocDealSdk::setPlayBackSpeed(1)",
                          "UiprocDealSdk::setPlayBackStarting(true)"])
        tryCompare(p, "shownPos", 2, 3500)
        wait(1100)
        compare(p.shownPos, 2, "the count stops at the length")
        clearCalls()
        p.f_close()
        settle()
        verify(has("UiprocDealSdk::setPlayBackEnable(false)"))
    }
}
