/*
 * The panel-controller link record and its sending half. The controller
 * shares serial port 0 with the control protocol; mixcore sends it "<T"
 * frames and it answers each with an "<F" frame carrying the sequence back.
 *
 * It sits on the bottom floor because everything that lights a key (the
 * take engine, the audio mixer, the planes, the commands) sends LED frames.
 * The wait for answers must parse what comes back, so the parser lives
 * here too; what a received frame means is the business of the frame
 * callback installed at start-up (control/panel_link.h, Panel_OnFrame).
 *
 * Sends keep at most 30 frames unanswered; a controller that stops
 * answering makes the link dead, after which sends no longer wait and
 * queries give up quickly. Main thread only, but for the receive thread's
 * ring writes.
 */
#pragma once

#include "core/pipe.h"

#include <cstdint>

enum {
    PANEL_FRAME_LEN = 19, /* "<T" or "<F", 16 hex digits, ">" */
    PANEL_BODY_LEN = 8,
    PANEL_RING_SIZE = 4096,
    PANEL_WINDOW = 30,          /* unanswered frames before a send waits */
    PANEL_SEND_WAIT_MS = 3000,  /* a full window, then the link is dead */
    PANEL_QUERY_WAIT_MS = 3000, /* a query on a live link */
    PANEL_QUERY_DEAD_MS = 20,   /* a query on a dead link */
};

/* Parser states. */
enum { PANEL_PARSE_IDLE = 0, PANEL_PARSE_HEADER = 1, PANEL_PARSE_DIGITS = 2, PANEL_PARSE_END = 3 };

struct PanelLink;
using PanelFrameFunc = void (*)(PanelLink *link, const uint8_t *body);
using PanelSendFunc = void (*)(const uint8_t *bytes, int len);

struct PanelLink {
    uint8_t alive;                /* 1 after any complete frame; 0 after a wait timed out */
    uint8_t position;             /* characters taken in the current parser state */
    uint8_t state;                /* PANEL_PARSE_* */
    uint8_t send_seq;             /* pre-incremented for every frame sent */
    uint8_t answered_seq;         /* b1 of the last complete received frame */
    char pair[2];                 /* pending hexadecimal digit pair */
    uint8_t body[PANEL_BODY_LEN]; /* being decoded */
    uint8_t last[PANEL_BODY_LEN]; /* of the last complete frame */
    PanelFrameFunc on_frame;
    PanelSendFunc send;
    PipeRing ring;
};

/* ---- The link record (link-number free, for the operations below) ---- */

void PanelLink_Init(PanelLink *link, PanelFrameFunc on_frame, PanelSendFunc send, uint8_t *buffer,
                    uint16_t size);
/* One received character; 1 when it completed a frame. */
int PanelLink_ParseByte(PanelLink *link, uint8_t c);
/* Feeds ring bytes to the parser until one frame completes (1) or the ring
 * is empty (0). */
int PanelLink_Poll(PanelLink *link);
/* Frames sent and not answered yet, (send - answered) modulo 256. */
int PanelLink_Unanswered(const PanelLink *link);
int PanelLink_CanSend(const PanelLink *link);

/* ---- Link 0, the front panel -------------------------------------------
 * Every operation takes a link number; any number but 0 returns 0 without
 * sending or waiting. */

/* The link record of link 0 with its ring, the frame callback and the send
 * function Panel_SendBytes; all else 0. */
void PanelTx_Init(PanelFrameFunc on_frame);
PanelLink *Panel_GetLink(int link);
int Panel_IsAlive(int link);

/* Writes to the line (serial port 0). */
void Panel_SendBytes(const uint8_t *bytes, int len);

/* Sends; waits only while the window is full and the link alive. */
int Panel_SendCommand(int link, uint8_t cmd, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4);
int Panel_SendCommandNoWait(int link, uint8_t cmd, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4);
/* Sends the frame and then the payload raw through the link's send
 * function, its last byte set to the sum of the others; 1. */
int Panel_SendCommandDataNoWait(int link, uint8_t cmd, uint8_t p1, uint8_t p2, uint8_t p3,
                                uint8_t p4, uint8_t *payload, int len);
/* The same, then waits as Panel_SendCommand. 1 while the link is alive. */
int Panel_SendCommandData(int link, uint8_t cmd, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4,
                          uint8_t *payload, int len);
/* Until every frame sent is answered; 0 and the link dead on time-out. */
int Panel_WaitReplies(int link, uint32_t timeout_ms);
/* Sends and waits for every answer; b3 | b4<<8 | b5<<16 | b6<<24 of the last
 * answer, 0 on time-out. *answered (when given) says whether the answer
 * came, so a time-out is not mistaken for a value of 0. */
uint32_t Panel_Query(int link, uint8_t cmd, uint8_t p1, uint8_t p2, uint8_t p3, uint8_t p4,
                     int *answered = nullptr);
/* 1 when the wait for answers succeeded and the last answer confirms the
 * block index in b5 | b6<<8. */
int Panel_WaitBlockAck(int link, uint16_t block, uint32_t timeout_ms);
