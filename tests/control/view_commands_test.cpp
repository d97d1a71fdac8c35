/*
 * The view sub-commands of 104 and the view-cycle command 139 from a UDP
 * peer: a conversation of saves, recalls and flag queries, the refused
 * save, the programme snapshot, and the cycle settings.
 */
#include "tests/control/command_fixture.h"

#include "core/settings.h"
#include "sim/sim.h"
#include "video/views.h"

#include <sys/stat.h>

// Requests from a peer save, recall and query views, and the tests compare the answers with the
// live settings and the files on the board. The preview is changed between a save and a recall, so
// a value that comes back can only have come from the file. Steps within a test depend on each
// other, since saves and recalls move the current view.
constexpr uint8_t kSys = 104, kCycle = 139;

class ViewCommandTest : public CommandTest {};

TEST_F(ViewCommandTest, ViewsAreSavedRecalledAndReportedByTheSystemCommand) {
    ViewSetting *v = GetViewSetting();
    View_ScanFiles();
    v->pvwLayer[0].posX = 111;
    Converse({{"save view 9", Request(0, 1, kSys, 26, 1, 9, 3), Answer(0, 1, kSys, 26, 1, 9, 3)}});
    // View 9 now holds 111 and the live preview 222, which tells later whether a recall loaded
    // anything.
    v->pvwLayer[0].posX = 222;
    // A single query gives 1 for an empty view, but the group query sets a bit for each view that
    // is not empty: view 9 is bit 9 - 8 = 1 of group 1, hence 2. Saving 9 made it current, and
    // recalling the missing 8 still moves the current view there. Number 40 is acknowledged but
    // leaves 8 current, so the save with b4 0 writes view 8.
    Converse({
        {"the current view", Request(0, 2, kSys, 25, 7, 7, 7), Answer(0, 2, kSys, 25, 9, 0, 0)},
        {"9 is not empty", Request(0, 3, kSys, 27, 1, 9, 5), Answer(0, 3, kSys, 27, 1, 9, 0)},
        {"8 is", Request(0, 4, kSys, 27, 1, 8, 5), Answer(0, 4, kSys, 27, 1, 8, 1)},
        {"the current one", Request(0, 5, kSys, 27, 0, 0, 5), Answer(0, 5, kSys, 27, 0, 0, 0)},
        {"group 1: views 8..15", Request(0, 6, kSys, 27, 255, 1, 0),
         Answer(0, 6, kSys, 27, 255, 1, 2)},
        {"b4 7: the request echoed", Request(0, 7, kSys, 27, 7, 1, 9),
         Answer(0, 7, kSys, 27, 7, 1, 9)},
        {"save b4 2: nothing", Request(0, 8, kSys, 26, 2, 10), Answer(0, 8, kSys, 26, 2, 10)},
        {"recall 8, a missing view", Request(0, 9, kSys, 24, 8), Answer(0, 9, kSys, 24, 8)},
        {"recall with take 40", Request(0, 10, kSys, 36, 40), Answer(0, 10, kSys, 36, 40)},
        {"still view 8", Request(0, 11, kSys, 25), Answer(0, 11, kSys, 25, 8, 0, 0)},
        {"save the current view (8)", Request(0, 12, kSys, 26, 0, 77),
         Answer(0, 12, kSys, 26, 0, 77)},
        {"now 8 is not empty", Request(0, 13, kSys, 27, 0), Answer(0, 13, kSys, 27, 0, 0, 0)},
    });
    EXPECT_EQ(v->pvwLayer[0].posX, 222) << "a missing view leaves the preview";
    const std::string log = NewOutput();
    EXPECT_NE(log.find("set curview=8\r\n"), std::string::npos);
    EXPECT_NE(log.find("get curview=8\r\n"), std::string::npos);

    /* 24 only loads the view; 36 also applies it. */
    EXPECT_EQ(Ask(Request(0, 14, kSys, 24, 9)), Answers{Answer(0, 14, kSys, 24, 9)});
    EXPECT_EQ(v->pvwLayer[0].posX, 111);
    // The recall fills the preview only; userView keeps 222 until sub-command 36 copies the view
    // there.
    EXPECT_EQ(GetUserSetting()->userView.pvwLayer[0].posX, 222) << "not applied yet";
    EXPECT_EQ(Ask(Request(0, 15, kSys, 36, 9)), Answers{Answer(0, 15, kSys, 36, 9)});
    EXPECT_EQ(GetUserSetting()->userView.pvwLayer[0].posX, 111) << "applied";
}

TEST_F(ViewCommandTest, ASaveThatCannotBeWrittenIsRefused) {
    // A directory with the file's name makes opening it for writing fail, whatever rights the test
    // runs with.
    ASSERT_EQ(mkdir(sim_host_path("/usr/sddata/view2.sav").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(sim_host_path("/usr/sddata/view30.sav").c_str(), 0755), 0);
    EXPECT_EQ(Ask(Request(0, 1, kSys, 26, 1, 2)), Answers{Nak(0, 1, kSys)});
    // The failed save must not mark view 2 as present: it still reads as empty, 1.
    EXPECT_EQ(Ask(Request(0, 2, kSys, 27, 1, 2)), Answers{Answer(0, 2, kSys, 27, 1, 2, 1)});
    EXPECT_EQ(Ask(Request(0, 3, kSys, 37, 1)), Answers{Nak(0, 3, kSys)}) << "the snapshot";
    EXPECT_EQ(Ask(Request(0, 4, kSys, 26, 1, 36)), Answers{Nak(0, 4, kSys)}) << "no view 36";
}

TEST_F(ViewCommandTest, TheProgrammeSnapshotIsSavedAndLoaded) {
    UserSetting *u = GetUserSetting();
    EXPECT_EQ(Ask(Request(0, 1, kSys, 37, 0)), Answers{Answer(0, 1, kSys, 37, 0)})
        << "nothing to load: nothing changes";
    // b4 1 saves and b4 0 loads. Setting posX to 0 between the two proves that the 33 comes from
    // view30.sav.
    u->pgmLayer[0].posX = 33;
    EXPECT_EQ(Ask(Request(0, 2, kSys, 37, 1)), Answers{Answer(0, 2, kSys, 37, 1)});
    EXPECT_EQ(ReadBoardFile("/usr/sddata/view30.sav").size(), sizeof(ViewSetting));
    u->pgmLayer[0].posX = 0;
    EXPECT_EQ(Ask(Request(0, 3, kSys, 37, 0)), Answers{Answer(0, 3, kSys, 37, 0)});
    EXPECT_EQ(u->pgmLayer[0].posX, 33);
}

TEST_F(ViewCommandTest, TheViewCycleSettingsAreStoredAndReported) {
    // Sub-commands 48 and 50 set, 49 and 51 read back. The on/off query replaces only b4 and
    // echoes the rest, while the period fills all three bytes: 0, 1, 44 is 1 x 256 + 44 = 300 s.
    Converse({
        {"off by default", Request(0, 1, kCycle, 49, 9, 9, 9), Answer(0, 1, kCycle, 49, 0, 9, 9)},
        {"switched on", Request(0, 2, kCycle, 48, 1, 5, 6), Answer(0, 2, kCycle, 48, 1, 5, 6)},
        {"5 s by default", Request(0, 3, kCycle, 51), Answer(0, 3, kCycle, 51, 0, 0, 5)},
        {"300 s", Request(0, 4, kCycle, 50, 0, 1, 44), Answer(0, 4, kCycle, 50, 0, 1, 44)},
        {"24 bits, high byte first", Request(0, 5, kCycle, 50, 0x12, 0x34, 0x56),
         Answer(0, 5, kCycle, 50, 0x12, 0x34, 0x56)},
        {"sub 52", Request(0, 6, kCycle, 52), Nak(0, 6, kCycle)},
        {"sub 47", Request(0, 7, kCycle, 47), Nak(0, 7, kCycle)},
    });
    EXPECT_EQ(GetUserSetting()->viewCycleOn, 1);
    EXPECT_EQ(GetUserSetting()->viewCyclePeriod, 0x123456u);
    // Going from 0x123456 back to 300 shows that the high byte is replaced too, even when it is 0.
    Ask(Request(0, 8, kCycle, 50, 0, 1, 44));
    EXPECT_EQ(GetUserSetting()->viewCyclePeriod, 300u);
}
