// Rules of the switching menus that hold no state: the effect tiles, the
// transition time in whole tenths, the layout tiles by selected layer and
// their positions, the scale and crop limits, and the keyer's text. The
// pages keep the state and make the calls.
.pragma library
.import "ShellRules.js" as ShellRules

// ---- transition effects ----

// Tiles in order: picture and the effect number the device takes.
var effects = [
    { pic: "effect_cut", effect: 0 }, { pic: "effect_fadeIn", effect: 1 },
    { pic: "effect_tenIn", effect: 11 }, { pic: "effect_tenOut", effect: 6 },
    { pic: "effect_allIn", effect: 13 }, { pic: "effect_allOut", effect: 2 },
    { pic: "effect_circleOut", effect: 14 }, { pic: "effect_RightToLeft", effect: 7 },
    { pic: "effect_LeftToRight", effect: 3 }, { pic: "effect_BottomToTop", effect: 8 },
    { pic: "effect_TopToBottom", effect: 4 }, { pic: "effect_Opposite", effect: 5 },
    { pic: "effect_CenterVOut", effect: 10 }, { pic: "effect_CenterHOut", effect: 9 },
    { pic: "effect_IIIright", effect: 12 }
]
var tilesPerPage = 8

// The tile (0-based) that shows an effect, -1 for none.
function effectTile(effect) {
    for (var i = 0; i < effects.length; ++i)
        if (effects[i].effect === effect)
            return i
    return -1
}

// The tile an F key (0..7) reaches on a tile page, -1 past the last.
function tileOfKey(n, page) {
    var t = n + tilesPerPage * page
    return n >= 0 && n < tilesPerPage && t < effects.length ? t : -1
}

// ---- transition time, in whole tenths of a second ----

var timeMax = 50

function stepTime(tenths, delta) {
    return Math.max(0, Math.min(timeMax, Math.round(tenths) + delta))
}
// The device takes milliseconds.
function timeMs(tenths) {
    return tenths * 100
}
function timeText(tenths) {
    return Math.floor(tenths / 10) + "." + (tenths % 10)
}

// ---- layout tiles ----

// What the selected layer is: "window" (A or B), "picture" (logo or
// still), "background", or "none".
function layoutTarget(layers) {
    var sel = ShellRules.selectedLayer(layers)
    if (sel === ShellRules.layerA || sel === ShellRules.layerB)
        return "window"
    if (sel === ShellRules.layerLogo || sel === ShellRules.layerStill)
        return "picture"
    if (sel === ShellRules.layerBg)
        return "background"
    return "none"
}

// Tile pictures (1..8); the second model shows the double layout on tile 6.
function layoutPicture(tile, tavi) {
    var pics = ["pip_left_top", "pip_right_top", "pip_left_bottom", "pip_right_bottom", "pip_center",
                tavi ? "pip_double" : "pip_replace", "pip_scale", "pip_crop"]
    return pics[tile - 1]
}

// Whether layout tile 1..8 acts for the target: windows take all eight,
// a logo or still the five positions and the scale page, the background
// none.
function layoutTileEnabled(target, tile) {
    if (target === "window")
        return true
    if (target === "picture")
        return tile <= 5 || tile === 7
    return false
}

// Where tile 1..5 puts a picture of w x h on a W x H output: a corner or
// the centre, in whole pixels, never negative.
function cornerPosition(tile, W, H, w, h) {
    var right = Math.max(0, W - w), bottom = Math.max(0, H - h)
    var x = [0, right, 0, right, Math.round(right / 2)][tile - 1]
    var y = [0, 0, bottom, bottom, Math.round(bottom / 2)][tile - 1]
    return { x: x, y: y }
}

// Second model: the layout mode of tile 1..6, and the tile a mode marks
// (0 for none).
function layoutModeOfTile(tile) {
    return tile >= 1 && tile <= 6 ? tile : 0
}
function tileOfLayoutMode(mode) {
    return mode >= 1 && mode <= 6 ? mode : 0
}

// Tile 6: whether a record fills the W x H output from its corner.
function isFullOutput(rec, W, H) {
    return rec.scaleX === 0 && rec.scaleY === 0 && rec.scaleW === W && rec.scaleH === H
}

// ---- scale and crop ----

// A crop size keeps 10 pixels; so a crop position stops 10 short of the
// maximum. A value whose sum with its partner would reach or pass the
// maximum becomes the maximum less the partner.
var cropMinSize = 10

// The record with crop field `field` (cropW, cropH, cropX, cropY) set to
// `value` on an input of maxW x maxH.
function setCrop(rec, field, value, maxW, maxH) {
    var out = copy(rec)
    var v = Math.round(Number(value))
    if (isNaN(v))
        return out
    var wide = field === "cropW" || field === "cropX"
    var max = wide ? maxW : maxH
    var size = wide ? "cropW" : "cropH"
    var pos = wide ? "cropX" : "cropY"
    if (field === size) {
        var partnerPos = clamp(out[pos] || 0, 0, max - cropMinSize)
        out[size] = Math.max(cropMinSize, Math.min(clamp(v, cropMinSize, max), max - partnerPos))
    } else {
        var partnerSize = clamp(out[size] || max, cropMinSize, max)
        out[pos] = Math.max(0, Math.min(clamp(v, 0, max - cropMinSize), max - partnerSize))
    }
    return out
}

// The record with scale field `field` set on a W x H output: sizes at
// least 1 (an empty window shows nothing), positions inside the output;
// "zoom" sets the height and the width in the output's proportion.
function setScale(rec, field, value, W, H) {
    var out = copy(rec)
    var v = Math.round(Number(value))
    if (isNaN(v))
        return out
    if (field === "scaleW")
        out.scaleW = clamp(v, 1, W)
    else if (field === "scaleH")
        out.scaleH = clamp(v, 1, H)
    else if (field === "scaleX")
        out.scaleX = clamp(v, 0, W)
    else if (field === "scaleY")
        out.scaleY = clamp(v, 0, H)
    else if (field === "zoom") {
        var z = clamp(v, 1, H)
        out.scaleH = z
        out.scaleW = Math.max(1, Math.round(z * W / H))
    }
    return out
}

// The limits of a row: [min, max].
function scaleRange(field, W, H) {
    if (field === "scaleW")
        return [1, W]
    if (field === "scaleX")
        return [0, W]
    if (field === "scaleY")
        return [0, H]
    return [1, H]
}
function cropRange(field, maxW, maxH) {
    if (field === "cropW")
        return [cropMinSize, maxW]
    if (field === "cropH")
        return [cropMinSize, maxH]
    if (field === "cropX")
        return [0, maxW - cropMinSize]
    return [0, maxH - cropMinSize]
}
// A logo or still stays inside the W x H output.
function pictureRange(field, W, H, rec) {
    if (field === "scaleX")
        return [0, Math.max(0, W - (rec.scaleW || 0))]
    return [0, Math.max(0, H - (rec.scaleH || 0))]
}

// ---- chroma key ----

var dskMax = 2880
var dskMarginMax = 1024

// Presets by colour index (1 orange, 2 blue, 3 green); the second model
// shows index 2 green and 3 blue and gives each the preset of its colour.
function dskPreset(colour, tavi) {
    var orange = { max: 400, min: 176, margin: 200 }
    var blue = { max: 1984, min: 1600, margin: 200 }
    var green = { max: 1232, min: 560, margin: 200 }
    if (colour === 1)
        return orange
    if (colour === 2)
        return tavi ? green : blue
    if (colour === 3)
        return tavi ? blue : green
    return null
}

// The ten numbers the keyer takes: on, colour, 0, 0, Max, 0, Min, 0,
// Margin, 0.
function dskText(s) {
    return [s.on ? 1 : 0, s.colour, 0, 0, s.max, 0, s.min, 0, s.margin, 0].join("-")
}

// The device's keyer text: on state, colour (0 when off) and the three
// values from their (high, low) fields; null unless it is ten numbers.
function parseDsk(text, combineTwoByte) {
    var f = String(text).split("-")
    if (f.length !== 10)
        return null
    var n = []
    for (var i = 0; i < 10; ++i) {
        if (!/^[0-9]{1,5}$/.test(f[i]))
            return null
        n.push(parseInt(f[i], 10))
    }
    var on = n[0] === 1
    return { on: on, colour: on ? n[1] : 0, max: combineTwoByte(n[5], n[4]),
             min: combineTwoByte(n[7], n[6]), margin: combineTwoByte(n[9], n[8]) }
}

// A slider value within its range; Max stays at or above Min, Min at or
// below Max.
function dskLimit(field, value, s) {
    var v = Math.round(Number(value))
    if (field === "margin")
        return clamp(v, 0, dskMarginMax)
    if (field === "max")
        return clamp(v, s.min, dskMax)
    return clamp(v, 0, s.max)
}

// ---- helpers ----

function clamp(v, lo, hi) {
    return Math.max(lo, Math.min(hi, v))
}
function copy(rec) {
    var out = {}
    for (var k in rec)
        out[k] = rec[k]
    return out
}
