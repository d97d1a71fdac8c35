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
#include "core/settings.h"
#include "video/pvw_pgm.h"
#include "video/take.h"
#include "video/take_effects.h"

enum : uint8_t {
    SWITCH_SUB_LAST = 40,
    TAKE_DONE = 0,
    TAKE_NOT_DONE = 255,
    FTB_OUTPUTS = 2,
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

/* Sub-commands 0 and 32, by b5. The T-bar moves (b5 2..254) belong to the
 * T-bar module, which is not in this build: refused. */
static void takeCommand(uint8_t type, uint8_t how) {
    int r;
    if (how == 0) {
        r = Live_Take(type);
    } else if (how == 1) {
        r = Live_QuickTake(TAKE_CUT);
    } else if (how == 255) {
        r = 0;
    } else {
        sendNak();
        return;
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
        /* Only outputs 0 and 1 fade; a higher number would reach past the
         * fade flags and registers. The fade itself is not in this build,
         * so the outputs that exist are refused too, for now. */
        if (b4 >= FTB_OUTPUTS) {
            sendNak();
            break;
        }
        sendNak();
        break;
    case 20:
        /* Four effect keys: a key above 3 would write past keyEffect. */
        sendAckOrNak(Live_SetKeyEffect(b4, b5) ? CONTROL_ACK : CONTROL_NAK);
        break;
    case 21:
        answer()[CF_VALUE_LO] = effectModeToNumber(Live_GetKeyEffect(b4));
        sendReply();
        break;
    /* 8, 9, 40 (T-bar position), 17 (fade state) and 18, 19 (preview
     * mode switch) belong to modules not in this build; 1, 22-31 and 33-39
     * are unassigned. */
    default: sendNak(); break;
    }
}

void WrMiscSetting() {
    const uint8_t *req = Control_GetRequest();
    uint8_t sub = req[CF_SUB], b4 = req[CF_INDEX], b5 = req[CF_VALUE_LO], b6 = req[CF_VALUE_HI];
    UserSetting *u = GetUserSetting();
    switch (sub) {
    case 0:
    case 1:
    case 33:
        if (sub == 33) answer()[CF_VALUE_LO] = 0;
        answer()[CF_VALUE_HI] = 0;
        sendReply();
        break;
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
    case 48:
        setPgmSafeSignal(b4, b5);
        sendAckOrNak(CONTROL_ACK);
        break;
    /* 34-39 (output sources, control bit 24, quad view) belong to the
     * output-source module, which is not in this build. */
    default: sendNak(); break;
    }
}
