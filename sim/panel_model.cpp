/*
 * The panel controller model; see panel_model.h.
 *
 * Everything the model sends goes through one queue in time order. An
 * answer is queued when its frame (and any payload) has arrived; an event
 * never goes before a queued answer, since mixcore takes any "<F" frame
 * carrying its last sequence as the answer it waits for. Events take the
 * last sequence received at the moment they are sent, as the controller
 * does.
 */
#include "sim/panel_model.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace {

// One pending write to the line. Entries go out by at_us, and order, a number that only grows
// between resets, settles ties, so entries due at the same microsecond keep a fixed sequence.
struct Out {
    uint64_t at_us;
    uint64_t order;
    bool answer;
    bool fill_seq; /* events: b1 := the last sequence received when sent */
    std::string bytes;
};

// The whole state of the controller. The functions declared in the header take the lock, and the
// helpers in this namespace count on their caller holding it.
struct Model {
    std::recursive_mutex lock;
    const PanelModelIo *io = nullptr;

    /* receiving */
    char text[19];
    int pos = -1; /* -1: between frames */
    // Kept from the header until the last payload byte has arrived, since the request is handled
    // only then.
    uint8_t frame[8];
    // Bytes still to come. While it is above zero, rx_byte stores input without looking for
    // frames.
    size_t payload_need = 0;
    std::vector<uint8_t> payload;
    uint8_t last_seq = 0;

    /* answers */
    uint32_t device_type = PANEL_MODEL_DEVICE_TYPE;
    uint32_t version = PANEL_MODEL_VERSION;
    uint16_t adc[16] = {};
    bool calib_fail = false;

    /* modes */
    bool silent = false;
    // Every k-th answer is hit; 0 turns the mode off.
    int drop_k = 0, corrupt_k = 0;
    bool corrupt_digit = false;
    uint32_t delay_ms = 0;
    uint64_t answers = 0; /* counted for drop and corrupt */

    /* state */
    PanelModelLed leds[PANEL_MODEL_LEDS] = {};
    uint8_t brightness = 100;
    bool update_mode = false;
    std::map<uint16_t, std::vector<uint8_t>> image;
    int bad_blocks = 0;
    // The target of the last tbar command, set as soon as the sweep is queued and so ahead of what
    // has been sent.
    int tbar_pos = 0;

    /* counts and records */
    uint64_t frames_rx = 0, sum_errors = 0, dropped = 0, corrupted = 0;
    std::vector<std::string> control_answers; /* mixcore's "<F" frames */

    std::vector<Out> outq;
    uint64_t order = 0;
};

// One controller per process: whoever attaches or resets it does so for every user of the model.
Model g;

void logf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void logf(const char *fmt, ...) {
    if (!g.io || !g.io->log) return;
    char buf[256];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    g.io->log(buf);
}

// Without a clock the time stays at 0, so entries queued for 0 are still due.
uint64_t now_us() {
    return g.io && g.io->now_us ? g.io->now_us() : 0;
}

bool fault(const char *name) {
    return g.io && g.io->fault && g.io->fault(name);
}

int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The frame checksum: the first seven bytes added modulo 256.
uint8_t sum7(const uint8_t *b) {
    uint8_t s = 0;
    for (int i = 0; i < 7; i++) s = uint8_t(s + b[i]);
    return s;
}

// Builds the 19 characters of a frame and writes the checksum into the caller's b[7]. The type
// answer to sequence 5 has the bytes 00 05 68 01 41 02 00, whose sum is b1, giving
// "<F00056801410200b1>".
std::string format_frame(char kind, uint8_t *b) {
    b[7] = sum7(b);
    char text[20];
    snprintf(text, sizeof text, "<%c%02x%02x%02x%02x%02x%02x%02x%02x>", kind, b[0], b[1], b[2],
             b[3], b[4], b[5], b[6], b[7]);
    return std::string(text, 19);
}

/* ---- the output queue ---- */

void send_due() {
    // With nowhere to send, the queue is kept and not thrown away.
    if (!g.io || !g.io->send) return;
    uint64_t now = now_us();
    // New entries are appended wherever their time falls, so the queue must be sorted before the
    // due ones can be taken as a prefix and the front read as the next wake time.
    std::sort(g.outq.begin(), g.outq.end(), [](const Out &a, const Out &b) {
        return a.at_us != b.at_us ? a.at_us < b.at_us : a.order < b.order;
    });
    size_t n = 0;
    while (n < g.outq.size() && g.outq[n].at_us <= now) {
        Out &o = g.outq[n++];
        // The event was formatted with sequence 0. Its bytes are read back from the text (byte i
        // stands at characters 2+2i and 3+2i), the sequence is filled in and the checksum is
        // computed again, as the old one no longer fits.
        if (o.fill_seq) {
            uint8_t b[8];
            for (int i = 0; i < 8; i++)
                b[i] = uint8_t(hex(o.bytes[2 + 2 * i]) << 4 | hex(o.bytes[3 + 2 * i]));
            b[1] = g.last_seq;
            o.bytes = format_frame('F', b);
        }
        g.io->send(reinterpret_cast<const uint8_t *>(o.bytes.data()), o.bytes.size());
    }
    g.outq.erase(g.outq.begin(), g.outq.begin() + long(n));
    // The clock callback is asked for the earliest remaining entry only; the pump at that time
    // asks for the next.
    if (!g.outq.empty() && g.io->wake_at) g.io->wake_at(g.outq.front().at_us);
}

// The latest time in the queue, or now if that is later. An entry added at this time with a fresh
// order number goes out last.
uint64_t queue_tail_us() {
    uint64_t t = now_us();
    for (const Out &o : g.outq) t = std::max(t, o.at_us);
    return t;
}

void queue_answer(const std::string &bytes, uint64_t at) {
    /* Events queued before this time would reach mixcore first and end its
     * wait with their own body: they go after the answer. */
    uint64_t order = g.order++;
    for (Out &o : g.outq) {
        // Equal times are moved too, because a lower order number would still put the event first.
        // With an answer due at 20000, an event at 5000 moves to 20000 behind it, while a key
        // release at 100000 stays. Renumbering follows the queue, so raw bytes stay behind the
        // frame they belong to.
        if (!o.answer && o.at_us <= at) {
            o.at_us = at;
            o.order = g.order++;
        }
    }
    g.outq.push_back({at, order, true, false, bytes});
    if (g.io && g.io->wake_at) g.io->wake_at(at);
}

/* An event, no earlier than not_before_us and never before what is already
 * queued; the time it goes out. */
uint64_t queue_event(uint8_t cmd, uint8_t sub, uint8_t b4, uint8_t b5, uint8_t b6,
                     uint64_t not_before_us = 0, const std::vector<uint8_t> &raw_after = {}) {
    uint64_t at = std::max(not_before_us, queue_tail_us());
    // Nothing is queued in silent mode, but the time is still returned because verb_key reckons
    // the release from it.
    if (g.silent) return at;
    uint8_t b[8] = {0, 0, cmd, sub, b4, b5, b6, 0};
    g.outq.push_back({at, g.order++, false, true, format_frame('F', b)});
    // The raw bytes get the same time and a later order number, so they follow their frame
    // directly.
    if (!raw_after.empty()) {
        std::string raw(raw_after.begin(), raw_after.end());
        g.outq.push_back({at, g.order++, false, false, raw});
    }
    logf("event %02x/%02x %d %d %d", cmd, sub, b4, b5, b6);
    if (g.io && g.io->wake_at) g.io->wake_at(at);
    return at;
}

/* ---- frames from mixcore ---- */

void set_led(int i, uint8_t st, uint8_t r, uint8_t gr, uint8_t bl, uint8_t form) {
    // LED numbers from the line go up to 255; those beyond the table are ignored.
    if (i < 0 || i >= PANEL_MODEL_LEDS) return;
    g.leds[i] = {st, r, gr, bl, form};
}

// The last payload byte is the sum of all those before it, modulo 256. An empty payload has no
// such byte and fails.
bool payload_sum_ok() {
    if (g.payload.empty()) return false;
    uint8_t s = 0;
    for (size_t i = 0; i + 1 < g.payload.size(); i++) s = uint8_t(s + g.payload[i]);
    return s == g.payload.back();
}

// Byte 0 is the brightness and the last byte the sum; each LED entry is four bytes: state, red,
// green, blue. Sub 0x24 with index 255 carries the table from LED 0, with another index a single
// LED, and the other sub a range.
void load_leds(uint8_t sub, uint8_t index) {
    const std::vector<uint8_t> &p = g.payload;
    // A mismatch is only logged here and the values are still applied, unlike an update block,
    // which is refused.
    if (!payload_sum_ok()) logf("LED payload sum mismatch");
    if (p.size() < 2) return;
    g.brightness = p[0];
    if (sub == 0x24 && index == 255) {
        // Brightness and sum are taken off first: a full table of 83 LEDs is 334 bytes, and (334 -
        // 2) / 4 = 83.
        size_t count = (p.size() - 2) / 4;
        for (size_t i = 0; i < count && i < PANEL_MODEL_LEDS; i++)
            set_led(int(i), p[1 + 4 * i], p[2 + 4 * i], p[3 + 4 * i], p[4 + 4 * i], 0xF0);
    } else if (sub == 0x24) {
        if (p.size() >= 6) set_led(index, p[1], p[2], p[3], p[4], 0xF0);
    } else if (p.size() >= 4) {
        /* The entries follow one another for as many LEDs as the length
         * holds. */
        int first = p[1], last = p[2];
        for (int k = 0; first + k <= last; k++) {
            size_t at = 3 + 4 * size_t(k);
            // The sum byte must not be read as part of an entry. For LEDs 10 to 12 in 12 bytes,
            // the entries at 3 and 7 end by byte 11 and are set; the one at 11 would need 15, so
            // LED 12 keeps its value.
            if (at + 4 > p.size() - 1) break;
            set_led(first + k, p[at], p[at + 1], p[at + 2], p[at + 3], 0xF0);
        }
    }
}

// Runs once the frame and any payload are in: applies the request to the state, then decides
// whether and how the answer goes out.
void handle_request(const uint8_t *b) {
    g.last_seq = b[1];
    // The answer starts as an echo of the request, sequence included; the branches overwrite only
    // the bytes that carry a result.
    uint8_t a[8] = {0, b[1], b[2], b[3], b[4], b[5], b[6], 0};
    uint8_t cmd = b[2], sub = b[3];
    // Set for requests that read a value, which the "query" fault can leave unanswered while
    // others still get their answer.
    bool query = false;
    if (cmd == 0x68 && sub == 1) {
        // The type goes high byte first, 0x4102 as 41 02, whereas the version below goes low byte
        // first, 0x0100 as 00 01.
        a[4] = uint8_t(g.device_type >> 8), a[5] = uint8_t(g.device_type), a[6] = 0;
        query = true;
    } else if (cmd == 0x6A && sub == 3) {
        a[4] = uint8_t(g.version), a[5] = uint8_t(g.version >> 8), a[6] = 0;
        query = true;
    } else if (cmd == 0x68 && sub == 0x57) {
        // The mask keeps the index inside the 16 channels, so channel 16 reads channel 0; the
        // answer still echoes the number as sent.
        uint16_t v = g.adc[b[4] & 15];
        a[5] = uint8_t(v), a[6] = uint8_t(v >> 8);
        query = true;
    } else if (cmd == 0x68 && sub == 0x56) {
        // Failure shows only when b[5] is 1: all three result bytes are then ff, otherwise 00.
        uint32_t r = g.calib_fail && b[5] == 1 ? 0xFFFFFF : 0;
        a[4] = uint8_t(r), a[5] = uint8_t(r >> 8), a[6] = uint8_t(r >> 16);
        query = true;
    } else if (cmd == 0x9A && sub == 0x20) {
        g.update_mode = true;
        logf("update mode");
    } else if (cmd == 0x9A && sub == 0xA0) {
        uint16_t block = uint16_t(b[5] | b[6] << 8);
        if (payload_sum_ok()) {
            // Stored without the sum byte. A block sent again replaces the earlier copy, so a
            // repeat does not count twice.
            g.image[block].assign(g.payload.begin(), g.payload.end() - 1);
        } else {
            // A refused block is answered with number 0xFFFF in place of its own, and the image is
            // left as it was.
            block = 0xFFFF;
            g.bad_blocks++;
            logf("update block %d: sum mismatch", b[5] | b[6] << 8);
        }
        a[5] = uint8_t(block), a[6] = uint8_t(block >> 8);
    } else if (cmd == 0xF0 && (sub == 0x24 || sub == 0x25)) {
        load_leds(sub, b[4]);
    } else if (cmd == 0x24 || cmd == 0x27) {
        // These commands carry the LED number in the sub byte and change the colour only; the
        // state is kept.
        if (sub < PANEL_MODEL_LEDS) set_led(sub, g.leds[sub].state, b[4], b[5], b[6], cmd);
    } else if (cmd == 0x26 && sub == 1) {
        g.brightness = b[4];
    } else if ((cmd == 0x26 || cmd == 0x28) && sub == 3) {
        if (b[4] < PANEL_MODEL_LEDS) {
            PanelModelLed &l = g.leds[b[4]];
            // The reverse of the colour commands: the LED number is in b[4], the state changes and
            // the colour is kept.
            set_led(b[4], b[5], l.r, l.g, l.b, cmd);
        }
    } else {
        // An unknown request is logged and still answered with its echo.
        logf("frame %02x/%02x %d %d %d", cmd, sub, b[4], b[5], b[6]);
    }

    // The state has already changed by now, so a request that gets no answer has still taken
    // effect. Answers held back here are not counted for drop and corrupt.
    if (g.silent || fault("noanswer") || (query && fault("query"))) return;
    g.answers++;
    // With k = 3 the 3rd, 6th and 9th answers are lost. Corruption uses the same count, so with
    // drop 2 and corrupt 4 the 4th answer is dropped and never reaches the corrupt step.
    if (g.drop_k > 0 && g.answers % uint64_t(g.drop_k) == 0) {
        g.dropped++;
        logf("answer %d dropped", b[1]);
        return;
    }
    std::string text = format_frame('F', a);
    if (g.corrupt_k > 0 && g.answers % uint64_t(g.corrupt_k) == 0) {
        g.corrupted++;
        if (g.corrupt_digit) {
            // Character 15 is the low digit of byte 6. It always changes to another valid digit
            // while the checksum stays, so the frame is well formed but its sum is wrong.
            text[15] = text[15] == '0' ? '1' : '0';
        } else {
            // Character 18 is the closing '>', so here the framing itself is broken.
            text[18] = '?';
        }
        logf("answer %d corrupted", b[1]);
    }
    queue_answer(text, now_us() + uint64_t(g.delay_ms) * 1000u);
}

void frame_complete() {
    uint8_t b[8];
    for (int i = 0; i < 8; i++) {
        int hi = hex(g.text[2 + 2 * i]), lo = hex(g.text[3 + 2 * i]);
        // The text has no terminating null, which is why each use of it gives the length 19.
        if (hi < 0 || lo < 0 || g.text[18] != '>') {
            logf("malformed frame %.19s", g.text);
            return;
        }
        b[i] = uint8_t(hi << 4 | lo);
    }
    // An "F" frame answers a request sent from the panel's side. It is recorded as received,
    // without a checksum test, and leaves last_seq and the frame count alone.
    if (g.text[1] == 'F') {
        g.control_answers.push_back(std::string(g.text, 19));
        logf("control answer %.19s", g.text);
        return;
    }
    g.frames_rx++;
    if (sum7(b) != b[7]) {
        // A wrong sum is counted and logged, and the request is then handled like any other.
        g.sum_errors++;
        logf("checksum mismatch in %.19s: sum %02x", g.text, sum7(b));
    }
    memcpy(g.frame, b, 8);
    g.payload.clear();
    g.payload_need = 0;
    // 1024 data bytes and the sum byte.
    if (b[2] == 0x9A && b[3] == 0xA0) g.payload_need = 1025;
    // The length, low byte first, includes the sum byte: 334 arrives as 4e 01. A length of 0
    // leaves no payload to wait for, so the request is handled at once.
    if (b[2] == 0xF0 && (b[3] == 0x24 || b[3] == 0x25)) g.payload_need = size_t(b[5] | b[6] << 8);
    if (g.payload_need == 0) handle_request(b);
}

// Takes the line byte by byte. All progress is in the model, so a frame or payload may be split
// over several calls at any point.
void rx_byte(uint8_t c) {
    if (g.payload_need > 0) {
        /* A payload is taken by count: it may hold '<'. */
        g.payload.push_back(c);
        if (--g.payload_need == 0) handle_request(g.frame);
        return;
    }
    // A '<' starts afresh even inside a frame, so a truncated frame costs only itself and the next
    // one is still read.
    if (c == '<') {
        g.pos = 0;
    } else if (g.pos < 0) {
        return;
    }
    g.text[g.pos++] = char(c);
    // The second character must name a known kind; otherwise the rest is skipped up to the next
    // '<'.
    if (g.pos == 2 && c != 'T' && c != 'F') g.pos = -1;
    if (g.pos == 19) {
        g.pos = -1;
        frame_complete();
    }
}

/* ---- world verbs ---- */

bool num(const std::string &s, long long *v) {
    if (s.empty()) return false;
    char *end = nullptr;
    errno = 0;
    // Only an 0x prefix means hexadecimal, so "010" is ten and not octal eight.
    bool hx = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    long long r = strtoll(s.c_str(), &end, hx ? 16 : 10);
    // Catches numbers too large for the type and text left after the digits, such as "12ab".
    if (errno != 0 || *end != 0) return false;
    *v = r;
    return true;
}

// False for a missing word, a malformed number or one outside lo to hi, so callers need no length
// check of their own.
bool arg(const std::vector<std::string> &a, size_t i, long long lo, long long hi, long long *v) {
    return i < a.size() && num(a[i], v) && *v >= lo && *v <= hi;
}

std::string verb_key(const std::vector<std::string> &a) {
    long long raw, hold = 100;
    if (!arg(a, 1, 0, 255, &raw)) return "usage: key <raw 0-255> [<hold ms>|down|up|long]";
    uint8_t k = uint8_t(raw);
    if (a.size() > 2 && a[2] == "down") {
        queue_event(0x22, 1, k, 1, 0);
    } else if (a.size() > 2 && a[2] == "up") {
        queue_event(0x22, 1, k, 2, 0);
    } else if (a.size() > 2 && a[2] == "long") {
        queue_event(0x22, 1, k, 5, 0);
    } else {
        // Checked before anything is queued, so a bad hold time does not leave a key pressed.
        if (a.size() > 2 && !arg(a, 2, 0, 600000, &hold)) return "bad hold time";
        uint64_t pressed = queue_event(0x22, 1, k, 1, 0);
        // The release counts from when the press goes out, not from now: "key 5 250" releases
        // 250000 us after the press. A key entered meanwhile waits for this release, since events
        // join at the tail.
        queue_event(0x22, 1, k, 2, 0, pressed + uint64_t(hold) * 1000u);
    }
    return "";
}

std::string verb_fader(const std::vector<std::string> &a) {
    long long ch, v;
    if (!arg(a, 1, 0, 15, &ch) || !arg(a, 2, 0, 65535, &v)) return "usage: fader <ch 0-15> <v>";
    // Kept as well as sent, so that a later read of the channel agrees with the event.
    g.adc[ch] = uint16_t(v);
    queue_event(0x22, 2, uint8_t(ch), uint8_t(v), uint8_t(v >> 8));
    return "";
}

std::string verb_enc(const std::vector<std::string> &a) {
    long long e, x, v;
    if (!arg(a, 1, 0, 1, &e) || !arg(a, 2, 0, 255, &x) || !arg(a, 3, 0, 65535, &v))
        return "usage: enc <0-1> <a> <v>";
    // Encoder 0 reports with sub 4 and encoder 1 with sub 5.
    queue_event(0x22, uint8_t(4 + e), uint8_t(x), uint8_t(v), uint8_t(v >> 8));
    return "";
}

std::string verb_take(const std::vector<std::string> &a) {
    std::string t = a.size() > 1 ? a[1] : "";
    if (t == "auto")
        queue_event(0x78, 0, 0, 0, 0);
    else if (t == "apply")
        queue_event(0x78, 0, 1, 0, 0);
    else if (t == "cut")
        queue_event(0x78, 0, 3, 1, 0);
    else
        return "usage: take auto|cut|apply";
    return "";
}

std::string verb_tbar(const std::vector<std::string> &a) {
    std::string w = a.size() > 1 ? a[1] : "";
    if (w == "grab") {
        queue_event(0x78, 0, 0, 2, 0);
        return "";
    }
    if (w == "release") {
        queue_event(0x78, 0, 0, 3, 0);
        return "";
    }
    long long pos, ms = 0;
    if (!arg(a, 1, 0, 1024, &pos) || (a.size() > 2 && !arg(a, 2, 0, 600000, &ms)))
        return "usage: tbar grab|<pos 0-1024> [<ms>]|release";
    /* A sweep: one position every 10 ms from where the bar stands. */
    int from = g.tbar_pos, steps = int(ms / 10);
    // Read once before the loop, because each queued event moves the tail. Below 10 ms there are
    // no steps and the position goes out at this time.
    uint64_t start = queue_tail_us();
    for (int i = 1; i < steps; i++) {
        // From 0 to 1024 in 500 ms there are 50 steps; step 25 is 512, due 250 ms after the start.
        // The final position is sent after the loop, so rounding cannot miss the target.
        int p = from + int((long long)(pos - from) * i / steps);
        queue_event(0x78, 8, uint8_t(p), uint8_t(p >> 8), 0, start + uint64_t(i) * 10000u);
    }
    queue_event(0x78, 8, uint8_t(pos), uint8_t(pos >> 8), 0, start + uint64_t(steps) * 10000u);
    g.tbar_pos = int(pos);
    return "";
}

std::string show(std::string *out) {
    char buf[512];
    snprintf(
        buf, sizeof buf,
        "type=0x%04x\nversion=0x%04x\nsilent=%d\ndrop=%d\ncorrupt=%d%s\ndelay=%u\n"
        "last_seq=%d\nframes=%llu\nsum_errors=%llu\ndropped=%llu\ncorrupted=%llu\n"
        "queued=%zu\ncalib_fail=%d\n",
        g.device_type, g.version, g.silent, g.drop_k, g.corrupt_k, g.corrupt_digit ? " digit" : "",
        g.delay_ms, g.last_seq, static_cast<unsigned long long>(g.frames_rx),
        static_cast<unsigned long long>(g.sum_errors), static_cast<unsigned long long>(g.dropped),
        static_cast<unsigned long long>(g.corrupted), g.outq.size(), g.calib_fail);
    *out += buf;
    return "";
}

std::string panel_mode(const std::vector<std::string> &a) {
    std::string m = a.size() > 2 ? a[2] : "";
    long long k;
    if (m == "normal") {
        // Ends the answering modes only; the values given with "panel set" and the counters stay.
        g.silent = false, g.drop_k = 0, g.corrupt_k = 0, g.corrupt_digit = false, g.delay_ms = 0;
    } else if (m == "silent") {
        g.silent = !(a.size() > 3 && a[3] == "off");
        if (g.silent) {
            /* Nothing more goes out, queued answers included. */
            g.outq.clear();
        }
    } else if (m == "drop" && arg(a, 3, 0, 1000000, &k)) {
        // The answer count is not restarted. If 4 answers have gone by, "drop 3" loses the 6th,
        // the second from now.
        g.drop_k = int(k);
    } else if (m == "corrupt" && arg(a, 3, 0, 1000000, &k)) {
        g.corrupt_k = int(k);
        g.corrupt_digit = a.size() > 4 && a[4] == "digit";
    } else if (m == "delay" && arg(a, 3, 0, 600000, &k)) {
        g.delay_ms = uint32_t(k);
    } else {
        return "usage: panel mode normal|silent [off]|drop <k>|corrupt <k> [digit]|delay <ms>";
    }
    logf("mode %s", m.c_str());
    return "";
}

std::string panel_set(const std::vector<std::string> &a) {
    std::string what = a.size() > 2 ? a[2] : "";
    long long v, ch;
    if (what == "type" && arg(a, 3, 0, 0xFFFF, &v)) {
        g.device_type = uint32_t(v);
    } else if (what == "version" && arg(a, 3, 0, 0xFFFF, &v)) {
        g.version = uint32_t(v);
    } else if (what == "adc" && arg(a, 3, 0, 15, &ch) && arg(a, 4, 0, 0xFFFF, &v)) {
        // Changes what a read returns without sending an event, unlike the fader verb.
        g.adc[ch] = uint16_t(v);
    } else if (what == "calib" && a.size() > 3 && (a[3] == "ok" || a[3] == "fail")) {
        g.calib_fail = a[3] == "fail";
    } else {
        return "usage: panel set type <v>|version <v>|adc <ch> <v>|calib ok|fail";
    }
    logf("set %s", what.c_str());
    return "";
}

std::string panel_send(const std::vector<std::string> &a) {
    if (a.size() > 2 && a[2][0] == '<') {
        /* Raw text, as a peer on the line would send it. */
        std::string text;
        // The words are joined without the spaces between them. The text goes out unchanged, with
        // no sequence or checksum filled in, and silent mode does not hold it back.
        for (size_t i = 2; i < a.size(); i++) text += a[i];
        uint64_t at = queue_tail_us();
        g.outq.push_back({at, g.order++, false, false, text});
        logf("send %s", text.c_str());
        return "";
    }
    long long b[5];
    for (int i = 0; i < 5; i++) {
        // A missing word fails here too, so a[2] exists once the loop is done.
        if (!arg(a, size_t(3 + i), 0, 255, &b[i]))
            return "usage: panel send <text> | panel send T|F <b2> <b3> <b4> <b5> <b6>";
    }
    if (a[2] == "F") {
        queue_event(uint8_t(b[0]), uint8_t(b[1]), uint8_t(b[2]), uint8_t(b[3]), uint8_t(b[4]));
        return "";
    }
    if (a[2] != "T") return "usage: panel send T|F <b2> <b3> <b4> <b5> <b6>";
    uint8_t body[8] = {
        0, 0, uint8_t(b[0]), uint8_t(b[1]), uint8_t(b[2]), uint8_t(b[3]), uint8_t(b[4]), 0};
    // The sequence stays 0, as fill_seq is off for a control request. This entry bypasses
    // queue_event and is queued in silent mode too.
    g.outq.push_back({queue_tail_us(), g.order++, false, false, format_frame('T', body)});
    logf("send control request %02x/%02x", body[2], body[3]);
    return "";
}

std::string panel_composite(const std::vector<std::string> &a) {
    long long state = 1, step = 0, key = 0x3346, len = 6;
    if ((a.size() > 2 && !arg(a, 2, 0, 255, &state)) ||
        (a.size() > 3 && !arg(a, 3, 0, 255, &step)) ||
        (a.size() > 4 && !arg(a, 4, 0, 0xFFFFFFFFLL, &key)) ||
        (a.size() > 5 && !arg(a, 5, 0, 0xFFFF, &len)))
        return "usage: panel composite [<state> [<step> [<key> [<len>]]]]";
    std::vector<uint8_t> raw = {uint8_t(key >> 24), uint8_t(key >> 16), uint8_t(key >> 8),
                                uint8_t(key),       uint8_t(state),     uint8_t(step)};
    // The key, high byte first, then state and step, cut or padded with zeros to len but at most
    // 200 bytes. The frame still announces the full len: 300 is announced and 200 are sent.
    raw.resize(size_t(std::min<long long>(len, 200)), 0);
    queue_event(0xF1, 0x22, 0, uint8_t(len), uint8_t(len >> 8), 0, raw);
    return "";
}

std::string verb_panel(const std::vector<std::string> &a, std::string *out) {
    std::string v = a.size() > 1 ? a[1] : "show";
    if (v == "show") return show(out);
    if (v == "mode") return panel_mode(a);
    if (v == "set") return panel_set(a);
    if (v == "send") return panel_send(a);
    if (v == "composite") return panel_composite(a);
    if (v == "leds") {
        *out += "brightness=" + std::to_string(g.brightness) + "\n";
        for (int i = 0; i < PANEL_MODEL_LEDS; i++) {
            const PanelModelLed &l = g.leds[i];
            char buf[96];
            snprintf(buf, sizeof buf, "led=%d %d %d %d %d 0x%02x\n", i, l.state, l.r, l.g, l.b,
                     l.form);
            *out += buf;
        }
        return "";
    }
    if (v == "rx") {
        for (const std::string &s : g.control_answers) *out += "answer=" + s + "\n";
        // Clearing comes after the listing, so "rx clear" returns the answers it removes.
        if (a.size() > 2 && a[2] == "clear") g.control_answers.clear();
        return "";
    }
    if (v == "image") {
        size_t bytes = 0;
        for (auto &kv : g.image) bytes += kv.second.size();
        *out += "update_mode=" + std::to_string(g.update_mode) +
                "\nblocks=" + std::to_string(g.image.size()) + "\nbytes=" + std::to_string(bytes) +
                "\nbad_blocks=" + std::to_string(g.bad_blocks) + "\n";
        return "";
    }
    return "usage: panel show|mode|set|leds|rx [clear]|send|composite|image";
}

} // namespace

// Only the pointer is kept, so the struct must stay alive as long as the model is used. Attaching
// changes no other state.
void panel_model_attach(const PanelModelIo *io) {
    std::lock_guard<std::recursive_mutex> l(g.lock);
    g.io = io;
}

void panel_model_reset() {
    std::lock_guard<std::recursive_mutex> l(g.lock);
    const PanelModelIo *io = g.io;
    // The fields are reset one by one: a Model holds a mutex, which cannot be assigned and is
    // locked here.
    g.pos = -1;
    g.payload_need = 0;
    g.payload.clear();
    g.last_seq = 0;
    g.device_type = PANEL_MODEL_DEVICE_TYPE;
    g.version = PANEL_MODEL_VERSION;
    memset(g.adc, 0, sizeof g.adc);
    g.calib_fail = false;
    g.silent = false, g.drop_k = 0, g.corrupt_k = 0, g.corrupt_digit = false, g.delay_ms = 0;
    g.answers = 0;
    memset(g.leds, 0, sizeof g.leds);
    g.brightness = 100;
    g.update_mode = false;
    g.image.clear();
    g.bad_blocks = 0;
    g.tbar_pos = 0;
    g.frames_rx = g.sum_errors = g.dropped = g.corrupted = 0;
    g.control_answers.clear();
    // Unsent entries are dropped; a wake-up already asked for then finds an empty queue and does
    // nothing.
    g.outq.clear();
    g.order = 0;
    g.io = io;
}

void panel_model_rx(const uint8_t *bytes, size_t len) {
    std::lock_guard<std::recursive_mutex> l(g.lock);
    for (size_t i = 0; i < len; i++) rx_byte(bytes[i]);
    // Answers without a delay go out before this call returns, after all the given bytes have been
    // read.
    send_due();
}

void panel_model_pump() {
    std::lock_guard<std::recursive_mutex> l(g.lock);
    if (!g.outq.empty()) send_due();
}

std::string panel_model_command(const std::vector<std::string> &argv, std::string *out) {
    std::lock_guard<std::recursive_mutex> l(g.lock);
    if (argv.empty()) return "empty request";
    const std::string &n = argv[0];
    std::string err;
    if (n == "key")
        err = verb_key(argv);
    else if (n == "fader")
        err = verb_fader(argv);
    else if (n == "enc")
        err = verb_enc(argv);
    else if (n == "take")
        err = verb_take(argv);
    else if (n == "tbar")
        err = verb_tbar(argv);
    else if (n == "panel")
        err = verb_panel(argv, out);
    else
        err = "not a panel verb: " + n;
    // Sends what the verb made due now and asks for a wake-up for the rest; the raw sends above
    // rely on this, as they ask for none themselves.
    send_due();
    return err;
}

PanelModelLed panel_model_led(int index) {
    std::lock_guard<std::recursive_mutex> l(g.lock);
    // Returns a copy, all zero for an index outside the table.
    return index >= 0 && index < PANEL_MODEL_LEDS ? g.leds[index] : PanelModelLed{};
}

uint8_t panel_model_brightness() {
    std::lock_guard<std::recursive_mutex> l(g.lock);
    return g.brightness;
}
