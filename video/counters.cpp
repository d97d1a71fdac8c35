/*
 * Counter steps (see counters.h). Record and stream differ only in their
 * overlays and in when a counter set running first shows its time, so one
 * set of steps serves both through a table of each one's calls.
 */
#include "video/counters.h"

#include "core/counter_state.h"
#include "video/osd_status.h"

// Steps two elapsed-time clocks a second at a time and moves each between stopped, running and
// held, drawing the result as it goes. Each step takes its clock and its drawing calls from the
// table passed in, so no time or state is kept here. setState stores the state, and the next due
// tick acts on it.
struct CounterDisplay {
    ElapsedCounter *(*counter)();
    void (*showBanner)(uint8_t on, uint8_t colour);
    void (*bannerColour)(uint8_t colour);
    void (*showTime)(uint8_t on, uint16_t hours, uint8_t minutes, uint8_t seconds);
    void (*timeColour)(uint8_t colour);
    bool showTimeWhenRun; /* set running: draw the time at once */
};

// Entries fill CounterDisplay by position, and the two colour calls share one type, so swapping
// them would still compile.
static const CounterDisplay kRecord = {
    Counter_Record,  OSD_ShowRecBanner,   OSD_SetRecBannerColor,
    OSD_ShowRecTime, OSD_SetRecTimeColor, true,
};
static const CounterDisplay kStream = {
    Counter_Stream,     OSD_ShowOnAirBanner,    OSD_SetOnAirColor,
    OSD_ShowStreamTime, OSD_SetStreamTimeColor, false,
};

static void drawTime(const CounterDisplay &d) {
    const ElapsedCounter *c = d.counter();
    d.showTime(1, c->hours, c->minutes, c->seconds);
}

static void zeroTime(ElapsedCounter *c) {
    c->hours = 0;
    c->minutes = 0;
    c->seconds = 0;
}

static void tickOne(const CounterDisplay &d) {
    ElapsedCounter *c = d.counter();
    switch (c->state) {
    case COUNTER_RUNNING:
        // The carry runs upward within one tick: 0:59:59 reaches 60 seconds, then 60 minutes, and
        // is drawn as 1:00:00.
        if (++c->seconds >= 60) {
            c->seconds = 0;
            if (++c->minutes >= 60) {
                c->minutes = 0;
                c->hours++;
            }
        }
        drawTime(d);
        break;
    case COUNTER_HELD:
        // setState has already shown the ON colour, so the first tick after a hold repeats it and
        // the second brings the OFF colour.
        c->state = COUNTER_HELD_BLINK;
        d.bannerColour(OSD_BANNER_ON_COLOUR);
        break;
    case COUNTER_HELD_BLINK:
        c->state = COUNTER_HELD;
        d.bannerColour(OSD_BANNER_OFF_COLOUR);
        break;
    default: break; /* stopped, or a state without a blink */
    }
}

void Counter_Tick() {
    if (!Counter_IsSecondDue()) return;
    tickOne(kRecord);
    tickOne(kStream);
}

static void setState(const CounterDisplay &d, uint8_t state) {
    ElapsedCounter *c = d.counter();
    if (state != c->state) {
        if (state != COUNTER_STOPPED) {
            d.showBanner(1, OSD_BANNER_ON_COLOUR);
            d.timeColour(OSD_TIME_RUNNING_COLOUR);
        } else {
            zeroTime(c);
            d.showBanner(1, OSD_BANNER_OFF_COLOUR);
            d.timeColour(OSD_TIME_STOPPED_COLOUR);
        }
        if (state == COUNTER_STOPPED || (state == COUNTER_RUNNING && d.showTimeWhenRun))
            drawTime(d);
    } else if (state == COUNTER_STOPPED) {
        // A repeated stop zeroes and paints everything again; a repeated run changes nothing, so
        // the clock keeps its time.
        zeroTime(c);
        drawTime(d);
        d.showBanner(1, OSD_BANNER_OFF_COLOUR);
        d.timeColour(OSD_TIME_STOPPED_COLOUR);
    }
    // Stored last, because the tests above compare against the old state.
    c->state = state;
}

void Counter_SetRecordState(uint8_t state) {
    setState(kRecord, state);
}

void Counter_SetStreamState(uint8_t state) {
    setState(kStream, state);
}
