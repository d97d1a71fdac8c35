/*
 * The record and stream counters' state: two hours:minutes:seconds clocks
 * whose state the host sets (mixcore neither records nor streams). The
 * steps that change them draw on the multiview and live with the overlays
 * (video/counters.h); every floor may read them here.
 *
 * States: 0 stopped (time zero), 1 running, 2 and 18 held (the time
 * stands and the banner blinks, the state alternating every second); any
 * other value the host sets is kept and shown as held without blinking.
 * Main thread only.
 */
#pragma once

#include <cstdint>

enum : uint8_t {
    COUNTER_STOPPED = 0,
    COUNTER_RUNNING = 1,
    COUNTER_HELD = 2,
    COUNTER_HELD_BLINK = 18,
};

struct ElapsedCounter {
    uint8_t state;
    uint16_t hours; /* not bounded: shown with at least three digits */
    uint8_t minutes;
    uint8_t seconds;
};

/* The two counters, for the steps that change them. */
ElapsedCounter *Counter_Record();
ElapsedCounter *Counter_Stream();

uint8_t Counter_GetRecordState();
uint8_t Counter_GetStreamState();
/* Part 0 hours, 1 minutes, 2 seconds; any other part 0. */
uint16_t Counter_GetRecordTime(uint8_t part);
uint16_t Counter_GetStreamTime(uint8_t part);

/* 1 once a second while the power has been on for 5000 ms (the second
 * is then taken); the one clock both counters step by. */
int Counter_IsSecondDue();

/* Both stopped at zero (start-up state, tests). */
void Counter_ResetState();
