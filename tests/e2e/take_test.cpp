/*
 * Takes end to end: a UDP peer's take against mixcore-sim and its FPGA
 * model, answered after the transition; a transition that never ends; the
 * bus exchange and the selected-layer report that follows a take.
 */
#include "tests/e2e/e2e_fixture.h"

#include <chrono>
#include <memory>

using Clock = std::chrono::steady_clock;

namespace {

constexpr uint8_t kWindow = 117, kSwitch = 120;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

const char kTimeout1[] = "---------------------------!!!!FPGA take time out---1111111111";
const char kTimeout2[] = "---------------------------!!!!FPGA take time out---22222222222";
const char kTimeout3[] = "---------------------------!!!!FPGA take end time out---33333333333";

} // namespace

class TakeE2E : public PeerE2ETest {};

TEST_F(TakeE2E, ATakeIsAnsweredOnlyOnceTheFpgaHasFinished) {
    /* Factory settings: a 1000 ms mix at 60 Hz, which the model ends after
     * 52 frames (867 ms). */
    Clock::time_point sent = Clock::now();
    EXPECT_EQ(AskAndWait(Request(0, 1, kSwitch, 0, 0, 0, 9)), Answer(0, 1, kSwitch, 0, 0, 0, 0));
    EXPECT_GE(MsSince(sent), 867);
    EXPECT_EQ(FpgaReg(0x011) & 1, 1u) << "done";

    /* Told to take 1200 ms, the model decides when the answer comes: past
     * the 600 ms sleep, and with no time-out line, so it was the done bit
     * that ended the wait. */
    ASSERT_NE(sim_.World("fpga take 1200").find("ok"), std::string::npos);
    size_t mark = sim_.LogSize();
    sent = Clock::now();
    EXPECT_EQ(AskAndWait(Request(0, 2, kSwitch, 32, 0, 0, 9)), Answer(0, 2, kSwitch, 32, 0, 0, 0));
    EXPECT_GE(MsSince(sent), 1200);
    std::string log = sim_.Log().substr(mark);
    EXPECT_EQ(log.find("time out"), std::string::npos) << log;
    EXPECT_NE(log.find("take effectmode=5,effectTime=1000"), std::string::npos);
    EXPECT_NE(sim_.World("fpga log").find("transition end"), std::string::npos);
}

TEST_F(TakeE2E, ATransitionThatNeverEndsStillCompletesTheTake) {
    /* Preview window 0 on input 2, programme window 0 on input 3. */
    EXPECT_EQ(AskAndWait(Request(0, 1, kWindow, 2, 0, 2, 0)), Answer(0, 1, kWindow, 2, 0, 2, 0));
    EXPECT_EQ(AskAndWait(Request(0, 2, kWindow, 2, 0, 3, 1)), Answer(0, 2, kWindow, 2, 0, 3, 0));
    ASSERT_NE(sim_.World("fpga take never").find("ok"), std::string::npos);
    uint32_t pingPong = FpgaReg(0x011) & 2;

    size_t mark = sim_.LogSize();
    Clock::time_point sent = Clock::now();
    EXPECT_EQ(AskAndWait(Request(0, 3, kSwitch, 0, 0, 0, 0), 5000),
              Answer(0, 3, kSwitch, 0, 0, 0, 0));
    /* 600 ms asleep, 1000 ms of polls, 300 ms late, 50 ms at the end. */
    EXPECT_GE(MsSince(sent), 1950);
    std::string log = sim_.Log().substr(mark);
    size_t t1 = log.find(kTimeout1), t2 = log.find(kTimeout2), t3 = log.find(kTimeout3);
    ASSERT_NE(t1, std::string::npos) << log;
    ASSERT_NE(t2, std::string::npos) << log;
    ASSERT_NE(t3, std::string::npos) << log;
    EXPECT_LT(t1, t2);
    EXPECT_LT(t2, t3);

    /* Routing and records as if done: the buses are exchanged. */
    EXPECT_EQ((FpgaReg(0x010) >> 8) & 15, 6u);
    EXPECT_EQ(FpgaReg(0x011) & 2, pingPong) << "the model never toggled";
    EXPECT_EQ(AskAndWait(Request(0, 4, kWindow, 3, 0)), Answer(0, 4, kWindow, 3, 0, 3, 0));
}

TEST_F(TakeE2E, AfterATakeBothListenersHearTheSelectedLayer) {
    ASSERT_TRUE(Peer().Send(Request(0, 1, kSwitch, 0, 3, 0, 0))); /* a cut */
    EXPECT_EQ(Peer().Recv(3000), Answer(0, 1, kSwitch, 0, 3, 0, 0));
    Clock::time_point answered = Clock::now();
    for (UdpPeer *l : {&L1001(), &L1002()}) {
        EXPECT_EQ(l->Recv(1000), Notification(kSwitch, 0, 3, 0, 0));
        EXPECT_EQ(l->Recv(1000), Notification(kWindow, 27, 0, 0, 0));
    }
    EXPECT_GE(MsSince(answered), 40);
    EXPECT_TRUE(sim_.WaitLog("--report_layer_selected =0", 1000));
    EXPECT_TRUE(L1001().Drain(150).empty());
}
