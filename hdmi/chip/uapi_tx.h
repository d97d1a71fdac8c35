/*
 * The HDMI output of a chip (port type 5, chip port 5): its core and PHY
 * resets, the TMDS lanes, AV mute, HDMI or DVI, scrambling, sync polarity
 * and deep colour, and the small helpers of the transmitter routine. The
 * routine, the DDC master with the sink EDID and the on-chip links live in
 * their own modules beside this one.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* Scrambling is needed above this TMDS clock (MHz). */
const uint16_t AvTxScrambleAboveMhz = 340;

/* No chip work: the output is attached by its first on-chip link. */
AvStatus AvUapiTxPortInit(AvPort *port);
/* Powers the transmitter of chip port 5 up; AvError for any other port. */
AvStatus AvUapiTxPowerUp(AvPort *port);
/* Lanes off, the output's packet and colour settings back to their start,
 * and the port's colour and packet fields with them. */
AvStatus AvUapiTxCoreReset(AvPort *port);
AvStatus AvUapiTxPhyReset(AvPort *port);
/* The four TMDS lanes on or off (logged). */
AvStatus AvUapiTxSetTmds(AvPort *port, uint8_t on);
AvStatus AvUapiTxMuteTmds(AvPort *port, uint8_t mute);
/* The general control packet's AV mute from the port's AvMute. */
AvStatus AvUapiTxSetAvMute(AvPort *port);
/* HDMI or DVI from TxStatus HdmiMode. */
AvStatus AvUapiTxSetHdmiMode(AvPort *port);
/* Scrambling by SinkCaps bit 0 (a sink that takes SCDC). */
AvStatus AvUapiTxSetScramble(AvPort *port);
/* Sync polarity from the port's own video info, unless its video root is
 * an input that has not locked. */
AvStatus AvUapiTxSetSyncPolarity(AvPort *port);
/* The colour depth sent: by HDMI mode, the kind of video source and the
 * port's ColorDepth. */
AvStatus AvUapiTxSetColorDepth(AvPort *port);
AvStatus AvUapiTxAudioOutEnable(AvPort *port, uint8_t on);

/* The first input, internal source or parallel input up the port's video
 * sources; none when the chain ends first. */
AvPort *AvUapiFindUpstream(AvPort *port);
/* Restarts the transmitter's PLL. */
void AvUapiTxPulsePll(AvPort *port);
/* 0 for a pixel-clock count from 1 to 254; any other count flips the
 * counter's setting and answers 1, so the caller reads it again. */
uint8_t AvUapiTxCheckClockCount(AvPort *port, uint32_t count);
