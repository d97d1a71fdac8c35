/*
 * The audio state as the rest of the program sets and reads it: volumes,
 * on flags, mix masks, the HDMI-audio switch and audio-follows-video per
 * bus, and the channel labels. The live state is the working view's
 * AudioBlock; every setter writes the FPGA at once and most arm the
 * deferred save, which copies the block into the stored view image 200 ms
 * after the last change.
 *
 * Numbering: source channels 0..8 (0-3 HDMI 1-4, 4 USB audio on main board
 * 1, 5 Bluetooth, 6 MIC1, 7 MIC2 on other main boards, 8 LINE), buses 0..2;
 * volumes and on flags use 0..11, channels first, then the buses.
 */
#pragma once

#include "core/records.h"

#include <cstdint>

enum {
    AUDIO_CHANNELS = 9,
    AUDIO_BUSES = 3,
    AUDIO_INDEXES = AUDIO_CHANNELS + AUDIO_BUSES, /* 0..11 */
    AUDIO_VOLUME_MAX = 100,
    AUDIO_AFV_CHANNELS = 4, /* the HDMI inputs */
    AUDIO_SPARE_COUNT = 3,
};

/* The live AudioBlock (the working view's). */
AudioBlock *Audio_Block();

/* Arms the deferred save (restarts the 200 ms when armed). */
void Audio_SaveDeferred();

/* n 0..8 a channel, 9..11 a bus; volumes are clamped to 0..100. Deferred
 * save. Above 11 ignored (the getter gives 0). */
void Audio_SetVolume(int n, int volume);
int Audio_GetVolume(int n);
void Audio_SetChannelVolume(int ch, int volume); /* ch 0..8 */
int Audio_GetChannelVolume(int ch);
void Audio_SetBusVolume(int b, int volume); /* bus b mod 3 */
int Audio_GetBusVolume(int b);

/* On flag (on & 1) of channel n 0..8 or bus n - 9, with its factor. */
void Audio_SetOn(int n, int on);
int Audio_GetOn(int n);
void Audio_ToggleChannel(int n); /* n 0..11, deferred save */
void Audio_ToggleBus(int b);

/* Bus b's stored mix mask (bit ch selects channel ch), then a re-apply. */
void Audio_SetBusMask(int b, uint16_t mask);
uint16_t Audio_GetBusMask(int b); /* bus b mod 3 */
void Audio_ToggleMixBit(int b, int ch);

/* HDMI-audio switch of bus b: on also sets mask bits 0-3, off clears them. */
void Audio_SetHdmiAudio(int b, int on);
void Audio_ToggleHdmiAudio(int b);
int Audio_GetHdmiAudio(int b);

/* Audio-follows-video of channel 0..3; marks the mix dirty. */
void Audio_SetAfv(int ch, int on);
void Audio_ToggleAfv(int ch);
int Audio_GetAfv(int ch);

/* Bytes only a host sets and reads: the three bytes kept beside the
 * monitor selection, and the volume bytes of channel records 9..11. Index
 * 0..2; above 2 ignored, and the getters give 0. */
void Audio_SetSpareByte(int i, uint8_t v);
int Audio_GetSpareByte(int i);
void Audio_SetSpareVolume(int i, uint8_t v);
int Audio_GetSpareVolume(int i);

/* The channel's label on this main board ("MIC1", " BT ", ...), or null for
 * a channel without one. */
const char *Audio_GetChannelLabel(int ch);
