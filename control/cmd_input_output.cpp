/*
 * Commands 115 and 116; see cmd_input_output.h.
 *
 * 115 addresses one of the 16 format records by the low four bits of b4:
 * records 0-4 are the inputs, 5-15 are reached by this command only. The
 * timing setters only store; input detection rewrites an input's fields
 * when it next sets the input's format. No value is range-checked here:
 * the owners of what is set decide what they accept.
 */
#include "control/cmd_input_output.h"

#include "control/answers.h"
#include "control/channels.h"
#include "core/control_frame.h"
#include "core/format.h"
#include "core/format_table.h"
#include "core/records.h"
#include "core/settings.h"
#include "video/input_detect.h"
#include "video/multiview.h"
#include "video/output_format.h"
#include "video/pvw_pgm.h"

#include <cstddef>
#include <cstring>

/* ---- 115: input records -------------------------------------------- */

enum : uint8_t {
    INPUT_SUB_FORMAT = 1,
    INPUT_SUB_TIMING_FIRST = 2, /* set/read pairs of the u16 timing fields */
    INPUT_SUB_TIMING_LAST = 13,
    INPUT_SUB_SYNC_FLAGS = 14,
    INPUT_SUB_SYNC_WIDTHS = 16,
    INPUT_SUB_HOST0 = 18,
    INPUT_SUB_HOST1 = 20,
    INPUT_SUB_OPTION_SET = 48,
    INPUT_SUB_OPTION_GET = 49,
    INPUT_SUB_ECHO = 64,
};

/* The u16 field each set/read pair 2/3 .. 12/13 addresses. */
static const size_t kTimingField[6] = {
    offsetof(VideoFormatRecord, hTotal), offsetof(VideoFormatRecord, vTotal),
    offsetof(VideoFormatRecord, width),  offsetof(VideoFormatRecord, height),
    offsetof(VideoFormatRecord, hStart), offsetof(VideoFormatRecord, vStart),
};

static void replyValue(uint8_t b5, uint8_t b6) {
    uint8_t *answer = Control_GetAnswer();
    answer[CF_VALUE_LO] = b5;
    answer[CF_VALUE_HI] = b6;
    sendReply();
}

static void timingField(VideoFormatRecord *rec, uint8_t sub, uint16_t value) {
    uint8_t *field =
        reinterpret_cast<uint8_t *>(rec) + kTimingField[(sub - INPUT_SUB_TIMING_FIRST) / 2];
    if ((sub & 1) == 0) memcpy(field, &value, 2);
    uint16_t stored;
    memcpy(&stored, field, 2);
    replyValue(uint8_t(stored), uint8_t(stored >> 8));
}

void WrInputSetting() {
    const uint8_t *r = Control_GetRequest();
    const uint8_t sub = r[CF_SUB], slot = r[CF_INDEX] & 15;
    const uint8_t b5 = r[CF_VALUE_LO], b6 = r[CF_VALUE_HI];
    VideoFormatRecord *rec = &GetUserSetting()->inputFormat[slot];
    if (sub >= INPUT_SUB_TIMING_FIRST && sub <= INPUT_SUB_TIMING_LAST) {
        timingField(rec, sub, uint16_t(b5 | b6 << 8));
        return;
    }
    switch (sub) {
    case INPUT_SUB_FORMAT:
        /* The inputs' format through detection; the other records as stored. */
        replyValue(slot < INPUT_COUNT ? Input_GetFormat(slot) : rec->format, 0);
        break;
    case INPUT_SUB_SYNC_FLAGS:
    case INPUT_SUB_SYNC_FLAGS + 1:
        if (sub == INPUT_SUB_SYNC_FLAGS) rec->syncFlags = uint8_t(b5 + 2 * b6);
        replyValue(rec->syncFlags & 1, (rec->syncFlags >> 1) & 1);
        break;
    case INPUT_SUB_SYNC_WIDTHS:
    case INPUT_SUB_SYNC_WIDTHS + 1:
        if (sub == INPUT_SUB_SYNC_WIDTHS) {
            rec->hSyncWidth = b5;
            rec->vSyncWidth = b6;
        }
        replyValue(uint8_t(rec->hSyncWidth), uint8_t(rec->vSyncWidth));
        break;
    case INPUT_SUB_HOST0:
    case INPUT_SUB_HOST0 + 1:
    case INPUT_SUB_HOST1:
    case INPUT_SUB_HOST1 + 1: {
        uint8_t &host = rec->host[sub >= INPUT_SUB_HOST1 ? 1 : 0];
        if ((sub & 1) == 0) host = b5;
        replyValue(host, 0);
        break;
    }
    case INPUT_SUB_OPTION_SET:
        Live_SetInputOptionByte(b5);
        replyValue(Live_GetInputOptionByte(), 0);
        break;
    case INPUT_SUB_OPTION_GET: replyValue(Live_GetInputOptionByte(), 0); break;
    case INPUT_SUB_ECHO: replyValue(b5, 0); break;
    default: sendNak(); break;
    }
}

/* ---- 116: output format, custom format, multiview ------------------- */

enum : uint8_t {
    OUTPUT_SUB_SELECT = 0,
    OUTPUT_SUB_FORMAT = 1,
    OUTPUT_SUB_CUSTOM_SET = 22,
    OUTPUT_SUB_CUSTOM_GET = 23,
    OUTPUT_SUB_LAYOUT_SET = 101,
    OUTPUT_SUB_LAYOUT_GET = 102,
    OUTPUT_SUB_SINGLE_SET = 103,
    OUTPUT_SUB_SINGLE_GET = 104,
};

enum : uint8_t {
    CUSTOM_PART_WIDTH = 0,
    CUSTOM_PART_HEIGHT = 1,
    CUSTOM_PART_RATE = 2,
    CUSTOM_PART_BUILD = 3,
    CUSTOM_PART_REFUSED = 255,
};

/* Width, height and rate as the host sent them, until it asks for the
 * build. */
static uint16_t s_pending[3];

void OutputCommand_ResetState() {
    memset(s_pending, 0, sizeof s_pending);
}

static void reloadPending() {
    s_pending[CUSTOM_PART_WIDTH] = Format_GetCustomWidth();
    s_pending[CUSTOM_PART_HEIGHT] = Format_GetCustomHeight();
    s_pending[CUSTOM_PART_RATE] = Format_GetCustomRate();
}

/* 0 refused: nothing is changed and the parts are the stored format's. */
static int buildCustomFormat() {
    if (!Format_BuildCustomTiming(s_pending[CUSTOM_PART_WIDTH], s_pending[CUSTOM_PART_HEIGHT],
                                  s_pending[CUSTOM_PART_RATE])) {
        reloadPending();
        return 0;
    }
    GetUserSetting()->output[0].timing.format = FORMAT_CUSTOM;
    Output_SetFormat(0, FORMAT_CUSTOM, 1);
    return 1;
}

static void customCommand(uint8_t sub, uint8_t part, uint16_t value) {
    if (sub == OUTPUT_SUB_CUSTOM_SET) {
        if (part < CUSTOM_PART_BUILD)
            s_pending[part] = value;
        else if (part == CUSTOM_PART_BUILD && !buildCustomFormat())
            part = CUSTOM_PART_REFUSED;
    }
    /* A part never sent reads as the stored format's. */
    if (!s_pending[0] || !s_pending[1] || !s_pending[2]) reloadPending();
    const uint16_t shown = part < CUSTOM_PART_BUILD ? s_pending[part] : 0;
    uint8_t *answer = Control_GetAnswer();
    answer[CF_INDEX] = part;
    replyValue(uint8_t(shown), uint8_t(shown >> 8));
}

void WrOutputSetting() {
    const uint8_t *r = Control_GetRequest();
    uint8_t *answer = Control_GetAnswer();
    const uint8_t b4 = r[CF_INDEX], b5 = r[CF_VALUE_LO], b6 = r[CF_VALUE_HI];
    switch (r[CF_SUB]) {
    case OUTPUT_SUB_SELECT:
        if (Output_GetFormat(0) != b5) Output_SelectFormat(b5);
        replyValue(Output_GetFormat(0), 0);
        break;
    case OUTPUT_SUB_FORMAT: replyValue(Output_GetFormat(0), 0); break;
    case OUTPUT_SUB_CUSTOM_SET:
    case OUTPUT_SUB_CUSTOM_GET: customCommand(r[CF_SUB], b4, uint16_t(b5 | b6 << 8)); break;
    case OUTPUT_SUB_LAYOUT_SET:
        GetUserSetting()->multiviewLayout = b5 & 1;
        Multiview_ApplyLayout(1);
        sendReply();
        break;
    case OUTPUT_SUB_LAYOUT_GET: replyValue(Multiview_GetLayout(), 0); break;
    case OUTPUT_SUB_SINGLE_SET:
        /* Tiles end at 6 (the programme): no other source can be shown. */
        if (b4 && b5 > MV_TILE_LAST) {
            sendNak();
            break;
        }
        Multiview_SetSingleView(b4, b5);
        sendReply();
        break;
    case OUTPUT_SUB_SINGLE_GET:
        answer[CF_INDEX] = Multiview_GetSingleViewMode();
        replyValue(Multiview_GetSingleViewSource(), 0);
        break;
    default: sendNak(); break;
    }
}
