// The audio page and the analog page on the real shell, touched where a
// user touches them: the fader a strip drives with three and four faders and
// the meters that follow, the listen and program buses with audio follows
// video, the sound-effect slots, and the analog gain sent as its code.
import QtQuick 2.15
import QtTest 1.15
import deskui.sim 1.0
import ulm_desktop.UiprocEnum 1.0
import "qrc:/Public/AudioRules.js" as AudioRules

MainScreenCase {
    name: "Audio"

    readonly property string au: "CUiAudioSet_ULM_Desktop::"
    readonly property string sdk: "UiprocDealSdk::"

    function openPage(url) {
        shell.f_loadMenu(url)
        settle()
        clearCalls()
        return item("loaderBackground").item
    }
    function tap(x, y) { mouseClick(item("loaderBackground"), x, y) }
    // Strip n (0 MIC1 .. 3 BT, 4 HDMI1 .. 7 HDMI4, 8, 9 the outputs): its
    // left edge; the strips start 168 down.
    function stripX(n) { return n < 4 ? 28 + 128 * n : n < 8 ? 572 + 128 * (n - 4) : 1116 + 128 * (n - 8) }
    function faderAt(n, level) { return { x: stripX(n) + 88, y: 248 + 348 * (100 - level) / 100 } }
    function firstButton(n) { return { x: stripX(n) + 60, y: 648 } }
    function secondButton(n) { return { x: stripX(n) + 60, y: 718 } }
    function slotAt(i) { return { x: 1525 + (i % 2) * 246, y: 578 + Math.floor(i / 2) * 124 } }
    function collect(root, name, out) {
        for (var i = 0; i < root.children.length; ++i) {
            var c = root.children[i]
            if (c.objectName === name)
                out.push(c)
            collect(c, name, out)
        }
        return out
    }
    // The filled share of each meter, in strip order.
    function meterShares(page) {
        return collect(page, "meter", []).map(function (m) { return Math.round(m.children[0].height / m.height * 100) / 100 })
    }
    function textOf(root, re) {
        var found = ""
        ;(function walk(o) {
            for (var i = 0; i < o.children.length && found === ""; ++i) {
                var c = o.children[i]
                if (c.visible && typeof c.text === "string" && re.test(c.text))
                    found = c.text
                walk(c)
            }
        })(root)
        return found
    }

    // The fourth HDMI fader drives HDMI4 with three faders and the media
    // channel with four; its meter reads that channel's pair.
    function test_fourFaders() {
        // Pairs by entry: HDMI4 at 6, 7 reads 0 (full), the media channel
        // at 8, 9 reads 30 (half).
        var reading = []
        for (var i = 0; i < 22; ++i)
            reading.push(i === 6 || i === 7 ? 0 : i === 8 || i === 9 ? 30 : 60)
        QmlBackSim.setModel("volumeActive", reading)
        started()
        var page = openPage("qrc:/MenuForm_Audio.qml")
        tryVerify(function () { return page.meterValues.length === 22 }, 2000)
        compare(meterShares(page).slice(14, 16), [1, 1], "HDMI4's own pair")
        var p = faderAt(7, 50)
        tap(p.x, p.y)
        var level = AudioRules.faderLevel(p.y - 248, 348)
        compare(callsOf(au + "setAudioVolumn"), [au + "setAudioVolumn(3, " + level + ")"])

        var bt = stripX(3) + 60
        tap(bt, 838)
        compare(callsOf([au + "setAudioBarType", au + "getAudioVolumn"]),
                [au + "setAudioBarType(1)", au + "getAudioVolumn(4)"])
        compare(textOf(page, /faders$/), "4 faders")
        tryCompare(page, "barFour", true)
        wait(300)
        compare(meterShares(page).slice(14, 16), [0.5, 0.5], "the media channel's pair")
        clearCalls()
        p = faderAt(7, 80)
        tap(p.x, p.y)
        compare(callsOf(au + "setAudioVolumn"), [au + "setAudioVolumn(4, " + AudioRules.faderLevel(p.y - 248, 348) + ")"])

        clearCalls()
        tap(bt, 838)
        compare(callsOf([au + "setAudioBarType", au + "getAudioVolumn"]),
                [au + "setAudioBarType(0)", au + "getAudioVolumn(3)"])
    }

    // LISTEN puts an input on the listen bus; on an HDMI strip, audio
    // follows video turns its output on, and turning the output off ends
    // the following. Each tap sends the whole bus.
    function test_busesAndFollowing() {
        started()
        var page = openPage("qrc:/MenuForm_Audio.qml")
        // The program bus as the device has it: HDMI 1-4.
        raise("CUiAudioSet_ULM_Desktop", "updateAudioMixOnOff", [1, 15, 0])
        var b = firstButton(0)
        tap(b.x, b.y)
        compare(callsOf(au + "setAudioMixChannel"), [au + "setAudioMixChannel(0, 64, 0)"], "MIC1 on the listen bus")
        clearCalls()
        b = secondButton(2)
        tap(b.x, b.y)
        compare(callsOf(au + "setAudioMixChannel"), [au + "setAudioMixChannel(1, 15, 1)"], "LINE, in the second mask, joins HDMI 1-4 on the program bus")

        clearCalls()
        b = secondButton(4)
        tap(b.x, b.y)
        compare(callsOf([au + "setAudioMixChannel", au + "setAFVOnoff"]),
                [au + "setAudioMixChannel(1, 15, 1)", au + "setAFVOnoff(0, 1)"])
        clearCalls()
        b = firstButton(4)
        tap(b.x, b.y)
        compare(callsOf([au + "setAudioMixChannel", au + "setAFVOnoff"]),
                [au + "setAudioMixChannel(1, 14, 1)", au + "setAFVOnoff(0, 0)"], "HDMI1 off, no longer following")
        raise("CUiAudioSet_ULM_Desktop", "updateAudioOnOff", [9, 1])
        clearCalls()
        b = firstButton(8)
        tap(b.x, b.y)
        compare(callsOf(au + "setAudioOnOff"), [au + "setAudioOnOff(9, 0)"], "the headphones off")
    }

    // A filled slot plays (its F key lit), a second tap stops it; an empty
    // slot asks for a file, and without a USB disk says so.
    function test_effectSlots() {
        started()
        var page = openPage("qrc:/MenuForm_Audio.qml")
        var s = slotAt(6)
        tap(s.x, s.y)
        compare(callsOf([sdk + "playAudioEffect", au + "setCurrentEffect"]),
                [sdk + "playAudioEffect(\"Tromvone.mp3\", 20)", au + "setCurrentEffect(7, \"Tromvone.mp3\")"])
        compare(textOf(page, /^Trombone$/), "Trombone", "the preset's name")
        compare(ledColour(UiprocEnum.E_KEY_F7), "#00FF00")
        clearCalls()
        tap(s.x, s.y)
        compare(callsOf(sdk + "stopPlayAudioEffect"), [sdk + "stopPlayAudioEffect()"])
        compare(ledColour(UiprocEnum.E_KEY_F7), "#FFFFFF")

        tap(1843, 482)
        compare(page.effectPage, 1)
        clearCalls()
        tap(slotAt(0).x, slotAt(0).y)
        compare(calls().filter(function (c) { return c.indexOf("playAudioEffect") >= 0 }), [])
        compare(callsOf(au + "getAudioEffectFileList"), [au + "getAudioEffectFileList(true)"])
        tryVerify(function () { return item("messageBox").visible }, 2000, "no USB disk: a tip")
    }

    // The effect chooser lists the disk's files under the slots' names: no
    // extension, the misspelt preset under its right name; the file chosen
    // is copied and stored in the slot.
    function test_effectChooserNames() {
        QmlBackSim.setModel("udiskExist", true)
        QmlBackSim.setModel("udiskEffectFiles", ["Tromvone.mp3", "boom.mp3", "a.b.mp3"])
        started()
        var page = openPage("qrc:/MenuForm_Audio.qml")
        tap(1843, 482)
        tap(slotAt(1).x, slotAt(1).y)
        var list = item("cmbListView")
        tryVerify(function () { return list.visible }, 2000)
        compare(list.listModel, ["Trombone", "boom", "a.b"])
        compare(list.titleTxt, "MP3 files on USB in /media/udisk/vexa-kvr/audio/clip")
        clearCalls()
        page.f_chooseFile(1)
        verify(calls().indexOf("UiprocPublic::cpoyFiletoLocalPath(5, \"boom.mp3\", \"/media/udisk/vexa-kvr/audio/clip\")") >= 0,
               calls().join("\n"))
        compare(callsOf(au + "setAudioEffect").length, 1)
        compare(callsOf(au + "setAudioEffect")[0].indexOf(au + "setAudioEffect(10, "), 0)
    }

    // MIC1 at -1 dB of gain (code 129) shows its offset; + steps a dB and
    // the release sends the new code, each dB below 0 two codes up from
    // 127. The line input answering type 0 is set to line-in.
    function test_analogGain() {
        var db = []
        for (var i = 0; i < 11; ++i)
            db.push(i === 6 ? 129 : 0)
        QmlBackSim.setModel("analogDb", db)
        started()
        shell.gAnalogChannel = 6
        shell.f_loadMenu("qrc:/MenuForm_Analog_Audio.qml")
        settle()
        var page = item("loaderBackground").item
        compare(callsOf(au + "setAnalogType"), [au + "setAnalogType(8, 3)"])
        compare(textOf(page, /dB$/), "14dB")
        clearCalls()
        tap(690, 570)
        compare(textOf(page, /dB$/), "15dB")
        compare(callsOf(au + "setAnalogDb"), [au + "setAnalogDb(6, 0)"])
        clearCalls()
        tap(230, 570)
        tap(230, 570)
        tap(230, 570)
        compare(callsOf(au + "setAnalogDb"), [au + "setAnalogDb(6, 129)", au + "setAnalogDb(6, 131)", au + "setAnalogDb(6, 133)"])
        compare(textOf(page, /dB$/), "12dB")
        settle()
        compare(QmlBackSim.model("analogDb")[6], 133)
        // Types: MIC1 offers condenser, dynamic and instrument.
        clearCalls()
        tap(140 + 30 + 324 + 150, 140 + 110 + 50)
        compare(callsOf(au + "setAnalogType"), [au + "setAnalogType(6, 1)"])
    }
}
