// The rules of layer geometry and of the panel keys, on their own: the
// canvas, output and preview conversions at every output format, zoom,
// joystick and camera steps, snap and clamp, and the key tables.
import QtQuick 2.15
import QtTest 1.15
import ulm_desktop.UiprocEnum 1.0
import "qrc:/Public/LayerRules.js" as LayerRules
import "qrc:/Public/ShellRules.js" as ShellRules
import "qrc:/Public/KeyRules.js" as KeyRules

TestCase {
    name: "LayerRules"

    function areaOf(w, h) {
        var a = ShellRules.outputArea(w, h)
        return { W: w, H: h, minX: a.x, minY: a.y, maxW: a.w, maxH: a.h }
    }
    function rec(x, y, w, h) { return { scaleX: x, scaleY: y, scaleW: w, scaleH: h } }
    function fields(r) { return [r.scaleX, r.scaleY, r.scaleW, r.scaleH] }
    function rect(r) { return [r.x, r.y, r.w, r.h] }

    readonly property var formats: [[1280, 720], [1920, 1080], [1080, 1920], [2048, 1152], [2560, 1440], [3840, 1080]]

    // Output -> canvas -> output gives back every whole output pixel.
    function test_roundTrip_data() {
        return formats.map(function (f) { return { tag: f[0] + "x" + f[1], w: f[0], h: f[1] } })
    }
    function test_roundTrip(data) {
        var a = areaOf(data.w, data.h)
        var samples = [rec(0, 0, data.w, data.h), rec(data.w / 2, data.h / 2, data.w / 4, data.h / 4),
                       rec(1, 1, 7, 5), rec(427, 333, 641, 361), rec(data.w - 1, data.h - 1, 1, 1)]
        for (var x = 0; x < data.w; x += 97)
            samples.push(rec(x, x % data.h, (x * 3) % data.w + 1, (x * 7) % data.h + 1))
        for (var i = 0; i < samples.length; ++i) {
            var back = LayerRules.canvasToOutput(LayerRules.outputToCanvas(samples[i], a), a)
            if (LayerRules.isPortrait(a)) {
                // The portrait column keeps the scale of its own picture:
                // back within a pixel.
                var f = fields(back), g = fields(samples[i])
                for (var k = 0; k < 4; ++k)
                    verify(Math.abs(f[k] - g[k]) <= 1, data.tag + " " + g + " -> " + f)
            } else {
                compare(fields(back), fields(samples[i]), data.tag + " sample " + i)
            }
        }
    }

    function test_canvasPlaces_data() {
        return [
            { tag: "720p: x 640 is the canvas middle", w: 1280, h: 720, rec: rec(640, 360, 640, 360), canvas: [960, 540, 960, 540] },
            { tag: "1080p is the canvas", w: 1920, h: 1080, rec: rec(10, 20, 30, 40), canvas: [10, 20, 30, 40] },
            { tag: "wide band keeps its offset", w: 3840, h: 1080, rec: rec(0, 0, 3840, 1080), canvas: [0, 270, 1920, 540] },
            { tag: "1440p fills the canvas", w: 2560, h: 1440, rec: rec(0, 0, 2560, 1440), canvas: [0, 0, 1920, 1080] },
            { tag: "portrait column", w: 1080, h: 1920, rec: rec(0, 0, 1080, 1920), canvas: [656, 0, 607.5, 1080] },
        ]
    }
    function test_canvasPlaces(data) {
        compare(rect(LayerRules.outputToCanvas(data.rec, areaOf(data.w, data.h))), data.canvas)
    }

    function test_view_data() {
        return [
            { tag: "1080p", w: 1920, h: 1080, rec: rec(960, 540, 960, 540), view: [372, 210, 372, 210] },
            { tag: "720p", w: 1280, h: 720, rec: rec(640, 0, 1280, 720), view: [372, 0, 744, 420] },
            { tag: "portrait", w: 1080, h: 1920, rec: rec(0, 0, 1080, 1920), view: [656 / 1920 * 744, 0, 1080 * 1080 / 1920 * 744 / 1920, 420] },
        ]
    }
    function test_view(data) {
        var a = areaOf(data.w, data.h)
        var v = LayerRules.outputToView(data.rec, a)
        var got = rect(v)
        for (var k = 0; k < 4; ++k)
            fuzzyCompare(got[k], data.view[k], 1e-6)
        compare(fields(LayerRules.viewToOutput(v, a)), fields(data.rec), "and back")
    }

    function test_zoomStep() {
        var steps = []
        for (var t = 0; t <= 20; ++t)
            steps.push(LayerRules.zoomStep(t))
        compare(steps, [1, 1, 1, 1, 10, 10, 10, 10, 10, 10, 10, 50, 50, 50, 50, 50, 50, 50, 50, 100, 100])
    }
    function test_zoom_data() {
        var a = areaOf(1920, 1080), band = areaOf(3840, 1080)
        return [
            { tag: "out", a: a, r: [0, 0, 960, 540], dir: 1, step: 10, want: [0, 0, 960 + 10 * 1920 / 1080, 550] },
            { tag: "out caps at the width", a: a, r: [0, 0, 1915, 1000], dir: 1, step: 50,
              want: [0, 0, 1920, 1050 * 1920 / (1915 + 50 * 1920 / 1080)] },
            { tag: "out caps at the band's height", a: band, r: [0, 270, 900, 530], dir: 1, step: 50, want: [0, 270, (900 + 50 * 1920 / 540) * 540 / 580, 540] },
            { tag: "in", a: a, r: [0, 0, 960, 540], dir: -1, step: 1, want: [0, 0, 960 - 1920 / 1080, 539] },
            { tag: "in stops above a tenth of the width", a: a, r: [0, 0, 193, 300], dir: -1, step: 1, want: [0, 0, 193, 300] },
            { tag: "in stops at 100 high", a: a, r: [0, 0, 600, 100.5], dir: -1, step: 1, want: [0, 0, 600, 100.5] },
        ]
    }
    function test_zoom(data) {
        var r = LayerRules.zoom({ x: data.r[0], y: data.r[1], w: data.r[2], h: data.r[3] }, data.dir, data.step, data.a)
        var got = rect(r)
        for (var k = 0; k < 4; ++k)
            fuzzyCompare(got[k], data.want[k], 1e-6)
    }

    function test_joystick_data() {
        var a = areaOf(1920, 1080), band = areaOf(3840, 1080)
        return [
            { tag: "negative x: right", a: a, type: 0x01, x: 5, y: 0, want: [110, 100] },
            { tag: "positive x: left", a: a, type: 0x00, x: 5, y: 0, want: [90, 100] },
            { tag: "negative y: up", a: a, type: 0x10, x: 0, y: 5, want: [100, 90] },
            { tag: "positive y: down", a: a, type: 0x00, x: 0, y: 5, want: [100, 110] },
            { tag: "both negative", a: a, type: 0x11, x: 5, y: 5, want: [110, 90] },
            { tag: "up stops at the band's top", a: band, type: 0x10, x: 0, y: 5, from: [100, 275], want: [100, 270] },
            { tag: "down stops at the band's bottom", a: band, type: 0x00, x: 0, y: 5, from: [100, 805], want: [100, 810] },
            { tag: "left stops at the area", a: a, type: 0x00, x: 5, y: 0, from: [4, 0], want: [0, 0] },
            { tag: "right stops at the area's end", a: a, type: 0x01, x: 5, y: 0, from: [1915, 0], want: [1920, 0] },
        ]
    }
    function test_joystick(data) {
        var f = data.from || [100, 100]
        var r = LayerRules.joystickMove({ x: f[0], y: f[1], w: 50, h: 50 }, data.type, data.x, data.y, data.a)
        compare([r.x, r.y], data.want)
    }

    function test_cameraSite() {
        var got = [[0x11, 5, 5], [0x10, 0, 5], [0x10, 5, 5], [0x00, 5, 0], [0x01, 5, 0], [0x00, 5, 5], [0x00, 0, 5],
                   [0x01, 5, 5], [0x00, 0, 0]].map(function (j) { return LayerRules.cameraSite(j[0], j[1], j[2]) })
        // up-right, up, up-left (x positive), left, right, down-left, down, down-right, rest
        compare(got, [2, 1, 0, 3, 5, 6, 7, 8, -1])
    }

    function test_settleWindow_data() {
        var a = areaOf(1920, 1080), band = areaOf(3840, 1080)
        return [
            { tag: "near the corner snaps to the origin", a: a, r: [30, 20, 960, 540], want: [0, 0, 960, 540] },
            { tag: "49, 39 snaps too", a: a, r: [49, 39, 960, 540], want: [0, 0, 960, 540] },
            { tag: "50 across does not", a: a, r: [50, 20, 960, 540], want: [50, 20, 960, 540] },
            { tag: "left of the area", a: a, r: [-200, 300, 960, 540], want: [0, 300, 960, 540] },
            { tag: "past the area's end", a: a, r: [1950, 300, 960, 540], want: [1910, 300, 960, 540] },
            { tag: "above the band", a: band, r: [300, 100, 960, 270], want: [300, 270, 960, 270] },
            { tag: "below the band", a: band, r: [300, 900, 960, 270], want: [300, 800, 960, 270] },
            { tag: "pinched too small", a: a, r: [500, 500, 100, 50], pinched: true, aspect: 2, want: [500, 500, 432, 216] },
            { tag: "pinched too large", a: a, r: [500, 500, 4000, 2250], pinched: true, aspect: 16 / 9, want: [500, 500, 1920, 1080] },
            { tag: "pinch keeps its proportion", a: a, r: [500, 500, 800, 300], pinched: true, aspect: 16 / 9, want: [500, 500, 800, 450] },
        ]
    }
    function test_settleWindow(data) {
        var r = LayerRules.settleWindow({ x: data.r[0], y: data.r[1], w: data.r[2], h: data.r[3] }, data.a,
                                        data.pinched === true, data.aspect || 0)
        var got = rect(r)
        for (var k = 0; k < 4; ++k)
            fuzzyCompare(got[k], data.want[k], 1e-6)
    }
    function test_settlePicture() {
        var a = areaOf(1920, 1080)
        compare(rect(LayerRules.settlePicture({ x: 1800, y: 1100, w: 200, h: 100 }, a)), [1720, 1070, 200, 100])
        compare(rect(LayerRules.settlePicture({ x: -5, y: 500, w: 200, h: 100 }, a)), [0, 500, 200, 100])
        compare(rect(LayerRules.settlePicture({ x: 30, y: 30, w: 200, h: 100 }, a)), [0, 0, 200, 100])
    }

    function test_faders() {
        var K = UiprocEnum
        var keys = [K.E_KEY_HDMIBAR_1, K.E_KEY_HDMIBAR_4, K.E_KEY_AUDIOBAR_1, K.E_KEY_AUDIOBAR_2, K.E_KEY_AUDIOBAR_3,
                    K.E_KEY_AUDIOBAR_4, K.E_KEY_AUDIOBAR_5, K.E_KEY_AUDIOBAR_6, K.E_KEY_F1]
        compare(keys.map(function (k) { return KeyRules.faderEntry(k, K, false) }), [0, 3, 6, 7, 8, 5, 9, 10, -1])
        compare(KeyRules.faderEntry(K.E_KEY_AUDIOBAR_2, K, true), 4, "the second model's second microphone")
        compare([0, 512, 1023, 1024].map(KeyRules.faderLevel), [0, 50, 99, 100])
    }
    function test_audioKeys() {
        var K = UiprocEnum
        var got = []
        for (var k = K.E_KEY_AUDIO_MUTE_1; k <= K.E_KEY_AUDIO_MONITOR_6; ++k) {
            var t = KeyRules.audioToggle(k, K, false)
            got.push(t.list + " " + t.index)
        }
        compare(got, ["valuesCheck1 6", "valuesCheck1 7", "valuesCheck1 8", "valuesCheck1 5", "valuesCheck0 9",
                      "valuesCheck0 10", "valuesCheck0 6", "valuesCheck0 7", "valuesCheck0 8", "valuesCheck0 5",
                      "hdmiCheckArr 1", "hdmiCheckArr 0"])
        compare(KeyRules.audioToggle(K.E_KEY_AUDIO_MUTE_2, K, true).index, 4)
        compare(KeyRules.audioToggle(K.E_KEY_TAKE, K, false), null)
    }
    function test_layerKeys() {
        var K = UiprocEnum
        var got = []
        for (var k = K.E_KEY_LAYER_1; k <= K.E_KEY_LAYER_6; ++k)
            got.push(KeyRules.longPressLayer(k, K))
        compare(got, [5, 4, 3, 2, 1, 0], "background, A, B, logo, still, text")
        compare([K.E_KEY_PST_BG, K.E_KEY_PST_STILL, K.E_KEY_PST_LOGO, K.E_KEY_PST_1].map(function (k) {
            return KeyRules.longPressLayer(k, K)
        }), [5, 1, 2, -1])
    }
    function test_functionRanges() {
        var K = UiprocEnum
        var f = [K.E_KEY_FUNC_NONE, K.E_KEY_FUNC_BS_BG, K.E_KEY_FUNC_BS_COLORBAR, K.E_KEY_FUNC_BS_CLOSE, K.E_KEY_FUNC_DSK_BG,
                 K.E_KEY_FUNC_DSK_HDMI, K.E_KEY_FUNC_IN1_BRIGHT_UP, K.E_KEY_FUNC_IN4_CONTRAST_DOWN, K.E_KEY_FUNC_FAN_UP,
                 K.E_KEY_FUNC_FAN, K.E_KEY_FUNC_FAN_DOWN, K.E_KEY_FUNC_DEV_STANDBY, K.E_KEY_FUNC_PTZ_HDMI1, K.E_KEY_FUNC_PTZ_UVC,
                 K.E_KEY_FUNC_LED, K.E_KEY_FUNC_LED_PARAM, K.E_KEY_FUNC_DEV, K.E_KEY_FUNC_DEV_C4_S16]
        compare(f.map(function (x) { return KeyRules.functionRange(x, K) }),
                ["", "backup", "backup", "backup", "keyer", "keyer", "input", "input", "fan", "fan", "fan", "standby",
                 "camera", "camera", "led", "led", "device", "device"])
    }
    function test_steps() {
        compare([0, 1, 2, 3, 4].map(function (i) { return KeyRules.fanStep(i, true) }), [1, 2, 3, 4, 0])
        compare([0, 1, 2, 3, 4].map(function (i) { return KeyRules.fanStep(i, false) }), [4, 0, 1, 2, 3])
        // The media input (4) and anything else go to the first HDMI input.
        compare([0, 1, 2, 3, 4, -1, 9].map(KeyRules.nextHdmiInput), [1, 2, 3, 0, 0, 0, 0])
    }

    function test_tallies_data() {
        return [
            { tag: "A on program and preview", layers: [0, 0, 0, 0, 2, 0], pstA: 1, pstB: 2, pgmA: 0, pgmB: 3,
              pgmAOpen: true, pgmBOpen: false, want: [1, 3, 0, 0] },
            { tag: "both windows", layers: [0, 0, 0, 1, 2, 0], pstA: 1, pstB: 2, pgmA: 0, pgmB: 3,
              pgmAOpen: true, pgmBOpen: true, want: [1, 3, 3, 1] },
            { tag: "program wins over preview", layers: [0, 0, 0, 0, 2, 0], pstA: 0, pstB: 2, pgmA: 0, pgmB: 3,
              pgmAOpen: true, pgmBOpen: false, want: [1, 0, 0, 0] },
            { tag: "view load: A's program red whatever its state", layers: [0, 0, 0, 1, 2, 0], pstA: 1, pstB: 2,
              pgmA: 0, pgmB: 3, pgmAOpen: false, pgmBOpen: true, load: true, want: [1, 3, 0, 0] },
            { tag: "view load: B's program red with both on", layers: [0, 0, 0, 2, 1, 0], pstA: 1, pstB: 2,
              pgmA: 0, pgmB: 3, pgmAOpen: true, pgmBOpen: true, load: true, want: [1, 0, 3, 1] },
        ]
    }
    function test_tallies(data) {
        compare(KeyRules.tallies(4, data, data.load === true), data.want)
    }
    function test_fKeyColours() {
        var c = KeyRules.fKeyWindowColours({ layers: [0, 0, 0, 2, 1, 0], pstA: 0, pstB: 2, pgmA: 1, pgmB: 2,
                                             pgmAOpen: true, pgmBOpen: false })
        var w = [255, 255, 255]
        compare(c, [w, [255, 0, 0], [0, 255, 0], w, w, w, w, w])
    }
    function test_viewLeds() {
        var r = KeyRules.viewLeds([true, false, true, false, false, false, false, false, false, true], 2)
        compare(r.colours, ["#00FF00", "black", "#FF0000", "black", "black", "black", "black", "black", "black", "#00FF00"])
        compare(r.types, ["1", "0", "1", "0", "0", "0", "0", "0", "0", "1"])
    }
}
