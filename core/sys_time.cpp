/*
 * The millisecond clock and the delays. The tick follows the wall clock
 * (time of day), as the device's other programs do, so it wraps about every
 * 49.7 days and jumps when the system time is set; Sys_IsElapsed is written
 * so that neither hangs a waiting caller.
 */
#include "core/sys_time.h"

#include "board/board.h"

#include <cstdlib>
#include <sys/time.h>

uint32_t Sys_GetTickMs() {
    struct timeval tv;
    board_gettimeofday(&tv);
    uint64_t ms = uint64_t(tv.tv_sec) * 1000u + uint64_t(tv.tv_usec) / 1000u;
    return uint32_t(ms);
}

uint64_t Sys_GetTimeUs() {
    struct timeval tv;
    board_gettimeofday(&tv);
    return uint64_t(tv.tv_sec) * 1000000u + uint64_t(tv.tv_usec);
}

int Sys_IsElapsed(uint32_t start, uint32_t period) {
    uint32_t now = Sys_GetTickMs();
    if (now >= start) return now - start >= period ? 1 : 0;
    if (start >= 0x80000000u && now <= 0x7FFFFFFEu) {
        /* Wrapped: one ms short of the true difference, as the device counts. */
        return uint32_t(now - start - 1u) >= period ? 1 : 0;
    }
    return 1; /* the clock stepped back */
}

void Sys_SleepMs(uint32_t ms) {
    /* board_usleep takes 32-bit microseconds: sleep long delays in slices. */
    while (ms > 1000000u) {
        board_usleep(1000000000u);
        ms -= 1000000u;
    }
    board_usleep(ms * 1000u);
}

void Sys_DelayMs(uint32_t ms) {
    Sys_SleepMs(ms);
}

void Sys_DelayUs(uint32_t us) {
    board_usleep(us);
}

void *Sys_Malloc(size_t size) {
    return malloc(size);
}
