/*
 * Audio delay ports of the FPGA: the source each of the two ports takes,
 * and its delay or echo.
 */
#pragma once

#include <cstdint>

/* Port 0 or 1 takes source channel `source`. */
void FPGA_AudioSetPortSource(uint8_t port, uint8_t source);
/* Delay and echo exclude each other: switching one on switches the other off. */
void FPGA_AudioSetDelayEnable(uint8_t port, int on);
void FPGA_AudioSetDelay(uint8_t port, uint32_t samples);
void FPGA_AudioSetEchoEnable(uint8_t port, int on);
