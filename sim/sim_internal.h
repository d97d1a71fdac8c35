/*
 * Internals shared by the simulated board's own files (not for models).
 */
#pragma once

#include <cstdint>
#include <sys/types.h>

/* open(2) of a host path that takes a regular file only: no link in the
 * last component, no wait on a FIFO. -1 otherwise. */
int sim_open_regular(const char *host, int flags, mode_t mode = 0);
/* Counts a change of mixcore's to the file at a board path, when it lies
 * under the counted prefix (sim_file_changes). */
void sim_note_file_change(const char *path);

void sim_set_root_and_lay_out(const char *root, bool wipe);
void sim_clock_start(bool virtual_clock, uint32_t start_tick_ms, bool shift_real);
uint64_t sim_next_event_us();
void sim_log_reset();
/* Serial lines: ptys linked under the root (running) or in-process (tests). */
void sim_serial_start(bool ptys);
/* The board thread of the running simulator: pumps ptys, events, world socket. */
void sim_world_start_socket();
int sim_serial_poll_fds(struct pollfd *fds, int max);
void sim_serial_service_fds(const struct pollfd *fds, int n);

#include <string>
std::string sim_fault_list();
std::string sim_shell_log();
void sim_shell_reset();
