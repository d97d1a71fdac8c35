/*
 * The FPGA's mixing layers: which layer shows a plane of a bus (the
 * ping-pong map), the crosspoint that feeds a mixing layer from an input,
 * switching a layer on and off with or without an alpha fade, and the
 * programming of one window into one layer (crop, placement, scaler, the
 * idle wait and the update hold). Also the small helpers for alpha, borders
 * and the multiview tile layers.
 *
 * Each plane of a bus exists twice in the FPGA; the ping-pong bit (global
 * register 0x011 bit 1) says which copy is on programme, and the FPGA
 * toggles it after every completed transition. UserSetting.pingPong mirrors
 * it. Main thread only; the register traffic takes no lock.
 */
#pragma once

#include "core/fpga.h"
#include "core/records.h"

#include <cstdint>

/* Layer registers beyond those of the accessor family (layer L: L << 8 | r). */
enum {
    LAYER_REG_SPLIT = 0x06,     /* feathered split: mode and softness */
    LAYER_REG_SPLIT_POS = 0x07, /* end << 16 | start */
    LAYER_REG_SCALER_CROP_POS = 0x15,
    LAYER_REG_SCALER_CROP_SIZE = 0x16,
    LAYER_REG_SCALER_OUT_POS = 0x17,
    LAYER_REG_SCALER_OUT_SIZE = 0x18,
    LAYER_REG_SCALER_SIZE = 0x19,
    LAYER_REG_SCALER_STEP_V = 0x1A,
    LAYER_REG_SCALER_STEP_H = 0x1B,
    LAYER_REG_SCALER_RATIO_V = 0x1C,
    LAYER_REG_SCALER_RATIO_H = 0x1D,
    LAYER_REG_TILE_RAM_BASE = 0x1E,
    LAYER_REG_SCALER_WIDTH_CODE = 0x1F, /* scaled width in units of 21 (20 interlaced) */
};

enum {
    LAYER_ALPHA_OPAQUE = 256,
    LAYER_IDLE_POLLS = 100,
};

/* The ping-pong bit read from the FPGA; the mirror follows it. */
uint8_t Live_ReadPingPong();

/* Layer of window w (0 A, 1 B) of a bus, after reading the ping-pong bit. */
uint8_t Layer_GetPvwFpgaLayer(uint8_t w);
uint8_t Layer_GetPgmFpgaLayer(uint8_t w);
/* The same from the mirror, without a read. */
uint8_t Layer_PvwLayerFromMirror(uint8_t w);
uint8_t Layer_PgmLayerFromMirror(uint8_t w);
/* Crosspoint field (0..3) of a window's layer, from the mirror. */
uint8_t Layer_PvwFieldFromMirror(uint8_t w);
uint8_t Layer_PgmFieldFromMirror(uint8_t w);

void Layer_SetAlpha(uint8_t layer, uint32_t alpha);
/* Steps of 3 from `from` toward `to`, 1 ms apart, then `to` itself. */
void Layer_RampAlpha(uint8_t layer, uint32_t from, uint32_t to);
/* Any layer on with an alpha ramp up from 0, or off after a ramp down to 0.
 * 0 when it already was in that state (nothing written), else 1. */
int Layer_FadeOnOff(uint8_t layer, uint8_t on);
/* Mixing layer 8 + (v mod 6). 0 when it already was in that state (nothing
 * written), else 1. A layer switched on without fade is made opaque first. */
int Layer_SetMixLayerOnOff(uint8_t v, uint8_t on, uint8_t fade);
/* Crosspoint field (n & 3) := input mod 5. */
void Layer_SetMixInput(uint8_t n, uint8_t input);
uint8_t Layer_GetMixInput(uint8_t n);

/* Register 0 bit 1: held while a window's input and geometry change. */
void Layer_SetCtrlBit1(uint8_t layer, uint8_t on);

void Layer_SetBorder(uint8_t layer, uint8_t on, uint8_t colour, uint8_t width);
/* Borders of layers w + 8 and w + 10 off. */
void Layer_ClearWindowBorders(uint8_t w);

/* Multiview tile pages 1..7. */
void Layer_SetTileOn(uint8_t v, uint8_t on);
uint8_t Layer_GetTileOn(uint8_t v);
void Layer_SetTileRamBase(uint8_t v, uint32_t base);

/* Waits for the layer's idle bit: at most LAYER_IDLE_POLLS polls, 2 ms after
 * each busy one; then goes on regardless. 1 idle, 0 timed out. */
int Layer_WaitIdle(uint8_t layer);
/* A window into a layer: crop clamped to the input (written back into the
 * window), scaled by the input's format class, idle wait, update hold
 * around the geometry and scaler registers. */
void Layer_ProgramWindow(uint8_t layer, LayerSetting *window);
/* Scaler registers from a window whose crop is already in layer units. */
void Layer_SetScaler(uint8_t layer, const LayerSetting *window);
void Layer_SetScalerProgressive(uint8_t layer, const LayerSetting *window);
/* A bus tile of the multiview: no clamp, no format class; a crop wider than
 * 2048 is halved in the window. */
void Layer_ProgramTile(uint8_t layer, LayerSetting *window);

/* Active size of an input, 0 without signal. A source outside the five
 * inputs counts as no signal, so no per-input record is read for it. */
uint16_t Layer_InputWidth(uint8_t source);
uint16_t Layer_InputHeight(uint8_t source);
