/*
 * The take engine against the FPGA model: the register sequence of a take,
 * the worked step values, dip and soft border, cuts and quick takes, the
 * time-outs of a transition that does not end, routing in both modes, and
 * the effect keys.
 */
#include "tests/video/engine_fixture.h"

#include "audio/audio_mix.h"
#include "control/effects.h"
#include "core/fpga_regs.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "video/pvw_pgm.h"
#include "video/take.h"
#include "video/take_effects.h"

#include <cstring>

namespace {

// Runs takes against a model of the FPGA and judges them by the logged register writes, the
// simulated clock, the printed text and the settings records. A test fills the live preview and
// programme records, starts a take or one of its steps, then compares what the engine wrote with
// what the model and the records now hold. Where earlier writes must not count, Mark() comes
// before the call under test, because the write helpers look back to that mark. Printed text keeps
// growing across a test, so loops cut off the part that was there before. The three time-out lines
// are counted as substrings and must therefore equal the engine's text byte for byte.
const char kTimeout1[] = "---------------------------!!!!FPGA take time out---1111111111";
const char kTimeout2[] = "---------------------------!!!!FPGA take time out---22222222222";
const char kTimeout3[] = "---------------------------!!!!FPGA take end time out---33333333333";

// Each search resumes one character after the last hit, so overlapping matches would count too.
// The time-out lines differ in their tails, so one is never counted as another. The needle must
// not be empty, as an empty one matches at every position.
size_t Count(const std::string &hay, const std::string &needle) {
    size_t n = 0;
    for (size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) n++;
    return n;
}

// The range test relies on the numeric order of the addresses from FPGA_REG_TRANS_CTRL to
// FPGA_REG_EFFECT_WIN_H, both included. Renumbering a register into or out of that range changes
// what the exact sequence comparison sees.
bool IsTransitionReg(uint16_t a) {
    return a == FPGA_REG_DIP_COLOR || (a >= FPGA_REG_TRANS_CTRL && a <= FPGA_REG_EFFECT_WIN_H);
}

} // namespace

class TakeTest : public EngineTest {
  protected:
    // Both accessors give the live records the engine works on, so writing through them is the
    // setup, and reading them again after a take shows what the engine changed.
    UserSetting *U() { return GetUserSetting(); }
    ViewSetting *V() { return GetViewSetting(); }

    /* The last value written to a register since the mark, or -1. */
    int64_t Last(uint16_t addr) {
        std::vector<uint32_t> v = ValuesOf(addr);
        return v.empty() ? -1 : int64_t(v.back());
    }
    // Keeps the order of the writes, so comparing the result checks order, values and the absence
    // of extra writes in one step.
    std::vector<std::pair<uint16_t, uint32_t>> TransitionWrites() {
        std::vector<std::pair<uint16_t, uint32_t>> out;
        for (auto &p : Pairs())
            if (IsTransitionReg(p.first)) out.push_back(p);
        return out;
    }
    // The routing code sits in bits 8 to 11 of the control register: a value of 6 << 8 reads back
    // as 6. This reads the model's present state, not the log, so Mark() has no effect on it.
    uint32_t Routing() { return (fpga_model_peek(FPGA_REG_TRANS_CTRL) >> 8) & 0xF; }
    uint32_t PingPong() { return (fpga_model_peek(FPGA_REG_TRANS_STATUS) >> 1) & 1; }
};

// The two buses start with different sources and different selected layers; with equal values an
// exchange could not be told from doing nothing.
TEST_F(TakeTest, AMixTakeWritesItsSequenceWaitsForDoneAndExchangesTheBuses) {
    /* Factory settings: mix, 1000 ms, 1920x1080 at 60 Hz, preview mode. */
    V()->pvwLayer[0].source = 2;
    U()->pgmLayer[0].source = 3;
    V()->selectedLayer = 1;
    U()->pgmSelectedLayer = 0;
    uint32_t start = Sys_GetTickMs();
    // The mix must not be marked dirty beforehand, or the check after the take would pass whatever
    // the take did.
    ASSERT_FALSE(Audio_IsDirty());

    EXPECT_EQ(Live_Take(TAKE_AUTO), 1);

    using P = std::pair<uint16_t, uint32_t>;
    // The effect, its step and its window are loaded before the strobe goes to 1, so the
    // transition starts with complete parameters. The strobe returns to 0 before the routing is
    // written. No wipe step appears, because a mix does not load one.
    std::vector<P> expected = {
        {FPGA_REG_SOFT_BORDER_A, 0},   {FPGA_REG_DIP_COLOR, 0},       {FPGA_REG_EFFECT, 5},
        {FPGA_REG_MIX_STEP, 20},       {FPGA_REG_EFFECT_WIN_X, 0},    {FPGA_REG_EFFECT_WIN_Y, 0},
        {FPGA_REG_EFFECT_WIN_W, 1920}, {FPGA_REG_EFFECT_WIN_H, 1080}, {FPGA_REG_TRANS_CTRL, 1},
        {FPGA_REG_TRANS_CTRL, 0},      {FPGA_REG_TRANS_CTRL, 6 << 8},
    };
    EXPECT_EQ(TransitionWrites(), expected);

    /* The model ends a 20-step mix after 52 frames (867 ms); the engine
     * sleeps 600 ms, then polls every 5 ms. */
    std::vector<FpgaWrite> w = Writes();
    // The final routing write goes to the same register, but its value 6 << 8 matches neither
    // test, so the two times stay those of the strobe going on and off.
    uint32_t strobeOn = 0, strobeOff = 0;
    for (const FpgaWrite &x : w) {
        if (x.addr != FPGA_REG_TRANS_CTRL) continue;
        if (x.value == 1) strobeOn = x.tick_ms;
        if (x.value == 0) strobeOff = x.tick_ms;
    }
    // The mix needs 1024 / 20 = 51.2, so 52 frames, or 867 ms. After the 600 ms sleep, 54 polls of
    // 5 ms reach 870 ms, the first poll past the end. The upper limit leaves room for little more
    // than that one poll.
    EXPECT_GE(strobeOff - strobeOn, 867u);
    EXPECT_LE(strobeOff - strobeOn, 873u);
    // The take returns when the FPGA reports the end and does not sit out the full 1000 ms effect
    // time.
    EXPECT_LT(Sys_GetTickMs() - start, 1000u);

    std::string out = Output();
    EXPECT_NE(out.find(">>TakePreviewToProgram>>\r\n"), std::string::npos);
    EXPECT_NE(out.find("checkFpgaLayerStable=1\r\n"), std::string::npos);
    EXPECT_NE(out.find("take effectmode=5,effectTime=1000\r\n"), std::string::npos);
    EXPECT_NE(out.find("SetupEffectSwitchMode=5\r\n"), std::string::npos);
    EXPECT_EQ(Count(out, "time out"), 0u) << out;

    /* The buses follow the FPGA: exchanged, with the selections. */
    EXPECT_EQ(V()->pvwLayer[0].source, 3);
    EXPECT_EQ(U()->pgmLayer[0].source, 2);
    EXPECT_EQ(V()->selectedLayer, 0);
    EXPECT_EQ(U()->pgmSelectedLayer, 1);
    EXPECT_EQ(PingPong(), 1u);
    EXPECT_EQ(U()->pingPong, 1);
    EXPECT_TRUE(Audio_IsDirty()) << "the mix follows the new programme";

    /* 50 ms later the selected layer is reported to both listeners. */
    Sys_DelayMs(49);
    Timer_Poll();
    EXPECT_FALSE(Heard("notify 3 117 27 0 0 0"));
    Sys_DelayMs(1);
    Timer_Poll();
    EXPECT_TRUE(Heard("notify 3 117 27 0 0 0"));
}

// The mix step is 1228800 / rate / ms, cut to a whole number and held at 1023: 1228800 / 50 / 1000
// = 24.576 gives 24, and 9 ms at 60 Hz gives 2275, so 1023. Wipe steps fit the travel divided by
// the frames and rounded up: 1280 pixels over 120 frames is 10.7, so 11. Ten milliseconds hold no
// whole frame at 60 Hz, and the wipe then gets the top step.
TEST_F(TakeTest, StepRatesFollowTimeRateAndTravel) {
    struct Case {
        const char *what;
        uint8_t effect;
        uint32_t ms;
        uint8_t format; /* output format */
        uint16_t w, h;
        int64_t effectReg, mix, wipeH, wipeV;
    } cases[] = {
        {"mix 1000 ms at 60 Hz", 5, 1000, 10, 1920, 1080, 5, 20, -1, -1},
        {"mix 1000 ms at 50 Hz", 5, 1000, 12, 1920, 1080, 5, 24, -1, -1},
        {"mix 3000 ms at 60 Hz", 5, 3000, 10, 1920, 1080, 5, 6, -1, -1},
        {"mix 20 s is one step a frame", 5, 20000, 10, 1920, 1080, 5, 1, -1, -1},
        {"wipe 13: quarter width, full height", 13, 1000, 10, 1920, 1080, 13, -1, 8, 18},
        {"wipe 1: halves", 1, 1000, 10, 1920, 1080, 1, -1, 16, 9},
        {"wipe 15: radius of the half diagonal", 15, 1000, 10, 1920, 1080, 15, -1, 19, 19},
        {"wipe 2: whole width and height", 2, 2000, 10, 1280, 720, 2, -1, 11, 6},
        {"wipe shorter than a frame", 2, 10, 10, 1920, 1080, 2, -1, 1023, 1023},
        {"9 ms is always a mix", 13, 9, 10, 1920, 1080, 5, 1023, -1, -1},
        {"0 ms counts as 1 ms", 2, 0, 10, 1920, 1080, 5, 1023, -1, -1},
    };
    for (const Case &c : cases) {
        // Each case sets effect, time, format and size afresh, so nothing carries over from the
        // one before it.
        U()->effectMode = c.effect;
        U()->output[0].transitionTime = c.ms;
        U()->output[0].timing.format = c.format;
        SetOutputSize(c.w, c.h);
        // A fresh mark makes the -1 columns meaningful: a mix must leave the wipe steps unwritten,
        // and a wipe the mix step, in this very case.
        Mark();
        setupTakeEffect();
        EXPECT_EQ(Last(FPGA_REG_EFFECT), c.effectReg) << c.what;
        EXPECT_EQ(Last(FPGA_REG_MIX_STEP), c.mix) << c.what;
        EXPECT_EQ(Last(FPGA_REG_WIPE_STEP_H), c.wipeH) << c.what;
        EXPECT_EQ(Last(FPGA_REG_WIPE_STEP_V), c.wipeV) << c.what;
        EXPECT_EQ(Last(FPGA_REG_EFFECT_WIN_W), c.w) << c.what;
        EXPECT_EQ(Last(FPGA_REG_EFFECT_WIN_H), c.h) << c.what;
    }
}

// In the soft border rows the border register holds 32768 plus the width: 300 gives 33068, and
// 65535 gives 98303, which needs more than 16 bits. The second border value falls as the width
// grows, from 870 to 4, and is 0 for width 0. The wipe step stays 50 for all three widths, so
// softness does not change the speed. The last row shows that dip and border are written as 0 and
// not left from an earlier effect.
TEST_F(TakeTest, DipAndSoftBorderLoadTheirExtraRegisters) {
    struct Case {
        const char *what;
        uint8_t effect;
        uint16_t softBorder;
        int64_t effectReg, dip, border, borderRate, wipe;
    } cases[] = {
        {"dip runs as a mix through the dip colour", 19, 300, 5, 0x800FF3FC, 0, -1, -1},
        {"soft border 17, width 300", 17, 300, 17, 0, 33068, 870, 50},
        {"soft border 18, width 0", 18, 0, 18, 0, 32768, 0, 50},
        {"soft border 17, widest", 17, 65535, 17, 0, 98303, 4, 50},
        {"a wipe clears dip and border", 3, 300, 3, 0, 0, -1, 32},
    };
    for (const Case &c : cases) {
        U()->effectMode = c.effect;
        U()->softBorder = c.softBorder;
        Mark();
        setupTakeEffect();
        EXPECT_EQ(Last(FPGA_REG_EFFECT), c.effectReg) << c.what;
        EXPECT_EQ(Last(FPGA_REG_DIP_COLOR), c.dip) << c.what;
        EXPECT_EQ(Last(FPGA_REG_SOFT_BORDER_A), c.border) << c.what;
        EXPECT_EQ(Last(FPGA_REG_SOFT_BORDER_B), c.borderRate) << c.what;
        EXPECT_EQ(Last(FPGA_REG_WIPE_STEP_H), c.wipe) << c.what;
    }
    /* The dip is a mix: its step is the mix step. */
    U()->effectMode = 19;
    Mark();
    setupTakeEffect();
    EXPECT_EQ(Last(FPGA_REG_MIX_STEP), 20);
    /* A dip too short for its own effect still gets the dip colour. */
    U()->output[0].transitionTime = 5;
    Mark();
    setupTakeEffect();
    EXPECT_EQ(Last(FPGA_REG_DIP_COLOR), 0x800FF3FC);
}

// The four rows use 1 ms for a cut, by type or by effect, and 5 ms for a quick take. The printed
// line keeps the chosen effect number, while the register receives 5, the mix that replaces very
// short effects.
TEST_F(TakeTest, CutsAndQuickTakesRunShortTransitionsAndKeepTheTime) {
    struct Case {
        const char *what;
        uint8_t effect;
        int (*take)(uint8_t);
        uint8_t type;
        const char *line;
    } cases[] = {
        {"cut by type", 13, Live_Take, TAKE_CUT, "take effectmode=13,effectTime=1\r\n"},
        {"cut as the current effect", 4, Live_Take, TAKE_AUTO,
         "take effectmode=4,effectTime=1\r\n"},
        {"quick take", 13, Live_QuickTake, TAKE_AUTO, "take effectmode=13,effectTime=5\r\n"},
        {"quick cut", 2, Live_QuickTake, TAKE_CUT, "take effectmode=2,effectTime=1\r\n"},
    };
    for (const Case &c : cases) {
        U()->effectMode = c.effect;
        U()->output[0].transitionTime = 1000;
        std::string before = Output();
        uint32_t start = Sys_GetTickMs();
        Mark();
        EXPECT_EQ(c.take(c.type), 1) << c.what;
        // Only the text printed by this take is kept; otherwise the time-out counts would add up
        // from case to case.
        std::string out = Output().substr(before.size());
        /* A very short transition is a mix at the top step. */
        EXPECT_EQ(Last(FPGA_REG_EFFECT), 5) << c.what;
        EXPECT_EQ(Last(FPGA_REG_MIX_STEP), 1023) << c.what;
        EXPECT_NE(out.find(c.line), std::string::npos) << c.what << "\n" << out;
        /* The FPGA needs two frames: the first wait times out, the late
         * poll finds the end. */
        EXPECT_EQ(Count(out, kTimeout1), 1u) << c.what;
        EXPECT_EQ(Count(out, kTimeout2), 0u) << c.what;
        EXPECT_EQ(Count(out, kTimeout3), 0u) << c.what;
        EXPECT_LT(Sys_GetTickMs() - start, 100u) << c.what;
        // The short time applies to this one take. The stored 1000 ms must still be there
        // afterwards, or the next normal take would run as a cut.
        EXPECT_EQ(U()->output[0].transitionTime, 1000u) << c.what;
    }
}

// A take must always return, even when the FPGA never reports the end. It then returns 1 as usual,
// and the printed lines are the trace of the failure.
TEST_F(TakeTest, ATransitionThatNeverEndsTimesOutAndTheTakeCompletes) {
    fpga_model_set_take(FpgaTakeMode::Never);
    V()->pvwLayer[0].source = 2;
    U()->pgmLayer[0].source = 3;
    uint32_t start = Sys_GetTickMs();
    EXPECT_EQ(Live_Take(TAKE_AUTO), 1);
    uint32_t took = Sys_GetTickMs() - start;
    std::string out = Output();
    EXPECT_EQ(Count(out, kTimeout1), 1u);
    EXPECT_EQ(Count(out, kTimeout2), 1u);
    EXPECT_EQ(Count(out, kTimeout3), 1u);
    // The order of the lines matters as well as their number, since each belongs to a later wait
    // than the one before.
    EXPECT_LT(out.find(kTimeout1), out.find(kTimeout2));
    EXPECT_LT(out.find(kTimeout2), out.find(kTimeout3));
    /* 600 ms asleep, 1000 ms polled, 300 ms late, 50 ms after the strobe. */
    EXPECT_GE(took, 1950u);
    EXPECT_LE(took, 1990u);
    /* Routing and records as if done; the ping-pong bit did not move. */
    EXPECT_EQ(Routing(), 6u);
    EXPECT_EQ(fpga_model_peek(FPGA_REG_TRANS_CTRL) & 1, 0u);
    EXPECT_EQ(V()->pvwLayer[0].source, 3);
    EXPECT_EQ(U()->pgmLayer[0].source, 2);
    // The recorded bit follows the hardware, not the number of takes. The sources are exchanged,
    // yet the record stays 0 because the model never toggled.
    EXPECT_EQ(U()->pingPong, 0);
}

// The waits end about 1600, 1900 and 1950 ms after the start, and each row puts the end into a
// different span. An end at 1800 ms misses the first wait and is found in the second, so one line
// is printed; at 2100 ms all three have run out.
TEST_F(TakeTest, DoneArrivingLateIsFoundByTheNextPoll) {
    struct Case {
        const char *what;
        uint32_t doneMs;
        size_t t1, t2, t3;
    } cases[] = {
        {"within the transition time", 1500, 0, 0, 0},
        {"within the late 300 ms", 1800, 1, 0, 0},
        {"within the last 50 ms", 1930, 1, 1, 0},
        {"never within the waits", 2100, 1, 1, 1},
    };
    for (const Case &c : cases) {
        fpga_model_set_take(FpgaTakeMode::Fixed, c.doneMs);
        std::string before = Output();
        EXPECT_EQ(Live_Take(TAKE_AUTO), 1) << c.what;
        std::string out = Output().substr(before.size());
        EXPECT_EQ(Count(out, kTimeout1), c.t1) << c.what;
        EXPECT_EQ(Count(out, kTimeout2), c.t2) << c.what;
        EXPECT_EQ(Count(out, kTimeout3), c.t3) << c.what;
        Sys_DelayMs(300); /* let a transition still running end */
    }
}

// A layer that is busy for a while still leads to 1, while one that stays busy makes the check
// give up with 0. The take goes on in either case.
TEST_F(TakeTest, BusyLayersDelayTheTakeButDoNotStopIt) {
    fpga_model_set_busy(9, 3);
    EXPECT_EQ(checkFpgaLayerStable(), 1);
    EXPECT_NE(Output().find("checkFpgaLayerStable=1\r\n"), std::string::npos);

    fpga_model_set_busy(0, -1);
    uint32_t start = Sys_GetTickMs();
    EXPECT_EQ(checkFpgaLayerStable(), 0);
    /* Ten passes that each end at the first layer, 10 ms after each. */
    EXPECT_GE(Sys_GetTickMs() - start, 100u);
    EXPECT_NE(Output().find("checkFpgaLayerStable=0\r\n"), std::string::npos);
    // Layer 0 is still set busy here, so this take runs with the stability check failing and must
    // still complete its transition.
    EXPECT_EQ(Live_Take(TAKE_AUTO), 1);
    EXPECT_EQ(PingPong(), 1u);
}

// Outside preview mode the two routing codes 14 and 2 change places with the ping-pong bit. With
// the bit at 0 a take routes 14 and an apply 2; with the bit at 1 it is the reverse.
TEST_F(TakeTest, RoutingFollowsModeAndPingPong) {
    /* Preview mode: 6 for both moments. */
    setTakeRouting();
    EXPECT_EQ(Routing(), 6u);
    setApplyRouting();
    EXPECT_EQ(Routing(), 6u);

    U()->previewMode = 0;
    struct Case {
        uint32_t pingPong, afterTake, afterApply;
    } cases[] = {{0, 14, 2}, {1, 2, 14}};
    for (const Case &c : cases) {
        // A transition is the way to toggle the bit, so it runs only when the model is not yet in
        // the wanted state. The assertion stops the test if that did not work, as the expected
        // codes would then belong to the other row.
        if (PingPong() != c.pingPong) RunTransition();
        ASSERT_EQ(PingPong(), c.pingPong);
        setTakeRouting();
        EXPECT_EQ(Routing(), c.afterTake) << c.pingPong;
        setApplyRouting();
        EXPECT_EQ(Routing(), c.afterApply) << c.pingPong;
    }
}

// The preview keeps source 2 while the programme takes it over, so the old programme source 3 is
// gone from both. In preview mode the same start would have exchanged them.
TEST_F(TakeTest, DirectModeCopiesThePreviewOverTheProgramme) {
    U()->previewMode = 0;
    V()->pvwLayer[0].source = 2;
    U()->pgmLayer[0].source = 3;
    EXPECT_EQ(Live_Take(TAKE_AUTO), 1);
    EXPECT_EQ(V()->pvwLayer[0].source, 2);
    EXPECT_EQ(U()->pgmLayer[0].source, 2);
    /* The bit toggled to 1 with the transition: routing 2. */
    EXPECT_EQ(PingPong(), 1u);
    EXPECT_EQ(Routing(), 2u);
}

// An unknown type must return before anything is touched: no register write, not even the opening
// line of a take in the output.
TEST_F(TakeTest, OtherTakeTypesDoNothing) {
    for (uint8_t type : {2, 4, 255}) {
        Mark();
        EXPECT_EQ(Live_Take(type), 0) << int(type);
        EXPECT_EQ(Live_QuickTake(type), 0) << int(type);
        EXPECT_TRUE(Writes().empty()) << int(type);
    }
    EXPECT_EQ(Output().find(">>TakePreviewToProgram>>"), std::string::npos);
}

// No effect is loaded and the strobe is not left set. The preview is also copied into the stored
// user view, and the audio is marked dirty although the programme source did not change.
TEST_F(TakeTest, ApplyProgramsThePreviewWithoutATransition) {
    V()->pvwLayer[0].source = 2;
    U()->pgmLayer[0].source = 3;
    EXPECT_EQ(Live_Take(TAKE_APPLY), 1);
    EXPECT_EQ(Last(FPGA_REG_EFFECT), -1);
    EXPECT_EQ(fpga_model_peek(FPGA_REG_TRANS_CTRL) & 1, 0u);
    EXPECT_EQ(Routing(), 6u);
    EXPECT_EQ(V()->pvwLayer[0].source, 2) << "nothing exchanged";
    EXPECT_EQ(U()->pgmLayer[0].source, 3);
    EXPECT_EQ(U()->userView.pvwLayer[0].source, 2) << "view stored";
    EXPECT_TRUE(Audio_IsDirty());
    EXPECT_NE(Output().find("checkFpgaLayerStable=1"), std::string::npos);
}

TEST_F(TakeTest, EffectKeysAboveThreeAreRefusedAndLeaveTheRecordWhole) {
    /* Factory keys: mix, wipe 2, dip, soft border 17. */
    for (uint8_t k = 0; k < 4; k++) EXPECT_EQ(Live_GetKeyEffect(k), uint8_t("\x05\x02\x13\x11"[k]));
    EXPECT_EQ(Live_SetKeyEffect(3, 19), 1); /* link number 19 is mode 20 */
    EXPECT_EQ(Live_GetKeyEffect(3), 20);
    EXPECT_EQ(U()->effectMode, 20);
    EXPECT_EQ(Last(FPGA_REG_EFFECT), 20) << "loaded at once";

    // The record is copied and compared as raw bytes, so a stray write is noticed wherever in the
    // structure it lands.
    UserSetting before;
    memcpy(&before, U(), sizeof before);
    for (uint8_t k : {4, 7, 8, 255}) {
        EXPECT_EQ(Live_SetKeyEffect(k, 1), 0) << int(k);
        EXPECT_EQ(Live_GetKeyEffect(k), 0) << int(k);
    }
    EXPECT_EQ(memcmp(&before, U(), sizeof before), 0);
    // The comparison above proves only that nothing changed. This one also pins the end marker to
    // its proper value.
    EXPECT_EQ(U()->tailMarker, USER_SETTING_TAIL_MARKER);
}

// The stored time is read when the effect is set up, so a new time takes hold at the next setup.
TEST_F(TakeTest, EffectTimeIsStored) {
    Live_SetEffectTime(2500);
    EXPECT_EQ(U()->output[0].transitionTime, 2500u);
    Mark();
    setupTakeEffect();
    EXPECT_EQ(Last(FPGA_REG_MIX_STEP), 8); /* 1228800 / 60 / 2500 */
}
