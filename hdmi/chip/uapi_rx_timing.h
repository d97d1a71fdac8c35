/*
 * What an HDMI input measures of its signal: the timing (active and total
 * sizes, sync widths and porches, polarities, interlace, frame rate) and
 * the small per-signal reads (colour depth, AV mute, HDMI or DVI, pixel
 * repetition).
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* Fills the port's video timing from the chip's measurement. */
AvStatus AvUapiRxGetTiming(AvPort *port);
/* ColorDepth 24, 30 or 36 from the deep-colour code (0 for another code). */
AvStatus AvUapiRxGetColorDepth(AvPort *port);
AvStatus AvUapiRxGetAvMute(AvPort *port);
AvStatus AvUapiRxGetHdmiMode(AvPort *port);
/* The pixel repetition the source sends. */
uint8_t AvUapiRxGetPixelRepeat(AvPort *port);

/* Frames (fields) per second of a clock in MHz over a total size, to the
 * nearest whole number; 0 for an empty size. */
uint16_t AvUapiFrameRate(uint32_t tmds_mhz, uint32_t htotal, uint32_t vtotal);
