/*
 * Fade to black of outputs 0 and 1: the output's picture ramps to black
 * in the FPGA and back. The ramp blocks for about 100 ms; the state is not
 * persisted and starts clear. Main thread only.
 */
#pragma once

#include <cstdint>

enum { FTB_OUTPUTS = 2 };

/* Stores the state and ramps the output; an output above 1 is ignored. */
void Live_SetFadeToBlack(uint8_t output, uint8_t on);
/* The state stored; 0 for an output above 1. */
uint8_t Live_GetFadeToBlack(uint8_t output);

void FadeToBlack_ResetState();
