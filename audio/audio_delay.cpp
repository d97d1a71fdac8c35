/*
 * Delay and echo of the two delay ports. The FPGA's delay and echo enables
 * share one control register and each setter clears both first, so
 * switching one on always switches the other off.
 */
#include "audio/audio_delay.h"

#include "audio/audio.h"
#include "core/fpga.h"
#include "core/fpga_audio.h"
#include "core/fpga_regs.h"

#include <cstdio>

namespace {

/* Gains of the echo taps, loudest first. */
const uint8_t kEchoGain[AUDIO_ECHO_TAPS] = {153, 128, 102, 76, 51, 25};

} // namespace

void Audio_SetDelaySource(int p, int ch) {
    if (p < 0 || p >= AUDIO_DELAY_PORTS || ch < 0 || ch >= AUDIO_CHANNELS) return;
    Audio_Block()->delaySource[p] = uint8_t(ch);
    FPGA_AudioSetPortSource(uint8_t(p), uint8_t(ch));
}

int Audio_GetDelaySource(int p) {
    if (p < 0 || p >= AUDIO_DELAY_PORTS) return 255;
    return Audio_Block()->delaySource[p];
}

void Audio_SetAudioDelay(int p, uint32_t ms) {
    if (p < 0 || p >= AUDIO_DELAY_PORTS) return;
    if (ms > AUDIO_DELAY_MAX_MS) ms = AUDIO_DELAY_MAX_MS;
    Audio_Block()->channel[p].delayMs = ms;
    uint32_t samples = ms * AUDIO_SAMPLES_PER_MS;
    if (ms > 0) FPGA_AudioSetDelay(uint8_t(p), samples);
    FPGA_AudioSetDelayEnable(uint8_t(p), ms >= 1);
    printf("--%s--port=0x%x,delya=%d ms,value=%d\r\n", "Audio_SetAudioDelay", unsigned(p), int(ms),
           int(samples));
    Audio_SaveDeferred();
}

uint32_t Audio_GetAudioDelay(int p) {
    if (p < 0 || p >= AUDIO_DELAY_PORTS) return 0;
    return Audio_Block()->channel[p].delayMs;
}

uint32_t Audio_EchoTap(uint32_t t, int k) {
    uint32_t delay = ((t + 5u * uint32_t(k)) * AUDIO_SAMPLES_PER_MS) & 0xFFFFu;
    return uint32_t(kEchoGain[k]) << 16 | delay;
}

void Audio_SetEcho(int p, uint32_t t) {
    if (p < 0 || p >= AUDIO_DELAY_PORTS) return;
    Audio_Block()->channel[p].echoMs = t;
    if (t < 1) {
        FPGA_AudioSetEchoEnable(uint8_t(p), 0);
        return;
    }
    FPGA_AudioSetEchoEnable(uint8_t(p), 1);
    for (int k = 0; k < AUDIO_ECHO_TAPS; k++)
        FPGA_WriteReg(FPGA_AudioPortReg(uint8_t(p), uint8_t(FPGA_AUDIO_PORT_TAP + k)),
                      Audio_EchoTap(t, k));
}

uint32_t Audio_GetEcho(int p) {
    if (p < 0 || p >= AUDIO_DELAY_PORTS) return 0;
    return Audio_Block()->channel[p].echoMs;
}
