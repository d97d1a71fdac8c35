/*
 * The FPGA model behind /dev/spidev1.0.
 *
 * It is passive, like every board model: it acts only inside a call and
 * works time-dependent state out from the board clock at that moment (a
 * transition has ended when a look finds now >= its end), so it runs the
 * same on the virtual clock of unit tests and on the real one.
 *
 * Frames are checked byte for byte and a malformed one is refused with
 * EINVAL and a fault line, which ends mixcore as any failed transfer does:
 * a wrong frame never passes unnoticed.
 *
 * Register writes are the bulk of the traffic, so they go to a fixed binary
 * ring instead of text lines; each entry still takes a sequence number of
 * the board log, so the two logs order with each other.
 */
#include "sim/fpga_model.h"

#include "sim/sim.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <linux/spi/spidev.h>
#include <map>
#include <mutex>
#include <sys/ioctl.h>

namespace {

// A power of two: addresses from outside are cut to the register file with & (kRegCount - 1).
constexpr uint32_t kRegCount = 32768;
constexpr uint16_t kVersion = 0x001, kReset = 0x002, kTiming = 0x003, kPicMem = 0x00F;
constexpr uint16_t kTransCtrl = 0x010, kTransStatus = 0x011, kEffect = 0x012;
constexpr uint16_t kWipeStepH = 0x013, kWipeStepV = 0x014, kMixStep = 0x015;
constexpr uint16_t kManualMix = 0x016, kManualPosH = 0x01A, kManualPosV = 0x01B;
constexpr uint16_t kWindowW = 0x01E, kWindowH = 0x01F, kHTotal = 0x081, kVTotal = 0x086;
constexpr uint32_t kDone = 1, kPingPong = 2, kExitMix = 4, kExitWipe = 8;
// The status bits that only the model may change; write_register keeps them whatever value is
// written.
constexpr uint32_t kStatusDriven = kDone | kPingPong | kExitMix | kExitWipe;
constexpr int kLayers = 22, kMeters = 11, kOsdWindows = 16;
// Must stay a power of two, because a ring position is found by masking the running total with
// kRingSize - 1.
constexpr size_t kRingSize = size_t(1) << 20;
constexpr size_t kOsdMaxWords = size_t(1) << 16;
constexpr uint32_t kLinkSpeed = 48000000;

enum : uint8_t { kEntryWrite, kEntryWorldWrite, kEntryRead };
struct RingEntry {
    uint64_t seq;
    uint64_t us;
    uint32_t tick;
    uint32_t value;
    uint16_t addr;
    uint8_t kind;
};
RingEntry g_ring[kRingSize];

// One overlay window. Words gather in collecting while loading is true and move to done when
// loading ends, so a reader of done does not see a half-sent bitmap.
struct Osd {
    bool loading;
    bool overflow;
    std::vector<uint32_t> collecting;
    FpgaOsdBitmap done;
};

enum class Manual { Off, Mix, Wipe };

/* A row of picture memory. Clearing the memory leaves the entry and its
 * buffer and only moves the epoch on, so that a harness clearing it for
 * every input does not free and allocate again every row it sends. The CRC
 * is worked out when a row is read, not on every upload. */
struct MemRow {
    uint64_t epoch = ~uint64_t(0); /* none yet */
    FpgaRow row;
};

// All state of the simulated chip. The device calls and the API functions take lock, and the
// helpers below rely on it being held; it also guards g_ring. Layers, meters and overlay windows
// are numbered from 1, so slot 0 of their arrays is unused.
struct Model {
    std::mutex lock;
    uint64_t generation = 0; /* a fresh board; descriptors of an older one are stale */
    int opens = 0;
    uint32_t mode = 0;
    uint8_t bits = 8;
    uint32_t speed = kLinkSpeed;
    uint64_t transfers = 0;
    uint64_t faults = 0;
    uint8_t last_tx[8], last_rx[8];
    bool have_last = false;
    uint32_t cost_register_us = 10;
    uint32_t cost_upload_bytes_per_us = 6;

    uint32_t reg[kRegCount];
    uint32_t reads[kRegCount];
    bool log_reads = false;
    uint64_t ring_total = 0;

    uint32_t version = 0x0103;
    uint32_t version_not_ready_reads = 0;
    uint32_t version_not_ready_value = 0xFFFF;
    bool pulsed = false; /* one reset pulse has completed */
    bool in_reset = false;
    // Register reads that will still answer busy, per layer. 0 means idle, and a negative count is
    // never used up, so that layer stays busy.
    int busy[kLayers + 1];

    // 0 means no override, and the rate comes from the video clock and the timing registers.
    double forced_rate = 0;
    double rate = 60;
    uint64_t video_clock_hz = 0;

    FpgaTakeMode take_mode = FpgaTakeMode::Frames;
    uint32_t take_ms = 0;
    bool trans_running = false;
    bool trans_toggle = true;
    // UINT64_MAX marks a transition that never ends.
    uint64_t trans_end_us = 0;

    Manual manual = Manual::Off;
    uint64_t manual_still_since = 0;

    Osd osd[kOsdWindows + 1];
    std::map<uint32_t, MemRow> mem; /* selector << 24 | page << 16 | row */
    uint64_t mem_epoch = 0;         /* rows of an older epoch are gone */
    uint8_t meter_l[kMeters + 1], meter_r[kMeters + 1];
};
Model g_m;

struct OpenState {
    uint64_t generation;
};

/* ---- helpers (called with the lock held) ---- */

uint32_t be32(const uint8_t *p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The common reflected CRC-32, one table lookup per byte. The table is built on first use without
// a guard of its own, so callers must hold the model lock.
uint32_t crc32(const uint8_t *p, size_t n) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t i = 0; i < 256; i++) {
            uint32_t c = i;
            for (int k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        made = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; i++) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

int fault(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// Counts and logs a protocol error, sets errno and returns -1. Callers that return this value
// refuse the frame; callers that ignore it only report the error and carry on. errno is set last
// so that logging cannot change it.
int fault(const char *fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    g_m.faults++;
    sim_log("fpga", "fault: %s", buf);
    errno = EINVAL;
    return -1;
}

void ring_push(uint8_t kind, uint16_t addr, uint32_t value) {
    // ring_total counts every entry ever pushed, not the fill level. Once it passes kRingSize the
    // mask wraps round and the oldest entry is overwritten.
    RingEntry &e = g_ring[g_m.ring_total & (kRingSize - 1)];
    e.seq = sim_log_take_seq();
    e.us = sim_now_us();
    e.tick = sim_tick_ms();
    e.value = value;
    e.addr = addr;
    e.kind = kind;
    // True for exactly one push, the first that overwrites an entry, so the warning is logged once
    // and not for every later write.
    if (++g_m.ring_total == kRingSize + 1)
        sim_log("fpga", "write log full: the oldest entries are being dropped");
}

// A forced rate wins, then the video clock divided by the pixels of a whole frame, then 60 Hz. For
// example 148500000 Hz with totals of 2200 x 1125 gives 60. While a total is still 0 the product
// is 0 and the fallback avoids a division by zero.
void recompute_rate() {
    uint64_t frame_pixels = uint64_t(g_m.reg[kHTotal]) * g_m.reg[kVTotal];
    if (g_m.forced_rate > 0)
        g_m.rate = g_m.forced_rate;
    else if (g_m.video_clock_hz && frame_pixels)
        g_m.rate = double(g_m.video_clock_hz) / double(frame_pixels);
    else
        g_m.rate = 60;
}

double frame_us() {
    return 1e6 / g_m.rate;
}

/* Pixels a wipe covers: the automatic table, or the T-bar's variant of it. */
void travel(uint32_t code, bool tbar, uint64_t *th, uint64_t *tv) {
    uint64_t w = g_m.reg[kWindowW], h = g_m.reg[kWindowH];
    switch (code) {
    case 1:
    case 7:
    case 10:
    case 11:
    case 12:
    case 14: *th = w / 2, *tv = h / 2; break;
    case 13: *th = tbar ? w : w / 4, *tv = h; break;
    case 15: {
        // Half the diagonal of the window. For 1920 x 1080 it is sqrt(960² + 540²), cut to 1101;
        // the T-bar variant adds 10 before cutting and gives 1111.
        double r = std::sqrt(double((w / 2) * (w / 2) + (h / 2) * (h / 2)));
        *th = *tv = uint64_t(tbar ? r + 10.0 : r);
        break;
    }
    case 17:
    case 18: *th = *tv = w + h; break;
    default: *th = w, *tv = h; break;
    }
}

// Division rounded up, so a last partial step still costs a frame: 1024 in steps of 100 is (1024 +
// 99) / 100 = 11. b must not be 0, which is why callers raise the step to at least 1.
uint64_t ceil_div(uint64_t a, uint64_t b) {
    return (a + b - 1) / b;
}

// Frames an automatic take needs. A wipe runs both axes at once and the slower one decides: travel
// 1920 x 1080 with both steps at 32 needs 60 and 34 frames, so 60. The answer is at least 1, even
// for a window of size 0.
uint64_t take_frames() {
    uint32_t code = g_m.reg[kEffect];
    if (code == 4) return 1;
    if (code == 5 || code == 19) return ceil_div(1024, std::max<uint32_t>(g_m.reg[kMixStep], 1));
    uint64_t th, tv;
    travel(code, false, &th, &tv);
    uint64_t fh = ceil_div(th, std::max<uint32_t>(g_m.reg[kWipeStepH], 1));
    uint64_t fv = ceil_div(tv, std::max<uint32_t>(g_m.reg[kWipeStepV], 1));
    return std::max<uint64_t>({fh, fv, 1});
}

// The T-bar position on a scale where 1024 is full travel. A mix uses its register as it stands; a
// wipe scales the horizontal position by its travel, so 960 of 1920 gives 512. The vertical
// position counts only when the horizontal travel is 0.
uint32_t manual_position() {
    if (g_m.manual == Manual::Mix) return g_m.reg[kManualMix];
    uint64_t th, tv;
    travel(g_m.reg[kEffect], true, &th, &tv);
    if (th) return uint32_t(1024 * uint64_t(g_m.reg[kManualPosH]) / th);
    if (tv) return uint32_t(1024 * uint64_t(g_m.reg[kManualPosV]) / tv);
    return 0;
}

/* What time has done since the last call: transitions end, exit flags rise. */
void settle(uint64_t now) {
    if (g_m.trans_running && now >= g_m.trans_end_us) {
        g_m.trans_running = false;
        g_m.reg[kTransStatus] |= kDone;
        // Ping-pong flips together with done, so a reader that sees done also sees the new side.
        // With the fault active it keeps its old value.
        if (g_m.trans_toggle) g_m.reg[kTransStatus] ^= kPingPong;
        sim_log("fpga", "transition end at tick %u, ping-pong %u%s",
                sim_tick_at_us(g_m.trans_end_us), (g_m.reg[kTransStatus] & kPingPong) ? 1u : 0u,
                g_m.trans_toggle ? "" : " (kept: fault)");
    }
    if (g_m.manual != Manual::Off &&
        double(now - std::min(now, g_m.manual_still_since)) >= frame_us()) {
        g_m.reg[kTransStatus] |= g_m.manual == Manual::Mix ? kExitMix : kExitWipe;
    }
}

// Works out the end time once, at the start. Later changes of rate, effect, step or take mode do
// not move the end of a transition already running.
void start_transition(uint64_t now) {
    if (g_m.trans_running) {
        if (g_m.trans_end_us == UINT64_MAX)
            sim_log("fpga", "take start ignored: a transition is running and never ends");
        else
            sim_log("fpga", "take start ignored: a transition is running until tick %u",
                    sim_tick_at_us(g_m.trans_end_us));
        return;
    }
    uint64_t frames = take_frames();
    uint64_t length = 0;
    switch (g_m.take_mode) {
    case FpgaTakeMode::Frames: length = uint64_t(std::llround(double(frames) * frame_us())); break;
    // Even a length of 0 does not finish inside this call: done is cleared below and rises at the
    // next settle, so the caller can still see a change.
    case FpgaTakeMode::Now: length = 0; break;
    case FpgaTakeMode::Fixed: length = uint64_t(g_m.take_ms) * 1000; break;
    // Chosen so that now + length is exactly UINT64_MAX, the mark for a transition without an end.
    case FpgaTakeMode::Never: length = UINT64_MAX - now; break;
    }
    long long late = 0;
    // The extra delay is left out for an endless transition, because adding to its length would
    // wrap the end time round to a small number.
    if (sim_fault_hit_param("fpga", "done-late", &late) && late > 0 && length != UINT64_MAX - now)
        length += uint64_t(late) * 1000;
    // The fault is consulted at the start and remembered, so switching it on or off during the
    // transition does not alter its end.
    g_m.trans_toggle = !sim_fault_hit("fpga", "pingpong");
    g_m.reg[kTransStatus] &= ~kDone;
    g_m.trans_running = true;
    g_m.trans_end_us = now + length;
    if (g_m.take_mode == FpgaTakeMode::Never)
        sim_log("fpga", "transition start, effect %u: never ends", g_m.reg[kEffect]);
    else
        sim_log("fpga", "transition start, effect %u, %llu frames at %.3f Hz: ends at tick %u",
                g_m.reg[kEffect], (unsigned long long)frames, g_m.rate,
                sim_tick_at_us(g_m.trans_end_us));
}

// Bits 1 and 2 of the control register select manual mix and manual wipe, bit 0 starts a take. The
// old value is needed because entering manual mode, leaving it and starting a take are edges;
// writing the same value again triggers none of them. With both manual bits set, mix wins.
void transition_control(uint32_t old, uint32_t now_value, uint64_t now) {
    uint32_t old_manual = old & 6, new_manual = now_value & 6;
    if (!old_manual && new_manual) {
        g_m.manual = (new_manual & 2) ? Manual::Mix : Manual::Wipe;
        g_m.manual_still_since = now;
        g_m.reg[kTransStatus] &= ~(kDone | kExitMix | kExitWipe);
        sim_log("fpga", "manual mode on (%s)", g_m.manual == Manual::Mix ? "mix" : "wipe");
    } else if (old_manual && !new_manual) {
        // Read the position before manual is set to Off, since manual_position picks its formula
        // by the mode.
        uint32_t p = manual_position();
        // Leaving manual mode counts as a completed transition from position 50 of 1024 on. With a
        // wipe travel of 1920, a position register of 93 gives 49 and keeps ping-pong, while 94
        // gives 50 and flips it.
        bool toggle = p >= 50 && !sim_fault_hit("fpga", "pingpong");
        if (toggle) g_m.reg[kTransStatus] ^= kPingPong;
        g_m.manual = Manual::Off;
        sim_log("fpga", "manual mode off at position %u, ping-pong %u", p,
                (g_m.reg[kTransStatus] & kPingPong) ? 1u : 0u);
    } else if (new_manual) {
        // A direct change between mix and wipe keeps the stillness timer and the flags; only the
        // kind of exit flag raised from now on differs.
        g_m.manual = (new_manual & 2) ? Manual::Mix : Manual::Wipe;
    }
    // A start bit that rises while a manual bit is set is ignored, and clearing the manual bit
    // later does not make up for it: the start bit has to rise again.
    if (!(old & 1) && (now_value & 1) && !new_manual) start_transition(now);
}

// What a reset pulse clears: the registers, a running transition, manual mode and half-loaded
// overlays. Finished overlay bitmaps, picture memory, meters and busy counts stay.
void power_on_registers() {
    uint32_t version = g_m.reg[kVersion];
    memset(g_m.reg, 0, sizeof g_m.reg);
    g_m.reg[kVersion] = version;
    g_m.trans_running = false;
    g_m.manual = Manual::Off;
    for (Osd &o : g_m.osd) {
        o.loading = false;
        o.collecting.clear();
    }
    // The timing totals are now 0, so the rate falls back to 60 Hz unless one is forced.
    recompute_rate();
}

/* Overlay window of a register, with the port offset 0..3; 0 when none. */
int osd_window(uint16_t addr, int *port) {
    // Windows 1..10 sit at 0x20..0x23 of blocks 1..10, windows 11..16 at 0x30..0x33 of blocks
    // 1..6. So 0x0321 is window 3, port 1 and 0x0231 is window 12, port 1. *port is set only when
    // a window is found.
    int block = addr >> 8, r = addr & 0xFF;
    if (block >= 1 && block <= 10 && r >= 0x20 && r <= 0x23) return *port = r - 0x20, block;
    if (block >= 1 && block <= 6 && r >= 0x30 && r <= 0x33) return *port = r - 0x30, block + 10;
    return 0;
}

// Port 0 is control, port 1 takes bitmap words, and ports 2 and 3 hold position and size. Raising
// bit 1 of control starts a load and dropping it finishes one; a control write that leaves the bit
// unchanged does nothing here.
void osd_write(int w, int port, uint16_t addr, uint32_t old, uint32_t v) {
    Osd &o = g_m.osd[w];
    if (port == 0) {
        if (!(old & 2) && (v & 2)) {
            o.loading = true;
            o.overflow = false;
            o.collecting.clear();
        } else if ((old & 2) && !(v & 2)) {
            o.loading = false;
            // Swapping hands the finished words over without a copy, and the previous bitmap's
            // buffer is reused for the next load.
            o.done.words.swap(o.collecting);
            o.collecting.clear();
            // Position and size are sampled at this moment, so they have to be written before the
            // load bit drops. addr is the control port here, which makes + 2 and + 3 the right
            // registers.
            o.done.pos = g_m.reg[addr + 2];
            o.done.size = g_m.reg[addr + 3];
            // Colour is bits 2..4 and level bits 8..15 of the closing control word: 0x8014 gives
            // colour 5 and level 128.
            o.done.color = uint8_t((v >> 2) & 7);
            o.done.level = uint8_t(v >> 8);
            o.done.frozen++;
            sim_log("fpga",
                    "overlay %d: bitmap of %zu words at 0x%08X size 0x%08X, colour %u, level %u", w,
                    o.done.words.size(), o.done.pos, o.done.size, o.done.color, o.done.level);
        }
    } else if (port == 1) {
        // The error is counted and logged, but the frame that carried the word still succeeds.
        if (!o.loading) {
            fault("overlay %d: data word 0x%08X written while not loading", w, v);
        } else if (o.collecting.size() < kOsdMaxWords) {
            o.collecting.push_back(v);
        } else if (!o.overflow) {
            // The flag limits the report to one per load; otherwise each further word would add a
            // fault. Starting a new load clears it.
            o.overflow = true;
            fault("overlay %d: bitmap longer than %zu words, the rest dropped", w, kOsdMaxWords);
        }
    }
}

bool is_idle_register(uint16_t addr, int *layer) {
    int block = addr >> 8;
    *layer = block;
    // Block 0 is excluded on purpose: 0x000F is kPicMem, not the idle register of a layer. The
    // block number is stored even when the answer is false.
    return (addr & 0xFF) == 0x0F && block >= 1 && block <= kLayers;
}

bool is_meter(uint16_t addr, int *unit) {
    int block = addr >> 8;
    *unit = block;
    return (addr & 0xFF) == 0x28 && block >= 1 && block <= kMeters;
}

// The single path for register writes, from the link and from the world. It logs the write, stores
// the value and then runs the side effect of that address, comparing old and new values where an
// edge matters.
void write_register(uint16_t addr, uint32_t v, bool world) {
    uint64_t now = sim_now_us();
    // A transition whose time is up has to end before this write is judged, or a new take would be
    // ignored as if the old one were still running.
    settle(now);
    addr &= kRegCount - 1;
    ring_push(world ? kEntryWorldWrite : kEntryWrite, addr, v);
    // Such a write is reported and still carried out. World writes are exempt, and so is the reset
    // register, without which the first pulse could not be made.
    if (!world && addr != kReset && (!g_m.pulsed || g_m.in_reset)) {
        fault("write 0x%04X := 0x%08X %s", addr, v,
              g_m.in_reset ? "while the FPGA is in reset" : "before the first reset pulse");
    }
    uint32_t old = g_m.reg[addr];
    int unit;
    // Bits 0..3 keep their present state and only the others are taken from the writer: writing
    // 0xF0 over 0x03 leaves 0xF3.
    if (addr == kTransStatus) v = (v & ~kStatusDriven) | (old & kStatusDriven);
    // Bit 0 is worked out from the busy count on each read, so a stored 1 would make the layer
    // look idle too early.
    if (is_idle_register(addr, &unit)) v &= ~1u;
    g_m.reg[addr] = v;
    if (addr < 0x100) {
        switch (addr) {
        case kReset:
            if (!(old & 1) && (v & 1)) {
                g_m.in_reset = true;
                sim_log("fpga", "reset asserted");
            } else if ((old & 1) && !(v & 1)) {
                power_on_registers();
                // power_on_registers has just zeroed the whole file, so the value being written
                // must be put back.
                g_m.reg[kReset] = v;
                g_m.in_reset = false;
                g_m.pulsed = true;
                sim_log("fpga", "reset released: registers back to their power-on values");
            }
            break;
        case kTiming: recompute_rate(); break;
        case kPicMem:
            if (v == 0x10000) {
                // Layer 20's registers are logged as they stand when the capture is triggered,
                // since later writes may change them.
                const uint32_t *l = &g_m.reg[20 << 8];
                sim_log("fpga",
                        "capture into layer 20: r2=0x%08X r3=0x%08X r21=0x%08X r22=0x%08X "
                        "r23=0x%08X r24=0x%08X r30=0x%08X",
                        l[2], l[3], l[21], l[22], l[23], l[24], l[30]);
            }
            break;
        case kTransCtrl: transition_control(old, v, now); break;
        case kManualMix:
        case kManualPosH:
        case kManualPosV:
            if (g_m.manual != Manual::Off) {
                // Any write to a position register counts as movement, even of the same value: it
                // lowers the exit flags and restarts the one-frame wait in settle.
                g_m.reg[kTransStatus] &= ~(kExitMix | kExitWipe);
                g_m.manual_still_since = now;
            }
            break;
        default: break;
        }
        return;
    }
    int port;
    if (int w = osd_window(addr, &port)) osd_write(w, port, addr, old, v);
}

// What a reader sees at an address. consume is true for reads over the link, which use up the
// not-ready and busy counts, and false for a peek, so that looking from a test does not change
// what mixcore sees.
uint32_t register_value(uint16_t addr, bool consume) {
    int unit;
    if (addr == kVersion) {
        if (g_m.version_not_ready_reads == 0) return g_m.version;
        if (consume) g_m.version_not_ready_reads--;
        return g_m.version_not_ready_value;
    }
    if (addr == kTransStatus) return g_m.reg[addr];
    if (is_idle_register(addr, &unit)) {
        int &b = g_m.busy[unit];
        // Idle is judged before counting down, so a count of 2 gives two busy reads and the third
        // one answers idle.
        bool idle = b == 0;
        if (consume && b > 0) b--;
        return g_m.reg[addr] | (idle ? 1u : 0u);
    }
    // Left level in the low half, right level in the high half: left 0x20 and right 0x30 read as
    // 0x00300020.
    if (is_meter(addr, &unit)) return g_m.meter_l[unit] | uint32_t(g_m.meter_r[unit]) << 16;
    return g_m.reg[addr];
}

uint32_t read_register(uint16_t addr) {
    // Without this a program polling the status register would never see a transition end, as no
    // timer runs in the background.
    settle(sim_now_us());
    addr &= kRegCount - 1;
    g_m.reads[addr]++;
    uint32_t v = register_value(addr, true);
    if (g_m.log_reads) ring_push(kEntryRead, addr, v);
    return v;
}

void store_row(const uint8_t *tx, size_t len) {
    uint32_t units = uint32_t(tx[4]) << 8 | tx[5];
    uint16_t row = uint16_t(tx[6] << 8 | tx[7]);
    uint8_t sel = tx[2] >> 6, page = tx[3];
    // Selector, page and row packed so that the map sorts in that order; selector 2, page 5, row
    // 10 is 0x0205000A.
    uint32_t key = uint32_t(sel) << 24 | uint32_t(page) << 16 | row;
    MemRow &m = g_m.mem[key];
    // A row left from before a clear has an older epoch and a new entry has ~0, so neither counts
    // as replaced.
    bool replaces = m.epoch == g_m.mem_epoch;
    m.epoch = g_m.mem_epoch;
    FpgaRow &r = m.row;
    r.selector = sel;
    r.page = page;
    r.row = row;
    r.units = uint16_t(units);
    // Cannot go below 0, because transfer has refused frames shorter than 8 + 3 * units. With 640
    // units and 1932 bytes, 4 bytes are padding.
    r.padding = uint32_t(len - 8 - 3 * units);
    // The padding is stored too, behind the pixels, but both CRCs cover only the 3 * units bytes
    // of the row. assign reuses the buffer of an earlier upload when it is large enough.
    r.data.assign(tx + 8, tx + len);
    if (sim_log_enabled())
        sim_log("fpga", "upload selector %u page %u row %u: %u units, %u padding, crc 0x%08X%s",
                sel, page, row, units, r.padding, crc32(tx + 8, 3 * units),
                replaces ? " (replaces)" : "");
}

/* The row as the world reads it: with its CRC. */
void row_out(const FpgaRow &r, FpgaRow *out) {
    *out = r;
    out->crc = crc32(r.data.data(), 3 * size_t(r.units));
}

/* One transfer of a message; -1 (EINVAL) for a malformed frame. */
int transfer(const struct spi_ioc_transfer &t) {
    const uint8_t *tx = reinterpret_cast<const uint8_t *>(uintptr_t(t.tx_buf));
    uint8_t *rx = reinterpret_cast<uint8_t *>(uintptr_t(t.rx_buf));
    size_t len = t.len;
    // A mismatch in speed, word size or delay is reported and the frame is still handled; the
    // checks that return refuse it.
    if (t.speed_hz && t.speed_hz != g_m.speed)
        fault("transfer at %u Hz on a link set to %u Hz", t.speed_hz, g_m.speed);
    if (t.bits_per_word && t.bits_per_word != g_m.bits)
        fault("transfer of %u-bit words on a link set to %u", t.bits_per_word, g_m.bits);
    if (t.delay_usecs) fault("transfer with a delay of %u us", t.delay_usecs);
    if (!tx) return fault("transfer without a transmit buffer");
    if (len < 8) return fault("frame of %zu bytes", len);
    if (tx[0] != 0x3A) return fault("frame starts with 0x%02X, not 0x3A", tx[0]);
    if (tx[1] == 0x82) {
        uint32_t units = uint32_t(tx[4]) << 8 | tx[5];
        if (tx[2] & 0x3F) return fault("upload with selector byte 0x%02X", tx[2]);
        // Longer is allowed, as the rest counts as padding. Widening units to size_t before
        // multiplying keeps the sum exact.
        if (len < 8 + 3 * size_t(units))
            return fault("upload of %zu bytes for a row of %u units", len, units);
        store_row(tx, len);
        // Board time for the upload, in whole microseconds: 1928 bytes at 6 bytes per us cost 321.
        // A rate of 0 is treated as 1 to avoid a division by zero.
        sim_cost_us(len / std::max<uint32_t>(g_m.cost_upload_bytes_per_us, 1));
        return 0;
    }
    if (tx[1] != 0x80 && tx[1] != 0x81) return fault("unknown frame command 0x%02X", tx[1]);
    if (len != 8) return fault("register frame of %zu bytes", len);
    uint16_t word = uint16_t(tx[2] << 8 | tx[3]);
    // The address sits in the upper 15 bits with the low bit set, so register 0x0011 travels as
    // 0x0023.
    if (!(word & 1)) return fault("address word 0x%04X without its low bit", word);
    uint16_t addr = word >> 1;
    // Kept only for register frames that got past the checks above. The answer is zeroed first, so
    // a write shows an all-zero reply.
    memcpy(g_m.last_tx, tx, 8);
    memset(g_m.last_rx, 0, 8);
    g_m.have_last = true;
    if (tx[1] == 0x80) {
        write_register(addr, be32(tx + 4), false);
    } else {
        if (!rx) return fault("read of 0x%04X without a receive buffer", addr);
        // Both read checks come before read_register, so a malformed read neither uses up a busy
        // count nor adds to the read counter.
        if (be32(tx + 4) != 0xAAAAAAAAu) return fault("read of 0x%04X not padded with 0xAA", addr);
        uint32_t v = read_register(addr);
        // The value goes out high byte first in the last four bytes. It is copied only after tx
        // has been used, so the two pointers may name the same buffer.
        uint8_t answer[8] = {
            0, 0, 0, 0, uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
        memcpy(rx, answer, 8);
        memcpy(g_m.last_rx, answer, 8);
    }
    sim_cost_us(g_m.cost_register_us);
    return 0;
}

/* ---- the device node ---- */

void *spi_open(int) {
    std::lock_guard<std::mutex> g(g_m.lock);
    if (sim_fault_hit("spi", "open")) {
        sim_log("fpga", "open refused (fault)");
        errno = ENODEV;
        return nullptr;
    }
    g_m.opens++;
    // The descriptor remembers which board it was opened on; spi_close compares this with the
    // current one.
    return new OpenState{g_m.generation};
}

void spi_close(void *st) {
    OpenState *o = static_cast<OpenState *>(st);
    std::lock_guard<std::mutex> g(g_m.lock);
    // A descriptor from before a board reset is no longer part of opens, which was set back to 0,
    // so closing it must not lower the count.
    if (o->generation == g_m.generation) g_m.opens--;
    delete o;
}

// Stores a link setting and logs it only when it differs from the usual value. memcpy is used
// because arg comes untyped and may not be aligned for T.
template <typename T> int set_up(void *arg, T *field, T usual, const char *what) {
    T v;
    memcpy(&v, arg, sizeof v);
    *field = v;
    if (v != usual) sim_log("fpga", "link %s set to %llu", what, (unsigned long long)v);
    return 0;
}

template <typename T> int read_back(void *arg, T value) {
    memcpy(arg, &value, sizeof value);
    return 0;
}

int spi_ioctl(void *, unsigned long req, void *arg) {
    std::lock_guard<std::mutex> g(g_m.lock);
    // The number of a message request includes its size and so varies with the count of transfers.
    // It is recognised by type, number and direction instead of by comparing with a constant.
    if (_IOC_TYPE(req) == SPI_IOC_MAGIC && _IOC_NR(req) == 0 && _IOC_DIR(req) == _IOC_WRITE) {
        size_t size = _IOC_SIZE(req);
        if (size == 0 || size % sizeof(struct spi_ioc_transfer) != 0) {
            return fault("message request of %zu bytes", size);
        }
        if (sim_fault_hit("spi", "transfer")) {
            sim_log("fpga", "transfer failed (fault)");
            errno = EIO;
            return -1;
        }
        const struct spi_ioc_transfer *t = static_cast<const struct spi_ioc_transfer *>(arg);
        size_t n = size / sizeof *t;
        int total = 0;
        for (size_t i = 0; i < n; i++) {
            // Stops at the first bad frame. Frames before it have already taken effect, but none
            // of this message is added to the transfer count.
            if (transfer(t[i]) < 0) return -1;
            total += int(t[i].len);
        }
        g_m.transfers += n;
        // Success answers the total byte count of the message, as spidev does.
        return total;
    }
    bool setup = req == SPI_IOC_WR_MODE32 || req == SPI_IOC_RD_MODE32 || req == SPI_IOC_WR_MODE ||
                 req == SPI_IOC_RD_MODE || req == SPI_IOC_WR_BITS_PER_WORD ||
                 req == SPI_IOC_RD_BITS_PER_WORD || req == SPI_IOC_WR_MAX_SPEED_HZ ||
                 req == SPI_IOC_RD_MAX_SPEED_HZ;
    if (!setup) {
        errno = ENOTTY;
        return -1;
    }
    if (sim_fault_hit("spi", "setup")) {
        sim_log("fpga", "set-up request 0x%lX failed (fault)", req);
        errno = EIO;
        return -1;
    }
    uint8_t mode8;
    switch (req) {
    case SPI_IOC_WR_MODE32: return set_up<uint32_t>(arg, &g_m.mode, 0, "mode");
    case SPI_IOC_RD_MODE32: return read_back<uint32_t>(arg, g_m.mode);
    case SPI_IOC_WR_MODE:
        memcpy(&mode8, arg, 1);
        // The 8-bit request replaces only the low byte and keeps the upper mode bits set through
        // the 32-bit one.
        g_m.mode = (g_m.mode & ~0xFFu) | mode8;
        if (g_m.mode) sim_log("fpga", "link mode set to %u", g_m.mode);
        return 0;
    case SPI_IOC_RD_MODE: return read_back<uint8_t>(arg, uint8_t(g_m.mode));
    case SPI_IOC_WR_BITS_PER_WORD: return set_up<uint8_t>(arg, &g_m.bits, 8, "bits per word");
    case SPI_IOC_RD_BITS_PER_WORD: return read_back<uint8_t>(arg, g_m.bits);
    case SPI_IOC_WR_MAX_SPEED_HZ: return set_up<uint32_t>(arg, &g_m.speed, kLinkSpeed, "speed");
    // Only SPI_IOC_RD_MAX_SPEED_HZ gets here, since the setup test above has turned away
    // everything unlisted. A request added to that test needs its own case.
    default: return read_back<uint32_t>(arg, g_m.speed);
    }
}

// Puts the model back to a newly started board. Fields are set one by one because Model holds a
// mutex and cannot be assigned, so a new field has to be added here as well as in the struct.
void fresh_board() {
    std::lock_guard<std::mutex> g(g_m.lock);
    g_m.generation++;
    g_m.opens = 0;
    g_m.mode = 0;
    g_m.bits = 8;
    g_m.speed = kLinkSpeed;
    g_m.transfers = g_m.faults = 0;
    g_m.have_last = false;
    g_m.cost_register_us = 10;
    g_m.cost_upload_bytes_per_us = 6;
    memset(g_m.reg, 0, sizeof g_m.reg);
    memset(g_m.reads, 0, sizeof g_m.reads);
    g_m.log_reads = false;
    // The old ring entries are not wiped; readers go by ring_total and cannot reach them any more.
    g_m.ring_total = 0;
    g_m.version = 0x0103;
    g_m.version_not_ready_reads = 0;
    g_m.version_not_ready_value = 0xFFFF;
    g_m.pulsed = g_m.in_reset = false;
    memset(g_m.busy, 0, sizeof g_m.busy);
    g_m.forced_rate = 0;
    g_m.video_clock_hz = 0;
    g_m.take_mode = FpgaTakeMode::Frames;
    g_m.take_ms = 0;
    g_m.trans_running = false;
    g_m.trans_toggle = true;
    g_m.manual = Manual::Off;
    // Osd() also clears the finished bitmap and its frozen count, which a mere reset pulse leaves
    // in place.
    for (Osd &o : g_m.osd) o = Osd();
    g_m.mem.clear();
    g_m.mem_epoch = 0;
    memset(g_m.meter_l, 0, sizeof g_m.meter_l);
    memset(g_m.meter_r, 0, sizeof g_m.meter_r);
    // Has to follow the clearing of the forced rate, the clock and the registers, so that it
    // arrives at 60 Hz.
    recompute_rate();
}

const SimDevice kSpiDevice = {"/dev/spidev1.0", nullptr, spi_open, spi_close, nullptr, nullptr,
                              spi_ioctl,        nullptr, nullptr,  nullptr,   nullptr};

void register_fpga() {
    sim_register_device(&kSpiDevice);
    sim_register_reset(fresh_board);
    sim_register_faults("spi", "open | setup | transfer");
    sim_register_faults("fpga", "pingpong | done-late <ms>");
}
SIM_REGISTER(register_fpga);

} // namespace

/* ---- API ---- */

uint32_t fpga_model_peek(uint16_t addr) {
    std::lock_guard<std::mutex> g(g_m.lock);
    // A peek uses up no counts, but it does let time act: a transition that is due ends here, with
    // its log line.
    settle(sim_now_us());
    return register_value(addr & (kRegCount - 1), false);
}

void fpga_model_world_write(uint16_t addr, uint32_t value) {
    std::lock_guard<std::mutex> g(g_m.lock);
    // Takes the same path as a link write, side effects included, but is marked as a world write
    // and costs no board time.
    write_register(addr, value, true);
}

uint32_t fpga_model_read_count(uint16_t addr) {
    std::lock_guard<std::mutex> g(g_m.lock);
    // Counts reads over the link only; peeks are not included.
    return g_m.reads[addr & (kRegCount - 1)];
}

void fpga_model_set_take(FpgaTakeMode mode, uint32_t ms) {
    std::lock_guard<std::mutex> g(g_m.lock);
    // Applies from the next take on, as a running transition keeps the end it was given. ms
    // matters only in Fixed mode.
    g_m.take_mode = mode;
    g_m.take_ms = ms;
}

void fpga_model_set_busy(int layer, int reads) {
    std::lock_guard<std::mutex> g(g_m.lock);
    for (int l = 1; l <= kLayers; l++) {
        // Layer 0 means every layer; a number outside 1..22 matches none and changes nothing.
        if (layer == 0 || layer == l) g_m.busy[l] = reads;
    }
}

void fpga_model_set_version(uint32_t version, uint32_t not_ready_reads, uint32_t not_ready_value) {
    std::lock_guard<std::mutex> g(g_m.lock);
    g_m.version = version;
    g_m.version_not_ready_reads = not_ready_reads;
    g_m.version_not_ready_value = not_ready_value;
}

void fpga_model_set_rate(double hz) {
    std::lock_guard<std::mutex> g(g_m.lock);
    // Zero or a negative rate lifts the override, and the rate is worked out from clock and timing
    // again.
    g_m.forced_rate = hz > 0 ? hz : 0;
    recompute_rate();
}

double fpga_model_rate() {
    std::lock_guard<std::mutex> g(g_m.lock);
    return g_m.rate;
}

void fpga_model_set_video_clock_hz(uint64_t hz) {
    std::lock_guard<std::mutex> g(g_m.lock);
    g_m.video_clock_hz = hz;
}

void fpga_model_set_meter(int unit, uint8_t left, uint8_t right) {
    std::lock_guard<std::mutex> g(g_m.lock);
    if (unit < 1 || unit > kMeters) return;
    g_m.meter_l[unit] = left;
    g_m.meter_r[unit] = right;
}

void fpga_model_set_cost(uint32_t register_us, uint32_t upload_bytes_per_us) {
    std::lock_guard<std::mutex> g(g_m.lock);
    g_m.cost_register_us = register_us;
    g_m.cost_upload_bytes_per_us = upload_bytes_per_us;
}

void fpga_model_set_log_reads(bool on) {
    std::lock_guard<std::mutex> g(g_m.lock);
    g_m.log_reads = on;
}

FpgaLinkInfo fpga_model_link() {
    std::lock_guard<std::mutex> g(g_m.lock);
    return {g_m.opens, g_m.mode, g_m.bits, g_m.speed, g_m.transfers, g_m.faults};
}

bool fpga_model_last_frame(uint8_t tx[8], uint8_t rx[8]) {
    std::lock_guard<std::mutex> g(g_m.lock);
    memcpy(tx, g_m.last_tx, 8);
    memcpy(rx, g_m.last_rx, 8);
    // On false no register frame has been seen on this board, and the bytes copied out mean
    // nothing.
    return g_m.have_last;
}

/* Ring entries with seq >= since, oldest first (called with the lock held). */
template <typename Fn> void each_ring_entry(uint64_t since, Fn fn) {
    // With 5 entries more than the ring holds, positions 0..4 have been overwritten and the walk
    // starts at 5. The index runs over the total count and is masked only for the access, which
    // keeps the order oldest first.
    uint64_t first = g_m.ring_total > kRingSize ? g_m.ring_total - kRingSize : 0;
    for (uint64_t i = first; i < g_m.ring_total; i++) {
        const RingEntry &e = g_ring[i & (kRingSize - 1)];
        if (e.seq >= since) fn(e);
    }
}

std::vector<FpgaWrite> fpga_model_writes_since(uint64_t since) {
    std::lock_guard<std::mutex> g(g_m.lock);
    std::vector<FpgaWrite> out;
    each_ring_entry(since, [&](const RingEntry &e) {
        if (e.kind != kEntryRead)
            out.push_back({e.seq, e.tick, e.us, e.addr, e.value, e.kind == kEntryWorldWrite});
    });
    return out;
}

// One timeline out of the binary ring and the text log. Ring entries are turned into text only
// here, which keeps the writes themselves cheap.
std::vector<SimLogEntry> fpga_model_log_since(uint64_t since, uint64_t *dropped) {
    std::vector<SimLogEntry> ring;
    {
        std::lock_guard<std::mutex> g(g_m.lock);
        // Entries lost from the ring since the board started, whatever since is; dropped may be
        // null.
        if (dropped) *dropped = g_m.ring_total > kRingSize ? g_m.ring_total - kRingSize : 0;
        each_ring_entry(since, [&](const RingEntry &e) {
            char text[64];
            snprintf(text, sizeof text, "%s 0x%04X 0x%08X%s", e.kind == kEntryRead ? "rd" : "wr",
                     e.addr, e.value, e.kind == kEntryWorldWrite ? " world" : "");
            ring.push_back({e.seq, e.tick, e.us, "fpga", text});
        });
    }
    std::vector<SimLogEntry> lines = sim_log_since(since, "fpga");
    std::vector<SimLogEntry> out;
    out.reserve(ring.size() + lines.size());
    // merge needs both inputs sorted by seq. The ring is, because ring_push takes its numbers in
    // order under the lock.
    std::merge(ring.begin(), ring.end(), lines.begin(), lines.end(), std::back_inserter(out),
               [](const SimLogEntry &a, const SimLogEntry &b) { return a.seq < b.seq; });
    return out;
}

std::vector<FpgaRow> fpga_model_rows(int selector, int page) {
    std::lock_guard<std::mutex> g(g_m.lock);
    std::vector<FpgaRow> out;
    // The map's key order makes the result sorted by selector, then page, then row. A negative
    // selector or page matches everything.
    for (const auto &kv : g_m.mem) {
        const FpgaRow &r = kv.second.row;
        // Rows from before the last clear are still in the map and have to be skipped by epoch;
        // every reader of mem needs this test.
        if (kv.second.epoch != g_m.mem_epoch) continue;
        if ((selector < 0 || r.selector == selector) && (page < 0 || r.page == page)) {
            out.emplace_back();
            row_out(r, &out.back());
        }
    }
    return out;
}

bool fpga_model_row(uint8_t selector, uint8_t page, uint16_t row, FpgaRow *out) {
    std::lock_guard<std::mutex> g(g_m.lock);
    auto it = g_m.mem.find(uint32_t(selector) << 24 | uint32_t(page) << 16 | row);
    if (it == g_m.mem.end() || it->second.epoch != g_m.mem_epoch) return false;
    row_out(it->second.row, out);
    return true;
}

void fpga_model_clear_rows() {
    std::lock_guard<std::mutex> g(g_m.lock);
    g_m.mem_epoch++;
}

bool fpga_model_osd(int window, FpgaOsdBitmap *out) {
    if (window < 1 || window > kOsdWindows) return false;
    std::lock_guard<std::mutex> g(g_m.lock);
    *out = g_m.osd[window].done;
    // The bitmap is the last finished one, while loading tells whether a newer one is on its way
    // at this moment.
    out->loading = g_m.osd[window].loading;
    return true;
}

int fpga_osd_width(const FpgaOsdBitmap &b) {
    // The size register holds the width in its upper half and the height in its lower half:
    // 0x00640014 is 100 x 20.
    return int(b.size >> 16);
}

int fpga_osd_height(const FpgaOsdBitmap &b) {
    return int(b.size & 0xFFFF);
}

static size_t osd_row_words(const FpgaOsdBitmap &b) {
    // Each row starts on a new word, so the width is rounded up to 32 pixels: 100 pixels take (100
    // + 31) / 32 = 4 words.
    return (size_t(fpga_osd_width(b)) + 31) / 32;
}

size_t fpga_osd_expected_words(const FpgaOsdBitmap &b) {
    // What a complete bitmap of this size holds, 4 * 20 = 80 words for 100 x 20. Compare it with
    // words.size() to find a short or long upload.
    return osd_row_words(b) * size_t(fpga_osd_height(b));
}

bool fpga_osd_pixel(const FpgaOsdBitmap &b, int x, int y) {
    if (x < 0 || y < 0 || x >= fpga_osd_width(b) || y >= fpga_osd_height(b)) return false;
    // With 4 words per row, pixel x 33, y 2 is in word 2 * 4 + 1 = 9, bit 1; the lowest bit of a
    // word is its leftmost pixel.
    const size_t k = size_t(y) * osd_row_words(b) + size_t(x) / 32;
    // A bitmap may hold fewer words than its size asks for; pixels beyond its end read as unset.
    return k < b.words.size() && (b.words[k] >> (x % 32) & 1);
}
