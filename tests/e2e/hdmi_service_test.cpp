/*
 * Power-on of the real mixcore-sim process brings the HDMI chips up after
 * the stored state is applied and leaves the bridge nodes open for the
 * service thread; the detection then reports every input without signal.
 */
#include "tests/e2e/e2e_fixture.h"

class HdmiServiceE2E : public E2ETest {};

TEST_F(HdmiServiceE2E, PowerOnBringsTheChipsUpAfterTheStoredState) {
    std::string log = sim_.Log();
    size_t setup = log.find("PowerOnSetup");
    size_t chips = log.find("gsv device[0] rst gpio=0");
    size_t on = log.find("Power ON ");
    ASSERT_NE(setup, std::string::npos);
    ASSERT_NE(chips, std::string::npos) << "the HDMI bring-up ran";
    ASSERT_NE(on, std::string::npos);
    EXPECT_LT(setup, chips);
    EXPECT_LT(chips, on);
    EXPECT_EQ(sim_.LogCount("gsv device[0] rst gpio=0"), 1u) << "one bring-up";

    std::string gsv = sim_.World("gsv show");
    for (const char *node : {"gsv0.open=1", "gsv1.open=1", "gsv2.open=1"})
        EXPECT_NE(gsv.find(node), std::string::npos) << node << "\n" << gsv;

    ASSERT_TRUE(sim_.WaitLog("inputState=1", 3000));
    std::vector<std::string> inputs;
    for (const std::string &n : L1001().Drain(300))
        if (n.compare(0, 8, "<F010073") == 0) inputs.push_back(n); /* 115 */
    std::vector<std::string> want;
    for (uint8_t i = 0; i < 5; i++) want.push_back(Notification(115, 1, i, 127, 0));
    EXPECT_EQ(inputs, want);
}

TEST_F(HdmiServiceE2E, EveryChipIsStartedAndAPluggedSourceReachesItsInput) {
    /* The last rows of the start script and of the equaliser script. */
    for (int c = 0; c < 7; c++) {
        std::string chip = "chip " + std::to_string(c);
        EXPECT_NE(sim_.World(chip + " rd 0x40 0xB0").find("40:B0=0xAC"), std::string::npos) << c;
        EXPECT_NE(sim_.World(chip + " rd 0x27 0x73").find("27:73=0x3B"), std::string::npos) << c;
    }
    EXPECT_EQ(sim_.LogCount("Gsv2k11 - setting i2c addresses."), 7u);

    std::string a = sim_.World("source 2 plug 10");
    ASSERT_NE(a.find("ok"), std::string::npos) << a;
    EXPECT_NE(sim_.World("chip 2 rd 3 0x10").find("03:10=0x02"), std::string::npos) << "+5 V";
    std::string show = sim_.World("source 2 show");
    EXPECT_NE(show.find("five_volt=1\n"), std::string::npos) << show;
    /* The input's plug machine raises the hot-plug line; until then the
     * source sends nothing and the input reads "no input". */
    EXPECT_NE(show.find("hpd=0\n"), std::string::npos) << show;
    EXPECT_NE(show.find("tmds_mhz=0\n"), std::string::npos) << show;
}
