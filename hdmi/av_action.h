/*
 * The event actions of the port state machines: what an HDMI input or
 * output does on a transition (resets of its status and of its chip,
 * power and hot-plug, free-run, the timing hand-over to the outputs, mute,
 * the sink-capability events) and the choice of an output's deep-colour
 * depth. Each action is a few field writes and chip-layer calls; the
 * machines decide when they run.
 *
 * Service thread only, apart from the two receiver actions that the
 * program's controls run under the device lock.
 */
#pragma once

#include "hdmi/av_types.h"

/* ---- HDMI inputs ---- */

/* Port attached with its hot-plug line low; video and audio info cleared. */
AvStatus AvActRxReset(AvPort *port);
AvStatus AvActRxFreerunOn(AvPort *port);
AvStatus AvActRxFreerunOff(AvPort *port);
/* Entering Receiving: the received-packet status starts over. */
AvStatus AvActRxReceiveEnter(AvPort *port);
/* The receive status back to its start (Power5V kept). */
AvStatus AvActRxStatusReset(AvPort *port);
AvStatus AvActRxPortReset(AvPort *port);
/* Hot-plug line low / high, with HpdState and the pass count. */
AvStatus AvActRxPowerDown(AvPort *port);
AvStatus AvActRxPowerUp(AvPort *port);
/* The hot-plug step of Detect: a requested cycle is served, and the line
 * is raised once it has been low for more than 14 receiver passes. */
AvStatus AvActPlugRxDetect(AvPort *port);
/* Has the input EDID composed and written when it is not. */
AvStatus AvActRxEdidCheck(AvPort *port);
/* Reads the timing and colour depth and hands the timing to every HDMI
 * output below the port. */
AvStatus AvActInfoUpdate(AvPort *port);
/* Every HDMI output leaf below the port forgets its packets. */
AvStatus AvActSinkReset(AvPort *port);

/* ---- HDMI outputs ---- */

AvStatus AvActTxStatusReset(AvPort *port);
AvStatus AvActTxPortReset(AvPort *port);
/* Powers the transmitter up; the sync polarity follows a locked root. */
AvStatus AvActTxEnterCore(AvPort *port);
AvStatus AvActAntiDither(AvPort *port);
/* The output starts over from its core: packets dropped, count at 0. */
AvStatus AvActVideoUnlock(AvPort *port);
/* AV mute and the mute path on / off; only an output sending HDMI. */
AvStatus AvActTxMuteOn(AvPort *port);
AvStatus AvActTxMuteOff(AvPort *port);
AvStatus AvActTxUnplug(AvPort *port);
/* Full capabilities, HDMI. */
AvStatus AvActDefaultEdid(AvPort *port);
AvStatus AvActEdidError(AvPort *port);
/* HDMI or DVI re-applied; the next video synchronisation sends the AVI
 * InfoFrame again. */
AvStatus AvActHdmiModeApply(AvPort *port);

/* The output's colour depth from its source's, within what the sink
 * takes at the source's clock. */
AvStatus AvActDeepColor(AvPort *source, AvPort *output);
