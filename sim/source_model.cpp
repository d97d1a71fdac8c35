/*
 * The sources on the HDMI inputs (input chips 0-4): what a plugged source
 * drives into its receiver chip, on top of the bridge model's register
 * files. A source shows +5 V while it is plugged and sends TMDS while the
 * input's hot-plug line (00:BB b0) is up; from the chip's next pass the
 * receiver reports clock, DE and vertical lock, the measured timing, HDMI
 * or DVI and the deep-colour code. Equaliser runs (27:03 := 3) finish at
 * once with eyes that pass, unless a fault makes them weak or stuck.
 *
 * An HDMI source also sends an AVI InfoFrame (its colour space,
 * colorimetry, quantisation range and VIC, settable through the world)
 * and, with audio, an audio InfoFrame (its channel count and speaker
 * allocation), the channel status of a PCM stream at its sample rate
 * (48 kHz unless set) and its N value; with more than two channels the
 * stream has the multi-channel layout (20:00 b1). They stand in the
 * receiver's packet memory while the input is locked, and a change raises
 * the packet's event.
 *
 * Everything the model drives is read-only to mixcore: its writes, and the
 * write-back of a read-modify-write, leave those bits alone. Event bits
 * are raised on each change and cleared by writing 1 beside them.
 *
 * The timings are the model's own (CTA-861 and VESA), named by the video
 * format index that mixcore reports for them, so a fault in mixcore's
 * format table shows instead of being mirrored.
 */
#include "sim/gsv_model.h"
#include "sim/sim.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kInputs = 5;
const size_t kAviBytes = 31; /* header, checksum, 27 data bytes */
const size_t kAudioIfBytes = 14;
const uint8_t kWordLength24 = 0x0B;

/* Sample rates by name: the channel-status code and the N of the audio
 * clock regeneration. */
struct Rate {
    const char *name; /* kHz */
    uint8_t code;
    uint32_t n;
};
const Rate kRates[] = {
    {"32", 3, 4096},   {"44.1", 0, 6272},    {"48", 2, 6144},    {"88.2", 8, 12544},
    {"96", 10, 12288}, {"176.4", 12, 25088}, {"192", 14, 24576},
};
const int kRate48k = 2;
/* Speaker allocation by channel count. */
const uint8_t kAllocations[9] = {0, 0x00, 0x00, 0x01, 0x03, 0x07, 0x0B, 0x0F, 0x13};

struct Timing {
    uint16_t ha, va;       /* active pixels, active lines of a frame */
    uint16_t ht, vt;       /* totals; vt counts the lines of a frame */
    uint16_t hfp, hs, hbp; /* pixels */
    uint16_t vfp, vs, vbp; /* lines of one field */
    uint32_t khz;          /* pixel clock */
    bool interlaced;
    bool hpos, vpos; /* sync polarities, true for positive */
};

struct Format {
    int index;   /* the video format index mixcore reports */
    uint8_t vic; /* CTA-861, 0 for a VESA timing */
    Timing t;
};
// clang-format off
const Format kFormats[] = {
    {0,  2,  {720,  480,  858,  525,  16,  62,  60,  9,  6,  30,  27000,  false, false, false}},
    {1,  17, {720,  576,  864,  625,  12,  64,  68,  5,  5,  39,  27000,  false, false, false}},
    {2,  4,  {1280, 720,  1650, 750,  110, 40,  220, 5,  5,  20,  74250,  false, true,  true}},
    {4,  19, {1280, 720,  1980, 750,  440, 40,  220, 5,  5,  20,  74250,  false, true,  true}},
    {10, 16, {1920, 1080, 2200, 1125, 88,  44,  148, 4,  5,  36,  148500, false, true,  true}},
    {12, 31, {1920, 1080, 2640, 1125, 528, 44,  148, 4,  5,  36,  148500, false, true,  true}},
    {13, 34, {1920, 1080, 2200, 1125, 88,  44,  148, 4,  5,  36,  74250,  false, true,  true}},
    {17, 33, {1920, 1080, 2640, 1125, 528, 44,  148, 4,  5,  36,  74250,  false, true,  true}},
    {19, 32, {1920, 1080, 2750, 1125, 638, 44,  148, 4,  5,  36,  74250,  false, true,  true}},
    {29, 0,  {1024, 768,  1344, 806,  24,  136, 160, 3,  6,  29,  65000,  false, false, false}},
    {38, 5,  {1920, 1080, 2200, 1125, 88,  44,  148, 2,  5,  15,  74250,  true,  true,  true}},
    {39, 20, {1920, 1080, 2640, 1125, 528, 44,  148, 2,  5,  15,  74250,  true,  true,  true}},
    {74, 95, {3840, 2160, 4400, 2250, 176, 88,  296, 8,  10, 72,  297000, false, true,  true}},
    {76, 97, {3840, 2160, 4400, 2250, 176, 88,  296, 8,  10, 72,  594000, false, true,  true}},
};
// clang-format on

/* Eye results of the lanes of an equaliser run. */
enum class Lanes { None, Good, Weak, Stuck };
struct Eye {
    uint16_t raw;
    uint8_t width;
};
const Eye kGoodEye = {4500, 20};
/* Below the limits of both settings, so no run ever passes. */
const Eye kWeakEye = {1000, 8};

struct Source {
    bool plugged;
    int format; /* -1 for a custom timing */
    Timing t;
    bool dvi;
    int deep; /* bits per pixel */
    bool anyhpd;
    bool driven; /* the model drives this chip's registers */
    bool hpd;
    uint32_t hpd_cycles;
    bool tmds;
    uint64_t tmds_pass; /* the chip's pass in which TMDS started */
    bool locked;        /* as presented */
    bool hdmi;          /* as presented */
    Lanes lanes;
    uint64_t pass;
    /* What the AVI InfoFrame says. */
    uint8_t format_vic;
    int cs;          /* the Y field: 0 RGB, 1 4:2:2, 2 4:4:4, 3 4:2:0 */
    int colorimetry; /* C | EC << 2; -1 the usual one for the colour space */
    int range;       /* 0 default, 1 limited, 2 full */
    int vic;         /* -1 the format's own */
    int audio;       /* channels, 0 none */
    int rate;        /* row of kRates */
    /* The packets as presented, to raise an event when one changes. */
    uint8_t avi[kAviBytes];
    bool avi_on;
    uint8_t aif[kAudioIfBytes];
    bool aif_on;
    bool audio_driven;
};
Source g_src[kInputs];

uint32_t tmdsKhz(const Source &s) {
    return uint32_t(uint64_t(s.t.khz) * uint32_t(s.deep) / 24);
}

void driveByte(int c, uint16_t reg, uint8_t v) {
    gsv_model_drive(c, reg, 0xFF, v);
}
/* A big-endian field over two registers. */
void drive16(int c, uint16_t reg, uint16_t v) {
    driveByte(c, reg, uint8_t(v >> 8));
    driveByte(c, uint16_t(reg + 1), uint8_t(v));
}

/* The measured timing, as the receiver counts it: vertical sizes in
 * half-lines per field (an interlaced field's second half-line shows in
 * its porches). */
void presentTiming(int c, const Source &s, bool on) {
    const Timing &t = s.t;
    int fields = t.interlaced ? 2 : 1;
    uint16_t half = t.interlaced ? 1 : 0;
    uint8_t flags = uint8_t((t.hpos ? 0x80 : 0) | (t.vpos ? 0x40 : 0) | (t.interlaced ? 0x20 : 0));
    struct {
        uint16_t reg, value;
    } regs[] = {
        {0x200C, uint16_t(flags << 8 | t.ha)},
        {0x200E, uint16_t(t.va / fields)},
        {0x2026, t.ht},
        {0x2028, t.hfp},
        {0x202A, t.hs},
        {0x202C, t.hbp},
        {0x202E, uint16_t(t.vt * 2 / fields)},
        {0x2032, uint16_t(t.vfp * 2 + half)},
        {0x2036, uint16_t(t.vs * 2)},
        {0x203A, uint16_t(t.vbp * 2 + half)},
    };
    for (const auto &r : regs) drive16(c, r.reg, on ? r.value : 0);
}

void presentLanes(int c, const Source &s) {
    bool done = s.tmds && (s.lanes == Lanes::Good || s.lanes == Lanes::Weak);
    Eye eye = s.lanes == Lanes::Weak ? kWeakEye : kGoodEye;
    for (uint16_t page = 0x27; page <= 0x29; page++) {
        uint16_t base = uint16_t(page << 8);
        driveByte(c, uint16_t(base | 0x20), done ? 0x10 : 0x00);
        drive16(c, uint16_t(base | 0x92), done ? eye.raw : 0);
        driveByte(c, uint16_t(base | 0x96), done ? eye.width : 0);
        driveByte(c, uint16_t(base | 0x3A), 0);
    }
}

/* An InfoFrame's checksum: all its bytes sum to 0 modulo 256. */
void seal(uint8_t *p) {
    unsigned sum = 0;
    for (size_t k = 0; k < size_t(4 + p[2]); k++) sum += k == 3 ? 0 : p[k];
    p[3] = uint8_t(0x100 - (sum & 0xFF));
}

/* The AVI InfoFrame of the source's picture (CTA-861 field layout). */
void buildAvi(const Source &s, uint8_t *p) {
    memset(p, 0, kAviBytes);
    p[0] = 0x82;
    p[1] = 2;
    p[2] = 13;
    int col = s.colorimetry;
    if (col < 0) col = s.cs == 0 ? 0 : s.t.va >= 720 ? 2 : 1;          /* none, BT.709 or BT.601 */
    int m = s.format == 0 || s.format == 1 ? 1 : s.format_vic ? 2 : 0; /* 4:3, 16:9, none */
    p[4] = uint8_t(s.cs << 5);
    p[5] = uint8_t((col & 3) << 6 | m << 4 | 8); /* active format as the picture */
    p[6] = uint8_t(((col >> 2) & 7) << 4 | (s.cs == 0 ? s.range << 2 : 0));
    p[7] = uint8_t(s.vic >= 0 ? s.vic : s.format_vic);
    p[8] = uint8_t(s.cs != 0 && s.range == 2 ? 0x40 : 0); /* YQ: full range */
    seal(p);
}

void buildAudioIf(const Source &s, uint8_t *p) {
    memset(p, 0, kAudioIfBytes);
    p[0] = 0x84;
    p[1] = 1;
    p[2] = 10;
    p[4] = uint8_t(s.audio - 1); /* channel count */
    p[7] = kAllocations[s.audio];
    seal(p);
}

void driveRun(int c, uint16_t reg, const uint8_t *b, size_t n) {
    for (size_t k = 0; k < n; k++) driveByte(c, uint16_t(reg + k), b[k]);
}

/* A packet in the receiver's memory: the header at `header`, the rest
 * from `content`. */
void drivePacket(int c, uint16_t header, uint16_t content, const uint8_t *p, size_t n) {
    driveRun(c, header, p, 3);
    driveRun(c, content, p + 3, n - 3);
}

/* The packets an HDMI source sends while the receiver is locked. A new or
 * changed packet raises its event. */
void presentPackets(int c, Source &s, bool on) {
    uint8_t avi[kAviBytes];
    buildAvi(s, avi);
    if (on) {
        drivePacket(c, 0x24E0, 0x2400, avi, kAviBytes);
        if (!s.avi_on || memcmp(avi, s.avi, kAviBytes) != 0) gsv_model_raise(c, 0x0330, 0x01);
        memcpy(s.avi, avi, kAviBytes);
    }
    gsv_model_drive(c, 0x2219, 0x40, on ? 0x40 : 0);
    s.avi_on = on;

    bool audio = on && s.audio > 0;
    if (!audio && !s.audio_driven) return;
    uint8_t aif[kAudioIfBytes];
    buildAudioIf(s, aif);
    if (audio) {
        drivePacket(c, 0x24E3, 0x241C, aif, kAudioIfBytes);
        const Rate &r = kRates[s.rate];
        const uint8_t cs[5] = {0x00, 0x00, 0x00, r.code, kWordLength24}; /* linear PCM */
        bool cs_changed = gsv_model_peek(c, 0x2239) != r.code;
        driveRun(c, 0x2236, cs, sizeof cs);
        gsv_model_drive(c, 0x2009, 0x0F, uint8_t(r.n >> 16));
        driveByte(c, 0x200A, uint8_t(r.n >> 8));
        driveByte(c, 0x200B, uint8_t(r.n));
        if (!s.aif_on || memcmp(aif, s.aif, kAudioIfBytes) != 0) gsv_model_raise(c, 0x0330, 0x10);
        if (!s.aif_on || cs_changed) gsv_model_raise(c, 0x0337, 0x10); /* channel status */
        memcpy(s.aif, aif, kAudioIfBytes);
    }
    gsv_model_drive(c, 0x2204, 0x01, audio ? 0x01 : 0);           /* audio present */
    gsv_model_drive(c, 0x2218, 0x80, audio ? 0x80 : 0);           /* audio stream */
    gsv_model_drive(c, 0x2219, 0x84, audio ? 0x84 : 0);           /* audio IF, samples */
    gsv_model_drive(c, 0x2265, 0xBF, audio ? 0x80 | s.audio : 0); /* channel status, count */
    gsv_model_drive(c, 0x0334, 0x20, audio ? 0x20 : 0);           /* N received */
    s.aif_on = audio;
    s.audio_driven = true;
}

/* Drives the chip's registers from the source's state. */
void present(int c) {
    Source &s = g_src[c];
    if (!s.driven) return;
    bool tmds = s.plugged && (s.hpd || s.anyhpd);
    if (tmds && !s.tmds) s.tmds_pass = s.pass;
    s.tmds = tmds;
    bool locked = tmds && s.pass > s.tmds_pass;

    gsv_model_drive(c, 0x0310, 0x02, s.plugged ? 0x02 : 0);
    uint32_t count = tmds ? std::min<uint32_t>(tmdsKhz(s) * 5 / 1000, 0xFFF) : 0;
    gsv_model_drive(c, 0x0239, 0x0F, uint8_t(count >> 8));
    driveByte(c, 0x023A, uint8_t(count));
    gsv_model_drive(c, 0x022F, 0x07, 0);

    bool hdmi = locked && !s.dvi;
    bool layout = hdmi && s.audio > 2;
    gsv_model_drive(c, 0x2000, 0xBB,
                    uint8_t((locked ? 0x98 : 0) | (hdmi ? 0x20 : 0) | (layout ? 0x02 : 0)));
    uint8_t deep_code = s.deep == 30 ? 1 : s.deep == 36 ? 2 : 0;
    gsv_model_drive(c, 0x2003, 0x3F, uint8_t(tmds ? deep_code << 4 : 0));
    presentTiming(c, s, locked);

    if (locked != s.locked) {
        gsv_model_drive(c, 0x0338, 0x22, locked ? 0x22 : 0);
        gsv_model_raise(c, 0x0338, 0x11);
        s.locked = locked;
    }
    if (hdmi != s.hdmi) {
        gsv_model_drive(c, 0x0335, 0x20, hdmi ? 0x20 : 0);
        gsv_model_raise(c, 0x0335, 0x10);
        s.hdmi = hdmi;
    }
    presentLanes(c, s);
    presentPackets(c, s, hdmi);
}

std::string target(int c) {
    return "in" + std::to_string(c);
}

bool covers(uint16_t first, size_t n, uint16_t reg) {
    return reg >= first && size_t(reg - first) < n;
}

void onWrite(int c, uint16_t reg, const uint8_t *data, size_t n) {
    if (c >= kInputs) return;
    Source &s = g_src[c];
    bool changed = false;
    if (covers(reg, n, 0x2703) && data[0x2703 - reg] == 0x03) {
        /* A new equaliser run; one started before a source is plugged
         * finishes once TMDS flows. */
        if (sim_fault_hit(target(c).c_str(), "eq stuck"))
            s.lanes = Lanes::Stuck;
        else if (sim_fault_hit(target(c).c_str(), "eq weak"))
            s.lanes = Lanes::Weak;
        else
            s.lanes = Lanes::Good;
        changed = true;
    }
    if (!s.driven) return;
    if (covers(reg, n, 0x00BB)) {
        bool hpd = data[0x00BB - reg] & 1;
        if (s.hpd && !hpd && s.plugged) s.hpd_cycles++;
        changed = hpd != s.hpd;
        s.hpd = hpd;
    }
    if (covers(reg, n, 0x0311) && (data[0x0311 - reg] & 0x04))
        gsv_model_drive(c, 0x0311, 0x01, 0); /* PLL-unlock event cleared */
    if (changed) present(c);
}

void onPass(int c) {
    if (c >= kInputs || !g_src[c].driven) return;
    Source &s = g_src[c];
    s.pass++;
    if (s.locked && sim_faults_armed() && sim_fault_hit(target(c).c_str(), "pllunlock")) {
        gsv_model_drive(c, 0x0311, 0x01, 0x01);
        sim_log(target(c).c_str(), "TMDS PLL unlock (fault)");
    }
    if (s.tmds && !s.locked) present(c);
}

void startDriving(int c) {
    Source &s = g_src[c];
    s.driven = true;
    gsv_model_drive(c, 0x0311, 0x05, 0); /* event b0, its clear bit b2 reads 0 */
    s.hpd = gsv_model_peek(c, 0x00BB) & 1;
}

void onChipReset(int c) {
    if (c >= kInputs) return;
    Source &s = g_src[c];
    /* The power-on values released every driven bit; the hot-plug line
     * is low again. */
    s.driven = s.tmds = s.locked = s.hdmi = false;
    s.avi_on = s.aif_on = s.audio_driven = false;
    s.lanes = Lanes::None;
    if (s.plugged) {
        startDriving(c);
        present(c);
    }
}

void boardReset() {
    memset(g_src, 0, sizeof g_src);
}

/* ---- world ---- */

const char *const kForms =
    "source <0-4> plug <fmt>|custom <ha> <va> <ht> <vt> <hs> <hb> <vs> <vb> <MHz> [i] "
    "[dvi] [deep=24|30|36] [anyhpd] [cs=rgb|422|444|420] [audio=none|1-8] "
    "[rate=32|44.1|48|88.2|96|176.4|192] | unplug | "
    "dvi [on|off] | deep <24|30|36> | cs <rgb|422|444|420> | "
    "colorimetry <default|none|601|709|xvycc601|xvycc709|sycc601|opycc601|oprgb|bt2020c|bt2020> "
    "[default|limited|full] | vic <0-255|auto> | show";
const std::string kUsage = std::string("usage: ") + kForms;
const std::string kHelp =
    std::string(kForms) +
    ": the source on an HDMI input (fmt: a video format index of 0-2, 4, "
    "10, 12, 13, 17, 19, 29, 38, 39, 74, 76) and what its AVI InfoFrame "
    "says (colour space, colorimetry with quantisation range, VIC), with its audio (channels, "
    "the multi-channel layout above two, sample rate in kHz)";

const Format *findFormat(long long index) {
    for (const Format &f : kFormats) {
        if (f.index == index) return &f;
    }
    return nullptr;
}

bool parseDeep(const std::string &s, int *deep) {
    long long v;
    if (!sim_parse_num(s, &v) || (v != 24 && v != 30 && v != 36)) return false;
    *deep = int(v);
    return true;
}

/* "custom <ha> <va> <ht> <vt> <hs> <hb> <vs> <vb> <MHz> [i]" from a[k]. */
std::string parseCustom(const std::vector<std::string> &a, size_t *k, Timing *t) {
    if (a.size() < *k + 9) return kUsage;
    long long v[8];
    for (int i = 0; i < 8; i++) {
        if (!sim_parse_num(a[*k + i], &v[i]) || v[i] < 0 || v[i] > 8191) return kUsage;
    }
    char *end = nullptr;
    double mhz = strtod(a[*k + 8].c_str(), &end);
    if (!end || *end || mhz <= 0 || mhz > 1200) return kUsage;
    *k += 9;
    bool inter = *k < a.size() && a[*k] == "i";
    if (inter) ++*k;
    int fields = inter ? 2 : 1;
    long long hfp = v[2] - v[0] - v[4] - v[5];
    long long vfp = v[3] / fields - v[1] / fields - v[6] - v[7];
    if (hfp < 0 || vfp < 0) return "the sizes do not fit the totals";
    *t = Timing{uint16_t(v[0]),
                uint16_t(v[1]),
                uint16_t(v[2]),
                uint16_t(v[3]),
                uint16_t(hfp),
                uint16_t(v[4]),
                uint16_t(v[5]),
                uint16_t(vfp),
                uint16_t(v[6]),
                uint16_t(v[7]),
                uint32_t(mhz * 1000 + 0.5),
                inter,
                true,
                true};
    return "";
}

/* AVI colour space names, by the Y field. */
const char *const kSpaces[] = {"rgb", "422", "444", "420"};
bool parseSpace(const std::string &s, int *cs) {
    for (int k = 0; k < 4; k++) {
        if (s == kSpaces[k]) {
            *cs = k;
            return true;
        }
    }
    return false;
}

/* Colorimetry names and their C | EC << 2 codes. */
struct Colorimetry {
    const char *name;
    int code;
};
const Colorimetry kColorimetries[] = {
    {"default", -1},
    {"none", 0},
    {"601", 1},
    {"709", 2},
    {"xvycc601", 3},
    {"xvycc709", 3 | 1 << 2},
    {"sycc601", 3 | 2 << 2},
    {"opycc601", 3 | 3 << 2},
    {"oprgb", 3 | 4 << 2},
    {"bt2020c", 3 | 5 << 2},
    {"bt2020", 3 | 6 << 2},
};
const char *const kRanges[] = {"default", "limited", "full"};

std::string setColorimetry(Source &s, const std::vector<std::string> &a) {
    if (a.size() < 4 || a.size() > 5) return kUsage;
    int code = -2, range = 0;
    for (const Colorimetry &c : kColorimetries)
        if (a[3] == c.name) code = c.code;
    if (code == -2) return "no such colorimetry: " + a[3];
    if (a.size() == 5) {
        range = -1;
        for (int k = 0; k < 3; k++)
            if (a[4] == kRanges[k]) range = k;
        if (range < 0) return kUsage;
    }
    s.colorimetry = code;
    s.range = range;
    return "";
}

std::string colorimetryName(const Source &s) {
    for (const Colorimetry &c : kColorimetries)
        if (c.code == s.colorimetry) return c.name;
    return "?";
}

std::string plug(int c, const std::vector<std::string> &a) {
    Source next = g_src[c];
    size_t k = 3;
    if (a.size() <= k) return kUsage;
    if (a[k] == "custom") {
        k++;
        std::string err = parseCustom(a, &k, &next.t);
        if (!err.empty()) return err;
        next.format = -1;
    } else {
        long long index;
        const Format *f = sim_parse_num(a[k], &index) ? findFormat(index) : nullptr;
        if (!f) return "no such format: " + a[k];
        next.t = f->t;
        next.format = f->index;
        k++;
    }
    next.format_vic = next.format >= 0 ? findFormat(next.format)->vic : 0;
    next.dvi = false;
    next.deep = 24;
    next.anyhpd = false;
    next.cs = 0;
    next.colorimetry = -1;
    next.range = 0;
    next.vic = -1;
    next.audio = 0;
    next.rate = kRate48k;
    for (; k < a.size(); k++) {
        if (a[k] == "dvi")
            next.dvi = true;
        else if (a[k] == "anyhpd")
            next.anyhpd = true;
        else if (a[k].compare(0, 3, "cs=") == 0) {
            if (!parseSpace(a[k].substr(3), &next.cs)) return kUsage;
        } else if (a[k] == "audio=none")
            next.audio = 0;
        else if (a[k].size() == 7 && a[k].compare(0, 6, "audio=") == 0 && a[k][6] >= '1' &&
                 a[k][6] <= '8')
            next.audio = a[k][6] - '0';
        else if (a[k].compare(0, 5, "rate=") == 0) {
            next.rate = -1;
            for (int r = 0; r < int(sizeof kRates / sizeof kRates[0]); r++)
                if (a[k].substr(5) == kRates[r].name) next.rate = r;
            if (next.rate < 0) return kUsage;
        } else if (a[k].compare(0, 5, "deep=") != 0 || !parseDeep(a[k].substr(5), &next.deep))
            return kUsage;
    }
    next.plugged = true;
    /* A new signal: TMDS starts over and the receiver locks again. */
    next.tmds = false;
    g_src[c] = next;
    if (!g_src[c].driven) startDriving(c);
    present(c);
    /* Plugged between two passes: the receiver sees the new signal
     * unlocked for one pass before it locks. */
    if (g_src[c].tmds) g_src[c].tmds_pass = g_src[c].pass + 1;
    sim_log(target(c).c_str(), "plug %s%s deep %d", a[3].c_str(), next.dvi ? " dvi" : "",
            next.deep);
    return "";
}

void show(int c, std::string *out) {
    const Source &s = g_src[c];
    const Timing &t = s.t;
    auto kv = [&](const char *k, long long v) {
        *out += std::string(k) + "=" + std::to_string(v) + "\n";
    };
    kv("plugged", s.plugged);
    kv("format", s.plugged ? s.format : -1);
    kv("hactive", t.ha);
    kv("vactive", t.va);
    kv("htotal", t.ht);
    kv("vtotal", t.vt);
    kv("interlaced", t.interlaced);
    kv("clock_khz", t.khz);
    kv("dvi", s.dvi);
    kv("deep", s.deep);
    kv("tmds_mhz", s.tmds ? tmdsKhz(s) / 1000 : 0);
    kv("five_volt", s.plugged);
    kv("hpd", s.hpd);
    kv("hpd_cycles", s.hpd_cycles);
    kv("locked", s.locked);
    const char *lanes[] = {"none", "good", "weak", "stuck"};
    *out += std::string("eq=") + lanes[int(s.lanes)] + "\n";
    *out += std::string("cs=") + kSpaces[s.cs & 3] + "\n";
    *out += "colorimetry=" + colorimetryName(s) + "\n";
    *out += std::string("range=") + kRanges[s.range % 3] + "\n";
    kv("vic", s.vic >= 0 ? s.vic : s.format_vic);
    kv("audio", s.audio);
    *out += std::string("rate=") + kRates[s.rate].name + "\n";
    uint8_t avi[kAviBytes];
    buildAvi(s, avi);
    std::string hex;
    char b[4];
    for (uint8_t v : avi) {
        snprintf(b, sizeof b, hex.empty() ? "%02X" : " %02X", v);
        hex += b;
    }
    *out += "avi=" + hex + "\n";
    kv("avi_sent", s.avi_on);
}

std::string worldSource(const std::vector<std::string> &a, std::string *out) {
    long long c;
    if (a.size() < 3 || !sim_parse_num(a[1], &c) || c < 0 || c >= kInputs) return kUsage;
    int i = int(c);
    std::lock_guard<std::recursive_mutex> g(gsv_model_mutex());
    Source &s = g_src[i];
    const std::string &verb = a[2];
    if (verb == "plug") return plug(i, a);
    if (verb == "unplug") {
        s.plugged = false;
        present(i);
        sim_log(target(i).c_str(), "unplug");
        return "";
    }
    if (verb == "dvi") {
        if (a.size() > 4 || (a.size() == 4 && a[3] != "on" && a[3] != "off")) return kUsage;
        s.dvi = a.size() == 3 || a[3] == "on";
        present(i);
        sim_log(target(i).c_str(), "dvi %s", s.dvi ? "on" : "off");
        return "";
    }
    if (verb == "deep") {
        if (a.size() != 4 || !parseDeep(a[3], &s.deep)) return kUsage;
        present(i);
        sim_log(target(i).c_str(), "deep %d", s.deep);
        return "";
    }
    if (verb == "cs" || verb == "colorimetry" || verb == "vic") {
        if (!s.plugged) return "no source on input " + std::to_string(i);
        if (verb == "cs" && (a.size() != 4 || !parseSpace(a[3], &s.cs))) return kUsage;
        if (verb == "colorimetry") {
            std::string err = setColorimetry(s, a);
            if (!err.empty()) return err;
        }
        if (verb == "vic") {
            long long v;
            if (a.size() != 4) return kUsage;
            if (a[3] == "auto")
                s.vic = -1;
            else if (sim_parse_num(a[3], &v) && v >= 0 && v <= 255)
                s.vic = int(v);
            else
                return kUsage;
        }
        present(i);
        sim_log(target(i).c_str(), "%s %s", verb.c_str(), a[3].c_str());
        return "";
    }
    if (verb == "show") {
        show(i, out);
        return "";
    }
    return kUsage;
}

void registerModel() {
    gsv_model_on_write(onWrite);
    gsv_model_on_pass(onPass);
    gsv_model_on_chip_reset(onChipReset);
    gsv_model_on_board_reset(boardReset);
    sim_register_world("source", worldSource, kHelp.c_str());
    for (int c = 0; c < kInputs; c++)
        sim_register_faults(("in" + std::to_string(c)).c_str(),
                            "eq weak | eq stuck (the next equaliser runs) | pllunlock");
}
SIM_REGISTER(registerModel);

} // namespace
