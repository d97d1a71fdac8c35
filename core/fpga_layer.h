/*
 * Mixing-layer registers of the FPGA (layer L: block L), and the colour
 * blocks of the inputs.
 */
#pragma once

#include <cstdint>

void FPGA_LayerSetEnable(uint8_t layer, int on);
int FPGA_LayerGetEnable(uint8_t layer);
void FPGA_LayerSetCtrlBit1(uint8_t layer, int on); /* held while the source changes */
void FPGA_LayerSetInterlaced(uint8_t layer, int on);
/* Packed x << 16 | y, or w << 16 | h. */
void FPGA_LayerSetCropPos(uint8_t layer, uint32_t value);
void FPGA_LayerSetCropSize(uint8_t layer, uint32_t value);
void FPGA_LayerSetOutPos(uint8_t layer, uint32_t value);
void FPGA_LayerSetOutSize(uint8_t layer, uint32_t value);
/* 1 when the layer is idle and may be reprogrammed. */
int FPGA_LayerGetStable(uint8_t layer);
void FPGA_LayerSetUpdateHold(uint8_t layer, int on);
void FPGA_LayerSetBorder(uint8_t layer, uint32_t value);
void FPGA_LayerSetAlpha(uint8_t layer, uint32_t alpha);
/* Writes the key control register whole: 1 chroma key on, 0 every key off. */
void FPGA_LayerSetChromaKey(uint8_t layer, int on);
void FPGA_LayerSetChromaColor(uint8_t layer, uint32_t value);
void FPGA_LayerSetChromaParamA(uint8_t layer, uint32_t value);
void FPGA_LayerSetChromaParamB(uint8_t layer, uint32_t value);
void FPGA_LayerSetChromaParamC(uint8_t layer, uint32_t value);
/* Only the luma bit of the key control register. */
void FPGA_LayerSetLumaKey(uint8_t layer, int on);
void FPGA_LayerSetLumaParamA(uint8_t layer, uint32_t value);
void FPGA_LayerSetLumaParamB(uint8_t layer, uint32_t value);
void FPGA_LayerSetLumaParamC(uint8_t layer, uint32_t value);

/* Colour adjustment of input 0..4: on/off, and value 0..12 (matrix row by
 * row, brightness, R, G, B offsets). */
void FPGA_ColorSetEnable(uint8_t input, int on);
void FPGA_ColorSetCoef(uint8_t input, uint8_t index, uint32_t value);
