/*
 * The LZMAT block decoder; see lzmat.h.
 *
 * The read position is a nibble index q (byte q / 2, the high half when q
 * is odd). Codes are read as up to 28 bits at q at a time, little-endian;
 * bytes beyond the input read as zero there, and every code is checked to
 * lie within the input before its bits are used, so those zero bits never
 * decide anything. The bit layouts below are the format's own.
 */
#include "core/lzmat.h"

#include <cstring>

namespace {

/* At least 28 bits from nibble q on; zero past the input. */
inline uint32_t peekBits(const uint8_t *in, uint32_t len, uint64_t q) {
    uint64_t p = q >> 1;
    uint32_t v;
    if (p + 4 <= len) {
        memcpy(&v, in + p, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        v = __builtin_bswap32(v);
#endif
    } else {
        v = 0;
        for (uint32_t i = 0; i < 4 && p + i < len; i++) v |= uint32_t(in[p + i]) << (8 * i);
    }
    return v >> ((q & 1) * 4);
}

/* A back-reference: the copy may overlap what it writes, byte by byte in
 * effect; whole chunks where the distance allows. `room` is the capacity
 * left from d: chunks may run past the match into it, as what they write
 * there is written again before it counts. */
inline void copyMatch(uint8_t *d, uint32_t dist, uint32_t len, uint32_t room) {
    const uint8_t *s = d - dist;
    if (dist >= 8 && len + 8 <= room) {
        for (uint8_t *e = d + len; d < e; d += 8, s += 8) memcpy(d, s, 8);
    } else if (dist >= len) {
        memcpy(d, s, len);
    } else if (dist == 1) {
        memset(d, *s, len);
    } else if (dist >= 8) {
        for (; len >= 8; len -= 8, d += 8, s += 8) memcpy(d, s, 8);
        while (len--) *d++ = *s++;
    } else {
        while (len--) *d++ = *s++;
    }
}

/* Eight literal bytes from byte s on, or from its high nibble when odd; the
 * caller has checked that nine input bytes and eight output bytes are
 * there. Bytes past the literals that count are written again later. */
inline void copyLiteralWord(uint8_t *d, const uint8_t *s, uint64_t odd) {
    uint64_t v;
    memcpy(&v, s, 8);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    /* Without a branch: the parity changes with no pattern. */
    v = v >> (4 * odd) | (uint64_t(s[8]) << 60 & (0 - odd));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    memcpy(d, &v, 8);
}

/* Small distance codes serve outputs up to this position. */
enum { SMALL_CODES_UP_TO = 2176 };

} // namespace

uint32_t LZMAT_DecodeBlock(uint8_t *out, uint32_t *outLen, const uint8_t *in, uint32_t inLen) {
    const uint32_t cap = *outLen;
    if (inLen == 0) {
        *outLen = 0;
        return LZMAT_OK;
    }
    if (cap == 0) return LZMAT_ERR_MATCH;
    out[0] = in[0];
    uint32_t o = 1;
    const uint64_t end = uint64_t(inLen) * 2; /* in nibbles */
    uint64_t q = 2;
    /* Input is left while p + h < inLen: a whole byte at an even position,
     * more than one at an odd one. */
    while (q + (q & 1) < end) {
        uint32_t flag = peekBits(in, inLen, q) & 0xFF;
        q += 2;
        for (int item = 0; item < 8; item++, flag = (flag << 1) & 0xFF) {
            if (q + (q & 1) >= end || o >= cap) break;
            if (o + 8 <= cap && (q >> 1) + 9 <= inLen) {
                /* Away from both ends the literals before the group's next
                 * match (none, or up to eight) go in one word, so the
                 * decoder does not guess at each flag bit. */
                uint32_t run = uint32_t(__builtin_clz(flag << 24 | 0x80000000u >> (8 - item)));
                copyLiteralWord(out + o, in + (q >> 1), q & 1);
                o += run;
                q += 2 * run;
                item += int(run);
                flag = (flag << run) & 0xFF;
                if (item == 8) break;
            } else if (!(flag & 0x80)) {
                out[o++] = uint8_t(peekBits(in, inLen, q));
                q += 2;
                continue;
            }

            /* Distance code (the loop's test leaves at least 8 bits), then
             * the length nibble from the same bits. */
            uint32_t bits = peekBits(in, inLen, q);
            uint32_t w = bits & 0xFFFF, dist, used;
            if (o <= SMALL_CODES_UP_TO) {
                /* 8 bits (bit 0 clear) or 12; worked out without a branch,
                 * as the two mix with no pattern. */
                uint32_t wide = w & 1;
                used = 2 + wide;
                if (q + used > end) return LZMAT_ERR_DISTANCE_INPUT;
                dist = ((w >> 1) & (0x7F | wide * 0x780)) + 1 + wide * 128;
            } else {
                switch (w & 3) {
                case 0:
                    dist = ((w >> 2) & 0x3F) + 1;
                    used = 2;
                    break;
                case 1:
                    if (q + 3 > end) return LZMAT_ERR_DISTANCE_INPUT;
                    dist = ((w >> 2) & 0x3FF) + 65;
                    used = 3;
                    break;
                case 2:
                    if (q + 4 > end) return LZMAT_ERR_DISTANCE_INPUT;
                    dist = (w >> 2) + 1089;
                    used = 4;
                    break;
                default: {
                    /* Tested after the first 8 bits: p + h + 2 bytes. */
                    uint64_t after = q + 2;
                    if ((after >> 1) + (after & 1) + 2 > inLen) return LZMAT_ERR_DISTANCE_INPUT;
                    dist = (w >> 2) + 17473 + (((bits >> 16) & 0xF) << 14);
                    used = 5;
                    break;
                }
                }
            }
            q += used;

            /* Length code. */
            if (q + 1 > end) return LZMAT_ERR_LENGTH_BYTE;
            uint32_t n = (bits >> (4 * used)) & 0xF;
            q += 1;
            uint32_t len = n + 3;
            if (n == 15) {
                if (q + 2 > end) return LZMAT_ERR_LENGTH_BYTE;
                uint32_t b = peekBits(in, inLen, q) & 0xFF;
                q += 2;
                len = b + 18;
                if (b == 255) {
                    if (q + 4 > end) return LZMAT_ERR_LENGTH_WORD;
                    uint64_t before = q;
                    uint32_t v = peekBits(in, inLen, q) & 0xFFFF;
                    q += 4;
                    len = v + 273;
                    if (v == 0xFFFF) {
                        /* A stored run: its count takes the flag bits this
                         * group has left and six bits back from the
                         * distance code (at least six bytes back, as the
                         * flag byte, the code and the length came first). */
                        uint64_t p = q >> 1;
                        uint32_t x;
                        if (before & 1) {
                            x = (uint32_t(in[p - 4]) << 5) & 0x1F80;
                            p++;
                        } else {
                            x = ((uint32_t(in[p - 5]) | uint32_t(in[p - 4]) << 8) << 1) & 0x1F80;
                        }
                        uint32_t bytes = 8 * ((flag & 0x7F) + x + 4);
                        if (uint64_t(o) + bytes > cap || p + bytes > inLen) return LZMAT_ERR_STORED;
                        memcpy(out + o, in + p, bytes);
                        o += bytes;
                        q = (p + bytes) * 2;
                        break; /* the run ends the group */
                    }
                }
            }
            if (dist > o) return LZMAT_ERR_DISTANCE;
            if (uint64_t(o) + len > cap) return LZMAT_ERR_MATCH;
            copyMatch(out + o, dist, len, cap - o);
            o += len;
        }
    }
    *outLen = o;
    return LZMAT_OK;
}
