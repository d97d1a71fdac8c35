/*
 * One-shot timers: three parallel arrays of 32 slots (function, start tick,
 * delay), scanned in slot order once per main-loop turn. Deferred work all
 * over mixcore (caption uploads, input re-checks, key handling, audio
 * toggles, network settings) hangs on these, so the rules matter: a re-arm
 * keeps its slot, the 33rd function is refused, and a function that re-arms
 * itself from its own call fires in a later pass, never the same one.
 */
#include "core/timer.h"

#include "core/sys_time.h"

static TimerFunc s_func[TIMER_SLOTS];
static uint32_t s_start[TIMER_SLOTS];
static uint32_t s_delay[TIMER_SLOTS];

int Timer_Start(TimerFunc fn, uint32_t delay_ms) {
    if (!fn) return 0;
    int slot = -1;
    for (int i = 0; i < TIMER_SLOTS; i++) {
        if (s_func[i] == fn) {
            slot = i;
            break;
        }
    }
    if (slot < 0) {
        for (int i = 0; i < TIMER_SLOTS; i++) {
            if (!s_func[i]) {
                slot = i;
                break;
            }
        }
    }
    if (slot < 0) return 0;
    s_func[slot] = fn;
    s_start[slot] = Sys_GetTickMs();
    s_delay[slot] = delay_ms;
    return 1;
}

int Timer_Cancel(TimerFunc fn) {
    for (int i = 0; i < TIMER_SLOTS; i++) {
        if (s_func[i] == fn && fn) {
            s_func[i] = nullptr;
            return 1;
        }
    }
    return 0;
}

void Timer_Poll() {
    for (int i = 0; i < TIMER_SLOTS; i++) {
        TimerFunc fn = s_func[i];
        if (fn && Sys_IsElapsed(s_start[i], s_delay[i])) {
            s_func[i] = nullptr;
            fn();
        }
    }
}

int Timer_IsArmed(TimerFunc fn) {
    for (int i = 0; i < TIMER_SLOTS; i++) {
        if (fn && s_func[i] == fn) return 1;
    }
    return 0;
}

void Timer_Reset() {
    for (int i = 0; i < TIMER_SLOTS; i++) s_func[i] = nullptr;
}
