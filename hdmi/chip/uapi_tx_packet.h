/*
 * The transmitter's packet switches and its AVI InfoFrame, as far as the
 * transmitter side calls them: a link change switches an output's packets
 * off, and a DVI source on an HDMI output gets an AVI InfoFrame of its own.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* Packet-mask bits of the audio sample and audio clock packets. */
const uint16_t AvTxAudioPackets = 0x1800;
const uint16_t AvTxAllPackets = 0xFFFF;

enum : uint8_t { AvTxPacketsOff = 0, AvTxPacketsOn = 1, AvTxPacketsHold = 2 };

/* Switches the packets of `mask` off, on or holds them. */
AvStatus AvUapiTxEnablePackets(AvPort *port, uint16_t mask, uint8_t mode);
/* Builds the AVI InfoFrame from a 31-byte packet buffer and sends it
 * (enable 1) or leaves it off. */
AvStatus AvUapiTxSetAvi(AvPort *port, const uint8_t *packet, uint8_t enable);
