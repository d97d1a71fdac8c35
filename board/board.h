/*
 * The board seam: every way mixcore reaches outside its own memory, except
 * sockets, goes through these calls. They have the shapes of the POSIX calls
 * they stand for, so code reads as if it called libc, and it keeps the
 * device's own paths and shell commands verbatim.
 *
 * Two implementations exist. board_linux.cpp hands every call to the kernel
 * unchanged (the device). The simulated board (sim/) maps every path under a
 * sim root and puts models behind the device nodes, the shell and the clock.
 *
 * Descriptors returned by board_open are only passed back to board_* calls.
 */
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <termios.h>

/* Brings the board up before main does anything else, with the program's
 * arguments (the simulated board reads its own there, lays out its root,
 * opens its serial lines and its world socket; the device has none). */
void board_init(int argc, char **argv);

/* Files and device nodes. */
int board_open(const char *path, int flags, mode_t mode = 0);
int board_close(int fd);
ssize_t board_read(int fd, void *buf, size_t len);
ssize_t board_write(int fd, const void *buf, size_t len);
off_t board_lseek(int fd, off_t offset, int whence);
int board_ioctl(int fd, unsigned long request, void *arg);
int board_fcntl(int fd, int cmd, long arg);
int board_fsync(int fd);
int board_fstat(int fd, struct stat *st);

/* Waits until a descriptor is ready, as poll(2). */
int board_poll(struct pollfd *fds, nfds_t n, int timeout_ms);

/* As futex(2) on a 32-bit word shared by the threads of the program:
 * board_futex_wait sleeps while *word holds `expected`, for at most
 * timeout_us (0 when woken or the word differs, -1 on time-out or an
 * interruption); board_futex_wake wakes the threads that wait on it. The
 * main loop's wake-up: a wait that nothing ends costs what a sleep does. */
int board_futex_wait(std::atomic<uint32_t> *word, uint32_t expected, uint32_t timeout_us);
int board_futex_wake(std::atomic<uint32_t> *word);

/* As dup2(2): a line opened again takes the old one's descriptor number,
 * so a thread writing to it never writes to a descriptor that was closed
 * and handed to another file meanwhile. */
int board_dup2(int oldfd, int newfd);

/* Terminal control of serial lines. */
int board_tcgetattr(int fd, struct termios *t);
int board_tcsetattr(int fd, int when, const struct termios *t);
int board_tcflush(int fd, int queue);

/* Buffered streams and directories. The FILE and DIR objects are ordinary
 * stdio/dirent ones: read them with fread/fgets/readdir, close with
 * board_fclose/board_closedir. */
FILE *board_fopen(const char *path, const char *mode);
/* A stream over a descriptor of a real file from board_open (as fdopen(3));
 * board_fclose closes both. */
FILE *board_fdopen(int fd, const char *mode);
int board_fclose(FILE *f);
int board_mkdir(const char *path, mode_t mode);
int board_stat(const char *path, struct stat *st);
int board_lstat(const char *path, struct stat *st);
int board_access(const char *path, int mode);
int board_remove(const char *path);
int board_unlink(const char *path);
int board_rename(const char *from, const char *to);
int board_mkfifo(const char *path, mode_t mode);
DIR *board_opendir(const char *path);
int board_closedir(DIR *d);

/* The shell: the commands mixcore runs (sysfs echoes, insmod, cp, ifconfig
 * ...). board_popen's stream is closed with board_pclose. */
int board_system(const char *command);
FILE *board_popen(const char *command, const char *mode);
int board_pclose(FILE *f);

/* Time: the wall clock behind the millisecond tick, and the sleeps. */
int board_gettimeofday(struct timeval *tv);
void board_usleep(uint32_t us);
