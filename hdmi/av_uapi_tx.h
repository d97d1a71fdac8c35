/*
 * The transmitter side of the chip layer, as far as the EDID handling
 * calls it: the sink EDID read over the output's DDC master, and the HDMI
 * mode and scrambling settings taken from the sink's EDID.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* Reads len bytes of the sink's EDID into buf: AvOk read, AvAlreadyDone
 * read before, AvError failed (buf cleared, so nothing half-read is used). */
AvStatus AvUapiTxReadEdid(AvPort *port, uint8_t *buf, uint16_t len);
/* Programs the output for HDMI or DVI by its TxStatus HdmiMode. */
AvStatus AvUapiTxSetHdmiMode(AvPort *port);
/* Programs scrambling by SinkCaps bit 0. */
AvStatus AvUapiTxSetScramble(AvPort *port);
