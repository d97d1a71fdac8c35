/*
 * The two buses and their video windows. The preview bus (PVW, bus 0) is
 * the working ViewSetting, the programme bus (PGM, bus 1) lives in
 * UserSetting; each has six windows and one MixSetting block. Windows 0 and
 * 1 (A and B) are shown on the bus's two mixing layers, window 2 places the
 * background plane, windows 3..5 are only stored and carried along.
 *
 * The records are the truth; these operations validate a window against its
 * input, program it into the layer the ping-pong map gives, and switch that
 * layer on and off. Main thread only.
 */
#pragma once

#include "core/records.h"

#include <cstdint>

enum { BUS_PVW = 0, BUS_PGM = 1 };

/* The state of one bus. */
struct BusState {
    LayerSetting *window; /* six */
    MixSetting *mix;
};
BusState Live_GetBus(uint8_t bus); /* 0 PVW, anything else PGM */

uint8_t Live_GetPvwSource(uint8_t w);
uint8_t Live_GetPgmSource(uint8_t w);
uint8_t Live_GetPvwWindowOn(uint8_t w);
uint8_t Live_GetPgmWindowOn(uint8_t w);

/* Window w's layer on or off, from the ping-pong mirror. 0 when unchanged. */
int setPvwLayerOnOff(uint8_t w, uint8_t on, uint8_t fade);
int setPgmLayerOnOff(uint8_t w, uint8_t on, uint8_t fade);
/* Re-read the ping-pong bit; switching off first recomputes the background
 * clip of the bus. */
int setFpgaLayerOnOff_PST(uint8_t w, uint8_t on, uint8_t fade);
int setFpgaLayerOnOff_PGM(uint8_t w, uint8_t on, uint8_t fade);
/* Crosspoint field of the window's layer := input when it differs. The PGM
 * layer is switched off first (with `fade`): it is on air. */
void setPvwLayerInput(uint8_t w, uint8_t input);
void setPgmLayerInput(uint8_t w, uint8_t input, uint8_t fade);
void setPvwLayerCtrlBit1(uint8_t w, uint8_t on);
void setPgmLayerCtrlBit1(uint8_t w, uint8_t on);
void programPvwLayer(uint8_t w);
void programPgmLayer(uint8_t w);

void Live_SetPvwWindowOn(uint8_t w, uint8_t on, uint8_t fade);

/* Crop from the input's memory unless keepCrop; reset to the full input when
 * it does not fit; off when the input has no signal. */
void validateWindow(LayerSetting *window, uint8_t keepCrop);
void updatePvwWindow(uint8_t w, uint8_t keepCrop);
void updatePgmWindow(uint8_t w, uint8_t keepCrop);
void updatePvwWindows();
/* After an input change: validate and program, no on/off. */
void reapplyBusWindow(uint8_t bus, uint8_t w);
/* After an edit of one window by a command or a layout. */
void Live_ApplyWindow(uint8_t bus, uint8_t w);

/* A window 0/1 to select that the PVW PIP mode shows, if any. */
uint8_t Live_PickShownWindow(uint8_t preferred);
uint8_t Live_IsLayerSelected(uint8_t id);
uint8_t Live_GetPgmLayerSelected(uint8_t id);

/* Notifies both loopback listeners of the selected layer (117/27). */
void report_layer_selected(uint8_t layer);
/* One-shot timer: reports the current selected layer. */
void reportLayerSelectedTimer();
