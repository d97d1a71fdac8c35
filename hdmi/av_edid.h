/*
 * The EDID every HDMI input presents: composed from one constant record of
 * what the device takes (formats by clock class, colour, audio) into a
 * 256-byte EDID 1.3 with one CTA-861 extension, and written into the
 * input's EDID memory. All five inputs present the same bytes.
 *
 * The composer writes into a caller's 256-byte buffer and keeps the clocks
 * it has announced so far, because a detailed timing descriptor is chosen
 * by the largest clock announced before it.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

const uint16_t AvEdidBytes = 256;

/* What the device takes, in the terms its EDID announces it. */
struct AvDeviceCaps {
    /* Bit 0 4K 50/60; bits 1-3 4K 24/25/30 (bit 3 also the HDMI VICs 1-4);
     * bits 4, 5 1080p 60, 50; bit 6 720p, 1080i, 1080p 24/25/30; bit 7
     * 480p/576p; bit 8 480i/576i. The bits also choose the clocks. */
    uint16_t CapabilityWord;
    /* Set: the range-limits clock is forced to 600 MHz and the HDMI VSDB
     * clock to 340 MHz (the 4K30 class would be word 0x01F8, no forcing). */
    uint8_t EdidClass4K60;
    uint8_t ColorBits;     /* bit 1 YCbCr 4:4:4, bit 2 4:2:2, bit 3 4:2:0 */
    uint16_t ColorFormats; /* bits 0-7 colorimetry byte, 8 DCI-P3, 9-12 EOTFs, 13 vendor video */
    uint16_t AudioFormats; /* bit k: CTA-861 audio format k + 1 */
    uint8_t LpcmChannels;
    uint8_t OtherChannels; /* AC-3 */
    uint8_t LpcmRates;
};

extern const AvDeviceCaps AvDeviceCapsConst;

/* The video table the data block is built from, in its order. */
const uint8_t AvEdidVicTableSize = 23;
uint8_t AvEdidTableVic(uint8_t k);

/* The clocks announced so far (MHz); 0 while not yet written. */
struct AvEdidWork {
    uint16_t RangeClock;
    uint16_t VsdbClock;
    uint16_t HfRate;
};

/* Clocks that a capability word announces (before any class forcing). */
uint16_t AvEdidRangeClockFor(uint16_t word);
uint16_t AvEdidVsdbClockFor(uint16_t word);
uint16_t AvEdidHfRateFor(uint16_t word);

/* The 18-byte descriptor for position 1..4 under clock class `clock` (MHz):
 * the largest clock announced when it is written. */
void AvEdidWriteDtd(uint8_t *dst, uint8_t position, uint16_t clock);

/* Bytes 0-127, and 128-254 of the 256-byte buffer. */
void AvEdidBaseBlock(const AvDeviceCaps *caps, AvEdidWork *work, uint8_t *edid);
void AvEdidCtaBlock(const AvDeviceCaps *caps, AvEdidWork *work, uint8_t *edid);
/* Byte 127 and byte 255: each block sums to 0 modulo 256. */
void AvEdidSetChecksums(uint8_t *edid);
/* The whole EDID: both blocks and the checksums. */
void AvEdidCompose(const AvDeviceCaps *caps, uint8_t *edid);

/* Logs 256 bytes as 16 lines of 16 hexadecimal bytes. */
void AvEdidLogBytes(const uint8_t *edid);

/* Composes the input's EDID, logs it, writes it into the input's EDID
 * memory and marks it written (EdidState 5). AvInvalid for a port that is
 * not an HDMI input. */
AvStatus GsvGenerateRxEdid(AvPort *port);
/* Writes a composed 256-byte EDID into the input's EDID memory and
 * switches the memory on. */
AvStatus AvActWriteRxEdid(AvPort *port, const uint8_t *edid);
