/*
 * The LZMAT block decoder: one packed block of an FPGA image back into at
 * most `capacity` bytes (1024 in the update path).
 *
 * A block is a stream of 4-bit units: its first byte is the first output
 * byte, then groups of a flag byte and up to eight items (literal bytes,
 * back-references with a distance and a length code, and stored runs of
 * 8 * k raw bytes). There is no end marker: decoding ends when the input is
 * used up. The decoder keeps no state between calls and allocates nothing.
 *
 * Blocks come from a network peer, so every read is checked against the
 * input length and every write against the capacity; bytes past the end of
 * the input are never read. A code that needs them fails.
 */
#pragma once

#include <cstdint>

enum : uint32_t {
    LZMAT_OK = 0,
    LZMAT_ERR_DISTANCE_INPUT = 257, /* a distance code runs past the end of the input */
    LZMAT_ERR_LENGTH_BYTE = 258,    /* the length nibble or byte runs past the end */
    LZMAT_ERR_LENGTH_WORD = 259,    /* the 16-bit length runs past the end */
    LZMAT_ERR_DISTANCE = 260,       /* the distance reaches before the start of the output */
    LZMAT_ERR_STORED = 272,         /* a stored run does not fit the output or the input */
    LZMAT_ERR_MATCH = 273,          /* a match does not fit into the output */
};

/*
 * Decodes `in` (inLen bytes) into `out`, whose capacity is *outLen on entry.
 * LZMAT_OK with *outLen = the bytes produced; any other result is one of the
 * error codes above and the output is not to be used.
 */
uint32_t LZMAT_DecodeBlock(uint8_t *out, uint32_t *outLen, const uint8_t *in, uint32_t inLen);
