/*
 * The settings autosave, through the main loop's periodic tasks on the
 * virtual clock: the start delay after power-on, panel activity, the
 * period of 0, the marker that is not a setting, a failed save tried
 * again, and power-off.
 */
#include "app/startup.h"
#include "core/autosave.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class AutoSaveTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        LoadAllSettings();
        FPGA_SpiInit(); /* power-on programs the output timing */
        PowerOn();
    }
    void PowerOn() {
        PowerOnWithoutServiceThread();
        power_on_ = Sys_GetTickMs();
    }
    void TearDown() override {
        if (held_ >= 0) close(held_);
        SimTest::TearDown();
    }
    /* Every save replaces the file with a new one. The one seen last is
     * held open, so its inode number cannot be given to the next. */
    bool Replaced() {
        const std::string path = sim_host_path("/usr/sddata/save0.sav");
        struct stat now, held;
        if (stat(path.c_str(), &now) != 0) return false;
        if (held_ >= 0 && fstat(held_, &held) == 0 && held.st_ino == now.st_ino) return false;
        if (held_ >= 0) close(held_);
        held_ = open(path.c_str(), O_RDONLY);
        return true;
    }
    /* Main-loop turns for `ms`; the ticks (since power-on) of the saves made.
     * `each_turn` runs before every turn. */
    template <typename F> std::vector<uint32_t> RunFor(uint32_t ms, F each_turn) {
        std::vector<uint32_t> saves;
        const uint32_t end = Sys_GetTickMs() + ms;
        Replaced();
        while (int32_t(Sys_GetTickMs() - end) < 0) {
            each_turn();
            Sys_MainLoopTurn();
            if (Replaced()) saves.push_back(Sys_GetTickMs() - power_on_);
        }
        return saves;
    }
    std::vector<uint32_t> RunFor(uint32_t ms) {
        return RunFor(ms, [] {});
    }
    /* The byte a host sets and reads: a setting like any other. */
    static void Change(uint8_t v) { GetUserSetting()->host1016 = v; }
    uint8_t SavedByte() {
        const std::string f = ReadBoardFile("/usr/sddata/save0.sav");
        return f.size() == sizeof(UserSetting) ? uint8_t(f[offsetof(UserSetting, host1016)]) : 0;
    }

    /* Running, and what the power-on itself changed is saved. */
    void RunUntilRunning() { RunFor(AUTOSAVE_START_DELAY_MS + 3000); }

    uint32_t power_on_ = 0;
    int held_ = -1;
};

TEST_F(AutoSaveTest, AChangeIsSavedOnceAfterTheStartDelay) {
    EXPECT_TRUE(RunFor(5000).empty());
    Change(7);
    const std::vector<uint32_t> saves = RunFor(25000);
    ASSERT_EQ(saves.size(), 1u) << "one change, one write";
    EXPECT_GE(saves[0], uint32_t(AUTOSAVE_START_DELAY_MS));
    EXPECT_LE(saves[0], uint32_t(AUTOSAVE_START_DELAY_MS + 2000 + 20)) << "one period later";
    EXPECT_EQ(SavedByte(), 7);
    EXPECT_EQ(AutoSave_GetState(), AUTOSAVE_RUNNING);

    Change(8);
    const std::vector<uint32_t> again = RunFor(2100);
    ASSERT_EQ(again.size(), 1u) << "running: within one period";
    EXPECT_EQ(SavedByte(), 8);
}

TEST_F(AutoSaveTest, PanelActivityHoldsTheSaveUntilThePanelRests) {
    RunUntilRunning();
    Change(9);
    Sys_SetBusy(1); /* as a preview change leaves it */
    uint32_t next = Sys_GetTickMs();
    auto keys = [&next] {
        if (int32_t(Sys_GetTickMs() - next) >= 0) {
            Sys_MarkActivity();
            next += 1500;
        }
    };
    EXPECT_TRUE(RunFor(10000, keys).empty()) << "an event every 1500 ms";
    EXPECT_EQ(Sys_IsBusy(), 1u);
    const uint32_t rest = Sys_GetTickMs() - power_on_;
    const std::vector<uint32_t> saves = RunFor(6000);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_GE(saves[0] - rest, 500u) << "not before 2000 ms of idleness after the last event";
    EXPECT_LE(saves[0] - rest, 2000u + 2000u + 20u);
    EXPECT_EQ(Sys_IsBusy(), 0u) << "an idle panel clears the busy flag";
}

TEST_F(AutoSaveTest, NothingIsSavedWhileThePeriodIs0) {
    GetUserPref()->autosavePeriod = 0;
    Change(5);
    EXPECT_TRUE(RunFor(30000).empty());
    EXPECT_EQ(AutoSave_GetState(), AUTOSAVE_WAIT_POWER);
}

TEST_F(AutoSaveTest, TheFirstMarkerIsNotASetting) {
    RunUntilRunning();
    GetUserSetting()->headMarker = 0x11223344;
    EXPECT_TRUE(RunFor(6000).empty());
    GetUserSetting()->headMarker = USER_SETTING_HEAD_MARKER;
    GetUserSetting()->tailMarker = 0x99; /* the last word is compared */
    EXPECT_EQ(RunFor(2100).size(), 1u);
}

TEST_F(AutoSaveTest, AFailedSaveIsTriedAgainAtTheNextCheck) {
    RunUntilRunning();
    const std::string tmp = sim_host_path("/usr/sddata/save0.sav.tmp");
    ASSERT_EQ(mkdir(tmp.c_str(), 0755), 0); /* the new file cannot be made */
    Change(3);
    EXPECT_TRUE(RunFor(4100).empty());
    EXPECT_NE(Output().find("open file save0.sav fail"), std::string::npos);
    ASSERT_EQ(rmdir(tmp.c_str()), 0);
    EXPECT_EQ(RunFor(2100).size(), 1u);
    EXPECT_EQ(SavedByte(), 3);
}

TEST_F(AutoSaveTest, PowerOffStopsItAndPowerOnWaitsTheStartDelayAgain) {
    RunUntilRunning();
    Sys_PowerOff();
    Change(4);
    EXPECT_TRUE(RunFor(10000).empty());
    EXPECT_EQ(AutoSave_GetState(), AUTOSAVE_WAIT_POWER);
    PowerOn();
    const std::vector<uint32_t> saves = RunFor(20000);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_GE(saves[0], uint32_t(AUTOSAVE_START_DELAY_MS));
}
