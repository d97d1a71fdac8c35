/*
 * Output routing accessors: fields of the crosspoint (0x00C), the routing
 * register (0x00E) and the fade-to-black levels (0x009, 0x00A).
 *
 * Output numbers can come from a peer's request unchecked, so a number the
 * register has no field for is refused here rather than shifted into some
 * other field or register.
 */
#include "core/fpga_output.h"

#include "core/fpga_regs.h"

#include <cstdio>

void FPGA_SetDirectInput(uint8_t unit, int on, uint8_t input) {
    if (unit > 1) {
        printf("FPGA_SetDirectInput: no unit %d\r\n", int(unit));
        return;
    }
    uint32_t path = unit == 0 ? 1u << 16 : 1u << 17;
    if (!on) {
        FPGA_SetRegBits(FPGA_REG_OUT_ROUTING, path, 0);
        return;
    }
    /* The path first, then the input it shows. */
    FPGA_SetRegBits(FPGA_REG_OUT_ROUTING, path, 1);
    unsigned shift = unit == 0 ? 16 : 20;
    FPGA_ModifyReg(FPGA_REG_CROSSPOINT, 0xFu << shift, uint32_t(input & 0xF) << shift);
}

void FPGA_SetOutputSource(uint8_t output, uint8_t code) {
    if (output > 3) {
        printf("FPGA_SetOutputSource: no output %d\r\n", int(output));
        return;
    }
    unsigned shift = 2u * output;
    FPGA_ModifyReg(FPGA_REG_OUT_ROUTING, 3u << shift, uint32_t(code & 3) << shift);
}

void FPGA_SetQuadView(int on) {
    FPGA_SetRegBits(FPGA_REG_OUT_ROUTING, 1u << 8, on);
}

void FPGA_SetOutputHold(uint8_t output, int on) {
    if (output > 3) {
        printf("FPGA_SetOutputHold: no output %d\r\n", int(output));
        return;
    }
    FPGA_SetRegBits(FPGA_REG_OUT_ROUTING, 1u << (9 + output), on);
}

void FPGA_SetOutputCtrlBit24(int on) {
    FPGA_SetRegBits(FPGA_REG_OUT_ROUTING, 1u << 24, on);
}

void FPGA_SetFtbAlpha(uint8_t output, uint32_t level) {
    if (output > 1) {
        printf("FPGA_SetFtbAlpha: no output %d\r\n", int(output));
        return;
    }
    FPGA_WriteReg(FpgaRegAddr(FPGA_REG_FTB_LEVEL + output), level);
}
