/*
 * Transition register accessors. The FPGA starts a transition on a rising
 * take strobe outside manual mode, so every manual-mode write clears the
 * strobe, while a routing change must leave it as it is.
 */
#include "core/fpga_trans.h"

#include "core/fpga_regs.h"

#include <algorithm>

void FPGA_SetManualMode(int on) {
    uint32_t set = 0;
    if (on) {
        // The effect is read from the FPGA, so it must be set before manual mode is switched on; a
        // later effect change does not revise the mode bit.
        uint32_t effect = FPGA_ReadReg(FPGA_REG_EFFECT);
        set = effect == 5 || effect == 19 ? FPGA_TRANS_MANUAL_MIX : FPGA_TRANS_MANUAL_WIPE;
    }
    uint32_t clear =
        FPGA_TRANS_TAKE_START | (on ? 0 : FPGA_TRANS_MANUAL_MIX | FPGA_TRANS_MANUAL_WIPE);
    // One write drops the strobe and changes the mode bits together.
    FPGA_ModifyReg(FPGA_REG_TRANS_CTRL, clear, set);
}

// Code 0xA becomes 0xA00; bits above the low four are cut off so they cannot spill into
// neighbouring fields.
void FPGA_SetTransRouting(uint8_t code) {
    FPGA_ModifyReg(FPGA_REG_TRANS_CTRL, 0xFu << 8, uint32_t(code & 0xF) << 8);
}

// The strobe stays set until cleared, so a second start needs a 0 written first to make a new
// edge.
void FPGA_SetTakeStart(int on) {
    FPGA_SetRegBits(FPGA_REG_TRANS_CTRL, FPGA_TRANS_TAKE_START, on);
}

void FPGA_SetEffectMode(uint32_t code) {
    FPGA_WriteReg(FPGA_REG_EFFECT, code);
}

// 0 becomes 1 and 2000 becomes 1023.
static uint32_t stepClamp(uint32_t step) {
    return std::min<uint32_t>(std::max<uint32_t>(step, 1), 1023);
}

void FPGA_SetWipeStepH(uint32_t step) {
    FPGA_WriteReg(FPGA_REG_WIPE_STEP_H, stepClamp(step));
}

void FPGA_SetWipeStepV(uint32_t step) {
    FPGA_WriteReg(FPGA_REG_WIPE_STEP_V, stepClamp(step));
}

// Not clamped, unlike the wipe steps.
void FPGA_SetMixStep(uint32_t step) {
    FPGA_WriteReg(FPGA_REG_MIX_STEP, step);
}

void FPGA_SetManualMixLevel(uint32_t level) {
    FPGA_WriteReg(FPGA_REG_MANUAL_MIX, level);
}

void FPGA_SetManualPosH(uint32_t pos) {
    FPGA_WriteReg(FPGA_REG_MANUAL_POS_H, pos);
}

void FPGA_SetManualPosV(uint32_t pos) {
    FPGA_WriteReg(FPGA_REG_MANUAL_POS_V, pos);
}

// Each window value is its own transfer, so the FPGA briefly holds a mix of old and new ones.
void FPGA_SetEffectWindowX(uint32_t x) {
    FPGA_WriteReg(FPGA_REG_EFFECT_WIN_X, x);
}

void FPGA_SetEffectWindowY(uint32_t y) {
    FPGA_WriteReg(FPGA_REG_EFFECT_WIN_Y, y);
}

void FPGA_SetEffectWindowWidth(uint32_t width) {
    FPGA_WriteReg(FPGA_REG_EFFECT_WIN_W, width);
}

void FPGA_SetEffectWindowHeight(uint32_t height) {
    FPGA_WriteReg(FPGA_REG_EFFECT_WIN_H, height);
}
