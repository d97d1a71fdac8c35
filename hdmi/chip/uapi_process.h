/*
 * The processing block of an input chip (page 0x12), shared by its two
 * processing ports: the Scaler (type 8, chip port 20), which deinterlaces
 * or scales a 4K input down to 1080p, and the Color port (type 9, chip
 * port 24), which converts colour space and colorimetry. Only the port
 * that holds the chip's processing slot and has a sink drives the block;
 * the other one only takes the block's clock back to its idle mode.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* What the Scaler does with an input VIC: the mode written to the block
 * and the VIC it puts out (0 and 0 for a VIC it does not scale). */
struct AvScalerMode {
    uint8_t mode;
    uint8_t out_vic;
};
AvScalerMode AvUapiScalerModeOf(uint8_t in_vic);
/* True for a VIC whose timing the chip knows, so the Color port needs no
 * timing copy for it. */
bool AvUapiIsNativeVic(uint8_t vic);

AvStatus AvUapiScaler(AvPort *port);
AvStatus AvUapiColor(AvPort *port);
/* The source input's measured timing into the block's timing generator,
 * field by field and only where it differs. */
AvStatus AvUapiCopyTiming(AvPort *port);
/* One entry of the chip's page-0x15 table: slot, tag and 4 data bytes. */
AvStatus AvUapiWriteTableEntry(AvPort *port, uint8_t slot, uint8_t tag, const uint8_t *data);
