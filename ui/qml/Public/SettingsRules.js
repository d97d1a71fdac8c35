// Rules of the settings pages that hold no state: the time-zone mark, the
// work-time text, the shown names of update files and the online version.
.pragma library

// Entry of the time-zone list ("UTC-12" .. "UTC+12", 25 entries) for a local
// time `behindMinutes` behind UTC (negative east of UTC, as
// Date.getTimezoneOffset gives it). Zones past UTC+12 mark the last entry.
function timezoneIndex(behindMinutes) {
    var i = 12 - Math.floor(behindMinutes / 60)
    return Math.max(0, Math.min(24, i))
}

function timezoneNames() {
    var a = []
    for (var i = -12; i <= 12; ++i)
        a.push("UTC" + (i < 0 ? "-" : "+") + Math.abs(i))
    return a
}

function pad(n, width) {
    var s = String(n)
    while (s.length < width)
        s = "0" + s
    return s
}

// Hours (three digits at least), minutes and seconds.
function workTimeText(seconds) {
    var s = Math.max(0, Math.floor(seconds))
    return pad(Math.floor(s / 3600), 3) + ":" + pad(Math.floor(s / 60) % 60, 2) + ":" + pad(s % 60, 2)
}

function stripExtension(s) {
    var dot = s.lastIndexOf(".")
    return dot > 0 ? s.substring(0, dot) : s
}

// The shown name of an update file: the part from the last "_M" moved to
// the front, split at "_", fields 4 and 5 (5 and 6 on the second model for
// names of the first); the whole name when those fields are missing.
function updateFileShortName(name, devVersion) {
    var n = String(name)
    var m = n.lastIndexOf("_M")
    if (m < 0)
        return n
    var f = (n.substring(m + 1) + "_" + n.substring(0, m)).split("_")
    var first = devVersion === 1 && n.indexOf("-ORLO") < 0 ? 5 : 4
    if (f.length <= first || f[first] === "")
        return n
    var out = f[first]
    if (f.length > first + 1 && f[first + 1] !== "")
        out += "_" + stripExtension(f[first + 1])
    return out
}

// True when the online package `version` holds a version other than
// "V" + `ulmVersion`; a package name without a well-formed version field
// counts as the current version.
function isNewOnlineVersion(version, ulmVersion) {
    var f = String(version).split("_")
    if (f.length <= 4 || !/^V[0-9]+(\.[0-9]+)*$/.test(f[4]))
        return false
    return f[4] !== "V" + ulmVersion
}
