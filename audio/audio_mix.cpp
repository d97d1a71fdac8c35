/*
 * From audio state to FPGA mix. The mix masks depend on what is on air
 * (audio-follows-video), so anything that changes the program marks the
 * mix dirty and the periodic poll writes it again; the poll runs at most
 * every 100 ms so a burst of takes costs one re-apply.
 */
#include "audio/audio_mix.h"

#include "audio/audio.h"
#include "audio/bt_audio.h"
#include "audio/audio_delay.h"
#include "audio/audio_fpga.h"
#include "audio/audio_gain.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"

#include <cstdio>

namespace {

uint8_t s_dirty;
uint32_t s_last_check;

/* 1 when channel ch is the source of window 0 or 1 of the bus and that
 * window is on (bus 0 the preview, bus 1 the program). */
int onAir(int bus, int ch) {
    for (uint8_t w = 0; w < 2; w++) {
        const LayerSetting *window = bus == 1 ? Live_GetPgmWindow(w) : Live_GetPvwWindow(w);
        if (window->on && window->source == ch) return 1;
    }
    return 0;
}

} // namespace

uint32_t Audio_ChannelFactor(int ch) {
    if (ch < 0 || ch >= AUDIO_CHANNELS) return 0;
    const AudioChannel &c = Audio_Block()->channel[ch];
    float v = float(c.volume * c.on);
    return uint32_t(256.0f * (v / 100.0f));
}

uint32_t Audio_BusFactor(int b) {
    const AudioBus &bus = Audio_Block()->bus[unsigned(b) % AUDIO_BUSES];
    uint16_t v = uint16_t(bus.volume * bus.on);
    if (v <= 50) return uint32_t(128.0 * (v / 50.0));
    return 128 + uint32_t(128.0 * ((v - 50) / 50.0));
}

int Audio_PortBus(int port) {
    switch (port) {
    case 1: return 1;
    case 2: {
        int m = GetUserSetting()->MonitorSelect;
        return m == 2 ? 2 : m == 1 ? 1 : 0;
    }
    case 3: return 1;
    case 5: return 1;
    default: return 0;
    }
}

uint16_t Audio_GetOutputSource(int b) {
    AudioBlock *a = Audio_Block();
    int bus = b;
    uint16_t mask;
    int hdmi;
    if (GetMainBoardVersion() == 1) {
        /* This board mixes every bus as the program bus. */
        mask = AUDIO_MIX_MASK_ALL;
        hdmi = 1;
        bus = 1;
    } else {
        mask = a->bus[unsigned(b) % AUDIO_BUSES].mixMask;
        hdmi = a->busHdmiAudio[unsigned(b) % AUDIO_BUSES];
    }
    printf("Audio_Mix[%d]=0x%x_%d,hdmi_on_off=%d\r\n", b, mask, mask, hdmi);
    if (bus == 0 || bus == 1) {
        for (int ch = 0; ch < AUDIO_AFV_CHANNELS; ch++) {
            if (!a->channel[ch].follow) continue;
            if (onAir(bus, ch))
                mask = uint16_t(mask | (1u << ch));
            else
                mask = uint16_t(mask & ~(1u << ch));
        }
        if (!hdmi) mask = uint16_t(mask & ~0xFu);
    }
    printf("Audio_GetOutputSource[%d]=0x%x_%d\r\n", b, mask, mask);
    return mask;
}

void Audio_SetPortMix(int port, uint16_t mask) {
    int bus = Audio_PortBus(port);
    Audio_RoutePort(port, bus);
    Audio_MixChannels(bus, mask);
}

void Audio_WriteBusMix(int b) {
    if (b < 0 || b >= AUDIO_BUSES) return;
    /* Port b carries bus b, except port 2 when the monitor takes another
     * bus: bus 2's mask then goes to bus 2's own field, never into the mix
     * of the bus the monitor hears. */
    Audio_RoutePort(b, Audio_PortBus(b));
    Audio_MixChannels(b, Audio_GetOutputSource(b));
}

void Audio_RefreshMix() {
    Audio_WriteBusMix(0);
    Audio_WriteBusMix(1);
}

void Audio_SetMonitorSelect(int v) {
    GetUserSetting()->MonitorSelect = uint8_t(v);
    printf("GetUserSetting()->MonitorSelect = %d \r\n", v);
    Audio_RoutePort(2, Audio_PortBus(2));
    if (v == 2) {
        Audio_SetPortMix(2, Audio_GetOutputSource(2));
        Audio_SetBusFactor(2, Audio_BusFactor(2));
    }
}

int Audio_GetMonitorSelect() {
    return GetUserSetting()->MonitorSelect;
}

void Audio_ReapplyAll() {
    int v0 = Audio_GetBusVolume(0), v1 = Audio_GetBusVolume(1);
    uint16_t m0 = Audio_GetOutputSource(0), m1 = Audio_GetOutputSource(1);
    Audio_SetMonitorSelect(GetUserSetting()->MonitorSelect);
    Audio_SetPortMix(0, m0);
    Audio_SetPortMix(1, m1);
    Audio_SetBusVolume(0, v0);
    Audio_SetBusVolume(1, v1);
    for (int p = 0; p < 2; p++) {
        Audio_SetDelaySource(p, Audio_GetDelaySource(p));
        Audio_SetAudioDelay(p, Audio_GetAudioDelay(p));
    }
}

void Audio_PowerOnSetup() {
    for (int port = 0; port < AUDIO_OUTPUT_PORTS; port++)
        Audio_RoutePort(port, Audio_PortBus(port));
    for (int port = 0; port < 3; port++) Audio_SetPortMix(port, 0);
    for (int b = 0; b < AUDIO_BUSES; b++) Audio_SetBusFactor(b, 0);
    for (int ch = 0; ch < AUDIO_CHANNELS; ch++)
        Audio_SetChannelFactorOf(ch, Audio_ChannelFactor(ch));
    Audio_BtPowerOn();
    for (int p = 0; p < 2; p++) {
        Audio_SetDelaySource(p, Audio_GetDelaySource(p));
        Audio_SetAudioDelay(p, Audio_GetAudioDelay(p));
    }
    for (int ch = AUDIO_FIRST_ANALOG_CHANNEL;
         ch < AUDIO_FIRST_ANALOG_CHANNEL + AUDIO_ANALOG_CHANNELS; ch++)
        Audio_SetCodecGain(uint8_t(ch - 5), uint8_t(Audio_GetAnalogGain(ch)));
}

void Audio_SetDirty() {
    s_dirty = 1;
}

int Audio_IsDirty() {
    return s_dirty;
}

void Audio_Poll() {
    if (!Sys_IsElapsed(s_last_check, 100)) return;
    s_last_check = Sys_GetTickMs();
    if (!s_dirty) return;
    s_dirty = 0;
    Audio_ReapplyAll();
    View_StoreAudioToUserSetting();
}

void Audio_ResetState() {
    s_dirty = 0;
    s_last_check = 0;
}
