/*
 * The panel-controller link's receive side, its queries and the dispatcher
 * of received frames; see panel_link.h. The link record and the sends are
 * core's (core/panel_tx.h).
 */
#include "control/panel_link.h"

#include "core/control_frame.h"
#include "control/panel_input.h"
#include "core/serial.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "video/take.h"
#include "video/tbar.h"

#include <cstdio>
#include <cstring>

/* ---- link 0's receive side ---- */

void Panel_Init() {
    PanelTx_Init(Panel_OnFrame);
}

void Panel_ResetState() {
    Panel_Init();
}

void Panel_ReceiveBuffer(uint32_t, uint64_t, const uint8_t *bytes, uint32_t len) {
    PipeRing *ring = &Panel_GetLink(0)->ring;
    for (uint32_t i = 0; i < len; i++) pipe_write(ring, bytes[i]);
}

void Panel_Poll() {
    PanelLink_Poll(Panel_GetLink(0));
}

int Panel_ReadRaw(uint8_t *buffer, int n, uint32_t timeout_ms) {
    PipeRing *ring = &Panel_GetLink(0)->ring;
    int got = 0;
    uint32_t start = Sys_GetTickMs();
    while (got < n) {
        if (pipe_read(ring, &buffer[got])) {
            got++;
            continue;
        }
        if (Sys_IsElapsed(start, timeout_ms)) break;
        Sys_DelayMs(1);
    }
    return got;
}

/* ---- queries ---- */

/* Byte k of a query result (b3 is byte 0). */
static uint32_t resultByte(uint32_t v, int k) {
    return (v >> (8 * k)) & 0xFF;
}

uint32_t Panel_GetDeviceType(int link, int *answered) {
    uint32_t v = Panel_Query(link, 0x68, 1, 0, 0, 0, answered);
    return resultByte(v, 1) << 8 | resultByte(v, 2);
}

uint32_t Panel_GetVersion(int link, int *answered) {
    uint32_t v = Panel_Query(link, 0x6A, 3, 0, 0, 0, answered);
    return resultByte(v, 1) | resultByte(v, 2) << 8;
}

uint32_t Panel_ReadAdc(int link, uint8_t channel, int *answered) {
    uint32_t v = Panel_Query(link, 0x68, 0x57, channel, 0, 0, answered);
    return resultByte(v, 2) | resultByte(v, 3) << 8;
}

uint32_t Panel_CalibrateAdc(int link, uint8_t channel, uint8_t step, int *answered) {
    uint32_t v = Panel_Query(link, 0x68, 0x56, channel, step, 0, answered);
    return resultByte(v, 1) | resultByte(v, 2) << 8 | resultByte(v, 3) << 16;
}

int Panel_EnterUpdate(int link) {
    if (!Panel_GetLink(link)) return 0;
    Panel_SendCommand(link, 0x9A, 0x20, 0, 0, 0);
    Panel_WaitReplies(link, 1000);
    Sys_DelayMs(1000);
    Panel_SendCommand(link, 0x9A, 0x20, 0, 0, 0);
    return Panel_WaitReplies(link, 1000);
}

int Panel_SendUpdateBlock(int link, uint8_t sub, uint8_t b4, uint16_t block, const uint8_t *data,
                          int len) {
    if (!Panel_GetLink(link)) return 0;
    static uint8_t s_block[PANEL_UPDATE_BLOCK + 1];
    if (len < 0 || !data) len = 0;
    if (len > PANEL_UPDATE_BLOCK) len = PANEL_UPDATE_BLOCK;
    memcpy(s_block, data, size_t(len));
    memset(s_block + len, 0, size_t(PANEL_UPDATE_BLOCK - len));
    Panel_SendCommandData(link, 0x9A, sub, b4, uint8_t(block & 0xFF), uint8_t(block >> 8), s_block,
                          sizeof s_block);
    return 1;
}

/* ---- received frames ---- */

/* Command 0xF1: a key code too wide for one frame follows as raw bytes. */
static void onCompositeKey(const uint8_t *b) {
    int n = b[5] | b[6] << 8;
    /* Fewer than the six bytes the key is read from would leave part of it
     * stale: refused like a length of 0. */
    if (n < 6 || n > PANEL_COMPOSITE_MAX) {
        printf("read input len error = %d\r\n", n);
        return;
    }
    uint8_t raw[PANEL_COMPOSITE_MAX];
    if (Panel_ReadRaw(raw, n, 200) != n || b[3] != 0x22) return;
    uint32_t key = uint32_t(raw[0]) << 24 | uint32_t(raw[1]) << 16 | uint32_t(raw[2]) << 8 | raw[3];
    printf("recv composite key=%d,0x%x,state=%d,step=%d\r\n", int(key), key, raw[4], raw[5]);
    if (key == PANEL_COMPOSITE_KEY) Panel_OnKeyEvent(PANEL_KEY_COMPOSITE, raw[4], raw[5]);
}

/* Command 0x78: the take keys and the T-bar. Sub 0 by b5: 0 the take of
 * type b4, 1 a cut, 2 the bar grabbed, 255 nothing, any other the bar
 * released; sub 8 the bar's position b4 | b5 << 8. */
static void onTakeFrame(const uint8_t *b) {
    if (b[3] == 8) {
        SetManualAlpha(uint32_t(b[4] | b[5] << 8));
        return;
    }
    if (b[3] != 0) return;
    switch (b[5]) {
    case 0: Live_Take(b[4]); break;
    case 1: Live_QuickTake(TAKE_CUT); break;
    case 2: SetManualTakeStart(); break;
    case 255: break;
    default: Live_ExitTbarMode(); break;
    }
}

void Panel_OnFrame(PanelLink *, const uint8_t *b) {
    uint16_t v = uint16_t(b[5] | b[6] << 8);
    switch (b[2]) {
    case 0x22:
        switch (b[3]) {
        case 1: Panel_OnKeyEvent(b[4], b[5], b[6]); break;
        case 2: Panel_OnAdcEvent(b[4], b[5], b[6]); break;
        case 3: Panel_OnSub3Event(b[4], b[5], b[6]); break;
        case 4: Panel_OnEncoderEvent(0, b[4], v); break;
        case 5: Panel_OnEncoderEvent(1, b[4], v); break;
        default: break;
        }
        Sys_MarkActivity();
        break;
    case 0x78: onTakeFrame(b); break;
    case 0xA2:
        if (b[3] == 0x18) Panel_OnA2Event(b[4], b[5], b[6]);
        break;
    case 0xF1: onCompositeKey(b); break;
    default: break;
    }
}
