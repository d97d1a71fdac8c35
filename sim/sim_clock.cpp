/*
 * The board clock. The running simulator reads the host's wall clock, as the
 * device does, optionally shifted so that the tick starts at a chosen value
 * (MIXCORE_SIM_TICK_START: a run can start just below the 32-bit wrap).
 *
 * Unit tests use a virtual clock in microseconds: a sleep advances it at once
 * and runs the pump, so due model events fire and serial bytes reach their
 * consumers; device calls add a small cost so that polling loops that never
 * sleep still see time pass. A watchdog stops a test that reads a clock
 * standing still a million times (a loop that would spin for ever).
 *
 * A futex wait on the virtual clock lets time pass from one due event to the
 * next and looks at the word after each, so a wake-up that an event raises
 * is seen at the event's own time.
 */
#include "board/board.h"
#include "sim/sim.h"
#include "sim/sim_internal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<bool> g_virtual{false};
std::atomic<uint64_t> g_virtual_us{0};
uint64_t g_real_start_us = 0;
/* tick (ms, 64 bit) at board time 0 */
uint64_t g_tick_base_ms = 0;
std::atomic<uint64_t> g_reads_standing{0};
bool g_in_pump = false;

struct Event {
    uint64_t at_us;
    uint64_t order;
    void (*fn)(void *);
    void *arg;
};
std::mutex g_event_lock;
std::vector<Event> g_events;
uint64_t g_event_order = 0;

std::vector<void (*)()> &pumps() {
    static std::vector<void (*)()> v;
    return v;
}

uint64_t host_us() {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

} // namespace

void sim_clock_start(bool virtual_clock, uint32_t start_tick_ms, bool shift_real) {
    g_virtual = virtual_clock;
    g_virtual_us = 0;
    g_reads_standing = 0;
    {
        std::lock_guard<std::mutex> g(g_event_lock);
        g_events.clear();
    }
    g_real_start_us = host_us();
    if (virtual_clock || shift_real) {
        g_tick_base_ms = start_tick_ms;
    } else {
        g_tick_base_ms = g_real_start_us / 1000u;
    }
}

bool sim_clock_is_virtual() {
    return g_virtual;
}

uint64_t sim_now_us() {
    if (g_virtual) return g_virtual_us;
    return host_us() - g_real_start_us;
}

static uint64_t tick64_ms() {
    return g_tick_base_ms + sim_now_us() / 1000u;
}

uint32_t sim_tick_ms() {
    return uint32_t(tick64_ms());
}

uint32_t sim_tick_at_us(uint64_t us) {
    return uint32_t(g_tick_base_ms + us / 1000u);
}

void sim_schedule(uint64_t at_us, void (*fn)(void *), void *arg) {
    std::lock_guard<std::mutex> g(g_event_lock);
    g_events.push_back({at_us, g_event_order++, fn, arg});
}

void sim_register_pump(void (*fn)()) {
    pumps().push_back(fn);
}

void sim_pump() {
    if (g_in_pump) return; /* a model's callback that sleeps must not recurse */
    g_in_pump = true;
    for (;;) {
        Event ev{};
        bool due = false;
        {
            std::lock_guard<std::mutex> g(g_event_lock);
            uint64_t now = sim_now_us();
            auto it = std::min_element(
                g_events.begin(), g_events.end(), [](const Event &a, const Event &b) {
                    return a.at_us != b.at_us ? a.at_us < b.at_us : a.order < b.order;
                });
            if (it != g_events.end() && it->at_us <= now) {
                ev = *it;
                g_events.erase(it);
                due = true;
            }
        }
        if (!due) break;
        ev.fn(ev.arg);
    }
    for (auto fn : pumps()) fn();
    g_in_pump = false;
}

uint64_t sim_next_event_us() {
    std::lock_guard<std::mutex> g(g_event_lock);
    uint64_t next = UINT64_MAX;
    for (const Event &e : g_events) next = std::min(next, e.at_us);
    return next;
}

void sim_advance_us(uint64_t us) {
    if (!g_virtual) return;
    /* Step through due events so each fires at its own time. */
    uint64_t end = g_virtual_us + us;
    for (;;) {
        uint64_t next = sim_next_event_us();
        if (next > end) break;
        if (next > g_virtual_us) g_virtual_us = next;
        g_reads_standing = 0;
        sim_pump();
    }
    g_virtual_us = end;
    g_reads_standing = 0;
    sim_pump();
}

void sim_set_tick_ms(uint32_t tick) {
    uint64_t now_ms = sim_now_us() / 1000u;
    g_tick_base_ms = uint64_t(tick) + (uint64_t(1) << 32) * 4 - now_ms;
}

void sim_cost_us(uint64_t us) {
    if (g_virtual) {
        g_virtual_us += us;
        g_reads_standing = 0;
    }
}

int board_gettimeofday(struct timeval *tv) {
    if (g_virtual && ++g_reads_standing > 1000000) {
        fprintf(stderr, "sim: the virtual clock was read a million times standing still\n");
        abort();
    }
    uint64_t ms = tick64_ms();
    uint64_t us = sim_now_us() % 1000u;
    tv->tv_sec = time_t(ms / 1000u);
    tv->tv_usec = suseconds_t((ms % 1000u) * 1000u + us);
    return 0;
}

void board_usleep(uint32_t us) {
    if (g_virtual) {
        sim_advance_us(us);
        return;
    }
    usleep(us);
}

int board_futex_wait(std::atomic<uint32_t> *word, uint32_t expected, uint32_t timeout_us) {
    if (!g_virtual) {
        struct timespec ts = {time_t(timeout_us / 1000000u), long(timeout_us % 1000000u) * 1000};
        long r = syscall(SYS_futex, reinterpret_cast<uint32_t *>(word), FUTEX_WAIT_PRIVATE,
                         expected, &ts, nullptr, 0);
        return r == 0 || errno == EAGAIN ? 0 : -1;
    }
    const uint64_t end = g_virtual_us + timeout_us;
    for (;;) {
        if (word->load() != expected) return 0;
        const uint64_t now = g_virtual_us;
        if (now >= end) return -1;
        const uint64_t next = sim_next_event_us();
        sim_advance_us((next > now && next < end ? next : end) - now);
    }
}

int board_futex_wake(std::atomic<uint32_t> *word) {
    if (g_virtual) return 0; /* the waiter looks at the word itself */
    return int(syscall(SYS_futex, reinterpret_cast<uint32_t *>(word), FUTEX_WAKE_PRIVATE, 1,
                       nullptr, nullptr, 0));
}
