/*
 * The register bridge to the seven HDMI chips: three character devices
 * (/dev/gsv0..2), each in front of a group of chips behind a GPIO-switched
 * bus multiplexer, one packed request per transfer, and the chips' reset
 * lines. Selecting a chip costs two or three shell commands, so a chip is
 * selected only when a request goes to another chip than the last one.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstddef>
#include <cstdint>

/* One request to a bridge node, little-endian, no padding; write data
 * follows the header. */
struct __attribute__((packed)) GsvDevRequest {
    uint8_t Op;          /* 0 write, 1 read */
    uint32_t BusAddress; /* 0xB0 */
    uint32_t Register;   /* page << 8 | offset */
    uint16_t Length;
    uint8_t Chip;
    uint8_t Wide; /* 1: the chip uses 16-bit register numbers */
};
static_assert(sizeof(GsvDevRequest) == 13, "GsvDevRequest layout");
static_assert(offsetof(GsvDevRequest, BusAddress) == 1, "GsvDevRequest layout");
static_assert(offsetof(GsvDevRequest, Register) == 5, "GsvDevRequest layout");
static_assert(offsetof(GsvDevRequest, Length) == 9, "GsvDevRequest layout");
static_assert(offsetof(GsvDevRequest, Chip) == 11, "GsvDevRequest layout");
static_assert(offsetof(GsvDevRequest, Wide) == 12, "GsvDevRequest layout");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the request is sent as laid out");

const uint8_t GsvChipCount = 7;
const uint16_t GsvMaxWriteData = 1016;
const uint16_t GsvMaxReadData = 1024;

/* Opens the three nodes (closing those of an earlier call) and forgets the
 * selected chip. At the first node that does not open it prints
 * "can't open gsv, fd: %d", closes what it opened and answers AvError. */
AvStatus GsvBridgeOpen();
void GsvBridgeClose();

/* The kit's bus slots: split the handle into bus address, register
 * (page << 8 | offset), chip and 16-bit flag. */
AvStatus GsvI2cRead(uint32_t handle, uint32_t offset, uint8_t *buf, uint16_t len);
AvStatus GsvI2cWrite(uint32_t handle, uint32_t offset, uint8_t *buf, uint16_t len);

/*
 * One transfer. A read that comes back short (or not at all) hands zeros
 * for the bytes it did not get and prints a line; a length beyond the
 * buffer is refused with a line, no transfer and a zeroed buffer (AvError).
 * Other results are AvOk, as the kit expects of its bus.
 */
AvStatus GsvDevRead(uint32_t bus_address, uint32_t reg, uint8_t *buf, uint16_t len, uint8_t chip,
                    uint8_t wide);
AvStatus GsvDevWrite(uint32_t bus_address, uint32_t reg, const uint8_t *buf, uint16_t len,
                     uint8_t chip, uint8_t wide);

/* Runs the chip's GPIO steps and answers its node's descriptor, which
 * becomes the node in use; -1 for an index outside 0..6 ("qelt valid
 * index"), which selects nothing. */
int GsvSelectDevice(uint8_t chip);
int GsvGetSelectedChip(); /* -1 when none is selected */

void GsvSetResetGpio(uint8_t chip, uint8_t level);
/* All seven chips through reset: lines low in chip order, then high. */
void GsvResetAll();

/* Back to the state of a fresh process (tests). */
void GsvBridgeResetState();
