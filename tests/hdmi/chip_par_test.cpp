/*
 * The parallel ports towards the FPGA: programming by format row (and
 * refusing codes without one), the parallel output's PLL behind a locked
 * input, the parallel input's PLL, clock and timing lock from the FPGA
 * side, and the output VIC that the parallel inputs follow.
 */
#include "core/output_vic.h"
#include "hdmi/chip/uapi_par.h"
#include "tests/hdmi/chip_tx_fixture.h"

namespace {

// Renders a script table in the form that Writes() returns, so whole sequences can be compared as
// lists of strings. The page is fixed at 0x14: a row with register 0x60 and value 0x01 becomes
// "14:60=01".
std::vector<std::string> script(const AvUapiParScriptRow *rows, uint8_t n) {
    std::vector<std::string> w;
    char s[16];
    for (uint8_t k = 0; k < n; k++) {
        snprintf(s, sizeof s, "14:%02X=%02X", rows[k].reg, rows[k].value);
        w.push_back(s);
    }
    return w;
}

// Joins two write lists in the order they are expected on the chip. The left one is taken by
// value, so a copy is extended and returned while kOff and kScript stay unchanged for the next
// case.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class ParPorts : public TxChip {
  protected:
    static AvPort *ParOut(int chip) { return GsvGetPort(uint8_t(chip), GsvSlotLogicVideoTx); }
};

TEST_F(ParPorts, TheParallelOutputIsProgrammedFromItsFormatRow) {
    // Register 14:00 is poked to 0x03 before each case, so these two writes clear bit 1 and then
    // bit 0 ahead of the script. The programmed cases end by setting bit 0 again, while format 0
    // clears just that bit: 0x03 becomes 0x02.
    const std::vector<std::string> kOff = {"14:00=01", "14:00=00"};
    const std::vector<std::string> kScript = script(AvUapiParOutScript, AvUapiParOutScriptRows);
    struct Case {
        uint8_t format;
        bool through_scaler;
        std::vector<std::string> writes;
    } cases[] = {
        {12, false,
         kOff + kScript +
             std::vector<std::string>{"14:60=01", "14:61=02", "14:62=00", "14:DA=00", "14:66=00",
                                      "14:66=00", "01:04=00", "14:00=01"}},
        {12, true,
         kOff + kScript +
             std::vector<std::string>{"14:60=01", "14:61=02", "14:62=00", "14:DA=00", "14:66=00",
                                      "14:66=00", "01:04=20", "14:00=01"}},
        /* A row that sends embedded syncs: the fixed mux. */
        {4, false,
         kOff + kScript +
             std::vector<std::string>{"14:60=14", "14:61=01", "14:62=A2", "14:DA=00", "14:64=80",
                                      "14:66=00", "14:69=09", "01:04=50", "14:00=01"}},
        {2, false,
         kOff + kScript +
             std::vector<std::string>{"14:60=14", "14:61=01", "14:62=82", "14:DA=00", "14:66=00",
                                      "14:66=00", "01:04=00", "14:00=01"}},
        {11, false,
         kOff + kScript +
             std::vector<std::string>{"14:60=01", "14:61=01", "14:62=00", "14:DA=00", "14:66=00",
                                      "14:66=00", "01:04=00", "14:00=01"}},
        {0, false, {"14:00=02"}}, /* off */
        /* Codes without a row write nothing. */
        {14, false, {}},
        {64, false, {}},
        {65, false, {}},
        {255, false, {}},
    };
    AvPort *p = ParOut(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.format) * 10 + c.through_scaler);
        // The source shows up in 01:04: the same format 12 expects 0x00 when fed from slot 0 and
        // 0x20 when fed from the Scaler.
        p->VideoSource = c.through_scaler ? GsvGetPort(1, GsvSlotScaler) : GsvGetPort(1, 0);
        // The expected values of 14:00 build on what the register held, so it needs the same start
        // in each case; otherwise a result would depend on the case before.
        gsv_model_poke(1, 0x1400, 0x03);
        gsv_model_poke(1, 0x0104, 0x00);
        gsv_model_poke(1, 0x14DA, 0x00);
        p->ParallelOut->Format = c.format;
        p->ParallelOut->Update = 1;
        gsv_model_trace_clear();
        EXPECT_EQ(AvUapiParOut(p), AvOk);
        std::vector<std::string> w = Writes(1);
        w.resize(std::min(w.size(), c.writes.size() + 1)); /* what follows is the PLL's */
        if (w.size() > c.writes.size()) w.pop_back();
        EXPECT_EQ(w, c.writes);
        // The request is consumed for a code without a row as well, so a refused format does not
        // stay pending.
        EXPECT_EQ(p->ParallelOut->Update, 0);
    }
}

TEST_F(ParPorts, TheParallelOutputLocksBehindAStableInput) {
    AvPort *p = ParOut(0);
    // With no programming request pending, the calls in this test reach the PLL part alone. That
    // is why the write list further down can be exact and holds nothing but register 14:02.
    p->ParallelOut->Update = 0;
    AvUapiParOut(p);
    EXPECT_EQ(p->ParallelOut->PllLocked, 0) << "no signal";

    World("source 0 plug 10");
    AvPort *rx = Rx(0);
    Attach(rx);
    PowerUp(rx);
    ASSERT_GT(PassesToLock(rx), 0);
    ChipTest::Pass(rx); /* the FPGA side sees the lock */
    AvUapiParOut(p);
    EXPECT_EQ(p->ParallelOut->PllLocked, 0) << "locked, but not yet stable";

    rx->RxStatus->Stable = 1; /* as the plug machine sets it */
    // Cleared here so that the list holds the reset made by the next call. It raises bits 7, 6 and
    // 5 of 14:02 one after another (0x80, 0xC0, 0xE0) and then drops them together.
    gsv_model_trace_clear();
    size_t before = Output().size();
    AvUapiParOut(p);
    EXPECT_EQ(p->ParallelOut->PllLocked, 1);
    EXPECT_EQ(Writes(0),
              (std::vector<std::string>{"14:02=80", "14:02=C0", "14:02=E0", "14:02=00"}));
    AvUapiParOut(p);
    // The log position was taken ahead of both calls, so a count of 1 shows that the second call
    // finds the PLL locked and does not reset it again.
    EXPECT_EQ(Count(Output().substr(before), "Port 32: Reset Tx PAR Interface\r\n"), 1);

    World("source 0 unplug");
    ChipTest::Pass(rx);
    ChipTest::Pass(rx);
    rx->RxStatus->Stable = 0;
    AvUapiParOut(p);
    EXPECT_EQ(p->ParallelOut->PllLocked, 0);
}

TEST_F(ParPorts, TheParallelInputLocksToThePictureAndRelocksWhenReprogrammed) {
    PixelClock(148.5);
    AvPort *p = ParIn(0);
    // A reference, so the checks after each later pass read the current status and not a copy from
    // the start.
    const AvRxStatus &rx = *p->RxStatus;
    ASSERT_EQ(p->ParallelIn->Update, 1) << "the board's preset";
    gsv_model_trace_clear();
    Pass(0);
    std::vector<std::string> w = Writes(5);
    // The input's sequence is built like the output's, with its own script, but it ends by setting
    // bit 1 of 14:00 (0x02) where the output sets bit 0 (0x01).
    std::vector<std::string> want =
        std::vector<std::string>{"14:00=00", "14:00=00"} +
        script(AvUapiParInScript, AvUapiParInScriptRows) +
        std::vector<std::string>{"14:20=01", "14:21=02", "14:22=00", "01:09=00",
                                 "70:DF=02", "14:26=00", "14:26=00", "14:00=02"};
    // Just the leading writes are compared, as the same pass may go on writing after the sequence.
    // The minimum keeps resize() from padding a short list with empty strings.
    w.resize(std::min(w.size(), want.size()));
    EXPECT_EQ(w, want);
    EXPECT_EQ(p->ParallelIn->PllLocked, 1);
    // The field holds whole megahertz with the fraction dropped: 148.5 gives 148 here and 74.25
    // gives 74 below.
    EXPECT_EQ(p->Video->TmdsFreq, 148);
    EXPECT_EQ(rx.Stable, 1);
    EXPECT_EQ(rx.InputLock, 1);
    EXPECT_EQ(rx.ClockLock, 1);

    /* Reprogrammed, the input loses its timing lock for two passes. */
    p->ParallelIn->Update = 1;
    size_t before = Output().size();
    int unlocked = 0;
    for (int k = 0; k < 5; k++) {
        Pass(0);
        if (!rx.Stable) unlocked++;
    }
    EXPECT_EQ(unlocked, 2);
    std::string out = Output().substr(before);
    EXPECT_NE(out.find("Port 30: Timing Lock State = 0\r\nPort 30: Timing Lock State = 1\r\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Clock Pin"), std::string::npos) << "the PLL stayed locked";

    /* A new picture: the PLL itself relocks and the clock is measured. */
    PixelClock(74.25);
    before = Output().size();
    for (int k = 0; k < 5; k++) Pass(0);
    out = Output().substr(before);
    EXPECT_NE(out.find("Port 30: PAR PLL Unlock\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Port 30: Clock Pin Frequency = 74\r\n"), std::string::npos) << out;
    EXPECT_EQ(p->Video->TmdsFreq, 74);
    EXPECT_EQ(rx.Stable, 1);
}

TEST_F(ParPorts, TheParallelInputsTimingGoesToTheChipOnlyForFormatsThatCarryIt) {
    AvPort *p = ParIn(1);
    AvVideoInfo &v = *p->Video;
    struct Case {
        uint8_t format;
        uint16_t hactive;
        std::vector<std::string> timing; /* writes between the row and the end */
    } cases[] = {
        {12, 1920, {}},
        {6, 0, {"14:31=10"}}, /* only the VIC, when there is no timing */
        {6,
         1920,
         {"14:31=00", "14:3F=04", "14:33=08 98", "14:39=00 94", "14:35=01 18", "14:37=00 58",
          "14:3F=05", "14:40=04 65", "14:42=04 65", "14:4C=00 05", "14:4E=00 05", "14:44=00 2D",
          "14:46=00 2D", "14:48=00 04", "14:4A=00 04"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.format) * 10000 + c.hactive);
        // One 1080p60 picture serves each case. Expected pairs are 16-bit values, high byte first:
        // 08 98 is the total 2200, 01 18 the blanking 2200 - 1920 = 280, and 00 58 the front porch
        // 280 - 44 - 148 = 88. Vertically, 00 2D is 1125 - 1080 = 45 and 00 04 is 45 - 5 - 36.
        // Each vertical value goes to two registers.
        v.Vic = 16;
        v.Hactive = c.hactive;
        v.Vactive = 1080;
        v.Htotal = 2200;
        v.Vtotal = 1125;
        v.Hsync = 44;
        v.HBack = 148;
        v.Vsync = 5;
        v.VBack = 36;
        v.HPolarity = v.VPolarity = 1;
        // Register 14:3F is written twice, as 04 and then 05, so it starts from zero to make both
        // values predictable.
        gsv_model_poke(6, 0x143F, 0);
        p->ParallelIn->Format = c.format;
        p->ParallelIn->Update = 1;
        gsv_model_trace_clear();
        AvUapiParIn(p);
        std::vector<std::string> w = Writes(6);
        // Cuts the timing out of the full sequence: it lies between the two writes of 14:26 and
        // the write of 14:00 that closes the programming. Format 12 leaves nothing between them.
        size_t from = 0;
        while (from < w.size() && w[from].compare(0, 6, "14:26=") != 0) from++;
        from += 2; /* past both writes of register 0x26 */
        size_t to = from;
        while (to < w.size() && w[to].compare(0, 6, "14:00=") != 0) to++;
        // Must stay an ASSERT ahead of the slice. If 14:26 or the closing 14:00 was not found,
        // "to" is at or past the end and the iterators below would be invalid.
        ASSERT_LT(to, w.size());
        EXPECT_EQ(std::vector<std::string>(w.begin() + long(from), w.begin() + long(to)), c.timing);
    }
    /* A code without a row is dropped with the request. */
    for (uint8_t code : {14, 64, 200}) {
        p->ParallelIn->Format = code;
        p->ParallelIn->Update = 1;
        gsv_model_trace_clear();
        AvUapiParIn(p);
        // Writes to other pages are tolerated; the check is that no register of page 0x14 is
        // touched.
        for (const std::string &w : Writes(6)) EXPECT_NE(w.compare(0, 3, "14:"), 0) << w;
        EXPECT_EQ(p->ParallelIn->Update, 0);
    }
}

TEST_F(ParPorts, TheParallelInputsFollowTheOutputVicOnceLocked) {
    PixelClock(148.5);
    Output_SetVic(4);
    AvPort *p = ParIn(1);
    // One service does both steps: it programs the pending preset, and once the PLL is locked it
    // takes over VIC 4 and sets Update again. The new VIC therefore reaches the chip with the
    // following service, not this one.
    GsvServiceOutput(1); /* programs the preset, locks */
    ASSERT_EQ(p->ParallelIn->PllLocked, 1);
    EXPECT_EQ(p->Video->Vic, 4);
    EXPECT_EQ(p->ParallelIn->Update, 1);
    EXPECT_EQ(ParIn(0)->Video->Vic, 16) << "output 0 not yet served";
    EndPass(p);
    GsvServiceOutput(1);
    EXPECT_EQ(p->ParallelIn->Update, 0) << "reprogrammed";
    EndPass(p);
    GsvServiceOutput(1);
    EXPECT_EQ(p->ParallelIn->Update, 0) << "an unchanged VIC asks nothing";

    /* Without a locked PLL the VIC waits. */
    fpga_model_world_write(0x002, 1);
    // The service before the VIC changes gives the port a chance to notice the lost PLL. If 31
    // were set first, it could still be taken over under the old lock.
    EndPass(p);
    GsvServiceOutput(1);
    Output_SetVic(31);
    EndPass(p);
    GsvServiceOutput(1);
    EXPECT_EQ(p->ParallelIn->PllLocked, 0);
    EXPECT_EQ(p->Video->Vic, 4);
}

} // namespace
