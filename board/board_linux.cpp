/*
 * The board seam on the device: every call goes straight to the kernel, so
 * mixcore behaves exactly as if it called libc itself.
 */
#include "board/board.h"

#include <fcntl.h>
#include <cstdlib>
#include <cerrno>
#include <linux/futex.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

// Passes file, terminal, stream, process and time calls straight to libc, so results, errno and
// partial reads or writes reach the caller unchanged. The futex pair is the exception: it makes
// raw system calls, and the wait folds the kernel's result into 0 or -1. No state is kept here,
// and descriptors and streams stay the caller's to close.
void board_init(int, char **) {}

int board_open(const char *path, int flags, mode_t mode) {
    return open(path, flags, mode);
}
int board_close(int fd) {
    return close(fd);
}
ssize_t board_read(int fd, void *buf, size_t len) {
    return read(fd, buf, len);
}
ssize_t board_write(int fd, const void *buf, size_t len) {
    return write(fd, buf, len);
}
off_t board_lseek(int fd, off_t offset, int whence) {
    return lseek(fd, offset, whence);
}
int board_ioctl(int fd, unsigned long request, void *arg) {
    return ioctl(fd, request, arg);
}
int board_fcntl(int fd, int cmd, long arg) {
    return fcntl(fd, cmd, arg);
}
int board_fsync(int fd) {
    return fsync(fd);
}
int board_fstat(int fd, struct stat *st) {
    return fstat(fd, st);
}

int board_poll(struct pollfd *fds, nfds_t n, int timeout_ms) {
    return poll(fds, n, timeout_ms);
}

// Both futex calls cast the atomic to a plain uint32_t pointer, which holds only while the atomic
// has no extra lock or padding.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) &&
                  std::atomic<uint32_t>::is_always_lock_free,
              "the kernel reads the futex word in place");

// Gives 0 when woken or when the word no longer equals expected (EAGAIN), and -1 on timeout or
// signal. A 0 can be spurious, so callers must recheck the word.
int board_futex_wait(std::atomic<uint32_t> *word, uint32_t expected, uint32_t timeout_us) {
    // The timeout is relative: 2500000 us becomes 2 s and 500000000 ns. Zero expires at once
    // instead of waiting forever.
    struct timespec ts = {time_t(timeout_us / 1000000u), long(timeout_us % 1000000u) * 1000};
    long r = syscall(SYS_futex, reinterpret_cast<uint32_t *>(word), FUTEX_WAIT_PRIVATE, expected,
                     &ts, nullptr, 0);
    return r == 0 || errno == EAGAIN ? 0 : -1;
}
// Wakes at most one waiter, in this process only, and gives the number woken. The word is not
// changed here, so store its new value first or the waiter may sleep again.
int board_futex_wake(std::atomic<uint32_t> *word) {
    return int(syscall(SYS_futex, reinterpret_cast<uint32_t *>(word), FUTEX_WAKE_PRIVATE, 1,
                       nullptr, nullptr, 0));
}
int board_dup2(int oldfd, int newfd) {
    return dup2(oldfd, newfd);
}

int board_tcgetattr(int fd, struct termios *t) {
    return tcgetattr(fd, t);
}
int board_tcsetattr(int fd, int when, const struct termios *t) {
    return tcsetattr(fd, when, t);
}
int board_tcflush(int fd, int queue) {
    return tcflush(fd, queue);
}

FILE *board_fopen(const char *path, const char *mode) {
    return fopen(path, mode);
}
// On success the stream owns fd, and board_fclose closes both.
FILE *board_fdopen(int fd, const char *mode) {
    return fdopen(fd, mode);
}
int board_fclose(FILE *f) {
    return fclose(f);
}
int board_mkdir(const char *path, mode_t mode) {
    return mkdir(path, mode);
}
int board_stat(const char *path, struct stat *st) {
    return stat(path, st);
}
int board_lstat(const char *path, struct stat *st) {
    return lstat(path, st);
}
int board_access(const char *path, int mode) {
    return access(path, mode);
}
int board_remove(const char *path) {
    return remove(path);
}
int board_unlink(const char *path) {
    return unlink(path);
}
int board_rename(const char *from, const char *to) {
    return rename(from, to);
}
int board_mkfifo(const char *path, mode_t mode) {
    return mkfifo(path, mode);
}
DIR *board_opendir(const char *path) {
    return opendir(path);
}
int board_closedir(DIR *d) {
    return closedir(d);
}

// Blocks until the command ends and gives a wait status, so exit code 1 arrives as 256.
int board_system(const char *command) {
    return system(command);
}
FILE *board_popen(const char *command, const char *mode) {
    return popen(command, mode);
}
int board_pclose(FILE *f) {
    return pclose(f);
}

int board_gettimeofday(struct timeval *tv) {
    return gettimeofday(tv, nullptr);
}
void board_usleep(uint32_t us) {
    usleep(us);
}
