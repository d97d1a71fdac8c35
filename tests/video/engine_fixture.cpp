/*
 * The engine fixture and its doubles; see engine_fixture.h.
 */
#include "tests/video/engine_fixture.h"

#include "core/settings.h"
#include "video/engine_hooks.h"

#include <cstdio>

EngineDoubles g_doubles;

static void record(const char *fmt, int a = 0, int b = 0) {
    char text[64];
    snprintf(text, sizeof text, fmt, a, b);
    g_doubles.calls.push_back(text);
}

static const InputDouble *inputAsked(uint8_t i) {
    if (int(i) > g_doubles.highestInputAsked) g_doubles.highestInputAsked = i;
    static const InputDouble kNone{};
    return i < INPUT_COUNT ? &g_doubles.input[i] : &kNone;
}

static const EngineHooks kDoubles = {
    [](uint8_t i) -> uint16_t { return inputAsked(i)->width; },
    [](uint8_t i) -> uint16_t { return inputAsked(i)->height; },
    [](uint8_t i) -> uint8_t { return inputAsked(i)->format; },
    [](uint8_t i) -> uint8_t { return inputAsked(i)->formatClass; },
    [](uint8_t bus, uint8_t arg) { record("clip %d %d", bus, arg); },
    [] { record("copy clip"); },
    [] { record("swap clip"); },
    [] { record("swap indexes"); },
    [](uint8_t, uint8_t) -> uint8_t { return g_doubles.mediaEnabled; },
    [](uint8_t, uint8_t, int16_t *x, int16_t *y, uint16_t *w, uint16_t *h) {
        *x = g_doubles.mediaX, *y = g_doubles.mediaY;
        *w = g_doubles.mediaW, *h = g_doubles.mediaH;
    },
    [](uint8_t bus, uint8_t kind, int16_t x, int16_t y) {
        char text[64];
        snprintf(text, sizeof text, "position %d %d %d %d", bus, kind, x, y);
        g_doubles.calls.push_back(text);
    },
    [](uint8_t refresh) -> int {
        record("apply %d", refresh);
        return 1;
    },
    [](uint8_t type) -> int {
        record("take %d", type);
        return 1;
    },
    [](uint8_t type) -> int {
        record("quick take %d", type);
        return 1;
    },
    [](uint8_t code) { record("pip %d", code); },
    [] { record("store view"); },
    [] { record("borders"); },
    [] { record("audio dirty"); },
    [](uint32_t dest, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6) {
        char text[64];
        snprintf(text, sizeof text, "notify %u %d %d %d %d %d", dest, b2, b3, b4, b5, b6);
        g_doubles.calls.push_back(text);
    },
};

uint16_t LayerAddr(uint8_t layer, uint8_t reg) {
    return uint16_t(layer << 8 | reg);
}

void EngineTest::SetUp() {
    SimTest::SetUp();
    FPGA_Init();
    LoadAllSettings();
    g_doubles = EngineDoubles{};
    AllInputs1080p();
    EngineHooks_Install(&kDoubles);
    Mark();
}

void EngineTest::TearDown() {
    FPGA_ResetState(); /* the link's descriptor is not left open after the last test */
    SimTest::TearDown();
}

void EngineTest::AllInputs1080p() {
    for (InputDouble &in : g_doubles.input) in = InputDouble{1920, 1080, 10, 0};
}

std::vector<FpgaWrite> EngineTest::Writes() {
    std::vector<FpgaWrite> out;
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
    g_doubles.calls.clear();
}

void EngineTest::RunTransition() {
    fpga_model_set_take(FpgaTakeMode::Now);
    uint32_t ctrl = fpga_model_peek(0x010);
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
