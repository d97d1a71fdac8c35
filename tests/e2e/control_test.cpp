/*
 * The control protocol end to end: UDP peers, the loopback listeners and
 * serial port 0 against the real mixcore-sim process.
 */
#include "tests/e2e/e2e_fixture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

using Clock = std::chrono::steady_clock;

namespace {

/* The same frame with its checksum off by one. */
std::string WithBadSum(std::string frame) {
    frame[17] = frame[17] == '0' ? '1' : '0';
    return frame;
}

double MsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

/* 104 sub 3, main board: the answer carries version 1 in b5. */
std::string BoardVersionRequest(uint8_t address, uint8_t seq) {
    return Request(address, seq, 0x68, 3, 0);
}
std::string BoardVersionAnswer(uint8_t address, uint8_t seq) {
    return Answer(address, seq, 0x68, 3, 0, 1, 0);
}

} // namespace

class ControlE2E : public E2ETest {
  protected:
    void SetUp() override {
        E2ETest::SetUp();
        if (!HasFatalFailure()) WaitStartupNotices();
    }
    /* The line is the panel's too: its LED start and first refresh go out
     * first, and are read off before a test talks on it. */
    void QuietSerialLine() {
        ASSERT_TRUE(sim_.WaitLog("updateLayerKeyLed", 10000));
        sim_.SerialRead(1 << 16, 200);
    }
};

TEST_F(ControlE2E, DeviceTypeIsAnsweredAndCopiedToBothListeners) {
    UdpPeer peer;
    ASSERT_TRUE(peer.Send("<T0000680100000069>"));
    uint16_t from = 0;
    EXPECT_EQ(peer.Recv(3000, &from), "<F00006801410201ad>");
    EXPECT_EQ(from, 1000);
    EXPECT_EQ(L1001().Recv(3000), "<F01006801410201ae>");
    EXPECT_EQ(L1002().Recv(3000), "<F01006801410201ae>");
    EXPECT_TRUE(sim_.WaitLog("getFreeChannel from=0, type=0, port=16777343", 1000));
    EXPECT_TRUE(sim_.WaitLog("read device type--0", 1000));
}

TEST_F(ControlE2E, UnassignedCommandsAreRefusedAndIgnoredOneIsSilent) {
    UdpPeer peer;
    const uint8_t refused[] = {0, 33, 35, 242, 255};
    uint8_t seq = 0;
    for (uint8_t code : refused) {
        ASSERT_TRUE(peer.Send(Request(3, ++seq, code, 1, 2, 3, 4)));
        EXPECT_EQ(peer.Recv(3000), Nak(3, seq, code)) << int(code);
        EXPECT_EQ(L1001().Recv(3000), Notification(code, 0xFF, 0xFF, 0xFF, 0xFF)) << int(code);
    }
    ASSERT_TRUE(peer.Send(Request(3, ++seq, 119, 1, 2, 3, 4)));
    ASSERT_TRUE(peer.Send(Request(3, ++seq, 0x6a, 3, 9, 9, 9)));
    /* 119 is answered by nothing; the version query behind it is. */
    EXPECT_EQ(peer.Recv(3000), Answer(3, seq, 0x6a, 3, 2, 29, 0));
}

TEST_F(ControlE2E, WrongChecksumIsRefusedAndTheFrameBehindItWaitsForTheNextTurn) {
    UdpPeer peer;
    std::string bad = WithBadSum(BoardVersionRequest(0, 1));
    ASSERT_TRUE(peer.Send(bad + BoardVersionRequest(0, 2)));
    EXPECT_EQ(peer.Recv(3000), Nak(0, 1, 0x68));
    /* That the good frame waits for the next turn is shown by the channel
     * unit tests, which run the turns one by one; here it is answered. */
    EXPECT_EQ(peer.Recv(3000), BoardVersionAnswer(0, 2));
    EXPECT_TRUE(sim_.WaitLog("error checksum:" + bad + ":19", 1000));
}

TEST_F(ControlE2E, FramesSplitOverDatagramsAndSharingOneAreAssembled) {
    UdpPeer peer;
    std::string one = BoardVersionRequest(0, 1);
    ASSERT_TRUE(peer.Send(one.substr(0, 7)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); /* a few turns apart */
    ASSERT_TRUE(peer.Send(one.substr(7)));
    EXPECT_EQ(peer.Recv(3000), BoardVersionAnswer(0, 1));

    ASSERT_TRUE(peer.Send(BoardVersionRequest(0, 2) + BoardVersionRequest(0, 3)));
    EXPECT_EQ(peer.Recv(3000), BoardVersionAnswer(0, 2));
    EXPECT_EQ(peer.Recv(3000), BoardVersionAnswer(0, 3));
}

TEST_F(ControlE2E, ASixthPeerTakesTheRecordWithTheOldestGoodFrame) {
    UdpPeer peers[6];
    /* Answers come on arrival: a few ms between the peers give their good
     * frames ticks of their own, so the ages differ. */
    auto apart = [] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); };
    for (uint8_t i = 0; i < 5; i++) {
        ASSERT_TRUE(peers[i].Send(BoardVersionRequest(i, 1)));
        ASSERT_EQ(peers[i].Recv(3000), BoardVersionAnswer(i, 1)) << "peer " << int(i);
        apart();
    }
    /* Peer 0 speaks again, so record 1 now holds the oldest good frame. */
    ASSERT_TRUE(peers[0].Send(BoardVersionRequest(0, 2)));
    ASSERT_EQ(peers[0].Recv(3000), BoardVersionAnswer(0, 2));
    apart();

    size_t mark = sim_.LogSize();
    ASSERT_TRUE(peers[5].Send(BoardVersionRequest(5, 1)));
    EXPECT_EQ(peers[5].Recv(3000), BoardVersionAnswer(5, 1));
    EXPECT_TRUE(sim_.WaitLog("getFreeChannel from=1, type=0", 1000, mark));

    /* The evicted peer comes back and takes the next oldest, record 2. */
    mark = sim_.LogSize();
    ASSERT_TRUE(peers[1].Send(BoardVersionRequest(1, 2)));
    EXPECT_EQ(peers[1].Recv(3000), BoardVersionAnswer(1, 2));
    EXPECT_TRUE(sim_.WaitLog("getFreeChannel from=2, type=0", 1000, mark));
}

TEST_F(ControlE2E, AListenerThatAsksIsAnsweredOnceAndOnlyTheOtherGetsACopy) {
    ASSERT_TRUE(L1001().Send(BoardVersionRequest(4, 7)));
    EXPECT_EQ(L1001().Recv(3000), BoardVersionAnswer(4, 7));
    EXPECT_EQ(L1002().Recv(3000), Notification(0x68, 3, 0, 1, 0));
    EXPECT_TRUE(L1001().Drain(150).empty()) << "no copy to the asker";

    ASSERT_TRUE(L1002().Send(BoardVersionRequest(4, 8)));
    EXPECT_EQ(L1002().Recv(3000), BoardVersionAnswer(4, 8));
    EXPECT_EQ(L1001().Recv(3000), Notification(0x68, 3, 0, 1, 0));
    EXPECT_TRUE(L1002().Drain(150).empty());
}

TEST_F(ControlE2E, ASerialRequestIsAnsweredOnThePtyAndCopiedNowhere) {
    QuietSerialLine();
    ASSERT_TRUE(sim_.SerialWrite("<T0000680100000069>"));
    EXPECT_EQ(sim_.SerialRead(19, 3000), "<F00006801410201ad>");
    EXPECT_TRUE(sim_.WaitLog("getFreeChannel from=0, type=2, port=0", 1000));
    /* Split over two writes, with line noise before it. */
    std::string frame = BoardVersionRequest(0, 0);
    ASSERT_TRUE(sim_.SerialWrite("\x01zz" + frame.substr(0, 8)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(sim_.SerialWrite(frame.substr(8)));
    EXPECT_EQ(sim_.SerialRead(19, 3000), BoardVersionAnswer(0, 0));
    EXPECT_TRUE(L1001().Drain(150).empty());
    EXPECT_TRUE(L1002().Drain(10).empty());
}

/* The panel controller's program ends and another starts: the line is taken
 * up again, but only once a running program claims the pty linked there. */
TEST_F(ControlE2E, ASerialPeerThatHangsUpAndComesBackIsServedAgain) {
    QuietSerialLine();
    ASSERT_TRUE(sim_.SerialWrite(BoardVersionRequest(0, 1)));
    ASSERT_EQ(sim_.SerialRead(19, 3000), BoardVersionAnswer(0, 1));
    size_t mark = sim_.LogSize();
    sim_.SerialHangUp();
    ASSERT_TRUE(sim_.WaitLog("uart0 hung up", 3000, mark));

    /* Meanwhile the network is served as ever. */
    UdpPeer peer;
    ASSERT_TRUE(peer.Send(BoardVersionRequest(1, 1)));
    EXPECT_EQ(peer.Recv(3000), BoardVersionAnswer(1, 1));

    /* A pty linked there but claimed by nobody may be somebody's terminal. */
    ASSERT_TRUE(sim_.SerialReturn(false)) << sim_.error();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(sim_.Log().find("uart0 line taken up again", mark), std::string::npos);
    ASSERT_TRUE(sim_.SerialClaim());
    ASSERT_TRUE(sim_.WaitLog("uart0 line taken up again", 3000, mark));

    /* Read on the new line and answered on it, under the old descriptor. */
    ASSERT_TRUE(sim_.SerialWrite(BoardVersionRequest(0, 2)));
    EXPECT_EQ(sim_.SerialRead(19, 3000), BoardVersionAnswer(0, 2));
}

TEST_F(ControlE2E, ALongDatagramIsCutAt4047Bytes) {
    UdpPeer peer;
    /* The first frame ends at byte 4047; the second lies beyond the cut. */
    std::string datagram = std::string(4047 - 19, 'x') + BoardVersionRequest(0, 1) +
                           BoardVersionRequest(0, 2) + std::string(5000 - 4047 - 19, 'x');
    ASSERT_EQ(datagram.size(), 5000u);
    ASSERT_TRUE(peer.Send(datagram));
    EXPECT_EQ(peer.Recv(3000), BoardVersionAnswer(0, 1));
    EXPECT_EQ(peer.Recv(200), "");
}

TEST(ControlE2EStart, APortTakenByAnotherProgramEndsStartUpWithStatus2) {
    std::string why;
    ASSERT_TRUE(EnterFreshNetwork(&why)) << why;
    UdpPeer squatter(1000);
    ASSERT_TRUE(squatter.ok());
    SimProcess sim;
    SimOptions options;
    options.wait_ready = false;
    ASSERT_TRUE(sim.Start(options)) << sim.error();
    EXPECT_EQ(sim.WaitExit(20000), 2) << sim.Log();
    EXPECT_NE(sim.Log().find("bind: Address already in use"), std::string::npos) << sim.Log();
}

/* Empty datagrams carry nothing, and sent as fast as the test can send
 * them they must cost the other peers nothing either: a well-behaved peer
 * asking one question at a time throughout is answered every time. Like any
 * UDP peer it asks again when an answer is late: the kernel drops whatever
 * arrives while the socket's queue is full, and a busy machine can stall
 * the receive thread long enough for that. Pausing after each empty
 * datagram kept the queue full, so nearly every question was dropped. */
TEST_F(ControlE2E, AFloodOfEmptyDatagramsLeavesAWellBehavedPeerAnswered) {
    constexpr int kFlooders = 2, kFloodMs = 2000;
    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kFlooders; t++) {
        threads.emplace_back([&] {
            UdpPeer p;
            long n = 0;
            while (!stop.load(std::memory_order_relaxed)) n += p.Send("") ? 1 : 0;
            sent += n;
        });
    }
    constexpr int kTries = 4, kWaitMs = 250;
    UdpPeer good;
    int asked = 0, missed = 0, repeats = 0;
    Clock::time_point t0 = Clock::now();
    while (MsBetween(t0, Clock::now()) < kFloodMs) {
        uint8_t seq = uint8_t(++asked);
        std::string want = BoardVersionAnswer(9, seq), got;
        for (int t = 0; t < kTries && got != want; t++) {
            repeats += t > 0;
            ASSERT_TRUE(good.Send(BoardVersionRequest(9, seq)));
            Clock::time_point sent_at = Clock::now();
            while (got != want && MsBetween(sent_at, Clock::now()) < kWaitMs)
                got = good.Recv(kWaitMs);
        }
        if (got != want) missed++;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    double secs = MsBetween(t0, Clock::now()) / 1000.0;
    stop = true;
    for (std::thread &t : threads) t.join();
    EXPECT_EQ(missed, 0) << "of " << asked;
    EXPECT_TRUE(sim_.Running());
    printf("empty-datagram flood: %.0f k/s for %.1f s; %d questions, %d asked again, %d "
           "unanswered\n",
           double(sent.load()) / secs / 1000.0, secs, asked, repeats, missed);
}

/* Fifty peers flood mixcore with garbage and with valid frames at a bounded
 * rate while one peer asks one question at a time: every one of its
 * questions is answered, and mixcore neither fails nor grows. */
TEST_F(ControlE2E, AFloodFromFiftyPeersLeavesAWellBehavedPeerAnswered) {
    constexpr int kThreads = 5, kPeersPerThread = 10, kRoundMs = 5;
    std::vector<std::unique_ptr<UdpPeer>> flood;
    for (int i = 0; i < kThreads * kPeersPerThread; i++) {
        flood.push_back(std::make_unique<UdpPeer>());
        ASSERT_TRUE(flood.back()->ok());
    }
    /* The board's own steady growth while all is quiet (its log of the
     * chips' bus traffic, a sanitizer's quarantine of freed blocks) is not
     * the flood's: measured first, it is taken off below. */
    long quiet0 = sim_.RssKb();
    Clock::time_point quiet_t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    double quiet_kb_per_ms = double(sim_.RssKb() - quiet0) / MsBetween(quiet_t0, Clock::now());

    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++) {
        threads.emplace_back([&, t] {
            uint32_t seed = 12345u + uint32_t(t);
            uint8_t seq = 0;
            Clock::time_point next = Clock::now();
            while (!stop.load()) {
                for (int j = 0; j < kPeersPerThread; j++) {
                    UdpPeer &p = *flood[size_t(t * kPeersPerThread + j)];
                    std::string d;
                    if (j % 2 == 0) {
                        seed = seed * 1103515245u + 12345u;
                        size_t len = 1 + (seed >> 16) % 32;
                        for (size_t k = 0; k < len; k++) {
                            seed = seed * 1103515245u + 12345u;
                            static const char kSpice[] = "<T>0f";
                            uint32_t r = seed >> 16;
                            d += r % 4 == 0 ? kSpice[r % 5] : char(r >> 8);
                        }
                    } else {
                        d = j % 4 == 1 ? Request(uint8_t(t), ++seq, 0x6a, 3)
                                       : BoardVersionRequest(uint8_t(t), ++seq);
                    }
                    p.Send(d);
                    sent++;
                }
                next += std::chrono::milliseconds(kRoundMs);
                std::this_thread::sleep_until(next);
            }
        });
    }

    UdpPeer good;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    long rss_before = 0;
    Clock::time_point t_before = Clock::now();
    int missed = 0;
    const int kQuestions = 200;
    for (int k = 0; k < kQuestions; k++) {
        /* The first quarter touches every page the flood can reach. */
        if (k == kQuestions / 4) {
            rss_before = sim_.RssKb();
            t_before = Clock::now();
        }
        uint8_t seq = uint8_t(k);
        ASSERT_TRUE(good.Send(BoardVersionRequest(9, seq)));
        std::string want = BoardVersionAnswer(9, seq), got;
        Clock::time_point t0 = Clock::now();
        while (got != want && MsBetween(t0, Clock::now()) < 2000) got = good.Recv(2000);
        if (got != want) missed++;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    stop = true;
    for (std::thread &t : threads) t.join();
    long rss_after = sim_.RssKb();
    long background = long(quiet_kb_per_ms * MsBetween(t_before, Clock::now()));

    EXPECT_EQ(missed, 0) << "of " << kQuestions;
    EXPECT_TRUE(sim_.Running());
    /* No heap after start-up: a leak would show within the flood. */
#if defined(__SANITIZE_THREAD__)
    const long kGrowthKb = 4096; /* the race detector's own history grows */
#else
    const long kGrowthKb = 1024;
#endif
    EXPECT_LT(rss_after - rss_before - std::max(background, 0L), kGrowthKb)
        << rss_before << " kB -> " << rss_after << " kB, " << background << " kB of it the board's";
    std::string log = sim_.Log();
    EXPECT_EQ(log.find("AddressSanitizer"), std::string::npos);
    EXPECT_EQ(log.find("runtime error"), std::string::npos);
    printf("flood: %ld datagrams from %zu peers; rss %ld kB -> %ld kB (%ld kB the board's own)\n",
           sent.load(), flood.size(), rss_before, rss_after, background);
}
