/*
 * The analog inputs' factory gain presets (see gain_presets.h).
 */
#include "core/gain_presets.h"

namespace {

/* Factory gain values of channels 6, 7 and 8; the second table is the one
 * of audio board 1. */
const uint8_t kGainPresets[2][AUDIO_ANALOG_CHANNELS][AUDIO_GAIN_PRESETS] = {
    {
        {0x89, 0x0A, 0x00, 0x00, 0x00},
        {0xB3, 0x9F, 0x00, 0x00, 0x00},
        {0x00, 0x00, 0x00, 0x00, 0x00},
    },
    {
        {0x8D, 0x06, 0x83, 0x83, 0x83},
        {0xAD, 0x99, 0x06, 0x06, 0x06},
        {0x06, 0x06, 0x06, 0x87, 0x06},
    },
};

} // namespace

int Audio_IsAnalogChannel(int ch) {
    return ch >= AUDIO_FIRST_ANALOG_CHANNEL &&
           ch < AUDIO_FIRST_ANALOG_CHANNEL + AUDIO_ANALOG_CHANNELS;
}

const uint8_t *Audio_GainPresetTable(uint32_t audio_board_version, int ch) {
    if (!Audio_IsAnalogChannel(ch)) return nullptr;
    return kGainPresets[audio_board_version == 1 ? 1 : 0][ch - AUDIO_FIRST_ANALOG_CHANNEL];
}
