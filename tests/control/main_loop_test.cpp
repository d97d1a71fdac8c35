/*
 * The main loop's wait: requests that arrive while a turn waits are served
 * when they arrive, and the turns keep their length, so everything else in
 * them keeps its rhythm; a peer whose requests keep coming while they are
 * handled does not hold the other peers off. Arrivals are board events on
 * the virtual clock, handed over as a receive thread hands them.
 */
#include "app/startup.h"
#include "core/loop_wake.h"
#include "core/sys_time.h"
#include "sim/sim.h"
#include "tests/control/command_fixture.h"

#include <vector>

namespace {

struct Arrival {
    uint64_t handle;
    std::string bytes;
};

void arrive(void *arg) {
    const Arrival *a = static_cast<const Arrival *>(arg);
    IsrReceiveBuffer(CHANNEL_UDP, a->handle, reinterpret_cast<const uint8_t *>(a->bytes.data()),
                     uint32_t(a->bytes.size()));
}

/* Arrives, and arrives again every 500 us while `left` lasts. */
struct Stream {
    Arrival arrival;
    int left;
};

void keepArriving(void *arg) {
    Stream *s = static_cast<Stream *>(arg);
    arrive(&s->arrival);
    if (--s->left > 0) sim_schedule(sim_now_us() + 500, keepArriving, s);
}

class MainLoopTest : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        LoopWake_Init();
    }

    /* Turns run until `us` of board time have passed; their number. */
    static int TurnsFor(uint64_t us) {
        const uint64_t t0 = sim_now_us();
        int turns = 0;
        for (; sim_now_us() - t0 < us; turns++) Sys_MainLoopTurn();
        return turns;
    }
};

TEST_F(MainLoopTest, ARequestArrivingDuringTheWaitIsServedThenAndTheTurnKeepsItsLength) {
    UdpPeer peer;
    Sys_MainLoopTurn(); /* the first turn's one-time work is behind us */
    const uint64_t t0 = sim_now_us();
    Sys_MainLoopTurn();
    const uint64_t quiet = sim_now_us() - t0;
    ASSERT_GE(quiet, 5000u);

    /* Two requests, 1 and 3 ms into the next turn's wait. */
    Arrival first{peer.handle(), Request(0, 1, 0x68, 1)};
    Arrival second{peer.handle(), Request(0, 2, 0x68, 1)};
    const uint64_t t1 = sim_now_us();
    const uint32_t tick1 = Sys_GetTickMs();
    sim_schedule(t1 + quiet - 4000, arrive, &first);
    sim_schedule(t1 + quiet - 2000, arrive, &second);
    Sys_MainLoopTurn();
    EXPECT_EQ(sim_now_us() - t1, quiet) << "woken twice, the turn still ends on time";
    EXPECT_EQ(peer.Recv(50), Answer(0, 1, 0x68, 1, 0x41, 2, 1));
    EXPECT_EQ(peer.Recv(50), Answer(0, 2, 0x68, 1, 0x41, 2, 1));
    /* The good frame's tick is the last arrival's, not the wait's end. */
    EXPECT_EQ(Control_GetChannelInfo(0).lastValidTick, tick1 + uint32_t((quiet - 2000) / 1000));
}

TEST_F(MainLoopTest, AStreamOfRequestsLeavesTheTurnsAsManyAsWithout) {
    UdpPeer peer;
    const int quiet = TurnsFor(200000);
    /* One request every 1100 us for the next 200 ms (as many answers as the
     * peer's socket holds), at every phase of the turn. */
    std::vector<Arrival> stream;
    for (int i = 0; i < 180; i++)
        stream.push_back({peer.handle(), Request(0, uint8_t(i), 0x68, 1)});
    const uint64_t t0 = sim_now_us();
    for (size_t i = 0; i < stream.size(); i++)
        sim_schedule(t0 + 300 + 1100 * i, arrive, &stream[i]);
    const int busy = TurnsFor(200000);
    EXPECT_NEAR(busy, quiet, 1) << "the periodic tasks, timers and panel poll keep their rhythm";
    size_t answered = 0;
    while (!peer.Recv(50).empty()) answered++;
    EXPECT_EQ(answered, stream.size());
}

TEST_F(MainLoopTest, FramesThatArriveWhileAChannelIsServedWaitForTheNextPoll) {
    /* Peer A asks for cuts, each taking a few ms, and its next cut comes
     * every 500 us; B's question waits in the next record. */
    const std::string cut = Request(0, 1, 120, 0, 3, 0, 0);
    Deliver(peer_, cut);
    UdpPeer b;
    Deliver(b, Request(1, 1, 0x68, 1));
    Stream more{{peer_.handle(), cut}, 20};
    sim_schedule(sim_now_us() + 500, keepArriving, &more);
    Poll();
    EXPECT_EQ(b.Recv(50), Answer(1, 1, 0x68, 1, 0x41, 2, 1)) << "not held behind A's later cuts";
    EXPECT_EQ(peer_.Drain(0).size(), 1u) << "only the cut that was waiting";
    EXPECT_GT(Control_GetChannelInfo(0).pending, 0u);
}

} // namespace
