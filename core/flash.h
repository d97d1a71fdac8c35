/*
 * The FPGA's configuration flash, /dev/mtd0: an 8 MiB NOR flash erased in
 * 4096-byte sectors, opened once and kept open. The firmware update writes
 * FPGA images here; service commands reach it raw.
 *
 * The processor sees the flash only after FPGA_FlashAccessOn (core/fpga.h).
 * A flash that cannot be opened, positioned or read leaves the update
 * nothing to go on: those failures print why and end the program with
 * status 1. A failed erase or write prints and returns -1, for the caller to
 * act on. The service commands reach the flash on a peer's request, which
 * must never end the program: they use the Try forms, which print the same
 * lines and return -1 instead.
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

/* As above, but every failure, including an unopened flash, prints and
 * gives -1; 0 on success. */
int Flash_TryOpen();
int Flash_TryErase(uint32_t offset);
int Flash_TryWrite(const uint8_t *buffer, uint32_t offset, uint16_t length);
int Flash_TryRead(uint8_t *buffer, uint32_t offset, uint16_t length);

/* Back to the state of a fresh process (tests): the flash closed. */
void Flash_ResetState();
