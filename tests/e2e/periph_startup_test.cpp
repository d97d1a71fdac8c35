/*
 * The board peripherals on the real mixcore-sim process: the power-on
 * programs the clock generator once with the stored format and writes the
 * format files; the fan follows the thermal zone on the real clock; the
 * clock node stays one descriptor across a power cycle.
 */
#include "tests/e2e/e2e_fixture.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

class PeriphE2E : public E2ETest {
  protected:
    std::string BoardFile(const std::string &path) {
        std::ifstream f(sim_.root() + path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

TEST_F(PeriphE2E, PowerOnProgramsTheClockAndTheFormatFiles) {
    std::string clock = sim_.World("clock");
    EXPECT_NE(clock.find("opens=1\nwrites=1\n"), std::string::npos) << clock;
    EXPECT_NE(clock.find(" 148500000 148500000 200000000 12288000\n"), std::string::npos)
        << "the factory format, 1080p60: " << clock;
    EXPECT_EQ(BoardFile("/usr/sddata/out_format.sav"), std::string("10\0", 3));
    EXPECT_EQ(BoardFile("/usr/sddata/pvw_format.sav"), std::string("10\0", 3));

    /* Off and on again through the host: a second request, the same node. */
    UdpPeer host;
    ASSERT_TRUE(host.Send(Request(0, 1, 0x68, 16, 0)));
    EXPECT_EQ(host.Recv(3000), Answer(0, 1, 0x68, 16, 0, 0, 0));
    ASSERT_TRUE(host.Send(Request(0, 2, 0x68, 16, 1)));
    EXPECT_EQ(host.Recv(5000), Answer(0, 2, 0x68, 16, 1, 0, 0));
    clock = sim_.World("clock");
    EXPECT_NE(clock.find("opens=1\nwrites=2\n"), std::string::npos) << clock;
}

TEST_F(PeriphE2E, FanRampsOnTheRealClock) {
    ASSERT_EQ(sim_.World("temp 72000").substr(0, 2), "ok");
    /* Steps of 10 % at least 3000 ms apart: 10 % (PWM 229), then 20 % (204). */
    struct Step {
        unsigned tick;
        int pwm;
    };
    std::vector<Step> steps;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (steps.size() < 2 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        steps.clear();
        std::istringstream log(sim_.World("log fan"));
        std::string line;
        while (std::getline(log, line)) {
            unsigned long long seq;
            unsigned tick;
            int pwm;
            if (sscanf(line.c_str(), "entry=%llu %u fan pwm1 := %d", &seq, &tick, &pwm) == 3)
                steps.push_back({tick, pwm});
        }
    }
    ASSERT_GE(steps.size(), 2u) << sim_.World("log fan");
    EXPECT_EQ(steps[0].pwm, 229);
    EXPECT_EQ(steps[1].pwm, 204);
    /* One step per 3000 ms, not faster. The period runs from the check, the
     * tick is the write's, a few ms into the turn: allow that much. */
    EXPECT_GE(steps[1].tick - steps[0].tick, 2950u);
}
