/*
 * Port operations of the chip layer that act on either kind of HDMI port:
 * the reset that the plug actions run and detaching a port.
 */
#pragma once

#include "hdmi/av_types.h"

/* An HDMI input: hot-plug line low and the equaliser started over. An
 * HDMI output: transmitter reset and powered up, its sink EDID fetched
 * again. */
AvStatus AvUapiResetPort(AvPort *port);
/* Takes the port off its hardware unit (HwUnit -1); an input also lowers
 * its hot-plug line and forgets its hot-plug state, an output resets its
 * transmitter. */
AvStatus AvUapiDetachPort(AvPort *port);
