/*
 * Update containers for tests: images behind their 128-byte headers, cut
 * into the host's 1024-byte blocks, and the command-154 requests that carry
 * them. Header-only and free of gtest, for the unit and end-to-end tests.
 */
#pragma once

#include "tests/e2e/frames.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

enum : uint8_t {
    IMG_PANEL = 0,
    IMG_REFUSED = 1,
    IMG_FPGA = 2,
    IMG_SKIP3 = 3,
    IMG_SKIP4 = 4,
    IMG_UNKNOWN = 5, /* an identifier that matches no type */
};

inline const uint8_t *ImageTypeId(uint8_t type) {
    static const uint8_t kIds[6][16] = {
        {0x57, 0x59, 0xad, 0xa8, 0x5c, 0xbb, 0x40, 0x77, 0x92, 0xd9, 0x8d, 0xfb, 0x63, 0x14, 0x5a,
         0xe7},
        {0x85, 0xf7, 0x7b, 0x73, 0x36, 0x7b, 0x24, 0xc9, 0xb9, 0xda, 0x73, 0x2a, 0xdf, 0x4a, 0x23,
         0xae},
        {0x62, 0x05, 0x7f, 0x97, 0x28, 0x63, 0x45, 0xec, 0x8a, 0x7b, 0xd2, 0xb3, 0x8d, 0x90, 0x14,
         0xec},
        {0x14, 0xdf, 0xfe, 0x0b, 0xc3, 0xca, 0x4d, 0xce, 0xb7, 0xd2, 0xab, 0xa0, 0x38, 0x53, 0x9e,
         0x14},
        {0x63, 0x05, 0x7f, 0x97, 0x28, 0x63, 0x45, 0xec, 0x8a, 0x7b, 0xd2, 0xb3, 0x8d, 0x90, 0x14,
         0xed},
        {0x63, 0x05, 0x7f, 0x97, 0x28, 0x63, 0x45, 0xec, 0x8a, 0x7b, 0xd2, 0xb3, 0x8d, 0x90, 0x14,
         0xee},
    };
    return kIds[type];
}

/* Appends a header (size big-endian at 48, device id at 52) and payload. */
inline void AppendImage(std::vector<uint8_t> *c, uint8_t type, uint8_t devId,
                        const std::vector<uint8_t> &payload) {
    uint8_t h[128];
    for (int i = 0; i < 128; i++) h[i] = uint8_t(0xC0 + i); /* bytes nobody reads */
    memcpy(h, ImageTypeId(type), 16);
    uint32_t size = uint32_t(payload.size());
    h[48] = uint8_t(size >> 24);
    h[49] = uint8_t(size >> 16);
    h[50] = uint8_t(size >> 8);
    h[51] = uint8_t(size);
    h[52] = devId;
    size_t at = c->size();
    c->resize(at + 128 + payload.size());
    memcpy(c->data() + at, h, 128);
    if (!payload.empty()) memcpy(c->data() + at + 128, payload.data(), payload.size());
}

/* The container in 1024-byte blocks, the last one padded as the host does. */
inline std::vector<std::vector<uint8_t>> ContainerBlocks(const std::vector<uint8_t> &c,
                                                         uint8_t fill = 0) {
    std::vector<std::vector<uint8_t>> blocks;
    for (size_t at = 0; at < c.size(); at += 1024) {
        std::vector<uint8_t> b(c.begin() + long(at),
                               c.begin() + long(std::min(at + 1024, c.size())));
        b.resize(1024, fill);
        blocks.push_back(b);
    }
    return blocks;
}

/* Command 154 sub 160 for block n, its 1024 bytes and their sum. */
inline std::string BlockRequest(uint16_t n, const std::vector<uint8_t> &block, uint8_t seq = 1,
                                int sumDelta = 0) {
    std::string s = Request(0, seq, 154, 160, 0, uint8_t(n), uint8_t(n >> 8));
    uint32_t sum = 0;
    for (uint8_t b : block) sum += b;
    s.append(reinterpret_cast<const char *>(block.data()), block.size());
    s.push_back(char(uint8_t(sum + uint32_t(sumDelta))));
    return s;
}
