/*
 * Start-up of the real process: the board versions it reads, power-on, and
 * a main loop that keeps serving afterwards.
 */
#include "tests/e2e/e2e_fixture.h"

#include <thread>

namespace {

/* 104 sub 3 (main-board version); the answer carries the version in b5. */
bool AnswersBoardVersion(UdpPeer &peer, uint8_t seq, uint8_t version) {
    if (!peer.Send(Request(0, seq, 0x68, 3, 0))) return false;
    std::string got = peer.Recv(1000);
    return got == Answer(0, seq, 0x68, 3, 0, version, 0);
}

} // namespace

class StartupE2E : public E2ETest {};

TEST_F(StartupE2E, ReadsVersionOnePowersOnAndKeepsServing) {
    std::string log = sim_.Log();
    size_t version = log.find("SetMainBoardVersion: 1");
    size_t power = log.find("Power ON ");
    ASSERT_NE(version, std::string::npos) << log;
    ASSERT_NE(power, std::string::npos) << log;
    EXPECT_LT(version, power);
    EXPECT_EQ(sim_.LogCount("Power ON "), 1u);

    UdpPeer peer;
    EXPECT_TRUE(AnswersBoardVersion(peer, 1, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(sim_.Running());
    EXPECT_TRUE(AnswersBoardVersion(peer, 2, 1)) << "the main loop keeps running";
}

class StartupVersionZeroE2E : public E2ETest {
  protected:
    StartupVersionZeroE2E() { options_.files.push_back({"/sys/class/gpio/gpio40/value", "0\n"}); }
};

TEST_F(StartupVersionZeroE2E, GpioZeroSelectsTheOtherBoard) {
    EXPECT_NE(sim_.Log().find("SetMainBoardVersion: 0"), std::string::npos) << LogTail();
    UdpPeer peer;
    EXPECT_TRUE(AnswersBoardVersion(peer, 1, 0));
}

/* A FIFO in the place of every file start-up reads: none is waited on, the
 * records start on their defaults and the device answers. */
class StartupFifosE2E : public E2ETest {
  protected:
    StartupFifosE2E() {
        options_.fifos = {"/usr/sddata/save0.sav",
                          "/usr/sddata/UserPref.sav",
                          "/usr/sddata/DevInfo.sav",
                          "/usr/sddata/KeyLedSetting.sav",
                          "/sys/class/gpio/gpio40/value",
                          "/sys/class/gpio/gpio39/value",
                          "/sys/class/thermal/thermal_zone0/temp"};
    }
};

TEST_F(StartupFifosE2E, StartsOnDefaultsAndAnswers) {
    std::string log = sim_.Log();
    for (const char *line :
         {"reset userPref", "reset Device info", "reset user save", "reset key led setting save",
          "checkBoardVersion fail", "not a regular file: /usr/sddata/save0.sav"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << LogTail();
    UdpPeer peer;
    EXPECT_TRUE(AnswersBoardVersion(peer, 1, 1)) << "main-board version 1 by default";
}
