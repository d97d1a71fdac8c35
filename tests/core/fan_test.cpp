/*
 * Fan control and the temperature reading: the tables, the PWM command,
 * and the 3000 ms step on the virtual clock (ramp up, drop at once,
 * smoothing, fixed and manual modes, stop while powered off).
 */
#include "app/startup.h"
#include "core/fan.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <sys/stat.h>

#include <vector>

// Checks fan control at two levels, judging it by the PWM values that reach the simulated fan.
// FanTest calls the functions directly, while FanProcessTest powers the board on and turns the
// main loop, so that the periodic step does the writing. A log sequence number is taken before
// each action, and only the entries made after it are read back. Expected values mostly come from
// Pwm, which reflects that the output is inverted: 0 % is 255 and 100 % is 0.
class FanTest : public SimTest {
  protected:
    /* The PWM values written since `since`, from the fan model's log. */
    std::vector<int> PwmWrites(uint64_t since) {
        std::vector<int> v;
        for (const SimLogEntry &e : sim_log_since(since, "fan")) {
            int pwm;
            // Fan entries with other text are skipped.
            if (sscanf(e.text.c_str(), "pwm1 := %d", &pwm) == 1) v.push_back(pwm);
        }
        return v;
    }
    // The division truncates: 33 % gives 67 * 255 / 100 = 170. Meant for 0 to 100 only, as a
    // larger percentage would give a negative value.
    static int Pwm(int percent) { return (100 - percent) * 255 / 100; }
};

TEST_F(FanTest, PwmCommandPerPercent) {
    struct Case {
        uint8_t percent;
        // Written out instead of computed with Pwm, so the formula itself is checked; percentages
        // above 100 count as 100.
        int pwm;
    } cases[] = {{0, 255}, {1, 252}, {33, 170}, {99, 2}, {100, 0}, {150, 0}, {255, 0}};
    for (const Case &c : cases) {
        uint64_t since = sim_log_seq();
        Fan_WritePwm(0, c.percent);
        EXPECT_EQ(PwmWrites(since), std::vector<int>{c.pwm}) << int(c.percent);
        EXPECT_EQ(ReadBoardFile("/sys/class/hwmon/hwmon0/pwm1"), std::to_string(c.pwm) + "\n");
    }
    // The value is written by a shell command, so the 33 % case must also appear in the shell log.
    EXPECT_NE(sim_world_command("shell log").find("cmd=echo 170 > /sys/class/hwmon/hwmon0/pwm1"),
              std::string::npos);
}

TEST_F(FanTest, SpeedIsRememberedPerFan) {
    uint64_t since = sim_log_seq();
    Fan_SetSpeed(1, 60);
    Fan_SetSpeed(2, 80); /* no such fan */
    EXPECT_EQ(Fan_GetSpeed(0), 0);
    EXPECT_EQ(Fan_GetSpeed(1), 60);
    EXPECT_EQ(Fan_GetSpeed(2), 0);
    EXPECT_EQ(PwmWrites(since), std::vector<int>{Pwm(60)}) << "both fans drive the one output";

    since = sim_log_seq();
    // Fan 1 was just set to 60, yet 0 counts as no change, because fan 0 still stands at 0.
    Fan_UpdateSpeed(0); /* already 0: nothing */
    Fan_UpdateSpeed(50);
    Fan_UpdateSpeed(50);
    EXPECT_EQ(PwmWrites(since), std::vector<int>{Pwm(50)});
    EXPECT_EQ(Fan_GetSpeed(0), 50);
}

TEST_F(FanTest, LevelAndCurveTables) {
    // Levels above 4 fall back to 40 %, the same as level 1.
    const uint8_t levels[][2] = {{0, 0},   {1, 40}, {2, 60}, {3, 80},
                                 {4, 100}, {5, 40}, {7, 40}, {255, 40}};
    for (auto &l : levels) EXPECT_EQ(Fan_LevelToPercent(l[0]), l[1]) << int(l[0]);
    // The way back rounds up to the next level: 41 % is more than level 1 gives, so it becomes
    // level 2.
    const uint8_t back[][2] = {{0, 0},  {1, 1},  {40, 1}, {41, 2}, {60, 2},
                               {61, 3}, {80, 3}, {81, 4}, {100, 4}};
    for (auto &b : back) EXPECT_EQ(Fan_PercentToLevel(b[0]), b[1]) << int(b[0]);
    // The curve is flat at both ends, with 30 % from 36 degrees down and 100 % at 72.
    const int curve[][2] = {{72, 100}, {71, 95}, {69, 95}, {68, 88}, {60, 72}, {45, 46}, {41, 42},
                            {37, 35},  {36, 30}, {31, 30}, {30, 30}, {25, 30}, {0, 30}};
    for (auto &c : curve) EXPECT_EQ(Fan_CurvePercent(c[0]), c[1]) << c[0];
}

TEST_F(FanTest, TemperatureReading) {
    struct Case {
        const char *file;
        // The file holds thousandths of a degree. Tenths are cut off, not rounded, so 45678 reads
        // as 45.6, and a negative temperature reads as 0.0.
        int whole, tenths;
    } cases[] = {
        {"45000\n", 45, 0}, {"45678\n", 45, 6}, {"72999", 72, 9},
        {"999\n", 0, 9},    {"-5000\n", 0, 0},
    };
    for (const Case &c : cases) {
        sim_file_write("/sys/class/thermal/thermal_zone0/temp", c.file);
        uint32_t r = Fan_ReadTemperature(0);
        EXPECT_EQ(Fan_TemperatureWhole(r), c.whole) << c.file;
        EXPECT_EQ(Fan_TemperatureTenths(r), c.tenths) << c.file;
    }
}

TEST_F(FanTest, UnreadableTemperatureKeepsTheLastReading) {
    const std::string zone = root_ + "/sys/class/thermal/thermal_zone0/temp";
    ASSERT_EQ(rename(zone.c_str(), (zone + ".away").c_str()), 0);
    uint32_t first = Fan_ReadTemperature(0);
    EXPECT_EQ(Fan_TemperatureWhole(first), 30) << "before any good read: the start value";
    ASSERT_EQ(rename((zone + ".away").c_str(), zone.c_str()), 0);
    sim_world_command("temp 61500");
    uint32_t good = Fan_ReadTemperature(0);
    EXPECT_EQ(Fan_TemperatureWhole(good), 61);
    sim_file_write("/sys/class/thermal/thermal_zone0/temp", "garbage\n");
    // The whole reading is compared, so the tenths must be kept as well as the degrees.
    EXPECT_EQ(Fan_ReadTemperature(0), good);
    ASSERT_EQ(remove(zone.c_str()), 0);
    EXPECT_EQ(Fan_ReadTemperature(0), good);
    {
        /* A FIFO in the zone's place is not waited on. */
        HangGuard guard(20);
        // Opening a FIFO for reading normally blocks until a writer appears.
        ASSERT_EQ(mkfifo(zone.c_str(), 0600), 0);
        EXPECT_EQ(Fan_ReadTemperature(0), good);
    }
    std::string out = Output();
    // The first spell is the missing file before any good read. The garbage, the removed file and
    // the FIFO follow each other without a good read between them and so form the second.
    int lines = 0;
    for (size_t p = out.find("read temperature fail"); p != std::string::npos;
         p = out.find("read temperature fail", p + 1))
        lines++;
    EXPECT_EQ(lines, 2) << "one line per failing spell, not per read";
}

/* ---- the 3000 ms step, through the main loop's periodic tasks ---- */

class FanProcessTest : public FanTest {
  protected:
    // One PWM write with the virtual time at which it was logged.
    struct Step {
        uint32_t tick;
        int pwm;
    };
    void SetUp() override {
        FanTest::SetUp();
        GetUserPref()->fanAuto = 1;
        FPGA_SpiInit(); /* power-on programs the output timing */
        PowerOnWithoutServiceThread();
    }
    /* Runs main-loop turns for `ms` and returns the PWM writes made. */
    std::vector<Step> RunFor(uint32_t ms) {
        uint64_t since = sim_log_seq();
        // The loop compares by signed difference, so it still ends at the right time if the 32-bit
        // tick wraps to 0 on the way to `end`.
        uint32_t end = Sys_GetTickMs() + ms;
        while (int32_t(Sys_GetTickMs() - end) < 0) Sys_MainLoopTurn();
        std::vector<Step> v;
        for (const SimLogEntry &e : sim_log_since(since, "fan")) {
            int pwm;
            if (sscanf(e.text.c_str(), "pwm1 := %d", &pwm) == 1) v.push_back({e.tick_ms, pwm});
        }
        return v;
    }
    static std::vector<int> Pwms(const std::vector<Step> &steps) {
        std::vector<int> v;
        for (const Step &s : steps) v.push_back(s.pwm);
        return v;
    }
    static std::vector<int> Percents(std::initializer_list<int> p) {
        std::vector<int> v;
        for (int x : p) v.push_back(Pwm(x));
        return v;
    }
};

TEST_F(FanProcessTest, RampsUpTenPercentPerStepAndDropsAtOnce) {
    sim_world_command("temp 72000");
    std::vector<Step> steps = RunFor(40000);
    // 72 degrees asks for 100 %, which takes ten steps or about 30000 ms; the rest of the 40000 ms
    // must add no write.
    EXPECT_EQ(Pwms(steps), Percents({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    for (size_t i = 1; i < steps.size(); i++) {
        uint32_t gap = steps[i].tick - steps[i - 1].tick;
        EXPECT_GE(gap, 3000u) << i;
        // The slack allows for a step that falls due between two main-loop turns and is run by the
        // later one.
        EXPECT_LT(gap, 3010u) << i;
    }
    EXPECT_EQ(Fan_GetSpeed(0), 100);

    sim_world_command("temp 60000");
    EXPECT_EQ(Pwms(RunFor(3000)), Percents({72})) << "a lower speed is taken at once";
    sim_world_command("temp 45000");
    EXPECT_EQ(Pwms(RunFor(3000)), Percents({46}));
    EXPECT_TRUE(RunFor(9000).empty()) << "the running target is not written again";
}

TEST_F(FanProcessTest, ChangesOfTwoDegreesOrLessAreIgnored) {
    sim_world_command("temp 53000");
    // The curve gives 54 % for 53 degrees, so the last step of the ramp is cut short at the target
    // instead of going on to 60.
    EXPECT_EQ(Pwms(RunFor(30000)), Percents({10, 20, 30, 40, 50, 54}));
    // Each reading is compared with the 53 degrees last acted on, not with the reading before: 55
    // to 51 is a change of 4, yet it is ignored. Whole degrees count, so 55.9 is still only 2
    // away.
    for (const char *t : {"temp 55000", "temp 51000", "temp 55900"}) {
        sim_world_command(t);
        EXPECT_TRUE(RunFor(3000).empty()) << t << ": within 2 degrees of 53";
    }
    sim_world_command("temp 56000");
    // 3 degrees away is enough. The rise from 54 to 58 % is under ten, so one step covers it.
    EXPECT_EQ(Pwms(RunFor(3000)), Percents({58}));
}

TEST_F(FanProcessTest, FixedAndManualModes) {
    sim_world_command("temp 72000");
    GetUserSetting()->fanFixedOn = 1;
    GetUserSetting()->fanFixedPercent = 40;
    EXPECT_EQ(Pwms(RunFor(9000)), Percents({40})) << "fixed: no ramp, and written once";
    GetUserSetting()->fanFixedPercent = 70;
    EXPECT_EQ(Pwms(RunFor(3000)), Percents({70}));

    GetUserSetting()->fanFixedOn = 0;
    GetUserPref()->fanAuto = 0;
    GetUserPref()->fanLevel = 7; /* out of range: 40 % */
    // Two steps run but only one writes: the drop from 70 is taken at once, and 40 is then already
    // running.
    EXPECT_EQ(Pwms(RunFor(6000)), Percents({40}));
    GetUserPref()->fanLevel = 4;
    // Level 4 means 100 %, and manual mode ramps as well: four steps from 40 reach 80, still short
    // of the target.
    EXPECT_EQ(Pwms(RunFor(12000)), Percents({50, 60, 70, 80}));
}

TEST_F(FanProcessTest, StopsWhilePoweredOffAndRampsAgainAfter) {
    sim_world_command("temp 72000");
    EXPECT_EQ(Pwms(RunFor(12000)), Percents({10, 20, 30, 40}));
    Sys_PowerOff();
    EXPECT_EQ(Pwms(RunFor(9000)), Percents({0, 0, 0})) << "the stop is repeated every step";
    // Taken before the power-on, so the write made by the power-on itself is seen apart from those
    // of the step.
    uint64_t since = sim_log_seq();
    PowerOnWithoutServiceThread();
    EXPECT_EQ(PwmWrites(since), Percents({0})) << "power-on asks for 0 % once";
    EXPECT_EQ(Pwms(RunFor(6000)), Percents({10, 20})) << "and the ramp starts from 0";
}
