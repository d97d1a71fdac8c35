/*
 * The board's clock generator: its kernel driver turns four frequencies
 * (two video pixel clocks, the FPGA system clock, the audio master clock)
 * into the chip's register programming, so mixcore only hands it those four
 * numbers. The node is opened once and kept for the life of the process.
 */
#pragma once

#include <cstdint>

enum {
    CLOCK_REQUEST_SIZE = 32, /* four u64 frequencies, little-endian */
};

/* The handle of "/dev/idt5901"; an open handle is reused. -1 on failure. */
int Clock_Open();
/* Both video clocks with the fixed FPGA and audio clocks in one write. The
 * index is not used (one generator). */
void Clock_SetFrequencies(int index, uint64_t video1_hz, uint64_t video2_hz);

/* Back to the state of a fresh process (tests): the handle is closed. */
void Clock_ResetState();
