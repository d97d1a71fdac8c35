/*
 * The HDMI service thread against the simulated bridge: power-on brings the
 * chips up and starts exactly one thread that keeps serving them; a
 * restart stops the thread between passes and starts it again while the
 * main thread keeps reading the receivers. Run under ThreadSanitizer too.
 *
 * The main thread only sleeps on the host clock here: the virtual clock
 * may be advanced by one thread at a time, and the service thread's pauses
 * advance it.
 */
#include "core/records.h"
#include "core/service_thread.h"
#include "core/sys.h"
#include "core/update.h"
#include "hdmi/gsv_api.h"
#include "hdmi/gsv_board.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"
#include "video/input_detect.h"
#include "video/input_service.h"

#include <chrono>
#include <dirent.h>
#include <string>
#include <thread>

namespace {

class InputServiceTest : public SimTest {
  protected:
    void TearDown() override {
        ServiceThread_Stop();
        SimTest::TearDown();
    }
    /* Passes of the service thread: each is followed by its pause, which
     * moves the virtual clock. (A pass over idle chips makes no bridge
     * traffic yet.) */
    bool WaitForPasses(uint64_t passes) {
        uint64_t want = sim_now_us() + passes * 500;
        for (int k = 0; k < 2000; k++) {
            if (sim_now_us() >= want) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    static int ThreadCount() {
        int n = 0;
        if (DIR *d = opendir("/proc/self/task")) {
            while (dirent *e = readdir(d))
                if (e->d_name[0] != '.') n++;
            closedir(d);
        }
        return n;
    }
    /* What the detection reads, as the main loop reads it. */
    static void ReadReceivers() {
        for (uint8_t i = 0; i < INPUT_COUNT; i++) {
            Input_DetectFormat(i);
            Input_GetColorSpace(i);
            Input_UpdateFormatRecord(i, INPUT_MEASURED); /* the timing getters */
            GsvIsInputLocked(i);
        }
    }
};

TEST_F(InputServiceTest, StartBringsTheChipsUpAndOneThreadServesThem) {
    const int before = ThreadCount();
    Input_StartReceiverThread();
    EXPECT_TRUE(GsvIsBoardUp());
    EXPECT_TRUE(ServiceThread_IsRunning());
    EXPECT_TRUE(WaitForPasses(50)) << "the thread keeps serving the bridge";
    /* (A sanitizer may add a thread of its own at the first start.) */
    const int serving = ThreadCount();
    EXPECT_GT(serving, before);

    /* A second power-on runs the bring-up again; the first thread is stopped
     * before it, so one thread serves afterwards. */
    Input_StartReceiverThread();
    EXPECT_TRUE(GsvIsBoardUp());
    EXPECT_EQ(ThreadCount(), serving);
    EXPECT_TRUE(WaitForPasses(50));
}

TEST_F(InputServiceTest, RestartStopsBetweenPassesWhileTheMainThreadReads) {
    Input_StartReceiverThread();
    const int restarts = 20;
    for (int r = 0; r < restarts; r++) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(3);
        while (std::chrono::steady_clock::now() < until) ReadReceivers();
        Input_RestartReceiverThread();
        EXPECT_TRUE(ServiceThread_IsRunning());
    }
    EXPECT_TRUE(WaitForPasses(20)) << "serving again after the last restart";
    std::string out = Output();
    size_t n = 0;
    for (size_t p = out.find("thread_id canceled"); p != std::string::npos;
         p = out.find("thread_id canceled", p + 1))
        n++;
    EXPECT_EQ(n, size_t(restarts));
    EXPECT_EQ(out.find("cancel fail"), std::string::npos);

    /* The lock is free once the thread has gone, and the clock stands: no
     * pass runs after the stop. */
    ServiceThread_Stop();
    Sys_LockDeviceAccess();
    Sys_UnlockDeviceAccess();
    uint64_t stopped = sim_now_us();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(sim_now_us(), stopped);

    /* Without a running thread there is nothing to restart. */
    Input_RestartReceiverThread();
    EXPECT_NE(Output().find("thread_id cancel fail 111"), std::string::npos);
    EXPECT_FALSE(ServiceThread_IsRunning());
}

TEST_F(InputServiceTest, TheChipsWaitWhileAFirmwareUpdateRuns) {
    /* A pass over an input without a source counts its hot-plug delay; the
     * counts are cleared and read under the device lock, as a pass holds it. */
    auto clearMarks = [] {
        Sys_LockDeviceAccess();
        for (uint8_t i = 0; i < 5; i++) GsvGetPort(i, 0)->RxStatus->HpdCount = 0;
        Sys_UnlockDeviceAccess();
    };
    auto marks = [] {
        int n = 0;
        Sys_LockDeviceAccess();
        for (uint8_t i = 0; i < 5; i++) n += GsvGetPort(i, 0)->RxStatus->HpdCount > 0;
        Sys_UnlockDeviceAccess();
        return n;
    };
    /* Each chip's turn costs board time of its own (the bus selection's
     * shell commands), so the passes are waited for by their marks. */
    auto waitMarks = [&] {
        for (int k = 0; k < 2000 && marks() < 5; k++)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return marks();
    };
    Input_StartReceiverThread();
    clearMarks();
    ASSERT_EQ(waitMarks(), 5) << "the thread serves the inputs";

    /* Any block makes the update busy for 10 s of board time, which the
     * thread's own 1 ms pauses run through. */
    uint8_t block[1024] = {};
    Update_Reset();
    Update_Feed(block, sizeof block);
    std::this_thread::sleep_for(std::chrono::milliseconds(2)); /* a pass under way ends */
    clearMarks();
    /* The busy state and the marks are read together under the lock: the
     * board clock runs on the thread's pauses, so the update can end between
     * two separate reads and a pass then rightly serves the chips. */
    for (int turns = 0; turns < 20000; turns++) {
        Sys_LockDeviceAccess();
        bool busy = Update_IsBusy();
        int served = 0;
        for (uint8_t i = 0; i < 5; i++) served += GsvGetPort(i, 0)->RxStatus->HpdCount > 0;
        Sys_UnlockDeviceAccess();
        if (!busy) break;
        ASSERT_EQ(served, 0) << "no chip service during the update";
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_FALSE(Update_IsBusy());
    EXPECT_EQ(waitMarks(), 5) << "served again after it";
}

} // namespace
