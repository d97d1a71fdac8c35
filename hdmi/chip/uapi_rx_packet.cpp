/*
 * Reading received packets: the header and the content in two transfers,
 * as the packet memory map places them. The checksum of the last AVI
 * InfoFrame read is kept, so the event collection can tell a new AVI from
 * the one already taken.
 */
#include "hdmi/chip/uapi_rx_packet.h"

#include "hdmi/chip/uapi_packet_map.h"
#include "hdmi/chip/uapi_reg.h"

#include <cstring>

namespace {

const uint8_t kAviVersion = 2;
const uint8_t kAviLength = 13;
const uint8_t kHdrType = 0x87;
const uint8_t kEmpType = 0x7F;
const uint8_t kChannelStatusBytes = 5;

/* The parallel input's AVI InfoFrame: colour space and VIC of what the
 * FPGA sends, everything else left at its default. */
void buildParallelAvi(const AvPort *port, uint8_t *buf) {
    const AvVideoInfo *v = port->Video;
    memset(buf, 0, AvPacketBytes);
    buf[0] = 0x82;
    buf[1] = kAviVersion;
    buf[2] = kAviLength;
    buf[4] = uint8_t(((v ? v->ColorSpace : 0) & 7) << 5);
    buf[7] = v ? v->Vic : 0;
}

} // namespace

AvStatus AvUapiRxReadPacket(AvPort *port, uint32_t type, uint8_t *buf) {
    if (!port || !buf) return AvInvalid;
    if (port->Type == AvPortLogicVideoRx) {
        if (type == AvPktAvi) buildParallelAvi(port, buf);
        return AvOk;
    }
    const AvPacketMapRow *row = AvUapiPacketRow(type);
    if (!row || row->rx_page == AvPacketNoPage) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    switch (type) {
    case AvPktChannelStatus:
        buf[5] = AvUapiRegBit(c, 0x20, 0x00, 1); /* the layout bit */
        AvUapiRegRead(c, row->rx_page, row->rx_header, buf, kChannelStatusBytes);
        if (AvUapiRegBit(c, 0x03, 0x37, 4) == 1) AvUapiRegSetBit(c, 0x03, 0x37, 6, 1);
        break;
    case AvPktHdr:
    case AvPktEmp:
        /* The type byte is not in memory. */
        AvUapiRegRead(c, row->rx_page, row->rx_header, buf + 1, 2);
        AvUapiRegRead(c, row->rx_page, row->rx_content, buf + 3, uint16_t(row->length - 3));
        buf[0] = type == AvPktHdr ? kHdrType : kEmpType;
        break;
    default:
        AvUapiRegRead(c, row->rx_page, row->rx_header, buf, 3);
        AvUapiRegRead(c, row->rx_page, row->rx_content, buf + 3, uint16_t(row->length - 3));
        break;
    }
    if (type == AvPktAvi && port->RxStatus) port->RxStatus->AviChecksum = buf[3];
    return AvOk;
}

AvStatus AvUapiRxReadN(AvPort *port) {
    if (!port || !port->Audio) return AvError;
    uint32_t c = AvUapiChipOf(port);
    if (AvUapiRegBit(c, 0x03, 0x34, 5) != 1) return AvError;
    port->Audio->NValue = AvUapiRegField(c, 0x20, 0x09, 3, 20);
    return port->Audio->NValue != 0 ? AvOk : AvError;
}
