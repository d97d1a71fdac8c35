/*
 * The audio an HDMI output sends: the stream type and layout registers,
 * the sample-rate code and the N value of the audio clock regeneration
 * (N only: the chip measures CTS itself), the audio packets, and the
 * follow-up of each pass that keeps the output in step with its source
 * and recovers the audio FIFO.
 */
#pragma once

#include "hdmi/av_types.h"

/* Programs the output's audio from its audio block while a sink is
 * plugged, video runs and audio is enabled; otherwise its audio packets
 * are switched off and AvAlreadyDone says nothing was programmed. */
AvStatus AvUapiTxSetAudio(AvPort *port);
/* The stream-type dependent registers: layout, group sizes, channel
 * count and mask. */
AvStatus AvUapiTxSetAudioFormat(AvPort *port);
/* The 20-bit N value, then a nudge of the audio clock so it takes it. */
AvStatus AvUapiTxSetN(AvPort *port);
/* Follows a change of the source input's stream type, stops a compressed
 * stream that the sink cannot take, and recovers a full audio FIFO. */
AvStatus AvUapiTxAudioRecover(AvPort *port);
