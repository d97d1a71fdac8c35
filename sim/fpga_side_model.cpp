/*
 * The FPGA side of the HDMI chips' parallel ports, on top of the bridge
 * model's register files.
 *
 * Output chips (5, 6): the FPGA sends the programme picture into the
 * parallel input once it is out of reset with its output timing set
 * (register 0x081 non-zero). The parallel PLL (06:8C b7, 06:9B b3) and the
 * timing lock (03:3F b1, b0) follow it; both drop for two passes when the
 * picture's clock or timing changes (an output format change), and the
 * timing lock drops for two passes when mixcore reprograms the parallel
 * input (14:00 b1 falls). The transmitter's PLL (02:8C b7, 02:9B b3) locks
 * while the parallel input has timing. The clock counters (06:90-92 and,
 * while 01:05 b0-2 selects the parallel input, 02:90-92) read the pixel
 * clock from the clock generator's model in whole MHz (times the pixel
 * repetition set at 40:23 b4-5 on the transmitter's), shifted up by 8,
 * with a divider of 1 (02:8C b0-4) and a multiplier of 5 (02:8D-8E) over a
 * window of 5 (02:EC b0-2 = 0), so the transmitter recovers the clock.
 *
 * Input chips (0-4): the parallel PLL towards the FPGA (06:8C b7) locks
 * while the receiver is locked to its source.
 *
 * Fault (`fail out<j> txpll`, one per pass): the transmitter's PLL reads
 * unlocked for that pass.
 */
#include "sim/fpga_model.h"
#include "sim/gsv_model.h"
#include "sim/idt5901_model.h"
#include "sim/sim.h"

#include <cstring>
#include <string>

namespace {

const int kInputs = 5;
const int kOutputs = 2;
const int kFirstOutput = 5;
const uint16_t kFpgaReset = 0x002;
const uint16_t kFpgaHtotal = 0x081;
const int kDropPasses = 2;

struct Side {
    uint32_t seen_mhz; /* the picture last seen, to notice a change */
    uint32_t seen_htotal;
    int pll_drop; /* passes left with the PLL down */
    int timing_drop;
    bool txpll_fault; /* this pass */
    bool par_on;      /* 14:00 b1 as mixcore left it */
};
Side g_side[kOutputs];

int outputOf(int chip) {
    return chip >= kFirstOutput && chip < kFirstOutput + kOutputs ? chip - kFirstOutput : -1;
}

void drive24(int c, uint16_t reg, uint32_t v) {
    gsv_model_drive(c, reg, 0x03, uint8_t(v >> 16));
    gsv_model_drive(c, uint16_t(reg + 1), 0xFF, uint8_t(v >> 8));
    gsv_model_drive(c, uint16_t(reg + 2), 0xFF, uint8_t(v));
}

void presentOutput(int j) {
    Side &s = g_side[j];
    int c = kFirstOutput + j;
    bool sending = (fpga_model_peek(kFpgaReset) & 1) == 0 && fpga_model_peek(kFpgaHtotal) != 0;
    uint32_t mhz = sending ? uint32_t(sim_clock_video_hz(0) / 1000000) : 0;
    bool pll = sending && s.pll_drop == 0;
    bool timing = pll && s.timing_drop == 0;
    bool tx = timing && !s.txpll_fault;

    gsv_model_drive(c, 0x068C, 0x80, pll ? 0x80 : 0);
    gsv_model_drive(c, 0x069B, 0x08, pll ? 0x08 : 0);
    drive24(c, 0x0690, sending ? mhz << 8 : 0);
    gsv_model_drive(c, 0x033F, 0x03, timing ? 0x03 : 0);

    gsv_model_drive(c, 0x028C, 0x9F, uint8_t((tx ? 0x80 : 0) | 0x01));
    gsv_model_drive(c, 0x029B, 0x08, tx ? 0x08 : 0);
    bool from_par = (gsv_model_peek(c, 0x0105) & 0x07) == 3;
    /* The transmitter counts its TMDS clock: repeated pixels (40:23 b4-5)
     * double it. */
    uint32_t tmds = mhz * (1 + ((gsv_model_peek(c, 0x4023) >> 4) & 3));
    drive24(c, 0x0290, sending && from_par ? tmds << 8 : 0);
    gsv_model_drive(c, 0x028D, 0x07, 0x00);
    gsv_model_drive(c, 0x028E, 0xFF, 0x05);
    gsv_model_drive(c, 0x02EC, 0x07, 0x00);
}

void presentInput(int c) {
    bool locked = (gsv_model_peek(c, 0x2000) & 0x98) == 0x98;
    gsv_model_drive(c, 0x068C, 0x80, locked ? 0x80 : 0);
}

void onPass(int chip) {
    if (chip < kInputs) {
        presentInput(chip);
        return;
    }
    int j = outputOf(chip);
    if (j < 0) return;
    Side &s = g_side[j];
    if (s.pll_drop > 0) s.pll_drop--;
    if (s.timing_drop > 0) s.timing_drop--;
    /* A new picture from the FPGA: its PLL has to lock again. */
    uint32_t mhz = uint32_t(sim_clock_video_hz(0) / 1000000);
    uint32_t htotal = fpga_model_peek(kFpgaHtotal);
    if (mhz != s.seen_mhz || htotal != s.seen_htotal) {
        if (s.seen_htotal != 0) {
            s.pll_drop = s.timing_drop = kDropPasses;
            sim_log(("out" + std::to_string(j)).c_str(), "picture %u MHz, htotal %u: PLL relocks",
                    mhz, htotal);
        }
        s.seen_mhz = mhz;
        s.seen_htotal = htotal;
    }
    static const char *const kTarget[kOutputs] = {"out0", "out1"};
    s.txpll_fault = sim_faults_armed() && sim_fault_hit(kTarget[j], "txpll");
    presentOutput(j);
}

bool covers(uint16_t first, size_t n, uint16_t reg) {
    return reg >= first && size_t(reg - first) < n;
}

void onWrite(int chip, uint16_t reg, const uint8_t *data, size_t n) {
    int j = outputOf(chip);
    if (j < 0) return;
    Side &s = g_side[j];
    bool changed = covers(reg, n, 0x0105) || covers(reg, n, 0x4023);
    if (covers(reg, n, 0x1400)) {
        bool on = data[0x1400 - reg] & 0x02;
        if (s.par_on && !on) s.timing_drop = kDropPasses;
        s.par_on = on;
        changed = true;
    }
    if (changed) presentOutput(j);
}

void onChipReset(int chip) {
    if (chip < kInputs) {
        presentInput(chip);
        return;
    }
    int j = outputOf(chip);
    if (j < 0) return;
    g_side[j].par_on = false;
    g_side[j].pll_drop = g_side[j].timing_drop = 0;
    presentOutput(j);
}

void boardReset() {
    memset(g_side, 0, sizeof g_side);
}

void registerModel() {
    gsv_model_on_write(onWrite);
    gsv_model_on_pass(onPass);
    gsv_model_on_chip_reset(onChipReset);
    gsv_model_on_board_reset(boardReset);
}
SIM_REGISTER(registerModel);

} // namespace
