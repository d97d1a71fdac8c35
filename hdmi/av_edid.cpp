/*
 * The input EDID composer. Block 0 is mostly fixed bytes with two detailed
 * timings and the range limits; block 1 carries the data blocks in a fixed
 * order (video, audio with speakers, HDMI VSDB, HDMI Forum VSDB, video
 * capability, colorimetry, HDR) and as many detailed timings as fit after
 * them. Which timings those are depends on the largest clock announced
 * before them, so the work record follows the clocks as they are written.
 *
 * Data blocks are built in a small local buffer and appended only whole
 * and only before the checksum byte, so no device record can make the
 * composer write past its 256 bytes.
 */
#include "hdmi/av_edid.h"

#include "hdmi/av_edid_ram.h"
#include "hdmi/av_pool.h"

#include <cstring>

const AvDeviceCaps AvDeviceCapsConst = {
    0x01FF, /* CapabilityWord */
    1,      /* EdidClass4K60 */
    7,      /* ColorBits */
    0x0003, /* ColorFormats: xvYCC601, xvYCC709 */
    0x0643, /* AudioFormats: LPCM, AC-3, DTS, E-AC-3, DTS-HD */
    8,      /* LpcmChannels */
    6,      /* OtherChannels */
    0x7F,   /* LpcmRates: 32 to 192 kHz */
};

/* ---- clocks ---- */

uint16_t AvEdidRangeClockFor(uint16_t w) {
    static const uint16_t kClock[] = {600, 450, 380, 300, 230, 150, 80};
    for (int b = 0; b < 7; b++)
        if (w & (1u << b)) return kClock[b];
    return 30;
}

uint16_t AvEdidVsdbClockFor(uint16_t w) {
    if (w & 0x0F) return 340;
    if (w & 0x10) return 225;
    if (w & 0x20) return 150;
    if (w & 0x40) return 75;
    return 30;
}

uint16_t AvEdidHfRateFor(uint16_t w) {
    if (w & 0x01) return 600;
    if (w & 0x02) return 450;
    if (w & 0x04) return 375;
    return 0;
}

static uint16_t largestClock(const AvEdidWork *work) {
    uint16_t c = work->RangeClock;
    if (work->VsdbClock > c) c = work->VsdbClock;
    if (work->HfRate > c) c = work->HfRate;
    return c;
}

/* ---- detailed timings ---- */

enum DtdName { Dtd2160p30, Dtd1080p60, Dtd720p60, Dtd1080i60, Dtd480p, Dtd576p };

static const uint8_t kDtd[6][18] = {
    {0x04, 0x74, 0x00, 0x30, 0xF2, 0x70, 0x5A, 0x80, 0xB0, 0x58, 0x8A, 0x00, 0x50, 0x1D, 0x74, 0x00,
     0x00, 0x1E},
    {0x02, 0x3A, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58, 0x2C, 0x45, 0x00, 0x50, 0x1D, 0x74, 0x00,
     0x00, 0x1E},
    {0x01, 0x1D, 0x00, 0x72, 0x51, 0xD0, 0x1E, 0x20, 0x6E, 0x28, 0x55, 0x00, 0xC4, 0x8E, 0x21, 0x00,
     0x00, 0x1E},
    {0x01, 0x1D, 0x80, 0x18, 0x71, 0x1C, 0x16, 0x20, 0x58, 0x2C, 0x25, 0x00, 0xC4, 0x8E, 0x21, 0x00,
     0x00, 0x9E},
    {0x8C, 0x0A, 0xD0, 0x8A, 0x20, 0xE0, 0x2D, 0x10, 0x10, 0x3E, 0x96, 0x00, 0x13, 0x8E, 0x21, 0x00,
     0x00, 0x18},
    {0x8C, 0x0A, 0xD0, 0x90, 0x20, 0x40, 0x31, 0x20, 0x0C, 0x40, 0x55, 0x00, 0x13, 0x8E, 0x21, 0x00,
     0x00, 0x18},
};

/* Rows: positions 1-4; columns: clock 600, 290-599, 150-289, below 150. */
static const uint8_t kDtdChoice[4][4] = {
    {Dtd1080p60, Dtd2160p30, Dtd1080p60, Dtd720p60},
    {Dtd2160p30, Dtd1080p60, Dtd720p60, Dtd1080i60},
    {Dtd1080p60, Dtd720p60, Dtd1080i60, Dtd480p},
    {Dtd1080i60, Dtd1080i60, Dtd480p, Dtd576p},
};

void AvEdidWriteDtd(uint8_t *dst, uint8_t position, uint16_t clock) {
    if (position < 1 || position > 4) return;
    int col = clock >= 600 ? 0 : clock >= 290 ? 1 : clock >= 150 ? 2 : 3;
    memcpy(dst, kDtd[kDtdChoice[position - 1][col]], 18);
}

/* ---- block 0 ---- */

static const uint8_t kBaseHead[54] = {
    0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, /* header */
    0x6A, 0x83,                                     /* manufacturer */
    0x00, 0x01,                                     /* product code */
    0x01, 0x00, 0x00, 0x00,                         /* serial number */
    0x08, 0x1C,                                     /* week 8 of 2018 */
    0x01, 0x03,                                     /* EDID 1.3 */
    0x80, 0x79, 0x44, 0x78, 0x0A, /* digital, 121 x 68 cm, gamma 2.2, RGB, preferred first */
    0x23, 0xAD, 0xA4, 0x54, 0x4D, 0x99, 0x26, 0x0F, 0x47, 0x4A, /* chromaticity */
    0x20, 0x00, 0x00,                                           /* 640x480 at 60 Hz */
    0x71, 0x4F, 0x81, 0x00, 0x81, 0x40, 0x81, 0x80, 0x95, 0x00,
    0x95, 0x0F, 0xB3, 0x00, 0xA9, 0x40, /* standard timings */
};

static const uint8_t kName[18] = {0x00, 0x00, 0x00, 0xFC, 0x00, 'Z', 'E', 'N',  'T',
                                  'A',  'R',  'C',  ' ',  ' ',  ' ', ' ', 0x00, 0x00};

void AvEdidBaseBlock(const AvDeviceCaps *caps, AvEdidWork *work, uint8_t *edid) {
    memcpy(edid, kBaseHead, sizeof kBaseHead);
    work->RangeClock = caps->EdidClass4K60 ? 600 : AvEdidRangeClockFor(caps->CapabilityWord);
    AvEdidWriteDtd(edid + 54, 1, largestClock(work));
    AvEdidWriteDtd(edid + 72, 2, largestClock(work));
    static const uint8_t kRange[18] = {0x00, 0x00, 0x00, 0xFD, 0x00, 0x18, 0x58, 0x0F, 0x87,
                                       0x00, 0x01, 0x00, 0x0A, 0x20, 0x20, 0x20, 0x20, 0x20};
    memcpy(edid + 90, kRange, 18);
    edid[99] = uint8_t(work->RangeClock / 10);
    memcpy(edid + 108, kName, 18);
    edid[126] = 1;
}

/* ---- block 1 ---- */

/* The video table in the order the data block lists it, with the
 * capability bits that admit each VIC. */
struct VicEntry {
    uint8_t vic;
    uint16_t bits;
};
static const VicEntry kVics[23] = {
    {97, 0x001},  {96, 0x001}, {101, 0x001}, {102, 0x001}, {98, 0x00E}, {99, 0x00E},
    {100, 0x00E}, {93, 0x00E}, {94, 0x00E},  {95, 0x00E},  {16, 0x010}, {31, 0x020},
    {4, 0x040},   {19, 0x040}, {5, 0x040},   {20, 0x040},  {32, 0x040}, {33, 0x040},
    {34, 0x040},  {3, 0x080},  {18, 0x080},  {7, 0x100},   {22, 0x100},
};

uint8_t AvEdidTableVic(uint8_t k) {
    return k < AvEdidVicTableSize ? kVics[k].vic : 0;
}

/* Channels, sample rates and third byte of each audio format (1-14). */
struct AudioFormat {
    uint8_t channels, rates, third;
};
static const AudioFormat kAudio[15] = {
    {0, 0, 0},       {0, 0, 0x07},    {0, 0x7F, 0x50}, {2, 0x7F, 0x50}, {2, 0x7F, 0x50},
    {2, 0x7F, 0x50}, {2, 0x7F, 0xC0}, {6, 0x07, 0xC0}, {2, 0x7F, 0xC0}, {6, 0x02, 0x00},
    {8, 0x06, 0x03}, {8, 0x7E, 0x00}, {8, 0x7F, 0x03}, {8, 0x7F, 0x01}, {2, 0x7F, 0x00},
};

/* Appends a whole block before the checksum byte, or nothing. */
static void appendBlock(uint8_t *edid, uint16_t *pos, const uint8_t *blk, uint16_t n) {
    if (*pos + n > 255) return;
    memcpy(edid + *pos, blk, n);
    *pos = uint16_t(*pos + n);
}

static uint16_t videoBlock(const AvDeviceCaps *caps, uint8_t *b) {
    uint16_t word = caps->CapabilityWord;
    uint8_t n = 0;
    for (const VicEntry &e : kVics) {
        uint16_t admit = e.bits;
        /* 4K50/60 as 4:2:0 only: the 4K30 bits admit those VICs too. */
        if (admit == 0x001 && (caps->ColorBits & 0x08) && !(word & 0x001)) admit |= 0x00E;
        if (!(word & admit)) continue;
        b[1 + n++] = uint8_t(e.vic == 16 ? 0x80 | 16 : e.vic);
    }
    b[0] = uint8_t(0x40 | n);
    return uint16_t(1 + n);
}

static uint16_t audioBlock(const AvDeviceCaps *caps, uint8_t *b) {
    uint8_t n = 0;
    for (uint8_t fmt = 1; fmt <= 14; fmt++) {
        if (!(caps->AudioFormats & (1u << (fmt - 1)))) continue;
        AudioFormat f = kAudio[fmt];
        if (fmt == 1) {
            f.channels = caps->LpcmChannels;
            f.rates = caps->LpcmRates;
        } else if (fmt == 2) {
            f.channels = caps->OtherChannels;
        }
        uint8_t *d = b + 1 + 3 * n++;
        d[0] = uint8_t(fmt << 3 | ((f.channels - 1) & 0x07));
        d[1] = f.rates;
        d[2] = f.third;
    }
    b[0] = uint8_t(0x20 | 3 * n);
    return uint16_t(1 + 3 * n);
}

static uint8_t speakerAllocation(uint8_t lpcm_channels) {
    if (lpcm_channels >= 8) return 0x5F;
    if (lpcm_channels >= 6) return 0x0F;
    return 0x01;
}

static uint16_t hdmiVsdb(const AvDeviceCaps *caps, const AvEdidWork *work, uint8_t *b) {
    uint8_t vics = (caps->CapabilityWord & 0x008) ? 4 : 0;
    static const uint8_t kHead[7] = {0, 0x03, 0x0C, 0x00, 0x10, 0x00, 0xB8};
    memcpy(b, kHead, sizeof kHead);
    b[0] = uint8_t(0x6A + vics);
    b[7] = uint8_t(work->VsdbClock / 5);
    b[8] = uint8_t(0x0F | (vics ? 0x20 : 0)); /* all content types, HDMI VICs follow */
    b[9] = 0x08;
    b[10] = uint8_t(vics << 5);
    for (uint8_t k = 0; k < vics; k++) b[11 + k] = uint8_t(k + 1);
    return uint16_t(11 + vics);
}

static uint16_t forumVsdb(const AvEdidWork *work, uint8_t *b) {
    const uint8_t blk[14] = {0x6D, 0xD8, 0x5D, 0xC4, 0x01, uint8_t(work->HfRate / 5), 0xC0};
    memcpy(b, blk, sizeof blk);
    return sizeof blk;
}

void AvEdidCtaBlock(const AvDeviceCaps *caps, AvEdidWork *work, uint8_t *edid) {
    uint16_t word = caps->CapabilityWord;
    work->VsdbClock = caps->EdidClass4K60 ? 340 : AvEdidVsdbClockFor(word);
    work->HfRate = AvEdidHfRateFor(word);
    edid[128] = 0x02;
    edid[129] = 0x03;
    uint16_t pos = 132;
    uint8_t b[32];
    uint16_t n;

    n = videoBlock(caps, b);
    appendBlock(edid, &pos, b, n);
    if (caps->AudioFormats) {
        n = audioBlock(caps, b);
        appendBlock(edid, &pos, b, n);
        if (caps->AudioFormats & 0x0001) {
            const uint8_t spk[4] = {0x83, speakerAllocation(caps->LpcmChannels), 0x00, 0x00};
            appendBlock(edid, &pos, spk, sizeof spk);
        }
    }
    n = hdmiVsdb(caps, work, b);
    appendBlock(edid, &pos, b, n);
    if (word & 0x007) {
        n = forumVsdb(work, b);
        appendBlock(edid, &pos, b, n);
    }
    const uint8_t vcdb[3] = {0xE2, 0x00, 0xFF};
    appendBlock(edid, &pos, vcdb, sizeof vcdb);
    const uint8_t colorimetry[4] = {0xE3, 0x05, uint8_t(caps->ColorFormats & 0xFF),
                                    uint8_t((caps->ColorFormats & 0x100) ? 0x80 : 0x00)};
    appendBlock(edid, &pos, colorimetry, sizeof colorimetry);
    const uint8_t hdr[4] = {0xE3, 0x06, uint8_t((caps->ColorFormats >> 9) & 0x0F), 0x01};
    appendBlock(edid, &pos, hdr, sizeof hdr);

    edid[130] = uint8_t(pos - 128);
    uint8_t dtds = pos >= 253 ? 0 : uint8_t((253 - pos) / 18);
    if (dtds > 4) dtds = 4;
    uint8_t flags = dtds;
    if (caps->ColorBits & 0x04) flags |= 0x10;
    if (caps->ColorBits & 0x02) flags |= 0x20;
    flags |= 0x40 | 0x80; /* basic audio, underscan */
    edid[131] = flags;
    for (uint8_t k = 1; k <= dtds; k++) {
        AvEdidWriteDtd(edid + pos, k, largestClock(work));
        pos = uint16_t(pos + 18);
    }
}

void AvEdidSetChecksums(uint8_t *edid) {
    AvUapiCheckSum(edid, 127, 127);
    AvUapiCheckSum(edid + 128, 127, 127);
}

void AvEdidCompose(const AvDeviceCaps *caps, uint8_t *edid) {
    AvEdidWork work = {};
    memset(edid, 0, AvEdidBytes);
    AvEdidBaseBlock(caps, &work, edid);
    AvEdidCtaBlock(caps, &work, edid);
    AvEdidSetChecksums(edid);
}

/* ---- the input's EDID memory ---- */

void AvEdidLogBytes(const uint8_t *b) {
    for (int row = 0; row < 16; row++) {
        const uint8_t *r = b + row * 16;
        AvUapiPrintf(" %x %x %x %x %x %x %x %x %x %x %x %x %x %x %x %x", r[0], r[1], r[2], r[3],
                     r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11], r[12], r[13], r[14], r[15]);
    }
}

AvStatus GsvGenerateRxEdid(AvPort *port) {
    if (!port || !port->RxStatus || !port->Device) return AvInvalid;
    static uint8_t s_edid[AvEdidBytes];
    AvEdidCompose(&AvDeviceCapsConst, s_edid);
    AvUapiPrintf("Rx %d Generated Edid Start: ", port->Index + 1);
    AvEdidLogBytes(s_edid);
    AvActWriteRxEdid(port, s_edid);
    __atomic_store_n(&port->RxStatus->EdidState, 5u, __ATOMIC_RELAXED);
    return AvOk;
}

AvStatus AvActWriteRxEdid(AvPort *port, const uint8_t *edid) {
    /* The composed EDID is one 256-byte bank whatever its extension count
     * says: a longer write would read past the buffer. */
    AvUapiRxWriteEdid(port, edid, AvEdidBytes);
    AvUapiRxEdidHook(port, 0, edid);
    return AvUapiRxEnableEdidRam(port);
}
