/*
 * The transmitter's packet memory. Every rewrite follows one order: hold
 * the packet, write it, then switch it as asked (which also lifts the
 * hold), so the chip only ever sends a whole packet. The hold bits of all
 * packets share one 15-bit field that is read once and written back once
 * per call.
 */
#include "hdmi/chip/uapi_tx_packet.h"

#include "hdmi/av_field.h"
#include "hdmi/chip/uapi_audio_rate.h"
#include "hdmi/chip/uapi_avi.h"
#include "hdmi/chip/uapi_packet_map.h"
#include "hdmi/chip/uapi_reg.h"

namespace {

/* A packet's enable bit (page 0x40) and its bit in the hold field. */
struct EnableRow {
    uint16_t mask;
    uint8_t reg;
    uint8_t bit;
    uint16_t hold; /* 0: the packet is never held */
};
/* In the order the bits are switched. */
// clang-format off
const EnableRow kEnables[] = {
    {0x0001, 0x50, 1, 0x0002}, /* AVI */
    {0x0002, 0x50, 3, 0x0008}, /* audio InfoFrame */
    {0x0004, 0x51, 3, 0x0020}, /* ACP */
    {0x0008, 0x50, 2, 0x0004}, /* SPD */
    {0x0040, 0x51, 5, 0x0100}, /* gamut metadata */
    {0x0100, 0x50, 4, 0x0010}, /* MPEG source */
    {0x0200, 0x50, 0, 0x0001}, /* vendor-specific */
    {0x0010, 0x51, 4, 0x0040}, /* ISRC1 */
    {0x0020, 0x51, 4, 0x0080}, /* ISRC2: the same enable bit as ISRC1 */
    {0x0080, 0x51, 2, 0x0200}, /* general control */
    {0x1000, 0x51, 0, 0},      /* audio stream packets */
    {0x0800, 0x51, 1, 0},
    {0x2000, 0x51, 6, 0x0400}, /* HDR */
    {0x4000, 0x51, 7, 0x0800}, /* extended metadata */
};
// clang-format on

const uint8_t kAllocationSplit = 32; /* allocations from here need the multi-channel slot */
const uint8_t kAllocationSent = 0x13;
const uint8_t kAudioInfoBytes = 14;

uint16_t readHold(uint32_t c) {
    uint32_t v = 0;
    AvUapiReadFieldN(c | 0x42, 0xFB, 0x7F, 0xFF, 0, 0, 2, &v);
    return uint16_t(v);
}

void writeHold(uint32_t c, uint16_t v) {
    AvUapiWriteFieldN(c | 0x42, 0xFB, 0x7F, 0xFF, 0, 0, 2, v);
}

bool attachedOutput(const AvPort *port) {
    return port && port->HwUnit != -1 && port->Index == AvIndexHdmiTx;
}

/* The packet's checksum made, when it is an InfoFrame, over the data
 * bytes its memory slot holds. */
void sealInfoFrame(const AvPacketMapRow &row, uint8_t *buf) {
    if (row.infoframe)
        AvUapiInfoFrameChecksum(buf, row.infoframe, uint8_t(row.length - AvInfoFrameHeader));
}

/* Hold, write the whole packet from its transmit register, switch. */
void writeHeld(AvPort *port, const AvPacketMapRow &row, uint8_t *buf, uint8_t enable) {
    uint16_t mask = row.mask;
    AvUapiTxEnablePackets(port, mask, AvTxPacketsHold);
    sealInfoFrame(row, buf);
    AvUapiRegWrite(AvUapiChipOf(port), row.tx_page, row.tx_reg, buf, row.length);
    AvUapiTxEnablePackets(port, mask, enable);
}

void writeChannelStatus(AvPort *port) {
    const AvAudioInfo *a = port->Audio;
    if (!a) return;
    uint32_t c = AvUapiChipOf(port);
    AvUapiRegSetBit(c, 0x40, 0x02, 6, 1);
    AvUapiRegSetBits(c, 0x40, 0x15, 0, 1, a->CsMode);
    AvUapiRegSetBit(c, 0x40, 0x15, 2, a->CsCopyFlag);
    AvUapiRegSetBits(c, 0x40, 0x15, 3, 5, a->CsEmphasis);
    AvUapiRegSetBits(c, 0x40, 0x18, 4, 5, a->CsClock);
    AvUapiRegPut(c, 0x40, 0x16, a->CsCategory);
    AvUapiRegSetBits(c, 0x40, 0x17, 0, 3, a->CsSource);
    AvUapiRegSetBits(c, 0x40, 0x19, 0, 3, a->CsWordLength);
    AvUapiRegSetBit(c, 0x40, 0x1A, 6, a->CsByte5);
    AvUapiTxSetSampleRate(port);
    AvUapiRegSetBit(c, 0x40, 0x1A, 5, 0);
}

/* An allocation the regular slot cannot carry goes whole to the
 * multi-channel slot; the regular slot then sends allocation 0x13. */
void splitAudioInfo(uint32_t c, const AvPacketMapRow &row, uint8_t *buf) {
    if (buf[7] >= kAllocationSplit) {
        sealInfoFrame(row, buf);
        AvUapiRegWrite(c, 0x41, 0xA0, buf, kAudioInfoBytes);
        AvUapiRegSetBit(c, 0x40, 0x50, 5, 1);
        buf[0] = 0;
        buf[7] = kAllocationSent;
    } else {
        AvUapiRegSetBit(c, 0x40, 0x50, 5, 0);
    }
}

} // namespace

void AvUapiInfoFrameChecksum(uint8_t *buf, uint8_t type_code, uint8_t max_data) {
    uint8_t n = buf[2] < max_data ? buf[2] : max_data;
    uint32_t sum = uint32_t(type_code) + buf[1] + buf[2];
    for (uint8_t k = 0; k < n; k++) sum += buf[AvInfoFrameHeader + k];
    buf[3] = uint8_t(0x100 - (sum & 0xFF));
}

AvStatus AvUapiTxEnablePackets(AvPort *port, uint16_t mask, uint8_t mode) {
    if (!port || port->HwUnit == -1) return AvOk;
    uint32_t c = AvUapiChipOf(port);
    uint16_t hold = readHold(c);
    for (const EnableRow &e : kEnables) {
        if (!(mask & e.mask)) continue;
        if (mode == AvTxPacketsHold) {
            hold = uint16_t(hold | e.hold);
        } else {
            hold = uint16_t(hold & ~e.hold);
            AvUapiRegSetBit(c, 0x40, e.reg, e.bit, mode == AvTxPacketsOn ? 1 : 0);
        }
    }
    writeHold(c, hold);
    return AvOk;
}

AvStatus AvUapiTxWritePacket(AvPort *port, uint32_t type, uint8_t *buf, uint8_t enable) {
    if (!attachedOutput(port) || !buf) return AvOk;
    uint32_t c = AvUapiChipOf(port);
    const AvPacketMapRow *row = AvUapiPacketRow(type);
    switch (type) {
    case AvPktAvi: return AvUapiTxSetAvi(port, buf, enable);
    case AvPktChannelStatus: writeChannelStatus(port); return AvOk;
    case AvPktGcp: {
        /* A DVI output sends no general control packet. */
        bool hdmi = port->TxStatus && port->TxStatus->HdmiMode != 0;
        return AvUapiTxEnablePackets(port, uint16_t(1u << AvPktGcp), hdmi ? enable : 0);
    }
    case AvPktAudioInfo:
    case AvPktSpd:
    case AvPktVendor:
        if (type == AvPktAudioInfo)
            splitAudioInfo(c, *row, buf);
        else
            AvUapiRegSetBit(c, 0x40, 0x50, 5, 0);
        writeHeld(port, *row, buf, enable);
        return AvOk;
    case AvPktAcp:
    case AvPktIsrc1:
    case AvPktIsrc2:
    case AvPktGamut:
    case AvPktMpeg:
    case AvPktHdr:
    case AvPktEmp: writeHeld(port, *row, buf, enable); return AvOk;
    default: return AvInvalid;
    }
}
