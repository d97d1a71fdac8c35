/*
 * Transition registers of the FPGA (0x010..0x01F): the take strobe, manual
 * (T-bar) mode, routing code, effect, step rates, T-bar positions and the
 * transition window.
 */
#pragma once

#include <cstdint>

/* On: manual mix (bit 1) when the effect register holds 5 or 19, else
 * manual wipe (bit 2); off clears both. The take strobe is cleared either
 * way. */
void FPGA_SetManualMode(int on);
/* Routing code 0..15 in bits 8-11; the take strobe is kept. */
void FPGA_SetTransRouting(uint8_t code);
void FPGA_SetTakeStart(int on);
void FPGA_SetEffectMode(uint32_t code);
/* Wipe steps per frame, clamped to 1..1023. */
void FPGA_SetWipeStepH(uint32_t step);
void FPGA_SetWipeStepV(uint32_t step);
/* Mix step per frame, as given (the take engine computes it in range). */
void FPGA_SetMixStep(uint32_t step);
void FPGA_SetManualMixLevel(uint32_t level);
void FPGA_SetManualPosH(uint32_t pos);
void FPGA_SetManualPosV(uint32_t pos);
void FPGA_SetEffectWindowX(uint32_t x);
void FPGA_SetEffectWindowY(uint32_t y);
void FPGA_SetEffectWindowWidth(uint32_t width);
void FPGA_SetEffectWindowHeight(uint32_t height);
