/*
 * An LZMAT packer for tests and benchmarks only (mixcore itself only
 * unpacks): it writes the block format that core/lzmat.h decodes, so tests
 * can round-trip varied data and build realistic packed FPGA images.
 *
 * Greedy matching over a hash chain within each block; runs of bytes that
 * find no match go out as stored runs. Not tuned beyond that: good enough
 * that packed images are as small as real ones would roughly be.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/* One block of n >= 1 bytes (at most 2176, the reach of the small distance
 * codes). The result decodes to exactly these bytes. */
std::vector<uint8_t> LzmatPack_Block(const uint8_t *in, size_t n);

/* The packed image stream of the update container: records of a u16
 * little-endian length L and L bytes, each decoding to at most 1024 bytes;
 * L = 1024 stores 1024 bytes as they are. */
std::vector<uint8_t> LzmatPack_Stream(const uint8_t *in, size_t n);
/* Appends one record of exactly these (at most 1024) bytes to `out`, split
 * into smaller records when they do not pack below 1024. */
void LzmatPack_AppendRecords(std::vector<uint8_t> *out, const uint8_t *in, size_t n);
