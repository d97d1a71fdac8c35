/*
 * Internals shared by the simulated board's own files (not for models).
 */
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>

/* open(2) of a host path that takes a regular file only: no link in the
 * last component, no wait on a FIFO. -1 otherwise. *size (when given) gets
 * the file's size. */
int sim_open_regular(const char *host, int flags, mode_t mode = 0, off_t *size = nullptr);
/* Counts a change of mixcore's to the file at a board path, when it lies
 * under the counted prefix (sim_file_changes). */
void sim_note_file_change(const char *path);

/* The root: made absolute; wiped first for a unit test's fresh board. A
 * failure to lay it out comes back in *err (with the path and the reason). */
bool sim_set_root_and_lay_out(const char *root, bool wipe, std::string *err = nullptr);
/* The root's absolute form (relative to the working directory). */
std::string sim_absolute_root(const char *root);
/* Makes a host directory and its parents; *err names the one that failed. */
bool sim_make_dirs(const std::string &host_path, std::string *err);
void sim_clock_start(bool virtual_clock, uint32_t start_tick_ms, bool shift_real);
uint64_t sim_next_event_us();
void sim_log_reset();
/* Serial lines: ptys linked under the root (running) or in-process (tests). */
bool sim_serial_start(bool ptys, std::string *err = nullptr);
/* The world socket of the running simulator, then the board thread that
 * pumps ptys, events and the socket. */
bool sim_world_open_socket(std::string *err);
void sim_world_start_thread();

/* One board per root (sim_owner.cpp): the lock, the record of what the board
 * made under the root, and the removal of it on SIGINT, SIGTERM and exit. */
bool sim_owner_lock(const std::string &root, std::string *err);
void sim_owner_made(const char *host_path, const char *target);
/* The pid of the board's previous run when it left host_path linked to
 * target; 0 otherwise. */
int sim_owner_left_before(const char *host_path, const char *target);
bool sim_owner_install_stop(std::string *err);
/* Whether mixcore may open the board path `norm`: a serial line's link only
 * while it names the board's own pty or one that a running program claims
 * (a line opened again after a hang-up must not land on a pty number that
 * has since gone to somebody's terminal). Any other path: true. */
bool sim_serial_may_open(const std::string &norm);
int sim_serial_poll_fds(struct pollfd *fds, int max);
void sim_serial_service_fds(const struct pollfd *fds, int n);

/* `fail list`: the targets with the faults they know, then the armed ones. */
std::string sim_fault_list();
bool sim_fault_target_known(const std::string &target);
std::string sim_fault_targets(); /* "cs428, fpga, ..." */
std::string sim_shell_log();
void sim_shell_reset();
/* Host files of the attributes the shell wrote, brought up to the values
 * written last (see sim_shell.cpp). sync: one file, before the board reads
 * it (forget false) or replaces it (forget true). */
void sim_shell_flush_files();
void sim_shell_sync_file(const std::string &host, bool forget);
