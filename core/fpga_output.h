/*
 * Output routing in the FPGA: which source each output shows, the direct
 * input paths, quad view, output holds and the fade-to-black levels.
 */
#pragma once

#include <cstdint>

/* Unit 0 shows `input` directly on output 1, unit 1 on output 0. */
void FPGA_SetDirectInput(uint8_t unit, int on, uint8_t input);
/* Output 0..3 takes source code 0..3. */
void FPGA_SetOutputSource(uint8_t output, uint8_t code);
void FPGA_SetQuadView(int on);
void FPGA_SetOutputHold(uint8_t output, int on);
void FPGA_SetOutputCtrlBit24(int on);
/* Output 0 or 1: 0 (clear) .. 256 (black). */
void FPGA_SetFtbAlpha(uint8_t output, uint32_t level);
