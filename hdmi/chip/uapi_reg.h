/*
 * The chip layer's register notation, shared by every chip routine: a
 * register is a page and an offset of one chip, a field is a run of bits
 * inside it, and a 2- or 3-byte field spans consecutive registers with the
 * most significant part first. A chip is named by its handle base (the
 * device's handle word, the page goes in the low byte).
 *
 * Each call is one bus transfer, or two for a read-modify-write; the
 * "if changed" forms read first and write only when the field differs,
 * which keeps traffic down on the shared chip bus.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* The handle base of the port's chip or of a device. */
inline uint32_t AvUapiChipOf(const AvDevice *dev) {
    return *dev->HandleWord & ~0xFFu;
}
inline uint32_t AvUapiChipOf(const AvPort *port) {
    return AvUapiChipOf(port->Device);
}

/* A whole register byte. */
uint8_t AvUapiRegGet(uint32_t chip, uint8_t page, uint8_t reg);
void AvUapiRegPut(uint32_t chip, uint8_t page, uint8_t reg, uint8_t value);

/* Bits lo..hi of a register, read or set (read-modify-write). */
uint8_t AvUapiRegBits(uint32_t chip, uint8_t page, uint8_t reg, uint8_t lo, uint8_t hi);
void AvUapiRegSetBits(uint32_t chip, uint8_t page, uint8_t reg, uint8_t lo, uint8_t hi,
                      uint8_t value);
inline uint8_t AvUapiRegBit(uint32_t chip, uint8_t page, uint8_t reg, uint8_t bit) {
    return AvUapiRegBits(chip, page, reg, bit, bit);
}
inline void AvUapiRegSetBit(uint32_t chip, uint8_t page, uint8_t reg, uint8_t bit, uint8_t value) {
    AvUapiRegSetBits(chip, page, reg, bit, bit, value);
}
/* Writes the field only when it holds another value. */
void AvUapiRegUpdateBits(uint32_t chip, uint8_t page, uint8_t reg, uint8_t lo, uint8_t hi,
                         uint8_t value);
/* Writes 1 and then 0 to one bit. */
void AvUapiRegPulse(uint32_t chip, uint8_t page, uint8_t reg, uint8_t bit);

/* A field of `bits` bits over `bytes` (2 or 3) registers from reg, the
 * first holding the most significant part. */
uint32_t AvUapiRegField(uint32_t chip, uint8_t page, uint8_t reg, uint8_t bytes, uint8_t bits);
/* Writes such a field; the bits of the first register above it are kept. */
void AvUapiRegSetField(uint32_t chip, uint8_t page, uint8_t reg, uint8_t bytes, uint8_t bits,
                       uint32_t value);

/* n consecutive registers in one transfer. */
void AvUapiRegRead(uint32_t chip, uint8_t page, uint8_t reg, uint8_t *buf, uint16_t n);
void AvUapiRegWrite(uint32_t chip, uint8_t page, uint8_t reg, const uint8_t *buf, uint16_t n);
