// Rules of the panel keys and their LEDs, without state: which entry a
// fader or an audio key changes, the F-key colours and camera tallies, the
// layer and view LEDs, the custom-key function ranges and the steps of the
// fan and keyer keys. The shell keeps the state and makes the calls.
.pragma library
.import "ShellRules.js" as ShellRules

var layerText = ShellRules.layerText
var layerStill = ShellRules.layerStill
var layerLogo = ShellRules.layerLogo
var layerB = ShellRules.layerB
var layerA = ShellRules.layerA
var layerBg = ShellRules.layerBg

// Camera tally values.
var tallyOff = 0
var tallyRed = 1
var tallyGreen = 3

// Level entry (volumeNumArr) of a fader, -1 for another key. The second
// model has its second microphone on channel 4.
function faderEntry(key, K, tavi) {
    if (key >= K.E_KEY_HDMIBAR_1 && key <= K.E_KEY_HDMIBAR_4)
        return key - K.E_KEY_HDMIBAR_1
    var bars = [6, tavi ? 4 : 7, 8, 5, 9, 10]
    if (key >= K.E_KEY_AUDIOBAR_1 && key <= K.E_KEY_AUDIOBAR_6)
        return bars[key - K.E_KEY_AUDIOBAR_1]
    return -1
}

// The level a fader value 0..1024 gives, 0..100.
function faderLevel(value) {
    return parseInt(value / 1024 * 100)
}

// The entry an audio mute or monitor key toggles: { list, index } with list
// "valuesCheck0" (bus 0), "valuesCheck1" (bus 1) or "hdmiCheckArr"; null
// for another key.
function audioToggle(key, K, tavi) {
    var mute = [["valuesCheck1", 6], ["valuesCheck1", tavi ? 4 : 7], ["valuesCheck1", 8],
                ["valuesCheck1", 5], ["valuesCheck0", 9], ["valuesCheck0", 10]]
    var monitor = [["valuesCheck0", 6], ["valuesCheck0", 7], ["valuesCheck0", 8],
                   ["valuesCheck0", 5], ["hdmiCheckArr", 1], ["hdmiCheckArr", 0]]
    var e = null
    if (key >= K.E_KEY_AUDIO_MUTE_1 && key <= K.E_KEY_AUDIO_MUTE_6)
        e = mute[key - K.E_KEY_AUDIO_MUTE_1]
    else if (key >= K.E_KEY_AUDIO_MONITOR_1 && key <= K.E_KEY_AUDIO_MONITOR_6)
        e = monitor[key - K.E_KEY_AUDIO_MONITOR_1]
    return e ? { list: e[0], index: e[1] } : null
}

// Layer index that layer key n (1..6) stands for, and back.
function layerOfKey(key, K) {
    return 6 - (key - K.E_KEY_LAYER_1 + 1)
}
function keyOfLayer(layer, K) {
    return K.E_KEY_LAYER_1 + (6 - layer) - 1
}

// The layer a long-pressable key names: layer keys and the preview keys of
// background, still and logo; -1 for another key.
function longPressLayer(key, K) {
    if (key >= K.E_KEY_LAYER_1 && key <= K.E_KEY_LAYER_6)
        return layerOfKey(key, K)
    if (key === K.E_KEY_PST_BG)
        return layerBg
    if (key === K.E_KEY_PST_STILL)
        return layerStill
    if (key === K.E_KEY_PST_LOGO)
        return layerLogo
    return -1
}

// The window state the F keys and tallies follow.
// st: { layers, pstA, pstB, pgmA, pgmB, pgmAOpen, pgmBOpen }
function windowState(st) {
    return { aOn: st.layers[layerA] !== 0, bOn: st.layers[layerB] !== 0,
             aSel: st.layers[layerA] === 2, bSel: st.layers[layerB] === 2 }
}

// Tally of cameras 0..count-1: red for an input on program, green for one
// on preview, else off. After a view load window A's program input is red
// whatever A's state and B's only when both are on program, and preview
// inputs are green only for a selected window.
function tallies(count, st, afterViewLoad) {
    var w = windowState(st)
    var out = []
    for (var i = 0; i < count; ++i) {
        var red, green
        if (afterViewLoad) {
            red = st.pgmA === i || (st.pgmAOpen && st.pgmBOpen && st.pgmB === i)
            green = (w.aSel && st.pstA === i) || (w.bSel && st.pstB === i)
        } else {
            red = (st.pgmAOpen && st.pgmA === i) || (st.pgmBOpen && st.pgmB === i)
            green = (w.aOn && st.pstA === i) || (w.bOn && st.pstB === i)
        }
        out.push(red ? tallyRed : (green ? tallyGreen : tallyOff))
    }
    return out
}

// Staged colours of F1..F8 while a window is selected (or none is):
// white, the selected window's preview input green, program inputs red.
// A list of eight [r, g, b].
function fKeyWindowColours(st) {
    var w = windowState(st)
    var out = []
    for (var i = 0; i < 8; ++i)
        out.push([255, 255, 255])
    var put = function (input, rgb) {
        if (input >= 0 && input < 8)
            out[input] = rgb
    }
    if (w.aSel)
        put(st.pstA, [0, 255, 0])
    else if (w.bSel)
        put(st.pstB, [0, 255, 0])
    if (st.pgmAOpen)
        put(st.pgmA, [255, 0, 0])
    if (st.pgmBOpen)
        put(st.pgmB, [255, 0, 0])
    return out
}

// The picture layer whose pictures the F keys show: the first of text,
// still, logo and background that is selected, else -1.
function selectedPictureLayer(layers) {
    var order = [layerText, layerStill, layerLogo, layerBg]
    for (var i = 0; i < order.length; ++i)
        if (layers[order[i]] === 2)
            return order[i]
    return -1
}

// Layer LEDs: for each layer its key's staged colour and, when on, the
// light type it shows. A list of { key, rgb, colour, type } (colour and
// type null for an off layer).
function layerLeds(layers, K) {
    var out = []
    for (var i = 0; i < 6; ++i) {
        var key = keyOfLayer(i, K)
        if (layers[i] === 2)
            out.push({ key: key, rgb: [0, 0, 255], colour: "#0000FF", type: K.E_LED_LIGHT_FLASH2 })
        else if (layers[i] === 1)
            out.push({ key: key, rgb: [0, 255, 0], colour: "#00FF00", type: K.E_LED_LIGHT_ON })
        else
            out.push({ key: key, rgb: [255, 255, 255], colour: null, type: null })
    }
    return out
}

// View LEDs of views 0..9: a stored view red when it is the loaded one,
// else green, type "1"; an empty one "black", type "0".
function viewLeds(stored, current) {
    var colours = [], types = []
    for (var v = 0; v < 10; ++v) {
        if (stored[v]) {
            colours.push(v === current ? "#FF0000" : "#00FF00")
            types.push("1")
        } else {
            colours.push("black")
            types.push("0")
        }
    }
    return { colours: colours, types: types }
}

// The range a custom-key function falls in: "backup", "keyer", "input",
// "fan", "standby", "camera", "led", "device", or "" for none.
function functionRange(f, K) {
    var ranges = [
        ["backup", K.E_KEY_FUNC_BS_BG, K.E_KEY_FUNC_BS_CLOSE],
        ["keyer", K.E_KEY_FUNC_DSK_BG, K.E_KEY_FUNC_DSK_HDMI],
        ["input", K.E_KEY_FUNC_IN1_BRIGHT_UP, K.E_KEY_FUNC_IN4_CONTRAST_DOWN],
        ["fan", K.E_KEY_FUNC_FAN_UP, K.E_KEY_FUNC_FAN_DOWN],
        ["standby", K.E_KEY_FUNC_DEV_STANDBY, K.E_KEY_FUNC_DEV_STANDBY],
        ["camera", K.E_KEY_FUNC_PTZ_HDMI1, K.E_KEY_FUNC_PTZ_UVC],
        ["led", K.E_KEY_FUNC_LED, K.E_KEY_FUNC_LED_PARAM],
        ["device", K.E_KEY_FUNC_DEV, K.E_KEY_FUNC_DEV_C4_S16],
    ]
    for (var i = 0; i < ranges.length; ++i)
        if (f >= ranges[i][1] && f <= ranges[i][2])
            return ranges[i][0]
    return ""
}

// Fan setting 0..4 (4 automatic) one step up or down, wrapping.
function fanStep(index, up) {
    if (up)
        return index >= 4 ? 0 : index + 1
    return index <= 0 ? 4 : index - 1
}

// The keyer's next HDMI input: 0..2 step by one, any other (the last HDMI
// input, the media input) goes to the first.
function nextHdmiInput(input) {
    return input >= 0 && input < 3 ? input + 1 : 0
}
