/*
 * The input equaliser, on an input chip without a source whose lane
 * registers the tests drive themselves: the settings by clock, a run's
 * writes, the lane judgement on both sides of every limit, the done
 * sequence, the enhanced restarts with the manual SCDC flip, unfinished
 * lanes; and the clock-difference check by port.
 */
#include "hdmi/chip/uapi_clock.h"
#include "hdmi/chip/uapi_eq.h"
#include "tests/hdmi/chip_fixture.h"

namespace {

const int kChip = 1;

class Equaliser : public ChipTest {
  protected:
    void SetUp() override {
        ChipTest::SetUp();
        p_ = Rx(kChip);
        Attach(p_);
        p_->Video->TmdsMeasured = 148;
    }
    /* Every lane finished with this eye. */
    void Lanes(uint16_t raw, uint8_t width, uint8_t state = 0) {
        for (uint16_t page : {0x2700, 0x2800, 0x2900}) {
            gsv_model_drive(kChip, page | 0x20, 0xFF, 0x10);
            gsv_model_drive(kChip, page | 0x92, 0xFF, uint8_t(raw >> 8));
            gsv_model_drive(kChip, page | 0x93, 0xFF, uint8_t(raw));
            gsv_model_drive(kChip, page | 0x96, 0xFF, width);
            gsv_model_drive(kChip, page | 0x3A, 0xFF, state);
        }
    }
    /* The settings of the run in force (page 0x27 0x0C-0x0F, 0x61). */
    std::vector<uint8_t> Settings() {
        std::vector<uint8_t> s;
        for (uint16_t r : {0x270C, 0x270D, 0x270E, 0x270F, 0x2761})
            s.push_back(gsv_model_peek(kChip, r));
        return s;
    }
    std::string Step(uint8_t restart = 0) {
        size_t before = Output().size();
        AvUapiRxAdaptiveEq(p_, restart);
        return Output().substr(before);
    }
    AvPort *p_ = nullptr;
};

TEST_F(Equaliser, ARunStartsWithTheSettingsOfItsClock) {
    struct Case {
        uint16_t mhz;
        std::vector<uint8_t> settings;
    } cases[] = {
        {0, {0x00, 0x07, 0x01, 0x01, 0x01}},   {59, {0x00, 0x07, 0x01, 0x01, 0x01}},
        {60, {0x03, 0x07, 0x01, 0x01, 0x03}},  {169, {0x03, 0x07, 0x01, 0x01, 0x03}},
        {170, {0x03, 0x07, 0x01, 0x01, 0x0F}}, {249, {0x03, 0x07, 0x01, 0x01, 0x0F}},
        {250, {0x03, 0x81, 0x01, 0x01, 0x0F}}, {297, {0x03, 0x81, 0x01, 0x01, 0x0F}},
        {469, {0x03, 0x81, 0x01, 0x01, 0x0F}}, {470, {0x03, 0x81, 0x01, 0x81, 0x0F}},
        {600, {0x03, 0x81, 0x01, 0x81, 0x0F}},
    };
    for (const Case &c : cases) {
        p_->Video->TmdsMeasured = c.mhz;
        gsv_model_trace_clear();
        std::string log = Step(1);
        EXPECT_EQ(Settings(), c.settings) << c.mhz;
        EXPECT_EQ(log, "Port Rx 0: Reset Adaptive EQ in Fast Mode\r\n");
        EXPECT_EQ(p_->RxStatus->EqTimer, 1);
        char four[32];
        snprintf(four, sizeof four, "27:0C=%02X %02X %02X %02X", c.settings[0], c.settings[1],
                 c.settings[2], c.settings[3]);
        char s4[16];
        snprintf(s4, sizeof s4, "27:61=%02X", c.settings[4]);
        std::vector<std::string> want = {"27:3F=22", "20:D9=00", "27:03=03", "27:3F=32",
                                         four,       s4,         "27:3F=33"};
        EXPECT_EQ(Writes(kChip), want) << c.mhz;
    }
}

TEST_F(Equaliser, ThreeStepsFromStartToDone) {
    Lanes(5999, 20);
    Step(1); /* start */
    EXPECT_EQ(p_->RxStatus->EqTimer, 1);
    gsv_model_raise(kChip, 0x0338, 0x11);
    std::string log = Step(); /* judge: every lane passes */
    EXPECT_EQ(p_->RxStatus->EqTimer, 2);
    EXPECT_EQ(p_->RxStatus->EqDone, 0);
    std::string want;
    for (int lane = 0; lane < 3; lane++)
        want += "Lane " + std::to_string(lane) + " eye score  = 99\r\nLane " +
                std::to_string(lane) + " eye width  = 20\r\n";
    want += "Port Rx 0: EQ Timer = 2\r\n";
    EXPECT_EQ(log, want);
    EXPECT_EQ((gsv_model_peek(kChip, 0x2022) >> 2) & 1, 1);
    EXPECT_EQ(gsv_model_peek(kChip, 0x0338) & 0x11, 0x11) << "events wait for the done step";

    gsv_model_trace_clear();
    EXPECT_EQ(Step(), ""); /* done */
    EXPECT_EQ(p_->RxStatus->EqDone, 1);
    EXPECT_EQ(gsv_model_peek(kChip, 0x0338) & 0x11, 0) << "lock events cleared";
    /* Each clear is a read-modify-write; the events written back as 1 are
     * read-only and stay until their own clear bit. */
    EXPECT_EQ(Writes(kChip), (std::vector<std::string>{"03:38=15", "03:38=50"}));

    gsv_model_trace_clear();
    Step();
    EXPECT_TRUE(Writes(kChip).empty()) << "a finished equalisation does nothing";
}

TEST_F(Equaliser, LaneJudgementOnBothSidesOfEachLimit) {
    struct Case {
        bool boosted; /* the run's register 0x0E is 1 */
        uint16_t raw;
        uint8_t width;
        bool passes;
        uint16_t score;
    } cases[] = {
        {true, 3000, 20, false, 50},    {true, 3001, 13, true, 50},  {true, 3001, 12, false, 50},
        {true, 6000, 13, true, 100},    {true, 6001, 13, true, 100}, {false, 1200, 20, false, 20},
        {false, 1201, 9, true, 20},     {false, 1201, 8, false, 20}, {false, 5999, 9, true, 99},
        {false, 65535, 255, true, 100},
    };
    for (const Case &c : cases) {
        Step(1);
        if (!c.boosted) gsv_model_poke(kChip, 0x270E, 0x81);
        Lanes(c.raw, c.width);
        std::string log = Step();
        const char *what = c.boosted ? "boosted" : "plain";
        if (c.passes) {
            EXPECT_EQ(p_->RxStatus->EqTimer, 2) << what << " " << c.raw << "/" << int(c.width);
            EXPECT_NE(log.find("Lane 2 eye score  = " + std::to_string(c.score) + "\r\n"),
                      std::string::npos)
                << log;
        } else {
            /* A failing lane restarts at once, enhanced: manual after a
             * boosted run. */
            EXPECT_EQ(p_->RxStatus->EqTimer, 1) << what << " " << c.raw << "/" << int(c.width);
            EXPECT_EQ(log, "Port Rx 0: Restart Adaptive EQ in Enhanced Mode\r\n");
            std::vector<uint8_t> manual = {0x81, 0x07, 0x81, 0x81, 0x01};
            std::vector<uint8_t> plain = {0x81, 0x81, 0x81, 0x81, 0x01};
            EXPECT_EQ(Settings(), c.boosted ? manual : plain) << what << " " << c.raw;
        }
    }
}

TEST_F(Equaliser, RepeatedEnhancedSettingsFlipTheManualScdc) {
    Lanes(1000, 8); /* fails whatever the settings */
    Step(1);
    gsv_model_poke(kChip, 0x20D9, 0x33);
    struct Expect {
        uint8_t scdc;
        const char *log; /* besides the restart line */
    } steps[] = {
        {0x00, ""}, /* boosted run fails: manual enhanced, which clears the setting */
        {0x00, ""}, /* manual enhanced fails: plain enhanced, settings differ */
        {0xF0, "Port Rx 0: Manual SCDC = f0\r\n"}, /* same settings again */
        {0xA0, "Port Rx 0: Manual SCDC = a0\r\n"},
        {0xF0, "Port Rx 0: Manual SCDC = f0\r\n"},
    };
    for (const Expect &e : steps) {
        std::string log = Step();
        EXPECT_EQ(gsv_model_peek(kChip, 0x20D9), e.scdc);
        EXPECT_EQ(log, std::string(e.log) + "Port Rx 0: Restart Adaptive EQ in Enhanced Mode\r\n");
    }
}

TEST_F(Equaliser, UnfinishedLanesAndTheBoostSwitch) {
    Step(1);
    /* Lanes not finished with the boost off: it goes on and the run
     * restarts enhanced. */
    gsv_model_poke(kChip, 0x00B6, 0x00);
    std::string log = Step();
    EXPECT_EQ(gsv_model_peek(kChip, 0x00B6) & 1, 1);
    EXPECT_EQ(log, "Port Rx 0: Restart Adaptive EQ in Enhanced Mode\r\n");
    /* With the boost on, unfinished lanes just wait. */
    gsv_model_trace_clear();
    EXPECT_EQ(Step(), "");
    EXPECT_TRUE(Writes(kChip).empty());
    EXPECT_EQ(p_->RxStatus->EqTimer, 1);

    /* A lane in state 1 on the enhanced setting with the boost on: the
     * boost goes off and the step ends without a new run. */
    Lanes(4500, 20, 1);
    gsv_model_poke(kChip, 0x270E, 0x81);
    gsv_model_trace_clear();
    EXPECT_EQ(Step(), "");
    EXPECT_EQ(Writes(kChip), std::vector<std::string>{"00:B6=00"});
    EXPECT_EQ(p_->RxStatus->EqTimer, 1);
    /* Again, now with the boost off: an enhanced restart, on the settings
     * already in force. */
    EXPECT_EQ(Step(), "Port Rx 0: Manual SCDC = f0\r\n"
                      "Port Rx 0: Restart Adaptive EQ in Enhanced Mode\r\n");
}

class ClockDifference : public ChipTest {};

TEST_F(ClockDifference, ThePortsClockPathIsResetWhenItsCountersDrift) {
    struct Case {
        int chip, slot;
        uint16_t counters; /* the pair's page and first register */
        uint16_t reset;    /* the PLL reset register (bit 6) */
    } paths[] = {
        {2, 0, 0x0233, 0x0562}, /* HDMI input */
        {5, 0, 0x0293, 0x0552}, /* HDMI output */
        {2, 1, 0x0693, 0x0652}, /* parallel output */
        {6, 1, 0x0693, 0x0652}, /* parallel input */
    };
    struct Drift {
        uint32_t a, b;
        bool reset;
    } drifts[] = {{1000, 1010, false},
                  {1000, 1011, true},
                  {0x3FFFF, 0x3FFF4, true},
                  {0x3FFFF, 0x3FFF5, false},
                  {0x40000 | 5, 5, false}};
    for (const Case &c : paths) {
        AvPort *p = GsvGetPort(uint8_t(c.chip), uint8_t(c.slot));
        for (const Drift &d : drifts) {
            for (int k = 0; k < 3; k++) {
                gsv_model_poke(c.chip, uint16_t(c.counters + k), uint8_t(d.a >> (16 - 8 * k)));
                gsv_model_poke(c.chip, uint16_t(c.counters + 3 + k), uint8_t(d.b >> (16 - 8 * k)));
            }
            gsv_model_poke(c.chip, c.reset, 0x2F);
            gsv_model_trace_clear();
            AvUapiCheckClockDiff(p);
            char r[8];
            snprintf(r, sizeof r, "%02X:%02X", c.reset >> 8, c.reset & 0xFF);
            std::vector<std::string> want;
            if (d.reset) want = {std::string(r) + "=6F", std::string(r) + "=2F"};
            EXPECT_EQ(Writes(c.chip), want) << c.counters << " " << d.a << "/" << d.b;
        }
    }
    /* Ports of other numbers have no clock path to check. */
    gsv_model_trace_clear();
    AvUapiCheckClockDiff(GsvGetPort(2, 2));
    EXPECT_TRUE(gsv_model_trace().empty());
}

} // namespace
