/*
 * Packets an HDMI output sends: written into its packet memory, each
 * switched on or off by its own enable bit, and held while it is
 * rewritten so that the sink never receives half of an old and half of a
 * new packet. InfoFrames get their checksum made here, just before they
 * are written, so whatever a caller changed in one is sent consistent.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* Packet-mask bits of the audio sample and audio clock packets. */
const uint16_t AvTxAudioPackets = 0x1800;
const uint16_t AvTxAllPackets = 0xFFFF;

enum : uint8_t { AvTxPacketsOff = 0, AvTxPacketsOn = 1, AvTxPacketsHold = 2 };

/* Switches the packets of `mask` off, on or holds them (nothing for a
 * detached port). */
AvStatus AvUapiTxEnablePackets(AvPort *port, uint16_t mask, uint8_t mode);
/* Writes a packet of `type` from buf (at least 31 bytes) and then sends it
 * (enable 1) or leaves it off; AvInvalid for a type it does not handle.
 * No work on a port that is not an attached HDMI output. An audio
 * InfoFrame with a channel allocation of 32 or more is also written whole
 * to the multi-channel slot, and buf keeps the rewrite it is sent with
 * (type byte 0, allocation 0x13). */
AvStatus AvUapiTxWritePacket(AvPort *port, uint32_t type, uint8_t *buf, uint8_t enable);

/* Sets the InfoFrame's checksum byte (buf[3]) so that its type code, the
 * version and length bytes, the checksum and `length` data bytes (at most
 * max_data) sum to 0 modulo 256. */
void AvUapiInfoFrameChecksum(uint8_t *buf, uint8_t type_code, uint8_t max_data);
