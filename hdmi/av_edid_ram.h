/*
 * The receiver's EDID memory: the bank that a source reads over the
 * input's DDC lines, filled by the chip layer and then switched on.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* Writes 256 bytes into bank 0; with a length above 256 the next 256 bytes
 * of the buffer (which must then hold 512) go into bank 1. */
AvStatus AvUapiRxWriteEdid(AvPort *port, const uint8_t *edid, uint16_t length);
/* Called between the write and the switch-on; no chip work. */
AvStatus AvUapiRxEdidHook(AvPort *port, uint32_t value, const void *pointer);
/* Switches the EDID memory on, so the source reads it. */
AvStatus AvUapiRxEnableEdidRam(AvPort *port);
