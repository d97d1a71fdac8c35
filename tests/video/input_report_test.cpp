/*
 * The input format notification as the loopback listeners receive it: real
 * UDP sockets inside a network namespace private to this test binary, the
 * receiver scripted as in the detection tests.
 */
#include "control/channels.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "tests/e2e/frames.h"
#include "tests/support/listeners.h"
#include "tests/support/sim_fixture.h"
#include "video/input_detect.h"

#include <cstdio>
#include <memory>

namespace {

// Checks the format notices from end to end: the test sets a format here, kReceiver passes it to
// the detection, and what the two listeners receive is compared with whole expected frames. SetUp
// sets every input to no signal before it installs the receiver, because the array outlives a
// test.
uint8_t g_format[INPUT_COUNT];

const InputReceiver kReceiver = {
    [](uint8_t i) { return g_format[i]; },
    [](uint8_t) -> uint8_t { return 1; },
    [](uint8_t) -> uint16_t { return 0; },
    [](uint8_t) -> uint16_t { return 0; },
    [](uint8_t) -> uint16_t { return 0; },
    [](uint8_t) -> uint16_t { return 0; },
    [](uint8_t) -> uint16_t { return 0; },
    [](uint8_t) -> uint8_t { return 0; },
    [](uint8_t) {},
};

class InputReportTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        listeners_.Open();
        if (HasFatalFailure()) return;
        FPGA_Init();
        LoadAllSettings();
        initControlChannels();
        for (uint8_t &f : g_format) f = INPUT_NO_SIGNAL;
        Input_SetReceiver(&kReceiver);
    }
    void TearDown() override {
        listeners_.Close();
        FPGA_ResetState();
        SimTest::TearDown();
    }
    void Run(uint32_t ms) {
        uint32_t start = Sys_GetTickMs();
        while (!Sys_IsElapsed(start, ms)) {
            Timer_Poll();
            Input_PollDetection();
            Sys_DelayMs(5);
        }
    }
    LoopbackListeners listeners_;
};

TEST_F(InputReportTest, BothListenersHearNoSignalAtStartThenTheLock) {
    Run(20);
    g_format[2] = 10;
    // The first lock is reported after 5000 ms, so 5100 leaves 100 ms to spare.
    Run(5100);
    std::vector<std::string> want;
    // Order counts in the comparison: no signal for each input from 0 upwards, then the lock of
    // input 2.
    for (uint8_t i = 0; i < INPUT_COUNT; i++) want.push_back(Notification(115, 1, i, 127, 0));
    want.push_back(Notification(115, 1, 2, 10, 0));
    EXPECT_EQ(listeners_.l1001->Drain(50), want);
    EXPECT_EQ(listeners_.l1002->Drain(50), want);
}

} // namespace
