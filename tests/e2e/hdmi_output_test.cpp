/*
 * The HDMI outputs of the real mixcore-sim process: after power-on the
 * output chips' parallel inputs lock to the FPGA's picture, and a sink
 * plugged through the world gets its EDID fetched by the output chip.
 */
#include "tests/e2e/e2e_fixture.h"

#include <unistd.h>

#include <string>
#include <vector>

class HdmiOutputE2E : public E2ETest {
  protected:
    /* One key of `sink <j> show`. */
    std::string Show(int j, const std::string &key) {
        std::string a = "\n" + sim_.World("sink " + std::to_string(j) + " show");
        size_t at = a.find("\n" + key + "=");
        if (at == std::string::npos) return "";
        at += key.size() + 2;
        return a.substr(at, a.find('\n', at) - at);
    }
    bool WaitShow(int j, const std::string &key, const std::string &want, int timeout_ms) {
        for (int waited = 0; waited < timeout_ms; waited += 20) {
            if (Show(j, key) == want) return true;
            usleep(20000);
        }
        return false;
    }
    /* A sink on each output, both outputs in their stable state. */
    void PlugBothSinks() {
        for (int j = 0; j < 2; j++) {
            std::string a = sim_.World("sink " + std::to_string(j) + " plug");
            ASSERT_NE(a.find("ok"), std::string::npos) << a;
        }
        ASSERT_TRUE(sim_.WaitLog("Port[5][5]: PlugTxStable", 3000));
        ASSERT_TRUE(sim_.WaitLog("Port[6][5]: PlugTxStable", 3000));
    }
    /* Both outputs unmuted, sending an AVI InfoFrame with a valid checksum
     * and the 1080p60 VIC, and these key=value lines besides. */
    void ExpectBothSendTheAvi(std::vector<std::string> more) {
        more.insert(more.end(), {"sent=1", "checksum=ok", "vic=16"});
        for (int j = 0; j < 2; j++) {
            EXPECT_EQ(Show(j, "avmute"), "0") << "the mute is lifted on " << j;
            std::string avi = "\n" + sim_.World("sink " + std::to_string(j) + " packet avi");
            for (const std::string &kv : more)
                EXPECT_NE(avi.find("\n" + kv + "\n"), std::string::npos)
                    << kv << " on " << j << avi;
        }
    }
};

TEST_F(HdmiOutputE2E, TheOutputChipsLockToTheFpgaPictureAndFetchASinksEdid) {
    /* Both outputs, at the 1080p60 of the stored output format. */
    for (int waited = 0; waited < 3000 && sim_.LogCount("Timing Lock State = 1") < 2; waited += 20)
        usleep(20000);
    EXPECT_EQ(sim_.LogCount("Port 30: Timing Lock State = 1"), 2u);
    EXPECT_EQ(sim_.LogCount("Port 30: Clock Pin Frequency = 148"), 2u);
    for (int j = 0; j < 2; j++) {
        EXPECT_EQ(Show(j, "par_pll"), "1") << j;
        EXPECT_EQ(Show(j, "par_timing"), "1") << j;
        EXPECT_EQ(Show(j, "tx_pll"), "1") << j;
    }

    std::string a = sim_.World("sink 0 plug");
    ASSERT_NE(a.find("ok"), std::string::npos) << a;
    EXPECT_EQ(Show(0, "hpd"), "1");
    EXPECT_TRUE(WaitShow(0, "fetch", "ready", 2000)) << "the chip fetched the sink's EDID";
    EXPECT_EQ(Show(1, "plugged"), "0");
    a = sim_.World("sink 0 unplug");
    EXPECT_NE(a.find("ok"), std::string::npos) << a;
    EXPECT_EQ(Show(0, "hpd"), "0");
}

TEST_F(HdmiOutputE2E, APluggedSinkReachesTheTransmittingStateWithTheVideoLocked) {
    std::string a = sim_.World("sink 0 plug");
    ASSERT_NE(a.find("ok"), std::string::npos) << a;
    ASSERT_TRUE(sim_.WaitLog("Port[5][5]: PlugTxStable", 3000));
    std::string log = sim_.Log();
    size_t transmit = log.find("Port[5][5]: PlugTxTransmitVideo");
    ASSERT_NE(transmit, std::string::npos);
    for (const char *line :
         {"tx[5]Set HDMI mode", "Port 5: Tx Pixel Frequency = 148", "Port 5: AVMUTE Disable..."})
        EXPECT_NE(log.find(line, transmit), std::string::npos) << line;
    EXPECT_EQ(Show(0, "lanes"), "1");
    EXPECT_EQ(Show(0, "hdmi"), "1");
    EXPECT_EQ(Show(0, "tx_pll"), "1");
    EXPECT_EQ(Show(0, "scdc_20"), "0x00") << "1080p60 is not scrambled";
    EXPECT_EQ(sim_.LogCount("Port[6][5]: PlugTxStable"), 0u) << "no sink on output 1";
}

TEST_F(HdmiOutputE2E, BothOutputsSendAnAviInfoFrameWithTheOutputsVicOnceStable) {
    ASSERT_NO_FATAL_FAILURE(PlugBothSinks());
    ExpectBothSendTheAvi({"y=0"});
}

/* A source locking on an input raises video and packet events that the
 * relay passes down to the outputs: neither output may be left muted or
 * holding a half-written AVI InfoFrame after it. */
TEST_F(HdmiOutputE2E, BothOutputsStillSendAValidAviUnmutedWithASourceLockedOnAnInput) {
    ASSERT_NO_FATAL_FAILURE(PlugBothSinks());
    std::string a = sim_.World("source 1 plug 10");
    ASSERT_NE(a.find("ok"), std::string::npos) << a;
    ASSERT_TRUE(sim_.WaitLog("Port[1][0]: PlugRxStable", 12000));
    /* The input's format is reported once the detection has settled, many
     * receiving passes after the input's first packet events. */
    bool reported = false;
    for (int n = 0; n < 60 && !reported; n++)
        reported = L1001().Recv(200) == Notification(115, 1, 1, 10, 0);
    ASSERT_TRUE(reported) << "115/1 for input 1";
    ExpectBothSendTheAvi({});
}

/* 1080p60 to 1080p50 keeps the 148.5 MHz pixel clock, so the output chips'
 * parallel inputs need not lose their lock: the AVI InfoFrame must follow
 * the new VIC all the same. */
TEST_F(HdmiOutputE2E, ASameClockOutputFormatChangeSendsTheNewVicOnBothOutputs) {
    ASSERT_NO_FATAL_FAILURE(PlugBothSinks());
    ASSERT_NO_FATAL_FAILURE(ExpectBothSendTheAvi({}));
    ExpectBothOutputsSwitchTo1080p50();
    EXPECT_TRUE(WaitShow(0, "avmute", "0", 3000));
    EXPECT_TRUE(WaitShow(1, "avmute", "0", 3000));
}
