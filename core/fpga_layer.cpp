/*
 * Mixing-layer and input-colour accessors. The chroma and luma keys share
 * one control register and one set of parameter registers: switching the
 * chroma key writes the control register whole (so it also ends a luma
 * key), the luma key touches only its own bit.
 */
#include "core/fpga_layer.h"

#include "core/fpga_regs.h"

#include <cstdio>

// Puts the layer in the address's high byte: layer 2 with register 0x0F gives 0x20F. The layer is
// not checked, and 0 would land among the global registers of block 0.
static FpgaRegAddr reg(uint8_t layer, uint8_t r) {
    return FPGA_LayerReg(layer, r);
}

// Read-modify-write, so the hold and interlace bits in the same register survive.
void FPGA_LayerSetEnable(uint8_t layer, int on) {
    FPGA_SetRegBits(reg(layer, FPGA_LAYER_CTRL), 1u << 0, on);
}

int FPGA_LayerGetEnable(uint8_t layer) {
    return int(FPGA_ReadReg(reg(layer, FPGA_LAYER_CTRL)) & 1u);
}

void FPGA_LayerSetCtrlBit1(uint8_t layer, int on) {
    FPGA_SetRegBits(reg(layer, FPGA_LAYER_CTRL), 1u << 1, on);
}

void FPGA_LayerSetInterlaced(uint8_t layer, int on) {
    FPGA_SetRegBits(reg(layer, FPGA_LAYER_CTRL), 1u << 8, on);
}

void FPGA_LayerSetCropPos(uint8_t layer, uint32_t value) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_CROP_POS), value);
}

// Replaces the whole register without reading it: 1920 x 1080 is passed as 0x07800438.
void FPGA_LayerSetCropSize(uint8_t layer, uint32_t value) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_CROP_SIZE), value);
}

void FPGA_LayerSetOutPos(uint8_t layer, uint32_t value) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_OUT_POS), value);
}

void FPGA_LayerSetOutSize(uint8_t layer, uint32_t value) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_OUT_SIZE), value);
}

// The mask drops the update-hold bit, which shares this register, so the result is 0 or 1.
int FPGA_LayerGetStable(uint8_t layer) {
    return int(FPGA_ReadReg(reg(layer, FPGA_LAYER_STATE)) & 1u);
}

void FPGA_LayerSetUpdateHold(uint8_t layer, int on) {
    FPGA_SetRegBits(reg(layer, FPGA_LAYER_STATE), 1u << 1, on);
}

void FPGA_LayerSetBorder(uint8_t layer, uint32_t value) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_BORDER), value);
}

void FPGA_LayerSetAlpha(uint8_t layer, uint32_t alpha) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_ALPHA), alpha);
}

// A plain write: turning chroma on over an active luma key takes the register from 2 to 1.
void FPGA_LayerSetChromaKey(uint8_t layer, int on) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_KEY_CTRL), on ? 1u : 0u);
}

void FPGA_LayerSetChromaColor(uint8_t layer, uint32_t value) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_CHROMA_COLOR), value);
}

// Luma parameter A uses this same address, so the last writer wins; load the parameters again when
// changing the kind of key.
void FPGA_LayerSetChromaParamA(uint8_t layer, uint32_t value) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_KEY_PARAM_A), value);
}

void FPGA_LayerSetChromaParamB(uint8_t layer, uint32_t value) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_KEY_PARAM_A + 1), value);
}

void FPGA_LayerSetChromaParamC(uint8_t layer, uint32_t value) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_KEY_PARAM_A + 2), value);
}

// Keeps the chroma bit as read: with chroma on, the register goes from 1 to 3. Switch chroma off
// first if luma is to run alone.
void FPGA_LayerSetLumaKey(uint8_t layer, int on) {
    FPGA_SetRegBits(reg(layer, FPGA_LAYER_KEY_CTRL), 1u << 1, on);
}

void FPGA_LayerSetLumaParamA(uint8_t layer, uint32_t value) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_KEY_PARAM_A), value);
}

void FPGA_LayerSetLumaParamB(uint8_t layer, uint32_t value) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_KEY_PARAM_A + 1), value);
}

void FPGA_LayerSetLumaParamC(uint8_t layer, uint32_t value) {
    FPGA_WriteReg(reg(layer, FPGA_LAYER_KEY_PARAM_A + 2), value);
}

// Colour blocks start at block 1, so input 0 is switched at 0x140.
void FPGA_ColorSetEnable(uint8_t input, int on) {
    FPGA_SetRegBits(FPGA_ColorReg(input, 0x40), 1u << 0, on);
}

void FPGA_ColorSetCoef(uint8_t input, uint8_t index, uint32_t value) {
    // Index 12 ends at register 0x4D. Without this check, 200 would wrap in the 8-bit sum to 0x09,
    // a layer's border register.
    if (index > 12) {
        printf("FPGA_ColorSetCoef: no value %d\r\n", int(index));
        return;
    }
    FPGA_WriteReg(FPGA_ColorReg(input, uint8_t(0x41 + index)), value);
}
