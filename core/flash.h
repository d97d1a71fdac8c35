/*
 * The FPGA's configuration flash, /dev/mtd0: an 8 MiB NOR flash erased in
 * 4096-byte sectors, opened once and kept open. The firmware update writes
 * FPGA images here; service commands reach it raw.
 *
 * The processor sees the flash only after FPGA_FlashAccessOn (core/fpga.h).
 * A flash that cannot be opened, positioned or read leaves nothing to go on:
 * those failures print why and end the program with status 1. A failed erase
 * or write prints and returns -1, for the caller to act on.
 */
#pragma once

#include <cstdint>

enum : uint32_t {
    FLASH_SIZE = 0x800000,
    FLASH_SECTOR = 4096,
};

/* Opens /dev/mtd0 read/write and synchronous unless it is open. */
void Flash_Open();
int Flash_IsOpen();
/* Erases the sector that holds offset. 0, or -1. */
int Flash_Erase(uint32_t offset);
/* 0, or -1 after a short or failed write. */
int Flash_Write(const uint8_t *buffer, uint32_t offset, uint16_t length);
/* 0; anything else ends the program. */
int Flash_Read(uint8_t *buffer, uint32_t offset, uint16_t length);

/* Back to the state of a fresh process (tests): the flash closed. */
void Flash_ResetState();
