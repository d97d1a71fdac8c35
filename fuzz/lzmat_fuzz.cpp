/*
 * Fuzz harness of the LZMAT block decoder: packed records come from a
 * network peer. The first byte picks the output capacity (bit 7 clear: the
 * update's 1024 bytes; set: 1 to 4096 from the low bits and the next byte),
 * the rest is the block, in a buffer of its exact size so that a read past
 * it is caught. A decode must never write past the capacity, and it must
 * agree, in its result and its bytes, with the plain reading of the format
 * below: one nibble at a time, no shortcuts.
 */
#include "core/lzmat.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Reader {
    const uint8_t *in;
    uint32_t len;
    uint64_t q;
    bool left() const { return (q >> 1) + (q & 1) < len; }
    bool has(uint64_t nibbles) const { return q + nibbles <= 2ull * len; }
    uint32_t nib(uint64_t at) const {
        return at / 2 < len ? (in[at / 2] >> (4 * (at & 1))) & 15 : 0;
    }
    uint32_t peek(int n) const {
        uint32_t v = 0;
        for (int i = 0; i < n; i++) v |= nib(q + uint64_t(i)) << (4 * i);
        return v;
    }
    uint32_t take(int n) {
        uint32_t v = peek(n);
        q += uint64_t(n);
        return v;
    }
};

uint32_t referenceDecode(uint8_t *out, uint32_t *outLen, const uint8_t *in, uint32_t len) {
    uint32_t cap = *outLen, o = 1;
    if (len == 0) return *outLen = 0, LZMAT_OK;
    if (cap == 0) return LZMAT_ERR_MATCH;
    out[0] = in[0];
    Reader r = {in, len, 2};
    while (r.left()) {
        uint32_t flag = r.take(2);
        for (int i = 0; i < 8; i++, flag = (flag << 1) & 0xFF) {
            if (!r.left() || o >= cap) break;
            if (!(flag & 0x80)) {
                out[o++] = uint8_t(r.take(2));
                continue;
            }
            uint32_t w = r.peek(4), dist;
            int used;
            if (o <= 2176) {
                used = w & 1 ? 3 : 2;
                dist = w & 1 ? ((w >> 1) & 0x7FF) + 129 : ((w >> 1) & 0x7F) + 1;
            } else if ((w & 3) == 3) {
                uint64_t a = r.q + 2;
                if ((a >> 1) + (a & 1) + 2 > len) return LZMAT_ERR_DISTANCE_INPUT;
                used = 5;
                dist = (w >> 2) + 17473 + (r.nib(r.q + 4) << 14);
            } else {
                used = int(w & 3) + 2;
                const uint32_t base[] = {1, 65, 1089}, mask[] = {0x3F, 0x3FF, 0x3FFF};
                dist = ((w >> 2) & mask[w & 3]) + base[w & 3];
            }
            if (!r.has(uint64_t(used))) return LZMAT_ERR_DISTANCE_INPUT;
            r.q += uint64_t(used);
            if (!r.has(1)) return LZMAT_ERR_LENGTH_BYTE;
            uint32_t n = r.take(1), count = n + 3;
            if (n == 15) {
                if (!r.has(2)) return LZMAT_ERR_LENGTH_BYTE;
                uint32_t b = r.take(2);
                count = b + 18;
                if (b == 255) {
                    if (!r.has(4)) return LZMAT_ERR_LENGTH_WORD;
                    uint64_t before = r.q;
                    uint32_t v = r.take(4);
                    count = v + 273;
                    if (v == 0xFFFF) {
                        uint64_t p = r.q >> 1;
                        uint32_t x = before & 1 ? (in[p - 4] << 5) & 0x1F80
                                                : ((in[p - 5] | in[p - 4] << 8) << 1) & 0x1F80;
                        if (before & 1) p++;
                        uint64_t bytes = 8ull * ((flag & 0x7F) + x + 4);
                        if (o + bytes > cap || p + bytes > len) return LZMAT_ERR_STORED;
                        for (uint64_t k = 0; k < bytes; k++) out[o++] = in[p + k];
                        r.q = 2 * (p + bytes);
                        break;
                    }
                }
            }
            if (dist > o) return LZMAT_ERR_DISTANCE;
            if (uint64_t(o) + count > cap) return LZMAT_ERR_MATCH;
            for (uint32_t k = 0; k < count; k++, o++) out[o] = out[o - dist];
        }
    }
    *outLen = o;
    return LZMAT_OK;
}

} // namespace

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
    static uint8_t out[4096 + 64], want[4096];
    memset(out + cap, 0xA5, 64);
    uint32_t len = cap, wantLen = cap;
    uint32_t st = LZMAT_DecodeBlock(out, &len, in.data(), uint32_t(in.size()));
    for (int i = 0; i < 64; i++) {
        if (out[cap + i] != 0xA5) abort(); /* written past the capacity */
    }
    uint32_t ref = referenceDecode(want, &wantLen, in.data(), uint32_t(in.size()));
    if (st != ref) abort();
    if (st == LZMAT_OK && (len != wantLen || memcmp(out, want, len) != 0)) abort();
    return 0;
}
