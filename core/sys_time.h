/*
 * The time base: a 32-bit millisecond tick from the wall clock, an elapsed
 * test that copes with the tick's wrap, and blocking delays. Used from every
 * thread; nothing here keeps state.
 */
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t Sys_GetTickMs();
/* The same clock in microseconds, 64 bits: for waits shorter than a tick. */
uint64_t Sys_GetTimeUs();
/* 1 when at least period ms have passed since start. Across a wrap (start at
 * or above 0x80000000, now at most 0x7FFFFFFE) it counts one ms less than
 * the true difference; any other backward step of the clock counts as
 * elapsed, so a timer never hangs when the system time is set back. */
int Sys_IsElapsed(uint32_t start, uint32_t period);
void Sys_DelayMs(uint32_t ms);
void Sys_DelayUs(uint32_t us);
void Sys_SleepMs(uint32_t ms);
/* For the one-time set-ups at start-up; nothing is ever freed. */
void *Sys_Malloc(size_t size);
