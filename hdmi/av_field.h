/*
 * Register access for all chip code: whole bytes, bit fields inside one
 * register, and fields spread over two to four consecutive registers. A
 * register is named by a handle (chip, bus address, page) and an offset;
 * every call is one bus transfer each way through the callback table.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

AvStatus AvUapiReadBytes(uint32_t handle, uint32_t reg, uint16_t len, uint8_t *buf);
AvStatus AvUapiWriteBytes(uint32_t handle, uint32_t reg, uint16_t len, const uint8_t *buf);

/* *out := (register AND mask) >> shift. */
AvStatus AvUapiReadField(uint32_t handle, uint32_t reg, uint8_t mask, uint8_t shift, uint8_t *out);
/* Mask 0xFF writes value as it is, without reading; any other mask is a
 * read-modify-write of (value << shift) AND mask. */
AvStatus AvUapiWriteField(uint32_t handle, uint32_t reg, uint8_t mask, uint8_t shift,
                          uint8_t value);

/*
 * A field over count (2..4) consecutive registers: the most significant
 * byte is masked with ms_mask, the least significant with ls_mask and
 * carries the field's low bits from bit `shift` up. Order 1: the first
 * register holds the most significant byte; any other order: the least.
 */
AvStatus AvUapiReadFieldN(uint32_t handle, uint32_t reg, uint8_t ms_mask, uint8_t ls_mask,
                          uint8_t shift, uint8_t order, uint8_t count, uint32_t *out);
AvStatus AvUapiWriteFieldN(uint32_t handle, uint32_t reg, uint8_t ms_mask, uint8_t ls_mask,
                           uint8_t shift, uint8_t order, uint8_t count, uint32_t value);
