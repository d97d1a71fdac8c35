// The rules of the switching menus and the audio screens on their own: the
// transition time in tenths, the crop and scale limits, the layout tiles by
// selected layer and their positions, the keyer's text both ways, and the
// audio masks, fader channels, meter entries and gain codes.
import QtQuick 2.15
import QtTest 1.15
import "qrc:/Public/SwitchRules.js" as SwitchRules
import "qrc:/Public/AudioRules.js" as AudioRules

TestCase {
    name: "SwitchRules"

    function test_time_data() {
        return [
            { tag: "2.3 s: 23 tenths, 2300 ms", tenths: 22, delta: 1, after: 23, ms: 2300, text: "2.3" },
            { tag: "0.1 + 0.2 is 0.3", tenths: 1, delta: 2, after: 3, ms: 300, text: "0.3" },
            { tag: "not past 5 s", tenths: 48, delta: 5, after: 50, ms: 5000, text: "5.0" },
            { tag: "not below 0", tenths: 1, delta: -2, after: 0, ms: 0, text: "0.0" },
        ]
    }
    function test_time(data) {
        var t = SwitchRules.stepTime(data.tenths, data.delta)
        compare(t, data.after)
        compare(SwitchRules.timeMs(t), data.ms)
        compare(SwitchRules.timeText(t), data.text)
    }

    function test_crop_data() {
        var rec = { cropX: 0, cropY: 0, cropW: 1920, cropH: 1080 }
        function r(x, y, w, h) { return { cropX: x, cropY: y, cropW: w, cropH: h } }
        return [
            { tag: "width 1900 at H Pos 100 gives 1820", rec: r(100, 0, 1000, 1080), field: "cropW", value: 1900, want: 1820 },
            { tag: "a width that just fits", rec: r(100, 0, 1000, 1080), field: "cropW", value: 1820, want: 1820 },
            { tag: "width not below 10", rec: rec, field: "cropW", value: 0, want: 10 },
            { tag: "H Pos stops 10 short of the maximum", rec: r(0, 0, 10, 1080), field: "cropX", value: 1920, want: 1910 },
            { tag: "H Pos with the full width", rec: rec, field: "cropX", value: 100, want: 0 },
            { tag: "V Pos against the height", rec: r(0, 0, 1920, 1000), field: "cropY", value: 200, want: 80 },
            { tag: "height at V Pos 1070 keeps 10", rec: r(0, 1070, 1920, 10), field: "cropH", value: 500, want: 10 },
            { tag: "a narrower input", rec: r(200, 0, 400, 720), field: "cropW", value: 1900, want: 1080, maxW: 1280, maxH: 720 },
            { tag: "no number: unchanged", rec: r(100, 0, 1000, 1080), field: "cropW", value: "x", want: 1000 },
        ]
    }
    function test_crop(data) {
        var out = SwitchRules.setCrop(data.rec, data.field, data.value, data.maxW || 1920, data.maxH || 1080)
        compare(out[data.field], data.want)
        verify(out.cropX + out.cropW <= (data.maxW || 1920) && out.cropY + out.cropH <= (data.maxH || 1080))
        verify(out.cropW >= 10 && out.cropH >= 10)
    }

    function test_scale_data() {
        var rec = { scaleX: 10, scaleY: 20, scaleW: 960, scaleH: 540 }
        return [
            { tag: "width 0 stays 1", field: "scaleW", value: 0, want: { scaleW: 1, scaleH: 540 } },
            { tag: "height past the output", field: "scaleH", value: 2000, want: { scaleW: 960, scaleH: 1080 } },
            { tag: "zoom sets both in the output's proportion", field: "zoom", value: 540, want: { scaleW: 960, scaleH: 540 } },
            { tag: "zoom 0 stays 1", field: "zoom", value: 0, want: { scaleW: 2, scaleH: 1 } },
            { tag: "zoom on a 1280 x 720 output", field: "zoom", value: 360, W: 1280, H: 720, want: { scaleW: 640, scaleH: 360 } },
            { tag: "H Pos inside the output", field: "scaleX", value: 5000, want: { scaleX: 1920 } },
        ]
    }
    function test_scale(data) {
        var out = SwitchRules.setScale({ scaleX: 10, scaleY: 20, scaleW: 960, scaleH: 540 }, data.field, data.value,
                                       data.W || 1920, data.H || 1080)
        for (var k in data.want)
            compare(out[k], data.want[k], k)
    }

    function test_layoutTiles_data() {
        return [
            { tag: "window A", layers: [0, 0, 0, 1, 2, 0], target: "window", on: [1, 2, 3, 4, 5, 6, 7, 8] },
            { tag: "window B", layers: [0, 0, 0, 2, 1, 0], target: "window", on: [1, 2, 3, 4, 5, 6, 7, 8] },
            { tag: "logo", layers: [0, 0, 2, 1, 1, 0], target: "picture", on: [1, 2, 3, 4, 5, 7] },
            { tag: "still", layers: [0, 2, 0, 1, 1, 0], target: "picture", on: [1, 2, 3, 4, 5, 7] },
            { tag: "background", layers: [0, 0, 0, 1, 1, 2], target: "background", on: [] },
            { tag: "nothing selected", layers: [0, 0, 0, 1, 1, 0], target: "none", on: [] },
        ]
    }
    function test_layoutTiles(data) {
        var target = SwitchRules.layoutTarget(data.layers)
        compare(target, data.target)
        var on = []
        for (var t = 1; t <= 8; ++t)
            if (SwitchRules.layoutTileEnabled(target, t))
                on.push(t)
        compare(on, data.on)
    }

    function test_cornerPosition_data() {
        return [
            { tag: "top left", tile: 1, want: { x: 0, y: 0 } },
            { tag: "top right", tile: 2, want: { x: 1719, y: 0 } },
            { tag: "bottom left", tile: 3, want: { x: 0, y: 979 } },
            { tag: "bottom right", tile: 4, want: { x: 1719, y: 979 } },
            { tag: "centre, in whole pixels", tile: 5, want: { x: 860, y: 490 } },
            { tag: "larger than the output: 0", tile: 4, w: 2000, h: 1200, want: { x: 0, y: 0 } },
        ]
    }
    function test_cornerPosition(data) {
        compare(SwitchRules.cornerPosition(data.tile, 1920, 1080, data.w || 201, data.h || 101), data.want)
    }

    function combine(high, low) { return ((high & 0xFF) << 8) | (low & 0xFF) }
    function test_keyerText_data() {
        return [
            { tag: "a fresh device: off", text: "0-0-0-0-144-1-176-0-200-0",
              want: { on: false, colour: 0, max: 400, min: 176, margin: 200 } },
            { tag: "green", text: "1-3-0-0-208-4-48-2-200-0",
              want: { on: true, colour: 3, max: 1232, min: 560, margin: 200 } },
            { tag: "off shows no colour", text: "0-2-0-0-192-7-64-6-200-0",
              want: { on: false, colour: 0, max: 1984, min: 1600, margin: 200 } },
            { tag: "nine fields", text: "1-3-0-0-208-4-48-2-200", want: null },
            { tag: "a word", text: "1-3-0-0-208-4-48-2-200-x", want: null },
            { tag: "a negative field", text: "1-3-0-0--208-4-48-2-200", want: null },
        ]
    }
    function test_keyerText(data) {
        compare(SwitchRules.parseDsk(data.text, combine), data.want)
    }
    function test_keyerSend() {
        var s = { on: true, colour: 1, max: 400, min: 176, margin: 200 }
        compare(SwitchRules.dskText(s), "1-1-0-0-400-0-176-0-200-0")
        compare(SwitchRules.dskLimit("max", 100, s), 176, "Max not below Min")
        compare(SwitchRules.dskLimit("min", 500, s), 400, "Min not above Max")
        compare(SwitchRules.dskLimit("margin", 2000, s), 1024)
        compare(SwitchRules.dskPreset(3, false), { max: 1232, min: 560, margin: 200 })
        compare(SwitchRules.dskPreset(2, true), { max: 1232, min: 560, margin: 200 }, "shown green on the second model")
        compare(SwitchRules.dskPreset(0, false), null)
    }

    function test_gainCode_data() {
        return [
            { tag: "-1 dB is 129", halves: -2, code: 129 },
            { tag: "3 dB is 6", halves: 6, code: 6 },
            { tag: "0 dB is 0", halves: 0, code: 0 },
            { tag: "-0.5 dB is 128", halves: -1, code: 128 },
            { tag: "-64 dB is 255", halves: -128, code: 255 },
        ]
    }
    function test_gainCode(data) {
        compare(AudioRules.gainCode(data.halves), data.code)
        compare(AudioRules.gainFromCode(data.code), data.halves)
    }
    function test_gainSteps() {
        var off = AudioRules.gainOffsets(false)
        compare(AudioRules.stepGain(-1, 1, 6, off[6]), 1, "from -0.5 up by 1 is 0.5")
        compare(AudioRules.stepGain(-1, -1, 6, off[6]), -3, "and down by 1 is -1.5")
        compare(AudioRules.stepGain(18, 2, 6, off[6]), 20, "MIC1 shows at most 25 dB")
        compare(AudioRules.stepGain(-126, -6, 8, off[8]), -128, "at least -64 dB")
        compare(AudioRules.gainText(-1, off[6]), "14.5dB")
        compare(AudioRules.gainOffsets(true), { 6: 17, 7: 33, 8: 4 })
        compare([0, 5, 6, 10, 11, 15, 16].map(AudioRules.gainRepeatStep), [1, 1, 2, 2, 4, 4, 6])
    }

    function test_audio() {
        compare(AudioRules.busMasks([true, false, true, false, false, false, true, false, true]), { mask: 0x45, second: 1 })
        compare([AudioRules.faderChannel(3, false), AudioRules.faderChannel(3, true), AudioRules.faderChannel(2, true)],
                [3, 4, 2], "the fourth HDMI fader drives the media channel with four faders")
        compare(AudioRules.meterEntries(3, false), [6, 7])
        compare(AudioRules.meterEntries(3, true), [8, 9])
        compare(AudioRules.meterEntries(8, false), [20, 21])
        compare(AudioRules.meterEntries(9, false), [10, 11])
        compare([AudioRules.meterShare(0), AudioRules.meterShare(60), AudioRules.meterShare(99)], [1, 0, 0])
        compare([AudioRules.stepDelay(290, 1), AudioRules.stepDelay(300, 1), AudioRules.stepDelay(0, -1)], [300, 300, 0])
        compare(AudioRules.afvTap({ afv: false, out: false }, "afv"), { afv: true, out: true })
        compare(AudioRules.afvTap({ afv: true, out: true }, "out"), { afv: false, out: false })
        compare(AudioRules.afvTap({ afv: false, out: true }, "afv"), { afv: true, out: true })
        compare(["Tromvone.mp3", "/usr/sddata/audio/effect/Bell.mp3", "Cheer.mp3", "noext"].map(AudioRules.effectName),
                ["Trombone", "Bell", "Cheer", "noext"])
    }
}
