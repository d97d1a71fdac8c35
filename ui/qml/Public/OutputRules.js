// Rules of the output pages that hold no state: the sources of each output,
// the formats, the stream rates and the choice of stream addresses, the NDI
// name. The pages keep the state and call these, so the rules can be tested
// one by one.
.pragma library

// Output source lists: name and channel. Type 1 is the multiview output,
// type 0 the program output; channel 100 is the DVI/HDMI switch.
var switchChannel = 100
function sources(type) {
    if (type === 1)
        return [["Multi-View", 0], ["Program", 1], ["Test Pattern", 2], ["HDMI1", 3], ["HDMI2", 4],
                ["HDMI3", 5], ["HDMI4", 6], ["DVI/HDMI", switchChannel]]
    return [["Multi-view", 0], ["Program", 1], ["Test Pattern", 2], ["DVI/HDMI", switchChannel]]
}

// Output formats; the last three leave the USB camera output, the stream and
// the recording off.
var formats = ["1280x720@50", "1280x720@60", "1920x1080@24", "1920x1080@25", "1920x1080@30", "1920x1080@50",
               "1920x1080@60", "1080x1920@60", "2048x1152@60", "2560x1440@30", "3840x1080@30"]
function formatHasNote(i) {
    return i >= formats.length - 3
}

// Stream and NDI bit rates (kbit/s) with their names.
var bitRates = [[2048, "Low(2Mbps)"], [4096, "Middle(4Mbps)"], [6144, "High(6Mbps)"], [8192, "Best(8Mbps)"],
                [16384, "Best(16Mbps)"]]
function bitRateIndex(bps) {
    for (var i = 0; i < bitRates.length; ++i)
        if (bitRates[i][0] === Number(bps))
            return i
    return 0
}

// ---- stream addresses ----

var maxStreams = 4

// The addresses offered: the one the cloud service bound first, then those
// of the stream configuration (each once).
function streamAddresses(bound, config) {
    var out = []
    var b = bound === undefined || bound === null ? "" : String(bound)
    if (b !== "")
        out.push(b)
    var c = config || []
    for (var i = 0; i < c.length; ++i) {
        var a = String(c[i])
        if (a !== "" && out.indexOf(a) < 0)
            out.push(a)
    }
    return out
}

// Selecting or clearing `address`: at most four are selected; a fifth is
// refused and the list stays as it was.
function toggleStream(selected, address) {
    var list = selected.slice()
    var i = list.indexOf(address)
    if (i >= 0) {
        list.splice(i, 1)
        return { list: list, refused: false }
    }
    if (list.length >= maxStreams)
        return { list: list, refused: true }
    list.push(address)
    return { list: list, refused: false }
}

// A stream address as the page shows it: the key (the last part of a path
// of two or more parts) down to its last four characters when it is longer
// than eight, else wholly hidden; query values and a password before the
// host hidden too.
function maskPart(p) {
    if (p.length > 8)
        return new Array(p.length - 4 + 1).join("*") + p.slice(p.length - 4)
    return new Array(p.length + 1).join("*")
}
function maskStreamUrl(url) {
    var u = String(url)
    var m = /^([A-Za-z][A-Za-z0-9+.-]*:\/\/)([^\/?#]*)([^?#]*)(\?[^#]*)?(#.*)?$/.exec(u)
    if (!m)
        return u
    var host = m[2]
    var at = host.lastIndexOf("@")
    var colon = host.indexOf(":")
    if (at > 0 && colon >= 0 && colon < at)
        host = host.slice(0, colon + 1) + maskPart(host.slice(colon + 1, at)) + host.slice(at)
    var path = m[3]
    var parts = path.split("/").filter(function (s) { return s !== "" })
    if (parts.length >= 2) {
        var slash = path.charAt(path.length - 1) === "/"
        var body = slash ? path.slice(0, -1) : path
        var cut = body.lastIndexOf("/")
        path = body.slice(0, cut + 1) + maskPart(body.slice(cut + 1)) + (slash ? "/" : "")
    }
    var query = m[4] || ""
    if (query !== "") {
        query = "?" + query.slice(1).split("&").map(function (p) {
            var eq = p.indexOf("=")
            return eq < 0 ? maskPart(p) : p.slice(0, eq + 1) + maskPart(p.slice(eq + 1))
        }).join("&")
    }
    return m[1] + host + path + query + (m[5] || "")
}

// ---- NDI, USB2 ----

var gops = [2, 30, 60]
function ndiName(isTavi, ip) {
    return (isTavi ? "vexa-lirn" : "vexa-kvr") + (ip || "")
}

// USB2 modes: name and mode number.
var usb2Modes = [["UVC Output", 0], ["Record", 1], ["Mobile Net Connection", 2]]
