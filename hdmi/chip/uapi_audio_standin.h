/*
 * The transmitter's audio as the relay calls it: programming an output's
 * audio from its audio block, its N value and the audio follow-up of each
 * pass. Stand-ins until the chip layer's audio module takes their place:
 * no chip work.
 */
#pragma once

#include "hdmi/av_types.h"

AvStatus AvUapiTxSetAudio(AvPort *port);
AvStatus AvUapiTxSetN(AvPort *port);
AvStatus AvUapiTxAudioRecover(AvPort *port);
