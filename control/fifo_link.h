/*
 * The named-pipe debug link to a local process: mixcore writes into
 * /tmp/fifocw and reads and discards what arrives on /tmp/fifosw. Started by
 * a service command; no control frame is ever taken from it.
 */
#pragma once

#include <cstdint>

/* mode 0: write the test frame "<T0000680100000069>" when the write side is
 * open; any other mode: start the link. */
void zent_fifo_client_debug(uint8_t mode);
/* Creates /tmp/fifocw when missing and starts the link's three threads.
 * Starts them once; a later call does nothing. */
void zent_fifo_client_init();
void zent_fifo_client_write(const uint8_t *bytes, uint32_t length);
int zent_fifo_client_read(uint8_t *buffer, uint32_t length);
void zent_fifo_client_close_rd();
void zent_fifo_client_close_wr();

void *thrd_fifo_monitor_client_rd_fd_func(void *);
void *thrd_fifo_monitor_client_wr_fd_func(void *);
void *thrd_fifo_C_R(void *);

/* Opens `path` only when it is a FIFO itself (not a link to one, not a
 * regular file); -1 otherwise, with a line saying why unless it is missing. */
int fifoOpenChecked(const char *path, int flags);
