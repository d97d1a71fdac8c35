/*
 * The counters' state (see counter_state.h).
 */
#include "core/counter_state.h"

#include "core/sys.h"
#include "core/sys_time.h"

static ElapsedCounter s_record;
static ElapsedCounter s_stream;
static uint32_t s_second_tick; /* the last one-second step */

// The pointer is to the static itself, never null, so a write through it shows in the getters at
// once.
ElapsedCounter *Counter_Record() {
    return &s_record;
}

ElapsedCounter *Counter_Stream() {
    return &s_stream;
}

uint8_t Counter_GetRecordState() {
    return s_record.state;
}

uint8_t Counter_GetStreamState() {
    return s_stream.state;
}

// Returns 16 bits because hours is that wide; minutes and seconds are widened.
static uint16_t timePart(const ElapsedCounter &c, uint8_t part) {
    switch (part) {
    case 0: return c.hours;
    case 1: return c.minutes;
    case 2: return c.seconds;
    default: return 0;
    }
}

uint16_t Counter_GetRecordTime(uint8_t part) {
    return timePart(s_record, part);
}

uint16_t Counter_GetStreamTime(uint8_t part) {
    return timePart(s_stream, part);
}

// A result of 1 uses up the second, so one call must serve both counters.
int Counter_IsSecondDue() {
    if (!Sys_IsPowerOnFor(5000) || !Sys_IsElapsed(s_second_tick, 1000)) return 0;
    // Restarts from the present tick, so lateness is not caught up: a step taken at 1300 makes the
    // next due at 2300, not 2000.
    s_second_tick = Sys_GetTickMs();
    return 1;
}

void Counter_ResetState() {
    s_second_tick = 0;
    s_record = ElapsedCounter{};
    s_stream = ElapsedCounter{};
}
