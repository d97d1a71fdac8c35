/*
 * Fuzz harness of the LZMAT block decoder: packed records come from a
 * network peer. The first byte picks the output capacity (bit 7 clear: the
 * update's 1024 bytes; set: 1 to 4096 from the low bits and the next byte),
 * the rest is the block, in a buffer of its exact size so that a read past
 * it is caught. A decode must never write past the capacity nor report more
 * bytes than it has.
 */
#include "core/lzmat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    uint32_t cap = 1024;
    size_t at = 1;
    if (data[0] & 0x80) {
        if (size < 2) return 0;
        cap = ((uint32_t(data[0] & 0x0F) << 8 | data[1]) % 4096) + 1;
        at = 2;
    }
    std::vector<uint8_t> in(data + at, data + size);
    static uint8_t out[4096 + 64];
    memset(out + cap, 0xA5, 64);
    uint32_t len = cap;
    uint32_t st = LZMAT_DecodeBlock(out, &len, in.data(), uint32_t(in.size()));
    for (int i = 0; i < 64; i++) {
        if (out[cap + i] != 0xA5) abort(); /* written past the capacity */
    }
    if (st == LZMAT_OK && len > cap) abort();
    return 0;
}
