/*
 * The chip layer's register notation over the kit's field access.
 */
#include "hdmi/chip/uapi_reg.h"

#include "hdmi/av_field.h"

// Turns page, register and bit-range arguments into the handle, mask and shift that the kit's
// field calls take. The page is ORed into the handle base, so the base must arrive with its low
// byte clear, as AvUapiChipOf leaves it. Bit ranges are inclusive and need lo <= hi <= 7: bits 4
// to 6 give 7 << 4, or 0x70.
static uint8_t maskOf(uint8_t lo, uint8_t hi) {
    return uint8_t(((1u << (hi - lo + 1)) - 1) << lo);
}

uint8_t AvUapiRegGet(uint32_t chip, uint8_t page, uint8_t reg) {
    uint8_t v = 0;
    AvUapiReadField(chip | page, reg, 0xFF, 0, &v);
    return v;
}

void AvUapiRegPut(uint32_t chip, uint8_t page, uint8_t reg, uint8_t value) {
    AvUapiWriteField(chip | page, reg, 0xFF, 0, value);
}

uint8_t AvUapiRegBits(uint32_t chip, uint8_t page, uint8_t reg, uint8_t lo, uint8_t hi) {
    uint8_t v = 0;
    AvUapiReadField(chip | page, reg, maskOf(lo, hi), lo, &v);
    return v;
}

void AvUapiRegSetBits(uint32_t chip, uint8_t page, uint8_t reg, uint8_t lo, uint8_t hi,
                      uint8_t value) {
    AvUapiWriteField(chip | page, reg, maskOf(lo, hi), lo, value);
}

void AvUapiRegUpdateBits(uint32_t chip, uint8_t page, uint8_t reg, uint8_t lo, uint8_t hi,
                         uint8_t value) {
    uint8_t mask = maskOf(lo, hi);
    uint8_t old = AvUapiRegGet(chip, page, reg);
    // Value bits beyond the field are masked off. With bits 3 to 4, old 0xFF and value 2, the mask
    // is 0x18 and the result 0xF7.
    uint8_t now = uint8_t((old & ~mask) | ((uint32_t(value) << lo) & mask));
    if (now != old) AvUapiRegPut(chip, page, reg, now);
}

void AvUapiRegPulse(uint32_t chip, uint8_t page, uint8_t reg, uint8_t bit) {
    AvUapiRegSetBit(chip, page, reg, bit, 1);
    AvUapiRegSetBit(chip, page, reg, bit, 0);
}

uint32_t AvUapiRegField(uint32_t chip, uint8_t page, uint8_t reg, uint8_t bytes, uint8_t bits) {
    // A 13-bit field over 2 registers uses 5 bits of the first (mask 0x1F), and 20 bits over 3 use
    // 4. At least one bit must fall in the first register, or the mask's range underflows.
    uint8_t top = uint8_t(bits - 8 * (bytes - 1)); /* bits used in the first register */
    uint32_t v = 0;
    AvUapiReadFieldN(chip | page, reg, maskOf(0, uint8_t(top - 1)), 0xFF, 0, 1, bytes, &v);
    return v;
}

void AvUapiRegSetField(uint32_t chip, uint8_t page, uint8_t reg, uint8_t bytes, uint8_t bits,
                       uint32_t value) {
    uint8_t top = uint8_t(bits - 8 * (bytes - 1));
    AvUapiWriteFieldN(chip | page, reg, maskOf(0, uint8_t(top - 1)), 0xFF, 0, 1, bytes, value);
}

void AvUapiRegRead(uint32_t chip, uint8_t page, uint8_t reg, uint8_t *buf, uint16_t n) {
    AvUapiReadBytes(chip | page, reg, n, buf);
}

void AvUapiRegWrite(uint32_t chip, uint8_t page, uint8_t reg, const uint8_t *buf, uint16_t n) {
    AvUapiWriteBytes(chip | page, reg, n, buf);
}
