/*
 * The T-bar, fade to black and the chroma key end to end: the board's
 * panel-controller model moves the T-bar, UDP peers send the fade and the
 * panel's chroma key, and the FPGA model's registers and write log show
 * what mixcore did.
 */
#include "tests/e2e/e2e_fixture.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr uint8_t kPanel = 34, kWindow = 117, kSwitch = 120;
constexpr unsigned kManualMix = 0x016, kTransCtrl = 0x010, kFtb0 = 0x009, kFtb1 = 0x00A;

void SleepMs(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

class TbarE2E : public PeerE2ETest {
  protected:
    TbarE2E() { options_.own_serial = false; } /* the board's model plays the panel */

    /* A world request that must succeed; the log position it answers. */
    unsigned long World(const std::string &line) {
        std::string a = sim_.World(line);
        EXPECT_NE(a.find("ok"), std::string::npos) << line << ": " << a;
        size_t at = a.find("seq=");
        return at == std::string::npos ? 0 : std::stoul(a.substr(at + 4));
    }
    std::vector<FpgaLogWrite> WritesTo(unsigned addr, unsigned long since) {
        std::vector<FpgaLogWrite> out;
        for (const FpgaLogWrite &w :
             FpgaWritesOf(sim_.World("fpga log since " + std::to_string(since))))
            if (w.addr == addr) out.push_back(w);
        return out;
    }
    uint8_t PvwSource() {
        std::string a = AskAndWait(Request(0, 0, kWindow, 3, 0));
        return a.size() == 19 ? uint8_t(std::stoul(a.substr(12, 2), nullptr, 16)) : 255;
    }
    /* A grab, a sweep to `to` over `ms`, `back` (if any) over `ms`, then
     * the release, each step waited for in mixcore's log. *mark: the log
     * position before the grab. */
    void Move(int to, int back, int ms, unsigned long *mark) {
        size_t from = sim_.LogSize();
        *mark = World("tbar grab");
        ASSERT_TRUE(sim_.WaitLog("SetManualTakeStart", 2000, from));
        World("tbar " + std::to_string(to) + " " + std::to_string(ms));
        ASSERT_TRUE(sim_.WaitLog("SetManualAlpha--value=" + std::to_string(to), 3000, from));
        if (back >= 0) {
            World("tbar " + std::to_string(back) + " " + std::to_string(ms));
            ASSERT_TRUE(sim_.WaitLog("SetManualAlpha--value=" + std::to_string(back), 3000, from));
        }
        SleepMs(700); /* the ramp catches up */
        World("tbar release");
        ASSERT_TRUE(sim_.WaitLog("exit tbar finished", 3000, from)) << LogTail();
        /* Answered once the main loop has finished the release. */
        EXPECT_EQ(AskAndWait(Request(0, 0, kWindow, 27, 0)).size(), 19u);
    }
    /* The chroma key of the panel (raw key 28 on main board 1), pressed
     * and released through the panel-event command. */
    void ChromaKey() {
        size_t from = sim_.LogSize();
        ASSERT_TRUE(Peer().Send(Request(0, 0, kPanel, 1, 28, 1, 0)));
        SleepMs(50); /* a press and its release in one turn would be one event */
        ASSERT_TRUE(Peer().Send(Request(0, 0, kPanel, 1, 28, 2, 0)));
        ASSERT_TRUE(sim_.WaitLog("-----finish Live_SetPipMode", 3000, from)) << LogTail();
        L1001().Drain(50);
        L1002().Drain(50);
    }
    uint8_t PipMode() {
        std::string a = AskAndWait(Request(0, 0, kWindow, 31, 0));
        return a.size() == 19 ? uint8_t(std::stoul(a.substr(12, 2), nullptr, 16)) : 255;
    }
    /* The chroma-key switch of preview window B's mixing layer. */
    uint32_t WindowBKey() {
        unsigned layer = (FpgaReg(0x011) & 2) ? 11 : 9;
        return FpgaReg(layer << 8 | 0x10);
    }
};

TEST_F(TbarE2E, TheBarRunsAManualMixThatFollowsTheRamp) {
    EXPECT_EQ(AskAndWait(Request(0, 1, kWindow, 2, 0, 2, 0)), Answer(0, 1, kWindow, 2, 0, 2, 0));
    EXPECT_EQ(AskAndWait(Request(0, 2, kWindow, 2, 0, 3, 1)), Answer(0, 2, kWindow, 2, 0, 3, 0));
    uint32_t pingPong = FpgaReg(0x011) & 2;
    unsigned long mark = 0;
    ASSERT_NO_FATAL_FAILURE(Move(1024, -1, 300, &mark));

    /* The level went up in steps, never back, and reached the end about
     * 200 ms after the last position: the smoothing ramp. */
    std::vector<FpgaLogWrite> level = WritesTo(kManualMix, mark);
    ASSERT_GE(level.size(), 20u) << sim_.World("fpga log since " + std::to_string(mark));
    EXPECT_EQ(level.front().value, 0u) << "the grab starts at 0";
    EXPECT_EQ(level.back().value, 1024u);
    for (size_t i = 1; i < level.size(); i++) EXPECT_GE(level[i].value, level[i - 1].value) << i;
    unsigned long reached = 0;
    for (const FpgaLogWrite &w : level)
        if (w.value == 1024 && !reached) reached = w.tick;
    EXPECT_GE(reached - level.front().tick, 300u + 150u);
    /* Manual mix on at the grab, off at the release. */
    bool on = false, off = false;
    for (const FpgaLogWrite &w : WritesTo(kTransCtrl, mark)) {
        if (w.value & 2) on = true;
        if (on && !(w.value & 6)) off = true;
    }
    EXPECT_TRUE(on && off);
    EXPECT_NE(FpgaReg(0x011) & 2, pingPong) << "the FPGA exchanged its layers";
    EXPECT_EQ(PvwSource(), 3) << "and the records followed: the buses are exchanged";

    /* Up to 600 and back to 30: the buses stay as they were. */
    World("tbar 0");
    pingPong = FpgaReg(0x011) & 2;
    ASSERT_NO_FATAL_FAILURE(Move(600, 30, 200, &mark));
    EXPECT_EQ(FpgaReg(0x011) & 2, pingPong);
    EXPECT_EQ(PvwSource(), 3);
    EXPECT_EQ(sim_.LogCount("exit tbar time out"), 0u);
}

TEST_F(TbarE2E, FadeToBlackOnOutputZeroRampsAndAnswersItsState) {
    unsigned long mark = 0; /* nothing else writes the fade levels */
    /* The fade and, at once, the question: it is answered after the ramp. */
    ASSERT_TRUE(Peer().Send(Request(0, 1, kSwitch, 16, 0, 1, 0)));
    ASSERT_TRUE(Peer().Send(Request(0, 2, kSwitch, 17, 0, 0, 0)));
    EXPECT_EQ(Peer().Recv(3000), Answer(0, 1, kSwitch, 16, 0, 1, 0)) << "acknowledged first";
    EXPECT_EQ(Peer().Recv(3000), Answer(0, 2, kSwitch, 17, 1, 0, 0));
    std::vector<FpgaLogWrite> up = WritesTo(kFtb0, mark);
    ASSERT_EQ(up.size(), 52u);
    for (size_t i = 0; i + 1 < up.size(); i++) EXPECT_EQ(up[i].value, 5u * (i + 1)) << i;
    EXPECT_EQ(up.back().value, 256u);
    EXPECT_GE(up.back().tick - up.front().tick, 100u);

    mark = up.back().seq + 1;
    EXPECT_EQ(AskAndWait(Request(0, 3, kSwitch, 16, 0, 0, 0)), Answer(0, 3, kSwitch, 16, 0, 0, 0));
    EXPECT_EQ(AskAndWait(Request(0, 4, kSwitch, 17, 0, 0, 0)), Answer(0, 4, kSwitch, 17, 0, 0, 0));
    std::vector<FpgaLogWrite> down = WritesTo(kFtb0, mark);
    ASSERT_EQ(down.size(), 52u);
    EXPECT_EQ(down.front().value, 251u);
    EXPECT_EQ(down[50].value, 1u);
    EXPECT_EQ(down.back().value, 0u);
    EXPECT_EQ(FpgaReg(kFtb0), 0u);
    EXPECT_TRUE(WritesTo(kFtb1, 0).empty()) << "output 1 was not touched";

    /* Output 2 has no fade: refused before anything is written. */
    EXPECT_EQ(AskAndWait(Request(0, 5, kSwitch, 16, 2, 1, 0)), Nak(0, 5, kSwitch));
}

TEST_F(TbarE2E, TheChromaKeySwitchesThePipModeAndBack) {
    /* The first chroma key after factory defaults: window B alone. */
    ChromaKey();
    EXPECT_EQ(PipMode(), 17);
    EXPECT_EQ(WindowBKey(), 1u);
    ChromaKey();
    EXPECT_EQ(PipMode(), 17) << "back to the mode it set";
    EXPECT_EQ(WindowBKey(), 0u);

    /* From window A alone, the key shows both; off, A alone again. */
    EXPECT_EQ(AskAndWait(Request(0, 1, kWindow, 30, 0, 16, 0)),
              Answer(0, 1, kWindow, 30, 0, 16, 0));
    ChromaKey();
    EXPECT_EQ(PipMode(), 18);
    EXPECT_EQ(WindowBKey(), 1u);
    ChromaKey();
    EXPECT_EQ(PipMode(), 16);
    EXPECT_EQ(WindowBKey(), 0u);
}
