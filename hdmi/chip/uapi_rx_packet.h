/*
 * Packets an HDMI input has received, read from its packet memory, and
 * the received N value of the audio clock. A parallel input has no packet
 * memory: its AVI InfoFrame is built from what the port holds (the colour
 * space and the VIC of the output format).
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* One received packet of `type` into buf (at least 31 bytes): header
 * bytes 0-2, then the checksum and data. AvInvalid, buffer untouched, for
 * a type without registers. */
AvStatus AvUapiRxReadPacket(AvPort *port, uint32_t type, uint8_t *buf);
/* NValue from the chip; AvOk when a non-zero N was read, else AvError. */
AvStatus AvUapiRxReadN(AvPort *port);
