/*
 * The AVI InfoFrame an HDMI output sends, built from the packet its
 * source gave and the output's own video info (colour space, colorimetry
 * and quantisation, aspect ratio, pixel repetition), with the transmitter
 * settings that go with it; and the picture aspect ratio of a VIC.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* Picture aspect ratios of AvVideoInfo AspectRatio. */
enum : uint8_t {
    AvAspectNone = 0,
    AvAspect4x3 = 1,
    AvAspect16x9 = 2,
    AvAspect64x27 = 3,
    AvAspect256x135 = 4,
};
/* VICs 1-107 have a known picture aspect ratio; any other gives none. */
const uint8_t AvVicAspectCount = 108;
uint8_t AvUapiVicAspect(uint8_t vic);

/* Builds the AVI InfoFrame from a 31-byte packet (header, checksum, data
 * bytes 1-27) and writes it to the output's packet memory, then sends it
 * (enable 1) or leaves it off. The caller's buffer is not changed. */
AvStatus AvUapiTxSetAvi(AvPort *port, const uint8_t *packet, uint8_t enable);
/* The transmitter's pixel repetition from PixelRepeat (at most 2);
 * AvAlreadyDone without writing when RepeatNeeded is above 4. */
AvStatus AvUapiTxSetPixelRepeat(AvPort *port);
