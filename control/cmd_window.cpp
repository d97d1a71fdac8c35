/*
 * Command 117; see cmd_window.h.
 *
 * Request: b3 sub-command, b4 window (0 or 1; for the feather switches a
 * 0/1 value), b5 and b6 a value, 16-bit as b5 + 256 x b6. The answer body
 * starts as an echo of the request, so each case sets only the bytes it
 * answers with. Every sub-command, the bus-wide ones included, is refused
 * for a window above 1.
 */
#include "control/cmd_window.h"

#include "control/answers.h"
#include "control/channels.h"
#include "core/control_frame.h"
#include "core/records.h"
#include "core/settings.h"
#include "video/layout.h"
#include "video/pip_mode.h"
#include "video/pvw_pgm.h"
#include "video/take.h"
#include "video/windows.h"

#include <cstdio>
#include <cstring>

enum : uint8_t { WINDOW_SUB_LAST = 87 };

/* PIP codes a host may ask for: the presets and the four window codes.
 * Any other has no meaning as a mode and is refused rather than stored. */
static bool pipCodeValid(uint8_t code) {
    return code <= PIP_PRESET_LAST || (code >= PIP_A_ONLY && code <= PIP_NONE);
}

static uint8_t *answer() {
    return Control_GetAnswer();
}

static void replyByte(uint8_t b5) {
    answer()[CF_VALUE_LO] = b5;
    answer()[CF_VALUE_HI] = 0;
    sendReply();
}

static void replyWord(uint16_t v) {
    answer()[CF_VALUE_LO] = uint8_t(v);
    answer()[CF_VALUE_HI] = uint8_t(v >> 8);
    sendReply();
}

/* The eight rectangle fields in the order of the sub-commands: crop x, y,
 * width, height, then output x, y, width, height (window bytes 4..19). */
static void setRectField(LayerSetting *window, uint8_t field, uint16_t v) {
    uint8_t *bytes =
        reinterpret_cast<uint8_t *>(window) + offsetof(LayerSetting, cropX) + 2 * field;
    memcpy(bytes, &v, 2);
}
static uint16_t getRectField(const LayerSetting *window, uint8_t field) {
    const uint8_t *bytes =
        reinterpret_cast<const uint8_t *>(window) + offsetof(LayerSetting, cropX) + 2 * field;
    uint16_t v;
    memcpy(&v, bytes, 2);
    return v;
}
static_assert(offsetof(LayerSetting, height) == offsetof(LayerSetting, cropX) + 14,
              "the eight rectangle fields are contiguous");

/* Subs 4..19 (set and apply / read) and 36..51 (set only / read). */
static void rectCommand(uint8_t w, uint8_t sub, uint16_t value) {
    LayerSetting *window = &GetViewSetting()->pvwLayer[w];
    bool apply = sub < 36;
    uint8_t rel = uint8_t(sub - (apply ? 4 : 36));
    uint8_t field = rel / 2;
    if ((rel & 1) == 0) {
        setRectField(window, field, value);
        if (apply) Live_ApplyWindow(BUS_PVW, w);
    }
    replyWord(getRectField(window, field));
}

void WrLayerSetting() {
    const uint8_t *req = Control_GetRequest();
    uint8_t sub = req[CF_SUB], w = req[CF_INDEX], b5 = req[CF_VALUE_LO], b6 = req[CF_VALUE_HI];
    uint16_t value = uint16_t(b5 | b6 << 8);
    if (w > 1 || sub > WINDOW_SUB_LAST) {
        sendNak();
        return;
    }
    /* Bytes 1..3 of the window, kept for the host. */
    uint8_t *stored = GetViewSetting()->pvwLayer[w].spare1;

    if ((sub >= 4 && sub <= 19) || (sub >= 36 && sub <= 51)) {
        rectCommand(w, sub, value);
        return;
    }
    switch (sub) {
    case 0:
        stored[0] = b5;
        replyByte(stored[0]);
        break;
    case 1: replyByte(stored[0]); break;
    case 20:
        stored[1] = b5;
        replyByte(stored[1]);
        break;
    case 21: replyByte(stored[1]); break;
    case 22:
        stored[2] = b5;
        replyByte(stored[2]);
        break;
    case 23: replyByte(stored[2]); break;
    case 2:
        if (b6 == 0) {
            Live_SetPvwSource(w, b5);
            replyByte(Live_GetPvwSource(w));
        } else {
            Live_SetPgmSource(w, b5);
            replyByte(Live_GetPgmSource(w));
        }
        break;
    case 3: replyByte(Live_GetPvwSource(w)); break;
    case 24:
    case 25:
    case 64:
    case 65:
    case 67: replyByte(0); break;
    case 26: Live_SetSelectedLayer(b5); [[fallthrough]];
    case 27: replyByte(Live_GetSelectedLayer()); break;
    case 30:
        if (!pipCodeValid(b5)) {
            sendNak();
            break;
        }
        printf("----%s----call Live_SetPipMode\r\n", "WrLayerSetting");
        Live_SetPipMode(b5);
        [[fallthrough]];
    case 31:
        answer()[CF_VALUE_LO] = Live_GetPvwPipMode();
        sendReply();
        break;
    case 28:
        Live_SetPvwWindowOn(w, b5 & 1, 0);
        sendReply();
        break;
    case 29:
        answer()[CF_VALUE_LO] = Live_GetPvwWindowOn(w);
        sendReply();
        break;
    case 32:
        Live_SetLayout(w, LAYOUT_FULL_SCREEN);
        answer()[CF_VALUE_LO] = Live_IsWindowFullScreen(w);
        sendReply();
        break;
    case 33:
        answer()[CF_VALUE_LO] = Live_IsWindowFullScreen(w);
        sendReply();
        break;
    case 52: sendAckOrNak(CONTROL_ACK); break;
    case 66:
        if (GetUserSetting()->applyBeforeTake) Live_QuickTake(TAKE_APPLY);
        Live_QuickTake(TAKE_AUTO);
        sendAckOrNak(CONTROL_ACK);
        break;
    case 68:
    case 69:
        answer()[CF_VALUE_HI] = 0;
        sendReply();
        break;
    case 80:
        Live_SetFeatherOn(w);
        sendAckOrNak(CONTROL_ACK);
        break;
    case 81:
        answer()[CF_INDEX] = Live_GetFeatherOn();
        replyByte(0);
        break;
    case 82:
        Live_SetFeatherDirection(w);
        sendAckOrNak(CONTROL_ACK);
        break;
    case 83:
        answer()[CF_INDEX] = Live_GetFeatherDirection();
        replyByte(0);
        break;
    case 84:
        Live_SetFeatherWidth(value);
        sendAckOrNak(CONTROL_ACK);
        break;
    case 85: replyWord(Live_GetFeatherWidth()); break;
    case 86:
        Live_SetFeatherPosition(value);
        sendAckOrNak(CONTROL_ACK);
        break;
    case 87: replyWord(Live_GetFeatherPosition()); break;
    /* 34, 35, 53-63 and 70-79 are unassigned. */
    default: sendNak(); break;
    }
}
