/*
 * The panel link record and its sending half; see panel_tx.h.
 *
 * The controller answers every frame it gets, carrying the frame's sequence
 * back in b1, so the count of unanswered frames is simply the distance from
 * the last sequence received to the last one sent. The checksum of received
 * frames is not tested: the controller's events are idempotent enough that
 * a damaged one costs less than a lost one.
 */
#include "core/panel_tx.h"

#include "core/control_frame.h"
#include "core/serial.h"
#include "core/sys_time.h"

#include <cstdio>
#include <cstring>

static PanelLink s_link;
static uint8_t s_ring_buffer[PANEL_RING_SIZE];

/* ---- the link record ---- */

void PanelLink_Init(PanelLink *link, PanelFrameFunc on_frame, PanelSendFunc send, uint8_t *buffer,
                    uint16_t size) {
    link->alive = 0;
    link->position = 0;
    link->state = PANEL_PARSE_IDLE;
    link->send_seq = 0;
    link->answered_seq = 0;
    memset(link->pair, 0, sizeof link->pair);
    memset(link->body, 0, sizeof link->body);
    memset(link->last, 0, sizeof link->last);
    link->on_frame = on_frame;
    link->send = send;
    pipe_init(&link->ring, buffer, size);
}

int PanelLink_ParseByte(PanelLink *link, uint8_t c) {
    if (c == '<') link->state = PANEL_PARSE_IDLE;
    switch (link->state) {
    case PANEL_PARSE_IDLE:
        if (c == '<') {
            link->state = PANEL_PARSE_HEADER;
            link->position = 1;
        }
        return 0;
    case PANEL_PARSE_HEADER:
        if (c != 'F') {
            link->state = PANEL_PARSE_IDLE;
            return 0;
        }
        link->state = PANEL_PARSE_DIGITS;
        link->position = 0;
        return 0;
    case PANEL_PARSE_DIGITS:
        if ((link->position & 1) == 0) {
            link->pair[0] = char(c);
        } else {
            link->pair[1] = char(c);
            /* A character that is no hexadecimal digit counts as 0: a
             * damaged digit gives a wrong byte rather than a lost frame. */
            link->body[link->position / 2] = hexPairToByte(link->pair);
        }
        if (++link->position == 2 * PANEL_BODY_LEN) {
            link->state = PANEL_PARSE_END;
            link->position = 0;
        }
        return 0;
    case PANEL_PARSE_END: {
        link->state = PANEL_PARSE_IDLE;
        if (c != '>') return 0;
        link->answered_seq = link->body[1];
        memcpy(link->last, link->body, sizeof link->last);
        link->alive = 1;
        /* The callback may wait for answers and so parse further frames:
         * hand it a copy that those cannot overwrite. */
        uint8_t body[PANEL_BODY_LEN];
        memcpy(body, link->body, sizeof body);
        if (link->on_frame) link->on_frame(link, body);
        return 1;
    }
    default: link->state = PANEL_PARSE_IDLE; return 0;
    }
}

int PanelLink_Poll(PanelLink *link) {
    uint8_t c;
    while (pipe_read(&link->ring, &c)) {
        if (PanelLink_ParseByte(link, c)) return 1;
    }
    return 0;
}

int PanelLink_Unanswered(const PanelLink *link) {
    return uint8_t(link->send_seq - link->answered_seq);
}

int PanelLink_CanSend(const PanelLink *link) {
    return PanelLink_Unanswered(link) < PANEL_WINDOW;
}

static void PanelLink_SendFrame(PanelLink *link, uint8_t cmd, uint8_t p1, uint8_t p2, uint8_t p3,
                                uint8_t p4) {
    uint8_t b[PANEL_BODY_LEN] = {0, ++link->send_seq, cmd, p1, p2, p3, p4, 0};
    for (int i = 0; i < 7; i++) b[7] = uint8_t(b[7] + b[i]);
    char text[PANEL_FRAME_LEN + 1];
    snprintf(text, sizeof text, "<T%02x%02x%02x%02x%02x%02x%02x%02x>", b[0], b[1], b[2], b[3], b[4],
             b[5], b[6], b[7]);
    if (link->send) link->send(reinterpret_cast<const uint8_t *>(text), PANEL_FRAME_LEN);
}

/* While the window is full on a live link: poll every millisecond for up to
 * 3000 ms. 0 (and the link dead) when no room came. */
static int PanelLink_WaitWindow(PanelLink *link, const char *msg_no) {
    if (PanelLink_CanSend(link) || !link->alive) return 1;
    uint32_t start = Sys_GetTickMs();
    for (;;) {
        PanelLink_Poll(link);
        if (PanelLink_CanSend(link)) return 1;
        if (Sys_IsElapsed(start, PANEL_SEND_WAIT_MS)) break;
        Sys_DelayMs(1);
    }
    printf("%s. can't receive %d = %d\r\n", msg_no, 0, link->send_seq);
    link->alive = 0;
    return 0;
}

static int PanelLink_WaitReplies(PanelLink *link, uint32_t timeout_ms) {
    uint32_t start = Sys_GetTickMs();
    for (;;) {
        PanelLink_Poll(link);
        if (link->answered_seq == link->send_seq) return 1;
        if (Sys_IsElapsed(start, timeout_ms)) break;
        Sys_DelayMs(10);
    }
    printf("3. can't receive %d = %d %d\r\n", 0, link->send_seq, link->answered_seq);
    link->alive = 0;
    memset(link->body, 0, sizeof link->body);
    memset(link->last, 0, sizeof link->last);
    return 0;
}

/* ---- link 0 ---- */

static PanelLink *linkOf(int link) {
    return link == 0 ? &s_link : nullptr;
}

void Panel_SendBytes(const uint8_t *bytes, int len) {
    UARTSendBuffer(0, bytes, len);
}

void PanelTx_Init(PanelFrameFunc on_frame) {
    PanelLink_Init(&s_link, on_frame, Panel_SendBytes, s_ring_buffer, sizeof s_ring_buffer);
}

PanelLink *Panel_GetLink(int link) {
    return linkOf(link);
}

int Panel_IsAlive(int link) {
    PanelLink *l = linkOf(link);
    return l ? l->alive : 0;
}

int Panel_SendCommand(int link, uint8_t cmd, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4) {
    PanelLink *l = linkOf(link);
    if (!l) return 0;
    PanelLink_SendFrame(l, cmd, p1, p2, p3, p4);
    return PanelLink_WaitWindow(l, "1");
}

int Panel_SendCommandNoWait(int link, uint8_t cmd, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4) {
    PanelLink *l = linkOf(link);
    if (!l) return 0;
    PanelLink_SendFrame(l, cmd, p1, p2, p3, p4);
    return 1;
}

int Panel_SendCommandDataNoWait(int link, uint8_t cmd, uint8_t p1, uint8_t p2, uint8_t p3,
                                uint8_t p4, uint8_t *payload, int len) {
    PanelLink *l = linkOf(link);
    if (!l) return 0;
    PanelLink_SendFrame(l, cmd, p1, p2, p3, p4);
    if (payload && len > 0) {
        uint8_t sum = 0;
        for (int i = 0; i < len - 1; i++) sum = uint8_t(sum + payload[i]);
        payload[len - 1] = sum;
        if (l->send) l->send(payload, len);
    }
    return 1;
}

int Panel_SendCommandData(int link, uint8_t cmd, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4,
                          uint8_t *payload, int len) {
    if (!Panel_SendCommandDataNoWait(link, cmd, p1, p2, p3, p4, payload, len)) return 0;
    PanelLink *l = linkOf(link);
    PanelLink_WaitWindow(l, "4");
    return l->alive;
}

int Panel_WaitReplies(int link, uint32_t timeout_ms) {
    PanelLink *l = linkOf(link);
    return l ? PanelLink_WaitReplies(l, timeout_ms) : 0;
}

uint32_t Panel_Query(int link, uint8_t cmd, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4,
                     int *answered) {
    if (answered) *answered = 0;
    PanelLink *l = linkOf(link);
    if (!l) return 0;
    PanelLink_SendFrame(l, cmd, p1, p2, p3, p4);
    if (!PanelLink_WaitReplies(l, l->alive ? PANEL_QUERY_WAIT_MS : PANEL_QUERY_DEAD_MS)) return 0;
    if (answered) *answered = 1;
    return uint32_t(l->last[3]) | uint32_t(l->last[4]) << 8 | uint32_t(l->last[5]) << 16 |
           uint32_t(l->last[6]) << 24;
}

int Panel_WaitBlockAck(int link, uint16_t block, uint32_t timeout_ms) {
    PanelLink *l = linkOf(link);
    /* A timed-out wait zeroes the answer, which would otherwise read as a
     * confirmation of block 0. */
    if (!l || !PanelLink_WaitReplies(l, timeout_ms)) return 0;
    return (l->last[5] | l->last[6] << 8) == block;
}
