// Rules of the view, camera and video-follows-audio pages that hold no
// state: the tile pages, the camera address and speed steps, the camera
// search's list and wait, and the rows of video follows audio. The pages
// keep the state and call these, so the rules can be tested one by one.
.pragma library

var viewCount = 16
var viewsPerPage = 8
// A camera's presets 0..3 are its own; the view v's positions are stored as
// preset v + 50.
var viewPresetBase = 50

// The tile page (0 or 1) that shows view v.
function viewPage(v) {
    return Math.floor(v / viewsPerPage)
}

// F key (0-based) of view v on tile page `page`, or -1 when the view is on
// the other page.
function viewFKey(v, page) {
    var n = v - viewsPerPage * page
    return n >= 0 && n < viewsPerPage ? n : -1
}

// A picture file as a URL, each path part encoded so no character of its
// name changes what the URL means; "" for no file.
function fileUrl(path) {
    var p = path === undefined || path === null ? "" : String(path)
    if (p === "")
        return ""
    var parts = p.replace(/^\/+/, "").split("/")
    return "file:///" + parts.map(function (s) { return encodeURIComponent(s) }).join("/")
}

// ---- cameras ----

// The address of camera c (0..3), or the default one of its number when
// none is stored.
function cameraAddress(list, c) {
    var a = list && c >= 0 && c < list.length ? String(list[c]) : ""
    return a !== "" && a !== "undefined" ? a : "192.168.0." + (c + 1)
}

// The four addresses with camera c's replaced by `address`.
function withAddress(list, c, address) {
    var out = addresses(list)
    if (c >= 0 && c < 4)
        out[c] = address
    return out
}
function addresses(list) {
    var out = []
    for (var i = 0; i < 4; ++i)
        out.push(cameraAddress(list, i))
    return out
}

// True for a dotted IPv4 address of four numbers 0..255.
function isIPv4(text) {
    var f = String(text).split(".")
    if (f.length !== 4)
        return false
    for (var i = 0; i < 4; ++i)
        if (!/^[0-9]{1,3}$/.test(f[i]) || parseInt(f[i], 10) > 255)
            return false
    return true
}

// A port text: its number when it is a whole number 1..65535, else -1.
function parsePort(text) {
    var t = String(text)
    if (!/^[0-9]{1,5}$/.test(t))
        return -1
    var n = parseInt(t, 10)
    return n >= 1 && n <= 65535 ? n : -1
}

// The speed button: down by 3 a press; from 1 or below it starts again at
// 17 (17, 14, 11, 8, 5, 2, 1, 17).
var maxSpeed = 17
function nextSpeed(speed) {
    if (speed <= 1)
        return maxSpeed
    return Math.max(1, speed - 3)
}

// Zoom and focus run on a scale of 0..7.
function lensSpeed(speed) {
    return Math.floor(speed / 17.0 * 7)
}

// The camera search: an address found again is ignored.
function addFound(found, address) {
    var a = String(address)
    if (a === "" || found.indexOf(a) >= 0)
        return found
    return found.concat([a])
}

// How long the search waits from now: 3 s from its start while nothing is
// found, 1 s from the last address found.
function searchWait(foundCount) {
    return foundCount === 0 ? 3000 : 1000
}

// The addresses offered when the search ends: the camera's own first when
// the search did not find it.
function searchChoices(found, own) {
    if (own === "" || found.indexOf(own) >= 0)
        return found.slice()
    return [own].concat(found)
}

// ---- video follows audio ----

// The nine audio sources: shown name and audio channel.
var vfaSources = [["MIC1", 6], ["MIC2", 7], ["LINE", 8], ["BT", 5], ["HDMI1", 0],
                  ["HDMI2", 1], ["HDMI3", 2], ["HDMI4", 3], ["MEDIA", 4]]

function vfaSourceName(channel) {
    for (var i = 0; i < vfaSources.length; ++i)
        if (vfaSources[i][1] === channel)
            return vfaSources[i][0]
    return "?"
}

// The threshold column: "/" on the first two rows (no source), "0" for 0,
// else minus that many dB.
function thresholdText(row, level) {
    if (row < 2)
        return "/"
    return level === 0 ? "0" : "-" + level
}

// A row as the device takes it, from whatever record it came in.
function vfaRow(r) {
    return { audioInputIndex: Number(r.audioInputIndex) || 0, audioAvalidLevel: Number(r.audioAvalidLevel) || 0,
             viewIndex: Number(r.viewIndex) || 0, itemEnable: Number(r.itemEnable) ? 1 : 0 }
}

// The source rows sent together.
function vfaItemInfo(rows) {
    return { itemInfo: rows.map(vfaRow) }
}

// Seconds within 0..10 from the device's milliseconds.
function vfaSeconds(ms) {
    var s = Math.round(Number(ms) / 1000)
    return isNaN(s) ? 0 : Math.max(0, Math.min(10, s))
}

// ---- scene loop ----

var loopMin = 5
var loopMax = 60
function loopSpacing(v) {
    var n = Math.round(Number(v))
    return isNaN(n) ? loopMin : Math.max(loopMin, Math.min(loopMax, n))
}
