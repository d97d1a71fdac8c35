/*
 * The colour side of the transmitter as the port actions and the relay
 * call it: the YCbCr and mute flags, the conversion of a DVI output, and
 * the picture aspect ratio of a VIC. Stand-ins until the chip layer's
 * colour module takes their place: no chip work, and no VIC has a known
 * aspect ratio.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

AvStatus AvUapiTxSetYccFlag(AvPort *port);
AvStatus AvUapiTxSetDviCsc(AvPort *port);
/* 0 none, 1 4:3, 2 16:9, 3 64:27, 4 256:135. */
uint8_t AvUapiVicAspect(uint8_t vic);
