/*
 * The Bluetooth audio module on the far end of ttyS5: it takes AT lines,
 * answers them as the module does and keeps what it was sent.
 *
 * A line ends at CR, LF or CR LF, so a CR inside a name would end a
 * command and start another, as on the module. Replies go out at once
 * (mixcore reads once, 10 ms after sending), later in `late` mode. After
 * AT+REBOOT the module answers nothing for 300 ms (`bt set reboot-ms`);
 * lines that come meanwhile still take effect. The name and the I2S configuration persist
 * in <root>/.board/bt_module, so a fresh board's module has I2S 0 and the
 * name "SIM-BT" and needs the I2S write, the reboot and the rename.
 *
 * World: `bt show`, `bt rx [clear]`, `bt mode ...`, `bt set ...` (the
 * usage below).
 */
#include "sim/sim.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Serial bytes enter at on_rx, which cuts them into lines; handle_line changes the state in `g`
// and queues a reply, and send_due_locked sends what is due, at once or later from a scheduled
// event or the pump. The world commands read and change the same state. on_rx, pump, world and
// reset take g.lock, and the helpers below them count on it being held. reset has to run before
// the module is usable, since it loads the stored name and attaches the serial model.
const char *const kStoreFile = "/.board/bt_module";
const char *const kFactoryName = "SIM-BT";
enum : size_t { kLineMax = 512, kRxKept = 4096 };

// `order` settles ties between replies due in the same microsecond, so they leave in the order
// they were queued.
struct Reply {
    uint64_t at_us;
    uint64_t order;
    std::string bytes;
};

struct Received {
    uint32_t tick_ms;
    std::string text;
    std::string end; /* "\r\n", "\r" or "\n" */
};

// On reset, name and i2s come back from the store file, while the other fields return to the start
// values given here; reset repeats those values, so a changed default must be changed in both
// places.
struct Model {
    std::mutex lock;
    std::string partial;
    bool after_cr = false;

    /* persisted */
    std::string name = kFactoryName;
    int i2s = 0;

    int enable = 0, pair = 0, disconnects = 0;
    // Index 4 is the number that `bt set a2dp` changes.
    uint8_t stat[8] = {0, 0, 0, 0, 1, 0, 0, 0};
    std::string suffix;

    bool silent = false, short_stat = false;
    uint32_t late_ms = 0;
    // Replies are withheld while the clock is before this time; 0 means no reboot is running.
    uint64_t silent_until_us = 0;
    uint32_t reboot_ms = 300;

    std::vector<Received> rx;
    uint64_t lines = 0, not_answered = 0;

    std::vector<Reply> outq;
    uint64_t order = 0;
};

Model g;

// The backslash is escaped as well, so a real CR, shown as \r, cannot be confused with a typed
// backslash and r, shown as \x5cr.
std::string printable(const std::string &s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7F || c == '\\') {
            char buf[8];
            snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

void save_locked() {
    std::string f = "name=" + g.name + "\ni2s=" + std::to_string(g.i2s) + "\n";
    if (!sim_file_write(kStoreFile, f)) sim_log("bt", "cannot write %s", kStoreFile);
}

void load_locked() {
    // Defaults go in first, so a missing file or a missing key leaves the factory value.
    g.name = kFactoryName;
    g.i2s = 0;
    std::string f;
    if (!sim_file_read(kStoreFile, &f)) return;
    size_t pos = 0;
    while (pos < f.size()) {
        size_t end = f.find('\n', pos);
        if (end == std::string::npos) end = f.size();
        std::string line = f.substr(pos, end - pos);
        if (line.compare(0, 5, "name=") == 0) g.name = line.substr(5);
        if (line.compare(0, 4, "i2s=") == 0) g.i2s = atoi(line.c_str() + 4);
        pos = end + 1;
    }
}

void send_due_locked() {
    uint64_t now = sim_now_us();
    // Queue order alone is not enough because the delay can change in between: a reply queued
    // under `late 500` is due after one queued just later in normal mode.
    std::sort(g.outq.begin(), g.outq.end(), [](const Reply &a, const Reply &b) {
        return a.at_us != b.at_us ? a.at_us < b.at_us : a.order < b.order;
    });
    size_t n = 0;
    while (n < g.outq.size() && g.outq[n].at_us <= now) {
        const std::string &b = g.outq[n++].bytes;
        sim_serial_send("ttyS5", b.data(), b.size());
    }
    g.outq.erase(g.outq.begin(), g.outq.begin() + long(n));
}

void pump() {
    std::lock_guard<std::mutex> l(g.lock);
    if (!g.outq.empty()) send_due_locked();
}

void pump_event(void *) {
    pump();
}

void reply(const std::string &text) {
    uint64_t now = sim_now_us();
    // Silence is judged when the reply is made, not when it would leave, so a late reply queued
    // earlier still goes out during a reboot.
    if (g.silent || now < g.silent_until_us) {
        g.not_answered++;
        sim_log("bt", "not answered: %s", printable(text).c_str());
        return;
    }
    uint64_t at = now + uint64_t(g.late_ms) * 1000u;
    g.outq.push_back({at, g.order++, text + "\r\n"});
    // A reply without delay needs no event, as on_rx sends it before returning. With `late 200` it
    // is due 200000 us from now and the event calls pump at that time.
    if (at > now) sim_schedule(at, pump_event, nullptr);
}

bool all_digits(const std::string &s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

/* "AT+NAME=x,0" names the module x; "AT+NAME=x-,n" names it x, a dash and
 * the module's suffix. */
bool set_name(const std::string &arg) {
    // Split at the last comma, so the name may contain commas: "a,b,0" names the module "a,b".
    size_t comma = arg.rfind(',');
    if (comma == std::string::npos || !all_digits(arg.substr(comma + 1))) return false;
    std::string x = arg.substr(0, comma), n = arg.substr(comma + 1);
    // Any non-zero number asks for the suffix, which needs the closing dash: with suffix "42",
    // "SIM-,1" gives "SIM-42", while "SIM,1" is refused and handle_line answers ERROR.
    if (atoi(n.c_str()) == 0) {
        g.name = x;
    } else if (!x.empty() && x.back() == '-') {
        g.name = x + g.suffix;
    } else {
        return false;
    }
    save_locked();
    return true;
}

bool value_of(const std::string &line, const char *prefix, int *v) {
    size_t len = strlen(prefix);
    // An empty value, a sign or a space fails the digit test, so "AT+PAIR=" and "AT+PAIR=-1" both
    // end in ERROR with the state unchanged.
    if (line.compare(0, len, prefix) != 0 || !all_digits(line.substr(len))) return false;
    *v = atoi(line.c_str() + len);
    return true;
}

std::string stat_text() {
    int count = g.short_stat ? 3 : 8;
    std::string s = "+STAT=";
    // At the start values this gives "+STAT=0,0,0,0,1,0,0,0", or "+STAT=0,0,0" in short-stat mode.
    for (int i = 0; i < count; i++) s += (i ? "," : "") + std::to_string(g.stat[i]);
    return s;
}

void handle_line(const std::string &line, char end) {
    g.lines++;
    // When kRxKept lines are held, further ones are left out of the record but still counted,
    // carried out and answered.
    if (g.rx.size() < kRxKept) g.rx.push_back({sim_tick_ms(), line, std::string(1, end)});
    sim_log("bt", "rx %s", printable(line).c_str());
    int v;
    if (line == "AT+I2SCFG") {
        reply("+I2SCFG=" + std::to_string(g.i2s));
    } else if (value_of(line, "AT+I2SCFG=", &v)) {
        g.i2s = v;
        save_locked();
        reply("OK");
    } else if (line == "AT+REBOOT") {
        reply("OK");
        // Set after the reply on purpose: with the silence already running, reply() would drop
        // this OK.
        g.silent_until_us = sim_now_us() + uint64_t(g.reboot_ms) * 1000u;
    } else if (line == "AT+RESTORE") {
        // Only the two persisted values go back to the factory state; enable, pair, the status
        // numbers and the suffix stay.
        g.name = kFactoryName;
        g.i2s = 0;
        save_locked();
        reply("OK");
    } else if (value_of(line, "AT+BTEN=", &v)) {
        g.enable = v;
        reply("OK");
    } else if (value_of(line, "AT+PAIR=", &v)) {
        g.pair = v;
        reply("OK");
    } else if (line == "AT+DSCA") {
        g.disconnects++;
        reply("OK");
    } else if (line == "AT+NAME") {
        reply("+NAME=" + g.name);
    } else if (line.compare(0, 8, "AT+NAME=") == 0 && set_name(line.substr(8))) {
        reply("OK");
    } else if (line == "AT+STAT") {
        reply(stat_text());
    } else {
        reply("ERROR");
    }
}

void on_rx(const uint8_t *data, size_t len) {
    std::lock_guard<std::mutex> l(g.lock);
    for (size_t i = 0; i < len; i++) {
        char c = char(data[i]);
        if (c == '\r' || c == '\n') {
            bool lf_after_cr = c == '\n' && g.after_cr;
            g.after_cr = c == '\r';
            // after_cr outlives the call, so a CR LF split over two chunks still counts as one
            // ending. The command already ran at the CR; the LF is only added to the record of
            // that line.
            if (lf_after_cr) {
                if (!g.rx.empty() && g.rx.back().end == "\r") g.rx.back().end += '\n';
                continue;
            }
            // Empty lines are skipped, so repeated line ends bring no ERROR.
            if (!g.partial.empty()) handle_line(g.partial, c);
            g.partial.clear();
            continue;
        }
        g.after_cr = false;
        // Bytes past kLineMax are dropped, and the shortened line is still handled when its end
        // arrives.
        if (g.partial.size() < kLineMax) g.partial += c;
    }
    // Runs once after the whole chunk, so several commands in it get their replies in command
    // order.
    send_due_locked();
}

const SimSerialModel kLine = {"ttyS5", on_rx};

/* ---- world ---- */

std::string joined(const std::vector<std::string> &a, size_t from) {
    std::string s;
    for (size_t i = from; i < a.size(); i++) s += (i > from ? " " : "") + a[i];
    return s;
}

bool number(const std::vector<std::string> &a, size_t i, long long lo, long long hi, long long *v) {
    // The order of the tests matters: the size check guards a[i], and *v is compared only after it
    // was parsed.
    return i < a.size() && sim_parse_num(a[i], v) && *v >= lo && *v <= hi;
}

std::string show(std::string *out) {
    std::string stat;
    for (int i = 0; i < 8; i++) stat += (i ? "," : "") + std::to_string(g.stat[i]);
    // A delay can be set while the module is silent; silent is shown then, as it is what reply()
    // obeys first.
    std::string mode = g.silent    ? "silent"
                       : g.late_ms ? "late " + std::to_string(g.late_ms)
                                   : "normal";
    *out += "name=" + g.name + "\ni2s=" + std::to_string(g.i2s) +
            "\nenable=" + std::to_string(g.enable) + "\npair=" + std::to_string(g.pair) +
            "\ndisconnects=" + std::to_string(g.disconnects) + "\nstat=" + stat +
            "\nsuffix=" + g.suffix + "\nmode=" + mode +
            "\nshort_stat=" + std::to_string(g.short_stat) +
            "\nrebooting=" + std::to_string(sim_now_us() < g.silent_until_us) +
            "\nreboot_ms=" + std::to_string(g.reboot_ms) + "\nlines=" + std::to_string(g.lines) +
            "\nnot_answered=" + std::to_string(g.not_answered) + "\n";
    return "";
}

std::string set_mode(const std::vector<std::string> &a) {
    std::string m = a.size() > 2 ? a[2] : "";
    bool off = a.size() > 3 && a[3] == "off";
    long long ms;
    if (m == "normal") {
        // Only `normal` clears all three settings. The others add up, so `silent` followed by
        // `late 50` keeps both, and `off` lifts just its own.
        g.silent = false, g.short_stat = false, g.late_ms = 0;
    } else if (m == "silent") {
        g.silent = !off;
    } else if (m == "short-stat") {
        g.short_stat = !off;
    } else if (m == "late" && number(a, 3, 0, 600000, &ms)) {
        g.late_ms = uint32_t(ms);
    } else {
        return "usage: bt mode normal|silent [off]|late <ms>|short-stat [off]";
    }
    sim_log("bt", "mode %s", joined(a, 2).c_str());
    return "";
}

std::string set_value(const std::vector<std::string> &a) {
    std::string what = a.size() > 2 ? a[2] : "";
    long long v;
    if (what == "name") {
        // Taken as typed, without the comma and suffix rules of AT+NAME; with no text the stored
        // name becomes empty.
        g.name = joined(a, 3);
        save_locked();
    } else if (what == "suffix") {
        g.suffix = joined(a, 3);
    } else if (what == "reboot-ms" && number(a, 3, 0, 600000, &v)) {
        g.reboot_ms = uint32_t(v);
    } else if (what == "i2s" && number(a, 3, 0, 255, &v)) {
        g.i2s = int(v);
        save_locked();
    } else if (what == "a2dp" && number(a, 3, 0, 255, &v)) {
        g.stat[4] = uint8_t(v);
    } else if (what == "stat" && a.size() == 11) {
        for (int i = 0; i < 8; i++) {
            if (!number(a, size_t(3 + i), 0, 255, &v)) return "stat takes eight numbers 0-255";
            g.stat[i] = uint8_t(v);
        }
    } else {
        return "usage: bt set name [<text>]|suffix [<text>]|i2s <n>|a2dp <n>|stat <8 numbers>|"
               "reboot-ms <ms>";
    }
    sim_log("bt", "set %s", joined(a, 2).c_str());
    return "";
}

std::string world(const std::vector<std::string> &a, std::string *out) {
    std::lock_guard<std::mutex> l(g.lock);
    std::string v = a.size() > 1 ? a[1] : "show";
    if (v == "show") return show(out);
    if (v == "rx") {
        for (const Received &r : g.rx)
            *out += "line=" + std::to_string(r.tick_ms) + " " + printable(r.text + r.end) + "\n";
        // Cleared after the listing, so `bt rx clear` still shows the lines it removes.
        if (a.size() > 2 && a[2] == "clear") g.rx.clear();
        return "";
    }
    if (v == "mode") return set_mode(a);
    if (v == "set") return set_value(a);
    return "usage: bt show|rx [clear]|mode|set";
}

void reset() {
    std::lock_guard<std::mutex> l(g.lock);
    g.partial.clear();
    g.after_cr = false;
    // Reads the saved name and I2S value again, so a reset behaves like a power cycle and not like
    // AT+RESTORE.
    load_locked();
    g.enable = g.pair = g.disconnects = 0;
    static const uint8_t kStat[8] = {0, 0, 0, 0, 1, 0, 0, 0};
    memcpy(g.stat, kStat, sizeof kStat);
    g.suffix.clear();
    g.silent = g.short_stat = false;
    g.late_ms = 0;
    g.silent_until_us = 0;
    g.reboot_ms = 300;
    g.rx.clear();
    g.lines = g.not_answered = 0;
    // Keeps replies from before the reset from going out after it; an event still scheduled for
    // one finds nothing of it to send.
    g.outq.clear();
    g.order = 0;
    sim_register_serial_model(&kLine);
}

void register_bt() {
    sim_register_reset(reset);
    sim_register_pump(pump);
    sim_register_world(
        "bt", world,
        "bt show | rx [clear]: the Bluetooth module's state, the AT lines it was sent (tick, "
        "text)\n"
        "bt mode normal|silent [off]|late <ms>|short-stat [off]: how it answers (short-stat: "
        "three status numbers)\n"
        "bt set name [<text>]|suffix [<text>]|i2s <n>|a2dp <n>|stat <8 numbers>|reboot-ms <ms>: "
        "what it holds and answers, how long a reboot keeps it silent (300 ms)");
}
SIM_REGISTER(register_bt);

} // namespace
