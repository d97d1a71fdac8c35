/*
 * The plug machines end to end on the simulated board, served as the
 * service thread serves them (one chip per call): a source plugged on an
 * input runs from Reset to Stable with its EDID written and its hot-plug
 * line raised only after its count of passes, a requested hot-plug cycle
 * and an unplug go round again, and a sink plugged on an output runs to
 * Stable with its five synchronised passes and the mute lifted.
 */
#include "core/output_vic.h"
#include "core/settings.h"
#include "hdmi/av_edid.h"
#include "hdmi/av_machine.h"
#include "hdmi/gsv_api.h"
#include "sim/edid_ram_model.h"
#include "tests/hdmi/chip_tx_fixture.h"

#include <vector>

namespace {

class PlugSequence : public TxChip {
  protected:
    void SetUp() override {
        TxChip::SetUp();
        /* The outputs' factory setting: HDMI. */
        Output_StoreHdmiMode(0, 1);
        Output_StoreHdmiMode(1, 1);
    }
    /* One round of the service: each chip once. */
    static void Round() {
        for (int k = 0; k < 7; k++) GsvService();
    }
    /* Rounds until the machine's state is `state`; the rounds taken or -1. */
    static int RoundsUntil(const uint8_t *cell, uint8_t state, int max = 80) {
        for (int n = 1; n <= max; n++) {
            Round();
            if (*cell == state) return n;
        }
        return -1;
    }
    /* The states a port's traces printed since `from`, in order (its other
     * lines left out). */
    std::vector<std::string> States(const std::string &port, size_t from) {
        std::vector<std::string> v;
        std::string out = Output().substr(from), tag = port + ": ";
        for (size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at + 1)) {
            size_t b = at + tag.size();
            std::string line = out.substr(b, out.find('\r', b) - b);
            if (line.compare(0, 2, "Rx") == 0 || line.compare(0, 4, "Plug") == 0) v.push_back(line);
        }
        return v;
    }
    static bool HpdLine(int chip) { return gsv_model_peek(chip, 0x00BB) & 1; }
};

TEST_F(PlugSequence, ASourceRunsFromResetToStableAndIsReported) {
    World("source 2 plug 10");
    AvPort *rx = Rx(2);
    /* Per round: the hot-plug line and the receiver's count while it is low. */
    std::vector<int> low_counts;
    bool raised = false;
    for (int n = 0; n < 80 && *rx->PlugRxState != PlugRxStable; n++) {
        Round();
        if (!raised && HpdLine(2)) raised = true;
        if (!raised) low_counts.push_back(rx->RxStatus->HpdCount);
    }
    ASSERT_EQ(*rx->PlugRxState, PlugRxStable);
    EXPECT_EQ(States("Port[2][0]", 0),
              (std::vector<std::string>{"PlugRxReset", "RxReset", "PlugRxPullDownHpd", "RxDetect",
                                        "RxFreerun", "PlugRxDetect", "PlugRxPlugged",
                                        "PlugRxInputLock", "RxReceiving", "PlugRxReadTiming",
                                        "PlugRxInfoUpdate", "PlugRxStable"}));

    /* The line stays low until the 15th receiver pass after the last pull
     * down: the counts seen while it is low run 1..14 (the 15th pass
     * raises it and starts the count again). */
    ASSERT_GE(low_counts.size(), 14u);
    std::vector<int> tail(low_counts.end() - 14, low_counts.end());
    std::vector<int> want;
    for (int k = 1; k <= 14; k++) want.push_back(k);
    EXPECT_EQ(tail, want);
    std::string out = Output();
    size_t up = out.find("Rx 1 Power Up");
    ASSERT_NE(up, std::string::npos);
    EXPECT_NE(out.rfind("Lock Delay = 15", up), std::string::npos);
    EXPECT_EQ(out.find("Port Rx 0: Lock Delay = 16"), std::string::npos);

    /* The composed EDID is what the input presents, switched on. */
    uint8_t want_edid[AvEdidBytes], got[512];
    AvEdidCompose(&AvDeviceCapsConst, want_edid);
    ASSERT_EQ(edid_ram_model_read(2, got, sizeof got), 256u);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 256),
              std::vector<uint8_t>(want_edid, want_edid + 256));
    EXPECT_EQ(edid_ram_model_enabled(2), 1);

    EXPECT_EQ(rx->RxStatus->Stable, 1);
    EXPECT_EQ(*rx->RxState, RxReceiving);
    EXPECT_EQ(GsvGetInputFormat(2), 10);
    EXPECT_NE(out.find("Resolution:1920x1080x60\r\nTmdsFreq:148"), std::string::npos);
    for (int i : {0, 1, 3, 4}) {
        EXPECT_EQ(GsvGetInputFormat(uint8_t(i)), 127) << i;
        EXPECT_EQ(*Rx(i)->PlugRxState, PlugRxPullDownHpd) << "no source on " << i;
        EXPECT_FALSE(HpdLine(i)) << i;
    }
}

TEST_F(PlugSequence, ASourcesInfoFramesReachTheInput) {
    World("source 2 plug 10 cs=444 audio=8");
    AvPort *rx = Rx(2);
    ASSERT_GT(RoundsUntil(rx->PlugRxState, PlugRxStable), 0);
    for (int n = 0; n < 5; n++) Round(); /* the receiving steps read them */
    const AvVideoInfo &v = *rx->Video;
    const AvAudioInfo &a = *rx->Audio;
    EXPECT_EQ(v.Vic, 16);
    EXPECT_EQ(v.ColorSpace, 2u);
    EXPECT_EQ(v.AspectRatio, 2u);
    EXPECT_EQ(GsvGetColorSpace(2), 2);
    EXPECT_EQ(a.Channels, 8);
    EXPECT_EQ(a.SampleRate, 2u);
    EXPECT_NE(Output().find("port[2][0]: 48KHz Detected"), std::string::npos);

    /* A new colour space: the AVI InfoFrame's event, and the input follows. */
    World("source 2 cs 422");
    for (int n = 0; n < 5; n++) Round();
    EXPECT_EQ(v.ColorSpace, 1u);
    EXPECT_EQ(GsvGetColorSpace(2), 1);
    EXPECT_EQ(*rx->PlugRxState, PlugRxStable);
}

TEST_F(PlugSequence, AHotPlugCycleAndAnUnplugGoRoundAgain) {
    World("source 1 plug 2"); /* 720p60 */
    AvPort *rx = Rx(1);
    ASSERT_GT(RoundsUntil(rx->PlugRxState, PlugRxStable), 0);
    ASSERT_EQ(GsvGetInputFormat(1), 2);

    /* The program asks for a cycle: the line goes low at the input's next
     * turn, stays low for its count, and the input locks again. */
    size_t from = Output().size();
    GsvRequestRxHpdToggle(1);
    Round();
    EXPECT_FALSE(HpdLine(1));
    EXPECT_EQ(GsvGetInputFormat(1), 127);
    int low = 1;
    while (!HpdLine(1) && low < 40) {
        Round();
        low += HpdLine(1) ? 0 : 1;
    }
    EXPECT_EQ(low, 15) << "rounds the line stayed low";
    EXPECT_GT(RoundsUntil(rx->PlugRxState, PlugRxStable), 0);
    EXPECT_EQ(GsvGetInputFormat(1), 2);
    EXPECT_NE(World("source 1 show").find("hpd_cycles=1\n"), std::string::npos);
    EXPECT_EQ(States("Port[1][0]", from),
              (std::vector<std::string>{"PlugRxDetect", "RxFreerun", "PlugRxPlugged",
                                        "PlugRxInputLock", "RxReceiving", "PlugRxReadTiming",
                                        "PlugRxInfoUpdate", "PlugRxStable"}));

    /* Unplugged: the input pulls its line down and reads "no input". */
    from = Output().size();
    World("source 1 unplug");
    ASSERT_GT(RoundsUntil(rx->PlugRxState, PlugRxPullDownHpd), 0);
    EXPECT_EQ(rx->RxStatus->Stable, 0);
    EXPECT_EQ(GsvGetInputFormat(1), 127);
    EXPECT_FALSE(HpdLine(1));
    EXPECT_NE(Output().find("Rx 1 Reset Port", from), std::string::npos);

    /* A new source with another format. */
    World("source 1 plug 12"); /* 1080p50 */
    EXPECT_GT(RoundsUntil(rx->PlugRxState, PlugRxStable), 0);
    EXPECT_EQ(GsvGetInputFormat(1), 12);
}

TEST_F(PlugSequence, ASinkRunsToStableAfterFiveSynchronisedPasses) {
    PixelClock(148.5);
    AvPort *tx = Tx(0);
    AvTxStatus *t = tx->TxStatus;
    ASSERT_GT(RoundsUntil(tx->PlugTxState, PlugTxReset), 0);
    Round();
    EXPECT_EQ(*tx->PlugTxState, PlugTxReset) << "no sink: the output waits in Reset";

    size_t from = Output().size();
    World("sink 0 plug");
    ASSERT_GT(RoundsUntil(tx->PlugTxState, PlugTxTransmitVideo), 0);
    int transmit = 0; /* passes in TransmitVideo */
    while (*tx->PlugTxState == PlugTxTransmitVideo && transmit < 20) {
        Round();
        transmit++;
    }
    EXPECT_EQ(*tx->PlugTxState, PlugTxStable);
    EXPECT_EQ(transmit, 6) << "five synchronised passes, then the pass that enters Stable";
    EXPECT_EQ(States("Port[5][5]", from),
              (std::vector<std::string>{"PlugTxHpdAntiDither", "PlugTxEnableTxCore", "PlugTxEdid",
                                        "PlugTxDefaultEdid", "PlugTxEdidManage",
                                        "PlugTxTransmitVideo", "PlugTxStable"}));
    std::string out = Output().substr(from);
    EXPECT_NE(out.find("tx[5]Set HDMI mode"), std::string::npos);
    EXPECT_NE(out.find("Port 5: Tx Pixel Frequency = 148"), std::string::npos);
    size_t unmute = out.find("Port 5: AVMUTE Disable...");
    EXPECT_NE(unmute, std::string::npos);
    EXPECT_LT(unmute, out.find("PlugTxStable"));
    EXPECT_EQ(tx->Video->AvMute, 0);
    EXPECT_EQ(t->VideoLocked, 1);
    EXPECT_EQ(t->SinkCaps, 0xFFFFFFFFu);
    EXPECT_EQ(t->HdmiMode, 1);
    EXPECT_EQ(Show(0, "lanes"), "1");
    EXPECT_EQ(Show(0, "hdmi"), "1");
    EXPECT_EQ(Scdc(0, 0x20), 0) << "148 MHz is not scrambled";

    /* The count goes on in Stable, up to its limit. */
    for (int n = 0; n < 60; n++) Round();
    EXPECT_EQ(*tx->PlugTxState, PlugTxStable);
    EXPECT_EQ(t->StableCount, 51);
    EXPECT_EQ(*Tx(1)->PlugTxState, PlugTxReset) << "no sink on output 1";

    /* Unplugged: back to Reset, muted (the output now sends HDMI) until
     * the next sink is stable. */
    World("sink 0 unplug");
    ASSERT_GT(RoundsUntil(tx->PlugTxState, PlugTxReset), 0);
    EXPECT_EQ(tx->Video->AvMute, 1);
    EXPECT_EQ(t->StableCount, 0);
    World("sink 0 plug");
    ASSERT_GT(RoundsUntil(tx->PlugTxState, PlugTxTransmitVideo), 0);
    while (*tx->PlugTxState == PlugTxTransmitVideo && transmit < 40) {
        EXPECT_EQ(tx->Video->AvMute, 1);
        Round();
        transmit++;
    }
    EXPECT_EQ(*tx->PlugTxState, PlugTxStable);
    EXPECT_EQ(tx->Video->AvMute, 0);
}

TEST_F(PlugSequence, ASameClockFormatChangeSendsTheAviWithTheNewVic) {
    PixelClock(148.5);
    World("sink 0 plug");
    AvPort *tx = Tx(0);
    ASSERT_GT(RoundsUntil(tx->PlugTxState, PlugTxStable), 0);
    EXPECT_NE(World("sink 0 packet avi").find("\nvic=16\n"), std::string::npos);

    /* 1080p60 to 1080p50: the FPGA's clock stays, the VIC changes; the
     * parallel input is set up again and the output synchronises anew. */
    Output_SetVic(31);
    fpga_model_world_write(0x081, 2640);
    for (int n = 0; n < 40 && World("sink 0 packet avi").find("\nvic=31\n") == std::string::npos;
         n++)
        Round();
    std::string avi = World("sink 0 packet avi");
    EXPECT_NE(avi.find("\nvic=31\n"), std::string::npos) << avi;
    EXPECT_NE(avi.find("\nchecksum=ok\n"), std::string::npos) << avi;
    EXPECT_NE(avi.find("\nsent=1\n"), std::string::npos) << avi;
    EXPECT_GT(RoundsUntil(tx->PlugTxState, PlugTxStable), 0);
}

TEST_F(PlugSequence, AnOutputSetToDviSendsDviUnmuted) {
    PixelClock(148.5);
    Output_StoreHdmiMode(1, 0);
    World("sink 1 plug");
    AvPort *tx = Tx(1);
    size_t from = Output().size();
    ASSERT_GT(RoundsUntil(tx->PlugTxState, PlugTxStable), 0);
    EXPECT_EQ(tx->TxStatus->HdmiMode, 0) << "the setting is taken before the first stable pass";
    EXPECT_EQ(Show(1, "hdmi"), "0");
    EXPECT_EQ(tx->Video->AvMute, 0);
    EXPECT_EQ(Output().find("Port 5: AVMUTE", from), std::string::npos)
        << "a DVI sink is not muted";
}

TEST_F(PlugSequence, AFourKOutputIsScrambledThroughScdc) {
    PixelClock(594);
    World("sink 1 plug");
    AvPort *tx = Tx(1);
    ASSERT_GT(RoundsUntil(tx->PlugTxState, PlugTxStable), 0);
    EXPECT_EQ(tx->Video->TmdsFreq, 594);
    EXPECT_EQ(Scdc(1, 0x20), 3);
    EXPECT_EQ(Show(1, "scramble"), "1");
    EXPECT_EQ(Show(1, "line_rate"), "0x54");
}

} // namespace
