/*
 * The FPGA register link: one SPI device over which mixcore writes and
 * reads the FPGA's 32-bit registers and streams picture rows into its
 * memory; the FPGA's start-up (version poll, reset pulse); and the switch
 * that hands the FPGA's configuration flash to the processor.
 *
 * Without the FPGA the device cannot work, so any failure of the link ends
 * the program with a message. Only the main thread uses the link; it has
 * no lock of its own.
 */
#pragma once

#include <cstdint>

/* block << 8 | register; addresses from 0x8000 up have no wire form. */
typedef uint16_t FpgaRegAddr;

/* One full-duplex register transfer. The address word is
 * (address << 1) | 1, big-endian; values are big-endian. */
struct __attribute__((packed)) FpgaSpiFrame {
    uint8_t sync;     /* 0x3A */
    uint8_t command;  /* 0x80 write, 0x81 read */
    uint8_t addrHigh; /* address word */
    uint8_t addrLow;
    uint8_t value[4]; /* a read sends 0xAA x 4 and receives the value here */
};
static_assert(sizeof(FpgaSpiFrame) == 8, "FpgaSpiFrame is 8 bytes on the wire");

/* The header of one picture row for FPGA memory; the row's bytes follow it
 * in the caller's buffer and go out in the same transfer. */
struct __attribute__((packed)) FpgaRamUploadFrame {
    uint8_t sync;      /* 0x3A */
    uint8_t command;   /* 0x82 */
    uint8_t ramSelect; /* (selector & 3) << 6 */
    uint8_t ramPage;
    uint8_t lengthHigh; /* row length in 3-byte units, big-endian */
    uint8_t lengthLow;
    uint8_t rowHigh; /* row number, big-endian */
    uint8_t rowLow;
};
static_assert(sizeof(FpgaRamUploadFrame) == 8, "the row data starts at byte 8");

void FPGA_InitUploadFrame(FpgaRamUploadFrame *frame, uint8_t selector, uint8_t page, uint16_t units,
                          uint16_t row);

/* Link set-up, version poll, reset pulse, then 80 ms (start-up). */
void FPGA_Init();
void FPGA_SpiInit();
/* Polls the version register for up to timeout ms and keeps the version. */
void FPGA_PollVersion(uint32_t timeout_ms);
void FPGA_ResetPulse();
/* The version read by the last successful poll; 0.0 until then. */
uint8_t FPGA_GetVersionMajor();
uint8_t FPGA_GetVersionMinor();

void FPGA_WriteReg(FpgaRegAddr address, uint32_t value);
void FPGA_SetReg(FpgaRegAddr address, uint32_t value);
uint32_t FPGA_ReadReg(FpgaRegAddr address);
uint32_t FPGA_GetReg(FpgaRegAddr address);
/* Sends the caller's upload frame of `length` bytes in one transfer. */
void FPGA_WriteBulk(const void *frame, uint32_t length);

/* GPIO 106 and 154 low (the configuration flash to the processor), and the
 * flash's kernel module loaded the first time. */
void FPGA_FlashAccessOn();

/* Back to the state of a fresh process (tests): the link closed. */
void FPGA_ResetState();
