/*
 * Overlay windows of the FPGA: 16 one-bit bitmaps, each shown in one of
 * the palette's colour indexes at a rectangle.
 */
#pragma once

#include <cstdint>

struct FpgaOsdRect {
    int16_t x, y;
    uint16_t w, h;
};

void FPGA_OsdWinSetEnable(uint8_t window, int on);
int FPGA_OsdWinGetEnable(uint8_t window);
/* Set while the bitmap words are written. */
void FPGA_OsdWinSetLoad(uint8_t window, int on);
void FPGA_OsdWinSetColor(uint8_t window, uint8_t index); /* 0..7 */
void FPGA_OsdWinSetLevel(uint8_t window, uint8_t level);
void FPGA_OsdWinSetRect(uint8_t window, const FpgaOsdRect *rect);
void FPGA_OsdWinWriteData(uint8_t window, uint32_t word);
