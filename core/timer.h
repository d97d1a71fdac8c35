/*
 * 32 one-shot timers served from the main loop. A timer is a function
 * without arguments; arming an armed function restarts it in its slot.
 * Main thread only: there is no lock.
 */
#pragma once

#include <cstdint>

using TimerFunc = void (*)();

enum { TIMER_SLOTS = 32 };

/* 1 armed, 0 when the function is null or no slot is free. */
int Timer_Start(TimerFunc fn, uint32_t delay_ms);
/* 1 disarmed, 0 when it was not armed. */
int Timer_Cancel(TimerFunc fn);
/* Fires due timers in slot order; a slot is freed before its call, so a
 * function may re-arm itself. */
void Timer_Poll();
/* 1 while the function is armed. */
int Timer_IsArmed(TimerFunc fn);
/* Frees every slot (start-up of a test). */
void Timer_Reset();
