/*
 * The FPGA image writer of the firmware update: an image lands in the
 * configuration flash from offset 0, raw (device id 0) or as a packed
 * stream (device id 80) of length-prefixed records, each 1024 bytes stored
 * as they are or one LZMAT block. Sectors are erased one ahead of the data.
 * Also the read-back of the whole flash into "FPGA.bin".
 *
 * A failed erase or write, or a packed stream that does not decode, sets
 * the update status to UPDATE_WRITE_ERROR, and nothing more of that image
 * is written: the host hears NAK instead of a success.
 */
#pragma once

#include "core/update.h"

#include <cstdint>

enum : uint8_t { UPDATE_FPGA_RAW = 0, UPDATE_FPGA_PACKED = 80 };

const UpdateWriter *UpdateFpga_Writer();

/* Hands the flash to the processor and opens it, with the settling pauses
 * the flash needs around the module load. */
void Update_OpenFlash();
/* Writes n (at most 1024) bytes at the write cursor, erasing the next
 * sector first when they would pass the erased end. */
void Update_FlashSink(const uint8_t *data, uint32_t n);

using UpdateSink = void (*)(const uint8_t *data, uint32_t n);
/* The unpacker's output, and a fresh start (no partial record held). */
void Update_SetUnpackSink(UpdateSink sink);
/* Feeds packed-stream bytes. 0 all used; 1, 2 or 4 a partial record is held
 * for the next call; negative on error: -2 a held record that cannot
 * complete, -3 a record of length 0, -4 or -5 a record that does not decode
 * (from this data, from a held record), -6 a record longer than 1024. */
int Update_UnpackStream(const uint8_t *data, uint32_t length);

/* Service: the whole flash into /usr/sddata/FPGA.bin; the file result is
 * left in the update status (bit 0 set as well after a short write). A flash
 * that cannot be opened or read stops it with UPDATE_WRITE_ERROR there; the
 * program goes on. */
void FPGA_ReadBackFile();

/* Back to the state of a fresh process (tests). */
void UpdateFpga_ResetState();
