/*
 * The AVI InfoFrame of an HDMI output. The packet from the source is
 * taken as the base and the fields the output decides are set over it:
 * what it announces (colour space, colorimetry, quantisation) follows the
 * output's colorimetry and the transmitter's conversion, the picture
 * aspect ratio the VIC, the repetition what the transmitter does. The
 * header goes to its registers, the rest is written while the packet is
 * held.
 */
#include "hdmi/chip/uapi_avi.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_csc.h"
#include "hdmi/chip/uapi_packet_map.h"
#include "hdmi/chip/uapi_reg.h"
#include "hdmi/chip/uapi_tx.h"
#include "hdmi/chip/uapi_tx_packet.h"

#include <cstring>

namespace {

const uint8_t kAviType = 0x82;
const uint8_t kPixelRepeatMax = 2;
const uint8_t kRepeatNeededMax = 4;

/* Data byte n of the packet (PB1 is byte 4). */
uint8_t &pb(uint8_t *p, int n) {
    return p[3 + n];
}
void setBits(uint8_t &byte, uint8_t lo, uint8_t hi, uint32_t v) {
    uint8_t mask = uint8_t(((1u << (hi - lo + 1)) - 1) << lo);
    byte = uint8_t((byte & ~mask) | ((v << lo) & mask));
}

bool isRgbCarrier(uint32_t code) {
    return code == 0x40 || code == 0x00 || code == 0x80 || code == 0xFF;
}

/* The colour space to announce and the transmitter's YCbCr flag. */
struct ColourChoice {
    uint32_t cs;
    uint32_t ycc;
};

ColourChoice decideColour(AvPort *port, uint8_t *p) {
    AvVideoInfo *v = port->Video;
    if (port->TxStatus->HdmiMode == 0) {
        /* A DVI sink is sent RGB. */
        v->OutColorimetry = isRgbCarrier(v->InColorimetry) ? v->InColorimetry : 0x40;
        return {0, v->ColorSpace};
    }
    ColourChoice ch{v->ColorSpace, AvUapiIsYccColorimetry(v->InColorimetry) ? 2u : 0u};
    if (ch.cs != 3) {
        if (AvUapiIsYccColorimetry(v->OutColorimetry)) {
            if (ch.cs == 0) ch.cs = 2;
        } else {
            ch.cs = 0;
        }
    }
    uint32_t range = v->OutColorimetry >> 6;
    if (ch.cs == 0) {
        setBits(pb(p, 5), 6, 7, 0);     /* YQ */
        setBits(pb(p, 3), 2, 3, range); /* Q */
    } else {
        setBits(pb(p, 3), 2, 3, 0);
        setBits(pb(p, 5), 6, 7, range);
    }
    return ch;
}

/* The Y field and the transmitter's output format by colour space. */
struct SpaceRow {
    uint8_t y;
    uint8_t wr; /* page 0x40 register 0x21 bits 6-7 */
};
SpaceRow spaceRow(uint32_t cs) {
    switch (cs) {
    case 0: return {0, 0};
    case 1: return {1, 3};
    case 2: return {2, 1};
    case 3: return {3, 1};
    default: return {3, 0};
    }
}

} // namespace

AvStatus AvUapiTxSetPixelRepeat(AvPort *port) {
    if (!port || !port->Video) return AvInvalid;
    const AvVideoInfo *v = port->Video;
    if (v->RepeatNeeded > kRepeatNeededMax) return AvAlreadyDone;
    uint8_t r = v->PixelRepeat < kPixelRepeatMax ? v->PixelRepeat : kPixelRepeatMax;
    uint32_t c = AvUapiChipOf(port);
    AvUapiRegSetBits(c, 0x40, 0x23, 4, 5, r);
    AvUapiRegSetBits(c, 0x40, 0x23, 2, 3, r);
    AvUapiRegSetBits(c, 0x40, 0x23, 6, 7, 2);
    return AvOk;
}

AvStatus AvUapiTxSetAvi(AvPort *port, const uint8_t *packet, uint8_t enable) {
    if (!port || !packet || port->Type != AvPortHdmiTx || port->HwUnit != 0 || !port->Video ||
        !port->TxStatus)
        return AvOk;
    AvVideoInfo *v = port->Video;
    uint32_t c = AvUapiChipOf(port);

    AvPort *up = AvUapiFindUpstream(port);
    if (up && up->Type == AvPortLogicVideoRx) {
        /* The FPGA's picture has positive syncs. */
        v->HPolarity = 1;
        v->VPolarity = 1;
        AvUapiTxSetSyncPolarity(port);
    }

    uint8_t p[AvPacketBytes];
    memcpy(p, packet, sizeof p);
    ColourChoice ch = decideColour(port, p);
    AvUapiRegSetBit(c, 0x40, 0x20, 3, ch.ycc ? 1 : 0);
    const AvPort *src = port->VideoSource;
    if (src && src->Type == AvPortScaler && (pb(p, 3) & 3) == 1) setBits(pb(p, 1), 0, 1, 0);
    AvUapiTxSetCsc(port);

    if (v->Vic < AvVicAspectCount) v->AspectRatio = AvUapiVicAspect(v->Vic);
    uint8_t m = v->AspectRatio == AvAspect4x3 ? 1 : v->AspectRatio == AvAspect16x9 ? 2 : 0;
    setBits(pb(p, 2), 4, 5, m);
    AvUapiRegSetBit(c, 0x40, 0x22, 1, v->AspectRatio == AvAspect16x9 ? 1 : 0);

    AvUapiTxSetPixelRepeat(port);
    setBits(pb(p, 5), 0, 3, v->PixelRepeat);
    bool from422 = src && src->Type == AvPortHdmiRx && src->Video && src->Video->ColorSpace == 1;
    AvUapiRegSetBits(c, 0x40, 0x20, 4, 7, from422 ? 1 : 0);

    SpaceRow sr = spaceRow(ch.cs);
    setBits(pb(p, 1), 5, 7, sr.y);
    if (ch.cs != 0) {
        setBits(pb(p, 2), 6, 7, v->OutColorimetry & 3);        /* C */
        setBits(pb(p, 3), 4, 6, (v->OutColorimetry >> 2) & 7); /* EC */
    }
    AvUapiRegSetBits(c, 0x40, 0x21, 6, 7, sr.wr);

    AvUapiRegPut(c, 0x42, 0x1F, kAviType);
    AvUapiRegPut(c, 0x42, 0x20, p[1]);
    AvUapiRegPut(c, 0x42, 0x21, p[2]);
    const uint16_t avi = 1u << AvPktAvi;
    AvUapiTxEnablePackets(port, avi, AvTxPacketsHold);
    AvUapiInfoFrameChecksum(p, kAviType, AvPacketBytes - AvInfoFrameHeader);
    AvUapiRegWrite(c, 0x42, 0x22, p + 3, AvPacketBytes - 3);
    AvUapiTxEnablePackets(port, avi, enable);
    if (enable == 1) AvUapiPrintf("Port%d: Y1Y0 = %d", port->Index, int(v->ColorSpace));
    return AvOk;
}
