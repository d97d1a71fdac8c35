/*
 * Control channels: the receive state machine, the poll's handling of end
 * characters and checksums, binding and take-over of records, answers and
 * their copies to the listeners, payload reads, and the hand-over from two
 * receive threads at once.
 */
#include "control/answers.h"
#include "control/command_table.h"
#include "core/serial.h"
#include "core/sys.h"
#include "sim/sim.h"
#include "tests/control/control_fixture.h"

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

namespace {

std::string DeviceTypeAnswer(uint8_t b0, uint8_t b1) {
    return Answer(b0, b1, 0x68, 1, 0x41, 2, 1);
}

/* 119 is a good frame that nothing answers: it only ages a record. */
std::string Silent(uint8_t b1 = 0) {
    return Request(0, b1, 119, 0);
}

} // namespace

class ChannelsTest : public ControlTest {};

TEST_F(ChannelsTest, TheReceiveStateMachineFindsFramesInAnyByteStream) {
    const std::string v = Request(0, 0, 0x6a, 3); /* "<T00006a030000006d>" */
    const std::string answer = Answer(0, 0, 0x6a, 3, 2, 29, 0);
    struct Case {
        const char *what;
        std::string bytes;
        int answers;
    } cases[] = {
        {"the frame alone", v, 1},
        {"upper-case digits", "<T00006A030000006D>", 1},
        {"a broken start restarts at the next '<'", "<T00" + v, 1},
        {"a '<' as 19th character restarts the frame", v.substr(0, 18) + v, 1},
        {"lower-case header starts nothing", "<t00006a030000006d>", 0},
        {"garbage and doubled '<' before it", std::string("zz>>T<<") + v, 1},
        {"two frames in one delivery", v + v, 2},
        {"nothing but noise", "T>>T00<T", 0},
    };
    UdpPeer peer;
    for (const Case &c : cases) {
        Deliver(peer, c.bytes);
        Poll();
        std::vector<std::string> got = peer.Drain(20);
        EXPECT_EQ(int(got.size()), c.answers) << c.what;
        for (const std::string &g : got) EXPECT_EQ(g, answer) << c.what;
        /* Leave no partial frame for the next case. */
        Deliver(peer, "<");
        Poll();
    }
}

TEST_F(ChannelsTest, FramesAreDispatchedInOrderAndSplitFramesWaitAcrossTurns) {
    UdpPeer peer;
    Deliver(peer, Request(0, 1, 0x68, 1) + Request(0, 2, 0x68, 1));
    Poll();
    EXPECT_EQ(peer.Recv(50), DeviceTypeAnswer(0, 1));
    EXPECT_EQ(peer.Recv(50), DeviceTypeAnswer(0, 2));

    const std::string f = Request(0, 3, 0x68, 1);
    Deliver(peer, f.substr(0, 10));
    Poll();
    EXPECT_EQ(peer.Recv(20), "") << "half a frame is not answered";
    Deliver(peer, f.substr(10));
    Poll();
    EXPECT_EQ(peer.Recv(50), DeviceTypeAnswer(0, 3));
}

/* A frame with a bad end character gets its NAK and is dropped; the frame
 * behind it is handled in the same turn. */
TEST_F(ChannelsTest, ABadEndCharacterIsRefusedAndNeverDispatched) {
    UdpPeer peer;
    std::string bad = Request(0, 5, 0x68, 1);
    bad[18] = 'x';
    Deliver(peer, bad + Request(0, 6, 0x68, 1));
    Poll();
    EXPECT_EQ(peer.Recv(50), Nak(0, 5, 0x68)) << "the NAK names the broken frame";
    EXPECT_EQ(peer.Recv(50), DeviceTypeAnswer(0, 6));
    EXPECT_EQ(peer.Recv(20), "");
    std::string out = Output();
    EXPECT_NE(out.find("error end:" + bad + "\r\n"), std::string::npos);
    EXPECT_EQ(CountOf(out, "read device type--"), 1u);
}

TEST_F(ChannelsTest, AChecksumMismatchIsRefusedAndEndsTheChannelsTurn) {
    UdpPeer peer;
    std::string bad = Request(0, 1, 0x68, 1);
    bad[17] = '0'; /* sum 0x69 becomes 0x60 */
    Deliver(peer, bad + Request(0, 2, 0x68, 1));
    Poll();
    EXPECT_EQ(peer.Recv(50), Nak(0, 1, 0x68));
    EXPECT_EQ(peer.Recv(20), "") << "the next frame waits for the next turn";
    std::string out = Output();
    EXPECT_NE(out.find("checksum=106\r\nerror checksum:" + bad + ":19\r\n"), std::string::npos);
    Poll();
    EXPECT_EQ(peer.Recv(50), DeviceTypeAnswer(0, 2));
}

TEST_F(ChannelsTest, PeersBindFreeRecordsInIndexOrder) {
    UdpPeer a, b;
    DeliverSerial("x");
    Deliver(a, "x");
    Deliver(b, "x");
    Deliver(a, "y"); /* already bound */
    EXPECT_EQ(Control_GetChannelInfo(0).type, CHANNEL_SERIAL);
    EXPECT_EQ(Control_GetChannelInfo(1).handle, a.handle());
    EXPECT_EQ(Control_GetChannelInfo(2).handle, b.handle());
    EXPECT_EQ(Control_GetChannelInfo(1).pending, 2u);
    EXPECT_EQ(Control_GetChannelInfo(3).type, CHANNEL_FREE);
    std::string out = Output();
    EXPECT_NE(out.find("getFreeChannel from=0, type=2, port=0\n"), std::string::npos);
    EXPECT_NE(out.find("getFreeChannel from=1, type=0, port=16777343\n"), std::string::npos);
    EXPECT_EQ(CountOf(out, "getFreeChannel"), 3u);
}

/* A sixth peer takes the record with the greatest age (now - lastValidTick);
 * ties go to the lowest index. */
TEST_F(ChannelsTest, ASixthPeerTakesTheRecordWithTheOldestGoodFrame) {
    struct Case {
        const char *what;
        uint32_t ticks[5];
        uint32_t now;
        int taken;
    } cases[] = {
        {"oldest in the middle", {1000, 2000, 500, 3000, 4000}, 5000, 2},
        {"equal ages: lowest index", {1000, 900, 900, 1000, 900}, 5000, 1},
        {"every age 0: record 0", {5000, 5000, 5000, 5000, 5000}, 5000, 0},
        {"a tick ahead of now counts as very old", {4000, 1000, 5005, 4000, 4000}, 5000, 2},
        {"across the wrap of the tick", {0xFFFFFF00u, 0x10, 0x20, 0x30, 0x40}, 0x50, 0},
    };
    for (const Case &c : cases) {
        Control_ResetState();
        initControlChannels();
        UdpPeer peers[6];
        for (int i = 0; i < 5; i++) {
            Deliver(peers[i], Silent());
            PollAt(c.ticks[i]);
        }
        for (int i = 0; i < 5; i++)
            ASSERT_EQ(Control_GetChannelInfo(uint8_t(i)).lastValidTick, c.ticks[i]);
        sim_set_tick_ms(c.now);
        NewOutput();
        Deliver(peers[5], "x");
        EXPECT_EQ(Control_GetChannelInfo(uint8_t(c.taken)).handle, peers[5].handle()) << c.what;
        EXPECT_NE(NewOutput().find("getFreeChannel from=" + std::to_string(c.taken) + ", type=0"),
                  std::string::npos)
            << c.what;
    }
}

TEST_F(ChannelsTest, ARecordWhosePeerNeverSentAGoodFrameGoesFirst) {
    UdpPeer peers[7];
    for (int i = 0; i < 5; i++) {
        Deliver(peers[i], Silent());
        PollAt(1000 + 100 * uint32_t(i));
    }
    /* Peer 5 takes record 0 and sends only garbage: record 0 keeps its age. */
    sim_set_tick_ms(2000);
    Deliver(peers[5], "garbage");
    PollAt(2001);
    EXPECT_EQ(Control_GetChannelInfo(0).lastValidTick, 1000u);
    Deliver(peers[6], "x");
    EXPECT_EQ(Control_GetChannelInfo(0).handle, peers[6].handle());
}

/* Bytes left in a record that changes hands are parsed on: a partial frame
 * is completed by the new peer's bytes and answered to the new peer. */
TEST_F(ChannelsTest, APartialFrameLeftInATakenRecordIsTheNewPeers) {
    UdpPeer peers[6];
    const std::string f = Request(0, 1, 0x68, 1);
    Deliver(peers[0], f.substr(0, 10));
    PollAt(1000);
    for (int i = 1; i < 5; i++) {
        Deliver(peers[i], Silent());
        PollAt(2000 + uint32_t(i));
    }
    Deliver(peers[5], f.substr(10));
    Poll();
    EXPECT_EQ(peers[5].Recv(50), DeviceTypeAnswer(0, 1));
    EXPECT_EQ(peers[0].Recv(20), "");
}

/* A complete frame that waited while its record changed hands is answered
 * to the peer that sent it; and a frame of a former owner does not make the
 * record young again. */
TEST_F(ChannelsTest, AWaitingFrameIsAnsweredToItsSenderAfterATakeOver) {
    UdpPeer peers[6];
    for (int i = 0; i < 5; i++) {
        Deliver(peers[i], Silent());
        PollAt(1000 + uint32_t(i));
    }
    sim_set_tick_ms(3000);
    Deliver(peers[0], Request(0, 7, 0x68, 1)); /* record 0, not yet polled */
    Deliver(peers[5], "noise");                /* takes record 0 */
    ASSERT_EQ(Control_GetChannelInfo(0).handle, peers[5].handle());
    PollAt(3001);
    EXPECT_EQ(peers[0].Recv(50), DeviceTypeAnswer(0, 7));
    EXPECT_EQ(peers[5].Recv(20), "");
    EXPECT_EQ(Control_GetChannelInfo(0).lastValidTick, 1000u);

    /* Both peers' frames in one record: each answer goes to its sender. */
    Deliver(peers[0], Request(0, 8, 0x68, 1)); /* record 0 is still the oldest */
    ASSERT_EQ(Control_GetChannelInfo(0).handle, peers[0].handle());
    Deliver(peers[5], Request(5, 9, 0x68, 1)); /* and changes hands again */
    ASSERT_EQ(Control_GetChannelInfo(0).handle, peers[5].handle());
    PollAt(3002);
    EXPECT_EQ(peers[0].Recv(50), DeviceTypeAnswer(0, 8));
    EXPECT_EQ(peers[5].Recv(50), DeviceTypeAnswer(5, 9));
    EXPECT_EQ(peers[0].Recv(20), "");
    EXPECT_EQ(Control_GetChannelInfo(0).lastValidTick, 3002u) << "its present owner spoke";
}

TEST_F(ChannelsTest, BytesThatDoNotFitTheRingAreDroppedOneLineEach) {
    UdpPeer peer;
    std::string big(4000, 'x');
    Deliver(peer, big);
    Deliver(peer, std::string(100, 'y'));
    EXPECT_EQ(Control_GetChannelInfo(0).pending, 4095u);
    const std::string drop = "IsrReceiveBuffer error: type=0x0, port=0x100007f\n";
    std::string out = Output();
    EXPECT_EQ(CountOf(out, drop), 5u);
    /* The ring's own line first, for each byte it refused. */
    EXPECT_EQ(CountOf(out, "pipe_write error "), 5u);
    EXPECT_LT(out.find("pipe_write error"), out.find("IsrReceiveBuffer error"));
    /* A whole datagram's burst, longer than one write: every line whole.
     * The ring is full with its write position on its last byte (1). */
    NewOutput();
    Deliver(peer, std::string(4047, 'z'));
    out = NewOutput();
    EXPECT_EQ(CountOf(out, "pipe_write error 1\r\n" + drop), 4047u);
    EXPECT_EQ(CountOf(out, "IsrReceiveBuffer"), 4047u) << "every line whole";
    EXPECT_EQ(CountOf(out, "pipe_write"), 4047u);
    Poll();
    EXPECT_EQ(Control_GetChannelInfo(0).pending, 0u);
    /* Emptied there, it fills up to the byte before its read position (2). */
    Deliver(peer, std::string(4095 + 300, 'v'));
    EXPECT_EQ(CountOf(NewOutput(), "pipe_write error 2\r\n" + drop), 300u);
    Poll();
    /* A binding before a burst: the binding's line first. */
    UdpPeer other;
    Deliver(other, std::string(4095 + 700, 'w'));
    out = NewOutput();
    EXPECT_EQ(out.find("getFreeChannel from=1, type=0, port=16777343\n"), 0u) << out.substr(0, 200);
    EXPECT_EQ(CountOf(out, drop), 700u);
    Deliver(peer, Request(0, 1, 0x68, 1));
    Poll();
    EXPECT_EQ(peer.Recv(50), DeviceTypeAnswer(0, 1));
}

TEST_F(ChannelsTest, UdpAnswersAreCopiedToTheListenersThatDidNotAsk) {
    UdpPeer other;
    const std::string copy = Notification(0x68, 1, 0x41, 2, 1);
    struct Case {
        const char *what;
        UdpPeer *asker;
        bool copy1001, copy1002;
    } cases[] = {
        {"an ordinary peer", &other, true, true},
        {"the 1001 listener", &L1001(), false, true},
        {"the 1002 listener", &L1002(), true, false},
    };
    uint8_t seq = 0;
    for (const Case &c : cases) {
        Deliver(*c.asker, Request(0, ++seq, 0x68, 1));
        Poll();
        EXPECT_EQ(c.asker->Recv(50), DeviceTypeAnswer(0, seq)) << c.what;
        std::vector<std::string> at1001 = L1001().Drain(20), at1002 = L1002().Drain(20);
        EXPECT_EQ(at1001, c.copy1001 ? std::vector<std::string>{copy} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(at1002, c.copy1002 ? std::vector<std::string>{copy} : std::vector<std::string>{})
            << c.what;
    }
    /* The serial port's answers are never copied. */
    DeliverSerial(Request(0, 9, 0x68, 1));
    Poll();
    EXPECT_NE(Output().find("uart0 write data error"), std::string::npos) << "sent to port 0";
    EXPECT_TRUE(L1001().Drain(20).empty());
    EXPECT_TRUE(L1002().Drain(20).empty());
}

TEST_F(ChannelsTest, NotificationsGoToTheNamedListeners) {
    struct Case {
        uint32_t destination;
        bool at1001, at1002;
    } cases[] = {{1, true, false}, {2, false, true}, {3, true, true}, {0, true, true}};
    for (const Case &c : cases) {
        notifyLocal(c.destination, 115, 1, 2, 16, 0);
        std::string want = Notification(115, 1, 2, 16, 0);
        EXPECT_EQ(L1001().Recv(20), c.at1001 ? want : "") << c.destination;
        EXPECT_EQ(L1002().Recv(20), c.at1002 ? want : "") << c.destination;
    }
    EXPECT_STREQ(Control_GetAnswerText(), "<F0100730102100087>");
}

/* ---- payload reads, run inside a real dispatch by a probe handler ---- */

namespace {

struct PayloadProbe {
    uint32_t n = 0, tries = 0;
    bool checked = false;
    uint32_t result = 0;
    uint8_t data[64] = {};
    uint64_t waited_us = 0;
};
PayloadProbe g_probe;

void payloadProbe() {
    uint64_t t0 = sim_now_us();
    g_probe.result = g_probe.checked ? readPayloadChecked(g_probe.data, g_probe.n, g_probe.tries)
                                     : readPayload(g_probe.data, g_probe.n, g_probe.tries);
    g_probe.waited_us = sim_now_us() - t0;
    sendAck();
}

constexpr uint8_t kProbeCode = 200; /* an unassigned code */

} // namespace

class PayloadTest : public ControlTest {
  protected:
    void SetUp() override {
        ControlTest::SetUp();
        saved_ = Command_Replace(kProbeCode, payloadProbe);
        g_probe = PayloadProbe();
    }
    void TearDown() override {
        Command_Replace(kProbeCode, saved_);
        ControlTest::TearDown();
    }
    CommandHandler saved_ = nullptr;
};

TEST_F(PayloadTest, ACheckedReadGivesNOnlyForACompletePayloadWithItsSum) {
    struct Case {
        const char *what;
        std::string payload;
        uint32_t n, result;
        bool sum_message;
    } cases[] = {
        {"complete, good sum", std::string("\x01\x02\x03\x06", 4), 3, 3, false},
        {"complete, wrong sum", std::string("\x01\x02\x03\x07", 4), 3, 0, true},
        {"only the sum missing", std::string("\x01\x02\x03", 3), 3, 0, false},
        {"two bytes short", std::string("\x01", 1), 3, 1, false},
        {"nothing", std::string(), 3, 0, false},
        {"a sum that wraps", std::string("\xff\xff\xfe", 3), 2, 2, false},
    };
    UdpPeer peer;
    uint8_t seq = 0;
    for (const Case &c : cases) {
        g_probe.n = c.n;
        g_probe.tries = 3;
        g_probe.checked = true;
        NewOutput();
        Deliver(peer, Request(0, ++seq, kProbeCode, 0) + c.payload);
        Poll();
        EXPECT_EQ(g_probe.result, c.result) << c.what;
        EXPECT_EQ(NewOutput().find("re checksum error\r") != std::string::npos, c.sum_message)
            << c.what;
        EXPECT_EQ(peer.Recv(50), Answer(0, seq, kProbeCode, 0)) << c.what;
    }
}

TEST_F(PayloadTest, AReadWaitsTwoMillisecondsPerEmptyPollAndGivesUp) {
    UdpPeer peer;
    g_probe.n = 4;
    g_probe.tries = 5;
    Deliver(peer, Request(0, 1, kProbeCode, 0) + "ab");
    Poll();
    EXPECT_EQ(g_probe.result, 2u);
    EXPECT_EQ(memcmp(g_probe.data, "ab", 2), 0);
    EXPECT_GE(g_probe.waited_us, 2000u * 7);
    EXPECT_LT(g_probe.waited_us, 2000u * 8);
}

TEST_F(PayloadTest, APayloadReadTakesNoBytesOfAnotherPeer) {
    UdpPeer peers[6];
    for (int i = 0; i < 5; i++) {
        Deliver(peers[i], Silent());
        PollAt(i == 0 ? 1000 : 5000 + uint32_t(i));
    }
    /* Record 0 holds peer 0's request and half its payload, then peer 5
     * takes it over and sends bytes of its own. */
    Deliver(peers[0], Request(0, 1, kProbeCode, 0) + "ab");
    Deliver(peers[5], "cd" + Request(5, 2, 0x68, 1));
    ASSERT_EQ(Control_GetChannelInfo(0).handle, peers[5].handle());
    g_probe.n = 4;
    g_probe.tries = 3;
    PollAt(6000);
    EXPECT_EQ(g_probe.result, 2u) << "only peer 0's own two bytes";
    EXPECT_EQ(peers[0].Recv(50), Answer(0, 1, kProbeCode, 0));
    EXPECT_EQ(peers[5].Recv(50), DeviceTypeAnswer(5, 2));
}

TEST_F(PayloadTest, OutsideAFrameNothingIsReadAndNothingIsSent) {
    UdpPeer peer;
    Deliver(peer, "abcd");
    uint8_t buf[4];
    EXPECT_EQ(readPayload(buf, 4, 1), 0u);
    sendAck();
    EXPECT_EQ(peer.Recv(20), "");
    EXPECT_EQ(L1001().Recv(0), "") << "no copy of an answer that went nowhere";
    EXPECT_EQ(Control_GetChannelInfo(0).pending, 4u);
}

/* ---- the serial port's busy flag and the two receive threads ---- */

TEST_F(ChannelsTest, SerialBytesAreLostWhileTheBusyFlagIsSet) {
    const std::string f = Request(0, 0, 0x68, 1);
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(f.data());
    Sys_SetBusy(1);
    EXPECT_EQ(uartDeliverBlock(0, bytes, 19), 0);
    EXPECT_EQ(Control_GetChannelInfo(0).type, CHANNEL_FREE) << "the control channel saw nothing";
    Poll();
    EXPECT_EQ(Output().find("read device type"), std::string::npos);

    Sys_SetBusy(0);
    EXPECT_EQ(uartDeliverBlock(0, bytes, 19), 1);
    EXPECT_EQ(Control_GetChannelInfo(0).type, CHANNEL_SERIAL);
    Poll();
    std::string out = Output();
    EXPECT_NE(out.find("read device type--0"), std::string::npos);
    EXPECT_NE(out.find("uart0 write data error len=-1, size=19"), std::string::npos);
}

/* Two receive threads hand over frames of eight peers (more peers than
 * records, so records change hands all the time) while the main thread
 * polls: every frame is answered, and only to its own sender. */
TEST_F(ChannelsTest, TwoReceiveThreadsAtOnceNeverMixUpPeers) {
    constexpr int kPeers = 8, kFrames = 150;
    std::vector<std::unique_ptr<UdpPeer>> peers;
    for (int i = 0; i < kPeers; i++) peers.push_back(std::make_unique<UdpPeer>());
    std::atomic<int> done{0};
    auto producer = [&](int first) {
        for (int k = 0; k < kFrames; k++) {
            for (int i = first; i < first + kPeers / 2; i++) {
                Deliver(*peers[size_t(i)], Request(uint8_t(i), uint8_t(k), 0x68, 1));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        done++;
    };
    std::thread a(producer, 0), b(producer, kPeers / 2);
    while (done.load() < 2) Poll();
    a.join();
    b.join();
    Poll();
    for (int i = 0; i < kPeers; i++) {
        std::set<int> seqs;
        for (const std::string &got : peers[size_t(i)]->Drain(20)) {
            ASSERT_EQ(got.size(), 19u);
            EXPECT_EQ(got.substr(0, 4), "<F" + std::string(1, "01234567"[i / 16]) +
                                            std::string(1, "0123456789abcdef"[i % 16]))
                << "answer to the wrong peer: " << got;
            seqs.insert(std::stoi(got.substr(4, 2), nullptr, 16));
        }
        EXPECT_EQ(int(seqs.size()), kFrames) << "peer " << i;
    }
}
