/*
 * The receiver routine of an HDMI input, run on every service pass of its
 * chip while the port's plug state needs it: +5 V and the hot-plug delay,
 * the TMDS clock, the lock checks and the equaliser, InputLock, the
 * received audio and the received-packet status.
 */
#pragma once

#include "hdmi/av_types.h"

AvStatus AvUapiRxRoutine(AvPort *port);
/* ClockLock, DeLock and VsyncLock from the chip, with its PLL-unlock and
 * lock events; InputLock falls unless all three hold. */
AvStatus AvUapiRxCheckLock(AvPort *port);
