/*
 * Packet parsing. Only fields the packet carries are taken; a port without
 * the block a packet describes (a parallel input has no audio) ignores it.
 * The parallel input's AVI InfoFrame is built from its own fields, so it is
 * not read back into them.
 */
#include "hdmi/av_packet.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_avi.h"

namespace {

/* Channels minus one by speaker allocation 0..31. */
const uint8_t kAllocationCodes[32] = {1, 2, 2, 3, 2, 3, 3, 4, 3, 4, 4, 5, 4, 5, 5, 6,
                                      5, 6, 6, 7, 3, 4, 4, 5, 4, 5, 5, 6, 5, 6, 6, 7};

/* Channel-status sampling-frequency code, the SampleRate index it means
 * and the name printed when it is detected. */
struct RateCode {
    uint8_t code;
    uint8_t index;
    const char *name;
};
const RateCode kRates[] = {
    {3, 0, "32KHz"},  {0, 1, "44KHz"},   {2, 2, "48KHz"},   {8, 3, "88KHz"},
    {10, 4, "96KHz"}, {12, 5, "176KHz"}, {14, 6, "192KHz"}, {9, 7, "HBR"},
};

const uint8_t kNoVicAbove = 108; /* CTA-861 VICs with a known aspect ratio end below */
const uint16_t kVsif4kMinMhz = 280;
const uint16_t kVsif4kMaxMhz = 310;

uint8_t deviceIndex(const AvPort *p) {
    return p->Device ? p->Device->Index : 0;
}

void parseAvi(AvPort *port, const uint8_t *b) {
    AvVideoInfo *v = port->Video;
    if (!v || port->Type == AvPortLogicVideoRx) return;
    if (b[7]) {
        v->Vic = b[7];
        AvUapiPrintf("Port[%d][%d]: Get Vic = [%x]", deviceIndex(port), port->Index, b[7]);
    }
    uint32_t y = (b[4] >> 5) & 7, ec = 0, c = 0, q;
    if (y) {
        ec = (b[6] >> 4) & 7;
        c = (b[5] >> 6) & 3;
        q = (b[8] >> 6) & 3; /* YQ */
    } else {
        q = (b[6] >> 2) & 3;
    }
    AvSetShared<uint32_t>(&v->ColorSpace, y);
    if (y && c == 0) c = 2; /* a YCbCr picture without colorimetry is BT.709 */
    v->InColorimetry = q * 64 + c + (c == 3 ? ec * 4 : 0);
    v->OutColorimetry = v->InColorimetry;
    uint8_t m = (b[5] >> 4) & 3;
    if (m == 1 || m == 2)
        v->AspectRatio = m;
    else
        v->AspectRatio = v->Vic < kNoVicAbove ? AvUapiVicAspect(v->Vic) : 0;
    v->PixelRepeat = b[8] & 0x0F;
}

void parseAudioInfo(AvPort *port, uint8_t *b) {
    AvAudioInfo *a = port->Audio;
    if (!a) return;
    uint8_t cc = b[4] & 7;
    if (cc) {
        a->Channels = uint8_t(cc + 1);
    } else {
        if (a->AudioFormat == 12)
            a->AudioFormat = a->AudioInterface == 2 ? 7 : a->AudioInterface == 4 ? 9 : 1;
        if (b[7] < 32) {
            uint8_t code = kAllocationCodes[b[7]];
            a->Channels = uint8_t(code + 1);
            b[4] = uint8_t((b[4] & ~7) | code);
        }
    }
    uint8_t ct = (b[4] >> 4) & 0x0F;
    a->CodingType = ct ? ct : 1;
}

void parseChannelStatus(AvPort *port, const uint8_t *b) {
    AvAudioInfo *a = port->Audio;
    if (!a) return;
    a->CsByte5 = b[5];
    a->CsMode = b[0] & 3;
    a->CsCopyFlag = (b[0] >> 2) & 1;
    a->CsEmphasis = (b[0] >> 3) & 7;
    a->CsCategory = b[1];
    a->CsSource = b[2] & 0x0F;
    a->CsClock = (b[3] >> 4) & 3;
    a->CsWordLength = b[4] & 0x0F;
    a->CodingType = (a->CsMode & 2) ? 255 : 1;
    if (b[2] >> 4) a->Channels = uint8_t(b[2] >> 4);
    for (const RateCode &r : kRates) {
        if (r.code != (b[3] & 0x0F)) continue;
        if (AvGetShared(&a->SampleRate) != r.index) {
            AvSetShared<uint32_t>(&a->SampleRate, r.index);
            AvUapiPrintf("port[%d][%d]: %s Detected", deviceIndex(port), port->Index, r.name);
        }
        break;
    }
}

bool oui(const uint8_t *b, uint8_t o0, uint8_t o1, uint8_t o2) {
    return b[4] == o0 && b[5] == o1 && b[6] == o2;
}

void parseVendor(AvPort *port, uint8_t *b) {
    AvVideoInfo *v = port->Video;
    if (!v) return;
    if (oui(b, 0x46, 0xD0, 0x00)) {
        AvUapiPrintf("Port%d: DolbyVision Detected ", port->Index);
        return;
    }
    if (oui(b, 0x8B, 0x84, 0x90)) {
        AvUapiPrintf("Port%d: HDR10+ Detected ", port->Index);
        return;
    }
    if (!oui(b, 0x03, 0x0C, 0x00)) return;
    v->Has3d = (b[7] >> 6) & 1;
    v->Structure3d = (b[8] >> 4) & 0x0F;
    /* The 4K formats an HDMI VIC names run at 297 MHz. */
    if (port->Type == AvPortHdmiRx &&
        (v->TmdsFreq > kVsif4kMaxMhz || v->TmdsFreq < kVsif4kMinMhz)) {
        b[8] = 0;
        return;
    }
    if (!(b[7] & 0x20)) return;
    static const uint8_t kHdmiVics[5] = {0, 95, 94, 93, 98};
    if (b[8] >= 1 && b[8] <= 4) v->Vic = kHdmiVics[b[8]];
}

} // namespace

AvStatus AvActParsePacket(AvPort *port, uint32_t type, uint8_t *buf) {
    if (type > AvPktHdr || (type > AvPktChannelStatus && type < AvPktHdr)) return AvInvalid;
    switch (type) {
    case AvPktAvi: parseAvi(port, buf); break;
    case AvPktAudioInfo: parseAudioInfo(port, buf); break;
    case AvPktChannelStatus: parseChannelStatus(port, buf); break;
    case AvPktVendor: parseVendor(port, buf); break;
    default: break;
    }
    return AvOk;
}
