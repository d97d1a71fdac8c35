/*
 * Received and forwarded packets, read into a port's video and audio
 * information: the AVI InfoFrame (VIC, colour space, colorimetry, aspect
 * ratio, pixel repetition), the audio InfoFrame (channels, coding type),
 * the audio channel status (its fields and the sample rate) and the HDMI
 * vendor-specific InfoFrame (3D, the 4K VICs).
 *
 * A buffer holds one packet in the chip's layout: bytes 0-2 the header,
 * byte 3 the checksum, the payload from byte 4; a channel status holds its
 * bytes 0-5 at 0-5.
 */
#pragma once

#include "hdmi/av_types.h"
#include "hdmi/chip/uapi_packet_map.h" /* AvPacketBytes */

#include <cstdint>

/* The packet's bit in the PacketValid and pending masks. */
inline uint16_t AvPacketMask(uint32_t type) {
    const AvPacketMapRow *r = AvUapiPacketRow(type);
    return r ? r->mask : 0;
}

/*
 * Parses buf (AvPacketBytes) into the port's blocks. An audio InfoFrame
 * without a channel count gets the count of its speaker allocation written
 * into the buffer, so the count travels on with it. A vendor-specific
 * InfoFrame whose 4K VIC cannot be at the input's clock has that byte
 * cleared. AvInvalid for a packet type that has no registers.
 */
AvStatus AvActParsePacket(AvPort *port, uint32_t type, uint8_t *buf);
