// Geometry of the layers, without state: the conversions between the layer
// canvas, the output and the preview view, the zoom and joystick steps, and
// the snap and clamp after a drag or pinch. The layer bar and the overlay
// keep the state and call these.
//
// An output area `a` is { W, H, minX, minY, maxW, maxH }: the output size and
// the part of the 1920 x 1080 canvas it occupies. Rectangles are { x, y, w, h }
// on the canvas or in the view; records carry scaleX, scaleY, scaleW, scaleH
// in output pixels.
.pragma library

var canvasW = 1920
var canvasH = 1080
var viewW = 744
var viewH = 420

function area(shell) {
    return { W: shell.resolution_W, H: shell.resolution_H, minX: shell.resolution_MinX,
             minY: shell.resolution_MinY, maxW: shell.resolution_MaxW, maxH: shell.resolution_MaxH }
}

function isPortrait(a) {
    return a.W === 1080 && a.H === 1920
}

// Whole output pixels. A value that floating point leaves a hair below a
// whole number (426.99999) is that number, so output -> canvas -> output
// gives back what it started from.
function toInt(v) {
    return Math.trunc(v + (v >= 0 ? 1e-6 : -1e-6))
}

function canvasToOutput(r, a) {
    return { scaleX: toInt((r.x - a.minX) * a.W / a.maxW), scaleY: toInt((r.y - a.minY) * a.H / a.maxH),
             scaleW: toInt(r.w * a.W / a.maxW), scaleH: toInt(r.h * a.H / a.maxH) }
}

// The exact inverse of canvasToOutput; the portrait output keeps the scale
// of its picture, 1080 / 1920 both ways.
function outputToCanvas(rec, a) {
    if (isPortrait(a)) {
        var k = 1080 / 1920
        return { x: a.minX + rec.scaleX * k, y: rec.scaleY * k, w: rec.scaleW * k, h: rec.scaleH * k }
    }
    return { x: a.minX + rec.scaleX * a.maxW / a.W, y: a.minY + rec.scaleY * a.maxH / a.H,
             w: rec.scaleW * a.maxW / a.W, h: rec.scaleH * a.maxH / a.H }
}

// The preview view shows the output picture; the portrait output sits in
// its column of the canvas.
function outputToView(rec, a) {
    if (isPortrait(a)) {
        return { x: (rec.scaleX * a.W / a.H + a.minX) / a.H * viewW, y: rec.scaleY * viewH / a.H,
                 w: rec.scaleW * a.W / a.H * viewW / a.H, h: rec.scaleH * viewH / a.H }
    }
    return { x: rec.scaleX * viewW / a.W, y: rec.scaleY * viewH / a.H,
             w: rec.scaleW * viewW / a.W, h: rec.scaleH * viewH / a.H }
}

function viewToOutput(r, a) {
    if (isPortrait(a)) {
        return { scaleX: toInt((r.x / viewW * a.H - a.minX) * a.H / a.W), scaleY: toInt(r.y * a.H / viewH),
                 scaleW: toInt(r.w / viewW * a.H * a.H / a.W), scaleH: toInt(r.h * a.H / viewH) }
    }
    return { scaleX: toInt(r.x * a.W / viewW), scaleY: toInt(r.y * a.H / viewH),
             scaleW: toInt(r.w * a.W / viewW), scaleH: toInt(r.h * a.H / viewH) }
}

// The part of the preview view a logo or still may use: the whole view, or
// the output's column of it on the portrait output.
function viewBounds(a) {
    if (isPortrait(a))
        return { x: a.minX / canvasW * viewW, w: a.maxW / canvasW * viewW }
    return { x: 0, w: viewW }
}

// Zoom step by repeat-timer ticks since the key went down.
function zoomStep(ticks) {
    if (ticks <= 3)
        return 1
    if (ticks <= 10)
        return 10
    if (ticks <= 18)
        return 50
    return 100
}

// One zoom step: dir 1 enlarges (ZOOM OUT), -1 shrinks (ZOOM IN). Enlarging
// stops at the output area's width or height, keeping the proportion;
// a shrink that would leave the window narrower than a tenth of the area or
// lower than 100 is not made.
function zoom(r, dir, step, a) {
    var w = r.w + dir * step * a.maxW / a.maxH
    var h = r.h + dir * step
    if (dir > 0) {
        if (w > a.maxW) {
            h = h * a.maxW / w
            w = a.maxW
        }
        if (h > a.maxH) {
            w = w * a.maxH / h
            h = a.maxH
        }
    } else if (w < a.maxW / 10 || h < 100) {
        return { x: r.x, y: r.y, w: r.w, h: r.h }
    }
    return { x: r.x, y: r.y, w: w, h: h }
}

// The joystick's signs: x is negative for types 0x01 and 0x11, y for 0x10
// and 0x11. Each axis with a deflection moves the window 10 (negative x to
// the right, negative y up), kept at the output area's sides.
function joystickMove(r, type, jx, jy, a) {
    var xNeg = type === 0x01 || type === 0x11
    var yNeg = type === 0x10 || type === 0x11
    var x = r.x, y = r.y
    if (jx !== 0)
        x = xNeg ? Math.min(x + 10, a.minX + a.maxW) : Math.max(x - 10, a.minX)
    if (jy !== 0)
        y = yNeg ? Math.max(y - 10, a.minY) : Math.min(y + 10, a.minY + a.maxH)
    return { x: x, y: y, w: r.w, h: r.h }
}

// A logo or still frame in the view: 10 px a step, kept inside the view's
// usable part.
function joystickMoveFrame(r, type, jx, jy, a) {
    var xNeg = type === 0x01 || type === 0x11
    var yNeg = type === 0x10 || type === 0x11
    var b = viewBounds(a)
    var x = r.x, y = r.y
    if (jx !== 0)
        x = xNeg ? x + 10 : x - 10
    if (jy !== 0)
        y = yNeg ? y - 10 : y + 10
    x = Math.max(b.x, Math.min(x, b.x + b.w - r.w))
    y = Math.max(0, Math.min(y, viewH - r.h))
    return { x: x, y: y, w: r.w, h: r.h }
}

// Camera site of a joystick deflection: up-left 0, up 1, up-right 2, left 3,
// right 5, down-left 6, down 7, down-right 8; -1 when it rests.
function cameraSite(type, jx, jy) {
    var xNeg = type === 0x01 || type === 0x11
    var yNeg = type === 0x10 || type === 0x11
    var h = jx === 0 ? 0 : (xNeg ? 1 : -1)
    var v = jy === 0 ? 0 : (yNeg ? -1 : 1)
    if (h === 0 && v === 0)
        return -1
    return (v + 1) * 3 + (h + 1)
}

// A window after a drag or pinch on the full-screen preview: near the top
// left corner it snaps to the origin; it starts inside the output area; a
// pinched size stays between 384 x 216 and the area, in the proportion
// `aspect` it had when the pinch began.
function settleWindow(r, a, pinched, aspect) {
    var x = r.x, y = r.y, w = r.w, h = r.h
    if (pinched) {
        var ratio = aspect > 0 ? aspect : (h > 0 ? w / h : 16 / 9)
        var lo = Math.max(384, 216 * ratio)
        var hi = Math.min(a.maxW, a.maxH * ratio)
        w = Math.min(Math.max(w, lo), hi)
        h = w / ratio
    }
    if (x < 50 && y < 40) {
        x = 0
        y = 0
    }
    if (x < a.minX)
        x = a.minX
    else if (x > a.minX + a.maxW)
        x = a.minX + a.maxW - 10
    if (y < a.minY)
        y = a.minY
    else if (y > a.minY + a.maxH)
        y = a.minY + a.maxH - 10
    return { x: x, y: y, w: w, h: h }
}

// A logo or still after a drag: inside the area's width and not below the
// canvas (past 1080 it comes back to 1070).
function settlePicture(r, a) {
    var x = r.x, y = r.y
    if (x < 50 && y < 40) {
        x = 0
        y = 0
    }
    if (x + r.w > a.minX + a.maxW)
        x = a.minX + a.maxW - r.w
    if (x < a.minX)
        x = a.minX
    if (y > canvasH)
        y = canvasH - 10
    if (y < 0)
        y = 0
    return { x: x, y: y, w: r.w, h: r.h }
}
