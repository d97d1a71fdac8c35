/*
 * Bringing the simulated board up: the running simulator (board_init of
 * mixcore-sim) or a fresh board for one unit test.
 */
#include "board/board.h"
#include "sim/sim.h"
#include "sim/sim_internal.h"

#include <cstdio>
#include <cstdlib>

void sim_start_running() {
    const char *root = getenv("MIXCORE_SIM_ROOT");
    const char *tick = getenv("MIXCORE_SIM_TICK_START");
    long long start = 0;
    bool shift = tick && sim_parse_num(tick, &start);
    sim_clock_start(false, uint32_t(start), shift);
    sim_set_root_and_lay_out(root ? root : "simroot", false);
    sim_serial_start(true);
    sim_world_start_socket();
    fprintf(stderr, "sim: board root %s, world socket %s/world.sock\n", sim_root(), sim_root());
}

void sim_start_test(const char *root, uint32_t start_tick_ms) {
    sim_clock_start(true, start_tick_ms, true);
    sim_log_reset();
    sim_shell_reset();
    sim_fault_clear_all();
    sim_set_root_and_lay_out(root, true);
    sim_serial_start(false);
}

void board_init() {
    sim_start_running();
}
