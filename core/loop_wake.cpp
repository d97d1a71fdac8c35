/*
 * The wake-up is one word and a futex through the board seam. The word says
 * whether the loop sleeps on it: a raise while the loop is busy is an atomic
 * store and no more, so a flood of datagrams costs no call into the kernel
 * until the loop catches up and sleeps; a wait that nothing raises costs
 * what a sleep does. The loop takes the raise back with an exchange, so the
 * bytes a raise stands for are seen by the poll that follows the wait.
 */
#include "core/loop_wake.h"

#include "board/board.h"
#include "core/sys_time.h"

#include <atomic>

enum : uint32_t {
    WAKE_IDLE = 0,
    WAKE_RAISED = 1,
    WAKE_SLEEPING = 2, /* the main loop waits on the word */
};

static std::atomic<uint32_t> s_word{WAKE_IDLE};
static std::atomic<bool> s_ready{false};

void LoopWake_Init() {
    s_word.store(WAKE_IDLE);
    s_ready.store(true, std::memory_order_release);
}

void LoopWake_Raise() {
    if (!s_ready.load(std::memory_order_acquire)) return;
    if (s_word.exchange(WAKE_RAISED) == WAKE_SLEEPING) board_futex_wake(&s_word);
}

int LoopWake_Wait(uint32_t timeout_us) {
    if (!s_ready.load(std::memory_order_acquire)) {
        Sys_DelayUs(timeout_us);
        return 0;
    }
    uint32_t idle = WAKE_IDLE;
    if (s_word.compare_exchange_strong(idle, WAKE_SLEEPING)) {
        /* A raise between the exchange and the wait changes the word, and
         * the wait then returns at once. */
        board_futex_wait(&s_word, WAKE_SLEEPING, timeout_us);
    }
    return s_word.exchange(WAKE_IDLE) == WAKE_RAISED ? 1 : 0;
}

void LoopWake_ResetState() {
    s_ready.store(false);
    s_word.store(WAKE_IDLE);
}
