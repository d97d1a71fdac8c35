/*
 * The T-bar's manual transition against the FPGA model: entering manual
 * mode with each kind of effect, the targets a position sets (the cut's
 * threshold among them), the ramp the main loop runs, the wipe positions,
 * and the release at either end, past its time-out and outside T-bar mode.
 */
#include "tests/video/engine_fixture.h"

#include "audio/audio_mix.h"
#include "core/fpga_regs.h"
#include "core/fpga_trans.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "video/tbar.h"

#include <algorithm>

// Moves a simulated T-bar and checks the registers, the ramp and the buses that follow from it.
// SetManualTakeStart() enters manual mode, SetManualAlpha() sets a target and a ramp time,
// repeated calls of Live_UpdateManualAlpha() carry the position there, and Live_ExitTbarMode()
// ends the transition. That order matters: without service turns the position does not move, and a
// release without a grab exchanges nothing. The bar's state outlives a release, so the table loops
// reset it or the manual mode before each case.
class TbarTest : public EngineTest {
  protected:
    UserSetting *U() { return GetUserSetting(); }
    ViewSetting *V() { return GetViewSetting(); }
    /* The main loop's ramp service for `ms`, one turn a millisecond. */
    void Service(uint32_t ms) {
        uint32_t start = Sys_GetTickMs();
        while (!Sys_IsElapsed(start, ms)) {
            Live_UpdateManualAlpha();
            Sys_DelayMs(1);
        }
    }
    int64_t Last(uint16_t addr) {
        std::vector<uint32_t> v = ValuesOf(addr);
        return v.empty() ? -1 : int64_t(v.back());
    }
    // The take strobe is part of the mask, so comparing the result with one manual bit also proves
    // that the strobe is off and the other manual mode is not set.
    uint32_t ManualBits() {
        return fpga_model_peek(FPGA_REG_TRANS_CTRL) &
               (FPGA_TRANS_TAKE_START | FPGA_TRANS_MANUAL_MIX | FPGA_TRANS_MANUAL_WIPE);
    }
    /* Preview window A on input 2, programme window A on input 3. */
    void DistinctSources() {
        V()->pvwLayer[0].source = 2;
        U()->pgmLayer[0].source = 3;
    }
    uint32_t PingPong() { return (fpga_model_peek(FPGA_REG_TRANS_STATUS) >> 1) & 1; }
    /* A fresh grab with the effect, then one position; Mark() between. */
    void GrabAndMove(uint8_t effect, uint32_t position) {
        Tbar_ResetState();
        U()->effectMode = effect;
        SetManualTakeStart();
        Mark();
        SetManualAlpha(position);
    }
    /* Whether the audio mix is due for a re-apply `ms` from now. */
    bool AudioDirtyAfter(uint32_t ms) {
        Sys_DelayMs(ms);
        Timer_Poll();
        return Audio_IsDirty();
    }
};

TEST_F(TbarTest, GrabbingEntersManualModeWithTheEffect) {
    struct Case {
        const char *what;
        uint8_t effect;
        int64_t effectReg;
        uint32_t manual;
        uint16_t positionReg; /* where position 0 is written */
        uint32_t minMs;
    } cases[] = {
        {"mix", 5, 5, FPGA_TRANS_MANUAL_MIX, FPGA_REG_MANUAL_MIX, 0},
        {"dip runs as a mix", 19, 5, FPGA_TRANS_MANUAL_MIX, FPGA_REG_MANUAL_MIX, 0},
        {"a cut runs as a mix and settles 50 ms", 4, 5, FPGA_TRANS_MANUAL_MIX, FPGA_REG_MANUAL_MIX,
         50},
        {"a wipe", 2, 2, FPGA_TRANS_MANUAL_WIPE, FPGA_REG_MANUAL_POS_H, 0},
    };
    for (const Case &c : cases) {
        // The loop grabs again without a release, so the manual bits of the previous case must be
        // cleared by hand, or a wipe after a mix could show both.
        FPGA_SetManualMode(0); /* as the last release left it */
        U()->effectMode = c.effect;
        Mark();
        uint32_t start = Sys_GetTickMs();
        EXPECT_EQ(SetManualTakeStart(), 1) << c.what;
        EXPECT_GE(Sys_GetTickMs() - start, c.minMs) << c.what;
        EXPECT_EQ(Live_IsManualTakeActive(), 1) << c.what;
        EXPECT_EQ(Last(FPGA_REG_EFFECT), c.effectReg) << c.what;
        EXPECT_EQ(ManualBits(), c.manual) << c.what << ": the take strobe is cleared";
        // Position 0 is written on entry, so the new transition starts from the beginning and not
        // from where the last one stopped.
        EXPECT_EQ(Last(c.positionReg), 0) << c.what;
        // The grab loads 40 for both steps whatever the effect. Steps that fit the distance come
        // with the first wipe position.
        EXPECT_EQ(Last(FPGA_REG_WIPE_STEP_H), 40) << c.what;
        EXPECT_EQ(Last(FPGA_REG_WIPE_STEP_V), 40) << c.what;
        EXPECT_EQ(Last(FPGA_REG_EFFECT_WIN_W), 1920) << c.what;
        EXPECT_EQ(Last(FPGA_REG_EFFECT_WIN_H), 1080) << c.what;
        EXPECT_EQ(Live_GetManualAlpha(), 0) << c.what;
    }
    EXPECT_NE(Output().find("SetManualTakeStart\r\n"), std::string::npos);
}

// Every entry point has to check the mode for itself, so all of them are called without a
// successful grab. The position is still printed, but it is not kept as a target.
TEST_F(TbarTest, OutsidePreviewModeTheBarDoesNothing) {
    U()->previewMode = 0;
    Mark();
    EXPECT_EQ(SetManualTakeStart(), 0);
    SetManualAlpha(600);
    Service(50);
    Live_ExitTbarMode();
    EXPECT_EQ(Live_IsManualTakeActive(), 0);
    EXPECT_EQ(Live_GetManualAlpha(), 0);
    EXPECT_TRUE(Writes().empty());
    EXPECT_NE(Output().find("SetManualAlpha--value=600\r\n"), std::string::npos);
    // 60 ms is past the 50 ms after which a release would otherwise re-apply the mix.
    EXPECT_FALSE(AudioDirtyAfter(60)) << "no audio re-apply is scheduled";
}

// The ramp time is half the clamped position in milliseconds, but at least 200: 600 gives 300, 100
// would give 50 and gets 200, and 2000 is clamped to 1024 and gives 512. A cut has no ramp: it
// ignores positions up to 1020 and from 1021 on writes 1024 at once, with no time remaining.
TEST_F(TbarTest, APositionSetsTheTargetAndTheRampTime) {
    struct Case {
        const char *what;
        uint8_t effect;
        uint32_t position;
        uint16_t target, remaining;
        int64_t mixWrite; /* written at once; -1 none */
    } cases[] = {
        {"mix: half a ms per position", 5, 600, 600, 300, -1},
        {"mix: at least 200 ms", 5, 100, 100, 200, -1},
        {"mix: clamped to the end", 5, 2000, 1024, 512, -1},
        /* Ignored: as the grab left it, the ramp to 0. */
        {"cut: 1000 is ignored", 4, 1000, 0, 200, -1},
        {"cut: 1020 is ignored", 4, 1020, 0, 200, -1},
        {"cut: 1021 jumps to the end", 4, 1021, 1024, 0, 1024},
        {"cut: a larger one too", 4, 5000, 1024, 0, 1024},
    };
    for (const Case &c : cases) {
        GrabAndMove(c.effect, c.position);
        ManualTakeState s = Tbar_GetState();
        EXPECT_EQ(s.target, c.target) << c.what;
        EXPECT_EQ(s.remaining, c.remaining) << c.what;
        // The getter returns the target, not the ramped position: it reads 600 here before a
        // single service turn has run.
        EXPECT_EQ(Live_GetManualAlpha(), c.target) << c.what;
        EXPECT_EQ(Last(FPGA_REG_MANUAL_MIX), c.mixWrite) << c.what;
    }
}

TEST_F(TbarTest, TheRampMovesInStepsProportionalToTheTimeElapsed) {
    SetManualTakeStart();
    Mark();
    SetManualAlpha(600);
    // 400 ms is longer than the 300 ms ramp, so the end is reached with time to spare.
    Service(400);
    // The first call is not checked, because it may or may not be due. It makes the next call
    // surely come too early, which is answered with 1; an ended ramp is answered with 0.
    Live_UpdateManualAlpha();
    EXPECT_EQ(Live_UpdateManualAlpha(), 1) << "called again within 5 ms";
    Sys_DelayMs(5);
    EXPECT_EQ(Live_UpdateManualAlpha(), 0) << "the ramp has ended";

    std::vector<FpgaWrite> steps;
    for (const FpgaWrite &w : Writes())
        if (w.addr == FPGA_REG_MANUAL_MIX) steps.push_back(w);
    // A perfect 5 ms rhythm would give 60 steps in 300 ms, so 40 leaves room for a slower loop.
    // The assertion also guards the front() and back() calls that follow.
    ASSERT_GE(steps.size(), 40u) << "a step every 5 ms or so over 300 ms";
    EXPECT_EQ(steps.back().value, 600u);
    EXPECT_EQ(Tbar_GetState().current, 600u);
    EXPECT_EQ(Tbar_GetState().remaining, 0u);
    /* 2 positions a ms, from the grab on. */
    uint32_t t0 = steps.front().tick_ms - 5;
    for (size_t i = 0; i + 1 < steps.size(); i++) {
        EXPECT_LE(steps[i].value, steps[i + 1].value) << i;
        uint32_t expect = 2 * (steps[i].tick_ms - t0);
        // A tolerance of 12 positions equals 6 ms of travel, about one service interval. The
        // expected value is capped at 600 because the time may run on past the end.
        EXPECT_NEAR(double(steps[i].value), double(std::min<uint32_t>(expect, 600)), 12.0) << i;
        // Repeated writes of the same value are exempt from the spacing, which concerns real
        // movement.
        if (steps[i + 1].value != steps[i].value) {
            EXPECT_GE(steps[i + 1].tick_ms - steps[i].tick_ms, 5u) << i;
        }
    }
    EXPECT_NEAR(double(steps.back().tick_ms - t0), 300.0, 8.0);
}

// A position is the travel times position / 1024, rounded up: 1920 * 600 / 1024 = 1125, and 1080 *
// 600 / 1024 = 632.8 gives 633. The step is the distance over 12 frames, also rounded up: 1125 /
// 12 = 93.75 gives 94. For code 13 the two use different widths: position 512 is 960 of 1920, but
// its step comes from 240 of 480, so 20.
TEST_F(TbarTest, WipePositionsAndStepsUseTheirTravel) {
    struct Case {
        const char *what;
        uint8_t effect;
        uint32_t position;
        int64_t h, v, stepH, stepV;
    } cases[] = {
        /* The step for 200 ms (12 frames at 60 Hz) over the distance. */
        {"whole width and height", 2, 600, 1125, 633, 94, 53},
        {"halves", 1, 1024, 960, 540, 80, 45},
        {"code 13: the bar travels W by H, its steps W / 4", 13, 512, 960, 540, 20, 45},
        {"code 15: the radius plus 10", 15, 1024, 1111, 1111, 92, 92},
        {"one position rounds up", 2, 1, 2, 2, 1, 1},
    };
    for (const Case &c : cases) {
        GrabAndMove(c.effect, c.position);
        EXPECT_EQ(Last(FPGA_REG_WIPE_STEP_H), c.stepH) << c.what;
        EXPECT_EQ(Last(FPGA_REG_WIPE_STEP_V), c.stepV) << c.what;
        // The positions are written by the ramp, so it has to run out first; 20 ms extra cover the
        // last step.
        Service(Tbar_GetState().remaining + 20);
        EXPECT_EQ(Last(FPGA_REG_MANUAL_POS_H), c.h) << c.what;
        EXPECT_EQ(Last(FPGA_REG_MANUAL_POS_V), c.v) << c.what;
        EXPECT_TRUE(ValuesOf(FPGA_REG_MANUAL_MIX).empty()) << c.what;
    }
}

// The release decides by position alone. 50 already counts as moved and exchanges the buses, just
// as half way and the far end do, while 30 and 0 put everything back.
TEST_F(TbarTest, ReleaseExchangesTheBusesPastTheStartAndNotBelowIt) {
    struct Case {
        const char *what;
        uint8_t effect;
        uint32_t position;
        bool exchanged;
    } cases[] = {
        {"mix to the end", 5, 1024, true},    {"mix half way", 5, 512, true},
        {"mix at 50", 5, 50, true},           {"mix back below 50", 5, 30, false},
        {"mix never moved", 5, 0, false},     {"wipe to the end", 2, 1024, true},
        {"wipe back below 50", 2, 30, false},
    };
    for (const Case &c : cases) {
        Tbar_ResetState();
        U()->effectMode = c.effect;
        // An exchange leaves the sources swapped, so they are set again for each case. The
        // ping-pong bit is not reset, and its old value is therefore read just before the grab.
        DistinctSources();
        uint32_t pingPong = PingPong();
        SetManualTakeStart();
        SetManualAlpha(c.position);
        // 600 ms outlasts the longest ramp, 512 ms for position 1024, so the release finds the bar
        // at its target.
        Service(600);
        Mark();
        Live_ExitTbarMode();
        std::string out = Output();
        EXPECT_NE(out.find("FPGA EXIT T-BAR MODE\r\n"), std::string::npos) << c.what;
        EXPECT_NE(out.find("exit tbar finished\r\n"), std::string::npos) << c.what;
        EXPECT_EQ(Live_IsManualTakeActive(), 0) << c.what;
        EXPECT_EQ(ManualBits(), 0u) << c.what << ": manual mode off";
        EXPECT_EQ((fpga_model_peek(FPGA_REG_TRANS_CTRL) >> 8) & 15, 6u) << c.what;
        EXPECT_EQ(V()->pvwLayer[0].source, c.exchanged ? 3 : 2) << c.what;
        EXPECT_EQ(U()->pgmLayer[0].source, c.exchanged ? 2 : 3) << c.what;
        EXPECT_EQ(PingPong(), c.exchanged ? !pingPong : pingPong) << c.what;
        EXPECT_EQ(U()->pingPong, PingPong()) << c.what << ": records and layers agree";
        EXPECT_TRUE(BordersRedrawn()) << c.what;
        /* The mix is re-applied 50 ms after the release. */
        EXPECT_FALSE(Audio_IsDirty()) << c.what;
        EXPECT_TRUE(AudioDirtyAfter(50)) << c.what;
    }
}

// There is no grab here, so the release has nothing to end: no register write and no exit line,
// even when called twice. Unlike outside preview mode, the audio timer is still started.
TEST_F(TbarTest, AReleaseOutsideTbarModeLeavesTheBusesAlone) {
    DistinctSources();
    SetManualAlpha(20); /* positions still move the target */
    Service(300);
    Mark();
    Live_ExitTbarMode();
    Live_ExitTbarMode();
    EXPECT_EQ(V()->pvwLayer[0].source, 2);
    EXPECT_EQ(U()->pgmLayer[0].source, 3);
    EXPECT_TRUE(Writes().empty());
    EXPECT_EQ(Output().find("exit tbar"), std::string::npos);
    EXPECT_TRUE(AudioDirtyAfter(50)) << "only the audio re-apply is armed again";
}

TEST_F(TbarTest, AnFpgaThatNeverSettlesTimesOutAndTheReleaseCompletes) {
    /* One frame every two seconds: the exit flag cannot rise in time. */
    fpga_model_set_rate(0.5);
    DistinctSources();
    SetManualTakeStart();
    SetManualAlpha(1024);
    Service(600);
    uint32_t start = Sys_GetTickMs();
    Live_ExitTbarMode();
    // The full 1500 ms wait must have passed, plus 100 ms of waiting that the release spends in
    // any case.
    EXPECT_GE(Sys_GetTickMs() - start, 1500u + 100u);
    EXPECT_NE(Output().find("exit tbar time out\r\n"), std::string::npos);
    EXPECT_EQ(ManualBits(), 0u);
    EXPECT_EQ(V()->pvwLayer[0].source, 3) << "the buses follow as if it had settled";
    fpga_model_set_rate(0);
}
