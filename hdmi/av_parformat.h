/*
 * The parallel port formats: three register bytes per format code. The
 * route choice and the colour step read a sink's row to learn what the
 * parallel link to the FPGA can carry.
 */
#pragma once

#include <cstdint>

struct ParallelFormatRow {
    uint8_t e0, e1, e2;
};
const uint32_t ParallelFormatCount = 14;
extern const ParallelFormatRow ParallelFormatTable[ParallelFormatCount];

/* The row of a format code; a code without a row reads as row 0 (all zero). */
const ParallelFormatRow &ParallelFormatRowOf(uint32_t code);
