/*
 * Overlay window accessors: the control register (show, load, colour,
 * level) and the three registers after it (data port, position, size).
 */
#include "core/fpga_osd.h"

#include "core/fpga_regs.h"

void FPGA_OsdWinSetEnable(uint8_t window, int on) {
    FPGA_SetRegBits(FPGA_OsdWinReg(window), 1u << 0, on);
}

int FPGA_OsdWinGetEnable(uint8_t window) {
    return int(FPGA_ReadReg(FPGA_OsdWinReg(window)) & 1u);
}

void FPGA_OsdWinSetLoad(uint8_t window, int on) {
    FPGA_SetRegBits(FPGA_OsdWinReg(window), 1u << 1, on);
}

void FPGA_OsdWinSetColor(uint8_t window, uint8_t index) {
    FPGA_ModifyReg(FPGA_OsdWinReg(window), 7u << 2, uint32_t(index & 7) << 2);
}

void FPGA_OsdWinSetLevel(uint8_t window, uint8_t level) {
    FPGA_ModifyReg(FPGA_OsdWinReg(window), 0xFFu << 8, uint32_t(level) << 8);
}

void FPGA_OsdWinSetRect(uint8_t window, const FpgaOsdRect *rect) {
    FpgaRegAddr base = FPGA_OsdWinReg(window);
    /* y is sign-extended into the low half and added, as the FPGA expects. */
    uint32_t pos = (uint32_t(uint16_t(rect->x)) << 16) + uint32_t(int32_t(rect->y));
    FPGA_WriteReg(FpgaRegAddr(base + 2), pos);
    FPGA_WriteReg(FpgaRegAddr(base + 3), uint32_t(rect->w) << 16 | rect->h);
}

void FPGA_OsdWinWriteData(uint8_t window, uint32_t word) {
    FPGA_WriteReg(FpgaRegAddr(FPGA_OsdWinReg(window) + 1), word);
}
