/*
 * The wake-up is an event counter through the board seam. A raise writes to
 * it only when it turns the pending flag on, so a flood of datagrams costs
 * one write per wait of the main loop, not one per datagram. The loop takes
 * the flag back with an exchange after it has emptied the counter: a raise
 * that found the flag still on then happened before that exchange, so the
 * bytes behind it are seen by the poll that follows the wait.
 */
#include "core/loop_wake.h"

#include "board/board.h"
#include "core/sys_time.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>

static std::atomic<int> s_fd{-1};
static std::atomic<bool> s_pending{false};

void LoopWake_Init() {
    if (s_fd.load(std::memory_order_acquire) >= 0) return;
    int fd = board_eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) {
        /* The loop still runs, on its sleep alone. */
        printf("eventfd: %s\r\n", strerror(errno));
        return;
    }
    s_pending.store(false, std::memory_order_relaxed);
    s_fd.store(fd, std::memory_order_release);
}

void LoopWake_Raise() {
    int fd = s_fd.load(std::memory_order_acquire);
    if (fd < 0 || s_pending.exchange(true, std::memory_order_acq_rel)) return;
    uint64_t one = 1;
    (void)board_write(fd, &one, sizeof one); /* fails only when the count is full */
}

int LoopWake_Wait(uint32_t timeout_us) {
    int fd = s_fd.load(std::memory_order_acquire);
    if (fd < 0) {
        Sys_DelayUs(timeout_us);
        return 0;
    }
    struct pollfd pfd = {fd, POLLIN, 0};
    struct timespec ts = {time_t(timeout_us / 1000000u), long(timeout_us % 1000000u) * 1000};
    if (board_ppoll(&pfd, 1, &ts) < 1) return 0;
    uint64_t count;
    (void)board_read(fd, &count, sizeof count);
    s_pending.exchange(false, std::memory_order_acq_rel);
    return 1;
}

void LoopWake_ResetState() {
    int fd = s_fd.exchange(-1);
    if (fd >= 0) board_close(fd);
    s_pending.store(false);
}
