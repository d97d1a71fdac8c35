/*
 * The analog inputs' codec gain through /dev/cs428. The device is opened
 * for each request and closed again whatever the driver answers, so a
 * failing driver never holds a descriptor and the next request starts
 * clean; a failure is reported and the caller keeps its stored value.
 */
#include "audio/audio_gain.h"

#include "board/board.h"
#include "audio/audio.h"
#include "core/records.h"

#include <cstdio>
#include <fcntl.h>

uint8_t Audio_CodecGainByte(uint8_t g) {
    return g < 128 ? g : uint8_t(127 - g);
}

int Audio_SetCodecGain(uint8_t codec_channel, uint8_t gain) {
    AudioCodecGainRequest req{Audio_CodecGainByte(gain), 0, codec_channel};
    int fd = board_open("/dev/cs428", O_RDWR);
    if (fd < 0) {
        printf("open failed\r\n");
        return -1;
    }
    int result = 0;
    if (board_ioctl(fd, AUDIO_CS428_SET_GAIN, &req) < 0) {
        printf("can't mute message\r\n");
        result = -1;
    }
    board_close(fd);
    return result;
}

/* A stored preset index outside 0..4 (a damaged record) reads as preset 0,
 * so it can never index past the five gain values. */
static uint8_t activePreset(const AudioChannel &c) {
    return c.gainPreset < AUDIO_GAIN_PRESETS ? c.gainPreset : 0;
}

void Audio_SetGainPreset(int ch, int preset) {
    if (ch < 0 || ch >= AUDIO_CHANNELS) return;
    if (preset < 0 || preset >= AUDIO_GAIN_PRESETS) preset = 0;
    AudioChannel &c = Audio_Block()->channel[ch];
    c.gainPreset = uint8_t(preset);
    Audio_SetAnalogGain(ch, uint8_t(c.gain[preset]));
}

int Audio_GetGainPreset(int ch) {
    if (ch < 0 || ch >= AUDIO_CHANNELS) return 0;
    return Audio_Block()->channel[ch].gainPreset;
}

void Audio_SetAnalogGain(int ch, uint8_t g) {
    if (!Audio_IsAnalogChannel(ch)) return;
    AudioChannel &c = Audio_Block()->channel[ch];
    c.gain[activePreset(c)] = g;
    Audio_SetCodecGain(uint8_t(ch - 5), g);
}

uint8_t Audio_GetAnalogGain(int ch) {
    if (!Audio_IsAnalogChannel(ch)) return 0;
    const AudioChannel &c = Audio_Block()->channel[ch];
    return uint8_t(c.gain[activePreset(c)]);
}
