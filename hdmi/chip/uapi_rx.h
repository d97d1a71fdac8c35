/*
 * The HDMI input of a chip (port type 0, chip port 0): attaching the port,
 * its hot-plug line, +5 V detection, power up and down, and the small
 * status operations the port actions use. The receiver routine, timing,
 * audio and equaliser live in their own modules beside this one.
 */
#pragma once

#include "hdmi/av_types.h"

/* Attaches the port (HwUnit 0) with its hot-plug line low. */
AvStatus AvUapiRxPortInit(AvPort *port);
/* Hot-plug line up (logs "Power Up") or down (logs "Power Down"). */
AvStatus AvUapiRxPowerUp(AvPort *port);
AvStatus AvUapiRxPowerDown(AvPort *port);
/* Raises or lowers the hot-plug line; nothing but the enable bit is
 * written when the line is already where it is asked to be. */
AvStatus AvUapiRxEnableHpa(AvPort *port);
AvStatus AvUapiRxDisableHpa(AvPort *port);
/* Power5V from the chip's +5 V detection. */
AvStatus AvUapiRxGet5V(AvPort *port);
/* Free-run switch of the receiver: the chip needs nothing for it. */
AvStatus AvUapiRxSetOption(AvPort *port, uint8_t on);
/* Restarts the received-packet status (unless the port is detached). */
AvStatus AvUapiRxResetPacketStatus(AvPort *port);
