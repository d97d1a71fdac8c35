/*
 * Commands 121, 125 and 134; see cmd_display.h.
 *
 * A title label names one of the 20 title records; a label without a
 * record is refused rather than answered as if it had one, and each label
 * reads back its own switch.
 */
#include "control/cmd_display.h"

#include "control/answers.h"
#include "control/channels.h"
#include "core/control_frame.h"
#include "core/records.h"
#include "core/settings.h"
#include "video/multiview.h"
#include "video/osd_labels.h"
#include "video/output_format.h"
#include "video/output_source.h"

// Answers with one value in b5. b6 is cleared because the answer starts as an echo of the request
// and would otherwise return the peer's own b6; b4 keeps the echoed index.
static void replyByte(uint8_t b5) {
    uint8_t *answer = Control_GetAnswer();
    answer[CF_VALUE_LO] = b5;
    answer[CF_VALUE_HI] = 0;
    sendReply();
}

void WrTitleSetting() {
    const uint8_t *r = Control_GetRequest();
    const uint8_t label = r[CF_INDEX];
    switch (r[CF_SUB]) {
    case 32:
    case 33:
        // Checked ahead of both the set and the read, so a label of 20 or more reaches neither
        // accessor.
        if (label >= TITLE_COUNT) {
            sendNak();
            break;
        }
        // 32 stores and then shares the read of 33, so its answer carries the getter's value
        // rather than the byte sent.
        if (r[CF_SUB] == 32) OSD_SetCustomTitleOn(label, r[CF_VALUE_LO]);
        replyByte(OSD_GetCustomTitleOn(label));
        break;
    case 34:
        Multiview_SetFrameLinesOn(r[CF_VALUE_LO]);
        sendAck();
        break;
    case 35: replyByte(Multiview_GetFrameLinesOn()); break;
    default: sendNak(); break;
    }
}

void WrColorSetting() {
    const uint8_t *r = Control_GetRequest();
    uint8_t *answer = Control_GetAnswer();
    switch (r[CF_SUB]) {
    case 0:
        Output_SetColorMode(r[CF_INDEX], r[CF_VALUE_LO]);
        sendAck();
        break;
    case 1: replyByte(Output_GetColorMode(r[CF_INDEX])); break;
    case 2:
        // b4 is the low byte, b5 the middle and b6 the high one: 16, 32, 48 give 0x302010.
        Output_SetColor(uint32_t(r[CF_INDEX]) | uint32_t(r[CF_VALUE_LO]) << 8 |
                        uint32_t(r[CF_VALUE_HI]) << 16);
        sendAck();
        break;
    case 3: {
        // Unpacks in the order sub-command 2 packs; b4 carries colour here, so replyByte, which
        // fills only b5, cannot serve.
        const uint32_t colour = Output_GetColor();
        answer[CF_INDEX] = uint8_t(colour);
        answer[CF_VALUE_LO] = uint8_t(colour >> 8);
        answer[CF_VALUE_HI] = uint8_t(colour >> 16);
        sendReply();
        break;
    }
    default: sendNak(); break;
    }
}

void WrHdmiSetting() {
    const uint8_t *r = Control_GetRequest();
    switch (r[CF_SUB]) {
    case 10:
        Output_SetHdmiMode(r[CF_INDEX], r[CF_VALUE_LO]);
        sendAck();
        break;
    // The output stays in the echoed b4, its mode goes in b5.
    case 11: replyByte(Output_GetHdmiMode(r[CF_INDEX])); break;
    default: sendNak(); break;
    }
}
