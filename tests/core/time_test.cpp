/*
 * The millisecond clock's elapsed test, the delays and the one-shot timers,
 * on the virtual clock.
 */
#include "core/sys_time.h"
#include "core/timer.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <vector>

// Checks the timing functions without real waiting: the tests set or advance the simulated clock
// and call Timer_Poll themselves, so a timer can fire only at a poll. Callbacks record their
// number in g_fired, which shows both how often and in which order they ran.
class TimeTest : public SimTest {};

// In the wrap case the count is (0xFFFFFFFF - start) + now, here 15 + 16 = 31, although 32 ms have
// really passed. A clock that is otherwise behind its start counts as elapsed whatever the period.
TEST_F(TimeTest, ElapsedFollowsWrapAndBackwardRules) {
    struct Case {
        uint32_t start, now, period;
        int elapsed;
    } cases[] = {
        {1000, 1500, 500, 1},
        {1000, 1499, 500, 0},
        {0xFFFFFFF0u, 0x00000010u, 32, 0}, /* wrap counts 31 ms, one short */
        {0xFFFFFFF0u, 0x00000010u, 31, 1},
        {0x00001000u, 0x00000800u, 0xFFFFFFFFu, 1}, /* clock set back */
        {0x80000000u, 0x7FFFFFFFu, 0xFFFFFFFFu, 1}, /* above the wrap bound */
        {0x80000000u, 0x7FFFFFFEu, 0xFFFFFFFEu, 0}, /* the bound itself is the wrap case */
        {5000, 5000, 0, 1},                         /* period 0 */
        {0xFFFFFFFFu, 0xFFFFFFFFu, 0, 1},
    };
    for (const Case &c : cases) {
        sim_set_tick_ms(c.now);
        ASSERT_EQ(Sys_GetTickMs(), c.now);
        EXPECT_EQ(Sys_IsElapsed(c.start, c.period), c.elapsed)
            << std::hex << "start " << c.start << " now " << c.now << " period " << c.period;
    }
}

TEST_F(TimeTest, DelaysAdvanceTheClock) {
    uint32_t t0 = Sys_GetTickMs();
    Sys_DelayMs(250);
    EXPECT_EQ(Sys_GetTickMs() - t0, 250u);
    Sys_DelayUs(1500);
    // Of the 1500 microseconds only one whole millisecond shows in the tick: 250 + 1 = 251.
    EXPECT_EQ(Sys_GetTickMs() - t0, 251u);
}

static std::vector<int> g_fired;
static void fnA() {
    g_fired.push_back(1);
}
static void fnB() {
    g_fired.push_back(2);
}
static int g_self_count;
static void fnSelf() {
    g_fired.push_back(3);
    // Starts itself again from within its own callback, on the first and second run only, so the
    // chain ends after three.
    if (++g_self_count < 3) Timer_Start(fnSelf, 0);
}

TEST_F(TimeTest, TimerRearmKeepsOneSlotAndRestartsDelay) {
    g_fired.clear();
    ASSERT_EQ(Timer_Start(fnA, 100), 1);
    Sys_DelayMs(60);
    ASSERT_EQ(Timer_Start(fnA, 100), 1); /* restarts from here */
    Sys_DelayMs(60);
    Timer_Poll();
    // 120 ms after the first start but only 60 after the second, so nothing is due; the next 40 ms
    // complete the 100.
    EXPECT_TRUE(g_fired.empty());
    Sys_DelayMs(40);
    Timer_Poll();
    EXPECT_EQ(g_fired, std::vector<int>({1}));
    Timer_Poll();
    EXPECT_EQ(g_fired.size(), 1u) << "a one-shot timer fires once";
}

TEST_F(TimeTest, ThirtyThirdTimerIsRefusedAndCancelFrees) {
    /* 32 distinct functions: lambdas without captures are distinct pointers. */
    static TimerFunc fns[] = {
        [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {},
        [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {},
        [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {},
    };
    // Fills all 32 slots. The functions must be distinct, because starting the same one again
    // reuses its slot.
    for (TimerFunc f : fns) ASSERT_EQ(Timer_Start(f, 1000), 1);
    EXPECT_EQ(Timer_Start(fnA, 10), 0);
    EXPECT_EQ(Timer_Start(nullptr, 10), 0);
    EXPECT_EQ(Timer_Cancel(fns[7]), 1);
    EXPECT_EQ(Timer_Cancel(fns[7]), 0);
    EXPECT_EQ(Timer_Start(fnA, 10), 1);
}

TEST_F(TimeTest, SelfRearmFiresOnTheNextPollNotTheSamePass) {
    g_fired.clear();
    g_self_count = 0;
    Timer_Start(fnSelf, 0);
    Timer_Poll();
    EXPECT_EQ(g_fired.size(), 1u);
    Timer_Poll();
    EXPECT_EQ(g_fired.size(), 2u);
    Timer_Poll();
    Timer_Poll();
    EXPECT_EQ(g_fired.size(), 3u);
}

TEST_F(TimeTest, TimersFireInSlotOrder) {
    g_fired.clear();
    Timer_Start(fnB, 10);
    Timer_Start(fnA, 5);
    Sys_DelayMs(10);
    Timer_Poll();
    // Both are due by now. The one with the shorter delay was started second, so it sits in the
    // later slot and fires last.
    EXPECT_EQ(g_fired, std::vector<int>({2, 1}));
}

TEST_F(TimeTest, TimerFiresAtOnceWhenTheClockStepsBack) {
    g_fired.clear();
    Timer_Start(fnA, 60000);
    // The clock now lies before the timer's start, which the elapsed test treats as expired, so
    // the timer doesn't wait out its 60000 ms.
    sim_set_tick_ms(Sys_GetTickMs() - 5000);
    Timer_Poll();
    EXPECT_EQ(g_fired, std::vector<int>({1}));
}
