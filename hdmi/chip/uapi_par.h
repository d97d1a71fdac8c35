/*
 * The parallel video ports between a chip and the FPGA: the parallel
 * output of an input chip (port type 13, chip port 32) and the parallel
 * input of an output chip (type 3, chip port 30). Their handlers program
 * the parallel interface (page 0x14) from the port's format row when the
 * kernel or the board asks for it, and watch the parallel PLL and, on the
 * input, the timing lock of what the FPGA sends.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* One row of a page-0x14 script: a whole byte to a register. */
struct AvUapiParScriptRow {
    uint8_t reg;
    uint8_t value;
};
extern const AvUapiParScriptRow AvUapiParOutScript[];
extern const AvUapiParScriptRow AvUapiParInScript[];
extern const uint8_t AvUapiParOutScriptRows;
extern const uint8_t AvUapiParInScriptRows;

AvStatus AvUapiParOut(AvPort *port);
AvStatus AvUapiParIn(AvPort *port);
