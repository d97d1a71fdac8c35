/*
 * Named-pipe link. The process at the other end comes and goes, so each
 * side has a monitor thread that reopens its pipe once a second, and a
 * failed read or write just closes the descriptor for the monitor to reopen.
 *
 * The pipes live in /tmp, where anyone can put a file: a pipe is opened only
 * when it is a FIFO, without following a symbolic link, so the link can
 * never be turned into a write to some other file. The threads are started
 * once however often the link is asked to start.
 */
#include "control/fifo_link.h"

#include "board/board.h"
#include "core/sys_time.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>

static const char kClientWrite[] = "/tmp/fifocw";
static const char kClientRead[] = "/tmp/fifosw";
static const char kTestFrame[] = "<T0000680100000069>";

static std::atomic<int> s_rd_fd{-1};
static std::atomic<int> s_wr_fd{-1};
static std::atomic<bool> s_started{false};

int fifoOpenChecked(const char *path, int flags) {
    struct stat st;
    if (board_lstat(path, &st) != 0) return -1;
    if (!S_ISFIFO(st.st_mode)) {
        printf("%s is not a fifo, not opened\n", path);
        return -1;
    }
    int fd = board_open(path, flags | O_NOFOLLOW);
    if (fd < 0) return -1;
    /* It may have been swapped between the look and the open. */
    if (board_fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
        printf("%s is not a fifo, not opened\n", path);
        board_close(fd);
        return -1;
    }
    return fd;
}

void zent_fifo_client_debug(uint8_t mode) {
    if (mode == 0) {
        zent_fifo_client_write(reinterpret_cast<const uint8_t *>(kTestFrame), 19);
    } else {
        zent_fifo_client_init();
    }
}

void zent_fifo_client_init() {
    if (s_started.exchange(true)) return;
    struct stat st;
    if (board_lstat(kClientWrite, &st) != 0) {
        printf("Create the fifo pipe.\n");
        if (board_mkfifo(kClientWrite, 0777) != 0)
            printf("Could not create fifo %s\n", kClientWrite);
    }
    /* A write into a pipe without a reader gives an error result instead of
     * ending the program. */
    signal(SIGPIPE, SIG_IGN);
    pthread_t t;
    if (pthread_create(&t, nullptr, thrd_fifo_monitor_client_rd_fd_func, nullptr) == 0) {
        pthread_detach(t);
    } else {
        printf("Create thrd_fifo_monitor_rd_fd_func thread error!\n");
    }
    if (pthread_create(&t, nullptr, thrd_fifo_monitor_client_wr_fd_func, nullptr) == 0) {
        pthread_detach(t);
    } else {
        printf("Create thrd_fifo_C_R thread error!\n");
    }
    if (pthread_create(&t, nullptr, thrd_fifo_C_R, nullptr) == 0) {
        pthread_detach(t);
    } else {
        printf("Create thrd_fifo_C_R thread error!\n");
    }
}

void zent_fifo_client_write(const uint8_t *bytes, uint32_t length) {
    int fd = s_wr_fd.load();
    if (fd < 0) return;
    if (board_write(fd, bytes, length) < 1) zent_fifo_client_close_wr();
}

int zent_fifo_client_read(uint8_t *buffer, uint32_t length) {
    int fd = s_rd_fd.load();
    if (fd < 0) return 0;
    int n = int(board_read(fd, buffer, length));
    if (n < 1) zent_fifo_client_close_rd();
    return n;
}

void zent_fifo_client_close_rd() {
    int fd = s_rd_fd.exchange(-1);
    if (fd >= 0) board_close(fd);
}

void zent_fifo_client_close_wr() {
    int fd = s_wr_fd.exchange(-1);
    if (fd >= 0) board_close(fd);
}

void *thrd_fifo_monitor_client_rd_fd_func(void *) {
    printf("=**=tuvo %s thread in\n", "thrd_fifo_monitor_client_rd_fd_func");
    for (;;) {
        if (s_rd_fd.load() < 0) {
            /* Waits until a writer opens the pipe. */
            int fd = fifoOpenChecked(kClientRead, O_RDONLY);
            if (fd < 0) {
                zent_fifo_client_close_rd();
            } else {
                s_rd_fd.store(fd);
            }
        }
        Sys_DelayMs(1000);
    }
    return nullptr;
}

void *thrd_fifo_monitor_client_wr_fd_func(void *) {
    printf("=**=tuvo %s thread in\n", "thrd_fifo_monitor_client_wr_fd_func");
    for (;;) {
        if (s_wr_fd.load() < 0) {
            printf("==tuvo %s,%d\n", "thrd_fifo_monitor_client_wr_fd_func", 301);
            /* Waits until a reader opens the pipe. */
            int fd = fifoOpenChecked(kClientWrite, O_WRONLY);
            if (fd < 0) {
                printf("open server fifo file error");
                zent_fifo_client_close_wr();
            } else {
                s_wr_fd.store(fd);
            }
        }
        Sys_DelayMs(1000);
    }
    return nullptr;
}

void *thrd_fifo_C_R(void *) {
    printf("=**=tuvo %s thread in\n", "thrd_fifo_C_R");
    static uint8_t s_buffer[16384];
    for (;;) {
        zent_fifo_client_read(s_buffer, sizeof s_buffer); /* dropped */
        Sys_DelayUs(10);
    }
    return nullptr;
}
