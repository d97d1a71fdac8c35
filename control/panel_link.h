/*
 * The panel-controller link's receive side: the front panel's controller
 * shares serial port 0 with the control protocol, and its "<F" frames
 * (answers and events) are parsed here and dispatched; everything else on
 * the line is the control channel's business. The link record and the
 * sends are below, in core/panel_tx.h, because lower floors light keys.
 *
 * The receive thread only fills the link's ring; parsing and dispatch run
 * on the main thread.
 */
#pragma once

#include "core/panel_tx.h"

#include <cstdint>

enum {
    PANEL_UPDATE_BLOCK = 1024,   /* firmware block data bytes (+1 sum byte) */
    PANEL_COMPOSITE_MAX = 100,   /* raw bytes after a composite-key frame */
    PANEL_COMPOSITE_KEY = 0x3346 /* the one composite key the panel sends */
};

/* ---- Link 0, the front panel ---- */

/* Start-up: the link record with Panel_OnFrame as its callback. */
void Panel_Init();

/* The receive thread's hand-off of one block of serial port 0 (the first two
 * arguments are not used). */
void Panel_ReceiveBuffer(uint32_t type, uint64_t port, const uint8_t *bytes, uint32_t len);
/* Main loop: at most one frame handled per call. */
void Panel_Poll();
/* Up to n raw bytes from the ring, sleeping 1 ms while it is empty, until n
 * came or timeout_ms passed; the count taken. */
int Panel_ReadRaw(uint8_t *buffer, int n, uint32_t timeout_ms);

uint32_t Panel_GetDeviceType(int link, int *answered = nullptr);
uint32_t Panel_GetVersion(int link, int *answered = nullptr);
uint32_t Panel_ReadAdc(int link, uint8_t channel, int *answered = nullptr);
uint32_t Panel_CalibrateAdc(int link, uint8_t channel, uint8_t step, int *answered = nullptr);
int Panel_EnterUpdate(int link);
/* One firmware block of at most 1024 bytes, zero-padded, plus its sum. */
int Panel_SendUpdateBlock(int link, uint8_t sub, uint8_t b4, uint16_t block, const uint8_t *data,
                          int len);

/* The dispatcher of received frames (the link's callback). */
void Panel_OnFrame(PanelLink *link, const uint8_t *body);

/* Back to the state before Panel_Init (tests). */
void Panel_ResetState();
