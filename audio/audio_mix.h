/*
 * The rules that turn the audio state into the FPGA's mix: the gain factor
 * formulas, each bus's mix mask (audio-follows-video over the bus windows
 * and the HDMI-audio switch), the bus that each output port hears, the
 * monitor selection of output port 2, the power-on set-up, and the
 * re-application of the mix after the program changed (Audio_SetDirty,
 * then Audio_Poll from the periodic tasks within 100 ms).
 */
#pragma once

#include <cstdint>

/* Factor of channel 0..8 from its volume and on flag: 0..256 (0 for other
 * channels). */
uint32_t Audio_ChannelFactor(int ch);
/* Factor of bus b: 128 at volume 50, 256 at 100. */
uint32_t Audio_BusFactor(int b);

/* The bus that output port `port` takes: 0 -> 0, 1 -> 1, 2 -> the monitor
 * selection, 3 -> 1, 4 -> 0, 5 -> 1, any other -> 0. */
int Audio_PortBus(int port);
/* The mix mask to write for bus b. */
uint16_t Audio_GetOutputSource(int b);
/* Routes the port to its bus and writes that bus's mask. */
void Audio_SetPortMix(int port, uint16_t mask);
/* Writes bus b's mix (its mask from Audio_GetOutputSource). */
void Audio_WriteBusMix(int b);
/* The mixes of buses 0 and 1 again (an input's signal changed). */
void Audio_RefreshMix();

/* The bus that output port 2 takes: 0, 1 or 2 (stored in the settings). */
void Audio_SetMonitorSelect(int v);
int Audio_GetMonitorSelect();

/* Writes the mixes, bus volumes, delay sources and delays again. */
void Audio_ReapplyAll();
/* Writes the hardware from the stored state at power-on (the Bluetooth
 * module's sequence included); the buses stay silent until the first
 * re-apply. */
void Audio_PowerOnSetup();
/* The program changed: re-apply the mix at the next poll. */
void Audio_SetDirty();
int Audio_IsDirty();
/* Periodic task: at most every 100 ms, re-apply and save when dirty. */
void Audio_Poll();

/* Back to the start-up state (tests). */
void Audio_ResetState();
