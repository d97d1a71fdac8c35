/*
 * Command 129; see cmd_audio.h.
 *
 * Request: b3 sub-command, b4 index (channel, bus, port or meter page), b5
 * and b6 a value, 16-bit as b5 + 256 x b6. The answer body starts as an
 * echo of the request, so each case sets only the bytes it answers with.
 * Indexes are checked by the mixer's setters, not here.
 *
 * Whatever the sub-command, refusals included, the live audio block is
 * then copied into the stored view image, which the autosave writes: a
 * host's change is never left to the deferred save alone.
 *
 * The Bluetooth sub-commands that talk to the module answer first where
 * the module's sequence takes long (enable, reboot, restore); what the
 * module answered is not reported.
 */
#include "control/cmd_audio.h"

#include "audio/audio.h"
#include "audio/audio_delay.h"
#include "audio/audio_fpga.h"
#include "audio/audio_gain.h"
#include "audio/audio_mix.h"
#include "audio/bt_audio.h"
#include "audio/bt_module.h"
#include "control/answers.h"
#include "control/channels.h"
#include "control/panel_fader.h"
#include "core/control_frame.h"
#include "core/settings.h"

namespace {

enum : uint8_t { kSubFirst = 4, kSubLast = 80, kChannelsOnMask = 63 };

uint8_t *answer() {
    return Control_GetAnswer();
}

/* b5 := v; b6 as requested. */
void replyB5(int v) {
    answer()[CF_VALUE_LO] = uint8_t(v);
    sendReply();
}

/* b5 := v, b6 := 0. */
void replyByte(int v) {
    answer()[CF_VALUE_HI] = 0;
    replyB5(v);
}

void replyWord(uint32_t v) {
    answer()[CF_VALUE_LO] = uint8_t(v);
    answer()[CF_VALUE_HI] = uint8_t(v >> 8);
    sendReply();
}

void replyMonitor() {
    answer()[CF_INDEX] = uint8_t(Audio_GetMonitorSelect());
    sendReply();
}

void setChannelsOn(uint8_t v) {
    UserSetting *u = GetUserSetting();
    u->audioChannelsOn = uint8_t(v & kChannelsOnMask);
    Audio_EnableChannels(u->audioChannelsOn);
}

void replyLevel(uint8_t page) {
    uint32_t v = Audio_ReadLevel(page);
    answer()[CF_VALUE_LO] = uint8_t(v);
    answer()[CF_VALUE_HI] = uint8_t(v >> 16);
    sendReply();
}

void mixerCommand(uint8_t sub, uint8_t i, uint8_t b5, uint16_t value) {
    switch (sub) {
    case 4: Audio_SetOn(i, b5); [[fallthrough]];
    case 5: replyB5(Audio_GetOn(i)); break;
    case 8:
        Audio_SetAfv(i, b5);
        Audio_ReapplyAll();
        [[fallthrough]];
    case 9: replyB5(Audio_GetAfv(i)); break;
    case 10: Audio_SetMonitorSelect(i); [[fallthrough]];
    case 11: replyMonitor(); break;
    case 12: Audio_SetBusMask(i, value); [[fallthrough]];
    case 13: replyWord(Audio_GetBusMask(i)); break;
    case 14: Audio_SetVolume(i, value); [[fallthrough]];
    case 15: replyWord(uint32_t(Audio_GetVolume(i))); break;
    case 16: setChannelsOn(b5); [[fallthrough]];
    case 17: replyB5(GetUserSetting()->audioChannelsOn); break;
    case 18: Audio_SetAudioDelay(i, value); [[fallthrough]];
    case 19: replyWord(Audio_GetAudioDelay(i)); break;
    case 20: Audio_SetSpareByte(i, b5); [[fallthrough]];
    case 21: replyByte(Audio_GetSpareByte(i)); break;
    case 22: Audio_SetSpareVolume(i, b5); [[fallthrough]];
    case 23: replyWord(uint32_t(Audio_GetSpareVolume(i))); break;
    case 24: Audio_ReapplyAll(); [[fallthrough]];
    case 25: replyByte(b5); break;
    case 42: Audio_SetHdmiAudio(i, b5); [[fallthrough]];
    case 43: replyB5(Audio_GetHdmiAudio(i)); break;
    case 44: Audio_SetEcho(i, value); [[fallthrough]];
    case 45: replyWord(Audio_GetEcho(i)); break;
    case 46: Audio_SetDelaySource(i, b5); [[fallthrough]];
    case 47: replyB5(Audio_GetDelaySource(i)); break;
    case 48: Audio_SetGainPreset(i, b5); [[fallthrough]];
    case 49: replyB5(Audio_GetGainPreset(i)); break;
    case 50: Audio_SetAnalogGain(i, b5); [[fallthrough]];
    case 51: replyWord(Audio_GetAnalogGain(i)); break;
    case 52: Audio_SetFaderShift(b5); [[fallthrough]];
    case 53: replyB5(Audio_GetFaderShift()); break;
    case 80: replyLevel(i); break;
    default: sendNak(); break;
    }
}

void bluetoothCommand(uint8_t sub, uint8_t b5) {
    switch (sub) {
    case 64:
        sendAck();
        Audio_BtSetEnable(b5);
        break;
    case 65: replyByte(Audio_BtGetEnable()); break;
    case 66: Audio_BtPair(b5); [[fallthrough]];
    case 67: replyByte(b5); break;
    case 68: /* the host hears before the module reboots, and again before the restore */
        sendAck();
        Audio_BtReboot();
        sendAck();
        Audio_BtRestore();
        break;
    case 69:
        sendAck();
        Audio_BtRestore();
        break;
    case 70: replyByte(Audio_BtGetA2dpState()); break;
    case 71:
        BT_Disconnect();
        sendAck();
        break;
    }
}

} // namespace

void WrAudioSetting() {
    const uint8_t *req = Control_GetRequest();
    uint8_t sub = req[CF_SUB], i = req[CF_INDEX], b5 = req[CF_VALUE_LO];
    uint16_t value = uint16_t(b5 | req[CF_VALUE_HI] << 8);
    if (sub < kSubFirst || sub > kSubLast)
        sendNak();
    else if (sub >= 64 && sub <= 71)
        bluetoothCommand(sub, b5);
    else
        mixerCommand(sub, i, b5, value);
    View_StoreAudioToUserSetting();
}
