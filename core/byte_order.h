/*
 * Multi-byte fields of the host's binary payloads. Payloads are byte
 * strings with no alignment: fields are read and written a byte at a time,
 * little-endian unless a layout marks a field big-endian.
 */
#pragma once

#include <cstdint>

inline uint16_t getLe16(const uint8_t *p) {
    return uint16_t(p[0] | p[1] << 8);
}

inline void putLe16(uint8_t *p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

inline uint16_t getBe16(const uint8_t *p) {
    return uint16_t(p[0] << 8 | p[1]);
}

inline void putBe16(uint8_t *p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}

inline uint32_t getBe32(const uint8_t *p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

inline void putBe32(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
