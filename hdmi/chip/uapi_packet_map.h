/*
 * Where each packet lies in the chip's packet memory, by AvPacketType:
 * received packets on page 0x24 (0x25 for HDR and extended metadata), a
 * 3-byte header from its header register and the rest from its content
 * register; transmitted packets on page 0x42 (0x40 for HDR and extended
 * metadata), header first. A packet's length counts its header.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

const uint8_t AvPacketNoPage = 0xFF;
/* The largest packet: 3 header bytes, the checksum and 27 data bytes. */
const uint8_t AvPacketBytes = 31;
const uint8_t AvInfoFrameHeader = 4; /* type, version, length, checksum */

struct AvPacketMapRow {
    uint8_t type;
    uint16_t mask;   /* its bit in the packet masks (not 1 << type for HDR and metadata) */
    uint8_t rx_page; /* AvPacketNoPage: nothing received */
    uint8_t rx_header;
    uint8_t rx_content;
    uint8_t length;
    uint8_t tx_page; /* AvPacketNoPage: nothing written */
    uint8_t tx_reg;
    uint8_t infoframe; /* the InfoFrame type in the header, 0 for other packets */
};
extern const AvPacketMapRow AvPacketMap[];
extern const uint8_t AvPacketMapRows;

/* The row of a packet type, or none for a type without registers. */
const AvPacketMapRow *AvUapiPacketRow(uint32_t type);
