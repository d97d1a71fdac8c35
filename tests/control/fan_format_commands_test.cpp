/*
 * The fan and temperature commands of the system family, and the output
 * format report reaching both loopback listeners, over real sockets.
 */
#include "core/fan.h"
#include "core/settings.h"
#include "sim/sim.h"
#include "tests/control/control_fixture.h"
#include "core/format_table.h"
#include "video/output_format.h"

#include <string>
#include <vector>

// Sends fan and temperature requests over a real socket and checks their effect in the answer, in
// the stored settings and in the simulated fan's log. A test notes the log position before a
// request, then asks PwmWrites for what was written after it, so earlier writes do not count. The
// format test sends no request: it switches the output directly and reads what both listeners
// received.
class FanCommandTest : public ControlTest {
  protected:
    // The request must be delivered before Poll handles it, and the answers are collected last.
    std::vector<std::string> Ask(const std::string &request) {
        Deliver(peer_, request);
        Poll();
        return peer_.Drain(0);
    }
    /* PWM values written since `since`, from the fan model's log. */
    std::vector<int> PwmWrites(uint64_t since) {
        std::vector<int> v;
        for (const SimLogEntry &e : sim_log_since(since, "fan")) {
            int pwm;
            // Fan log entries of another form fail the match and are skipped; the values keep the
            // order of the log.
            if (sscanf(e.text.c_str(), "pwm1 := %d", &pwm) == 1) v.push_back(pwm);
        }
        return v;
    }
    UdpPeer peer_;
};

using Answers = std::vector<std::string>;

// 47350 is in thousandths of a degree: 47 whole degrees and 3 tenths, the remaining 50 being cut
// off. Sub 33 keeps b4 and answers in b5 and b6.
TEST_F(FanCommandTest, TemperatureIsReadAndLogged) {
    sim_world_command("temp 47350");
    EXPECT_EQ(Ask(Request(0, 1, 0x68, 33, 2, 9, 9)), Answers{Answer(0, 1, 0x68, 33, 2, 47, 3)});
    EXPECT_NE(NewOutput().find("cur[33]_temperature=47.3\r\n"), std::string::npos);
    // The last byte of sub 43 picks the reading: 1 gives the temperature in b4 and b5, 0 the fan
    // mode and level.
    EXPECT_EQ(Ask(Request(0, 2, 0x68, 43, 9, 9, 1)), Answers{Answer(0, 2, 0x68, 43, 47, 3, 1)});
}

TEST_F(FanCommandTest, ManualLevelIsAppliedAtOnceAndSaved) {
    // Switched on beforehand to show that a manual level turns the fixed percentage off.
    GetUserSetting()->fanFixedOn = 1;
    uint64_t since = sim_log_seq();
    EXPECT_EQ(Ask(Request(0, 1, 0x68, 42, 0, 3, 7)), Answers{Answer(0, 1, 0x68, 42, 0, 3, 7)});
    // The PWM value falls as the speed rises: 255 * (100 - 80) / 100 = 51. The 33 % of the next
    // test gives 170.
    EXPECT_EQ(PwmWrites(since), std::vector<int>{51}) << "level 3: 80 %";
    EXPECT_EQ(GetUserPref()->fanAuto, 0);
    EXPECT_EQ(GetUserPref()->fanLevel, 3);
    EXPECT_EQ(GetUserSetting()->fanFixedOn, 0);
    std::string pref = ReadBoardFile("/usr/sddata/UserPref.sav");
    // Fatal on a wrong size, because the bytes at 50 and 51 are indexed next.
    ASSERT_EQ(pref.size(), sizeof(UserPref));
    EXPECT_EQ(uint8_t(pref[50]), 0);
    EXPECT_EQ(uint8_t(pref[51]), 3);
    EXPECT_EQ(Ask(Request(0, 2, 0x68, 43, 9, 9, 0)), Answers{Answer(0, 2, 0x68, 43, 0, 3, 0)});

    since = sim_log_seq();
    EXPECT_EQ(Ask(Request(0, 3, 0x68, 42, 1, 4)), Answers{Answer(0, 3, 0x68, 42, 1, 4)});
    EXPECT_TRUE(PwmWrites(since).empty()) << "automatic: the fan step decides";
    EXPECT_EQ(GetUserPref()->fanLevel, 3) << "the level is kept";
    Fan_SetSpeed(0, 72);
    EXPECT_EQ(Ask(Request(0, 4, 0x68, 43, 9, 9, 0)), Answers{Answer(0, 4, 0x68, 43, 1, 3, 0)})
        << "automatic: the level of the running speed";
}

// The last setting wins: a fixed percentage clears automatic mode. With the switch at 0 the 90 is
// still stored and reads back, but no PWM value is written.
TEST_F(FanCommandTest, FixedPercentIsAppliedAtOnce) {
    GetUserPref()->fanAuto = 1;
    uint64_t since = sim_log_seq();
    EXPECT_EQ(Ask(Request(0, 1, 0x68, 44, 1, 33)), Answers{Answer(0, 1, 0x68, 44, 1, 33)});
    EXPECT_EQ(PwmWrites(since), std::vector<int>{170});
    EXPECT_EQ(GetUserPref()->fanAuto, 0);
    EXPECT_EQ(Ask(Request(0, 2, 0x68, 45, 9, 9, 9)), Answers{Answer(0, 2, 0x68, 45, 1, 33, 0)});

    since = sim_log_seq();
    EXPECT_EQ(Ask(Request(0, 3, 0x68, 44, 0, 90)), Answers{Answer(0, 3, 0x68, 44, 0, 90)});
    EXPECT_TRUE(PwmWrites(since).empty()) << "fixed off: nothing applied";
    EXPECT_EQ(Ask(Request(0, 4, 0x68, 45)), Answers{Answer(0, 4, 0x68, 45, 0, 90, 0)});
}

TEST_F(FanCommandTest, FormatChangeIsReportedToBothListeners) {
    // Emptied first, so that the comparisons below see exactly one report per switch.
    L1001().Drain(0);
    L1002().Drain(0);
    Output_SwitchFormat(0, 4);
    const std::string report = Notification(116, 1, 0, 4, 1);
    EXPECT_EQ(L1001().Drain(0), Answers{report});
    EXPECT_EQ(L1002().Drain(0), Answers{report});
    Output_SwitchFormat(0, FORMAT_CUSTOM);
    EXPECT_EQ(L1001().Drain(0), Answers{Notification(116, 1, 0, 124, 1)});
}
