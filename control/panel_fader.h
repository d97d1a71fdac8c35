/*
 * Front-panel faders to audio volumes. The two panel models wire their
 * faders to different channels, and fader 4 is shared between two channels
 * by the fader shift flag.
 */
#pragma once

#include <cstdint>

enum { PANEL_FADER_FIRST = 1, PANEL_FADER_LAST = 10 };

/* The volume index (0..8 channels, 9 and 10 buses 0 and 1) that a fader
 * channel drives on this board and with this shift; -1 for none (channel 0
 * is the T-bar's converter). */
int Panel_FaderTarget(uint32_t channel, uint32_t main_board_version, uint32_t shift);
/* A 10-bit fader value as a volume: 0..1023 -> 0..99, 1024 -> 100. */
uint32_t Panel_FaderVolume(uint32_t value);
/* Fader to volume on the current board. */
void Audio_OnFader(uint32_t channel, uint32_t value);

/* Any non-zero flag is stored as 1: a shift of 2 would select neither
 * channel of fader 4. */
void Audio_SetFaderShift(uint32_t flag);
uint8_t Audio_GetFaderShift();
void Panel_ResetFaders();
