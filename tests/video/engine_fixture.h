/*
 * Fixture for the window and layout engine: a fresh board with the FPGA up,
 * factory settings, every input's record holding a scripted size and
 * format, and the two loopback listeners bound. The engine's calls reach
 * their real modules but the picture planes' seven entries of media.h,
 * whose stand-ins record every call as a short text: the tests watch what
 * the engine asks of them (tests/video/media_fixture.h puts the planes
 * back).
 */
#pragma once

#include "core/fpga.h"
#include "core/records.h"
#include "sim/fpga_model.h"
#include "tests/support/listeners.h"
#include "tests/support/sim_fixture.h"

#include <string>
#include <utility>
#include <vector>

/* What an input's record says; formatClass is the class the test means the
 * format to have (1 interlaced, 2 3840x2160, 3 4096x2160, else 0). */
struct InputDouble {
    uint16_t width, height; /* 0 x 0: no signal */
    uint8_t format;
    uint8_t formatClass;
};

/* The stand-ins of the picture planes. */
struct EngineDoubles {
    uint8_t mediaEnabled = 0;
    int16_t mediaX = 0, mediaY = 0;
    uint16_t mediaW = 0, mediaH = 0;
    std::vector<std::string> calls;
};
extern EngineDoubles g_doubles;

class EngineTest : public SimTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    /* Register writes since the last Mark() (or SetUp). */
    std::vector<FpgaWrite> Writes();
    /* The same as (address, value) pairs, optionally only one layer's. */
    std::vector<std::pair<uint16_t, uint32_t>> Pairs(int layer = -1);
    std::vector<uint32_t> ValuesOf(uint16_t addr);
    /* Also forgets the recorded calls, the audio dirty flag and what the
     * listeners heard. */
    void Mark();
    /* A completed transition: the FPGA toggles its ping-pong bit. */
    void RunTransition();
    void SetOutputSize(uint16_t w, uint16_t h);
    /* Input i's record; the format's class must be the one given. */
    void SetInput(uint8_t i, InputDouble in);
    /* Every input 1920x1080p60, progressive. */
    void AllInputs1080p();
    bool CalledWith(const std::string &call);

    /* The effects of the engine's calls. */
    /* Writes since Mark() other than the border registers of any layer. */
    std::vector<FpgaWrite> WritesBesideBorders();
    /* The multiview tiles' borders were drawn again since Mark(). */
    bool BordersRedrawn();
    /* userView holds the working windows; StaleStoredView makes it differ. */
    bool ViewStored();
    void StaleStoredView();
    /* Take strobes (rising edges of the take start bit) since Mark(). */
    int TakeStrobes();
    /* Notifications heard since the last look, as
     * "notify <destination> b2 b3 b4 b5 b6" (3: both listeners heard it). */
    std::vector<std::string> Notices();
    /* One of the notifications heard since the last look is `notice`. */
    bool Heard(const std::string &notice);
    /* Takes and applies in mixcore's log since Mark() (tests/support/
     * take_log.h). */
    std::vector<std::string> Takes();
    /* The PIP codes asked of Live_SetPipMode since Mark(), from mixcore's
     * log. */
    std::vector<int> PipRequests();

    uint64_t mark_ = 0;
    size_t markLog_ = 0;
    uint32_t markTakeBit_ = 0;
    LoopbackListeners listeners_;
};

uint16_t LayerAddr(uint8_t layer, uint8_t reg);
