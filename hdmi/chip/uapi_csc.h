/*
 * Colour conversion on the chip: one table of 24-byte coefficient sets,
 * chosen by the input and output colorimetry codes, used by the
 * transmitter (page 0x40) and by the processing block of a Scaler or
 * Color port (page 0x12). Codes are looked up after normalisation, so
 * the few spellings of one colorimetry share a row.
 *
 * A colorimetry code is C | EC << 2 | range << 6 (the AVI fields); 255
 * means not set.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

const uint8_t AvCscBytes = 24;
const uint8_t AvColorimetryNotSet = 0xFF;

struct AvCscRow {
    uint8_t in;
    uint8_t out;
    /* Byte 0 carries the set's mode bits (5-7) beside its coefficient bits. */
    uint8_t coeff[AvCscBytes];
};
extern const AvCscRow CscTable[];
extern const uint8_t CscTableRows;

/* 0x02 and 0x42 to 0x47, 0x01 and 0x41 to 0x43, 0x00 to 0x80; any other
 * code stays. */
uint8_t AvUapiMapColorimetry(uint32_t code);
/* The row for a pair of normalised codes, or none. */
const AvCscRow *AvUapiFindCsc(uint8_t in, uint8_t out);
/* True for the codes that describe a YCbCr picture. */
bool AvUapiIsYccColorimetry(uint32_t code);

/* The transmitter's conversion from InColorimetry to OutColorimetry. */
AvStatus AvUapiTxSetCsc(AvPort *port);
/* An output sending DVI: RGB out of a YCbCr picture, and 24-bit colour
 * unless an HDMI output runs below 451 MHz. */
AvStatus AvUapiTxSetDviCsc(AvPort *port);
/* The transmitter's YCbCr flag from InColorimetry, and its mute path from
 * MuteState. */
AvStatus AvUapiTxSetYccFlag(AvPort *port);
/* The processing block's conversion of a Scaler or Color port from `in`
 * to `out`; bypassed where no conversion is needed or none is known. */
AvStatus AvUapiSetProcessCsc(AvPort *port, uint32_t in, uint32_t out);
