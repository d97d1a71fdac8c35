/*
 * The steps of the record and stream counters, which show themselves on
 * the multiview: the REC banner with the recording time, the ON AIR banner
 * with the streaming time (video/osd_status.h). Their state is core's
 * (core/counter_state.h).
 *
 * Stop (0) zeroes the time, hold (2) pauses it with a blinking banner, run
 * (1) after hold goes on from where it stood. Main thread only.
 */
#pragma once

#include <cstdint>

/* One second of both counters, record first; a periodic task of every
 * main-loop turn (it acts once a second, once powered on for 5000 ms). */
void Counter_Tick();

/* The host's state for a counter; the banner and time follow at once,
 * except that a stream set running shows its time from the first tick. */
void Counter_SetRecordState(uint8_t state);
void Counter_SetStreamState(uint8_t state);
