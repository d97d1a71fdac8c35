/*
 * Command 160; see cmd_caption.h.
 *
 * Request: b3 sub-command, b4 the caption (0 or 1, or 255 for both where
 * the operation takes both), b5 and b6 values. A caption the operation
 * does not take is refused: its record would have been caption 0's while
 * nothing reached the plane. The slot in b5 of the file sub-commands is
 * accepted and has no effect: the files always use slot 0.
 */
#include "control/cmd_caption.h"

#include "control/answers.h"
#include "control/channels.h"
#include "core/control_frame.h"
#include "video/caption.h"

namespace {

enum : uint8_t {
    SUB_SCROLL = 0,
    SUB_READ_SCROLL = 1,
    SUB_SAVE = 2,
    SUB_LOAD = 3,
    SUB_DELETE = 4,
    SUB_ENABLE = 6,
    SUB_READ_ENABLE = 7,
    SUB_RESET = 8,
};

void reply(uint8_t b5, uint8_t b6) {
    uint8_t *answer = Control_GetAnswer();
    answer[CF_VALUE_LO] = b5;
    answer[CF_VALUE_HI] = b6;
    sendReply();
}

} // namespace

void dispatchCaptionCommand() {
    const uint8_t *r = Control_GetRequest();
    const uint8_t caption = r[CF_INDEX];
    const bool one = captionValid(caption), oneOrBoth = captionValidOrBoth(caption);
    switch (r[CF_SUB]) {
    case SUB_SCROLL:
        if (!oneOrBoth) break;
        OSD_SetCaptionScroll(caption, r[CF_VALUE_LO], r[CF_VALUE_HI]);
        sendAck();
        return;
    case SUB_READ_SCROLL: {
        if (!one) break;
        const CaptionConfig *c = OSD_GetCaptionConfig(caption);
        reply(c->scrollMode, c->scrollSpeed);
        return;
    }
    case SUB_SAVE:
        if (!oneOrBoth) break;
        OSD_SaveCaption(caption);
        sendAck();
        return;
    case SUB_LOAD:
        if (!oneOrBoth) break;
        OSD_LoadCaption(caption);
        sendAck();
        return;
    case SUB_DELETE:
        if (!oneOrBoth) break;
        OSD_DeleteCaptionFiles(caption);
        sendAck();
        return;
    case SUB_ENABLE:
        if (!OSD_SetCaptionEnable(caption, r[CF_VALUE_LO])) break;
        sendAck();
        return;
    case SUB_READ_ENABLE:
        if (!one) break;
        reply(uint8_t(OSD_GetCaptionEnable(caption)), 0);
        return;
    case SUB_RESET:
        OSD_ResetCaptions();
        sendAck();
        return;
    }
    sendNak();
}
