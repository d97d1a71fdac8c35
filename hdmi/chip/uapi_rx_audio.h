/*
 * The audio an HDMI input receives, as the receiver routine sees it: its
 * presence, mute, stream type, layout and channel count, with the chip's
 * audio path set to match.
 */
#pragma once

#include "hdmi/av_types.h"

/* Follows the chip's audio mute into the port's audio block. */
AvStatus AvUapiRxAudioMute(AvPort *port);
/* AudioFormat and AudioInterface from the received stream type. */
AvStatus AvUapiRxDetectAudioType(AvPort *port);
/* The receiver routine's audio step, run while the input is locked and
 * carries an audio stream: a pending audio restart is served, or the
 * presence, mute, type, layout and channels are refreshed. */
void AvUapiRxUpdateAudio(AvPort *port);
