/*
 * The dispatcher: refusals, the ignored command, and the families served
 * inside it (device type, board versions, factory defaults, power, firmware
 * version); the effect tables.
 */
#include "control/effects.h"
#include "core/service_thread.h"
#include "core/settings.h"
#include "core/sys.h"
#include "tests/control/control_fixture.h"

// Sends single frames through the UDP channel and compares the complete list of answers, so
// silence, a refusal and a normal answer are told apart. Beyond the answer, the tests look at the
// settings, the power state, the printed output and the files on the simulated board. The effect
// tables are checked by direct calls, without a board.
class DispatchTest : public ControlTest {
  protected:
    /* The answers a request gets. */
    std::vector<std::string> Ask(const std::string &request) {
        Deliver(peer_, request);
        Poll();
        return peer_.Drain(0); /* loopback sends are queued before sendto returns */
    }
    UdpPeer peer_;
};

using Answers = std::vector<std::string>;

TEST_F(DispatchTest, CodesNoFamilyOwnsAreRefused) {
    // These lists have to shrink when a family takes over a code, since each code here must be
    // refused. 119 is kept apart because it gets no answer, not even a refusal.
    std::vector<int> unassigned = {0,   1,   17,  33,  35,  126, 127, 128,
                                   130, 131, 135, 138, 161, 242, 255};
    for (int c = 42; c <= 103; c++) unassigned.push_back(c);
    for (int c = 107; c <= 114; c++) unassigned.push_back(c);
    for (int c : {122, 123, 124, 143, 144, 145, 147, 148, 149, 150, 151, 152, 153}) {
        unassigned.push_back(c);
    }
    for (int c = 155; c <= 159; c++) unassigned.push_back(c);
    for (int c = 163; c <= 239; c++) unassigned.push_back(c);
    for (int c : unassigned) {
        uint8_t code = uint8_t(c);
        EXPECT_EQ(Ask(Request(2, 3, code, 4, 5, 6, 7)), Answers{Nak(2, 3, code)}) << c;
    }
    EXPECT_EQ(Ask(Request(2, 3, 119, 4, 5, 6, 7)), Answers{}) << "119 is not answered at all";
}

TEST_F(DispatchTest, SystemAndVersionQueriesAnswerTheirData) {
    // Non-zero junk in the unused bytes shows that the answers are built from board data and not
    // echoed. In sub 3, b4 selects the board: 0 is the main board, while 5 here and 1 in the next
    // test both give the audio board.
    struct Case {
        const char *what;
        std::string request;
        std::string answer;
    } cases[] = {
        {"device type, main board 1", Request(0, 0, 0x68, 1), Answer(0, 0, 0x68, 1, 0x41, 2, 1)},
        {"device type ignores b4..b6", Request(7, 8, 0x68, 1, 9, 9, 9),
         Answer(7, 8, 0x68, 1, 0x41, 2, 1)},
        {"main board version", Request(0, 1, 0x68, 3, 0, 0, 77), Answer(0, 1, 0x68, 3, 0, 1, 0)},
        {"audio board version", Request(0, 2, 0x68, 3, 5, 0, 0), Answer(0, 2, 0x68, 3, 5, 0, 0)},
        {"power state before power-on", Request(0, 3, 0x68, 17, 9, 9, 9),
         Answer(0, 3, 0x68, 17, 0, 0, 0)},
        {"firmware version 2.29", Request(0, 4, 0x6a, 3, 9, 9, 9), Answer(0, 4, 0x6a, 3, 2, 29, 0)},
        {"system sub 0", Request(0, 5, 0x68, 0), Nak(0, 5, 0x68)},
        {"system sub 152", Request(0, 6, 0x68, 152), Nak(0, 6, 0x68)},
        {"system sub 255", Request(0, 7, 0x68, 255), Nak(0, 7, 0x68)},
        {"version sub 0", Request(0, 8, 0x6a, 0), Nak(0, 8, 0x6a)},
        {"version sub 4", Request(0, 9, 0x6a, 4), Nak(0, 9, 0x6a)},
    };
    for (const Case &c : cases) EXPECT_EQ(Ask(c.request), Answers{c.answer}) << c.what;
}

TEST_F(DispatchTest, TheAnswersFollowTheBoardVersions) {
    // Both versions are the reverse of what the previous test reads (main 1, audio 0), so a fixed
    // answer would fail. The last byte of the device type follows the main board version.
    SetMainBoardVersion(0);
    SetAudioBoardVersion(1);
    EXPECT_EQ(Ask(Request(0, 0, 0x68, 1)), Answers{Answer(0, 0, 0x68, 1, 0x41, 2, 0)});
    EXPECT_EQ(Ask(Request(0, 1, 0x68, 3, 0)), Answers{Answer(0, 1, 0x68, 3, 0, 0, 0)});
    EXPECT_EQ(Ask(Request(0, 2, 0x68, 3, 1)), Answers{Answer(0, 2, 0x68, 3, 1, 1, 0)});
    EXPECT_NE(NewOutput().find("read device type--0\r\n"), std::string::npos);
}

TEST_F(DispatchTest, PowerIsSwitchedAndReported) {
    EXPECT_EQ(Ask(Request(0, 0, 0x68, 16, 1, 5, 5)), Answers{Answer(0, 0, 0x68, 16, 1, 0, 0)});
    EXPECT_TRUE(ServiceThread_IsRunning()) << "power-on starts the HDMI service";
    // Stops the service that power-on started, so it does not run on through the rest of the test.
    ServiceThread_Stop();
    EXPECT_EQ(Sys_IsPowerOn(), 1);
    EXPECT_NE(NewOutput().find("Power ON"), std::string::npos);
    EXPECT_EQ(Ask(Request(0, 1, 0x68, 16, 0)), Answers{Answer(0, 1, 0x68, 16, 0, 0, 0)});
    EXPECT_EQ(Sys_IsPowerOn(), 0);
    EXPECT_NE(NewOutput().find("Power OFF"), std::string::npos);
    EXPECT_EQ(Ask(Request(0, 2, 0x68, 17)), Answers{Answer(0, 2, 0x68, 17, 0, 0, 0)});
}

TEST_F(DispatchTest, FactoryDefaultsAreAcknowledgedAndRun) {
    // No save exists beforehand, so the file found below must come from this reset.
    EXPECT_EQ(ReadBoardFile("/usr/sddata/save0.sav"), "");
    EXPECT_EQ(Ask(Request(0, 0, 0x68, 6, 1, 2, 3)), Answers{Answer(0, 0, 0x68, 6, 1, 2, 3)});
    EXPECT_EQ(Sys_IsFactoryResetDone(), 1);
    EXPECT_EQ(ReadBoardFile("/usr/sddata/save0.sav").size(), sizeof(UserSetting));
}

TEST_F(DispatchTest, TheHostsBytesAreStoredAndReturned) {
    EXPECT_EQ(Ask(Request(0, 0, 0x68, 30, 0x5a, 8, 9)), Answers{Answer(0, 0, 0x68, 30, 0x5a)});
    EXPECT_EQ(GetUserSetting()->host1016, 0x5a);
    EXPECT_EQ(Ask(Request(0, 1, 0x68, 31, 1, 2, 3)), Answers{Answer(0, 1, 0x68, 31, 0x5a)});
    // Written straight into the settings, so that sub 35 is tested as a read alone.
    GetUserSetting()->host1015 = 7;
    EXPECT_EQ(Ask(Request(0, 2, 0x68, 35, 1, 2, 3)), Answers{Answer(0, 2, 0x68, 35, 7)});
}

TEST_F(DispatchTest, TheHostOptionByteIsSavedWithUserPref) {
    EXPECT_EQ(Ask(Request(0, 0, 0x6a, 22, 0x33, 1, 2)),
              Answers{Answer(0, 0, 0x6a, 22, 0x33, 1, 2)});
    std::string pref = ReadBoardFile("/usr/sddata/UserPref.sav");
    ASSERT_EQ(pref.size(), sizeof(UserPref));
    // Pins the option byte to offset 4 of the saved file, so moving the field within UserPref
    // fails here.
    EXPECT_EQ(uint8_t(pref[4]), 0x33);
    EXPECT_EQ(Ask(Request(0, 1, 0x6a, 23, 0, 4, 5)), Answers{Answer(0, 1, 0x6a, 23, 0x33, 4, 5)});
}

TEST_F(DispatchTest, TheCurrentEffectIsReportedByItsNumber) {
    // The mode is put into the settings directly; 4 and 1 show that the number is not simply the
    // mode minus one.
    struct Case {
        uint8_t mode, number;
    } cases[] = {{4, 0}, {5, 1}, {1, 2}, {20, 19}, {6, 5}};
    for (const Case &c : cases) {
        GetUserSetting()->effectMode = c.mode;
        EXPECT_EQ(effectModeToIndex(), c.number) << int(c.mode);
    }
}

TEST(EffectTables, NumbersAndModesTranslateBothWays) {
    // Indexed by effect number. Only the first five are shuffled; from number 5 on, the mode is
    // the number plus one.
    const uint8_t modes[20] = {4,  5,  1,  2,  3,  6,  7,  8,  9,  10,
                               11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    for (uint32_t n = 0; n < 20; n++) {
        EXPECT_EQ(effectIndexToMode(n), modes[n]) << n;
        EXPECT_EQ(effectModeToNumber(effectIndexToMode(n)), n) << n;
    }
    // The reverse round trip. With the loop above it proves that modes 1 to 20 and numbers 0 to 19
    // pair off one to one.
    for (uint32_t m = 1; m <= 20; m++) EXPECT_EQ(effectIndexToMode(effectModeToNumber(m)), m) << m;
    struct Case {
        uint32_t in;
        // Numbers past 19 fall back to mode 4. Modes past 20 give the result of their remainder by
        // 20: 21 acts as 1 and gives 2, 255 acts as 15 and gives 14, 40 acts as 0 and gives 0.
        // Mode 20 itself is not reduced and keeps 19.
        uint8_t out;
    } beyond_numbers[] = {{20, 4}, {25, 4}, {255, 4}, {0xFFFFFFFFu, 4}},
      modes_to_numbers[] = {{0, 0}, {4, 0}, {5, 1}, {20, 19}, {21, 2}, {40, 0}, {255, 14}};
    for (const Case &c : beyond_numbers) EXPECT_EQ(effectIndexToMode(c.in), c.out) << c.in;
    for (const Case &c : modes_to_numbers) EXPECT_EQ(effectModeToNumber(c.in), c.out) << c.in;
}
