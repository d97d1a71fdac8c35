/*
 * The engine fixture and its stand-ins; see engine_fixture.h.
 */
#include "tests/video/engine_fixture.h"

#include "audio/audio_mix.h"
#include "core/fpga_regs.h"
#include "core/settings.h"
#include "tests/e2e/frames.h"
#include "tests/support/take_log.h"
#include "video/input_detect.h"
#include "video/media.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Gives engine tests a freshly set up board and a way to ask what the engine did since a chosen
// moment. SetUp opens the listeners, brings up the FPGA and settings, swaps in the recording
// picture planes and ends with Mark(), so its own traffic is not counted. Mark() notes positions
// in the register log and the text output and empties the recorded calls and the listeners. The
// query methods then read forward from there: register queries build on Writes(), log queries cut
// the output at markLog_, and plane calls come from g_doubles.
EngineDoubles g_doubles;

static void record(const char *fmt, int a = 0, int b = 0) {
    char text[64];
    snprintf(text, sizeof text, fmt, a, b);
    g_doubles.calls.push_back(text);
}

static const MediaPlanes kPlanes = {
    [](uint8_t bus, uint8_t force) { record("clip %d %d", bus, force); },
    [] { record("copy clip"); },
    [] { record("swap clip"); },
    [] { record("swap indexes"); },
    [](uint8_t, uint8_t) -> uint8_t { return g_doubles.mediaEnabled; },
    [](uint8_t, uint8_t) -> uint64_t {
        // Each value takes 16 bits: x lowest, then y, width, height. Going through uint16_t stops
        // a negative x from spreading its sign over the others: x = -1, y = 2 gives 0x0002FFFF in
        // the low half.
        return uint64_t(uint16_t(g_doubles.mediaX)) | uint64_t(uint16_t(g_doubles.mediaY)) << 16 |
               uint64_t(g_doubles.mediaW) << 32 | uint64_t(g_doubles.mediaH) << 48;
    },
    [](uint8_t bus, uint8_t kind, uint32_t position) {
        char text[64];
        // The position is unpacked as two signed halves, so 0x0002FFFF is recorded as "-1 2".
        snprintf(text, sizeof text, "position %d %d %d %d", bus, kind, int16_t(position),
                 int16_t(position >> 16));
        g_doubles.calls.push_back(text);
    },
};

uint16_t LayerAddr(uint8_t layer, uint8_t reg) {
    return uint16_t(layer << 8 | reg);
}

void EngineTest::SetUp() {
    SimTest::SetUp();
    listeners_.Open();
    // A fatal assertion in a called function returns from that function alone, so SetUp has to
    // look for it and stop here.
    if (HasFatalFailure()) return;
    FPGA_Init();
    LoadAllSettings();
    g_doubles = EngineDoubles{};
    AllInputs1080p();
    Media_SetPlanes(&kPlanes);
    Mark();
}

void EngineTest::TearDown() {
    listeners_.Close();
    FPGA_ResetState(); /* the link's descriptor is not left open after the last test */
    SimTest::TearDown();
}

void EngineTest::SetInput(uint8_t i, InputDouble in) {
    VideoFormatRecord *r = &GetUserSetting()->inputFormat[i];
    r->format = in.format;
    r->width = in.width;
    r->height = in.height;
    EXPECT_EQ(getInputFormatClass(i), in.formatClass) << "format " << int(in.format);
}

void EngineTest::AllInputs1080p() {
    for (uint8_t i = 0; i < INPUT_COUNT; i++) SetInput(i, InputDouble{1920, 1080, 10, 0});
}

std::vector<FpgaWrite> EngineTest::Writes() {
    std::vector<FpgaWrite> out;
    // Writes flagged as world are dropped here, so the queries built on this one do not see them
    // either.
    for (const FpgaWrite &w : fpga_model_writes_since(mark_))
        if (!w.world) out.push_back(w);
    return out;
}

std::vector<std::pair<uint16_t, uint32_t>> EngineTest::Pairs(int layer) {
    std::vector<std::pair<uint16_t, uint32_t>> out;
    for (const FpgaWrite &w : Writes())
        if (layer < 0 || (w.addr >> 8) == layer) out.emplace_back(w.addr, w.value);
    return out;
}

std::vector<uint32_t> EngineTest::ValuesOf(uint16_t addr) {
    std::vector<uint32_t> out;
    for (const FpgaWrite &w : Writes())
        if (w.addr == addr) out.push_back(w.value);
    return out;
}

void EngineTest::Mark() {
    mark_ = sim_log_seq();
    markLog_ = Output().size();
    // The take bit's level is kept because TakeStrobes() needs to know whether the first write
    // after the mark is a rise.
    markTakeBit_ = fpga_model_peek(FPGA_REG_TRANS_CTRL) & FPGA_TRANS_TAKE_START;
    g_doubles.calls.clear();
    Audio_ResetState(); /* the dirty flag */
    if (listeners_.l1001) listeners_.l1001->Drain(0);
    if (listeners_.l1002) listeners_.l1002->Drain(0);
}

void EngineTest::RunTransition() {
    fpga_model_set_take(FpgaTakeMode::Now);
    uint32_t ctrl = fpga_model_peek(0x010);
    // Low, high, low gives bit 0 a rising edge whatever its level was. The other bits keep the
    // value read once above.
    fpga_model_world_write(0x010, ctrl & ~1u);
    fpga_model_world_write(0x010, ctrl | 1u);
    fpga_model_world_write(0x010, ctrl & ~1u);
}

void EngineTest::SetOutputSize(uint16_t w, uint16_t h) {
    GetUserSetting()->output[0].timing.width = w;
    GetUserSetting()->output[0].timing.height = h;
}

bool EngineTest::CalledWith(const std::string &call) {
    for (const std::string &c : g_doubles.calls)
        if (c == call) return true;
    return false;
}

static bool isBorder(const FpgaWrite &w) {
    // The page test keeps out a page 0 register whose low byte happens to equal the border
    // register's.
    return (w.addr & 0xFF) == FPGA_LAYER_BORDER && (w.addr >> 8) >= 1;
}

std::vector<FpgaWrite> EngineTest::WritesBesideBorders() {
    std::vector<FpgaWrite> out;
    for (const FpgaWrite &w : Writes())
        if (!isBorder(w)) out.push_back(w);
    return out;
}

bool EngineTest::BordersRedrawn() {
    /* The redraw sets every tile's border, pages 1..7, in order. */
    int tile = 1;
    // Looks for pages 1 to 7 as a subsequence: other writes and repeats in between are ignored.
    // Pages 1, 1, 2 to 7 pass; 1, 3, 2 and then 4 to 7 do not, as page 3 came too early. The last
    // condition advances the tile only after a match.
    for (const FpgaWrite &w : Writes())
        if (isBorder(w) && (w.addr >> 8) == tile && ++tile > 7) return true;
    return false;
}

bool EngineTest::ViewStored() {
    const ViewSetting &stored = GetUserSetting()->userView;
    return memcmp(stored.pvwLayer, GetViewSetting()->pvwLayer, sizeof stored.pvwLayer) == 0;
}

void EngineTest::StaleStoredView() {
    // XOR with a nonzero value is sure to change the byte, but a second call changes it back.
    GetUserSetting()->userView.pvwLayer[5].spare1[0] ^= 0x5A; /* read by nothing */
}

int EngineTest::TakeStrobes() {
    int n = 0;
    uint32_t before = markTakeBit_;
    for (const FpgaWrite &w : Writes()) {
        if (w.addr != FPGA_REG_TRANS_CTRL) continue;
        const uint32_t bit = w.value & FPGA_TRANS_TAKE_START;
        // Counts rises, not writes: bits 1, 1, 0, 1 after a low mark are two strobes, after a high
        // mark one.
        if (bit && !before) n++;
        before = bit;
    }
    return n;
}

std::vector<std::string> EngineTest::Notices() {
    std::vector<std::string> a = listeners_.l1001->Drain(0), b = listeners_.l1002->Drain(0), out;
    // One differing frame splits the whole list: all of the first listener's notices come first,
    // then all of the second's, even those both heard.
    if (a == b) {
        for (const std::string &frame : a) out.push_back(NoticeText(3, frame));
    } else {
        for (const std::string &frame : a) out.push_back(NoticeText(1, frame));
        for (const std::string &frame : b) out.push_back(NoticeText(2, frame));
    }
    return out;
}

bool EngineTest::Heard(const std::string &notice) {
    // Looking uses up the notices, so a second Heard() cannot find one that arrived before the
    // first. To check several, call Notices() once.
    std::vector<std::string> heard = Notices();
    return std::find(heard.begin(), heard.end(), notice) != heard.end();
}

std::vector<int> EngineTest::PipRequests() {
    std::string log = Output();
    // substr throws when its start lies past the end, so the mark is capped at the log's present
    // length.
    return PipModeRequests(log.substr(std::min(markLog_, log.size())));
}

std::vector<std::string> EngineTest::Takes() {
    std::string log = Output();
    return TakeEvents(log.substr(std::min(markLog_, log.size())));
}
