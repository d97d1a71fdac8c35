/*
 * View commands; see cmd_view.h. The views themselves are
 * video/views.h's.
 *
 * A save that could not be written is refused: the host must not take
 * the slot for stored.
 */
#include "control/cmd_view.h"

#include "control/answers.h"
#include "control/channels.h"
#include "core/control_frame.h"
#include "core/settings.h"
#include "video/views.h"

#include <cstdio>

/* 26: b4 0 the current view, 1 the view in b5, any other: nothing. */
static void saveCommand(uint8_t which, uint8_t n) {
    int written = 1;
    if (which == 0)
        written = View_SaveCurrent();
    else if (which == 1)
        written = View_Save(n);
    sendAckOrNak(written ? CONTROL_ACK : CONTROL_NAK);
}

/* 27: b6 the empty flag of the current view (b4 0) or of view b5 (b4 1),
 * or the valid mask of group b5 (b4 255); for any other b4 the request
 * is echoed. */
static void emptyCommand(uint8_t which, uint8_t n) {
    uint8_t *answer = Control_GetAnswer();
    if (which == 0)
        answer[CF_VALUE_HI] = View_IsEmpty(GetUserSetting()->currentView);
    else if (which == 1)
        answer[CF_VALUE_HI] = View_IsEmpty(n);
    else if (which == 255)
        answer[CF_VALUE_HI] = View_GetValidMask(n);
    sendReply();
}

void dispatchViewCommand(uint8_t sub) {
    const uint8_t *request = Control_GetRequest();
    uint8_t *answer = Control_GetAnswer();
    const uint8_t b4 = request[CF_INDEX], b5 = request[CF_VALUE_LO];
    switch (sub) {
    case 24:
        printf("set curview=%d\r\n", b4);
        View_Recall(b4);
        sendAck();
        break;
    case 25: {
        const uint8_t current = GetUserSetting()->currentView;
        printf("get curview=%d\r\n", current);
        answer[CF_INDEX] = current;
        answer[CF_VALUE_LO] = 0;
        answer[CF_VALUE_HI] = 0;
        sendReply();
        break;
    }
    case 26: saveCommand(b4, b5); break;
    case 27: emptyCommand(b4, b5); break;
    case 36:
        View_RecallAndApply(b4);
        sendAck();
        break;
    case 37:
        if (b4 == 0) {
            View_LoadProgramSnapshot(); /* a slot without a view changes nothing */
            sendAck();
        } else {
            sendAckOrNak(View_SaveProgramSnapshot() ? CONTROL_ACK : CONTROL_NAK);
        }
        break;
    default: sendNak(); break;
    }
}

/* The period travels big-endian in b4..b6. */
static void replyPeriod() {
    uint8_t *answer = Control_GetAnswer();
    const uint32_t s = View_GetCyclePeriod();
    answer[CF_INDEX] = uint8_t(s >> 16);
    answer[CF_VALUE_LO] = uint8_t(s >> 8);
    answer[CF_VALUE_HI] = uint8_t(s);
    sendReply();
}

static void replyCycleEnable() {
    Control_GetAnswer()[CF_INDEX] = View_GetCycleEnable();
    sendReply();
}

void WrViewCycleSetting() {
    const uint8_t *r = Control_GetRequest();
    switch (r[CF_SUB]) {
    case 48:
        View_SetCycleEnable(r[CF_INDEX]);
        replyCycleEnable();
        break;
    case 49: replyCycleEnable(); break;
    case 50:
        View_SetCyclePeriod(uint32_t(r[CF_INDEX]) << 16 | uint32_t(r[CF_VALUE_LO]) << 8 |
                            r[CF_VALUE_HI]);
        replyPeriod();
        break;
    case 51: replyPeriod(); break;
    default: sendNak(); break;
    }
}
