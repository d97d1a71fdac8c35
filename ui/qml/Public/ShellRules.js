// Rules of the shell that hold no state of their own: the page history, the
// layer list, the layout marks, the scene loop's search, the temperature
// watch and the output area. main.qml keeps the state and calls these, so
// the rules can be tested one by one.
.pragma library

var mainFormUrl = "qrc:/MainForm.qml"
var menuFormUrl = "qrc:/MenuForm.qml"

// Layer indexes, in the order of the layer bar.
var layerText = 0
var layerStill = 1
var layerLogo = 2
var layerB = 3
var layerA = 4
var layerBg = 5

// The history after `url` was loaded: the main screen is never kept; the
// main menu goes first under any other page.
function pushPage(list, url) {
    var out = list.slice()
    if (url === "" || url === mainFormUrl)
        return out
    if (out.length === 0 && url !== menuFormUrl)
        out.push(menuFormUrl)
    out.push(url)
    return out
}

// Back: drop the shown page and take the one below it, which loading pushes
// again. url is "" when there is nothing to go back to.
function back(list) {
    var out = list.slice()
    if (out.length === 0)
        return { list: out, url: "" }
    out.pop()
    if (out.length === 0)
        return { list: out, url: mainFormUrl }
    var url = out.pop()
    return { list: out, url: url }
}

// Six texts (or numbers) from the device into layer states 0, 1, 2; at most
// one entry stays 2, the first one.
function parseLayerConfig(texts) {
    var layers = []
    var current = -1
    for (var i = 0; i < 6; ++i) {
        var v = parseInt(texts && i < texts.length ? texts[i] : 0)
        if (isNaN(v) || v < 0 || v > 2)
            v = 0
        if (v === 2) {
            if (current >= 0)
                v = 1
            else
                current = i
        }
        layers.push(v)
    }
    return { layers: layers, current: current }
}

function selectedLayer(layers) {
    for (var i = 0; i < layers.length; ++i)
        if (layers[i] === 2)
            return i
    return -1
}

// Window marks after layout mode `mode`: 16 A, 17 B, 18 both, 19 none, any
// other non-zero mode both, 0 none. A selected window keeps its mark.
function pipWindowMarks(mode, layers) {
    var out = layers.slice()
    var aOn = mode === 16 || mode === 18 || (mode !== 0 && mode !== 17 && mode !== 19)
    var bOn = mode === 17 || mode === 18 || (mode !== 0 && mode !== 16 && mode !== 19)
    if (out[layerA] !== 2)
        out[layerA] = aOn ? 1 : 0
    if (out[layerB] !== 2)
        out[layerB] = bOn ? 1 : 0
    return out
}

// One step of the scene loop over views 0..15: the index advances by one
// and the fifteen views from there on (not the one before it) are searched
// for a stored picture. load is the view to load, or -1.
function sceneLoopNext(current, hasPicture) {
    var next = (current + 1) % 16
    for (var k = 0; k < 15; ++k) {
        var v = (next + k) % 16
        if (hasPicture(v))
            return { index: next, load: v }
    }
    return { index: next, load: -1 }
}

// The temperature watch, one reading at a time. counter 0 is idle; the first
// reading above 55 starts it and it warns when it reaches 6, then every
// fourth reading while it stays hot.
var tempLimit = 55
function tempStep(counter, t) {
    var r = { counter: counter, fanAuto: false, clearFlash: false, warn: false }
    if (t > tempLimit) {
        r.fanAuto = true
        if (r.counter === 0)
            r.counter = 1
    } else {
        r.clearFlash = true
    }
    if (r.counter !== 0) {
        r.counter += 1
        if (r.counter >= 6) {
            if (t > tempLimit) {
                r.warn = true
                r.counter = 2
            } else {
                r.counter = 0
            }
        }
    }
    return r
}

// Width and height from an output format text "<w>x<h>@<rate>"; null unless
// both are whole numbers above 0.
function parseOutFormat(text) {
    var size = String(text).split("@")[0].split("x")
    if (size.length !== 2)
        return null
    var digits = /^[0-9]{1,5}$/
    if (!digits.test(size[0]) || !digits.test(size[1]))
        return null
    var w = parseInt(size[0], 10), h = parseInt(size[1], 10)
    if (w <= 0 || h <= 0)
        return null
    return { w: w, h: h }
}

// The part of the 1920 x 1080 canvas that an output of w x h occupies: the
// portrait output a centred column, the wide band a centred strip, every
// other format the whole canvas.
function outputArea(w, h) {
    if (w === 1080 && h === 1920)
        return { x: 656, y: 0, w: 608, h: 1080 }
    if (w === 3840 && h === 1080)
        return { x: 0, y: 270, w: 1920, h: 540 }
    return { x: 0, y: 0, w: 1920, h: 1080 }
}
