/*
 * Bringing the simulated board up: the running simulator (board_init of
 * mixcore-sim) or a fresh board for one unit test.
 *
 * The running board's own set-up comes first, before mixcore does anything,
 * and any failure of it ends the program with the path and the reason: a
 * board that runs half-made (no socket, a line missing, a root it cannot
 * write) only fails later in ways that point elsewhere.
 */
#include "board/board.h"
#include "sim/sim.h"
#include "sim/sim_internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kUsage[] =
    "usage: mixcore-sim [--help]\n"
    "\n"
    "mixcore on a simulated board. The board lives in $MIXCORE_SIM_ROOT (default\n"
    "./simroot): serial lines linked at <root>/dev/ttyS8 and ttyS5, the world\n"
    "socket <root>/world.sock (send it \"help\"), one running board per root\n"
    "(<root>/board.lock). mixcore's control port is UDP 1000 on every interface.\n"
    "\n"
    "  MIXCORE_SIM_ROOT        the board's folder\n"
    "  MIXCORE_SIM_TICK_START  the millisecond tick at start, 0 to 4294967295\n"
    "                          (decimal or 0x hex); default: the host clock's\n"
    "\n"
    "SIGINT (Ctrl-C) or SIGTERM stops it and removes the links and the socket.\n";

[[noreturn]] void fail(const std::string &why) {
    fprintf(stderr, "sim: %s\n", why.c_str());
    exit(1);
}

void parse_args(int argc, char **argv) {
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            fputs(kUsage, stdout);
            exit(0);
        }
        fprintf(stderr, "mixcore-sim: unknown argument %s (mixcore-sim --help)\n", argv[i]);
        exit(2);
    }
}

/* Decimal or 0x hex digits only, within 32 bits: a typo must not start the
 * board at some other tick. */
bool parse_tick(const char *s, uint32_t *tick) {
    bool hex = s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    const char *p = hex ? s + 2 : s;
    if (!*p) return false;
    uint64_t v = 0;
    for (; *p; p++) {
        int d;
        if (*p >= '0' && *p <= '9')
            d = *p - '0';
        else if (hex && *p >= 'a' && *p <= 'f')
            d = *p - 'a' + 10;
        else if (hex && *p >= 'A' && *p <= 'F')
            d = *p - 'A' + 10;
        else
            return false;
        v = v * (hex ? 16 : 10) + uint64_t(d);
        if (v > 0xFFFFFFFFu) return false;
    }
    *tick = uint32_t(v);
    return true;
}

} // namespace

void sim_start_running(int argc, char **argv) {
    parse_args(argc, argv);
    const char *tick_env = getenv("MIXCORE_SIM_TICK_START");
    uint32_t start = 0;
    if (tick_env && !parse_tick(tick_env, &start))
        fail(std::string("MIXCORE_SIM_TICK_START=") + tick_env +
             " is not a tick: give 0 to 4294967295, decimal or 0x hex");

    std::string root = sim_absolute_root(getenv("MIXCORE_SIM_ROOT"));
    std::string err;
    if (!sim_make_dirs(root, &err)) fail(err);
    if (!sim_owner_lock(root, &err)) fail(err);
    if (!sim_owner_install_stop(&err)) fail(err);

    sim_clock_start(false, start, tick_env != nullptr);
    if (!sim_set_root_and_lay_out(root.c_str(), false, &err)) fail(err);
    if (!sim_serial_start(true, &err)) fail(err);
    if (!sim_world_open_socket(&err)) fail(err);
    sim_world_start_thread();
    fprintf(stderr, "sim: board root %s, world socket %s/world.sock\n", sim_root(), sim_root());
    if (tick_env)
        fprintf(stderr, "sim: tick at start %u (MIXCORE_SIM_TICK_START=%s)\n", start, tick_env);
}

void sim_start_test(const char *root, uint32_t start_tick_ms) {
    sim_clock_start(true, start_tick_ms, true);
    sim_log_reset();
    sim_shell_reset();
    sim_fault_clear_all();
    sim_set_root_and_lay_out(root, true);
    sim_serial_start(false);
}

void board_init(int argc, char **argv) {
    sim_start_running(argc, argv);
}
