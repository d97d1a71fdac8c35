// Rules of the controls library that hold no state: typing into a text field
// from the number keyboard, the repeat steps of held keys, the date wheels.
.pragma library

// A field's state: its text and selection (start <= end) and cursor.
// Typing `ch` in address mode (a part of an IPv4 address) replaces the
// selection or goes in at the cursor, refused when the number would leave
// 0..255; otherwise the same, refused when the number would pass `top`.
function typeChar(state, ch, isIP, top) {
    var text = String(state.text)
    var s = Math.max(0, Math.min(state.selStart, text.length))
    var e = Math.max(s, Math.min(state.selEnd, text.length))
    var c = Math.max(0, Math.min(state.cursor, text.length))
    var out
    if (e > s)
        out = { text: text.slice(0, s) + ch + text.slice(e), cursor: s + ch.length }
    else
        out = { text: text.slice(0, c) + ch + text.slice(c), cursor: c + ch.length }
    var n = Number(out.text)
    if (isIP) {
        if (!/^[0-9]+$/.test(out.text) || n < 0 || n > 255)
            return { text: text, cursor: c, changed: false }
    } else if (top !== undefined && top !== null && !isNaN(n) && n > top) {
        return { text: text, cursor: c, changed: false }
    }
    out.changed = true
    return out
}

// Delete: the selection (the whole text when all is selected), else the
// character before the cursor.
function deleteChar(state) {
    var text = String(state.text)
    var s = Math.max(0, Math.min(state.selStart, text.length))
    var e = Math.max(s, Math.min(state.selEnd, text.length))
    var c = Math.max(0, Math.min(state.cursor, text.length))
    if (e > s)
        return { text: text.slice(0, s) + text.slice(e), cursor: s, changed: true }
    if (c === 0)
        return { text: text, cursor: 0, changed: false }
    return { text: text.slice(0, c - 1) + text.slice(c), cursor: c - 1, changed: true }
}

// Days of a month (1..12); February has 29 in a year divisible by 4.
function daysInMonth(year, month) {
    if (month === 2)
        return year % 4 === 0 ? 29 : 28
    if (month === 4 || month === 6 || month === 9 || month === 11)
        return 30
    return 31
}

// The years of the date wheel: 25 before to 24 after the current one.
function yearList(current) {
    var out = []
    for (var y = current - 25; y <= current + 24; ++y)
        out.push(y)
    return out
}

// Timed repeat: the step of repeat n (n = 0 the press itself), in units of
// the value's smallest step: 1, then 2 after 8 repeats, 5 from the 15th.
function repeatStep(n) {
    if (n >= 15)
        return 5
    if (n > 8)
        return 2
    return 1
}

// Hold events: the step grows by 5, 10 or 20 on a hold of type 4, 8 or 16.
function holdStep(step, type) {
    if (type === 4)
        return step + 5
    if (type === 8)
        return step + 10
    if (type === 16)
        return step + 20
    return step
}

// The menu knob's count as a value step: ten times the count above 3.
function knobStep(count) {
    return count > 3 ? count * 10 : count
}

// index + delta wrapped into 0..n-1.
function wrap(index, delta, n) {
    if (n <= 0)
        return 0
    return ((index + delta) % n + n) % n
}
