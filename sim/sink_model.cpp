/*
 * The displays on the HDMI outputs (output chips 5 and 6): what a plugged
 * sink drives into its transmitter chip, on top of the bridge model's
 * register files. A sink raises its hot-plug and sense lines (70:F1 b0,
 * b2) with an event (03:95 b4, cleared by writing b6); the chip then
 * fetches its EDID by itself: 70:C8 reads 1 for three passes, then the
 * EDID stands in the 512-byte window of page 0x71 and 70:C5 b4 says so. A
 * toggle of the chip's hot-plug (70:EF b7 rising) fetches it again.
 *
 * The chip's DDC master reaches the sink's SCDC registers (0xA8/0xA9) and
 * the first 256 EDID bytes (0xA0/0xA1): a start (70:22 b0) takes address
 * 70:1E, offset 70:20 and data 70:21 and finishes at once (70:1C b0, the
 * byte read in 70:1D).
 *
 * Faults (`fail out<j> ...`, one per EDID fetch): `ddc` fails the fetch on
 * the DDC lines (state 240 at 70:AB-AC and 70:C5 b3, cleared by writing
 * 70:97 b7; byte transfers do not finish until a fetch succeeds);
 * `noedid` fetches nothing (70:C9 b0-3 := 0).
 *
 * What the output sends stands in its packet memory (page 0x42, HDR and
 * extended metadata on 0x40, the multi-channel audio InfoFrame on 0x41),
 * each packet with an enable bit and a hold bit; `sink <j> packet` reads
 * one back as the display would receive it, with its checksum checked.
 * `sink <j> audio` reads the audio the display receives: the stream type,
 * layout, sample-rate code and N of page 0x40, the channel status and the
 * audio InfoFrame, with a count of the InfoFrame's rewrites.
 *
 * The transmitter's audio side: the sample-rate code it measures on the
 * stream from the FPGA (40:04 b0-3) reads 2 (48 kHz), and its audio FIFO
 * overflows only by fault (`fail out<j> fifo`: 03:E0 b1 until mixcore
 * writes b2, which reads 0).
 *
 * The default sink is a 4K60 HDMI 2.0 display of the model's own.
 */
#include "sim/gsv_model.h"
#include "sim/sim.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

const int kOutputs = 2;
const int kFirstChip = 5;
const size_t kWindow = 512;
const uint64_t kFetchPasses = 3;
const uint16_t kDdcFailedState = 240;

enum class Fetch { Idle, Busy, Ready, Failed };

struct Sink {
    bool plugged;
    uint8_t edid[kWindow];
    size_t edid_len; /* 0: a sink without EDID */
    std::string edid_name;
    uint8_t window[kWindow]; /* the chip's EDID buffer */
    uint8_t scdc[256];
    Fetch fetch;
    uint64_t fetch_pass;
    bool ddc_failed; /* the lines: state 240, byte transfers do not finish */
    bool ddc_report; /* 70:C5 b3, until mixcore clears it */
    bool event;
    bool ef7; /* last 70:EF b7 that mixcore wrote */
    uint32_t fetches;
    uint32_t scdc_writes;
    uint64_t pass;
    bool driven;
    bool fifo_full;
    uint32_t aif_writes; /* runs of mixcore writes into the audio InfoFrame slot */
    uint32_t fifo_clears;
};
Sink g_sink[kOutputs];

/* The model's own display: 4K60 with SCDC (HF-VSDB 600 MHz), HDMI VSDB
 * 340 MHz with deep colour, address 1.0.0.0, 2-channel LPCM. */
// clang-format off
const uint8_t kDefaultEdid[256] = {
    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x4D, 0x2D, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x22, 0x01, 0x03, 0x80, 0x3C, 0x22, 0x78, 0x0E, 0xEE, 0x91, 0xA3, 0x54, 0x4C, 0x99, 0x26,
    0x0F, 0x50, 0x54, 0x21, 0x08, 0x00, 0xD1, 0xC0, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
    0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x08, 0xE8, 0x00, 0x30, 0xF2, 0x70, 0x5A, 0x80, 0xB0, 0x58,
    0x8A, 0x00, 0x58, 0x54, 0x21, 0x00, 0x00, 0x1E, 0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40,
    0x58, 0x2C, 0x45, 0x00, 0x58, 0x54, 0x21, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00, 0xFD, 0x00, 0x18,
    0x4B, 0x0F, 0x87, 0x3C, 0x00, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00, 0x00, 0xFC,
    0x00, 0x53, 0x49, 0x4D, 0x20, 0x53, 0x49, 0x4E, 0x4B, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x01, 0xCC,
    /* CTA-861: video, audio, speakers, HDMI VSDB, HF-VSDB, colorimetry,
     * video capability, then one detailed timing (2160p30). */
    0x02, 0x03, 0x2F, 0xF1, 0x4B, 0x61, 0x60, 0x10, 0x1F, 0x04, 0x13, 0x02, 0x11, 0x5F, 0x5E, 0x5D,
    0x23, 0x09, 0x07, 0x07, 0x83, 0x01, 0x00, 0x00, 0x67, 0x03, 0x0C, 0x00, 0x10, 0x00, 0x38, 0x44,
    0x67, 0xD8, 0x5D, 0xC4, 0x01, 0x78, 0x80, 0x00, 0xE3, 0x05, 0x03, 0x00, 0xE2, 0x00, 0xCA, 0x04,
    0x74, 0x00, 0x30, 0xF2, 0x70, 0x5A, 0x80, 0xB0, 0x58, 0x8A, 0x00, 0x58, 0x54, 0x21, 0x00, 0x00,
    0x1E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4B,
};
// clang-format on

const char *const kTarget[kOutputs] = {"out0", "out1"};
const char *target(int j) {
    return kTarget[j];
}

int outputOf(int chip) {
    return chip >= kFirstChip && chip < kFirstChip + kOutputs ? chip - kFirstChip : -1;
}

void useDefaultEdid(Sink &s) {
    memset(s.edid, 0, sizeof s.edid);
    memcpy(s.edid, kDefaultEdid, sizeof kDefaultEdid);
    s.edid_len = sizeof kDefaultEdid;
    s.edid_name = "default";
}

/* Drives the chip's registers from the sink's state. */
void present(int j) {
    Sink &s = g_sink[j];
    int c = kFirstChip + j;
    s.driven = true;
    gsv_model_drive(c, 0x70F1, 0x05, s.plugged ? 0x05 : 0x00);
    gsv_model_drive(c, 0x0395, 0x50, s.event ? 0x10 : 0x00);
    uint16_t state = s.ddc_failed ? kDdcFailedState : 0;
    gsv_model_drive(c, 0x70AB, 0x07, uint8_t(state >> 8));
    gsv_model_drive(c, 0x70AC, 0xFF, uint8_t(state));
    uint8_t c5 = uint8_t((s.fetch == Fetch::Ready ? 0x10 : 0) | (s.ddc_report ? 0x08 : 0));
    gsv_model_drive(c, 0x70C5, 0x18, c5);
    gsv_model_drive(c, 0x70C8, 0x0F, s.fetch == Fetch::Busy ? 1 : 0);
    gsv_model_drive(c, 0x4004, 0x0F, 0x02);
    gsv_model_drive(c, 0x03E0, 0x06, s.fifo_full ? 0x02 : 0x00);
}

void startFetch(int j) {
    Sink &s = g_sink[j];
    if (!s.plugged) return;
    s.fetch = Fetch::Busy;
    s.fetch_pass = s.pass;
    present(j);
}

void endFetch(int j) {
    Sink &s = g_sink[j];
    int c = kFirstChip + j;
    s.fetches++;
    if (sim_fault_hit(target(j), "ddc")) {
        s.ddc_failed = s.ddc_report = true;
        s.fetch = Fetch::Failed;
        sim_log(target(j), "EDID fetch: DDC failure (fault)");
    } else if (s.edid_len == 0 || sim_fault_hit(target(j), "noedid")) {
        s.ddc_failed = s.ddc_report = false;
        s.fetch = Fetch::Failed;
        sim_log(target(j), "EDID fetch: no EDID");
    } else {
        s.ddc_failed = s.ddc_report = false;
        s.fetch = Fetch::Ready;
        memset(s.window, 0, sizeof s.window);
        memcpy(s.window, s.edid, s.edid_len);
        sim_log(target(j), "EDID fetch: %zu bytes", s.edid_len);
    }
    if (s.fetch == Fetch::Failed)
        gsv_model_poke(c, 0x70C9, uint8_t(gsv_model_peek(c, 0x70C9) & 0xF0));
    present(j);
}

void setPlugged(int j, bool on) {
    Sink &s = g_sink[j];
    if (s.plugged == on) return;
    s.plugged = on;
    s.event = true;
    if (on) {
        startFetch(j);
    } else {
        s.fetch = Fetch::Idle;
        s.ddc_failed = s.ddc_report = false;
        present(j);
    }
}

/* One byte over the DDC lines, started by 70:22 b0. */
void ddcTransfer(int j) {
    Sink &s = g_sink[j];
    int c = kFirstChip + j;
    uint8_t addr = gsv_model_peek(c, 0x701E);
    uint8_t offset = gsv_model_peek(c, 0x7020);
    uint8_t data = gsv_model_peek(c, 0x7021);
    gsv_model_poke(c, 0x7022, uint8_t(gsv_model_peek(c, 0x7022) & ~1));
    bool read = addr & 1;
    bool done = s.plugged && !s.ddc_failed;
    if (done && (addr & 0xFE) == 0xA8) {
        if (read) {
            gsv_model_drive(c, 0x701D, 0xFF, s.scdc[offset]);
        } else {
            s.scdc[offset] = data;
            s.scdc_writes++;
            sim_log(target(j), "SCDC %02X := %02X", offset, data);
        }
    } else if (done && (addr & 0xFE) == 0xA0 && read) {
        gsv_model_drive(c, 0x701D, 0xFF, s.edid[offset]);
    } else {
        done = false; /* nothing answers at that address */
    }
    gsv_model_drive(c, 0x701C, 0x01, done ? 1 : 0);
}

bool covers(uint16_t first, size_t n, uint16_t reg) {
    return reg >= first && size_t(reg - first) < n;
}

void onWrite(int chip, uint16_t reg, const uint8_t *data, size_t n) {
    int j = outputOf(chip);
    if (j < 0 || !g_sink[j].driven) return;
    Sink &s = g_sink[j];
    if (covers(reg, n, 0x0395) && (data[0x0395 - reg] & 0x40)) {
        s.event = false;
        present(j);
    }
    if (covers(reg, n, 0x7097) && (data[0x7097 - reg] & 0x80)) {
        /* The failure report is cleared; the lines stay failed until a
         * fetch succeeds. */
        s.ddc_report = false;
        present(j);
    }
    if (covers(reg, n, 0x70EF)) {
        bool b7 = data[0x70EF - reg] & 0x80;
        if (b7 && !s.ef7) startFetch(j);
        s.ef7 = b7;
    }
    if (covers(reg, n, 0x7022) && (data[0x7022 - reg] & 1)) ddcTransfer(j);
    if (reg <= 0x425D + 13 && reg + n > 0x425D) s.aif_writes++;
    if (covers(reg, n, 0x03E0) && (data[0x03E0 - reg] & 0x04)) {
        if (s.fifo_full) sim_log(target(j), "audio FIFO event cleared");
        s.fifo_full = false;
        s.fifo_clears++;
        present(j);
    }
}

void onPass(int chip) {
    int j = outputOf(chip);
    if (j < 0 || !g_sink[j].driven) return;
    Sink &s = g_sink[j];
    s.pass++;
    if (sim_faults_armed() && sim_fault_hit(target(j), "fifo")) {
        s.fifo_full = true;
        sim_log(target(j), "audio FIFO full (fault)");
        present(j);
    }
    if (s.fetch == Fetch::Busy && s.pass - s.fetch_pass >= kFetchPasses) endFetch(j);
}

bool onRead(int chip, uint16_t reg, uint8_t *out, size_t n) {
    int j = outputOf(chip);
    if (j < 0 || (reg >> 8) != 0x71) return false;
    const Sink &s = g_sink[j];
    size_t at = reg & 0xFF;
    for (size_t i = 0; i < n; i++) out[i] = at + i < kWindow ? s.window[at + i] : 0;
    return true;
}

void onChipReset(int chip) {
    int j = outputOf(chip);
    if (j < 0) return;
    Sink &s = g_sink[j];
    /* Every driven bit was released; the chip sees the sink anew. */
    s.fetch = Fetch::Idle;
    s.ddc_failed = s.ddc_report = false;
    s.event = false;
    s.ef7 = false;
    s.fifo_full = false;
    memset(s.window, 0, sizeof s.window);
    present(j);
    if (s.plugged) {
        s.event = true;
        startFetch(j);
    }
}

void boardReset() {
    for (Sink &s : g_sink) {
        s = Sink();
        useDefaultEdid(s);
    }
}

/* ---- world ---- */

const char *const kForms = "sink <0-1> plug [<edid file>|none] | unplug | scdc [<offset>] | edid | "
                           "packet <vs|avi|spd|audio|mpeg|acp|isrc1|isrc2|gamut|hdr|emp|"
                           "audio_multi> | audio | show";
const std::string kUsage = std::string("usage: ") + kForms;
const std::string kHelp =
    std::string(kForms) +
    ": the display on an HDMI output (its own 4K60 EDID, an EDID file of 128-512 bytes, or none), "
    "its SCDC registers, and what the output sends (its settings, each packet as received, and "
    "the audio stream with its channel status and InfoFrame)";

/* An EDID file of 128 to 512 bytes, whole blocks. */
std::string loadEdid(const std::string &path, Sink *s) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "cannot open " + path + ": " + strerror(errno);
    struct stat st;
    std::string err;
    uint8_t buf[kWindow + 1];
    ssize_t got = -1;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        err = path + " is not a regular file";
    else if ((got = read(fd, buf, sizeof buf)) < 0)
        err = "cannot read " + path + ": " + strerror(errno);
    else if (got < 128 || got > ssize_t(kWindow) || got % 128 != 0)
        err = path + ": an EDID is 128, 256, 384 or 512 bytes, not " + std::to_string(got);
    close(fd);
    if (!err.empty()) return err;
    memset(s->edid, 0, sizeof s->edid);
    memcpy(s->edid, buf, size_t(got));
    s->edid_len = size_t(got);
    s->edid_name = path;
    return "";
}

std::string hexOf(const uint8_t *b, size_t n) {
    std::string hex;
    char t[4];
    for (size_t i = 0; i < n; i++) {
        snprintf(t, sizeof t, i ? " %02X" : "%02X", b[i]);
        hex += t;
    }
    return hex;
}

/* The transmitter's packet memory as the display receives it: where each
 * packet stands, its enable bit (page 0x40) and its bit in the hold field
 * (42:FB-FC); an InfoFrame is sent with its type code and checked. */
struct PacketSlot {
    const char *name;
    uint16_t reg;
    uint8_t bytes;
    uint8_t enable_reg, enable_bit;
    int hold_bit; /* -1: never held */
    uint8_t infoframe;
};
// clang-format off
const PacketSlot kSlots[] = {
    {"vs",          0x4200, 31, 0x50, 0, 0,  0x81},
    {"avi",         0x421F, 31, 0x50, 1, 1,  0x82},
    {"spd",         0x423E, 31, 0x50, 2, 2,  0x83},
    {"audio",       0x425D, 14, 0x50, 3, 3,  0x84},
    {"mpeg",        0x426E, 17, 0x50, 4, 4,  0x85},
    {"acp",         0x427F, 31, 0x51, 3, 5,  0},
    {"isrc1",       0x429E, 31, 0x51, 4, 6,  0},
    {"isrc2",       0x42BD, 31, 0x51, 4, 7,  0},
    {"gamut",       0x42DC, 31, 0x51, 5, 8,  0},
    {"hdr",         0x4059, 31, 0x51, 6, 10, 0x87},
    {"emp",         0x4078, 31, 0x51, 7, 11, 0},
    {"audio_multi", 0x41A0, 14, 0x50, 5, -1, 0x84},
};
// clang-format on

const PacketSlot *findSlot(const std::string &name) {
    for (const PacketSlot &p : kSlots)
        if (name == p.name) return &p;
    return nullptr;
}

/* An InfoFrame's bytes as sent: the slot's type code, version, length,
 * checksum and `length` data bytes (at most what the slot holds) sum to
 * 0 modulo 256. */
bool checksumOk(const PacketSlot &slot, const uint8_t *b) {
    unsigned n = b[2] < slot.bytes - 4 ? b[2] : unsigned(slot.bytes - 4);
    unsigned sum = slot.infoframe + b[1] + b[2] + b[3];
    for (unsigned k = 0; k < n; k++) sum += b[4 + k];
    return (sum & 0xFF) == 0;
}

void showPacket(int j, const PacketSlot &slot, std::string *out) {
    int c = kFirstChip + j;
    uint8_t b[31];
    for (uint8_t k = 0; k < slot.bytes; k++) b[k] = gsv_model_peek(c, uint16_t(slot.reg + k));
    uint16_t hold = uint16_t(gsv_model_peek(c, 0x42FB) | (gsv_model_peek(c, 0x42FC) & 0x7F) << 8);
    bool enabled = (gsv_model_peek(c, uint16_t(0x4000 | slot.enable_reg)) >> slot.enable_bit) & 1;
    bool held = slot.hold_bit >= 0 && ((hold >> slot.hold_bit) & 1);
    auto kv = [&](const char *k, long long v) {
        *out += std::string(k) + "=" + std::to_string(v) + "\n";
    };
    *out += "bytes=" + hexOf(b, slot.bytes) + "\n";
    kv("enabled", enabled);
    kv("held", held);
    kv("sent", enabled && !held);
    if (slot.infoframe)
        *out += std::string("checksum=") + (checksumOk(slot, b) ? "ok" : "bad") + "\n";
    if (std::string(slot.name) == "avi") {
        /* The fields a display acts on. */
        kv("y", b[4] >> 5);
        kv("c", b[5] >> 6);
        kv("m", (b[5] >> 4) & 3);
        kv("ec", (b[6] >> 4) & 7);
        kv("q", (b[6] >> 2) & 3);
        kv("vic", b[7]);
        kv("yq", b[8] >> 6);
        kv("pr", b[8] & 0x0F);
    }
}

/* Sample rates by channel-status code. */
const char *rateName(uint8_t code) {
    switch (code) {
    case 3: return "32";
    case 0: return "44.1";
    case 2: return "48";
    case 8: return "88.2";
    case 10: return "96";
    case 12: return "176.4";
    case 14: return "192";
    case 9: return "hbr";
    default: return "?";
    }
}

/* The audio as the display receives it. */
void showAudio(int j, std::string *out) {
    const Sink &s = g_sink[j];
    int c = kFirstChip + j;
    auto reg = [c](uint8_t r) { return gsv_model_peek(c, uint16_t(0x4000 | r)); };
    auto kv = [&](const char *k, long long v) {
        *out += std::string(k) + "=" + std::to_string(v) + "\n";
    };
    uint8_t en = reg(0x51);
    kv("samples", (en & 0x03) != 0);
    kv("interface", reg(0x00) >> 5);
    kv("layout", (reg(0x02) >> 2) & 0x0F);
    kv("channel_count", reg(0xB4) & 0x3F);
    kv("rate_code", reg(0x18) & 0x0F);
    *out += std::string("rate=") + rateName(reg(0x18) & 0x0F) + "\n";
    kv("n", long(reg(0x05) | reg(0x06) << 8 | (reg(0x07) & 0x0F) << 16));
    /* The channel status. */
    kv("cs_mode", reg(0x15) & 3);
    kv("cs_copy", (reg(0x15) >> 2) & 1);
    kv("cs_emphasis", (reg(0x15) >> 3) & 7);
    kv("cs_category", reg(0x16));
    kv("cs_source", reg(0x17) & 0x0F);
    kv("cs_clock", (reg(0x18) >> 4) & 3);
    kv("cs_word_length", reg(0x19) & 0x0F);
    kv("cs_layout", (reg(0x1A) >> 6) & 1);
    /* The audio InfoFrame. */
    const PacketSlot &slot = *findSlot("audio");
    uint8_t b[14];
    for (uint8_t k = 0; k < slot.bytes; k++) b[k] = gsv_model_peek(c, uint16_t(slot.reg + k));
    *out += "infoframe=" + hexOf(b, slot.bytes) + "\n";
    kv("infoframe_enabled", (reg(0x50) >> 3) & 1);
    *out += std::string("infoframe_checksum=") + (checksumOk(slot, b) ? "ok" : "bad") + "\n";
    kv("channels", (b[4] & 7) + 1);
    kv("allocation", b[7]);
    kv("infoframe_writes", s.aif_writes);
    kv("fifo_full", s.fifo_full);
    kv("fifo_clears", s.fifo_clears);
}

void show(int j, std::string *out) {
    const Sink &s = g_sink[j];
    int c = kFirstChip + j;
    auto kv = [&](const char *k, long long v) {
        *out += std::string(k) + "=" + std::to_string(v) + "\n";
    };
    char b[16];
    auto hex = [&](const char *k, unsigned v) {
        snprintf(b, sizeof b, "0x%02X", v);
        *out += std::string(k) + "=" + b + "\n";
    };
    uint8_t f1 = gsv_model_peek(c, 0x70F1);
    kv("plugged", s.plugged);
    *out += "edid_file=" + (s.edid_len ? s.edid_name : std::string("none")) + "\n";
    kv("edid_bytes", long(s.edid_len));
    const char *fetch[] = {"idle", "busy", "ready", "failed"};
    *out += std::string("fetch=") + fetch[int(s.fetch)] + "\n";
    kv("fetches", s.fetches);
    kv("ddc_failed", s.ddc_failed);
    kv("hpd", f1 & 1);
    /* What the transmitter is set to send. */
    kv("lanes", (gsv_model_peek(c, 0x70D1) >> 4) == 0xF);
    kv("hdmi", (gsv_model_peek(c, 0x40A5) >> 6) & 1);
    kv("scramble", (f1 & 0xA0) == 0xA0);
    hex("line_rate", gsv_model_peek(c, 0x70D4));
    hex("scdc_01", s.scdc[0x01]);
    hex("scdc_20", s.scdc[0x20]);
    kv("scdc_writes", s.scdc_writes);
    kv("avmute", (gsv_model_peek(c, 0x4052) >> 6) & 1);
    /* The FPGA side of the chip. */
    kv("par_pll", gsv_model_peek(c, 0x068C) >> 7);
    kv("par_timing", gsv_model_peek(c, 0x033F) & 1);
    kv("tx_pll", gsv_model_peek(c, 0x028C) >> 7);
}

std::string worldSink(const std::vector<std::string> &a, std::string *out) {
    long long jj;
    if (a.size() < 3 || !sim_parse_num(a[1], &jj) || jj < 0 || jj >= kOutputs) return kUsage;
    int j = int(jj);
    std::lock_guard<std::recursive_mutex> g(gsv_model_mutex());
    Sink &s = g_sink[j];
    const std::string &verb = a[2];
    if (verb == "plug") {
        if (a.size() > 4) return kUsage;
        if (s.plugged) return "output " + std::to_string(j) + " has a sink: unplug it first";
        if (a.size() == 3) {
            useDefaultEdid(s);
        } else if (a[3] == "none") {
            s.edid_len = 0;
            s.edid_name = "none";
        } else {
            std::string err = loadEdid(a[3], &s);
            if (!err.empty()) return err;
        }
        memset(s.scdc, 0, sizeof s.scdc);
        s.scdc_writes = 0;
        setPlugged(j, true);
        sim_log(target(j), "plug, EDID %s", s.edid_name.c_str());
        return "";
    }
    if (verb == "unplug" && a.size() == 3) {
        setPlugged(j, false);
        sim_log(target(j), "unplug");
        return "";
    }
    if (verb == "scdc" && a.size() <= 4) {
        long long off;
        if (a.size() == 4) {
            if (!sim_parse_num(a[3], &off) || off < 0 || off > 255) return kUsage;
            char b[16];
            snprintf(b, sizeof b, "0x%02X", s.scdc[off]);
            *out += std::string("value=") + b + "\n";
            return "";
        }
        for (int row = 0; row < 16; row++) {
            char b[16];
            snprintf(b, sizeof b, "%02X=", row * 16);
            *out += std::string("scdc") + b + hexOf(s.scdc + row * 16, 16) + "\n";
        }
        return "";
    }
    if (verb == "edid" && a.size() == 3) {
        *out += "bytes=" + std::to_string(s.edid_len) + "\n";
        *out += "edid=" + hexOf(s.edid, s.edid_len) + "\n";
        return "";
    }
    if (verb == "packet" && a.size() == 4) {
        const PacketSlot *slot = findSlot(a[3]);
        if (!slot) return "no such packet: " + a[3];
        showPacket(j, *slot, out);
        return "";
    }
    if (verb == "audio" && a.size() == 3) {
        showAudio(j, out);
        return "";
    }
    if (verb == "show" && a.size() == 3) {
        show(j, out);
        return "";
    }
    return kUsage;
}

void registerModel() {
    gsv_model_on_write(onWrite);
    gsv_model_on_read(onRead);
    gsv_model_on_pass(onPass);
    gsv_model_on_chip_reset(onChipReset);
    gsv_model_on_board_reset(boardReset);
    sim_register_world("sink", worldSink, kHelp.c_str());
    for (const char *t : kTarget)
        sim_register_faults(
            t, "ddc | noedid (the next EDID fetches) | txpll | fifo (the next passes)");
}
SIM_REGISTER(registerModel);

} // namespace
