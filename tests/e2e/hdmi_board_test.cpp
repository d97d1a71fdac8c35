/*
 * The whole HDMI stack of the real mixcore-sim process: five sources of
 * different kinds on the inputs, each routed towards the FPGA the way its
 * signal needs (the Scaler for 4K60, the Color port for 4:2:2, directly
 * for full-range RGB and DVI) and reported with its format; the logic
 * side's audio reaching both sinks with its InfoFrame and channel status;
 * and a source's unplug and replug, a sink's hot-plug toggle and an output
 * format change recovering without a restart.
 */
#include "tests/e2e/e2e_fixture.h"

#include <chrono>
#include <set>
#include <string>
#include <unistd.h>

class HdmiBoardE2E : public E2ETest {
  protected:
    std::string World(const std::string &line) {
        std::string a = sim_.World(line);
        EXPECT_NE(a.find("ok"), std::string::npos) << line << "\n" << a;
        return a;
    }
    /* One register of a chip, as its model holds it. */
    int Reg(int chip, int page, int reg) {
        char cmd[48];
        snprintf(cmd, sizeof cmd, "chip %d rd %d %d", chip, page, reg);
        std::string v = sim_.World(cmd);
        size_t at = v.find("=0x");
        return at == std::string::npos ? -1 : int(strtol(v.c_str() + at + 3, nullptr, 16));
    }
    std::string Audio(int j, const std::string &key) {
        return WorldField("\n" + sim_.World("sink " + std::to_string(j) + " audio"), "\n" + key);
    }
    bool WaitAudio(int j, const std::string &key, const std::string &want, int timeout_ms) {
        for (int waited = 0; waited < timeout_ms; waited += 50) {
            if (Audio(j, key) == want) return true;
            usleep(50000);
        }
        return false;
    }
    /* Waits until the listener has heard every frame of `want`. */
    bool HearAll(std::set<std::string> want, int timeout_ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (!want.empty() && std::chrono::steady_clock::now() < until)
            want.erase(L1001().Recv(200));
        for (const std::string &w : want) ADD_FAILURE() << "not heard: " << w;
        return want.empty();
    }
    /* Both sinks receive the logic side's stream: 8-channel 48 kHz linear
     * PCM with its audio InfoFrame. */
    void ExpectLogicAudio(const char *when) {
        for (int j = 0; j < 2; j++) {
            SCOPED_TRACE(std::string(when) + ", output " + std::to_string(j));
            EXPECT_TRUE(WaitAudio(j, "samples", "1", 3000));
            EXPECT_EQ(Audio(j, "infoframe"), "84 01 0A 57 07 00 00 13 00 00 00 00 00 00");
            EXPECT_EQ(Audio(j, "infoframe_enabled"), "1");
            EXPECT_EQ(Audio(j, "infoframe_checksum"), "ok");
            EXPECT_EQ(Audio(j, "rate"), "48");
            EXPECT_EQ(Audio(j, "n"), "6144");
            EXPECT_EQ(Audio(j, "cs_mode"), "0") << "linear PCM";
            EXPECT_EQ(Audio(j, "cs_word_length"), "11");
        }
    }
};

TEST_F(HdmiBoardE2E, FiveSourcesTwoSinksAndTheirChangesRecoverWithoutARestart) {
    WaitStartupNotices();
    World("sink 0 plug");
    World("sink 1 plug");
    /* 2160p60 at 594 MHz; 1080p60 4:2:2 with stereo at 44.1 kHz; 1080i60
     * full-range RGB; 720p60 over DVI; 1080p50. */
    World("source 0 plug 76");
    World("source 1 plug 10 cs=422 audio=2 rate=44.1");
    World("source 2 plug 38");
    World("source 2 colorimetry default full");
    World("source 3 plug 2 dvi");
    World("source 4 plug 12");
    const uint8_t formats[5] = {76, 10, 38, 2, 12};
    std::set<std::string> reports;
    for (uint8_t i = 0; i < 5; i++) reports.insert(Notification(115, 1, i, formats[i], 0));
    ASSERT_TRUE(HearAll(reports, 25000));

    /* The routes, as each input chip's multiplexer and processing block
     * hold them: the parallel output fed by the processing block (2) or
     * the input (0); the Scaler's 4K60 mode 97, the Color port's VIC 16. */
    EXPECT_EQ(Reg(0, 0x01, 0x04) >> 4 & 7, 2) << "4K60 through the Scaler";
    EXPECT_EQ(Reg(0, 0x12, 0x66), 97);
    EXPECT_EQ(Reg(0, 0x01, 0x01) & 7, 3) << "the Scaler's clock for a 4K input";
    EXPECT_EQ(Reg(1, 0x01, 0x04) >> 4 & 7, 2) << "4:2:2 through the Color port";
    EXPECT_EQ(Reg(1, 0x12, 0x66), 16);
    EXPECT_EQ(Reg(2, 0x01, 0x04) >> 4 & 7, 0) << "full-range RGB directly";
    EXPECT_EQ(Reg(3, 0x01, 0x04) >> 4 & 7, 0) << "DVI directly";
    EXPECT_GE(sim_.LogCount("New Route: Rx1-Scaler-LogicVideoTx"), 1u);
    EXPECT_GE(sim_.LogCount("New Route: Rx1-Color-LogicVideoTx"), 1u);
    /* The direct links are the board's own from start-up: no new route. */
    EXPECT_EQ(sim_.LogCount("New Route: Rx1-LogicVideoTx"), 0u);
    /* Only the input with audio opens its path to the FPGA. */
    EXPECT_EQ(Reg(1, 0x00, 0x9D), 0x00);
    EXPECT_EQ(Reg(1, 0x20, 0x14) & 7, 1);
    EXPECT_EQ(Reg(0, 0x00, 0x9D), 0xFF);

    ASSERT_TRUE(sim_.WaitLog("Port[5][5]: PlugTxStable", 3000));
    ASSERT_TRUE(sim_.WaitLog("Port[6][5]: PlugTxStable", 3000));
    ExpectLogicAudio("both sinks plugged");
    /* A steady stream is not rewritten. */
    std::string writes = Audio(0, "infoframe_writes");
    usleep(300000);
    EXPECT_EQ(Audio(0, "infoframe_writes"), writes);

    /* The 4K60 source unplugged and plugged again: reported gone, then back
     * through the Scaler. */
    World("source 0 unplug");
    ASSERT_TRUE(HearAll({Notification(115, 1, 0, 127, 0)}, 8000));
    World("source 0 plug 76");
    ASSERT_TRUE(HearAll({Notification(115, 1, 0, 76, 0)}, 15000));
    EXPECT_EQ(Reg(0, 0x12, 0x66), 97);
    EXPECT_EQ(Reg(0, 0x01, 0x04) >> 4 & 7, 2);

    /* Output 0's sink goes away and comes back: the output becomes stable
     * again and sends the audio again. */
    size_t stable = sim_.LogCount("Port[5][5]: PlugTxStable");
    World("sink 0 unplug");
    EXPECT_TRUE(WaitAudio(0, "samples", "0", 3000)) << "no audio without a sink";
    World("sink 0 plug");
    for (int waited = 0; waited < 5000 && sim_.LogCount("Port[5][5]: PlugTxStable") <= stable;
         waited += 50)
        usleep(50000);
    EXPECT_GT(sim_.LogCount("Port[5][5]: PlugTxStable"), stable);
    ExpectLogicAudio("after the hot-plug toggle");

    /* The output format changed to 1080p50: both outputs carry the new VIC
     * and the audio still. */
    ExpectBothOutputsSwitchTo1080p50();
    ExpectLogicAudio("after the output format change");

    /* Nothing was started over: the inputs kept their sources. */
    EXPECT_EQ(sim_.LogCount("Audio/Video Software"), 1u) << "the HDMI stack was built once";
    EXPECT_TRUE(sim_.Running());
}
