/*
 * Fixture for the window and layout engine: a fresh board with the FPGA up
 * and factory settings, and doubles behind the engine's hooks into modules
 * that are not built yet. The doubles give each input a scripted size,
 * format and class, and record every other call as a short text.
 */
#pragma once

#include "core/fpga.h"
#include "core/records.h"
#include "sim/fpga_model.h"
#include "tests/support/sim_fixture.h"

#include <string>
#include <utility>
#include <vector>

struct InputDouble {
    uint16_t width, height; /* 0 x 0: no signal */
    uint8_t format;
    uint8_t formatClass;
};

struct EngineDoubles {
    InputDouble input[INPUT_COUNT];
    int highestInputAsked = -1; /* highest input index any getter was asked for */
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
    void Mark();
    /* A completed transition: the FPGA toggles its ping-pong bit. */
    void RunTransition();
    void SetOutputSize(uint16_t w, uint16_t h);
    /* Every input 1920x1080p60, progressive. */
    void AllInputs1080p();
    bool CalledWith(const std::string &call);

    uint64_t mark_ = 0;
};

uint16_t LayerAddr(uint8_t layer, uint8_t reg);
