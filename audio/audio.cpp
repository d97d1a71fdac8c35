/*
 * The audio state setters. Volumes are clamped to 0..100 wherever they
 * come in: a command's 16-bit value or a fader beyond its end would
 * otherwise wrap the stored byte or push a bus factor past unity.
 */
#include "audio/audio.h"

#include "audio/audio_fpga.h"
#include "audio/audio_mix.h"
#include "core/key_led_keys.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/timer.h"

namespace {

// The comparison is made on the int, before the cast: 300 becomes 100, where a bare cast would
// store 44, and -5 becomes 0 rather than 251.
uint8_t clampVolume(int v) {
    return uint8_t(v < 0 ? 0 : v > AUDIO_VOLUME_MAX ? AUDIO_VOLUME_MAX : v);
}

int isChannel(int ch) {
    return ch >= 0 && ch < AUDIO_CHANNELS;
}

int isBus(int b) {
    return b >= 0 && b < AUDIO_BUSES;
}

int isSpare(int i) {
    return i >= 0 && i < AUDIO_SPARE_COUNT;
}

} // namespace

AudioBlock *Audio_Block() {
    return &GetViewSetting()->audio;
}

void Audio_SaveDeferred() {
    Timer_Start(View_StoreAudioToUserSetting, 200);
}

// Arms the save itself because the channel and bus setters it calls do not; code that calls those
// directly changes the live state and the FPGA but leaves the stored image alone. Index 10 lands
// on bus 1.
void Audio_SetVolume(int n, int volume) {
    if (n < 0 || n >= AUDIO_INDEXES) return;
    if (n < AUDIO_CHANNELS)
        Audio_SetChannelVolume(n, volume);
    else
        Audio_SetBusVolume(n - AUDIO_CHANNELS, volume);
    Audio_SaveDeferred();
}

int Audio_GetVolume(int n) {
    if (n < 0 || n >= AUDIO_INDEXES) return 0;
    return n < AUDIO_CHANNELS ? Audio_GetChannelVolume(n) : Audio_GetBusVolume(n - AUDIO_CHANNELS);
}

// The volume is stored first because Audio_ChannelFactor computes from the stored record. With the
// channel off the factor stays 0, yet the new volume is kept for when it is switched on.
void Audio_SetChannelVolume(int ch, int volume) {
    if (!isChannel(ch)) return;
    Audio_Block()->channel[ch].volume = clampVolume(volume);
    Audio_SetChannelFactorOf(ch, Audio_ChannelFactor(ch));
}

int Audio_GetChannelVolume(int ch) {
    return isChannel(ch) ? Audio_Block()->channel[ch].volume : 0;
}

// A negative bus is ignored, but one past the end wraps, so 4 means bus 1. Volume 75 on a bus that
// is on gives factor 128 + 64 = 192.
void Audio_SetBusVolume(int b, int volume) {
    if (b < 0) return;
    b %= AUDIO_BUSES;
    Audio_Block()->bus[b].volume = clampVolume(volume);
    Audio_SetBusFactor(b, Audio_BusFactor(b));
}

int Audio_GetBusVolume(int b) {
    return b < 0 ? 0 : Audio_Block()->bus[b % AUDIO_BUSES].volume;
}

// Only bit 0 counts, so an on value of 2 switches the unit off. The volume is left as it is, and
// no save is armed here; Audio_ToggleChannel adds that.
void Audio_SetOn(int n, int on) {
    if (n < 0 || n >= AUDIO_INDEXES) return;
    if (n < AUDIO_CHANNELS) {
        Audio_Block()->channel[n].on = uint8_t(on & 1);
        Audio_SetChannelFactorOf(n, Audio_ChannelFactor(n));
    } else {
        int b = n - AUDIO_CHANNELS;
        Audio_Block()->bus[b].on = uint8_t(on & 1);
        Audio_SetBusFactor(b, Audio_BusFactor(b));
    }
}

int Audio_GetOn(int n) {
    if (n < 0 || n >= AUDIO_INDEXES) return 0;
    return n < AUDIO_CHANNELS ? Audio_Block()->channel[n].on
                              : Audio_Block()->bus[n - AUDIO_CHANNELS].on;
}

// Takes bus indexes 9..11 as well as channels, which is how Audio_ToggleBus uses it.
void Audio_ToggleChannel(int n) {
    if (n < 0 || n >= AUDIO_INDEXES) return;
    Audio_SetOn(n, !Audio_GetOn(n));
    Audio_SaveDeferred();
}

void Audio_ToggleBus(int b) {
    if (!isBus(b)) return;
    Audio_ToggleChannel(b + AUDIO_CHANNELS);
}

void Audio_SetBusMask(int b, uint16_t mask) {
    if (!isBus(b)) return;
    Audio_Block()->bus[b].mixMask = mask;
    Audio_ReapplyAll();
}

uint16_t Audio_GetBusMask(int b) {
    return b < 0 ? 0 : Audio_Block()->bus[b % AUDIO_BUSES].mixMask;
}

// Flips one stored bit: mask 0x00F with ch 4 becomes 0x01F, and a second call restores it. What
// reaches the FPGA can differ, since Audio_WriteBusMix passes the mask through
// Audio_GetOutputSource and its follow rules.
void Audio_ToggleMixBit(int b, int ch) {
    if (!isBus(b) || ch < 0 || ch >= AUDIO_MIX_MASK_BITS) return;
    AudioBus &bus = Audio_Block()->bus[b];
    bus.mixMask = uint16_t(bus.mixMask ^ (1u << ch));
    Audio_WriteBusMix(b);
    Audio_SaveDeferred();
}

// Switching on selects all four HDMI channels, whatever subset was chosen before: 0x150 becomes
// 0x15F, and off brings it back to 0x150. The flag is kept besides the bits because, for buses 0
// and 1, follow can add an on-air channel again when the mask is computed; the flag then strips
// bits 0-3 last.
void Audio_SetHdmiAudio(int b, int on) {
    if (!isBus(b)) return;
    AudioBlock *a = Audio_Block();
    a->busHdmiAudio[b] = on ? 1 : 0;
    if (on)
        a->bus[b].mixMask = uint16_t(a->bus[b].mixMask | 0xFu);
    else
        a->bus[b].mixMask = uint16_t(a->bus[b].mixMask & ~0xFu);
    Audio_WriteBusMix(b);
    Audio_SaveDeferred();
}

void Audio_ToggleHdmiAudio(int b) {
    if (!isBus(b)) return;
    Audio_SetHdmiAudio(b, !Audio_GetHdmiAudio(b));
}

int Audio_GetHdmiAudio(int b) {
    return isBus(b) ? Audio_Block()->busHdmiAudio[b] : 0;
}

// Neither writes the mix nor arms the timer: the dirty mark makes Audio_Poll recompute the masks
// from what is on air and store the block in the same pass.
void Audio_SetAfv(int ch, int on) {
    if (ch < 0 || ch >= AUDIO_AFV_CHANNELS) return;
    Audio_Block()->channel[ch].follow = on ? 1 : 0;
    Audio_SetDirty();
    if (GetMainBoardVersion() == 1) updateAfvKeyLed(ch, on, 1);
}

void Audio_ToggleAfv(int ch) {
    if (ch < 0 || ch >= AUDIO_AFV_CHANNELS) return;
    Audio_SetAfv(ch, !Audio_GetAfv(ch));
}

int Audio_GetAfv(int ch) {
    if (ch < 0 || ch >= AUDIO_AFV_CHANNELS) return 0;
    return Audio_Block()->channel[ch].follow;
}

// Kept in the user settings, not in the AudioBlock, so a view's audio state does not carry it.
void Audio_SetSpareByte(int i, uint8_t v) {
    if (isSpare(i)) GetUserSetting()->audioBusHost[i] = v;
}

int Audio_GetSpareByte(int i) {
    return isSpare(i) ? GetUserSetting()->audioBusHost[i] : 0;
}

// Index 0 is channel record 9, just past the real channels. No factor is computed from these
// records, so the byte is stored unclamped and nothing goes to the FPGA.
void Audio_SetSpareVolume(int i, uint8_t v) {
    if (isSpare(i)) Audio_Block()->channel[AUDIO_CHANNELS + i].volume = v;
}

int Audio_GetSpareVolume(int i) {
    return isSpare(i) ? Audio_Block()->channel[AUDIO_CHANNELS + i].volume : 0;
}

// Channels 4 and 7 depend on the main board, and HDMI channels 0-3 have no label here, so callers
// must handle null. Labels are padded to four characters.
const char *Audio_GetChannelLabel(int ch) {
    int v1 = GetMainBoardVersion() == 1;
    switch (ch) {
    case 4: return v1 ? "UAC " : nullptr;
    case 5: return " BT ";
    case 6: return "MIC1";
    case 7: return v1 ? nullptr : "MIC2";
    case 8: return "LINE";
    default: return nullptr;
    }
}
