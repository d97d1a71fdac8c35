/*
 * The input chips' EDID memory as a source on the input would read it:
 * the banks that mixcore filled through page 0x10 (one bank per value of
 * 26:7A b4-6) and whether the memory is switched on (26:74 b0).
 */
#pragma once

#include <cstddef>
#include <cstdint>

/* The presented EDID of input chip 0..4: 128 bytes per block announced by
 * byte 126 (at least two blocks, at most four), from banks 0 and 1.
 * Answers the byte count, 0 for a chip that is not an input chip. */
size_t edid_ram_model_read(int chip, uint8_t *out, size_t cap);
/* 1 while the chip's EDID memory is switched on. */
int edid_ram_model_enabled(int chip);
