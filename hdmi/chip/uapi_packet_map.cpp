/*
 * The packet memory map, one row per packet type. The AVI InfoFrame's
 * header and data bytes go to separate registers on the transmit side,
 * and the audio channel status lives in ordinary registers on both sides;
 * their rows name the first register, the writers handle the rest.
 */
#include "hdmi/chip/uapi_packet_map.h"

namespace {
const uint8_t kNo = AvPacketNoPage;
} // namespace

// clang-format off
const AvPacketMapRow AvPacketMap[] = {
    /* type               mask    rx:   hdr   data  len tx:   reg   InfoFrame type */
    {AvPktAvi,            0x0001, 0x24, 0xE0, 0x00, 31, 0x42, 0x1F, 0x82},
    {AvPktAudioInfo,      0x0002, 0x24, 0xE3, 0x1C, 14, 0x42, 0x5D, 0x84},
    {AvPktAcp,            0x0004, 0x24, 0xEF, 0x70, 31, 0x42, 0x7F, 0},
    {AvPktSpd,            0x0008, 0x24, 0xE6, 0x2A, 31, 0x42, 0x3E, 0x83},
    {AvPktIsrc1,          0x0010, 0x24, 0xF2, 0x8C, 31, 0x42, 0x9E, 0},
    {AvPktIsrc2,          0x0020, 0x24, 0xF5, 0xA8, 31, 0x42, 0xBD, 0},
    {AvPktGamut,          0x0040, 0x24, 0xF8, 0xC4, 31, 0x42, 0xDC, 0},
    {AvPktGcp,            0x0080, kNo,  0,    0,    0,  kNo,  0,    0},
    {AvPktMpeg,           0x0100, 0x24, 0xE9, 0x46, 17, 0x42, 0x6E, 0x85},
    {AvPktVendor,         0x0200, 0x24, 0xEC, 0x54, 31, 0x42, 0x00, 0x81},
    {AvPktChannelStatus,  0x0400, 0x22, 0x36, 0x36, 5,  0x40, 0x15, 0},
    {AvPktHdr,            0x2000, 0x25, 0x3C, 0x20, 31, 0x40, 0x59, 0x87},
    {AvPktEmp,            0x4000, 0x25, 0x3F, 0x41, 31, 0x40, 0x78, 0},
};
// clang-format on
const uint8_t AvPacketMapRows = sizeof AvPacketMap / sizeof AvPacketMap[0];

const AvPacketMapRow *AvUapiPacketRow(uint32_t type) {
    for (uint8_t k = 0; k < AvPacketMapRows; k++)
        if (AvPacketMap[k].type == type) return &AvPacketMap[k];
    return nullptr;
}
