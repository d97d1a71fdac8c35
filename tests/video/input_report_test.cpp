/*
 * The input format notification as the loopback listeners receive it: real
 * UDP sockets inside a network namespace private to this test binary, the
 * receiver scripted as in the detection tests.
 */
#include "control/channels.h"
#include "control/udp_server.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "tests/e2e/frames.h"
#include "tests/e2e/udp_peer.h"
#include "tests/support/netns.h"
#include "tests/support/sim_fixture.h"
#include "video/input_detect.h"

#include <cstdio>
#include <memory>

namespace {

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
        ASSERT_TRUE(PrivateNetworkReady()) << PrivateNetworkWhy();
        FPGA_Init();
        LoadAllSettings();
        initControlChannels();
        udp_server_open();
        l1001_ = std::make_unique<UdpPeer>(1001);
        l1002_ = std::make_unique<UdpPeer>(1002);
        ASSERT_TRUE(l1001_->ok() && l1002_->ok());
        for (uint8_t &f : g_format) f = INPUT_NO_SIGNAL;
        Input_SetReceiver(&kReceiver);
    }
    void TearDown() override {
        l1001_.reset();
        l1002_.reset();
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
    std::unique_ptr<UdpPeer> l1001_, l1002_;
};

TEST_F(InputReportTest, BothListenersHearNoSignalAtStartThenTheLock) {
    Run(20);
    g_format[2] = 10;
    Run(5100);
    std::vector<std::string> want;
    for (uint8_t i = 0; i < INPUT_COUNT; i++) want.push_back(Notification(115, 1, i, 127, 0));
    want.push_back(Notification(115, 1, 2, 10, 0));
    EXPECT_EQ(l1001_->Drain(50), want);
    EXPECT_EQ(l1002_->Drain(50), want);
}

} // namespace
