/*
 * The transmitter routine against the bridge model with a sink on the
 * output and the FPGA sending: the sink's hot-plug, the lock and pixel
 * frequency from the chip's counter, scrambling, the line rate and SCDC on
 * both sides of 340 MHz, the lanes, pixel repetition at low clocks, and
 * the ways the lock is lost.
 */
#include "hdmi/av_edid_sink.h"
#include "hdmi/chip/uapi_tx_ddc.h"
#include "tests/hdmi/chip_tx_fixture.h"

namespace {

/* The index of the first entry of `w` from `from` on that starts with
 * `prefix`, or w.size(). */
size_t find(const std::vector<std::string> &w, const std::string &prefix, size_t from = 0) {
    for (size_t k = from; k < w.size(); k++)
        if (w[k].compare(0, prefix.size(), prefix) == 0) return k;
    return w.size();
}

TEST_F(TxChip, APluggedSinkReachesLockedVideoOnTheFpgaPicture) {
    World("sink 0 plug");
    PixelClock(148.5);
    AvPort *tx = Tx(0);
    int passes = BringUp(0);
    ASSERT_GT(passes, 0) << Output();
    const AvTxStatus &t = *tx->TxStatus;
    EXPECT_EQ(t.HpdState, 1u);
    EXPECT_EQ(t.VideoLocked, 1);
    EXPECT_EQ(t.EdidState, 5u) << "default capabilities";
    EXPECT_EQ(tx->Video->TmdsFreq, 148);
    EXPECT_EQ(ParIn(0)->RxStatus->Stable, 1);
    EXPECT_EQ(Show(0, "lanes"), "1");
    EXPECT_EQ(Show(0, "hdmi"), "1");
    EXPECT_EQ(Show(0, "scramble"), "0");
    EXPECT_EQ(Show(0, "line_rate"), "0x50");
    std::string out = Output();
    for (const char *line :
         {"Port 30: Clock Pin Frequency = 148\r\n", "Port 30: Timing Lock State = 1\r\n",
          "Port 5: Tx Pixel Frequency = 148\r\n", "Port 5: Set TMDS to 1...\r\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line;

    /* Locked and stable, a pass reads and leaves the chip alone (apart
     * from the counter's own setting, flipped on every count). */
    gsv_model_trace_clear();
    Pass(0);
    for (const std::string &w : Writes(5)) EXPECT_EQ(w.compare(0, 6, "02:01="), 0) << w;
    EXPECT_EQ(t.VideoLocked, 1);
}

TEST_F(TxChip, ScramblingLineRateAndScdcFollowTheClockAround340MHz) {
    struct Case {
        double mhz;
        bool scdc_sink; /* SinkCaps bit 0 */
        int freq;
        int line_rate;
        const char *scramble;
        int scdc20; /* -1: no SCDC write at all */
    } cases[] = {
        {594, true, 594, 0x54, "1", 3}, /* 4K60 */
        {341, true, 341, 0x54, "1", 3},
        {340, true, 340, 0x50, "0", 0}, /* 340 is not above 340 */
        {148.5, true, 148, 0x50, "0", 0},
        {594, false, 594, 0x54, "1", -1}, /* a sink without SCDC gets none */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mhz);
        World("sink 0 plug");
        PixelClock(c.mhz);
        AvTxStatus *t = Tx(0)->TxStatus;
        TxReset(0);
        if (!c.scdc_sink) {
            /* Capabilities decoded from a sink EDID without SCDC. */
            t->UseDefaultCaps = 0;
            t->EdidState = 5;
            t->SinkCaps = ~AvSinkScdc;
        }
        gsv_model_trace_clear();
        ASSERT_GT(Run(0), 0);
        EXPECT_EQ(Tx(0)->Video->TmdsFreq, c.freq);
        char rate[8];
        snprintf(rate, sizeof rate, "0x%02X", c.line_rate);
        EXPECT_EQ(Show(0, "line_rate"), rate);
        EXPECT_EQ(Show(0, "scramble"), c.scramble);
        EXPECT_EQ(Show(0, "lanes"), "1");
        if (c.scdc20 < 0) {
            EXPECT_EQ(Show(0, "scdc_writes"), "0");
        } else {
            EXPECT_EQ(Scdc(0, 0x20), c.scdc20);
            EXPECT_EQ(Scdc(0, 0x01), 1) << "source version";
            /* The lanes are off while SCDC is written, on again after. */
            std::vector<std::string> w = Writes(5);
            size_t ddc = find(w, "70:22=");
            ASSERT_LT(ddc, w.size());
            size_t off = ddc, on = find(w, "70:D1=", ddc);
            while (off > 0 && w[off].compare(0, 6, "70:D1=") != 0) off--;
            EXPECT_EQ(w[off], "70:D1=00") << "lanes off before";
            EXPECT_LT(on, w.size());
            EXPECT_GT(find(w, "70:D1=F", on), find(w, "70:22=", ddc + 1)) << "on after";
        }
        World("sink 0 unplug");
        Pass(0);
        EXPECT_EQ(Tx(0)->TxStatus->HpdState, 0u);
    }
    EXPECT_NE(Output().find("Port 5: Tx Pixel Frequency = 594\r\n"), std::string::npos);
}

TEST_F(TxChip, PixelsAreRepeatedBelow15MHz) {
    struct Case {
        double mhz;
        uint8_t repeat;
    } cases[] = {{13, 1}, {14, 1}, {15, 0}, {27, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mhz);
        World("sink 1 plug");
        PixelClock(c.mhz);
        Tx(1)->Video->PixelRepeat = 0; /* an output that has not repeated yet */
        ASSERT_GT(BringUp(1), 0);
        const AvVideoInfo &v = *Tx(1)->Video;
        EXPECT_EQ(v.RepeatNeeded, c.repeat);
        EXPECT_EQ(v.PixelRepeat, c.repeat);
        /* Repeated, the counted clock is taken at half: it stays so. */
        Pass(1);
        EXPECT_EQ(v.PixelRepeat, c.repeat);
        World("sink 1 unplug");
    }
}

TEST_F(TxChip, TheSinksHotPlugIsFollowedAndABounceIsSeen) {
    AvPort *tx = Tx(0);
    TxReset(0);
    Pass(0);
    EXPECT_EQ(tx->TxStatus->HpdState, 0u) << "no sink";
    World("sink 0 plug");
    Pass(0);
    EXPECT_EQ(tx->TxStatus->HpdState, 0u) << "the plug event counts as a bounce";
    EXPECT_EQ(gsv_model_peek(5, 0x0395) & 0x10, 0) << "event cleared";
    Pass(0);
    EXPECT_EQ(tx->TxStatus->HpdState, 1u);
    /* A renegotiation request is left for the plug machine. */
    tx->TxStatus->HpdState = 2;
    World("sink 0 unplug");
    Pass(0);
    EXPECT_EQ(tx->TxStatus->HpdState, 2u);
    tx->TxStatus->HpdState = 1;
    Pass(0);
    EXPECT_EQ(tx->TxStatus->HpdState, 0u);
}

TEST_F(TxChip, ALostPllSwitchesTheLanesOffAndAClockChangeUnlocks) {
    World("sink 0 plug");
    PixelClock(148.5);
    ASSERT_GT(BringUp(0), 0);
    AvPort *tx = Tx(0);
    tx->Video->PacketValid = 0x0001;
    sim_fault_arm("out0", "txpll", 1);
    size_t before = Output().size();
    Pass(0);
    EXPECT_EQ(tx->TxStatus->VideoLocked, 0);
    EXPECT_EQ(tx->Video->PacketValid, 0);
    std::string out = Output().substr(before);
    EXPECT_NE(out.find("Port 5: Set TMDS to 0...\r\nPort 5: PllUnlock\r\n"), std::string::npos)
        << out;
    EXPECT_EQ(Show(0, "lanes"), "0");
    Pass(0);
    EXPECT_EQ(tx->TxStatus->VideoLocked, 1) << "locked again once the PLL is back";

    /* A frequency that moved once the line runs: unlocked for one pass,
     * without the lanes being switched off, then locked again with the
     * PHY's lock restarted. */
    tx->TxStatus->StableCount = 8;
    tx->Video->TmdsFreq = 100;
    before = Output().size();
    Pass(0);
    EXPECT_EQ(tx->TxStatus->VideoLocked, 0) << "a changed frequency counts as unlocked";
    EXPECT_EQ(tx->Video->TmdsFreq, 148);
    gsv_model_trace_clear();
    Pass(0);
    EXPECT_EQ(tx->TxStatus->VideoLocked, 1);
    EXPECT_EQ(Output().substr(before).find("PllUnlock"), std::string::npos);
    std::vector<std::string> w = Writes(5);
    size_t low = find(w, "70:F4=20");
    EXPECT_LT(low, w.size());
    EXPECT_LT(find(w, "70:F4=30", low), w.size());
}

TEST_F(TxChip, AnOutputFormatChangeRelocksTheOutputAt4K60) {
    World("sink 0 plug");
    PixelClock(148.5);
    ASSERT_GT(BringUp(0), 0);
    EXPECT_EQ(Scdc(0, 0x20), 0);
    size_t before = Output().size();

    /* The FPGA's picture changes: clock and timing of 2160p60. */
    PixelClock(594);
    fpga_model_world_write(0x081, 4400);
    ASSERT_GT(Run(0), 0) << Output().substr(before);
    const AvPort *tx = Tx(0);
    EXPECT_EQ(tx->TxStatus->VideoLocked, 1);
    EXPECT_EQ(tx->Video->TmdsFreq, 594);
    std::string out = Output().substr(before);
    for (const char *line :
         {"Port 30: PAR PLL Unlock\r\n", "Port 5: PllUnlock\r\n",
          "Port 30: Clock Pin Frequency = 594\r\n", "Port 30: Timing Lock State = 1\r\n",
          "Port 5: Tx Pixel Frequency = 594\r\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line;
    /* The TMDS configuration of a 594 MHz line, in the chip and the sink. */
    EXPECT_EQ(Scdc(0, 0x20), 3);
    EXPECT_EQ(Show(0, "line_rate"), "0x54");
    EXPECT_EQ(Show(0, "scramble"), "1");
    EXPECT_EQ(Show(0, "lanes"), "1");
    EXPECT_EQ(gsv_model_peek(5, 0x7002) & 1, 0);
}

} // namespace

namespace {

TEST_F(TxChip, TheTransmittersSettingsWriteWhatTheyStandFor) {
    AvPort *tx = Tx(1);
    AvVideoInfo *v = tx->Video;
    AvTxStatus *t = tx->TxStatus;

    /* The core reset: dark lanes, the output's settings and fields back
     * to their start. */
    v->InColorimetry = v->OutColorimetry = 2;
    v->ColorSpace = 1;
    v->PacketValid = 0x81;
    tx->Audio->PacketValid = 0x402;
    tx->Audio->NValue = 6144;
    gsv_model_poke(6, 0x4053, 0x06);
    gsv_model_poke(6, 0x42FC, 0xFF);
    AvUapiTxCoreReset(tx);
    EXPECT_EQ(Show(1, "lanes"), "0");
    EXPECT_EQ(gsv_model_peek(6, 0x70F2), 0x70);
    EXPECT_EQ(gsv_model_peek(6, 0x4053), 0x04);
    EXPECT_EQ(gsv_model_peek(6, 0x4023), 0x80);
    EXPECT_EQ(gsv_model_peek(6, 0x401A), 0xB0);
    EXPECT_EQ(gsv_model_peek(6, 0x42FC), 0x80) << "hold bits cleared, bit 7 kept";
    EXPECT_EQ(gsv_model_peek(6, 0x7206), 0x01);
    EXPECT_EQ(gsv_model_peek(6, 0x7207), 0x4A) << "330";
    EXPECT_EQ(v->InColorimetry, 128u);
    EXPECT_EQ(v->OutColorimetry, 128u);
    EXPECT_EQ(v->ColorSpace, 0u);
    EXPECT_EQ(v->PacketValid, 0);
    EXPECT_EQ(tx->Audio->PacketValid, 0);
    EXPECT_EQ(tx->Audio->NValue, 0u);

    struct Depth {
        uint8_t hdmi;
        int source; /* -1 none, else a chip-5 slot */
        uint32_t bits;
        uint8_t code;
    } depths[] = {
        {0, GsvSlotLogicVideoRx, 36, 4}, {1, -1, 36, 0},
        {1, GsvSlotLogicVideoRx, 24, 4}, {1, GsvSlotLogicVideoRx, 30, 5},
        {1, GsvSlotLogicVideoRx, 36, 6},
    };
    AvPort *src = tx->VideoSource;
    for (const Depth &d : depths) {
        t->HdmiMode = d.hdmi;
        tx->VideoSource = d.source < 0 ? nullptr : GsvGetPort(6, uint8_t(d.source));
        v->ColorDepth = d.bits;
        AvUapiTxSetColorDepth(tx);
        EXPECT_EQ(gsv_model_peek(6, 0x4053) & 0x0F, d.code) << int(d.hdmi) << " " << d.bits;
    }
    AvPort scaler = AvPort();
    scaler.Type = AvPortScaler;
    tx->VideoSource = &scaler;
    v->ColorDepth = 36;
    AvUapiTxSetColorDepth(tx);
    EXPECT_EQ(gsv_model_peek(6, 0x4053) & 0x0F, 4) << "through a processing port";
    tx->VideoSource = src;

    /* Sync polarity: the chip's bits are set for negative sync, and left
     * alone while the video root has not locked. */
    v->HPolarity = 1;
    v->VPolarity = 0;
    ParIn(1)->RxStatus->InputLock = 0;
    gsv_model_poke(6, 0x401F, 0x00);
    AvUapiTxSetSyncPolarity(tx);
    EXPECT_EQ(gsv_model_peek(6, 0x401F), 0x00);
    ParIn(1)->RxStatus->InputLock = 1;
    AvUapiTxSetSyncPolarity(tx);
    EXPECT_EQ(gsv_model_peek(6, 0x401F), 0x01);

    t->HdmiMode = 1;
    AvUapiTxSetHdmiMode(tx);
    EXPECT_EQ(Show(1, "hdmi"), "1");
    t->HdmiMode = 0;
    AvUapiTxSetHdmiMode(tx);
    EXPECT_EQ(Show(1, "hdmi"), "0");
    EXPECT_EQ(gsv_model_peek(6, 0x40A5) & 0x80, 0x80);

    /* AV mute in the order the chip takes it, and only on an attached
     * HDMI output. */
    struct Mute {
        uint8_t mute;
        std::vector<std::string> writes;
        const char *log;
    } mutes[] = {
        {1, {"40:52=00", "40:52=40"}, "Port 5: AVMUTE Enable...\r\n"},
        {0, {"40:52=00", "40:52=80"}, "Port 5: AVMUTE Disable...\r\n"},
    };
    for (const Mute &m : mutes) {
        v->AvMute = m.mute;
        gsv_model_trace_clear();
        size_t before = Output().size();
        AvUapiTxSetAvMute(tx);
        EXPECT_EQ(Writes(6), m.writes);
        EXPECT_EQ(Output().substr(before), m.log);
    }
    tx->HwUnit = -1;
    gsv_model_trace_clear();
    AvUapiTxSetAvMute(tx);
    EXPECT_TRUE(Writes(6).empty());
    tx->HwUnit = 0;

    EXPECT_EQ(AvUapiTxPowerUp(tx), AvOk);
    EXPECT_EQ(AvUapiTxPowerUp(ParIn(1)), AvError);

    /* The counter check: counts 1-254 pass, anything else flips the
     * counter's setting. */
    gsv_model_poke(6, 0x0201, 0);
    EXPECT_EQ(AvUapiTxCheckClockCount(tx, 1), 0);
    EXPECT_EQ(AvUapiTxCheckClockCount(tx, 254), 0);
    EXPECT_EQ(gsv_model_peek(6, 0x0201), 0);
    EXPECT_EQ(AvUapiTxCheckClockCount(tx, 0), 1);
    EXPECT_EQ(gsv_model_peek(6, 0x0201), 15);
    EXPECT_EQ(AvUapiTxCheckClockCount(tx, 255), 1);
    EXPECT_EQ(gsv_model_peek(6, 0x0201), 0);
}

TEST_F(TxChip, TheHotPlugToggleReArmsTheFetchInItsOrder) {
    const std::vector<std::string> kToggle = {"70:EF=03", "70:F0=7F", "70:EF=03",
                                              "70:EF=83", "70:F0=FF", "70:EF=80"};
    AvPort *tx = Tx(0);
    struct Case {
        uint32_t edid_state;
        std::vector<std::string> writes;
    } cases[] = {
        {0, kToggle},
        /* An EDID already read: the chip is told not to take it again. */
        {5, std::vector<std::string>{"70:99=01"}},
    };
    cases[1].writes.insert(cases[1].writes.end(), kToggle.begin(), kToggle.end());
    cases[1].writes.push_back("70:C9=00");
    cases[1].writes.push_back("70:99=00");
    for (const Case &c : cases) {
        tx->TxStatus->EdidState = c.edid_state;
        gsv_model_poke(5, 0x70EF, 0);
        gsv_model_poke(5, 0x70C9, 0x0F);
        gsv_model_poke(5, 0x7099, 0);
        gsv_model_trace_clear();
        AvUapiTxToggleHpd(tx);
        EXPECT_EQ(Writes(5), c.writes) << c.edid_state;
    }
    EXPECT_EQ(Count(Output(), "Port 5: Toggle Tx HPD...\r\n"), 2);
}

} // namespace
