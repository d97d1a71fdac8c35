/*
 * Commands 120 and 118; see cmd_transition.h.
 *
 * A take is answered only when the transition has ended, so the peer's
 * answer tells it the new programme is on air; the main loop and every
 * other channel wait meanwhile. The answer body starts as an echo of the
 * request, so each case sets only the bytes it answers with.
 */
#include "control/cmd_transition.h"

#include "control/answers.h"
#include "control/channels.h"
#include "core/control_frame.h"
#include "control/effects.h"
#include "control/panel_input.h"
#include "core/settings.h"
#include "video/fade_to_black.h"
#include "video/output_source.h"
#include "video/pvw_pgm.h"
#include "video/take.h"
#include "video/take_effects.h"
#include "video/tbar.h"

enum : uint8_t {
    SWITCH_SUB_LAST = 40,
    TAKE_DONE = 0,
    TAKE_NOT_DONE = 255,
    TBAR_GRAB = 2,
    TBAR_RELEASE_LAST = 254,
    OUTPUT_SOURCES = 4,
};

static uint8_t *answer() {
    return Control_GetAnswer();
}

/* b4 and b5 := a 16-bit value, b6 := 0. */
static void replyWordInIndex(uint32_t v) {
    answer()[CF_INDEX] = uint8_t(v);
    answer()[CF_VALUE_LO] = uint8_t(v >> 8);
    answer()[CF_VALUE_HI] = 0;
    sendReply();
}

/* b4 := v, b5 := b6 := 0. */
static void replyIndexByte(uint8_t v) {
    answer()[CF_INDEX] = v;
    answer()[CF_VALUE_LO] = 0;
    answer()[CF_VALUE_HI] = 0;
    sendReply();
}

/* While the panel's key input is inhibited, the T-bar requests that the
 * panel controller sends on the serial line are ignored too. */
static bool tbarInhibited() {
    return Control_GetCurrentPeer()->type == CHANNEL_SERIAL && Panel_GetKeyInhibit();
}

/* Sub-commands 0 and 32, by b5: 0 a take of type b4, 1 a cut, 2 T-bar
 * grabbed, 3..254 T-bar released, 255 nothing. */
static void takeCommand(uint8_t type, uint8_t how) {
    int r = 0;
    if (how == 0) {
        r = Live_Take(type);
    } else if (how == 1) {
        r = Live_QuickTake(TAKE_CUT);
    } else if (how == TBAR_GRAB) {
        if (!tbarInhibited()) r = SetManualTakeStart();
    } else if (how <= TBAR_RELEASE_LAST) {
        if (!tbarInhibited()) Live_ExitTbarMode();
    }
    answer()[CF_VALUE_HI] = r ? TAKE_DONE : TAKE_NOT_DONE;
    sendReply();
}

static void dipColorCommand(const uint8_t *req, bool set) {
    UserSetting *u = GetUserSetting();
    if (set)
        u->dipColor = uint32_t(req[CF_INDEX]) << 22 | uint32_t(req[CF_VALUE_LO]) << 12 |
                      uint32_t(req[CF_VALUE_HI]) << 2;
    answer()[CF_INDEX] = uint8_t(u->dipColor >> 22);
    answer()[CF_VALUE_LO] = uint8_t(u->dipColor >> 12);
    answer()[CF_VALUE_HI] = uint8_t(u->dipColor >> 2);
    sendReply();
}

void WrSwitchSetting() {
    const uint8_t *req = Control_GetRequest();
    uint8_t sub = req[CF_SUB], b4 = req[CF_INDEX], b5 = req[CF_VALUE_LO];
    uint16_t value = uint16_t(b4 | b5 << 8);
    UserSetting *u = GetUserSetting();
    if (sub > SWITCH_SUB_LAST) {
        sendNak();
        return;
    }
    switch (sub) {
    case 0:
    case 32: takeCommand(b4, b5); break;
    case 2:
        u->previewMode = b4;
        replyIndexByte(u->previewMode);
        break;
    case 3: replyIndexByte(u->previewMode); break;
    case 4:
        u->applyBeforeTake = b4;
        replyIndexByte(u->applyBeforeTake);
        break;
    case 5: replyIndexByte(u->applyBeforeTake); break;
    case 6:
        setEffectByIndex(b4);
        answer()[CF_INDEX] = effectModeToIndex();
        sendReply();
        break;
    case 7:
        answer()[CF_INDEX] = effectModeToIndex();
        sendReply();
        break;
    case 8:
    case 40: SetManualAlpha(value); [[fallthrough]];
    case 9: replyWordInIndex(Live_GetManualAlpha()); break;
    case 10:
        Live_SetEffectTime(value);
        replyWordInIndex(u->output[0].transitionTime);
        break;
    case 11: replyWordInIndex(u->output[0].transitionTime); break;
    case 12: dipColorCommand(req, true); break;
    case 13: dipColorCommand(req, false); break;
    case 14:
        u->softBorder = value;
        replyWordInIndex(u->softBorder);
        break;
    case 15: replyWordInIndex(u->softBorder); break;
    case 16:
        /* Only outputs 0 and 1 fade. The host hears first: the fade takes
         * about 100 ms. */
        if (b4 >= FTB_OUTPUTS) {
            sendNak();
            break;
        }
        sendAckOrNak(CONTROL_ACK);
        Live_SetFadeToBlack(b4, b5);
        break;
    case 17:
        answer()[CF_INDEX] = Live_GetFadeToBlack(b4);
        sendReply();
        break;
    case 18: Live_SetPreviewMode(b4); [[fallthrough]];
    case 19:
        answer()[CF_INDEX] = Live_GetPreviewMode();
        sendReply();
        break;
    case 20:
        /* Four effect keys: a key above 3 would write past keyEffect. */
        sendAckOrNak(Live_SetKeyEffect(b4, b5) ? CONTROL_ACK : CONTROL_NAK);
        break;
    case 21:
        answer()[CF_VALUE_LO] = effectModeToNumber(Live_GetKeyEffect(b4));
        sendReply();
        break;
    /* 1, 22-31 and 33-39 are unassigned. */
    default: sendNak(); break;
    }
}

/* b5 := v, b6 := 0. */
static void replyValueByte(uint8_t v) {
    answer()[CF_VALUE_LO] = v;
    answer()[CF_VALUE_HI] = 0;
    sendReply();
}

/* 118 sub 34: outputs 0..3; any other number changes nothing. */
static void setOutputSource(uint8_t output, uint8_t source) {
    switch (output) {
    case 0: Output_SetSourceOut0(source); break;
    case 1: Output_SetSourceOut1(source); break;
    case 2: Output_SetSourceOut2(source); break;
    case 3: Output_SetSourceOut3(source); break;
    default: break;
    }
}

/* 118 sub 35: b5 the output's source; for an output above 3, b5 as
 * requested. */
static void replyOutputSource(uint8_t output) {
    static uint8_t (*const kGet[OUTPUT_SOURCES])() = {Output_GetSourceOut0, Output_GetSourceOut1,
                                                      Output_GetSourceOut2, Output_GetSourceOut3};
    replyValueByte(output < OUTPUT_SOURCES ? kGet[output]() : answer()[CF_VALUE_LO]);
}

void WrMiscSetting() {
    const uint8_t *req = Control_GetRequest();
    uint8_t sub = req[CF_SUB], b4 = req[CF_INDEX], b5 = req[CF_VALUE_LO], b6 = req[CF_VALUE_HI];
    UserSetting *u = GetUserSetting();
    switch (sub) {
    case 0:
    case 1: replyValueByte(b5); break;
    case 33: replyValueByte(0); break;
    case 2:
        /* Stored only: the time key LEDs are not refreshed. */
        u->output[0].transitionTime = uint32_t(b5 | b6 << 8);
        [[fallthrough]];
    case 3:
        answer()[CF_VALUE_LO] = uint8_t(u->output[0].transitionTime);
        answer()[CF_VALUE_HI] = uint8_t(u->output[0].transitionTime >> 8);
        sendReply();
        break;
    case 14:
    case 15: sendReply(); break;
    case 32: sendAckOrNak(CONTROL_ACK); break;
    case 34: setOutputSource(b4, b5); [[fallthrough]];
    case 35: replyOutputSource(b4); break;
    case 36: Output_SetCtrlBit24(b5); [[fallthrough]];
    case 37: replyValueByte(Output_GetCtrlBit24()); break;
    case 38: Output_SetQuadView(b5); [[fallthrough]];
    case 39: replyValueByte(Output_GetQuadView()); break;
    case 48:
        setPgmSafeSignal(b4, b5);
        sendAckOrNak(CONTROL_ACK);
        break;
    default: sendNak(); break;
    }
}
