/*
 * Geometry of the two video windows of a bus: PIP modes and presets, the
 * per-window layout presets, full screen, the quad layout and the feathered
 * split of window B; the media layouts of the picture planes; the detection
 * of which PIP preset the current rectangles match; and the bus copy and
 * exchange that bring the records in line with the FPGA after a take.
 *
 * PIP codes (MixSetting.pipMode): 0..9 presets, 16 window A only, 17 window
 * B only, 18 both (free layout), 19 none. A code without a meaning (10..15,
 * 20..255, from host bytes or view files) shows both windows and places
 * nothing. Rectangles follow the output's active size W x H.
 * Editing happens on the preview bus. Main thread only.
 */
#pragma once

#include "core/records.h"

#include <cstdint>

constexpr uint8_t PIP_PRESET_LAST = 9;
constexpr uint8_t PIP_A_ONLY = 16;
constexpr uint8_t PIP_B_ONLY = 17;
constexpr uint8_t PIP_BOTH = 18;
constexpr uint8_t PIP_NONE = 19;
constexpr uint8_t LAYOUT_FULL_SCREEN = 5;
constexpr uint8_t LAYOUT_SIDE_BY_SIDE = 6;
constexpr uint8_t MEDIA_LAYOUT_LAST = 4;

/* An output rectangle of a window or a plane. */
struct LayoutRect {
    int16_t x, y;
    uint16_t w, h;
};

/* Rectangles of windows A and B for preset `code` (1..9) at W x H; false for
 * a code that places nothing. */
bool Layout_GetPipPresetRects(uint8_t code, uint16_t W, uint16_t H, LayoutRect *a, LayoutRect *b);
/* Per-window layout preset at the current output size. */
LayoutRect getPresetRect(uint8_t preset);
/* New position of a plane of the given placement for media layout `mode`
 * (0..4) at W x H; a plane as large as the output goes to (0, 0) at W x H. */
LayoutRect computeMediaRect(uint8_t mode, LayoutRect plane, uint16_t W, uint16_t H);

uint8_t Live_IsWindowInPipMode(uint8_t bus, uint8_t w);
void setWindowsOnForPipMode(uint8_t code);
/* flags: bit 0 window A on, bit 1 window B on. */
uint8_t Live_PipModeFromFlags(uint8_t flags);
void applyPipPreset(uint8_t code);
void applyPipMode(uint8_t code);

uint8_t checkLayerPipMode(uint8_t code);
void updateCurPipMode();
void refreshPipState();
uint8_t Live_GetCurPipMode();
/* The PIP entry stores what it detected after applying a mode. */
void Live_SetCurPipMode(uint8_t code);
uint8_t Live_IsWindowFullScreen(uint8_t w);

void Live_SetLayout(uint8_t sel, uint8_t mode);
void setMediaLayout(uint8_t sel, uint8_t mode);
/* Output (0, 0, W, H) and the whole input as crop. `flag` has no effect;
 * a null window means PVW window w. */
void Live_SetWindowFullScreen(uint8_t w, uint8_t flag, uint8_t force, LayerSetting *window);
void Live_SetQuadLayout();

void setFeatherRegs(uint8_t bus);
void Live_SetFeatherOn(uint8_t on);
void Live_SetFeatherDirection(uint8_t d);
void Live_SetFeatherWidth(uint16_t px);
void Live_SetFeatherPosition(uint16_t percent);
uint8_t Live_GetFeatherOn();
uint8_t Live_GetFeatherDirection();
uint16_t Live_GetFeatherWidth();
uint16_t Live_GetFeatherPosition();

/* Direct mode: the preview bus over the programme bus. */
void copyPvwToPgm();
/* Preview mode: the two buses exchanged, with the views and selections. */
void swapPvwPgm();
/* After every take and T-bar transition. */
void finishTake();

/* Detection state back to start-up (tests). */
void Layout_ResetState();
