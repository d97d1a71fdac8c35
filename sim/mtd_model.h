/*
 * The FPGA's configuration flash as the processor sees it, /dev/mtd0: an
 * 8 MiB NOR flash with 4096-byte erase sectors. The node exists only once
 * the m25p80 kernel module has been loaded, and the processor reaches the
 * flash only while GPIO 106 and 154 are both 0.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum : uint32_t { MTD_MODEL_SIZE = 0x800000, MTD_MODEL_SECTOR = 4096 };

/* True once "insmod /system/lib/modules/m25p80.ko" has run on this board. */
bool mtd_model_loaded();

/* For tests: the flash bytes [off, off + len) as they are now. */
std::vector<uint8_t> mtd_model_contents(uint32_t off, uint32_t len);

/* Each successful erase and write, in order. */
struct MtdEvent {
    char kind; /* 'e' erase, 'w' write */
    uint32_t off, len;
};
std::vector<MtdEvent> mtd_model_events(size_t since = 0);
/* Writes that asked for a 0 -> 1 bit change, which NOR flash cannot make. */
uint32_t mtd_model_unerased_writes();
