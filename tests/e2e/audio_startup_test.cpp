/*
 * The audio mixer's power-on set-up in the real mixcore-sim process: the
 * output ports routed to their buses, the channel factors written, the
 * buses silent until the first re-apply, and the three analog codec gains
 * sent to the codec driver with the descriptor closed again.
 */
#include "tests/e2e/e2e_fixture.h"

#include <cstring>
#include <string>
#include <unistd.h>

namespace {

class AudioE2E : public E2ETest {
  protected:
    unsigned long Reg(unsigned addr) {
        std::string v = WorldField(sim_.World("fpga rd " + std::to_string(addr)), "value");
        return v.empty() ? 0xDEADBEEFul : std::stoul(v, nullptr, 16);
    }
};

TEST_F(AudioE2E, PowerOnRoutesThePortsAndSetsTheCodecGains) {
    /* Factory presets of audio board 0: 0x00, 0x9F (sent as 0xE0), 0x00. */
    std::string gain = sim_.World("gain");
    EXPECT_EQ(WorldField(gain, "requests"), "3") << gain;
    EXPECT_EQ(WorldField(gain, "ch1"), "0x00") << gain;
    EXPECT_EQ(WorldField(gain, "ch2"), "0xe0") << gain;
    EXPECT_EQ(WorldField(gain, "ch3"), "0x00") << gain;
    EXPECT_EQ(WorldField(gain, "open"), "0") << gain;

    /* Ports 1, 3 and 5 take bus 1; the others bus 0 (monitor 0). */
    EXPECT_EQ(Reg(37), 0x441ul);
    /* The first detection pass sets every input to "no signal", and that
     * input reaction re-applies the mixes of buses 0 and 1; bus 2 stays
     * silent until the first re-apply of its own. */
    ASSERT_TRUE(sim_.WaitLog("HDMI IN port=4", 3000));
    for (unsigned b = 0; b < 2; b++) EXPECT_EQ(Reg(((10 + b) << 8) + 38), 128ul) << b;
    EXPECT_EQ(Reg((12 << 8) + 38), 0ul);
    EXPECT_EQ(Reg((1 << 8) + 38), 128ul); /* factory volume 50, on */
    EXPECT_EQ(Reg(38), 6ul | 7ul << 8);   /* delay port sources */
    EXPECT_NE(sim_.Log().find("--Audio_SetChannelFactor--output=0x100,Volume=128\r\n"),
              std::string::npos);
}

/* After a take the next audio poll re-applies the mix: the FPGA model sees
 * the mix register written after the transition ended. (The 100 ms bound is
 * shown on the virtual clock by the mixer's unit tests.) */
TEST_F(AudioE2E, ATakeReappliesTheMixAfterTheTransitionEnds) {
    UdpPeer peer;
    ASSERT_TRUE(peer.ok());
    std::string seq_answer = sim_.World("log");
    uint64_t since = 0;
    size_t at = seq_answer.rfind("entry=");
    if (at != std::string::npos) since = std::stoull(seq_answer.substr(at + 6));
    ASSERT_TRUE(peer.Send(Request(0, 1, 0x78, 0, 0, 0, 9)));
    EXPECT_EQ(peer.Recv(3000), Answer(0, 1, 0x78, 0, 0, 0, 0));
    ASSERT_TRUE(sim_.WaitLog("--Audio_MixChannels--", 1000, 0));

    /* The end of the transition, then the first mix write after it. */
    long end_tick = -1, mix_tick = -1;
    for (int tries = 0; tries < 50 && mix_tick < 0; tries++) {
        std::string log = sim_.World("fpga log since " + std::to_string(since));
        size_t p = log.find("transition end at tick ");
        if (p != std::string::npos) {
            end_tick = std::stol(log.substr(p + strlen("transition end at tick ")));
            size_t w = log.find(" fpga wr 0x0027 ", p);
            if (w != std::string::npos) {
                size_t wl = log.rfind("entry=", w);
                mix_tick = std::stol(log.substr(log.find(' ', wl) + 1));
            }
        }
        if (mix_tick < 0) usleep(20000);
    }
    ASSERT_GE(end_tick, 0) << "the take ran a transition";
    ASSERT_GE(mix_tick, 0) << "the mix was re-applied after the take";
    EXPECT_GE(mix_tick, end_tick);
    RecordProperty("mix_reapplied_ms_after_transition_end", int(mix_tick - end_tick));
    printf("mix re-applied %ld ms after the transition ended\n", mix_tick - end_tick);
}

} // namespace
