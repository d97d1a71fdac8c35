/*
 * The kit's application events: the kernel and the port machines raise
 * them for a port, and the board answers with its policy (default sink
 * capabilities, composing input EDIDs, taking the HDMI/DVI setting).
 */
#pragma once

#include "hdmi/av_types.h"

enum AvEvent : uint32_t {
    AvEventVideoConnect = 4,  /* a video connect to an HDMI output, for the source */
    AvEventTxUnplug = 5,      /* the sink went away */
    AvEventTxEnterCore = 6,   /* PlugTx in EnableTxCore */
    AvEventTxSetHdmiMode = 7, /* PlugTx in TransmitVideo before the first stable pass */
    AvEventRxNo5V = 8,        /* PlugRx entering PullDownHpd without +5 V */
    AvEventRxInputLock = 9,   /* PlugRx entering InputLock */
    AvEventTxStatusReset = 11,
    AvEventRxEdidMissing = 12, /* the input EDID is not written */
    AvEventTxDefaultEdid = 13,
    AvEventTxEdidError = 14,
    AvEventTxSinkEdid = 15, /* a new or changed sink EDID */
};

/* The test switch: 1 makes every transmitter reset leave UseDefaultCaps
 * at 0, so the outputs read and decode their sinks' EDIDs (and log what
 * they decoded); 0 (the board's policy) keeps the default capabilities.
 * The build option MIXCORE_SINK_EDID_READ starts the program with it on. */
void GsvSetSinkEdidRead(uint8_t on);
/* The policy and the sink EDID path back to their start (tests). */
void GsvEventResetState();

/* Called with every event handled, before its action (tests; null for
 * none). */
typedef void (*GsvEventObserver)(AvPort *port, uint32_t id);
void GsvSetEventObserver(GsvEventObserver fn);

/* AvOk for ids 0..15, AvNotFound for any other. */
AvStatus GsvHandleEvent(AvPort *port, uint32_t id, uint32_t arg1, uint32_t arg2);
