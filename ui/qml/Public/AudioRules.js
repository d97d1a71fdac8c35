// Rules of the audio screens that hold no state: the bus masks, the
// channel a fader drives, where each meter reads, the analog gain codes and
// steps, the delay steps and the sound-effect names. The pages keep the
// state and make the calls.
.pragma library

// Channels.
var hdmi4 = 3
var media = 4
var bluetooth = 5
var mic1 = 6
var mic2 = 7
var line = 8
var headphones = 9
var speaker = 10

// A bus mix from its entries 0..8: entries 0..7 in the first mask, entry 8
// in bit 0 of the second.
function busMasks(entries) {
    var mask = 0
    for (var i = 0; i < 8; ++i)
        if (entries[i])
            mask |= 1 << i
    return { mask: mask, second: entries[8] ? 1 : 0 }
}

// The channel a strip's fader drives: the fourth HDMI strip drives the
// media channel while the four-fader bar type is in use.
function faderChannel(channel, barFour) {
    return channel === hdmi4 && barFour ? media : channel
}

// A fader's level from a touch at `y` on its `height` (top 100, bottom 0).
function faderLevel(y, height) {
    return Math.max(0, Math.min(100, Math.round((height - y) / height * 100)))
}

// The meter reading's entries [left, right] of a strip's channel.
function meterEntries(channel, barFour) {
    if (channel === hdmi4 && barFour)
        return [8, 9]
    var pairs = {}
    pairs[0] = 0; pairs[1] = 2; pairs[2] = 4; pairs[3] = 6; pairs[media] = 8; pairs[headphones] = 10
    pairs[speaker] = 12; pairs[bluetooth] = 14; pairs[mic1] = 16; pairs[mic2] = 18; pairs[line] = 20
    var e = pairs[channel]
    return e === undefined ? [-1, -1] : [e, e + 1]
}

// A meter value (0 full scale, 60 below) as the lit share 0..1.
function meterShare(value) {
    var v = Number(value)
    if (isNaN(v))
        return 0
    return (60 - Math.max(0, Math.min(60, v))) / 60
}

// Audio follows video and output of an HDMI strip after a tap on one of
// them: following turns the output on, and an output turned off stops
// following.
function afvTap(state, button) {
    var afv = state.afv, out = state.out
    if (button === "afv") {
        afv = !afv
        if (afv)
            out = true
    } else {
        out = !out
        if (!out)
            afv = false
    }
    return { afv: afv, out: out }
}

// ---- delays ----

var delayMax = 300
function stepDelay(ms, dir) {
    return Math.max(0, Math.min(delayMax, Math.round(ms / 10) * 10 + dir * 10))
}

// ---- analog inputs ----

// Gains are held in half dB, as the device's codes count them. A gain of 0
// or more goes as gain x 2, a negative one as -gain x 2 + 127.
function gainCode(halves) {
    return halves >= 0 ? halves : -halves + 127
}
function gainFromCode(code) {
    return code < 128 ? code : 127 - code
}
// The gain shown (dB) of a channel.
function gainText(halves, offset) {
    var shown = halves / 2 + offset
    return (Math.round(shown * 10) / 10) + "dB"
}
var gainMinHalves = -128
var gainShownMax = { 6: 25, 7: 30, 8: 20 }
function gainOffsets(audioBoard1) {
    return audioBoard1 ? { 6: 17, 7: 33, 8: 4 } : { 6: 15, 7: 36, 8: 0 }
}
// One step of `db` (signed) on a channel: at least -64 dB, shown at most
// the channel's top.
function stepGain(halves, db, channel, offset) {
    var top = (gainShownMax[channel] - offset) * 2
    return Math.max(gainMinHalves, Math.min(top, halves + db * 2))
}
// The step of repeat n of a held + or - (n 0 the press): 2 dB after five
// repeats, 4 after ten, 6 after fifteen.
function gainRepeatStep(n) {
    if (n > 15)
        return 6
    if (n > 10)
        return 4
    if (n > 5)
        return 2
    return 1
}

// Input types offered per analog channel (codes: 0 instrument, 1 dynamic,
// 2 condenser, 3 line-in).
var analogTypes = { 6: [2, 1, 0], 7: [1, 0], 8: [3] }
var lineIn = 3

// ---- sound effects ----

var effectSlots = 16
// A slot's name: the file name without its four-character extension; the
// device stores one preset under a misspelt name.
function effectName(path) {
    var p = String(path === undefined || path === null ? "" : path)
    var name = p.substring(p.lastIndexOf("/") + 1)
    if (name === "Tromvone.mp3")
        name = "Trombone.mp3"
    if (name.length > 4 && name.charAt(name.length - 4) === ".")
        name = name.substring(0, name.length - 4)
    return name
}
// The sixteen slots from getAllAudioEffects(): paths ("" free) and the
// current slot (0-based, -1 none).
function effectSlotsOf(all) {
    var files = []
    for (var i = 1; i <= effectSlots; ++i) {
        var f = all ? all["effect" + i] : ""
        files.push(f === undefined || f === null ? "" : String(f))
    }
    var current = all && all.effectIndex !== undefined ? Number(all.effectIndex) - 1 : -1
    return { files: files, current: current >= 0 && current < effectSlots ? current : -1 }
}
