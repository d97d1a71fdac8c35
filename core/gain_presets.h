/*
 * The factory gain presets of the analog inputs. MIC1, MIC2 and LINE
 * (audio channels 6..8) pass through a codec whose gain presets differ
 * between the two audio boards; the factory defaults of the settings and
 * the audio mixer both read them, so the tables live below both.
 */
#pragma once

#include <cstdint>

enum {
    AUDIO_FIRST_ANALOG_CHANNEL = 6,
    AUDIO_ANALOG_CHANNELS = 3,
    AUDIO_GAIN_PRESETS = 5,
};

/* 1 for the channels that have a codec gain (6, 7, 8). */
int Audio_IsAnalogChannel(int ch);

/* The factory gain values of analog channel ch (6..8) on the audio board of
 * that version: AUDIO_GAIN_PRESETS bytes, or null for other channels. */
const uint8_t *Audio_GainPresetTable(uint32_t audio_board_version, int ch);
