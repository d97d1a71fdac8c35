/*
 * The receiver side of the chip layer against the bridge model and its
 * source model: the receiver routine from an empty input to InputLock, its
 * hot-plug delay, DVI, deep colour, the lock checks and their events, the
 * hot-plug line, received audio and the packet status.
 */
#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_port.h"
#include "hdmi/chip/uapi_rx_audio.h"
#include "hdmi/chip/uapi_rx_timing.h"
#include "hdmi/gsv_api.h"
#include "tests/hdmi/chip_fixture.h"

namespace {

// Fixture for the receiver tests. Some tests take an input that is already locked, others walk
// through attach, power up and passes themselves to look at the states in between.
class RxChip : public ChipTest {
  protected:
    /* A source plugged on input chip c and the input brought up to lock. */
    AvPort *Locked(int c, const std::string &plug = "10") {
        // The order matters: the source must be present before the port is attached and powered
        // up, and only then are passes counted. The lock is checked with EXPECT because ASSERT
        // cannot be used in a function that returns a value, so a failure here does not stop the
        // calling test.
        World("source " + std::to_string(c) + " plug " + plug);
        AvPort *p = Rx(c);
        Attach(p);
        PowerUp(p);
        EXPECT_GT(PassesToLock(p), 0) << plug;
        return p;
    }
};

TEST_F(RxChip, A1080p60SourceOnInputChip2ReachesInputLock) {
    World("source 2 plug 10");
    AvPort *p = Rx(2);
    Attach(p);
    EXPECT_EQ(p->HwUnit, 0);
    PowerUp(p);
    EXPECT_NE(World("source 2 show").find("hpd=1\n"), std::string::npos);
    int passes = PassesToLock(p);
    /* TMDS with the line, locks a pass later, then the equaliser's three
     * steps (start, judge, done) and the lock. */
    EXPECT_EQ(passes, 5);
    // References into the port, so the checks after the later passes see live values.
    const AvRxStatus &rx = *p->RxStatus;
    const AvVideoInfo &v = *p->Video;
    EXPECT_EQ(rx.InputLock, 1);
    EXPECT_EQ(rx.ClockLock, 1);
    EXPECT_EQ(rx.DeLock, 1);
    EXPECT_EQ(rx.VsyncLock, 1);
    EXPECT_EQ(rx.EqDone, 1);
    EXPECT_EQ(rx.HdmiMode, 1);
    EXPECT_EQ(v.TmdsMeasured, 148);
    // Equal to the measured clock because the source sends 24 bits per pixel; with deep colour the
    // two differ. The timing below agrees with it: 2200 x 1125 x 60 is 148.5 MHz, held as 148.
    EXPECT_EQ(v.TmdsFreq, 148);

    GsvMeasureTiming(2);
    EXPECT_EQ(v.Hactive, 1920);
    EXPECT_EQ(v.Vactive, 1080);
    EXPECT_EQ(v.Htotal, 2200);
    EXPECT_EQ(v.Vtotal, 1125);
    EXPECT_EQ(v.FrameRate, 60);
    EXPECT_EQ(GsvIsInputLocked(2), 1);
    EXPECT_EQ(GsvGetInputFormat(2), 10);
    EXPECT_EQ(GsvGetInputFormat(1), 127) << "no source there";

    // The messages say Port 0 and Rx 1 although this is chip 2, and the tests on other chips
    // expect the same numbers. The log alone does not tell which chip a line came from.
    std::string out = Output();
    for (const char *line :
         {"Port 0: Enable Rx Hpa 1...\r\n", "---------------Rx 1 Power Up------------\r\n",
          "Port Rx 0: Reset Adaptive EQ in Fast Mode\r\n", "Lane 2 eye width  = 20\r\n",
          "Lane 0 eye score  = 75\r\n", "Port Rx 0: EQ Timer = 2\r\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line;

    /* Locked passes read and leave the chip alone. */
    gsv_model_trace_clear();
    for (int k = 0; k < 3; k++) Pass(p);
    EXPECT_TRUE(Writes(2).empty());
    EXPECT_EQ(rx.InputLock, 1);
}

TEST_F(RxChip, WithoutFiveVoltTheHotPlugDelayCountsToSixteenAndStays) {
    AvPort *p = Rx(3);
    Attach(p);
    PowerUp(p);
    // Both masks start with a bit set, so the zeros checked below prove that a pass clears them
    // and not merely that nothing arrived.
    p->Video->PacketValid = 0x0001;
    p->Audio->PacketValid = 0x0002;
    // Runs four passes beyond the limit to show that the counter saturates: 15 after pass 15, 16
    // after pass 16, and still 16 after pass 20.
    for (int pass = 1; pass <= 20; pass++) {
        Pass(p);
        EXPECT_EQ(p->RxStatus->HpdCount, std::min(pass, 16)) << pass;
        EXPECT_EQ(p->RxStatus->Power5V, 0);
        EXPECT_EQ(p->Video->PacketValid, 0);
        EXPECT_EQ(p->Audio->PacketValid, 0);
        EXPECT_EQ(p->RxStatus->InputLock, 0);
    }
}

TEST_F(RxChip, WithFiveVoltAndTheLineDownTheDelayIsLogged) {
    World("source 0 plug 10");
    AvPort *p = Rx(0);
    Attach(p);
    // The port is attached but never powered up, so the source supplies 5 V while the hot-plug
    // line stays down. These two values are seeded to show that the passes reset them, to 128 and
    // 0.
    p->Video->InColorimetry = 3;
    p->RxStatus->ClockLock = 1;
    // Two passes more than the delay counts, so a counter that ran on would leave a "Lock Delay =
    // 17" line in the log.
    for (int pass = 1; pass <= 18; pass++) Pass(p);
    EXPECT_EQ(p->RxStatus->HpdCount, 16);
    std::string out = Output();
    EXPECT_NE(out.find("Port Rx 0: Lock Delay = 1\r\n"), std::string::npos);
    EXPECT_NE(out.find("Port Rx 0: Lock Delay = 16\r\n"), std::string::npos);
    EXPECT_EQ(out.find("Lock Delay = 17"), std::string::npos);
    /* With the line down nothing is measured and the locks stay cleared. */
    EXPECT_EQ(p->RxStatus->ClockLock, 0);
    EXPECT_EQ(p->Video->InColorimetry, 128u);
    EXPECT_EQ(p->Video->OutColorimetry, 128u);
    EXPECT_EQ(p->Video->TmdsMeasured, 0);
}

TEST_F(RxChip, ADviSourceLocksAsRgbFullRangeWithoutPackets) {
    World("source 1 plug 10 dvi");
    AvPort *p = Rx(1);
    Attach(p);
    PowerUp(p);
    // Seeded with values other than the expected 0 and 128, so the checks show that the DVI input
    // overwrites what an earlier source left behind.
    p->Video->ColorSpace = 2;
    p->Video->InColorimetry = 2;
    ASSERT_GT(PassesToLock(p), 0);
    /* Packet status bits set on the chip are not taken from a DVI input. */
    gsv_model_drive(1, 0x2219, 0x40, 0x40);
    // On an HDMI input this status bit would set 0x0001 in the video mask and mark it pending, as
    // the packet table further down shows. Here both must stay 0.
    Pass(p);
    EXPECT_EQ(p->RxStatus->HdmiMode, 0);
    EXPECT_EQ(p->Video->ColorSpace, 0u);
    EXPECT_EQ(p->Video->InColorimetry, 128u);
    EXPECT_EQ(p->Video->PacketValid, 0);
    EXPECT_EQ(p->RxStatus->PendingVideo, 0);
}

TEST_F(RxChip, DeepColourGivesThePixelClock) {
    // The measured clock is the one on the link; the pixel clock is that times 24 over the depth.
    // 185 x 24 / 30 gives 148, 222 x 24 / 36 gives 148, and 297 x 24 / 36 gives 198.
    struct Case {
        const char *plug;
        uint16_t measured, freq;
        uint32_t depth;
    } cases[] = {
        {"10", 148, 148, 24},
        {"10 deep=30", 185, 148, 30},
        {"10 deep=36", 222, 148, 36},
        {"custom 1920 1080 2200 1500 44 148 5 36 198 deep=36", 297, 198, 36},
    };
    // Each case gets an input chip of its own, so no lock or clock is carried over. The inputs
    // used in these tests are 0 to 4, which limits how many cases this scheme can take.
    int chip = 0;
    for (const Case &c : cases) {
        AvPort *p = Locked(chip, c.plug);
        EXPECT_EQ(p->Video->TmdsMeasured, c.measured) << c.plug;
        EXPECT_EQ(p->Video->TmdsFreq, c.freq) << c.plug;
        AvUapiRxGetColorDepth(p);
        EXPECT_EQ(p->Video->ColorDepth, c.depth) << c.plug;
        chip++;
    }
}

TEST_F(RxChip, AClockJumpDropsTheLocksAndTheInputLocksAgain) {
    AvPort *p = Locked(4, "10");
    // The new source replaces the old one without an unplug, so the jump from 148 to 297 MHz is
    // what the pass has to notice. It stores the new clock while dropping the lock, and the port
    // locks again without being attached or powered up anew.
    World("source 4 plug 74"); /* 297 MHz */
    Pass(p);
    EXPECT_EQ(p->RxStatus->InputLock, 0);
    EXPECT_EQ(p->Video->TmdsMeasured, 297);
    EXPECT_GT(PassesToLock(p), 0);
    EXPECT_EQ(p->Video->TmdsFreq, 297);
}

TEST_F(RxChip, ClockStepsOfSixOrMoreAndClocksOfTenOrLessDropTheLock) {
    // Two separate rules are covered. From 148, a step of 5 either way is tolerated and a step of
    // 6 is not. The last two rows both step by 2, but 11 MHz keeps the lock and 10 MHz loses it,
    // so there the clock itself decides.
    struct Case {
        uint16_t before, now; /* measured MHz */
        bool drops;
    } cases[] = {
        {148, 153, false}, {148, 143, false}, {148, 154, true},
        {148, 142, true},  {13, 11, false},   {12, 10, true},
    };
    AvPort *p = Locked(0);
    for (const Case &c : cases) {
        // Sets the previous measurement by hand, which the pass compares with the new one. The
        // chip counts five per megahertz, split over two registers: 154 MHz is 770 or 0x302, so
        // 0x03 goes to 02:39 and 0x02 to 02:3A.
        p->Video->TmdsMeasured = c.before;
        uint16_t count = uint16_t(c.now * 5);
        gsv_model_drive(0, 0x0239, 0x0F, uint8_t(count >> 8));
        gsv_model_drive(0, 0x023A, 0xFF, uint8_t(count));
        Pass(p);
        EXPECT_EQ(p->Video->TmdsMeasured, c.now);
        EXPECT_EQ(p->RxStatus->InputLock, c.drops ? 0 : 1) << c.before << " -> " << c.now;
        // The next case needs a locked input again, or its result would say nothing about the
        // clock step.
        ASSERT_GT(PassesToLock(p), 0);
    }
}

TEST_F(RxChip, HotPlugLineRaiseAndLowerWriteInOppositeOrders) {
    AvPort *p = Rx(2);
    Attach(p);
    // The cases run in order and each relies on the line as the one before left it, so they cannot
    // be sorted or run alone. Lowering undoes 00:BB, 05:70 and 00:B2 in reverse; 00:B5 and 00:B6
    // come last both ways. Bit 4 of 20:BE is pulsed on each lowering, even when the line is
    // already down.
    struct Case {
        AvStatus (*op)(AvPort *);
        std::vector<std::string> writes;
        const char *log;
    } cases[] = {
        {AvUapiRxEnableHpa,
         {"26:74=01", "00:BB=01", "05:70=EE", "00:B2=01", "00:B5=03", "00:B6=03"},
         "Port 0: Enable Rx Hpa 1...\r\n"},
        {AvUapiRxEnableHpa, {"26:74=01"}, ""}, /* already up: only the enable bit */
        {AvUapiRxDisableHpa,
         {"26:74=00", "20:BE=14", "20:BE=04", "00:B2=00", "05:70=EC", "00:BB=00", "00:B5=00",
          "00:B6=00"},
         "Port 0: Disable Rx Hpa 0..."
         "\r\n"},
        {AvUapiRxDisableHpa, {"26:74=00", "20:BE=14", "20:BE=04"}, ""},
    };
    /* 05:70 and 20:BE hold the start script's values (0xEE, 0x04). */
    int k = 0;
    for (const Case &c : cases) {
        gsv_model_trace_clear();
        size_t before = Output().size();
        c.op(p);
        EXPECT_EQ(Writes(2), c.writes) << k;
        EXPECT_EQ(Output().substr(before), c.log) << k;
        k++;
    }
    /* A detached port's line goes down without the pulse. */
    AvUapiRxEnableHpa(p);
    AvUapiDetachPort(p);
    EXPECT_EQ(p->HwUnit, -1);
    // Cleared after the detach, so that writes made by detaching are not counted as part of
    // lowering the line.
    gsv_model_trace_clear();
    AvUapiRxDisableHpa(p);
    EXPECT_EQ(Writes(2), std::vector<std::string>{"26:74=00"});
}

TEST_F(RxChip, ResetPortLowersTheLineAndRestartsTheEqualiser) {
    AvPort *p = Locked(3);
    size_t before = Output().size();
    AvUapiResetPort(p);
    EXPECT_EQ(p->RxStatus->EqDone, 0);
    // EqDone at 0 with the timer at 1 means the equaliser has already been started by the reset
    // call itself, without waiting for a pass.
    EXPECT_EQ(p->RxStatus->EqTimer, 1) << "a new run started";
    EXPECT_EQ(gsv_model_peek(3, 0x00BB) & 1, 0);
    std::string out = Output().substr(before);
    // Position 0 means the banner comes before any other output of the call, ahead of the hot-plug
    // and equaliser messages.
    EXPECT_EQ(out.find("--------------Rx 1 Reset Port------------\r\n"), 0u) << out;
    EXPECT_NE(out.find("Port 0: Disable Rx Hpa 0...\r\n"), std::string::npos);
    EXPECT_NE(out.find("Port Rx 0: Reset Adaptive EQ in Fast Mode\r\n"), std::string::npos);
}

TEST_F(RxChip, PlugEventsFromTheProgramResetOrPowerDownTheInput) {
    AvPort *p = Locked(2);
    // A value other than zero, so that the check below shows the power-down event clearing the
    // count.
    p->RxStatus->HpdCount = 7;
    size_t before = Output().size();
    GsvRxPlugEvent(2, 3);
    EXPECT_EQ(gsv_model_peek(2, 0x00BB) & 1, 0);
    EXPECT_EQ(p->RxStatus->HpdState, 0u);
    EXPECT_EQ(p->RxStatus->HpdCount, 0);
    EXPECT_NE(Output().find("--------------Rx 1 Power Down-----------\r\n", before),
              std::string::npos);

    // Event 3 powered the input down, so it has to be powered up and locked again before event 1
    // can be tried on a working input.
    PowerUp(p);
    ASSERT_GT(PassesToLock(p), 0);
    before = Output().size();
    GsvRxPlugEvent(2, 1);
    EXPECT_NE(Output().find("--------------Rx 1 Reset Port------------\r\n", before),
              std::string::npos);
    EXPECT_EQ(p->RxStatus->EqDone, 0);
    EXPECT_EQ(gsv_model_peek(2, 0x00BB) & 1, 0);

    gsv_model_trace_clear();
    GsvRxPlugEvent(5, 1);
    GsvRxPlugEvent(2, 4);
    // The trace is taken over all chips here, not just chip 2, so a wrong input number must not
    // end up as a write to some other chip either.
    EXPECT_TRUE(gsv_model_trace().empty()) << "no such input, no such event";
}

TEST_F(RxChip, LockEventsDropTheLockForAPass) {
    AvPort *p = Locked(2);
    // Raises just the change event. A pass that finds it reports the lock as lost, and the next
    // one, with nothing else altered, locks again. That single pass is too short for an equaliser
    // run, so this kind of event does not restart it.
    gsv_model_raise(2, 0x0338, 0x01); /* DE lock changed */
    Pass(p);
    EXPECT_EQ(p->RxStatus->DeLock, 0);
    EXPECT_EQ(p->RxStatus->InputLock, 0);
    EXPECT_EQ(gsv_model_peek(2, 0x0338) & 0x11, 0) << "both events cleared";
    Pass(p);
    EXPECT_EQ(p->RxStatus->InputLock, 1);
}

TEST_F(RxChip, VerticalLockIsAssumedForSourcesThatSendKnownPackets) {
    // The first row needs just the status bit in 22:17. The other kind needs the SPD bit in 22:18
    // and the three bytes 1A 00 00 at 24:2B to 24:2D together: the third row has one byte wrong
    // and the last has the right bytes without the packet bit.
    struct Case {
        uint8_t r17, r18;
        uint8_t spd[3];
        uint8_t vsync_lock;
    } cases[] = {
        {0x80, 0x00, {0, 0, 0}, 1},          /* extended metadata */
        {0x00, 0x01, {0x1A, 0x00, 0x00}, 1}, /* SPD of that kind */
        {0x00, 0x01, {0x1A, 0x00, 0x01}, 0},
        {0x00, 0x00, {0x1A, 0x00, 0x00}, 0},
    };
    AvPort *p = Locked(1);
    for (const Case &c : cases) {
        gsv_model_drive(1, 0x2000, 0x10, 0x00); /* no vertical lock */
        gsv_model_drive(1, 0x2217, 0x80, c.r17);
        gsv_model_drive(1, 0x2218, 0x01, c.r18);
        for (int k = 0; k < 3; k++) gsv_model_poke(1, uint16_t(0x242B + k), c.spd[k]);
        AvUapiRxCheckLock(p);
        EXPECT_EQ(p->RxStatus->VsyncLock, c.vsync_lock) << int(c.r17) << "/" << int(c.spd[2]);
        EXPECT_EQ(p->RxStatus->InputLock, c.vsync_lock);
        // The lock check is called directly, without a pass that could lock again, so InputLock is
        // put back by hand before the next case.
        p->RxStatus->InputLock = 1;
    }
}

TEST_F(RxChip, PllUnlockRerunsTheEqualiserAndTheInputLocksAgain) {
    AvPort *p = Locked(0);
    World("fail in0 pllunlock 1");
    // This pass also starts the new equaliser run, which is why the timer already stands at 1 and
    // three more passes are enough, against five from an empty input.
    Pass(p); /* the event is raised as this pass begins */
    EXPECT_EQ(p->RxStatus->InputLock, 0);
    EXPECT_EQ(p->RxStatus->EqDone, 0);
    EXPECT_EQ(p->RxStatus->EqTimer, 1);
    EXPECT_EQ(gsv_model_peek(0, 0x0311) & 1, 0) << "event cleared";
    EXPECT_NE(Output().find("Port 0: TMDS PLL Unlock ST triggers EQ ReRun\r\n"), std::string::npos);
    EXPECT_EQ(PassesToLock(p), 3) << "judge, done, lock";
}

TEST_F(RxChip, AnEqualiserThatNeverPassesKeepsTheInputUnlocked) {
    // Set before the source is plugged, so that the first equaliser run is already judged weak.
    World("fail in2 eq weak on");
    World("source 2 plug 10");
    AvPort *p = Rx(2);
    Attach(p);
    PowerUp(p);
    // The result is -1 when no lock comes within the given passes. Thirty leave room for the fast
    // run, the enhanced one and the manual values 0xf0 and 0xa0 looked for in the log.
    EXPECT_EQ(PassesToLock(p, 30), -1);
    std::string out = Output();
    EXPECT_NE(out.find("Port Rx 0: Restart Adaptive EQ in Enhanced Mode\r\n"), std::string::npos);
    EXPECT_NE(out.find("Port Rx 0: Manual SCDC = f0\r\n"), std::string::npos);
    EXPECT_NE(out.find("Port Rx 0: Manual SCDC = a0\r\n"), std::string::npos);
}

/* ---- received packets and audio, on a locked HDMI input ---- */

TEST_F(RxChip, PacketStatusBitsFollowIntoTheMasksAndMarkChanges) {
    struct Case {
        uint16_t reg;
        uint8_t bit;
        bool audio;
        uint16_t mask;
    } cases[] = {
        {0x2219, 6, false, 0x0001}, {0x2219, 7, true, 0x0002},  {0x2218, 0, false, 0x0008},
        {0x2218, 1, false, 0x0100}, {0x2218, 2, false, 0x0200}, {0x2218, 3, true, 0x0004},
        {0x2218, 4, false, 0x0010}, {0x2218, 5, false, 0x0020}, {0x2218, 6, false, 0x0040},
        {0x2218, 7, true, 0x1000},  {0x2217, 0, false, 0x0080}, {0x2217, 6, false, 0x2000},
        {0x2217, 7, false, 0x4000}, {0x2265, 7, true, 0x0400},
    };
    AvPort *p = Locked(3);
    AvRxStatus &rx = *p->RxStatus;
    /* Audio present, as samples, with its stream, so the audio mask is kept. */
    gsv_model_drive(3, 0x2204, 0x01, 0x01);
    gsv_model_drive(3, 0x2219, 0x04, 0x04);
    gsv_model_drive(3, 0x2218, 0x80, 0x80);
    for (const Case &c : cases) {
        uint8_t b = uint8_t(1u << c.bit);
        // The lambdas read the port on each call, so the same expression gives the state after
        // whichever pass ran last.
        auto mask = [&] { return c.audio ? p->Audio->PacketValid : p->Video->PacketValid; };
        auto pending = [&] { return c.audio ? rx.PendingAudio : rx.PendingVideo; };
        // Each row takes its bit through low, high, unchanged and low again. The pending masks are
        // zeroed by hand in between, so each comparison sees one transition and can demand the
        // exact mask rather than a single bit.
        gsv_model_drive(3, c.reg, b, 0);
        Pass(p);
        rx.PendingVideo = rx.PendingAudio = 0;
        gsv_model_drive(3, c.reg, b, b);
        Pass(p);
        EXPECT_EQ(mask() & c.mask, c.mask) << c.reg << "/" << int(c.bit);
        EXPECT_EQ(pending(), c.mask) << c.reg << "/" << int(c.bit) << ": only the change";
        rx.PendingVideo = rx.PendingAudio = 0;
        Pass(p);
        EXPECT_EQ(pending(), 0) << "no change, nothing pending";
        gsv_model_drive(3, c.reg, b, 0);
        Pass(p);
        EXPECT_EQ(mask() & c.mask, 0) << c.reg << "/" << int(c.bit);
        EXPECT_EQ(pending(), c.mask) << "the clear is a change";
        // Bit 7 of 22:18 is also one of the bits that keep audio present, so its own row must
        // leave it set. Left at 0, the later audio row for 22:65 would find its mask dropped.
        gsv_model_drive(3, c.reg, b, c.reg == 0x2218 && c.bit == 7 ? b : 0);
        Pass(p);
    }
    /* Without audio the audio mask is dropped whatever the status says. */
    gsv_model_drive(3, 0x2219, 0x80, 0x80);
    gsv_model_drive(3, 0x2204, 0x01, 0x00);
    gsv_model_drive(3, 0x2218, 0x80, 0x80);
    Pass(p);
    EXPECT_EQ(p->RxStatus->AudioPresent, 0);
    EXPECT_EQ(p->Audio->PacketValid, 0);
}

TEST_F(RxChip, AudioStreamTypeAndItsPathBit) {
    struct Case {
        uint8_t status; /* 22:19 */
        uint32_t format, iface;
        uint8_t path; /* 22:64 b6 */
    } cases[] = {
        {0x04, 1, 0, 1}, {0x08, 7, 2, 1},    {0x10, 9, 4, 1},
        {0x20, 1, 3, 0}, {0x00, 12, 255, 1}, {0x3C, 1, 0, 1}, /* the first set bit decides */
    };
    AvPort *p = Rx(2);
    for (const Case &c : cases) {
        // The mask 0xFF replaces the whole register, so no type bit from the previous case is left
        // to win. With 0x3C four type bits are set and bit 2, the lowest, decides: the result
        // equals that of 0x04.
        gsv_model_drive(2, 0x2219, 0xFF, c.status);
        AvUapiRxDetectAudioType(p);
        EXPECT_EQ(p->Audio->AudioFormat, c.format) << int(c.status);
        EXPECT_EQ(p->Audio->AudioInterface, c.iface) << int(c.status);
        EXPECT_EQ((gsv_model_peek(2, 0x2264) >> 6) & 1, c.path) << int(c.status);
        gsv_model_trace_clear();
        AvUapiRxDetectAudioType(p);
        EXPECT_TRUE(Writes(2).empty()) << "the path bit is written only on change";
    }
}

TEST_F(RxChip, ReceivedAudioLayoutAndChannels) {
    // With layout 1 the channels are the coded value plus one (7 gives 8, 5 gives 6) and the field
    // follows the count as (count - 1) / 2: 8 gives 3, 3 gives 1. With layout 0 there are 2
    // channels whatever the code says. High bit rate has field values of its own, 2 and 1.
    struct Case {
        uint8_t stream; /* 22:19 type bits */
        uint8_t layout; /* 20:00 b1 */
        uint8_t count;  /* 22:65 b0-5 */
        uint8_t ch;     /* 24:1D b0-2 */
        uint8_t field;  /* 22:87 b3-4 after the pass */
        uint8_t channels;
    } cases[] = {
        {0x04, 1, 8, 7, 3, 8},
        {0x04, 1, 3, 5, 1, 6},
        {0x04, 1, 1, 1, 0, 2},
        /* No channel count at all: no pairs, not a wrapped-around 127. */
        {0x04, 1, 0, 1, 0, 2},
        {0x08, 1, 8, 7, 2, 8}, /* high bit rate */
        {0x20, 1, 8, 7, 3, 8}, /* one-bit audio */
        {0x04, 0, 8, 7, 0, 2},
        {0x08, 0, 8, 7, 1, 2},
    };
    AvPort *p = Locked(1);
    gsv_model_drive(1, 0x2204, 0x01, 0x01);
    gsv_model_drive(1, 0x2218, 0x80, 0x80);
    for (const Case &c : cases) {
        gsv_model_drive(1, 0x2219, 0xBC, uint8_t(c.stream | 0x80));
        // Bit 1 alone is driven, because bit 4 of the same register carries the vertical lock and
        // clearing it would cost the input its lock.
        gsv_model_drive(1, 0x2000, 0x02, uint8_t(c.layout << 1));
        gsv_model_drive(1, 0x2265, 0x3F, c.count);
        gsv_model_drive(1, 0x241D, 0x07, c.ch);
        Pass(p);
        EXPECT_EQ(p->RxStatus->AudioPresent, 1);
        EXPECT_EQ(p->Audio->CsByte5, c.layout);
        EXPECT_EQ(p->Audio->Channels, c.channels) << int(c.stream) << "/" << int(c.count);
        EXPECT_EQ((gsv_model_peek(1, 0x2287) >> 3) & 3, c.field)
            << int(c.stream) << "/" << int(c.count);
        uint8_t hbr = c.stream == 0x08;
        EXPECT_EQ((gsv_model_peek(1, 0x2262) >> 7) & 1, hbr ? 0 : 1);
    }
}

TEST_F(RxChip, AudioMuteFollowsTheChipAndARestartRequestIsServed) {
    AvPort *p = Locked(4);
    gsv_model_drive(4, 0x2204, 0x01, 0x01);
    gsv_model_drive(4, 0x2218, 0x80, 0x80);
    gsv_model_drive(4, 0x2219, 0x04, 0x04);
    gsv_model_drive(4, 0x0359, 0x02, 0x02); /* mute, from the second status */
    Pass(p);
    EXPECT_EQ(p->Audio->Mute, 1);
    EXPECT_EQ((gsv_model_peek(4, 0x223F) >> 4) & 1, 1);
    EXPECT_NE(Output().find("Port0: Audio Mute 1\r\n"), std::string::npos);
    gsv_model_drive(4, 0x0359, 0x02, 0x00);
    Pass(p);
    EXPECT_EQ(p->Audio->Mute, 0);

    // The pass that takes the request drops AudioPresent and clears both bits. The driven audio
    // status is still there, so the following pass finds the audio again without further help.
    gsv_model_poke(4, 0x207A, 0x03); /* the audio restart request */
    Pass(p);
    EXPECT_EQ(p->RxStatus->AudioPresent, 0);
    EXPECT_EQ(gsv_model_peek(4, 0x207A) & 3, 0) << "request taken";
    Pass(p);
    EXPECT_EQ(p->RxStatus->AudioPresent, 1);
}

} // namespace
