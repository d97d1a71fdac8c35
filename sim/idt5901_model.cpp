/*
 * /dev/idt5901, the clock generator's driver node. The driver takes exactly
 * one 32-byte request (four u64 frequencies, little-endian: video 1,
 * video 2, FPGA system, audio master) per write and refuses anything else.
 * The model keeps every accepted request with its tick and counts open
 * descriptors, so a leak or a stray write shows.
 *
 * World: `clock` lists opens, writes and the history.
 * Faults: `idt open` (ENOENT), `idt write` (EIO).
 */
#include "sim/idt5901_model.h"

#include "sim/fpga_model.h"
#include "sim/sim.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct ClockWrite {
    uint32_t tick_ms;
    uint64_t hz[4];
};

std::mutex g_lock;
std::vector<ClockWrite> g_history;
int g_open_count;
unsigned g_generation; /* descriptors from an earlier board do not count */

struct OpenState {
    unsigned generation;
};

uint64_t getU64(const uint8_t *p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--) v = (v << 8) | p[i];
    return v;
}

void *clock_open(int) {
    if (sim_fault_hit("idt", "open")) {
        sim_log("idt", "open refused (fault)");
        errno = ENOENT;
        return nullptr;
    }
    std::lock_guard<std::mutex> g(g_lock);
    g_open_count++;
    sim_log("idt", "open (%d open)", g_open_count);
    return new OpenState{g_generation};
}

void clock_close(void *st) {
    OpenState *s = static_cast<OpenState *>(st);
    {
        std::lock_guard<std::mutex> g(g_lock);
        if (s->generation == g_generation) g_open_count--;
    }
    delete s;
}

ssize_t clock_write(void *, const void *buf, size_t len) {
    sim_cost_us(10);
    if (sim_fault_hit("idt", "write")) {
        sim_log("idt", "write refused (fault)");
        errno = EIO;
        return -1;
    }
    if (len != 32) {
        sim_log("idt", "write of %zu bytes refused: a request is 32", len);
        errno = EINVAL;
        return -1;
    }
    ClockWrite w;
    w.tick_ms = sim_tick_ms();
    const uint8_t *p = static_cast<const uint8_t *>(buf);
    for (int i = 0; i < 4; i++) w.hz[i] = getU64(p + 8 * i);
    {
        std::lock_guard<std::mutex> g(g_lock);
        g_history.push_back(w);
    }
    fpga_model_set_video_clock_hz(w.hz[0]); /* the output frame rate follows video clock 1 */
    sim_log("idt", "clocks %llu %llu %llu %llu", (unsigned long long)w.hz[0],
            (unsigned long long)w.hz[1], (unsigned long long)w.hz[2], (unsigned long long)w.hz[3]);
    return ssize_t(len);
}

const SimDevice kClockDevice = {
    "/dev/idt5901", nullptr, clock_open, clock_close, nullptr, clock_write,
    nullptr,        nullptr, nullptr,    nullptr,     nullptr,
};

void clock_reset() {
    std::lock_guard<std::mutex> g(g_lock);
    g_history.clear();
    g_open_count = 0;
    g_generation++;
}

std::string world_clock(const std::vector<std::string> &a, std::string *out) {
    if (a.size() != 1) return "usage: clock";
    std::lock_guard<std::mutex> g(g_lock);
    *out += "opens=" + std::to_string(g_open_count) + "\n";
    *out += "writes=" + std::to_string(g_history.size()) + "\n";
    for (const ClockWrite &w : g_history) {
        *out += "write=" + std::to_string(w.tick_ms);
        for (uint64_t hz : w.hz) *out += " " + std::to_string(hz);
        *out += "\n";
    }
    return "";
}

void register_clock() {
    sim_register_device(&kClockDevice);
    sim_register_reset(clock_reset);
    sim_register_world("clock", world_clock,
                       "clock: the clock generator's opens and every frequency request");
    sim_register_faults("idt", "open | write");
}
SIM_REGISTER(register_clock);

} // namespace

uint64_t sim_clock_video_hz(int n) {
    std::lock_guard<std::mutex> g(g_lock);
    if (n < 0 || n > 1 || g_history.empty()) return 0;
    return g_history.back().hz[n];
}
