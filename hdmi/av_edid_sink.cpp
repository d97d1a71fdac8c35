/*
 * The sink EDID path of the HDMI outputs. Only the event policy's test
 * switch runs it: on the board every output works with default
 * capabilities and never reads its sink.
 *
 * Every search goes through walkEnd(), which decides once whether the
 * first extension may be used at all and where its data blocks end; the
 * field readers take a block's own length and answer 0 for a byte beyond
 * it. That is what keeps short real-world blocks (a VSDB holding only its
 * address, a six-byte Forum VSDB) from lending the next block's bytes.
 */
#include "hdmi/av_edid_sink.h"

#include "hdmi/av_edid.h"
#include "hdmi/av_pool.h"
#include "hdmi/av_tree.h"
#include "hdmi/chip/uapi_tx.h"
#include "hdmi/chip/uapi_tx_ddc.h"
#include "hdmi/gsv_event.h"

#include <cstring>

static uint8_t s_buf[AvSinkEdidBytes];
static AvSinkEdid s_sink;
static AvSinkEdidReader s_reader = AvUapiTxReadEdid;

void AvEdidSetSinkReader(AvSinkEdidReader fn) {
    s_reader = fn ? fn : AvUapiTxReadEdid;
}

void AvEdidSinkResetState() {
    s_reader = AvUapiTxReadEdid;
    memset(s_buf, 0, sizeof s_buf);
    memset(&s_sink, 0, sizeof s_sink);
}

/* ---- walking the first extension ---- */

/* Announced by block 0, a CTA-861 block, and its checksum holds. */
static bool extensionUsable(const uint8_t *edid) {
    if (edid[126] < 1 || edid[128] != 0x02) return false;
    uint8_t sum = 0;
    for (int i = 128; i < 256; i++) sum = uint8_t(sum + edid[i]);
    return sum == 0;
}

/* The end (exclusive) of the data block area, or 0 when there are no data
 * blocks to walk. */
static uint16_t walkEnd(const uint8_t *edid) {
    if (!extensionUsable(edid)) return 0;
    uint8_t d = edid[130];
    if (d < 4) return 0;
    uint16_t end = uint16_t(128 + d);
    return end > 255 ? 255 : end;
}

/* Byte k of the block at o (k = 0 its header); 0 beyond its length. */
static uint8_t field(const uint8_t *edid, uint16_t o, uint8_t len, uint8_t k) {
    return k <= len ? edid[o + k] : 0;
}

static bool hasOui(const uint8_t *edid, uint16_t o, uint8_t len, uint8_t a, uint8_t b, uint8_t c) {
    return len >= 3 && edid[o + 1] == a && edid[o + 2] == b && edid[o + 3] == c;
}

static bool matches(const uint8_t *edid, uint16_t o, uint8_t tag, uint8_t selector) {
    uint8_t t = edid[o] >> 5, len = edid[o] & 0x1F;
    if (tag == 3) {
        if (selector == 0) return t == 3 && hasOui(edid, o, len, 0x03, 0x0C, 0x00);
        if (selector != 1) return false;
        if (t == 3) return hasOui(edid, o, len, 0xD8, 0x5D, 0xC4);
        return t == 7 && hasOui(edid, o, len, 0x79, 0x00, 0x00);
    }
    if (tag == 7) return t == 7 && len >= 1 && edid[o + 1] == selector;
    return t == tag;
}

uint32_t AvEdidFindBlock(const uint8_t *edid, uint8_t tag, uint8_t selector) {
    if (edid[1] != 0xFF) return 0;
    uint16_t end = walkEnd(edid);
    for (uint16_t o = 132; o < end;) {
        uint8_t len = edid[o] & 0x1F;
        if (o + 1 + len > end) break;
        if (matches(edid, o, tag, selector)) return uint32_t(o) << 8 | len;
        if (len == 0) break;
        o = uint16_t(o + 1 + len);
    }
    return 0;
}

uint32_t AvEdidFindSpa(const uint8_t *edid, uint8_t *spa) {
    if (edid[126] == 0 || edid[128] != 0x02 || edid[129] != 0x03) return 1;
    uint16_t end = walkEnd(edid);
    for (uint16_t o = 132; o < end;) {
        uint8_t len = edid[o] & 0x1F;
        if (len == 0 || o + 1 + len > end) break;
        if ((edid[o] >> 5) == 3 && len >= 5 && hasOui(edid, o, len, 0x03, 0x0C, 0x00)) {
            spa[0] = edid[o + 4];
            spa[1] = edid[o + 5];
            AvUapiPrintf("SPA Found =%02x,%02x", spa[0], spa[1]);
            return uint32_t(o + 4);
        }
        o = uint16_t(o + 1 + len);
    }
    return 1;
}

/* ---- the data blocks ---- */

static uint8_t vicCode(uint8_t svd) {
    return svd & 0x7F;
}

static void decodeVideo(const uint8_t *edid, uint16_t o, uint8_t len, AvSinkEdid *s) {
    for (uint8_t k = 1; k <= len && s->VicCount < AvSinkVicMax; k++) {
        uint8_t vic = vicCode(edid[o + k]);
        s->Vics[s->VicCount++] = vic;
        for (uint8_t e = 0; e < AvEdidVicTableSize; e++)
            if (AvEdidTableVic(e) == vic) s->TableVics |= 1u << e;
    }
}

/* The audio block and the audio blocks that follow it directly. */
static void decodeAudio(const uint8_t *edid, uint16_t o, uint16_t end, AvSinkEdid *s) {
    while (o < end && (edid[o] >> 5) == 1) {
        uint8_t len = edid[o] & 0x1F;
        if (o + 1 + len > end) break;
        for (uint8_t k = 1; k + 2 <= len && s->SadCount < AvSinkSadMax; k = uint8_t(k + 3)) {
            AvShortAudio &a = s->Sads[s->SadCount++];
            a.Format = (edid[o + k] >> 3) & 0x0F;
            a.Channels = uint8_t((edid[o + k] & 0x07) + 1);
            a.Rates = edid[o + k + 1];
            a.Third = edid[o + k + 2];
        }
        if (len == 0) break;
        o = uint16_t(o + 1 + len);
    }
}

static void decodeHdmiVsdb(const uint8_t *edid, uint16_t o, uint8_t len, AvSinkEdid *s) {
    s->HasVsdb = 1;
    s->Spa[0] = field(edid, o, len, 4);
    s->Spa[1] = field(edid, o, len, 5);
    s->VsdbFlags = field(edid, o, len, 6) & 0xF9;
    if (len >= 7) {
        s->VsdbClock = uint16_t(edid[o + 7] * 5);
        s->VsdbClockFound = 1;
    }
    if (len < 8) return;
    uint8_t b8 = edid[o + 8];
    s->ContentTypes = b8 & 0x0F;
    uint8_t k = 9;
    if (b8 & 0x80) k = uint8_t(k + 2);           /* video and audio latency */
    if ((b8 & 0xC0) == 0xC0) k = uint8_t(k + 2); /* interlaced latency */
    if (!(b8 & 0x20) || k + 1 > len) return;     /* no HDMI video details */
    s->Has3d = edid[o + k] >> 7;
    uint8_t vic_len = edid[o + k + 1] >> 5;
    for (uint8_t v = 0; v < vic_len && k + 2 + v <= len; v++)
        s->HdmiVics[s->HdmiVicCount++] = edid[o + k + 2 + v];
}

static void decodeForumVsdb(const uint8_t *edid, uint16_t o, uint8_t len, AvSinkEdid *s) {
    s->HasHf = 1;
    s->HfRate = uint16_t(field(edid, o, len, 5) * 5);
    s->HfFlags = field(edid, o, len, 6) & 0xC8;
    s->HfDeepColor420 = field(edid, o, len, 7) & 0x07;
    for (uint8_t k = 8; k <= len && s->HfMoreCount < sizeof s->HfMore; k++)
        s->HfMore[s->HfMoreCount++] = edid[o + k];
}

/* Answers the extended block with that tag, its offset and length. */
static bool extended(const uint8_t *edid, uint8_t ext, uint16_t *o, uint8_t *len) {
    uint32_t r = AvEdidFindBlock(edid, 7, ext);
    *o = uint16_t(r >> 8);
    *len = uint8_t(r & 0xFF);
    return r != 0;
}

static void decodeExtension(const uint8_t *edid, AvSinkEdid *s) {
    uint32_t r;
    s->Extension = 1;
    s->Ycbcr = edid[131] & 0x30;
    if ((r = AvEdidFindBlock(edid, 2, 0)) != 0) decodeVideo(edid, uint16_t(r >> 8), r & 0xFF, s);
    if ((r = AvEdidFindBlock(edid, 1, 0)) != 0)
        decodeAudio(edid, uint16_t(r >> 8), walkEnd(edid), s);
    if ((r = AvEdidFindBlock(edid, 3, 0)) != 0) decodeHdmiVsdb(edid, uint16_t(r >> 8), r & 0xFF, s);
    if ((r = AvEdidFindBlock(edid, 3, 1)) != 0)
        decodeForumVsdb(edid, uint16_t(r >> 8), r & 0xFF, s);

    uint16_t o;
    uint8_t len;
    if (extended(edid, 0, &o, &len)) s->VideoCapability = field(edid, o, len, 2);
    if (extended(edid, 6, &o, &len)) {
        s->HdrEotf = field(edid, o, len, 2) & 0x0F;
        s->HdrMetadata = field(edid, o, len, 3);
    }
    if (extended(edid, 14, &o, &len)) {
        for (uint8_t k = 2; k <= len && s->Y420VicCount < sizeof s->Y420Vics; k++)
            s->Y420Vics[s->Y420VicCount++] = vicCode(edid[o + k]);
    }
    if (extended(edid, 5, &o, &len)) {
        s->Colorimetry = field(edid, o, len, 2);
        s->ColorimetryMeta = field(edid, o, len, 3);
    }
    if (extended(edid, 15, &o, &len)) {
        /* Bit p of the map stands for the VIC at position p of the video
         * block; positions past its VICs stand for nothing. */
        for (uint8_t p = 0; p < s->VicCount; p++) {
            uint8_t k = uint8_t(2 + p / 8);
            if (k <= len && (edid[o + k] >> (p % 8)) & 1) s->Y420[p] = 1;
        }
    }
    if (extended(edid, 1, &o, &len)) s->HasVendorVideo = 1;
}

static uint32_t y420Bit(uint8_t vic) {
    switch (vic) {
    case 96: return AvSinkY420Vic96;
    case 97: return AvSinkY420Vic97;
    case 101: return AvSinkY420Vic101;
    case 102: return AvSinkY420Vic102;
    default: return 0;
    }
}

static uint32_t sinkCaps(const AvSinkEdid *s) {
    uint32_t c = AvSinkDecoded;
    uint16_t m = s->RangeClock, v = s->VsdbClock;
    if ((s->HfFlags & 0x80) || m >= 341 || v >= 341) c |= AvSinkScdc;
    if (s->HfFlags & 0x40) c |= AvSinkRrCapable;
    if (s->HfDeepColor420 & 0x01) c |= AvSinkDc30bit420;
    if (s->HfDeepColor420 & 0x02) c |= AvSinkDc36bit420;
    if (s->HfFlags & 0x08) c |= AvSinkLte340Scramble;
    if (m > 599) c |= AvSinkMAbove599;
    if (m > 449) c |= AvSinkMAbove449;
    if (m > 369) c |= AvSinkMAbove369;
    if (v > 299) c |= AvSinkVAbove299;
    if (v > 224) c |= AvSinkVAbove224;
    if (s->HdrEotf & 0x0F) c |= AvSinkHdr;
    for (uint8_t k = 0; k < s->Y420VicCount; k++) c |= y420Bit(s->Y420Vics[k]);
    for (uint8_t p = 0; p < s->VicCount; p++)
        if (s->Y420[p]) c |= y420Bit(s->Vics[p]);
    if (s->Colorimetry & 0x01) c |= AvSinkXvYcc601;
    if (s->Colorimetry & 0x02) c |= AvSinkXvYcc709;
    if (s->Colorimetry & 0x80) c |= AvSinkBt2020Rgb;
    if (s->Colorimetry & 0x60) c |= AvSinkBt2020Ycc;
    if (s->VideoCapability & 0x80) c |= AvSinkQy;
    if (s->VideoCapability & 0x40) c |= AvSinkQs;
    if (s->VsdbFlags & 0x20) c |= AvSinkDc36bit;
    if (s->VsdbFlags & 0x10) c |= AvSinkDc30bit;
    for (uint8_t k = 0; k < s->SadCount; k++)
        if (s->Sads[k].Format != 1) c |= AvSinkCompressedAudio;
    return c;
}

uint32_t AvEdidDecodeSink(const uint8_t *edid, AvSinkEdid *s) {
    memset(s, 0, sizeof *s);
    static const uint16_t kDescriptors[] = {72, 90, 108};
    for (uint16_t o : kDescriptors) {
        if (edid[o] == 0 && edid[o + 1] == 0 && edid[o + 2] == 0 && edid[o + 3] == 0xFD)
            s->RangeClock = uint16_t(edid[o + 9] * 10);
    }
    if (edid[1] == 0xFF && extensionUsable(edid)) decodeExtension(edid, s);
    uint16_t m = s->RangeClock > s->HfRate ? s->RangeClock : s->HfRate;
    s->RangeClock = s->HfRate = m;
    if (!s->VsdbClockFound) s->VsdbClock = m;
    return sinkCaps(s);
}

/* ---- the output's steps ---- */

AvStatus AvActSinkEdidRead(AvPort *port) {
    if (!port || !port->TxStatus) return AvInvalid;
    AvTxStatus *t = port->TxStatus;
    if (t->EdidState == 5) return AvOk;
    s_reader(port, s_buf, AvSinkEdidBytes);
    if (s_buf[6] != 0xFF || s_buf[7] != 0x00) {
        AvUapiPrintf("Port %d: Edid Checksum Fail, Abort", port->Index);
        t->HpdState = 2;
        return AvError;
    }
    uint8_t spa[2] = {0, 0};
    uint32_t at = AvEdidFindSpa(s_buf, spa);
    t->HdmiMode = at >= 130 && at <= 254 && (spa[0] || spa[1]) ? 1 : 0;
    if (s_buf[127] == t->EdidSum0 && s_buf[255] == t->EdidSum1) {
        /* Unchanged: decoded again only while the source input holds its
         * hot-plug line low. */
        AvPort *root = nullptr;
        if (AvVideoRoot(port, &root) == AvOk && root->Type == AvPortHdmiRx && root->RxStatus &&
            root->RxStatus->HpdState == 0)
            GsvHandleEvent(port, AvEventTxSinkEdid, 0, 0);
    } else {
        t->EdidSum0 = s_buf[127];
        t->EdidSum1 = s_buf[255];
        GsvHandleEvent(port, AvEventTxSinkEdid, 0, 0);
    }
    AvUapiTxSetHdmiMode(port);
    AvUapiTxSetScramble(port);
    return AvOk;
}

AvStatus GsvReadTxEdid(AvPort *port) {
    if (!port || !port->TxStatus) return AvInvalid;
    if (s_reader(port, s_buf, AvSinkEdidBytes) == AvError) return AvError;
    uint32_t caps = AvEdidDecodeSink(s_buf, &s_sink);
    AvUapiPrintf("Tx %d Read Edid Start: ", port->Index - 3);
    AvEdidLogBytes(s_buf);
    port->TxStatus->SinkCaps = caps;
    /* What the outputs will work with, for whoever checks a sink's EDID. */
    AvUapiPrintf("Tx %d Sink Caps = 0x%08x, HdmiMode = %d, SPA = %x.%x.%x.%x", port->Index - 3,
                 (unsigned)caps, port->TxStatus->HdmiMode, s_sink.Spa[0] >> 4, s_sink.Spa[0] & 15,
                 s_sink.Spa[1] >> 4, s_sink.Spa[1] & 15);
    return AvOk;
}
