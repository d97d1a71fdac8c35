/*
 * The analog inputs' codec gain. MIC1, MIC2 and LINE (audio channels 6..8)
 * pass through a codec before they reach the FPGA; its gain is set through
 * the /dev/cs428 driver, one request per change. The factory gain presets
 * of each audio board are in core/gain_presets.h.
 */
#pragma once

#include "core/gain_presets.h"

#include <cstdint>

enum {
    AUDIO_CS428_SET_GAIN = 3, /* the driver's ioctl request number, a plain 3 */
};

/* The request the driver takes: the codec gain byte for one codec channel. */
struct __attribute__((packed)) AudioCodecGainRequest {
    uint8_t value;
    uint8_t reserved; /* 0 */
    uint8_t channel;  /* codec channel 1..3 (audio channels 6..8) */
};
static_assert(sizeof(AudioCodecGainRequest) == 3, "");

/* The byte the driver gets for a stored gain byte: below 128 unchanged,
 * with the top bit set (127 - g) mod 256. */
uint8_t Audio_CodecGainByte(uint8_t g);

/* One gain request to /dev/cs428 (opened and closed around it). Prints
 * "open failed" or "can't mute message" on failure. 0 ok, -1 failed. */
int Audio_SetCodecGain(uint8_t codec_channel, uint8_t gain);

/* Preset 0..4 of channel ch 0..8 (above 4 becomes 0), then the preset's
 * gain value goes to the codec. The getter gives 0 above channel 8. */
void Audio_SetGainPreset(int ch, int preset);
int Audio_GetGainPreset(int ch);
/* Gain value of the active preset of analog channel ch (6..8) := g, and to
 * the codec; the value stays stored when the request fails. The getter gives 0
 * for other channels. */
void Audio_SetAnalogGain(int ch, uint8_t g);
uint8_t Audio_GetAnalogGain(int ch);
