/*
 * Start-up and power state: board versions from GPIO, power on/off rules,
 * the activity time and the busy flag.
 */
#include "app/power_on.h"
#include "core/fpga.h"
#include "core/service_thread.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"
#include "tests/support/take_log.h"
#include "video/factory_reset.h"

#include <sys/stat.h>
#include <unistd.h>

class SysTest : public SimTest {
  protected:
    void TearDown() override {
        ServiceThread_Stop();
        FPGA_ResetState();
        SimTest::TearDown();
    }
    /* Power-on starts the HDMI service thread; these tests sleep on the
     * virtual clock, which only the main thread may advance, so the thread
     * is stopped once it is seen running. */
    void ExpectServiceStartedThenStop() {
        EXPECT_TRUE(ServiceThread_IsRunning());
        ServiceThread_Stop();
    }
};

TEST_F(SysTest, BoardVersionsComeFromGpio) {
    checkBoardVersion();
    checkAudioBoardVersion();
    EXPECT_EQ(GetMainBoardVersion(), 1u);
    EXPECT_EQ(GetAudioBoardVersion(), 0u);
    sim_world_command("gpio 40 0");
    sim_world_command("gpio 39 1");
    checkBoardVersion();
    checkAudioBoardVersion();
    EXPECT_EQ(GetMainBoardVersion(), 0u);
    EXPECT_EQ(GetAudioBoardVersion(), 1u);
    std::string out = Output();
    EXPECT_NE(out.find("checkBoardVersion value =0"), std::string::npos);
    EXPECT_NE(out.find("SetMainBoardVersion: 0"), std::string::npos);
    EXPECT_NE(out.find("SetAudioBoardVersion: 1"), std::string::npos);
}

TEST_F(SysTest, UnreadableGpioKeepsTheDefaults) {
    /* What may stand in a version line's place; none of it may stall
     * start-up, and a link is not followed to whatever it names. */
    enum Kind { MISSING, FIFO, DIRECTORY, LINK };
    HangGuard guard(20);
    for (Kind kind : {MISSING, FIFO, DIRECTORY, LINK}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        ASSERT_EQ(system(("rm -rf " + root_ + "/sys/class/gpio/gpio40 " + root_ +
                          "/sys/class/gpio/gpio39")
                             .c_str()),
                  0);
        ASSERT_TRUE(sim_file_write("/elsewhere", "0\n"));
        for (const char *line : {"/sys/class/gpio/gpio40/value", "/sys/class/gpio/gpio39/value"}) {
            std::string host = sim_host_path(line);
            ASSERT_EQ(mkdir(host.substr(0, host.rfind('/')).c_str(), 0755), 0);
            switch (kind) {
            case MISSING: break;
            case FIFO: ASSERT_EQ(mkfifo(host.c_str(), 0600), 0); break;
            case DIRECTORY: ASSERT_EQ(mkdir(host.c_str(), 0755), 0); break;
            case LINK:
                ASSERT_EQ(symlink(sim_host_path("/elsewhere").c_str(), host.c_str()), 0);
                break;
            }
        }
        SetMainBoardVersion(1);
        SetAudioBoardVersion(7);
        size_t mark = Output().size();
        checkBoardVersion();
        checkAudioBoardVersion();
        EXPECT_EQ(GetMainBoardVersion(), 1u);
        EXPECT_EQ(GetAudioBoardVersion(), 7u);
        std::string out = Output().substr(mark);
        EXPECT_NE(out.find("checkBoardVersion fail"), std::string::npos) << out;
        EXPECT_NE(out.find("checkAudioBoardVersion fail"), std::string::npos) << out;
    }
}

TEST_F(SysTest, PowerOnOffRules) {
    FPGA_SpiInit(); /* power-on programs the output timing and the multiview */
    EXPECT_FALSE(Sys_IsPowerOn());
    Sys_PowerOn();
    ExpectServiceStartedThenStop();
    EXPECT_TRUE(Sys_IsPowerOn());
    std::string out = Output();
    EXPECT_NE(out.find("PowerOnSetup"), std::string::npos);
    EXPECT_NE(out.find("Power ON "), std::string::npos);
    Sys_DelayMs(5000);
    EXPECT_TRUE(Sys_IsPowerOnFor(5000));

    /* On while on: no sequence, no line, and the power-on time is cleared. */
    size_t before = Output().size();
    Sys_PowerOn();
    EXPECT_EQ(Output().size(), before);
    EXPECT_FALSE(Sys_IsPowerOnFor(0));

    Sys_PowerOff();
    EXPECT_FALSE(Sys_IsPowerOn());
    EXPECT_NE(Output().find("Power OFF"), std::string::npos);
    before = Output().size();
    Sys_PowerOff();
    EXPECT_EQ(Output().size(), before) << "off while off prints nothing";

    Sys_PowerOn();
    ExpectServiceStartedThenStop();
    out = Output().substr(before);
    EXPECT_NE(out.find("PowerOnSetup"), std::string::npos) << "off then on runs the sequence";
    EXPECT_NE(out.find("Power ON "), std::string::npos);
}

TEST_F(SysTest, IdleUserClearsTheBusyFlag) {
    Sys_MarkActivity();
    Sys_SetBusy(1);
    Sys_DelayMs(1999);
    EXPECT_EQ(Sys_IsUserActive(), 1);
    EXPECT_EQ(Sys_IsBusy(), 1u);
    Sys_DelayMs(1);
    EXPECT_EQ(Sys_IsUserActive(), 0);
    EXPECT_EQ(Sys_IsBusy(), 0u);
    EXPECT_TRUE(Sys_IsIdleFor(2000));
}

TEST_F(SysTest, FactoryResetFlagIsSetOnce) {
    EXPECT_EQ(Sys_IsFactoryResetDone(), 0);
    FPGA_Init();
    Sys_FactoryReset();
    EXPECT_EQ(Sys_IsFactoryResetDone(), 1);
    /* The output format is selected again: applies and takes at its timing. */
    std::vector<std::string> events = TakeEvents(Output());
    std::vector<std::string> selection = {"apply", "take 5", "apply", "take 5", "apply"};
    ASSERT_GE(events.size(), selection.size());
    EXPECT_EQ(std::vector<std::string>(events.end() - 5, events.end()), selection);
    EXPECT_NE(Output().find("out_format.sav"), std::string::npos);
}
