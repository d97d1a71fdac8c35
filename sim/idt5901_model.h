/*
 * The clock generator model, for the other models that follow the pixel
 * clock (the FPGA's frame rate, the HDMI chips' clock counters).
 */
#pragma once

#include <cstdint>

/* The last video clock n (0 or 1) written, in Hz; 0 before any write. */
uint64_t sim_clock_video_hz(int n);
