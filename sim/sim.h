/*
 * The simulated board: what models, the world socket and tests use.
 *
 * The board stands in for everything outside mixcore's memory. Every path
 * mixcore opens is mapped under a sim root directory; device nodes are
 * models registered here; shell commands go to a small interpreter; the
 * clock is either the host's (the running simulator) or a virtual one in
 * which a sleep advances time at once (unit tests).
 *
 * Models are passive: they act only when called and compute time-dependent
 * values from sim_now_us() at that moment, so the same model runs on both
 * clocks. Each model keeps its own mutex; the board keeps one merged log.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/types.h>
#include <termios.h>
#include <vector>

/* ---- Root ------------------------------------------------------------ */

/* The running simulator: root from MIXCORE_SIM_ROOT (default "simroot"
 * below the working directory), real clock, ptys, world socket, board
 * thread, and a clean stop on SIGINT and SIGTERM. Called by board_init()
 * with the program's arguments; --help prints the usage and exits, any
 * other argument is refused. A set-up failure is reported on standard
 * error and ends the program. */
void sim_start_running(int argc = 0, char **argv = nullptr);

/* Unit tests: a fresh board in `root` (emptied first), virtual clock starting
 * at start_tick_ms, serial lines as in-process models, no threads. The world
 * commands are reached with sim_world_command(). */
void sim_start_test(const char *root, uint32_t start_tick_ms = 100000);

const char *sim_root();
/* Maps a board path to the host path under the root. Refuses (returns false)
 * a path whose ".." would climb out of the root. */
bool sim_map_path(const char *path, char *out, size_t outlen);
std::string sim_host_path(const char *path);

/* Changes mixcore made so far to files under the counted prefix (a board
 * path, "/" until set): opens for writing, creations, removals and renames
 * through the seam, and the board shell's writes on its behalf (not the
 * board's own helpers below). A harness that puts files back after each
 * input does so only when this has moved. */
uint64_t sim_file_changes();
void sim_count_file_changes(const char *prefix);

/* Reads or writes a whole file under the root (board path). */
bool sim_file_read(const char *path, std::string *out);
bool sim_file_write(const char *path, const std::string &data);

/* ---- Device models --------------------------------------------------- */

/* A device node. Each open() gets the model's per-open state; a missing
 * entry answers ENOTTY (ioctl) or EINVAL. */
struct SimDevice {
    const char *path;         /* board path, e.g. "/dev/spidev1.0" */
    bool (*present)();        /* null: always there */
    void *(*open)(int flags); /* null result: errno says why */
    void (*close)(void *st);
    ssize_t (*read)(void *st, void *buf, size_t len);
    ssize_t (*write)(void *st, const void *buf, size_t len);
    int (*ioctl)(void *st, unsigned long req, void *arg);
    off_t (*lseek)(void *st, off_t off, int whence);
    int (*tcgetattr)(void *st, struct termios *t);
    int (*tcsetattr)(void *st, int when, const struct termios *t);
    int (*tcflush)(void *st, int queue);
};
void sim_register_device(const SimDevice *dev);

/* Called for every fresh board (sim_start_*), after the root is laid out:
 * models reset their state and lay out their files here. */
void sim_register_reset(void (*fn)());

/* Called when a file under the root is written by the shell interpreter or
 * the world socket (GPIO levels and the like): models watch their lines. */
void sim_register_file_watch(const char *path_prefix,
                             void (*fn)(const char *path, const std::string &value));
void sim_notify_file_write(const char *path, const std::string &value);

/* Registration from a model's source file, at static-initialisation time. */
struct SimRegistrar {
    explicit SimRegistrar(void (*fn)()) { fn(); }
};
#define SIM_CONCAT2(a, b) a##b
#define SIM_CONCAT(a, b)  SIM_CONCAT2(a, b)
#define SIM_REGISTER(fn)  static SimRegistrar SIM_CONCAT(sim_registrar_, __LINE__)(fn)

/* ---- Shell ----------------------------------------------------------- */

/* A handler for commands that start with `prefix`. It writes what the
 * command prints into *out and returns the exit status. */
using SimShellHandler = int (*)(const char *command, std::string *out);
void sim_register_shell(const char *prefix, SimShellHandler fn);
int sim_shell_run(const char *command, std::string *out);

/* ---- Clock ----------------------------------------------------------- */

bool sim_clock_is_virtual();
uint64_t sim_now_us();  /* board time in microseconds since the board started */
uint32_t sim_tick_ms(); /* what Sys_GetTickMs returns now */
/* What Sys_GetTickMs returns at board time `us`, past or future. */
uint32_t sim_tick_at_us(uint64_t us);
/* Virtual clock: let time pass (runs due events and the pump). */
void sim_advance_us(uint64_t us);
/* Virtual clock: the tick reads `tick` now (time itself does not move). */
void sim_set_tick_ms(uint32_t tick);
/* Virtual clock: the cost of one device call, so loops that never sleep
 * still see time move. No effect on the real clock. */
void sim_cost_us(uint64_t us);
/* Schedules fn(arg) at board time at_us; run by the pump (board thread or
 * virtual sleeps). */
void sim_schedule(uint64_t at_us, void (*fn)(void *), void *arg);
/* Called on every pump: models hand over serial bytes and the like. */
void sim_register_pump(void (*fn)());
void sim_pump();

/* ---- Serial lines ---------------------------------------------------- */

/* A model on the far end of a serial line ("ttyS8", "ttyS5"). on_rx gets
 * the bytes mixcore wrote. */
struct SimSerialModel {
    const char *line;
    void (*on_rx)(const uint8_t *data, size_t len);
};
void sim_register_serial_model(const SimSerialModel *m);
/* Bytes from a model to mixcore on that line. */
void sim_serial_send(const char *line, const void *data, size_t len);

/* ---- Log and faults -------------------------------------------------- */

struct SimLogEntry {
    uint64_t seq;
    uint32_t tick_ms;
    uint64_t us;
    std::string model;
    std::string text;
};
/* Returns the sequence number of the entry. */
uint64_t sim_log(const char *model, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
uint64_t sim_log_seq(); /* the sequence number the next entry gets */
/* Takes the next sequence number for an entry that a model keeps in a log of
 * its own (a binary ring of register writes, too many for text lines), so
 * that its entries order with the merged log's. */
uint64_t sim_log_take_seq();
/* Entries with seq >= since whose model matches (null: all). */
std::vector<SimLogEntry> sim_log_since(uint64_t since, const char *model = nullptr);

/* Drops the merged log. A long run on one board (a fuzzer's) would
 * otherwise keep a million lines it never reads. */
void sim_forget_history();
/* Off: sim_log formats and keeps nothing (it still hands out sequence
 * numbers), nor does the shell keep its history. A fuzzer's board reads no
 * log, and formatting a line per chip request costs more than the request.
 * On at the start. */
void sim_log_set_enabled(bool on);
bool sim_log_enabled();

/* `fail <target> <fault> [n|on|off]`: sim_fault_hit() consumes one armed
 * operation and answers whether this one fails. A model names its target
 * and the faults it knows (`faults`, for `fail list`: "open | ioctl") with
 * sim_register_faults; the world refuses any other target. */
void sim_register_faults(const char *target, const char *faults);
void sim_fault_arm(const char *target, const char *fault, int count /* -1 on, 0 off */);
bool sim_fault_hit(const char *target, const char *fault);
/* As sim_fault_hit, for faults named by a prefix of `text` ("shell ifconfig"). */
bool sim_fault_hit_prefix(const char *target, const char *text);
/* As sim_fault_hit, for a fault armed with a number after its name
 * ("fail fpga done-late 200 on"): gives that number. */
bool sim_fault_hit_param(const char *target, const char *fault, long long *param);
void sim_fault_clear_all();
/* Whether any fault is armed: a cheap test for paths that would otherwise
 * build a fault's name on every call. */
bool sim_faults_armed();

/* ---- World control --------------------------------------------------- */

/* A handler for one noun. argv[0] is the noun. It appends "key=value"
 * lines to *out and returns an empty string for ok or the error text.
 * `usage` is what `help` shows for the noun: its forms, starting with the
 * noun, and a few words on each ("gpio <n> [0|1]: read or set a level");
 * several lines are separated by '\n'. */
using SimWorldHandler = std::string (*)(const std::vector<std::string> &argv, std::string *out);
void sim_register_world(const char *noun, SimWorldHandler fn, const char *usage = nullptr);
/* Runs one request line as the socket would and returns the whole answer
 * ("key=value" lines, then "ok ..." or "err ..."). */
std::string sim_world_command(const std::string &line);
/* Parses decimal or 0x hex. */
bool sim_parse_num(const std::string &s, long long *v);
