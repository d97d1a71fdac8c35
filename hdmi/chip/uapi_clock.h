/*
 * The clock-difference check: two counters of one clock path that drift
 * apart mean its PLL has slipped, and a pulse of the path's PLL reset
 * brings it back. Used by the input's lock check, the transmitter routine
 * and the parallel ports.
 */
#pragma once

#include "hdmi/av_types.h"

/* Counters at least this far apart reset the PLL. */
const uint32_t AvUapiClockDiffLimit = 11;

AvStatus AvUapiCheckClockDiff(AvPort *port);
