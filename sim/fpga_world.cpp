/*
 * The world's handles on the FPGA model: the `fpga` and `meter` nouns of
 * the world-control socket. People and tests read and write registers,
 * read the model's log, script the answers mixcore waits for (version,
 * idle bits, transition length, frame rate) and look into picture memory
 * and the overlay bitmaps.
 */
#include "sim/fpga_model.h"
#include "sim/sim.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// digits is a minimum width: shorter values are padded with zeros and longer ones keep all their
// digits, so hex(0x81, 4) gives 0x0081. The longest 64-bit value needs 2 + 16 characters and the
// closing NUL, which fits buf.
std::string hex(uint64_t v, int digits) {
    char buf[24];
    snprintf(buf, sizeof buf, "0x%0*llX", digits, (unsigned long long)v);
    return buf;
}

// Both bounds are inclusive. The range is tested on the number already stored, so after a false
// return *v may hold an out-of-range value; callers use it only when this returns true.
bool num(const std::string &s, long long lo, long long hi, long long *v) {
    return sim_parse_num(s, v) && *v >= lo && *v <= hi;
}

// Two digits a byte, high nibble first and no separators, so 0x0A 0xFF becomes 0AFF.
std::string bytes_hex(const std::vector<uint8_t> &d) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(d.size() * 2);
    for (uint8_t b : d) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Like the other handlers here, it appends its answer to *out and returns an empty string on
// success or the error text. Options start at a[2], after the noun and the verb, and may come in
// either order; if one is repeated, the last counts.
std::string fpga_log(const std::vector<std::string> &a, std::string *out) {
    uint64_t since = 0;
    for (size_t i = 2; i < a.size(); i++) {
        long long v;
        if (a[i] == "since" && i + 1 < a.size() && num(a[i + 1], 0, INT64_MAX, &v)) {
            since = uint64_t(v);
            // Steps over the option's value, which would otherwise be parsed as an option itself
            // and end in the usage text.
            i++;
        } else if (a[i] == "reads" && i + 1 < a.size() && (a[i + 1] == "on" || a[i + 1] == "off")) {
            fpga_model_set_log_reads(a[i + 1] == "on");
            i++;
        } else {
            return "usage: fpga log [since <seq>] [reads on|off]";
        }
    }
    uint64_t dropped = 0;
    for (const SimLogEntry &e : fpga_model_log_since(since, &dropped)) {
        *out += "entry=" + std::to_string(e.seq) + " " + std::to_string(e.tick_ms) + " fpga " +
                e.text + "\n";
    }
    // The line appears only when the ring has lost writes, which tells the reader that the entries
    // above may not be the full history.
    if (dropped) *out += "dropped=" + std::to_string(dropped) + "\n";
    return "";
}

std::string fpga_mem(const std::vector<std::string> &a, std::string *out) {
    long long sel = -1, page = -1, row = -1;
    // Accepts no arguments, selector and page, or all three; a selector alone is refused. The size
    // tests come first in each clause, so no missing word is indexed. Values not given stay -1,
    // which fpga_model_rows takes as any.
    if (a.size() == 3 || a.size() > 5 ||
        (a.size() >= 4 && (!num(a[2], 0, 3, &sel) || !num(a[3], 0, 255, &page))) ||
        (a.size() == 5 && !num(a[4], 0, 65535, &row)))
        return "usage: fpga mem [<sel> <page> [<row>]]";
    std::vector<FpgaRow> rows = fpga_model_rows(int(sel), int(page));
    if (sel < 0) {
        /* A summary per (selector, page). */
        size_t i = 0;
        // Counts runs of equal (selector, page), which works only because fpga_model_rows returns
        // its rows sorted that way. With two rows of page (0, 1) and then one of (2, 0), j stops
        // at 2 and then at 3, printing rows=2 and rows=1. The row at i always matches itself, so j
        // passes i and the loop advances.
        while (i < rows.size()) {
            size_t j = i;
            while (j < rows.size() && rows[j].selector == rows[i].selector &&
                   rows[j].page == rows[i].page)
                j++;
            *out += "page=" + std::to_string(rows[i].selector) + " " +
                    std::to_string(rows[i].page) + " rows=" + std::to_string(j - i) + "\n";
            i = j;
        }
        return "";
    }
    for (const FpgaRow &r : rows) {
        // A row that was never sent is not an error: nothing is printed and the command still
        // succeeds.
        if (row >= 0 && r.row != row) continue;
        *out += "row=" + std::to_string(r.row) + " units=" + std::to_string(r.units) +
                " padding=" + std::to_string(r.padding) + " crc=" + hex(r.crc, 8) + "\n";
        // The bytes are printed only when one row was asked for. They include the padding, while
        // the crc above covers just the first 3 x units bytes.
        if (row >= 0) *out += "data=" + bytes_hex(r.data) + "\n";
    }
    return "";
}

/* A binary PBM of the window's last bitmap at a board path: any picture
 * viewer opens it (set pixels black). */
std::string fpga_osd_pbm(const FpgaOsdBitmap &b, const std::string &path, std::string *out) {
    const int w = fpga_osd_width(b), h = fpga_osd_height(b);
    std::string pbm = "P4\n" + std::to_string(w) + " " + std::to_string(h) + "\n";
    for (int y = 0; y < h; y++) {
        // Each PBM row is padded to whole bytes: a width of 10 takes two bytes, and the last six
        // bits of the second are filler that viewers ignore.
        for (int x0 = 0; x0 < w; x0 += 8) {
            uint8_t byte = 0;
            // PBM puts the leftmost pixel in the top bit, the reverse of the overlay words, where
            // pixel 0 is bit 0. Hence pixel x0 sets 0x80 and pixel x0 + 7 sets 0x01.
            for (int k = 0; k < 8; k++)
                if (fpga_osd_pixel(b, x0 + k, y)) byte |= uint8_t(0x80 >> k);
            pbm += char(byte);
        }
    }
    if (!sim_file_write(path.c_str(), pbm)) return "cannot write " + path;
    *out += "file=" + sim_host_path(path.c_str()) + "\nwidth=" + std::to_string(w) +
            "\nheight=" + std::to_string(h) + "\nwords=" + std::to_string(b.words.size()) +
            "\nexpected=" + std::to_string(fpga_osd_expected_words(b)) + "\n";
    return "";
}

std::string fpga_osd(const std::vector<std::string> &a, std::string *out) {
    long long w;
    FpgaOsdBitmap b;
    // The window number is parsed before fpga_model_osd uses it, and b is filled by that last
    // call, so everything below can rely on it.
    if ((a.size() != 3 && !(a.size() == 5 && a[3] == "pbm")) || !num(a[2], 1, 16, &w) ||
        !fpga_model_osd(int(w), &b))
        return "usage: fpga osd <1-16> [pbm <path>]";
    if (a.size() == 5) return fpga_osd_pbm(b, a[4], out);
    *out += "loading=" + std::to_string(b.loading) + "\n";
    *out += "bitmaps=" + std::to_string(b.frozen) + "\n";
    *out += "pos=" + hex(b.pos, 8) + "\nsize=" + hex(b.size, 8) + "\n";
    *out += "color=" + std::to_string(b.color) + "\nlevel=" + std::to_string(b.level) + "\n";
    std::string words;
    for (uint32_t v : b.words) words += (words.empty() ? "" : " ") + hex(v, 8);
    *out += "words=" + words + "\n";
    return "";
}

std::string world_fpga(const std::vector<std::string> &a, std::string *out) {
    const std::string verb = a.size() > 1 ? a[1] : "";
    long long x, y;
    // A verb whose argument count or range does not fit fails its whole condition and falls
    // through to the general usage text at the end, as rd 0x8000 does. Reading by peek leaves the
    // count printed below unchanged.
    if (verb == "rd" && a.size() == 3 && num(a[2], 0, 0x7FFF, &x)) {
        *out += "value=" + hex(fpga_model_peek(uint16_t(x)), 8) + "\n";
        *out += "reads=" + std::to_string(fpga_model_read_count(uint16_t(x))) + "\n";
        return "";
    }
    if (verb == "wr" && a.size() == 4 && num(a[2], 0, 0x7FFF, &x) && num(a[3], 0, 0xFFFFFFFF, &y)) {
        fpga_model_world_write(uint16_t(x), uint32_t(y));
        return "";
    }
    // The second address is checked against the first, so x must be parsed before it; a reversed
    // range is refused, and equal addresses print one register.
    if (verb == "dump" && a.size() == 4 && num(a[2], 0, 0x7FFF, &x) && num(a[3], x, 0x7FFF, &y)) {
        for (long long r = x; r <= y; r++)
            *out +=
                "reg=" + hex(uint64_t(r), 4) + " " + hex(fpga_model_peek(uint16_t(r)), 8) + "\n";
        return "";
    }
    if (verb == "log") return fpga_log(a, out);
    if (verb == "take" && a.size() == 3) {
        if (a[2] == "frames") {
            fpga_model_set_take(FpgaTakeMode::Frames);
        } else if (a[2] == "now") {
            fpga_model_set_take(FpgaTakeMode::Now);
        } else if (a[2] == "never") {
            // Words are tried before numbers; take 250 reaches the next branch and fixes the
            // length at 250 ms, with one hour as the limit.
            fpga_model_set_take(FpgaTakeMode::Never);
        } else if (num(a[2], 0, 3600000, &x)) {
            fpga_model_set_take(FpgaTakeMode::Fixed, uint32_t(x));
        } else {
            return "usage: fpga take frames|now|<ms>|never";
        }
        sim_log("world", "fpga take %s", a[2].c_str());
        return "";
    }
    if (verb == "busy" && a.size() == 4) {
        // Layer 0 stands for all layers in fpga_model_set_busy, so it is reached only through the
        // word all; likewise a typed count starts at 1, and off is the way to give 0.
        int layer = 0, reads = 0;
        if (a[2] != "all") {
            if (!num(a[2], 1, 22, &x)) return "layer must be 1..22 or all";
            layer = int(x);
        }
        if (a[3] == "always") {
            reads = -1;
        } else if (a[3] == "off") {
            reads = 0;
        } else if (num(a[3], 1, 1000000000, &y)) {
            reads = int(y);
        } else {
            return "usage: fpga busy <layer|all> <n|always|off>";
        }
        fpga_model_set_busy(layer, reads);
        sim_log("world", "fpga busy %s %s", a[2].c_str(), a[3].c_str());
        return "";
    }
    if (verb == "version" && (a.size() == 3 || a.size() == 5 || a.size() == 6) &&
        num(a[2], 0, 0xFFFFFFFF, &x)) {
        // With version 7 after 3, the next three reads give 0xFFFF and later ones give 7; a sixth
        // word replaces the 0xFFFF.
        long long after = 0, pending = 0xFFFF;
        if (a.size() >= 5 && (a[3] != "after" || !num(a[4], 0, 1000000000, &after)))
            return "usage: fpga version <v> [after <n> [<not-ready value>]]";
        if (a.size() == 6 && !num(a[5], 0, 0xFFFFFFFF, &pending))
            return "usage: fpga version <v> [after <n> [<not-ready value>]]";
        fpga_model_set_version(uint32_t(x), uint32_t(after), uint32_t(pending));
        sim_log("world", "fpga version 0x%llX after %lld reads", x, after);
        return "";
    }
    if (verb == "rate" && a.size() == 3) {
        if (a[2] == "auto") {
            // 0 makes the model follow its clock and timing registers again. Typed rates start at
            // 1, so only auto selects this.
            fpga_model_set_rate(0);
        } else if (num(a[2], 1, 1000, &x)) {
            fpga_model_set_rate(double(x));
        } else {
            return "usage: fpga rate auto|<hz>";
        }
        sim_log("world", "fpga rate %s", a[2].c_str());
        return "";
    }
    if (verb == "rate" && a.size() == 2) {
        char buf[32];
        snprintf(buf, sizeof buf, "%.3f", fpga_model_rate());
        *out += std::string("rate=") + buf + "\n";
        return "";
    }
    if (verb == "mem") return fpga_mem(a, out);
    if (verb == "osd") return fpga_osd(a, out);
    if (verb == "info" && a.size() == 2) {
        FpgaLinkInfo l = fpga_model_link();
        *out += "opens=" + std::to_string(l.opens) + "\nmode=" + std::to_string(l.mode) +
                "\nbits=" + std::to_string(l.bits) + "\nspeed=" + std::to_string(l.speed_hz) +
                "\ntransfers=" + std::to_string(l.transfers) +
                "\nfaults=" + std::to_string(l.faults) + "\n";
        return "";
    }
    return "usage: fpga rd <a> | wr <a> <v> | dump <a> <b> | log [since <seq>] [reads on|off] | "
           "take frames|now|<ms>|never | busy <layer|all> <n|always|off> | "
           "version <v> [after <n>] | rate [auto|<hz>] | mem [<sel> <page> [<row>]] | osd <w> [pbm "
           "<path>] | "
           "info";
}

std::string world_meter(const std::vector<std::string> &a, std::string *out) {
    long long unit = 0, l, r;
    if (a.size() != 4 || (a[1] != "all" && !num(a[1], 1, 11, &unit)) || !num(a[2], 0, 255, &l) ||
        !num(a[3], 0, 255, &r))
        return "usage: meter <1-11|all> <left 0-255> <right 0-255>";
    // unit is still 0 when the word was all, since a typed unit starts at 1; then every pass
    // matches, otherwise just one does.
    for (int u = 1; u <= 11; u++) {
        if (unit == 0 || unit == u) fpga_model_set_meter(u, uint8_t(l), uint8_t(r));
    }
    sim_log("world", "meter %s %lld %lld", a[1].c_str(), l, r);
    return "";
}

void register_fpga_world() {
    sim_register_world("fpga", world_fpga,
                       "fpga rd <a> | wr <a> <v> | dump <a> <b>: registers\n"
                       "fpga log [since <seq>] [reads on|off]: register writes (and reads)\n"
                       "fpga take frames|now|<ms>|never: how long a transition runs\n"
                       "fpga busy <layer|all> <n|always|off>: layers that report busy\n"
                       "fpga version <v> [after <n> [<not-ready value>]]: the version register\n"
                       "fpga rate [auto|<hz>]: the frame rate\n"
                       "fpga mem [<sel> <page> [<row>]] | osd <1-16> [pbm <board path>] | info: "
                       "picture memory, overlay bitmaps (or one as a PBM file), the SPI link");
    sim_register_world("meter", world_meter,
                       "meter <1-11|all> <left 0-255> <right 0-255>: set the audio level meters");
}
// Nothing else in this namespace calls the function, so without this line neither noun would be
// registered.
SIM_REGISTER(register_fpga_world);

} // namespace
