/*
 * The stored view files: save and load, the fallback for a missing view,
 * what counts as a view, out-of-range indexes, the presence mask and the
 * removal of every view.
 */
#include "core/settings.h"
#include "core/view_files.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <cstring>
#include <string>
#include <unistd.h>

// Exercises saving, loading, listing and deleting view files through the shared view buffer, with
// the working view and user settings as sources for the fallback. Tests create files through
// SaveViewSetting or directly through StoreView, then check return values, buffer bytes, files on
// the simulated board and printed messages. Messages are taken in slices: set-up skips those from
// loading the settings, and NewOutput then returns what was printed since the last call.
class ViewFilesTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        LoadAllSettings();
        Output();
        base_ = accumulated_.size();
    }
    // Output returns all text so far, so the slice starts at the length remembered from the
    // previous call. Each call consumes its text: a second one straight after returns an empty
    // string.
    std::string NewOutput() {
        std::string all = Output();
        std::string s = all.substr(base_);
        base_ = all.size();
        return s;
    }
    // Board paths are mapped to the host's before the check. F_OK asks only whether the file
    // exists, not whether it is a valid view.
    bool Exists(const char *board_path) {
        return access(sim_host_path(board_path).c_str(), F_OK) == 0;
    }
    // Writes the image without SaveViewSetting, so load, mask and delete can be tested on their
    // own. The 816 bytes are 812 filled with the view number and a four-byte marker at the end.
    void StoreView(int n) {
        std::string v(816, char(n));
        uint32_t marker = 0x12345678;
        memcpy(&v[812], &marker, 4);
        ASSERT_TRUE(sim_file_write(("/usr/sddata/view" + std::to_string(n) + ".sav").c_str(), v));
    }
    size_t base_ = 0;
};

TEST_F(ViewFilesTest, SavedViewLoadsBackWhole) {
    ViewSetting *buf = GetViewBuffer();
    // The fill also overwrites the marker, so the marker check below passes only if
    // SaveViewSetting sets it in the buffer itself.
    memset(buf, 0x5C, sizeof *buf);
    EXPECT_EQ(SaveViewSetting(3), 1);
    std::string file = ReadBoardFile("/usr/sddata/view3.sav");
    ASSERT_EQ(file.size(), 816u);
    EXPECT_EQ(buf->marker, 0x12345678u);
    EXPECT_EQ(memcmp(file.data(), buf, 816), 0);
    EXPECT_FALSE(Exists("/usr/sddata/view3.sav.tmp"));

    // Clearing the buffer makes sure the compared bytes come from the file and not from the
    // earlier save.
    memset(buf, 0, sizeof *buf);
    EXPECT_EQ(LoadViewSetting(3), 1);
    EXPECT_EQ(memcmp(file.data(), buf, 816), 0);
    EXPECT_EQ(TryLoadViewSetting(3), 1);
    EXPECT_EQ(NewOutput(), "");
}

TEST_F(ViewFilesTest, MissingViewFallsBackToTheProgramWindowsOverTheWorkingView) {
    UserSetting *us = GetUserSetting();
    // A position set by the test shows that the fallback copies the live program windows, not
    // factory values.
    us->pgmLayer[4].posX = 321;
    ViewSetting *work = GetViewSetting();
    // These are set to non-zero values so that the fields the fallback clears can be told from
    // those it carries over, such as pipMode and the text plane.
    work->pvwMix.pipMode = 18;
    work->pvwMix.plane[PLANE_LOGO].on = 1;
    work->pvwMix.plane[PLANE_TEXT].on = 1;
    work->pvwMix.chromaOn = 1;
    work->pvwMix.lumaOn = 1;
    work->pvwMix.spare0[6] = 7;
    ViewSetting *buf = GetViewBuffer();
    memset(buf, 0xEE, sizeof *buf); /* what a failed read may leave */

    // The result is 0 although the buffer ends up holding a complete, marked view: the return
    // value tells whether the file was loaded, not whether the buffer is usable.
    EXPECT_EQ(LoadViewSetting(5), 0);
    std::string out = NewOutput();
    EXPECT_NE(out.find("open file view5.sav fail\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("try again _LoadViewSetting_help(5)\r\n"), std::string::npos);
    EXPECT_EQ(memcmp(buf->pvwLayer, us->pgmLayer, sizeof buf->pvwLayer), 0);
    EXPECT_EQ(buf->pvwLayer[4].posX, 321);
    EXPECT_EQ(buf->pvwMix.plane[PLANE_LOGO].on, 0);
    EXPECT_EQ(buf->pvwMix.plane[PLANE_STILL].on, 0);
    EXPECT_EQ(buf->pvwMix.plane[PLANE_BACKGROUND].on, 0);
    EXPECT_EQ(buf->pvwMix.chromaOn, 0);
    EXPECT_EQ(buf->pvwMix.lumaOn, 0);
    EXPECT_EQ(buf->pvwMix.spare0[6], 0);
    EXPECT_EQ(buf->marker, 0x12345678u);
    /* Everything else comes from the working view, not from stale bytes. */
    EXPECT_EQ(buf->pvwMix.pipMode, 18);
    EXPECT_EQ(buf->pvwMix.plane[PLANE_TEXT].on, 1);
    EXPECT_EQ(memcmp(&buf->audio, &work->audio, sizeof buf->audio), 0);
    EXPECT_EQ(buf->selectedLayer, work->selectedLayer);
}

TEST_F(ViewFilesTest, MissingCurrentViewFallsBackToTheWorkingView) {
    // When the missing view is the current one, the working view is taken whole. Here chromaOn
    // stays set, while the fallback for another view clears it.
    GetUserSetting()->currentView = 9;
    ViewSetting *work = GetViewSetting();
    work->pvwMix.chromaOn = 1;
    work->pvwLayer[0].source = 3;
    EXPECT_EQ(LoadViewSetting(9), 0);
    EXPECT_EQ(memcmp(GetViewBuffer(), work, 816), 0);
}

TEST_F(ViewFilesTest, OnlyAWholeMarkedImageIsAView) {
    GetViewBuffer()->marker = 0x12345678; /* left by an earlier read */
    // A 100-byte file ends long before the marker at offset 812, so testing the marker alone would
    // accept the old one. The length read has to count as well.
    ASSERT_TRUE(sim_file_write("/usr/sddata/view2.sav", std::string(100, 'x')));
    EXPECT_EQ(TryLoadViewSetting(2), 0);
    std::string out = NewOutput();
    EXPECT_NE(out.find("read file view2.sav fail\r\n"), std::string::npos) << out;
    EXPECT_EQ(IsViewSettingEmpty(2), 1);

    // The size is now right, but the last four bytes are 'x' characters and do not form the
    // marker.
    ASSERT_TRUE(sim_file_write("/usr/sddata/view2.sav", std::string(816, 'x')));
    EXPECT_EQ(TryLoadViewSetting(2), 0) << "no marker";
    StoreView(2);
    EXPECT_EQ(TryLoadViewSetting(2), 1);
    EXPECT_EQ(IsViewSettingEmpty(2), 0);
}

TEST_F(ViewFilesTest, IndexesOutsideTheViewsTouchNoFile) {
    // 36 is the first index past the last view, 35.
    for (int n : {36, 37, 255, -1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(IsViewSettingEmpty(n), 1);
        EXPECT_EQ(NewOutput(), "");
        EXPECT_EQ(SaveViewSetting(n), 0);
        EXPECT_EQ(NewOutput(), "");
        EXPECT_EQ(TryLoadViewSetting(n), 0);
        // Messages from the failed load are not checked here; they are dropped so that the next
        // round's first check starts from empty output.
        NewOutput();
    }
    EXPECT_FALSE(Exists("/usr/sddata/view36.sav"));
    EXPECT_FALSE(Exists("/usr/sddata/view-1.sav"));
}

TEST_F(ViewFilesTest, MaskShowsThePresentViewsOfAGroup) {
    // A group is eight views, with the lowest number in bit 0. Views 0 and 7 give 0x01 + 0x80 =
    // 0x81, view 9 is bit 1 of group 1, and views 32 and 35 give 0x01 + 0x08 = 0x09 in group 4.
    for (int n : {0, 7, 9, 32, 35}) StoreView(n);
    EXPECT_EQ(GetViewSettingMask(0), 0x81);
    EXPECT_EQ(GetViewSettingMask(1), 0x02);
    EXPECT_EQ(GetViewSettingMask(4), 0x09) << "views 36..39 never exist";
    // Eight times 1 << 28 is 2^31, which does not fit a signed 32-bit int, so the group number
    // must be checked before it is multiplied.
    for (int g : {5, 255, -1, 1 << 28}) EXPECT_EQ(GetViewSettingMask(g), 0) << g;
}

TEST_F(ViewFilesTest, DeleteAllRemovesEveryViewAndNothingElse) {
    for (int n = 0; n < 36; n++) StoreView(n);
    // The marker is set first so that its clearing can be seen; a buffer that kept it would still
    // look like a valid view after the deletion.
    GetViewBuffer()->marker = 0x12345678;
    DeleteAllViewSettings();
    EXPECT_EQ(GetViewBuffer()->marker, 0u);
    for (int n = 0; n < 36; n++)
        EXPECT_FALSE(Exists(("/usr/sddata/view" + std::to_string(n) + ".sav").c_str())) << n;
    // Both files share the directory with the views, so a removal that emptied the whole directory
    // would fail here.
    EXPECT_TRUE(Exists("/usr/sddata/save0.sav"));
    EXPECT_TRUE(Exists("/usr/sddata/UserPref.sav"));
}
