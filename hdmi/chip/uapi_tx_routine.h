/*
 * The transmitter routine of an HDMI output, run on every service pass of
 * its chip while the port's plug state needs it: the sink's hot-plug, the
 * lock of the clock path to the upstream source, the pixel frequency with
 * scrambling and the line rate above 340 MHz, the actions of the first and
 * fifth stable passes (PHY reset, SCDC, lanes on), pixel repetition, the
 * mute bits and the sink EDID state with its retries.
 */
#pragma once

#include "hdmi/av_types.h"

AvStatus AvUapiTxRoutine(AvPort *port);
