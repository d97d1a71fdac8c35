/*
 * The record and stream counters on the virtual clock, read back from the
 * FPGA model's overlay windows: counting and its carries, the start after
 * 5000 ms of power, the held blink, the other states, the stop, and
 * power-off.
 */
#include "core/counter_state.h"
#include "core/fpga.h"
#include "core/fpga_regs.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "sim/fpga_model.h"
#include "tests/support/osd_picture.h"
#include "tests/support/sim_fixture.h"
#include "tests/video/overlay_board.h"
#include "video/counters.h"
#include "video/osd.h"

#include <string>
#include <vector>

class CounterTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        SetUpOverlayBoard();
        PowerOn();
    }
    void TearDown() override {
        FPGA_ResetState();
        SimTest::TearDown();
    }
    /* The power state alone: the counters ask nothing else of power-on. */
    static void PowerOn() {
        Sys_SetPowerState(SYS_POWER_ON);
        Sys_SetPowerOnTime(Sys_GetTickMs());
    }
    /* Periodic turns every 5 ms for `ms`. */
    static void RunFor(uint32_t ms) {
        const uint32_t end = Sys_GetTickMs() + ms;
        while (int32_t(Sys_GetTickMs() - end) < 0) {
            Counter_Tick();
            Sys_DelayMs(5);
        }
    }
    /* n whole seconds, each ending in a tick: a second is taken from when
     * the last step ran, so turns of 5 ms would drift past it. */
    static void Seconds(int n) {
        for (int i = 0; i < n; i++) {
            Sys_DelayMs(1000);
            Counter_Tick();
        }
    }
    /* Past the 5000 ms after power-on, so the next second ticks. */
    static void RunUntilCounting() { RunFor(5000); }

    static std::string Time(const ElapsedCounter *c) {
        char t[16];
        snprintf(t, sizeof t, "%03d:%02d:%02d", c->hours, c->minutes, c->seconds);
        return t;
    }
    /* What a window shows; empty when nothing was ever drawn in it. */
    static OsdPicture Shown(uint8_t window) {
        FpgaOsdBitmap b{};
        if (!fpga_model_osd(window, &b)) return OsdPicture();
        OsdPicture p(fpga_osd_width(b), fpga_osd_height(b));
        for (int y = 0; y < p.height; y++)
            for (int x = 0; x < p.width; x++)
                if (fpga_osd_pixel(b, x, y)) p.Set(x, y);
        return p;
    }
    static bool Shows(uint8_t window, const std::string &text) {
        return Shown(window) == OsdExpectLine(text);
    }
    static uint8_t Colour(uint8_t window) {
        return uint8_t(fpga_model_peek(FPGA_OsdWinReg(window)) >> 2 & 7);
    }
};

TEST_F(CounterTest, RunningCountsOnceASecondAfterFiveSecondsOfPower) {
    Counter_SetRecordState(COUNTER_RUNNING);
    Counter_SetStreamState(COUNTER_RUNNING);
    EXPECT_TRUE(Shows(OSD_WIN_REC_TIME, "000:00:00")) << "record: shown at once";
    EXPECT_FALSE(fpga_model_peek(FPGA_OsdWinReg(OSD_WIN_STREAM_TIME)) & 1)
        << "stream: from its first tick";
    EXPECT_EQ(Colour(OSD_WIN_REC_BANNER), 2);
    EXPECT_EQ(Colour(OSD_WIN_ON_AIR_BANNER), 2);
    EXPECT_EQ(Colour(OSD_WIN_REC_TIME), 3);
    EXPECT_EQ(Colour(OSD_WIN_STREAM_TIME), 3);

    RunFor(4990);
    EXPECT_EQ(Counter_GetRecordTime(2), 0) << "not within 5000 ms of power-on";
    RunFor(20);
    EXPECT_EQ(Counter_GetRecordTime(2), 1);
    EXPECT_TRUE(Shows(OSD_WIN_STREAM_TIME, "000:00:01"));
    Seconds(9);
    EXPECT_EQ(Time(Counter_Record()), "000:00:10");
    EXPECT_EQ(Time(Counter_Stream()), "000:00:10");
    EXPECT_TRUE(Shows(OSD_WIN_REC_TIME, "000:00:10"));

    /* The carries; hours have no bound and take more digits. */
    struct Carry {
        uint16_t h;
        uint8_t m, s;
        const char *next;
    } carries[] = {{0, 0, 59, "000:01:00"}, {0, 59, 59, "001:00:00"}, {999, 59, 59, "1000:00:00"}};
    for (const Carry &c : carries) {
        *Counter_Record() = ElapsedCounter{COUNTER_RUNNING, c.h, c.m, c.s};
        Seconds(1);
        EXPECT_EQ(Time(Counter_Record()), c.next);
        EXPECT_TRUE(Shows(OSD_WIN_REC_TIME, c.next)) << c.next;
    }
    EXPECT_EQ(Counter_GetRecordTime(0), 1000);
    EXPECT_EQ(Counter_GetRecordTime(3), 0) << "no such part";
}

TEST_F(CounterTest, HeldBlinksWhileTheTimeStandsAndRunGoesOn) {
    RunUntilCounting();
    Counter_SetRecordState(COUNTER_RUNNING);
    Seconds(3);
    ASSERT_EQ(Time(Counter_Record()), "000:00:03");
    Counter_SetRecordState(COUNTER_HELD);
    std::vector<int> states, colours;
    for (int i = 0; i < 4; i++) {
        Seconds(1);
        states.push_back(Counter_GetRecordState());
        colours.push_back(Colour(OSD_WIN_REC_BANNER));
    }
    EXPECT_EQ(states, (std::vector<int>{18, 2, 18, 2}));
    EXPECT_EQ(colours, (std::vector<int>{2, 3, 2, 3}));
    EXPECT_EQ(Time(Counter_Record()), "000:00:03");

    Counter_SetRecordState(COUNTER_RUNNING);
    EXPECT_TRUE(Shows(OSD_WIN_REC_TIME, "000:00:03")) << "run after hold goes on";
    Seconds(1);
    EXPECT_EQ(Time(Counter_Record()), "000:00:04");

    /* A state without a blink is kept and shown as held. */
    Counter_SetRecordState(5);
    Seconds(3);
    EXPECT_EQ(Counter_GetRecordState(), 5);
    EXPECT_EQ(Colour(OSD_WIN_REC_BANNER), 2);
    EXPECT_EQ(Time(Counter_Record()), "000:00:04");

    /* Stop zeroes the time and greys it; stop again redraws the zero. */
    Counter_SetRecordState(COUNTER_STOPPED);
    EXPECT_TRUE(Shows(OSD_WIN_REC_TIME, "000:00:00"));
    EXPECT_EQ(Colour(OSD_WIN_REC_BANNER), 3);
    EXPECT_EQ(Colour(OSD_WIN_REC_TIME), 4);
    *Counter_Record() = ElapsedCounter{COUNTER_STOPPED, 0, 0, 9};
    Counter_SetRecordState(COUNTER_STOPPED);
    EXPECT_TRUE(Shows(OSD_WIN_REC_TIME, "000:00:00"));
}

TEST_F(CounterTest, StreamKeepsItsTimeWhenRunAgainAndStopsAtPowerOff) {
    RunUntilCounting();
    Counter_SetStreamState(COUNTER_RUNNING);
    Seconds(2);
    Counter_SetStreamState(COUNTER_HELD);
    Seconds(2);
    Counter_SetStreamState(COUNTER_RUNNING);
    EXPECT_EQ(Time(Counter_Stream()), "000:00:02");
    Seconds(1);
    EXPECT_EQ(Time(Counter_Stream()), "000:00:03");
    EXPECT_TRUE(Shows(OSD_WIN_STREAM_TIME, "000:00:03"));

    Sys_PowerOff();
    RunFor(10000);
    EXPECT_EQ(Time(Counter_Stream()), "000:00:03") << "stopped where it was";
    PowerOn();
    RunFor(4990);
    EXPECT_EQ(Time(Counter_Stream()), "000:00:03");
    RunFor(1010);
    EXPECT_EQ(Time(Counter_Stream()), "000:00:04") << "resumed 5000 ms after power-on";

    Counter_SetStreamState(COUNTER_STOPPED);
    EXPECT_TRUE(Shows(OSD_WIN_STREAM_TIME, "000:00:00"));
    EXPECT_EQ(Colour(OSD_WIN_ON_AIR_BANNER), 3);
    EXPECT_EQ(Colour(OSD_WIN_STREAM_TIME), 4);
}
