/*
 * The EDID of the display on an HDMI output: read, checked, HDMI or DVI
 * taken from it, and decoded into the output's SinkCaps bits that the
 * deep-colour and route choices read.
 *
 * A sink EDID is outside input. The first extension is used only when
 * byte 126 announces one, block 1 is a CTA-861 block and its checksum
 * holds; its data blocks are walked only up to its detailed-timing offset
 * (none when that offset is below 4) and never past byte 254, a block
 * that would cross that end stops the walk, and a field beyond its own
 * block's length is absent. So every value comes from the block it
 * belongs to, and nothing is read from buffer bytes an earlier sink left.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

const uint16_t AvSinkEdidBytes = 512;

/* SinkCaps bits. */
enum : uint32_t {
    AvSinkScdc = 1u << 0, /* SCDC_Present, or a clock (V or M) of 341 MHz or more */
    AvSinkRrCapable = 1u << 1,
    AvSinkDc30bit420 = 1u << 2,
    AvSinkDc36bit420 = 1u << 3,
    AvSinkLte340Scramble = 1u << 4,
    AvSinkMAbove599 = 1u << 5,
    AvSinkMAbove449 = 1u << 6,
    AvSinkMAbove369 = 1u << 7,
    AvSinkVAbove299 = 1u << 8,
    AvSinkVAbove224 = 1u << 9,
    AvSinkDecoded = 1u << 10,
    AvSinkHdr = 1u << 11,
    AvSinkY420Vic96 = 1u << 13,
    AvSinkY420Vic97 = 1u << 14,
    AvSinkY420Vic101 = 1u << 15,
    AvSinkY420Vic102 = 1u << 16,
    AvSinkXvYcc601 = 1u << 17,
    AvSinkXvYcc709 = 1u << 18,
    AvSinkBt2020Rgb = 1u << 19,
    AvSinkBt2020Ycc = 1u << 20,
    AvSinkQy = 1u << 21,
    AvSinkQs = 1u << 22,
    AvSinkDc36bit = 1u << 26,
    AvSinkDc30bit = 1u << 27,
    AvSinkCompressedAudio = 1u << 28,
};

struct AvShortAudio {
    uint8_t Format; /* CTA-861 audio format code */
    uint8_t Channels;
    uint8_t Rates;
    uint8_t Third;
};

const uint8_t AvSinkVicMax = 31; /* one video data block */
const uint8_t AvSinkSadMax = 32;

/* What the decode found; bounded arrays, every count at most its array. */
struct AvSinkEdid {
    uint16_t RangeClock; /* MHz; M once decoded */
    uint16_t HfRate;     /* MHz; M once decoded */
    uint16_t VsdbClock;  /* MHz; V once decoded */
    uint8_t VsdbClockFound;
    uint8_t Extension; /* 1 when the first extension was used */
    uint8_t Ycbcr;     /* byte 131: 0x10 YCbCr 4:2:2, 0x20 4:4:4 */
    uint8_t VicCount;
    uint8_t Vics[AvSinkVicMax]; /* bit 7 cleared */
    uint8_t Y420[AvSinkVicMax]; /* 1: the VIC at this position takes 4:2:0 (capability map) */
    uint32_t TableVics;         /* bit k: entry k of the device's video table is listed */
    uint8_t SadCount;
    AvShortAudio Sads[AvSinkSadMax];
    uint8_t HasVsdb;
    uint8_t Spa[2];
    uint8_t VsdbFlags; /* Supports_AI 0x80, DC_48bit 0x40, DC_36bit 0x20, DC_30bit 0x10,
                          DC_Y444 0x08, DVI_Dual 0x01 */
    uint8_t ContentTypes;
    uint8_t Has3d;
    uint8_t HdmiVicCount;
    uint8_t HdmiVics[7];
    uint8_t HasHf;
    uint8_t HfFlags;        /* SCDC_Present 0x80, RR_Capable 0x40, LTE_340Mcsc_scramble 0x08 */
    uint8_t HfDeepColor420; /* DC_30bit_420 0x01, DC_36bit_420 0x02, DC_48bit_420 0x04 */
    uint8_t HfMoreCount;
    uint8_t HfMore[24];      /* capability bytes after the deep-colour byte */
    uint8_t VideoCapability; /* QY 0x80, QS 0x40, scan behaviours */
    uint8_t HdrEotf;         /* bits 0-3 */
    uint8_t HdrMetadata;
    uint8_t Y420VicCount;
    uint8_t Y420Vics[30]; /* VICs that take 4:2:0 only */
    uint8_t Colorimetry;  /* xvYCC601 0x01, xvYCC709 0x02 ... BT2020cYCC 0x20, BT2020YCC 0x40,
                             BT2020RGB 0x80 */
    uint8_t ColorimetryMeta;
    uint8_t HasVendorVideo;
};

/*
 * The first data block of the first extension that matches: tag 3 with
 * selector 0 the HDMI VSDB, with selector 1 the HDMI Forum VSDB (or a sink
 * capability block of the same layout); tag 7 the extended tag equal to
 * the selector; any other tag the first block of that tag. Answers
 * (offset << 8) | length, 0 when there is none.
 */
uint32_t AvEdidFindBlock(const uint8_t *edid, uint8_t tag, uint8_t selector);
/* The source physical address of the HDMI VSDB into spa[0..1] (logged);
 * answers its offset in the EDID, 1 when there is none. */
uint32_t AvEdidFindSpa(const uint8_t *edid, uint8_t *spa);
/* Decodes a 512-byte sink EDID buffer into *out (cleared first) and
 * answers its SinkCaps. */
uint32_t AvEdidDecodeSink(const uint8_t *edid, AvSinkEdid *out);

/* The PlugTx EdidManage step of an HDMI output: reads the sink's EDID,
 * rejects one without a header (the output then renegotiates), takes HDMI
 * or DVI from it and raises the sink-EDID event when it is new or changed. */
AvStatus AvActSinkEdidRead(AvPort *port);
/* The sink-EDID event: reads, logs and decodes the EDID into SinkCaps. A
 * failed read leaves SinkCaps as it was. */
AvStatus GsvReadTxEdid(AvPort *port);

/* Where the sink EDID comes from: the transmitter's DDC read unless a test
 * installs its own (null restores it). */
typedef AvStatus (*AvSinkEdidReader)(AvPort *port, uint8_t *buf, uint16_t len);
void AvEdidSetSinkReader(AvSinkEdidReader fn);
/* The reader, the read buffer and the decode record back to their start
 * (tests). */
void AvEdidSinkResetState();
