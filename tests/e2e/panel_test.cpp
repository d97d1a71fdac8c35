/*
 * The front panel end to end: the board's panel-controller model on the
 * pty of serial port 0, keys and events from the world socket, the loopback
 * listeners, and a controller that stops answering while UDP peers keep
 * being served.
 */
#include "tests/e2e/e2e_fixture.h"

#include <chrono>
#include <thread>

using Clock = std::chrono::steady_clock;

namespace {

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

} // namespace

class PanelE2E : public E2ETest {
  protected:
    PanelE2E() { options_.own_serial = false; } /* the board's model plays the panel */

    /* Start from quiet listeners and a quiet line: the power-on
     * notifications come first, and so do the LED start and the first LED
     * refresh. */
    void SetUp() override {
        E2ETest::SetUp();
        if (HasFatalFailure()) return;
        WaitStartupNotices();
        ASSERT_TRUE(sim_.WaitLog("updateLayerKeyLed", 10000)) << "the first LED refresh";
    }

    /* The last sequence the panel model received. */
    int PanelSeq() {
        std::string a = sim_.World("panel show");
        size_t at = a.find("last_seq=");
        return at == std::string::npos ? -1 : std::stoi(a.substr(at + 9));
    }

    /* A world request that must succeed. */
    void World(const std::string &line) {
        std::string a = sim_.World(line);
        ASSERT_NE(a.find("ok"), std::string::npos) << line << ": " << a;
    }

    /* Makes the link alive with one answered query (106 sub 9). */
    void AnswerOneQuery(UdpPeer &peer) {
        ASSERT_TRUE(peer.Send(Request(0, 1, 0x6A, 9)));
        EXPECT_EQ(peer.Recv(3000), Answer(0, 1, 0x6A, 9, 0, 0, 1)) << "panel version 0x0100";
    }
};

TEST_F(PanelE2E, KeyPressAndReleaseActOnceAndAreReported) {
    /* Main-board version 1 (the fresh board's default): raw key 29 is
     * logical 83, the layer key of window A. */
    size_t from = sim_.LogSize();
    World("key 29");
    EXPECT_EQ(L1001().Recv(3000), Notification(0x22, 1, 83, 1, 0));
    EXPECT_EQ(L1001().Recv(3000), Notification(0x22, 1, 83, 2, 0));
    EXPECT_EQ(L1002().Recv(3000), Notification(0x22, 1, 83, 1, 0));
    EXPECT_EQ(L1002().Recv(3000), Notification(0x22, 1, 83, 2, 0));
    EXPECT_TRUE(sim_.WaitLog("shortpress=1,longpress=0", 2000, from));
    EXPECT_TRUE(sim_.WaitLog(",pip_mode=", 2000, from)) << "the layer key acted";
    EXPECT_TRUE(sim_.WaitLog("key_value =83_0x53,key_state=2", 100, from));
    EXPECT_EQ(sim_.LogCount("shortpress="), 1u);
    /* The key changed the PIP mode; serial bytes that come while the
     * preview is applied are dropped, so the next key waits for it. */
    EXPECT_TRUE(sim_.WaitLog("-----finish Live_SetPipMode =0x13", 2000, from));

    /* A long press acts on nothing at its release. */
    World("key 29 down");
    World("key 29 long");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    World("key 29 up");
    EXPECT_TRUE(sim_.WaitLog("shortpress=0,longpress=1", 2000, from));
    EXPECT_EQ(sim_.LogCount(",pip_mode="), 1u);
}

TEST_F(PanelE2E, TimeKeySetsTheTransitionTime) {
    /* Raw keys 61 and 62 are logical 115 and 116: 500 and 1000 ms. */
    UdpPeer peer;
    World("key 61");
    EXPECT_EQ(L1001().Recv(3000), Notification(0x22, 1, 115, 1, 0));
    EXPECT_EQ(L1002().Recv(3000), Notification(0x22, 1, 115, 1, 0));
    EXPECT_EQ(L1001().Recv(3000), Notification(0x22, 1, 115, 2, 0));
    EXPECT_EQ(L1002().Recv(3000), Notification(0x22, 1, 115, 2, 0));
    ASSERT_TRUE(sim_.WaitLog("shortpress=1,longpress=0", 2000));
    ASSERT_TRUE(peer.Send(Request(0, 1, 0x78, 11)));
    EXPECT_EQ(peer.Recv(3000), Answer(0, 1, 0x78, 11, 500 & 0xFF, 500 >> 8, 0));
    size_t from = sim_.LogSize();
    World("key 62");
    ASSERT_TRUE(sim_.WaitLog("shortpress=1,longpress=0", 2000, from));
    ASSERT_TRUE(peer.Send(Request(0, 2, 0x78, 11)));
    EXPECT_EQ(peer.Recv(3000), Answer(0, 2, 0x78, 11, 1000 & 0xFF, 1000 >> 8, 0));
}

TEST_F(PanelE2E, TakeFrameFromThePanelRunsATake) {
    size_t from = sim_.LogSize();
    World("take auto");
    EXPECT_TRUE(sim_.WaitLog(">>TakePreviewToProgram>>", 3000, from));
    EXPECT_TRUE(sim_.WaitLog("--report_layer_selected =", 3000, from));
    from = sim_.LogSize();
    World("take cut");
    EXPECT_TRUE(sim_.WaitLog(">>TakePreviewToProgram>>", 3000, from));
}

TEST_F(PanelE2E, AudioKeySwitchesItsChannel) {
    /* Raw key 5 is logical 7 on main board 1: the on flag of channel 6
     * (unit 7 of the mixer). */
    size_t from = sim_.LogSize();
    World("key 5");
    EXPECT_EQ(L1001().Recv(3000), Notification(0x22, 1, 7, 1, 0));
    EXPECT_EQ(L1001().Recv(3000), Notification(0x22, 1, 7, 2, 0));
    EXPECT_TRUE(sim_.WaitLog("--Audio_SetChannelFactor--output=0x700,", 2000, from));
}

TEST_F(PanelE2E, FaderEncoderAndCompositeKeyEvents) {
    size_t from = sim_.LogSize();
    World("fader 3 512");
    EXPECT_EQ(L1001().Recv(3000), Notification(0x22, 2, 3, 0, 2));
    World("enc 1 4 300");
    EXPECT_EQ(L1001().Recv(3000), Notification(0x22, 5, 4, 0x2C, 0));
    World("panel composite 1 0");
    EXPECT_EQ(L1001().Recv(3000), Notification(0x22, 1, 160, 1, 0));
    EXPECT_TRUE(sim_.WaitLog("recv Adc[3] = 512", 1000, from));
    EXPECT_TRUE(sim_.WaitLog("--Audio_SetChannelFactor--output=0x300,", 1000, from))
        << "fader 3 drives channel 2";
    EXPECT_TRUE(sim_.WaitLog("recv rotraty encoder[1] = 4_300", 1000, from));
    EXPECT_TRUE(sim_.WaitLog("recv composite key=13126,0x3346,state=1,step=0", 1000, from));
}

TEST_F(PanelE2E, SilentPanelDiesAfter3000MsAndUdpIsStillServed) {
    UdpPeer peer;
    AnswerOneQuery(peer);
    const int s = PanelSeq(); /* every frame so far answered */
    ASSERT_GT(s, 0);
    auto lost = [s](int sent) {
        return "3. can't receive 0 = " + std::to_string(s + sent) + " " + std::to_string(s);
    };
    World("panel mode silent");
    Clock::time_point t = Clock::now();
    ASSERT_TRUE(peer.Send(Request(0, 2, 0x68, 87, 3)));
    EXPECT_EQ(peer.Recv(6000), Nak(0, 2, 0x68)) << "an ADC read that timed out is refused";
    /* The wait's own length; the virtual-clock unit tests pin it exactly. */
    EXPECT_GE(MsSince(t), 2990.0);
    EXPECT_EQ(sim_.LogCount(lost(1)), 1u);

    /* Requests go on being served, and the dead link's query gives up at
     * once (version 0). */
    ASSERT_TRUE(peer.Send(Request(0, 3, 0x68, 3, 0)));
    EXPECT_EQ(peer.Recv(3000), Answer(0, 3, 0x68, 3, 0, 1, 0));
    ASSERT_TRUE(peer.Send(Request(0, 4, 0x6A, 9)));
    EXPECT_EQ(peer.Recv(3000), Answer(0, 4, 0x6A, 9, 0, 0, 0));
    EXPECT_EQ(sim_.LogCount(lost(2)), 1u);

    World("panel mode normal");
    AnswerOneQuery(peer);
}

TEST_F(PanelE2E, FullWindowOfThirtyFramesWaitsThenTheLinkIsDead) {
    UdpPeer peer;
    AnswerOneQuery(peer);
    const int s = PanelSeq(); /* every frame so far answered */
    ASSERT_GT(s, 0);
    World("panel mode silent");
    /* 34 sub 0 sends one waiting frame to the panel per request; the ACK
     * follows the send. */
    for (uint8_t seq = 2; seq <= 30; seq++) {
        ASSERT_TRUE(peer.Send(Request(0, seq, 34, 0)));
        ASSERT_EQ(peer.Recv(3000), Answer(0, seq, 34, 0)) << int(seq);
    }
    EXPECT_EQ(sim_.LogCount("can't receive"), 0u) << "29 unanswered frames go out without waiting";
    Clock::time_point t = Clock::now();
    ASSERT_TRUE(peer.Send(Request(0, 31, 34, 0)));
    EXPECT_EQ(peer.Recv(6000), Answer(0, 31, 34, 0));
    EXPECT_GE(MsSince(t), 2990.0) << "the 30th unanswered frame fills the window";
    EXPECT_EQ(sim_.LogCount("1. can't receive 0 = " + std::to_string(s + 30)), 1u);

    ASSERT_TRUE(peer.Send(Request(0, 32, 34, 0)));
    EXPECT_EQ(peer.Recv(3000), Answer(0, 32, 34, 0));
    EXPECT_EQ(sim_.LogCount("can't receive"), 1u) << "a dead link sends without waiting";
}
