/*
 * The simulated HDMI bridge and the seven chips' register files; see
 * gsv_model.h. One recursive mutex guards the model (hooks of the models on
 * top may call back in). Every request costs 10 us of board time.
 */
#include "sim/gsv_model.h"

#include "sim/sim.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Limits on the data bytes one request may carry or ask for, without the header. gsvWrite refuses
// anything larger with EINVAL.
const uint16_t kMaxWrite = 1016;
const uint16_t kMaxRead = 1024;
// Packed header layout, as gsvWrite reads it: operation at byte 0, u32 address at 1, u32 register
// at 5, u16 count at 9, chip at 11, register width at 12. That is 1 + 4 + 4 + 2 + 1 + 1 = 13
// bytes.
const size_t kHeader = 13;
const size_t kTraceCap = 4096;
// A trace entry keeps at most 13 + 64 = 77 bytes. Its length field is a uint8_t, so header and
// data together must stay at or below 255 if this grows.
const size_t kTraceData = 64;

const char *const kNodePath[3] = {"/dev/gsv0", "/dev/gsv1", "/dev/gsv2"};
// Indexed by chip: 2 and 3 sit on node 0, chips 0, 1 and 4 on node 1, chips 5 and 6 on node 2.
// selectedOn() hard-codes the same layout, so the two must change together.
const int kNodeOfChip[GsvModelChipCount] = {1, 1, 0, 0, 1, 2, 2};
// Indexed by chip; level 0 holds that chip in reset. The numbers index Model::gpio directly and so
// must stay below 256.
const int kResetGpio[GsvModelChipCount] = {103, 102, 98, 99, 111, 135, 134};
// The lines selectedOn() looks at. boardReset() loads their levels from the GPIO files; a line
// used there but absent here would start at 0 until its next write.
const int kSelectGpios[] = {100, 101, 104, 105, 112, 136, 137};

// One chip's register file. ram holds what was written, ro_mask marks the bits a model drives and
// ro_val holds the values of those bits; readReg() merges the three. With 65536 entries each, no
// uint16_t register can index out of bounds.
struct Chip {
    uint8_t ram[65536];
    uint8_t ro_mask[65536];
    uint8_t ro_val[65536];
};

struct Model {
    uint8_t gpio[256]; /* levels of the lines the bridge watches */
    // Descriptors open per node, counting those opened since the last board reset.
    int opens[3];
    // Turns three mismatches from logged-and-served into EIO: an 8-bit register request, a chip on
    // another node and a chip that is not selected.
    bool strict;
    bool log_reads;
    // The chip of the last accepted request. A different one starts a new pass; boardReset() sets
    // -1 so that the first request on a fresh board starts one too.
    int last_chip;
    // Goes up by one per board reset. An OpenState keeps the value it was opened under, which
    // tells gsvClose() whether the descriptor still counts.
    uint64_t generation;
    GsvModelStats stats;
};

Chip g_chips[GsvModelChipCount];
Model g_state;
Model *const g_model = &g_state;
/* The last requests, in a ring that takes no allocation per request. */
struct TraceEntry {
    int node;
    int error;
    uint8_t n;
    uint8_t bytes[kHeader + kTraceData];
};
TraceEntry g_trace[kTraceCap];
size_t g_trace_head; /* the oldest entry */
size_t g_trace_count;

/* Reached from other models' static registration too, so built on first use. */
std::recursive_mutex &modelLock() {
    static std::recursive_mutex m;
    return m;
}
std::vector<void (*)()> &boardResetHooks() {
    static std::vector<void (*)()> v;
    return v;
}
std::vector<GsvModelPassHook> &passHooks() {
    static std::vector<GsvModelPassHook> v;
    return v;
}
std::vector<GsvModelReadHook> &readHooks() {
    static std::vector<GsvModelReadHook> v;
    return v;
}
std::vector<GsvModelWriteHook> &writeHooks() {
    static std::vector<GsvModelWriteHook> v;
    return v;
}
std::vector<GsvModelResetHook> &resetHooks() {
    static std::vector<GsvModelResetHook> v;
    return v;
}

// Per-descriptor state linking the two halves of a register read: gsvWrite() stores the chip,
// register and length of a read header here and sets armed, and the next gsvRead() uses them up.
struct OpenState {
    int node;
    uint64_t generation;
    bool armed;
    uint8_t chip;
    uint16_t reg;
    uint16_t len;
};

/* Open descriptors' states, kept reachable so a board that is dropped with
 * descriptors still open (the end of a test) shows no leak. Never freed. */
std::vector<OpenState *> &liveOpens() {
    static auto *v = new std::vector<OpenState *>();
    return *v;
}

bool validChip(int c) {
    return c >= 0 && c < GsvModelChipCount;
}

/* The driven bits of a chip at power-on, worked out once: every chip
 * leaves reset many times in a test run or a fuzzing run. */
const uint8_t *powerOnMask() {
    static uint8_t mask[65536];
    static bool built = false;
    if (!built) {
        // The counter is an int because a uint16_t would wrap to 0 before reaching 65536 and the
        // loop would not end.
        for (int r = 0; r < 65536; r++) {
            // 0x33 covers the event bits (0x11) and live status bits (0x22). The clear bits 0x44
            // are left out, since they are handled when read and written.
            if (gsv_model_is_event_reg(uint16_t(r))) mask[r] = 0x33;
        }
        /* The PLL calibration reads its end state at once. */
        mask[0x029C] = 0xFF;
        built = true;
    }
    return mask;
}

/* The power-on register values of one chip. */
void powerOn(int c) {
    Chip &ch = g_chips[c];
    memset(ch.ram, 0, sizeof ch.ram);
    memcpy(ch.ro_mask, powerOnMask(), sizeof ch.ro_mask);
    memset(ch.ro_val, 0, sizeof ch.ro_val);
    // The whole byte is driven at this register, so it reads 0x20 whatever mixcore writes to it.
    ch.ro_val[0x029C] = 0x20;
    // Hooks run last, so the bits they drive or registers they poke are not wiped by the clearing
    // above.
    for (GsvModelResetHook fn : resetHooks()) fn(c);
}

// Reads the register file without changing it; the caller holds the lock. The lane-page redirect
// comes first, so the steps after it use the page 0x27 register's RAM and driven bits: 28:0C reads
// as 27:0C.
uint8_t readReg(int c, uint16_t reg) {
    const Chip &ch = g_chips[c];
    uint8_t page = uint8_t(reg >> 8), off = uint8_t(reg);
    /* The lane pages share their lock registers with page 0x27. */
    if (page >= 0x28 && page <= 0x2A && off >= 0x0C && off <= 0x0F) reg = uint16_t(0x2700 | off);
    /* Calibration result while the calibration setting is selected. */
    if (reg == 0x0291 && (ch.ram[0x0105] & 0x07) == 4) return 0x88;
    // Driven bits come from ro_val, the rest from ram. With ram 0xAA, ro_mask 0x0F and ro_val 0x05
    // the result is 0xA0 | 0x05 = 0xA5.
    uint8_t v = uint8_t((ch.ram[reg] & ~ch.ro_mask[reg]) | (ch.ro_val[reg] & ch.ro_mask[reg]));
    // The clear bits read 0 even if a poke left them set in ram.
    if (gsv_model_is_event_reg(reg)) v &= uint8_t(~0x44);
    return v;
}

// A write by mixcore to one register; the caller holds the lock. On an event register, 0x04 clears
// event bit 0x01 and 0x40 clears 0x10. With 0x33 pending, writing 0x04 leaves 0x32: the live
// status bits stay.
void writeReg(int c, uint16_t reg, uint8_t v) {
    Chip &ch = g_chips[c];
    if (gsv_model_is_event_reg(reg)) {
        if (v & 0x04) ch.ro_val[reg] &= uint8_t(~0x01);
        if (v & 0x40) ch.ro_val[reg] &= uint8_t(~0x10);
        v &= uint8_t(~0x44);
    }
    // The full byte is stored even where bits are driven. The driven value hides it, and the
    // written value appears once gsv_model_release() drops the mask.
    ch.ram[reg] = v;
}

int selectedOn(int node) {
    const uint8_t *g = g_model->gpio;
    switch (node) {
    case 1:
        if (g[104] == 1 && g[105] == 0 && g[112] == 1) return 0;
        if (g[104] == 0 && g[105] == 1 && g[112] == 1) return 1;
        if (g[104] == 1 && g[105] == 1 && g[112] == 0) return 4;
        return -1;
    case 0:
        if (g[101] == 1 && g[100] == 0) return 2;
        if (g[101] == 0 && g[100] == 1) return 3;
        return -1;
    case 2:
        if (g[136] == 1 && g[137] == 0) return 5;
        if (g[136] == 0 && g[137] == 1) return 6;
        return -1;
    default: return -1;
    }
}

// A GPIO file that is missing or empty counts as level 0, which for a reset line means held in
// reset.
int readGpioFile(int n) {
    std::string v;
    std::string path = "/sys/class/gpio/gpio" + std::to_string(n) + "/value";
    if (!sim_file_read(path.c_str(), &v) || v.empty()) return 0;
    return v[0] == '1' ? 1 : 0;
}

void record(int node, const uint8_t *bytes, size_t n, int error) {
    // With the ring full, this slot is the oldest entry: head 5 and count 4096 give (5 + 4096) %
    // 4096 = 5. That entry is overwritten and the head moves to 6.
    TraceEntry &e = g_trace[(g_trace_head + g_trace_count) % kTraceCap];
    if (g_trace_count < kTraceCap)
        g_trace_count++;
    else
        g_trace_head = (g_trace_head + 1) % kTraceCap;
    e.node = node;
    e.error = error;
    e.n = uint8_t(std::min(n, kHeader + kTraceData));
    memcpy(e.bytes, bytes, e.n);
    // Failures are counted here, so a refused request raises errors but not requests, which
    // gsvWrite() counts after its checks.
    if (error) g_model->stats.errors++;
}

std::string hexRun(const uint8_t *d, size_t n) {
    std::string s;
    char b[4];
    for (size_t i = 0; i < n && i < 16; i++) {
        snprintf(b, sizeof b, " %02X", d[i]);
        s += b;
    }
    if (n > 16) s += " ...";
    return s;
}

/* ---- the nodes ---- */

void *gsvOpen(int node) {
    std::lock_guard<std::recursive_mutex> g(modelLock());
    // Builds the fault name, such as "open gsv1" for node 1. Adding to '0' works for single-digit
    // node numbers.
    std::string fault = std::string("open gsv") + char('0' + node);
    if (sim_fault_hit("gsv", fault.c_str())) {
        sim_log("gsv", "open %s refused (fault)", kNodePath[node]);
        errno = ENOENT;
        return nullptr;
    }
    OpenState *st = new OpenState{node, g_model->generation, false, 0, 0, 0};
    liveOpens().push_back(st);
    g_model->opens[node]++;
    sim_log("gsv", "open %s (%d open)", kNodePath[node], g_model->opens[node]);
    return st;
}
// The node is not passed to the open function, so each device has its own wrapper. From then on
// OpenState carries the node, and close, read and write are shared.
void *gsvOpen0(int) {
    return gsvOpen(0);
}
void *gsvOpen1(int) {
    return gsvOpen(1);
}
void *gsvOpen2(int) {
    return gsvOpen(2);
}

void gsvClose(void *p) {
    OpenState *st = static_cast<OpenState *>(p);
    std::lock_guard<std::recursive_mutex> g(modelLock());
    // boardReset() has already zeroed the counts, so closing a descriptor from an earlier board
    // must not subtract again; the count would go negative.
    if (st->generation == g_model->generation) {
        g_model->opens[st->node]--;
        sim_log("gsv", "close %s (%d open)", kNodePath[st->node], g_model->opens[st->node]);
    }
    std::vector<OpenState *> &live = liveOpens();
    for (size_t i = 0; i < live.size(); i++) {
        if (live[i] == st) {
            // The order of the list does not matter, so the last element fills the gap.
            live[i] = live.back();
            live.pop_back();
            break;
        }
    }
    delete st;
}

// Common exit for a refused request: it enters the trace with its error and is logged. errno is
// set after both, so neither can overwrite it before the caller sees the -1.
ssize_t fail(int node, const uint8_t *bytes, size_t n, int err, const char *why, int chip) {
    record(node, bytes, n, err);
    sim_log("gsv", "gsv%d: chip %d: %s", node, chip, why);
    errno = err;
    return -1;
}

// Takes one request. Checks run from the request's form to the board's state, and the first
// failure ends it before any register, pass or request count changes. A write is carried out here;
// a read is only noted in the OpenState for gsvRead() to answer.
ssize_t gsvWrite(void *p, const void *buf, size_t len) {
    OpenState *st = static_cast<OpenState *>(p);
    const uint8_t *b = static_cast<const uint8_t *>(buf);
    std::lock_guard<std::recursive_mutex> g(modelLock());
    sim_cost_us(10);
    int node = st->node;
    // Cleared before any check, so a write or a refused request also cancels an earlier read
    // request that was never collected.
    st->armed = false;
    if (len < kHeader) return fail(node, b, len, EINVAL, "request shorter than its header", -1);
    uint8_t op = b[0];
    uint32_t addr, reg;
    uint16_t n;
    // The packed fields are not aligned, so they are copied out; they are taken in the host's byte
    // order.
    memcpy(&addr, b + 1, 4);
    memcpy(&reg, b + 5, 4);
    memcpy(&n, b + 9, 2);
    int chip = b[11];
    uint8_t wide = b[12];
    // The length must match the count exactly: 3 data bytes need a request of 16. A count of 0
    // with a bare header passes.
    if (op == 0 && (n > kMaxWrite || len != kHeader + n))
        return fail(node, b, len, EINVAL, "bad write length", chip);
    if (op == 1 && (n > kMaxRead || len != kHeader))
        return fail(node, b, len, EINVAL, "bad read length", chip);
    if (op > 1) return fail(node, b, len, EINVAL, "unknown operation", chip);
    // Must come before the lookups below, which use chip as an index.
    if (!validChip(chip)) return fail(node, b, len, EINVAL, "no such chip", chip);
    if (addr != 0xB0) return fail(node, b, len, EIO, "no chip answers at that address", chip);
    if (wide != 1) {
        sim_log("gsv", "gsv%d: chip %d: 8-bit register request", node, chip);
        if (g_model->strict) return fail(node, b, len, EIO, "8-bit register request", chip);
    }
    if (kNodeOfChip[chip] != node) {
        sim_log("gsv", "gsv%d: chip %d is not on this node", node, chip);
        // The selection is checked only for a chip on its own node, so one request logs one of the
        // two mismatches, not both.
        if (g_model->strict) return fail(node, b, len, EIO, "not on this node", chip);
    } else if (selectedOn(node) != chip) {
        sim_log("gsv", "gsv%d: chip %d is not selected (selected %d)", node, chip,
                selectedOn(node));
        if (g_model->strict) return fail(node, b, len, EIO, "not selected", chip);
    }
    // A chip in reset refuses requests whether strict is on or off.
    if (g_model->gpio[kResetGpio[chip]] == 0) return fail(node, b, len, EIO, "in reset", chip);
    if (sim_faults_armed()) {
        std::string nak = "nak " + std::to_string(chip);
        if (sim_fault_hit("gsv", nak.c_str())) return fail(node, b, len, EIO, "nak (fault)", chip);
    }

    // Requests refused above were recorded by fail(), so each request enters the trace once.
    record(node, b, len, 0);
    GsvModelStats &s = g_model->stats;
    s.requests++;
    s.per_chip[chip]++;
    // Counts runs of requests to one chip across all nodes: chips 2, 2, 3, 2 give passes[2] = 2
    // and passes[3] = 1.
    if (g_model->last_chip != chip) {
        s.passes[chip]++;
        g_model->last_chip = chip;
        for (GsvModelPassHook fn : passHooks()) fn(chip);
    }
    // Only the low 16 bits of the register are used, and a run past FF:FF wraps to 00:00.
    uint16_t r16 = uint16_t(reg);
    if (op == 0) {
        s.writes++;
        s.write_bytes += n;
        for (uint16_t i = 0; i < n; i++) writeReg(chip, uint16_t(r16 + i), b[kHeader + i]);
        if (sim_log_enabled())
            sim_log(("chip" + std::to_string(chip)).c_str(), "wr %02X:%02X%s", r16 >> 8, r16 & 0xFF,
                    hexRun(b + kHeader, n).c_str());
        // Runs after the registers are updated, so a hook that peeks sees the new values. It gets
        // the bytes as sent, including event clear bits that the register file does not keep.
        for (GsvModelWriteHook fn : writeHooks()) fn(chip, r16, b + kHeader, n);
        return ssize_t(len);
    }
    s.reads++;
    // The request answers with the header's length alone. The register values are fetched when
    // gsvRead() runs, so a change in between is seen.
    st->armed = true;
    st->chip = uint8_t(chip);
    st->reg = r16;
    st->len = n;
    return ssize_t(kHeader);
}

ssize_t gsvRead(void *p, void *buf, size_t len) {
    OpenState *st = static_cast<OpenState *>(p);
    std::lock_guard<std::recursive_mutex> g(modelLock());
    if (!st->armed) {
        sim_log("gsv", "gsv%d: read without a request", st->node);
        errno = EINVAL;
        return -1;
    }
    // One request serves one read. If the buffer is smaller than the requested length, the rest is
    // dropped and a further read fails with EINVAL.
    st->armed = false;
    size_t n = std::min<size_t>(len, st->len);
    if (sim_faults_armed()) {
        std::string shortf = "short " + std::to_string(st->chip);
        // A short read returns half the bytes, rounded down: 8 become 4, and 1 becomes 0.
        if (sim_fault_hit("gsv", shortf.c_str())) n /= 2;
    }
    uint8_t *out = static_cast<uint8_t *>(buf);
    bool served = false;
    // The first hook to return true supplies the whole answer and later ones are not asked. n is
    // already cut to the buffer and any short-read fault.
    for (GsvModelReadHook fn : readHooks()) {
        if ((served = fn(st->chip, st->reg, out, n))) break;
    }
    if (!served) {
        for (size_t i = 0; i < n; i++) out[i] = readReg(st->chip, uint16_t(st->reg + i));
    }
    g_model->stats.read_bytes += n;
    if (g_model->log_reads && sim_log_enabled())
        sim_log(("chip" + std::to_string(st->chip)).c_str(), "rd %02X:%02X%s", st->reg >> 8,
                st->reg & 0xFF, hexRun(out, n).c_str());
    return ssize_t(n);
}

const SimDevice kNodes[3] = {
    {"/dev/gsv0", nullptr, gsvOpen0, gsvClose, gsvRead, gsvWrite},
    {"/dev/gsv1", nullptr, gsvOpen1, gsvClose, gsvRead, gsvWrite},
    {"/dev/gsv2", nullptr, gsvOpen2, gsvClose, gsvRead, gsvWrite},
};

/* ---- GPIO lines ---- */

void onGpio(const char *path, const std::string &value) {
    // atoi() stops at the slash, so ".../gpio103/value" gives 103. Text that is not a number gives
    // 0 and is dropped by the next check, which also keeps n inside the gpio array.
    int n = atoi(path + strlen("/sys/class/gpio/gpio"));
    if (n <= 0 || n > 255) return;
    int level = !value.empty() && value[0] == '1' ? 1 : 0;
    std::lock_guard<std::recursive_mutex> g(modelLock());
    int old = g_model->gpio[n];
    g_model->gpio[n] = uint8_t(level);
    for (int c = 0; c < GsvModelChipCount; c++) {
        // Only a change of level counts. Writing 1 again to a line that is already high must not
        // run powerOn(), which would wipe the chip's registers.
        if (kResetGpio[c] != n || old == level) continue;
        // Registers go back to their power-on values on release, not when the line goes low; until
        // then peeks still show the old contents.
        if (level) {
            powerOn(c);
            sim_log("gsv", "chip %d out of reset", c);
        } else {
            sim_log("gsv", "chip %d held in reset", c);
        }
    }
}

void boardReset() {
    std::lock_guard<std::recursive_mutex> g(modelLock());
    // Makes every descriptor opened so far stale, so that its later close leaves the zeroed open
    // counts alone.
    g_model->generation++;
    memset(g_model->opens, 0, sizeof g_model->opens);
    memset(&g_model->stats, 0, sizeof g_model->stats);
    memset(g_model->gpio, 0, sizeof g_model->gpio);
    g_trace_head = g_trace_count = 0;
    g_model->strict = false;
    g_model->log_reads = false;
    g_model->last_chip = -1;
    // Lines keep the levels their files hold, so a chip whose reset line is already high is usable
    // without a new edge.
    for (int c = 0; c < GsvModelChipCount; c++)
        g_model->gpio[kResetGpio[c]] = uint8_t(readGpioFile(kResetGpio[c]));
    for (int n : kSelectGpios) g_model->gpio[n] = uint8_t(readGpioFile(n));
    for (void (*fn)() : boardResetHooks()) fn();
    for (int c = 0; c < GsvModelChipCount; c++) powerOn(c);
}

/* ---- world ---- */

bool parseByte(const std::string &s, long long lo, long long hi, long long *v) {
    return sim_parse_num(s, v) && *v >= lo && *v <= hi;
}

// The "chip" command. An empty return means success with any output appended to *out; otherwise
// the usage text is returned.
std::string worldChip(const std::vector<std::string> &a, std::string *out) {
    long long c, page, reg, v, n = 1;
    const char *usage = "usage: chip <0-6> rd <page> <reg> [<n>] | wr <page> <reg> <v> | "
                        "dump <page> | log [since <seq>]";
    if (a.size() < 3 || !parseByte(a[1], 0, GsvModelChipCount - 1, &c)) return usage;
    const std::string &verb = a[2];
    char line[160];
    if (verb == "rd" || verb == "wr") {
        if (a.size() < 5 || !parseByte(a[3], 0, 255, &page) || !parseByte(a[4], 0, 255, &reg))
            return usage;
        uint16_t r = uint16_t(page << 8 | reg);
        if (verb == "wr") {
            if (a.size() < 6 || !parseByte(a[5], 0, 255, &v)) return usage;
            // A poke, not a mixcore write: it also changes driven bits, skips the event-clear rule
            // and runs no write hooks.
            gsv_model_poke(int(c), r, uint8_t(v));
            sim_log(("chip" + std::to_string(c)).c_str(), "world wr %02X:%02X %02X", unsigned(page),
                    unsigned(reg), unsigned(v));
            return "";
        }
        if (a.size() >= 6 && !parseByte(a[5], 1, 256, &n)) return usage;
        for (long long i = 0; i < n; i++) {
            uint16_t ri = uint16_t(r + i);
            snprintf(line, sizeof line, "%02X:%02X=0x%02X\n", ri >> 8, ri & 0xFF,
                     gsv_model_peek(int(c), ri));
            *out += line;
        }
        return "";
    }
    if (verb == "dump") {
        if (a.size() < 4 || !parseByte(a[3], 0, 255, &page)) return usage;
        for (int row = 0; row < 16; row++) {
            std::string s;
            snprintf(line, sizeof line, "%02X:%02X=", unsigned(page), unsigned(row * 16));
            s = line;
            for (int k = 0; k < 16; k++) {
                snprintf(line, sizeof line, "%s%02X", k ? " " : "",
                         gsv_model_peek(int(c), uint16_t(page << 8 | (row * 16 + k))));
                s += line;
            }
            *out += s + "\n";
        }
        return "";
    }
    if (verb == "log") {
        uint64_t since = 0;
        long long sv;
        // Without a readable number after "since", since stays 0.
        if (a.size() >= 5 && a[3] == "since" && sim_parse_num(a[4], &sv)) since = uint64_t(sv);
        // The same tag that gsvWrite(), gsvRead() and the "wr" command log under, so this picks
        // out one chip's lines.
        std::string model = "chip" + std::to_string(c);
        for (const SimLogEntry &e : sim_log_since(since, model.c_str()))
            *out += "entry=" + std::to_string(e.seq) + " " + std::to_string(e.tick_ms) + " " +
                    e.text + "\n";
        return "";
    }
    return usage;
}

// The "gsv" command, with the same return convention as worldChip(): empty for success, usage text
// otherwise.
std::string worldGsv(const std::vector<std::string> &a, std::string *out) {
    const char *usage = "usage: gsv show | strict on|off | reads on|off";
    if (a.size() >= 3 && (a[1] == "strict" || a[1] == "reads") && (a[2] == "on" || a[2] == "off")) {
        std::lock_guard<std::recursive_mutex> g(modelLock());
        (a[1] == "strict" ? g_model->strict : g_model->log_reads) = a[2] == "on";
        sim_log("gsv", "%s %s", a[1].c_str(), a[2].c_str());
        return "";
    }
    if (a.size() < 2 || a[1] != "show") return usage;
    std::lock_guard<std::recursive_mutex> g(modelLock());
    for (int n = 0; n < 3; n++) {
        *out += "gsv" + std::to_string(n) + ".open=" + std::to_string(g_model->opens[n]) + "\n";
        *out += "gsv" + std::to_string(n) + ".selected=" + std::to_string(selectedOn(n)) + "\n";
    }
    // One digit per chip in chip order, 1 for out of reset: "1111110" means chip 6 is held.
    std::string resets;
    for (int c = 0; c < GsvModelChipCount; c++)
        resets += std::to_string(g_model->gpio[kResetGpio[c]]);
    *out += "reset_lines=" + resets + "\n";
    const GsvModelStats &s = g_model->stats;
    *out += "requests=" + std::to_string(s.requests) + "\nreads=" + std::to_string(s.reads) +
            "\nwrites=" + std::to_string(s.writes) + "\nerrors=" + std::to_string(s.errors) + "\n";
    *out += std::string("strict=") + (g_model->strict ? "on" : "off") + "\n";
    return "";
}

void registerModel() {
    for (const SimDevice &d : kNodes) sim_register_device(&d);
    sim_register_reset(boardReset);
    sim_register_file_watch("/sys/class/gpio/gpio", onGpio);
    sim_register_world("chip", worldChip,
                       "chip <0-6> rd <page> <reg> [<n>] | wr <page> <reg> <v> | dump <page> | "
                       "log [since <seq>]: an HDMI chip's registers and its log");
    sim_register_world("gsv", worldGsv,
                       "gsv show | strict on|off | reads on|off: the HDMI bridge's opens, "
                       "selection, reset lines and counts");
    // These patterns describe the names that gsvOpen(), gsvWrite() and gsvRead() build for
    // sim_fault_hit(), so keep them in step.
    sim_register_faults("gsv", "open gsv<0-2> | nak <chip> | short <chip>");
}
SIM_REGISTER(registerModel);

} // namespace

// True for 03:30 to 03:3E and 03:50 to 03:6B. It touches no shared state and needs no lock.
bool gsv_model_is_event_reg(uint16_t reg) {
    if ((reg >> 8) != 0x03) return false;
    uint8_t off = uint8_t(reg);
    return (off >= 0x30 && off <= 0x3E) || (off >= 0x50 && off <= 0x6B);
}

// Reads the register file directly: no read hooks, no statistics and no reset check. An invalid
// chip gives 0.
uint8_t gsv_model_peek(int chip, uint16_t reg) {
    if (!validChip(chip)) return 0;
    std::lock_guard<std::recursive_mutex> g(modelLock());
    return readReg(chip, reg);
}

void gsv_model_poke(int chip, uint16_t reg, uint8_t value) {
    if (!validChip(chip)) return;
    std::lock_guard<std::recursive_mutex> g(modelLock());
    Chip &ch = g_chips[chip];
    ch.ram[reg] = value;
    // Only driven bits of ro_val change. With ro_mask 0x33 and ro_val 0x11, poking 0x22 makes it
    // 0x22, while undriven bits keep their old ro_val.
    ch.ro_val[reg] = uint8_t((ch.ro_val[reg] & ~ch.ro_mask[reg]) | (value & ch.ro_mask[reg]));
}

void gsv_model_drive(int chip, uint16_t reg, uint8_t mask, uint8_t value) {
    if (!validChip(chip)) return;
    std::lock_guard<std::recursive_mutex> g(modelLock());
    Chip &ch = g_chips[chip];
    // Masks add up over calls, and bits of value outside mask are ignored: ro_val 0x11 driven with
    // mask 0x02 and value 0xFF becomes 0x13.
    ch.ro_mask[reg] |= mask;
    ch.ro_val[reg] = uint8_t((ch.ro_val[reg] & ~mask) | (value & mask));
}

void gsv_model_driven(int chip, uint16_t reg, uint8_t *mask, uint8_t *value) {
    *mask = *value = 0;
    // The outputs are zeroed first, so an invalid chip reports nothing driven.
    if (!validChip(chip)) return;
    std::lock_guard<std::recursive_mutex> g(modelLock());
    *mask = g_chips[chip].ro_mask[reg];
    *value = uint8_t(g_chips[chip].ro_val[reg] & *mask);
}

// The released bits show ram again, including anything written while they were driven.
void gsv_model_release(int chip, uint16_t reg, uint8_t mask) {
    if (!validChip(chip)) return;
    std::lock_guard<std::recursive_mutex> g(modelLock());
    g_chips[chip].ro_mask[reg] &= uint8_t(~mask);
}

void gsv_model_raise(int chip, uint16_t reg, uint8_t event_bits) {
    if (!validChip(chip) || !gsv_model_is_event_reg(reg)) return;
    std::lock_guard<std::recursive_mutex> g(modelLock());
    // Only the two event bits pass; live status is set through gsv_model_drive(). Raising a
    // pending event again changes nothing, and it stays until its clear bit is written or the
    // register is otherwise reset.
    g_chips[chip].ro_val[reg] |= uint8_t(event_bits & 0x11);
}

// An invalid chip reports false, the same answer as a running one.
bool gsv_model_in_reset(int chip) {
    if (!validChip(chip)) return false;
    std::lock_guard<std::recursive_mutex> g(modelLock());
    return g_model->gpio[kResetGpio[chip]] == 0;
}

int gsv_model_selected(int node) {
    std::lock_guard<std::recursive_mutex> g(modelLock());
    return selectedOn(node);
}

int gsv_model_open_count(int node) {
    if (node < 0 || node > 2) return 0;
    std::lock_guard<std::recursive_mutex> g(modelLock());
    return g_model->opens[node];
}

void gsv_model_set_strict(bool on) {
    std::lock_guard<std::recursive_mutex> g(modelLock());
    g_model->strict = on;
}

GsvModelStats gsv_model_stats() {
    std::lock_guard<std::recursive_mutex> g(modelLock());
    return g_model->stats;
}

// Returns copies, oldest first, so the result stays valid while new requests overwrite the ring.
std::vector<GsvModelRequest> gsv_model_trace() {
    std::lock_guard<std::recursive_mutex> g(modelLock());
    std::vector<GsvModelRequest> out;
    for (size_t k = 0; k < g_trace_count; k++) {
        const TraceEntry &e = g_trace[(g_trace_head + k) % kTraceCap];
        out.push_back({e.node, std::vector<uint8_t>(e.bytes, e.bytes + e.n), e.error});
    }
    return out;
}

// Empties the ring by its indexes alone; the statistics are left as they are.
void gsv_model_trace_clear() {
    std::lock_guard<std::recursive_mutex> g(modelLock());
    g_trace_head = g_trace_count = 0;
}

/* Registered at static-initialisation time, before any thread runs. */
void gsv_model_on_write(GsvModelWriteHook fn) {
    writeHooks().push_back(fn);
}

void gsv_model_on_chip_reset(GsvModelResetHook fn) {
    resetHooks().push_back(fn);
}

void gsv_model_on_board_reset(void (*fn)()) {
    boardResetHooks().push_back(fn);
}

void gsv_model_on_read(GsvModelReadHook fn) {
    readHooks().push_back(fn);
}

void gsv_model_on_pass(GsvModelPassHook fn) {
    passHooks().push_back(fn);
}

std::recursive_mutex &gsv_model_mutex() {
    return modelLock();
}
