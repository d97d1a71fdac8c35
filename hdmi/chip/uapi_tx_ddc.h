/*
 * The output's link to its sink over DDC: single bytes through the chip's
 * DDC master (SCDC writes), the failure check, the sink hot-plug toggle
 * that makes the chip fetch the sink's EDID again, and reading the EDID
 * the chip has fetched.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* DDC address of the sink's SCDC registers (write form). */
const uint8_t AvDdcScdc = 0xA8;

/* One DDC byte: a read answers the byte; a write, or a read that did not
 * finish, answers 255. */
uint8_t AvUapiTxDdcAccess(AvPort *port, uint8_t write, uint8_t address, uint8_t offset,
                          uint8_t data);
/* 1 when the DDC master reports a failed transfer (the report is cleared). */
uint8_t AvUapiTxDdcFailed(AvPort *port);
/* Toggles the sink hot-plug seen by the chip, so it fetches the EDID again. */
AvStatus AvUapiTxToggleHpd(AvPort *port);
/*
 * Reads len bytes of the sink's EDID from the chip's buffer once the chip
 * has it: AvOk read (EdidState 5), AvAlreadyDone read before, AvError not
 * ready or a checksum that fails (buf cleared, so nothing half-read is
 * used, and the chip asked to fetch it again). Block 1 is checked when
 * block 0 announces exactly one extension; otherwise block 0 decides.
 */
AvStatus AvUapiTxReadEdid(AvPort *port, uint8_t *buf, uint16_t len);
