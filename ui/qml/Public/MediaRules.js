// Rules of the media pages that hold no state: the file browser's tip line,
// the players' seek and loop steps, the replay page's count.
.pragma library

// The tip line's text (untranslated source, "%1" the folder) of a material
// kind (E_METERIAL_*: 0 background, 1 logo, 2 overlay, 4 song, 5 sound
// effect, 6 video) in a state: "nodisk", "empty" or "list".
function tipSource(kind, state) {
    var type = kind === 0 ? "BMP/JPG" : kind === 1 || kind === 2 ? "PNG/JPG" : kind === 6 ? "MP4" : "MP3"
    if (state === "nodisk")
        return "No USB Drive connected - insert to select " + type + " files"
    if (state === "empty")
        return "No " + type + " files found on USB in %1"
    return type + " files on USB in %1"
}

// A seek of `delta` seconds from `pos`, kept within 0..duration.
function seek(pos, delta, duration) {
    return Math.max(0, Math.min(duration, pos + delta))
}

// The loop button's next mode: all (0), one (1), none (2), all again.
function nextLoop(type) {
    return type === 0 ? 1 : type === 1 ? 2 : 0
}
function loopPicture(type) {
    return "qrc:/pic/pic/Material/" + (type === 0 ? "play_loop.png" : type === 1 ? "play_loop_1.png" : "play_no_loop.png")
}
