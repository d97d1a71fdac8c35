/*
 * The service thread: a second start leaves exactly one thread serving, a
 * pass never overlaps another or a holder of the device lock, and stop
 * waits for the pass in flight. Real threads on the real clock (run under
 * ThreadSanitizer too).
 */
#include "core/service_thread.h"
#include "core/sys.h"

#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <thread>
#include <unistd.h>

static std::atomic<int> g_in_pass{0};
static std::atomic<int> g_max_in_pass{0};
static std::atomic<int> g_passes{0};

static void countingPass() {
    int now = ++g_in_pass;
    int seen = g_max_in_pass.load();
    while (now > seen && !g_max_in_pass.compare_exchange_weak(seen, now)) {
    }
    usleep(200);
    --g_in_pass;
    ++g_passes;
}
static uint32_t shortPause() {
    return 100;
}

TEST(ServiceThread, RestartKeepsOneThreadAndStopJoins) {
    g_passes = 0;
    g_max_in_pass = 0;
    ASSERT_EQ(ServiceThread_Start(countingPass, shortPause), 1);
    while (g_passes < 5) usleep(100);
    ASSERT_EQ(ServiceThread_Start(countingPass, shortPause), 1);
    int before = g_passes;
    while (g_passes < before + 5) usleep(100);
    ServiceThread_Stop();
    EXPECT_FALSE(ServiceThread_IsRunning());
    EXPECT_EQ(g_in_pass.load(), 0) << "stop returns only after the pass in flight";
    int after_stop = g_passes;
    usleep(5000);
    EXPECT_EQ(g_passes.load(), after_stop) << "no pass runs after stop";
    EXPECT_EQ(g_max_in_pass.load(), 1) << "passes never overlap";
    ServiceThread_Stop(); /* a second stop is harmless */
}

TEST(ServiceThread, PassesWaitForTheDeviceLock) {
    g_passes = 0;
    Sys_LockDeviceAccess();
    ASSERT_EQ(ServiceThread_Start(countingPass, shortPause), 1);
    usleep(20000);
    EXPECT_EQ(g_passes.load(), 0) << "a pass runs only under the device lock";
    Sys_UnlockDeviceAccess();
    while (g_passes < 3) usleep(100);
    ServiceThread_Stop();
}

/* Called once per wake-up, after its batch: every batch must be whole. */
static std::atomic<int> g_pauses{0};
static std::atomic<bool> g_batch_cut{false};
static uint32_t batchCheckingPause() {
    if (g_passes.load() % 4 != 0) g_batch_cut = true;
    ++g_pauses;
    return 200;
}

TEST(ServiceThread, AWakeUpRunsItsWholeBatchOfPassesThenPauses) {
    g_passes = 0;
    g_max_in_pass = 0;
    g_pauses = 0;
    g_batch_cut = false;
    ASSERT_EQ(ServiceThread_Start(countingPass, batchCheckingPause, 4), 1);
    while (g_pauses < 5) usleep(100);
    ServiceThread_Stop();
    EXPECT_FALSE(g_batch_cut.load());
    EXPECT_GE(g_passes.load(), 4 * g_pauses.load());
    EXPECT_EQ(g_max_in_pass.load(), 1) << "each pass under the lock on its own";
}
