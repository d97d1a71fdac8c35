/*
 * Shared set-up of the audio tests: a fresh board with the FPGA up and the
 * factory settings loaded, on the main board version the test picks, and
 * helpers that read the FPGA model's registers.
 */
#pragma once

#include "core/fpga.h"
#include "core/settings.h"
#include "core/sys.h"
#include "sim/fpga_model.h"
#include "tests/support/sim_fixture.h"

class AudioTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        FPGA_Init();
        LoadAllSettings();
        SetMainBoardVersion(0);
    }
    static uint32_t Reg(uint16_t addr) { return fpga_model_peek(addr); }
    static uint32_t Factor(int unit) { return Reg(uint16_t((unit << 8) + 38)); }
    /* The 10-bit field of bus b in the mix register. */
    static uint32_t MixField(int b) { return (Reg(39) >> (10 * b)) & 0x3FF; }
    /* The 2-bit bus field of output port p in the routing register. */
    static uint32_t PortField(int p) {
        static const int shift[6] = {2, 0, 8, 10, 4, 6};
        return (Reg(37) >> shift[p]) & 3;
    }
    static void World(const char *line) {
        std::string a = sim_world_command(line);
        ASSERT_EQ(a.substr(a.rfind('\n', a.size() - 2) + 1, 2), "ok") << line << ": " << a;
    }
};
