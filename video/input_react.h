/*
 * What follows a change of an input's format: the windows and the
 * multiview tile that show the input are programmed again or switched on
 * or off, the change is reported to the loopback listeners, and the
 * format text and the audio mix are brought up to date. Main thread only
 * (inside the periodic tasks).
 */
#pragma once

#include <cstdint>

/* After every Input_SetFormat. */
void Live_OnInputChanged(uint8_t i);
/* Windows of both buses and the multiview tile that show input i. */
void Live_SetInputWindowsOn(uint8_t i, uint8_t hasSignal);
/* Notification 115/1: input i now has format code. */
void reportInputFormat(uint8_t i, uint8_t code);
