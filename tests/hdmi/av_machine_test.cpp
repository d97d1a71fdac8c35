/*
 * The port state machines, one step at a time on the board's own ports:
 * for each machine a table of the state, the inputs the step reads, the
 * state it moves to and what its actions did (the events raised, the
 * chip layer's log lines, the fields they set).
 */
#include "hdmi/av_machine.h"
#include "hdmi/gsv_event.h"
#include "tests/hdmi/chip_fixture.h"

#include <vector>

namespace {

// Ids in the order they were raised. It is a global because the observer is a plain function with
// no context argument to carry a vector. The tests compare the whole vector, so {5, 11} fails if
// the two come swapped or if a third id follows.
std::vector<uint32_t> g_events;
// The port is ignored, so the rows check which events were raised and in what order, but not which
// port raised them.
void observe(AvPort *, uint32_t id) {
    g_events.push_back(id);
}

// Both plug tests work the same way: a row writes the state and the inputs straight into the
// port's status, runs one step of the machine, then its trace, and compares the state, the events
// and the text printed since the row began. The third machine's test looks at register writes in
// place of events and text.
class Machines : public ChipTest {
  protected:
    // The observer goes in after the base set-up, so events raised while the board comes up are
    // not recorded. The clear drops whatever an earlier test left in the global.
    void SetUp() override {
        ChipTest::SetUp();
        GsvSetEventObserver(observe);
        g_events.clear();
    }
    // Removed before the base tears down, so that nothing raised there, or later by another
    // fixture in the same program, lands in this vector.
    void TearDown() override {
        GsvSetEventObserver(nullptr);
        ChipTest::TearDown();
    }
    static AvPort *Tx() { return GsvGetPort(5, GsvSlotHdmiTx); }

    /* Each expected text appears, in order, in what was printed since `from`. */
    void ExpectPrinted(size_t from, const std::vector<const char *> &texts, const char *what) {
        // `from` has to be an earlier Output().size(); a value past the end would make substr
        // throw.
        std::string out = Output().substr(from);
        size_t at = 0;
        for (const char *t : texts) {
            size_t f = out.find(t, at);
            EXPECT_NE(f, std::string::npos) << what << ": \"" << t << "\" in\n" << out;
            // The next search starts at the beginning of this match, not after it, so listing one
            // text twice does not demand two occurrences. A missing text leaves `at` alone, and
            // the rest are still looked for. Other output in between is accepted, and an empty
            // list checks nothing: it does not demand silence.
            if (f != std::string::npos) at = f;
        }
    }
};

TEST_F(Machines, PlugTx) {
    // Rows are filled by position, so a field added or moved here has to be added or moved in each
    // row too.
    struct Case {
        const char *what;
        uint8_t state;
        // In the rows 0 is a sink that is gone, 1 a sink present and 2 a request to renegotiate.
        // The step uses the request up: from Stable, 2 becomes 1 and the state goes to 12, while
        // in Reset it becomes 0 and the state stays 9.
        uint32_t hpd;
        uint8_t locked;
        uint32_t edid;
        uint8_t use_default, anti_dither, count, hdmi;
        uint8_t next;
        std::vector<uint32_t> events;
        std::vector<const char *> prints;
        int count_after, hpd_after; /* -1: not checked */
    };
    // Expected when an HDMI output enters Reset (9). The DVI row lists just the first text; its
    // missing mute is proved by the AvMute check in the loop.
    const std::vector<const char *> kReset = {"Set TMDS to 0", "AVMUTE Enable"};
    // A plugged sink walks 9, 8, 6, 3, 5, 11, 10, with 3, 2, 5 in the middle when the default
    // capabilities are used. Losing the sink leads back to 9, and event 5 comes before 11 only
    // from states 5, 10, 11 and 12. In TransmitVideo a count of 3 becomes 4 and the state stays
    // 11; a count of 5 moves on to 10 and is left at 5.
    const Case cases[] = {
        {"Default resets and mutes", 1, 0, 0, 0, 0, 0, 0, 1, 9, {11}, kReset, 0, 0},
        {"a DVI output is not muted", 1, 0, 0, 0, 0, 0, 0, 0, 9, {11}, {"Set TMDS to 0"}, 0, 0},
        {"DefaultEdid", 2, 1, 0, 5, 1, 1, 0, 1, 5, {}, {}, -1, 1},
        {"Edid: sink gone", 3, 0, 0, 0, 1, 1, 0, 1, 9, {11}, kReset, -1, 0},
        {"Edid: read failed", 3, 1, 0, 2, 0, 1, 0, 1, 4, {14}, {}, -1, 1},
        {"Edid: default caps", 3, 1, 0, 5, 1, 1, 0, 1, 2, {13}, {}, -1, 1},
        {"Edid: sink EDID ready", 3, 1, 0, 1, 0, 1, 0, 1, 5, {}, {}, -1, 1},
        {"Edid: waits", 3, 1, 0, 0, 0, 1, 0, 1, 3, {}, {}, -1, 1},
        {"EdidError: gone, no unplug event", 4, 0, 0, 2, 0, 1, 0, 1, 9, {11}, kReset, -1, 0},
        {"EdidError: stays", 4, 1, 0, 2, 0, 1, 0, 1, 4, {}, {}, -1, 1},
        {"EdidManage: gone, unplug first", 5, 0, 0, 5, 1, 1, 0, 1, 9, {5, 11}, kReset, -1, 0},
        {"EdidManage: locked with EDID", 5, 1, 1, 5, 1, 1, 0, 1, 11, {}, {}, -1, 1},
        {"EdidManage: not yet locked", 5, 1, 0, 5, 1, 1, 0, 1, 5, {}, {}, -1, 1},
        {"EnableTxCore", 6, 1, 0, 0, 1, 1, 0, 1, 3, {}, {}, -1, 1},
        {"HpdAntiDither: done", 8, 1, 0, 0, 1, 1, 0, 1, 6, {}, {}, -1, 1},
        {"HpdAntiDither: done though gone", 8, 0, 0, 0, 1, 1, 0, 1, 6, {}, {}, -1, 0},
        {"HpdAntiDither: gone, no unplug event", 8, 0, 0, 0, 1, 0, 0, 1, 9, {11}, kReset, -1, 0},
        {"HpdAntiDither: waits", 8, 1, 0, 0, 1, 0, 0, 1, 8, {}, {}, -1, 1},
        {"Reset: a sink", 9, 1, 0, 0, 1, 0, 0, 1, 8, {}, {}, -1, 1},
        {"Reset: a renegotiation is dropped", 9, 2, 0, 0, 1, 0, 0, 1, 9, {}, {}, -1, 0},
        {"Stable: unlocked", 10, 1, 0, 5, 1, 1, 9, 1, 12, {}, {"Set TMDS to 0"}, 0, 1},
        {"Stable: synchronises", 10, 1, 1, 5, 1, 1, 9, 1, 10, {}, {}, 10, 1},
        {"Stable: renegotiates", 10, 2, 1, 5, 1, 1, 9, 1, 12, {}, {"Set TMDS to 0"}, 0, 1},
        {"Stable: gone", 10, 0, 1, 5, 1, 1, 9, 1, 9, {5, 11}, kReset, 0, 0},
        {"TransmitVideo: five passes, unmuted without a sync",
         11,
         1,
         1,
         5,
         1,
         1,
         5,
         1,
         10,
         {},
         {"AVMUTE Disable"},
         5,
         1},
        {"TransmitVideo: unlocked", 11, 1, 0, 5, 1, 1, 3, 1, 12, {}, {}, 0, 1},
        {"TransmitVideo: synchronises", 11, 1, 1, 5, 1, 1, 3, 1, 11, {}, {}, 4, 1},
        {"TransmitVideo: renegotiates", 11, 2, 1, 5, 1, 1, 3, 1, 12, {}, {}, 0, 1},
        {"TransmitVideo: gone", 11, 0, 1, 5, 1, 1, 3, 1, 9, {5, 11}, kReset, 0, 0},
        {"VideoUnlocked: locked again", 12, 1, 1, 5, 1, 1, 0, 1, 11, {}, {}, 0, 1},
        {"VideoUnlocked: waits", 12, 1, 0, 5, 1, 1, 0, 1, 12, {}, {}, 0, 1},
        {"VideoUnlocked: renegotiates", 12, 2, 0, 5, 1, 1, 2, 1, 12, {}, {"Set TMDS to 0"}, 0, 1},
        {"VideoUnlocked: gone", 12, 0, 0, 5, 1, 1, 0, 1, 9, {5, 11}, kReset, 0, 0},
        {"a state outside the table runs as VideoUnlocked",
         7,
         1,
         1,
         5,
         1,
         1,
         0,
         1,
         11,
         {},
         {},
         0,
         1},
    };
    AvPort *tx = Tx();
    AvTxStatus *t = tx->TxStatus;
    for (const Case &c : cases) {
        *tx->PlugTxState = c.state;
        // The inputs are written afresh for each row, so a row does not depend on where the one
        // before left them.
        t->HpdState = c.hpd;
        t->VideoLocked = c.locked;
        t->EdidState = c.edid;
        t->UseDefaultCaps = c.use_default;
        t->AntiDitherDone = c.anti_dither;
        t->StableCount = c.count;
        t->HdmiMode = c.hdmi;
        // A marker unlike the all-ones value that the default-capabilities row expects, so that
        // row proves the step wrote the field.
        t->SinkCaps = 0x400;
        // Starts unmuted, so a 1 seen afterwards was set by this row's step.
        tx->Video->AvMute = 0;
        g_events.clear();
        size_t from = Output().size();

        EXPECT_EQ(AvKernelPlugTxMachine(tx), AvOk) << c.what;
        // The trace gets the state from before the step, which is how it can tell that the state
        // changed. It runs before the checks, so its text is part of what the row's prints are
        // searched in.
        AvKernelPlugTxTrace(tx, c.state);

        EXPECT_EQ(*tx->PlugTxState, c.next) << c.what;
        EXPECT_EQ(g_events, c.events) << c.what;
        ExpectPrinted(from, c.prints, c.what);
        if (c.count_after >= 0) {
            EXPECT_EQ(t->StableCount, c.count_after) << c.what;
        }
        if (c.hpd_after >= 0) {
            EXPECT_EQ(t->HpdState, uint32_t(c.hpd_after)) << c.what;
        }
        // Entering Reset restores the defaults from whatever the row had: "EdidError: gone" starts
        // with use_default 0 and EDID state 2 and must end with 1 and 0. Rows that start in 9 are
        // left out because they do not enter it.
        if (c.next == 9 && c.state != 9) {
            EXPECT_EQ(t->UseDefaultCaps, 1) << c.what << ": the policy's capabilities";
            EXPECT_EQ(t->AudioEnable, 1) << c.what;
            EXPECT_EQ(t->EdidState, 0u) << c.what;
            // 1 for the HDMI rows and 0 for the DVI row. The text search cannot show that a mute
            // was left out, so this line does.
            EXPECT_EQ(tx->Video->AvMute, c.hdmi) << c.what;
        }
        // The event list picks out the one row that raises just 13, where the sink's capabilities
        // are replaced by all ones.
        if (c.events == std::vector<uint32_t>{13}) {
            EXPECT_EQ(t->SinkCaps, 0xFFFFFFFFu) << c.what;
        }
        // The row starts with the flag at 0 and finds it at 1. HpdAntiDither moves on to 6 when it
        // sees the flag set, so without it the machine would wait in 8.
        if (c.state == 9 && c.next == 8) {
            EXPECT_EQ(t->AntiDitherDone, 1) << c.what;
        }
        if (c.next != c.state) {
            EXPECT_NE(Output().find("Port[5][5]: ", from), std::string::npos) << c.what;
        }
    }
}

TEST_F(Machines, PlugRx) {
    struct Case {
        const char *what;
        uint8_t state;
        uint8_t power, detached;
        // An EDID state of 5 counts as written and 0 as still to be written. For hpd, 0 is the
        // line low, 1 the line up, and 5 a requested cycle, which Detect answers by pulling the
        // line down to 0.
        uint32_t edid, hpd;
        uint8_t clock, lock, count, stable;
        uint8_t next;
        std::vector<uint32_t> events;
        std::vector<const char *> prints;
        int hpd_after, stable_after; /* -1: not checked */
    };
    // A restart resets the port and then pulls the line down, in that order; a plain pull-down
    // leaves the port alone.
    const std::vector<const char *> kRestart = {"Reset Port", "Power Down"};
    const std::vector<const char *> kPullDown = {"Power Down"};
    // A source coming up walks 8, 6, 2, 5, 4, 7, 3, 9. Losing the clock falls back to 2, detaching
    // goes to 8, and a missing +5 V or an unwritten EDID goes to 6. In Detect the line is raised
    // at a count of 15 but not at 14. Event 8 goes with the loss of +5 V, so the rows that reach 6
    // for want of an EDID raise nothing.
    const Case cases[] = {
        {"Default restarts", 1, 1, 0, 5, 1, 1, 1, 0, 0, 8, {}, kRestart, 0, 0},
        {"Detect: no +5 V", 2, 0, 0, 5, 1, 0, 0, 0, 0, 6, {8}, kPullDown, 0, -1},
        {"Detect: detached", 2, 1, 1, 5, 1, 0, 0, 0, 0, 8, {}, kRestart, 0, -1},
        {"Detect: EDID not written", 2, 1, 0, 0, 1, 0, 0, 0, 0, 6, {}, kPullDown, 0, -1},
        {"Detect: line up and clock", 2, 1, 0, 5, 1, 1, 0, 0, 0, 5, {}, {}, 1, -1},
        {"Detect: raised after 15 passes", 2, 1, 0, 5, 0, 0, 0, 15, 0, 2, {}, {"Power Up"}, 1, -1},
        {"Detect: not after 14", 2, 1, 0, 5, 0, 0, 0, 14, 0, 2, {}, {}, 0, -1},
        {"Detect: a requested cycle", 2, 1, 0, 5, 5, 0, 0, 16, 0, 2, {}, kPullDown, 0, -1},
        {"InfoUpdate: clock lost", 3, 1, 0, 5, 1, 0, 1, 0, 0, 2, {}, {}, 1, 0},
        {"InfoUpdate: stable", 3, 1, 0, 5, 1, 1, 1, 0, 0, 9, {}, {"Resolution:"}, 1, 1},
        {"InputLock: detached", 4, 1, 1, 5, 1, 1, 1, 0, 0, 8, {}, kRestart, 0, -1},
        {"InputLock: clock lost", 4, 1, 0, 5, 1, 0, 1, 0, 0, 2, {}, {}, 1, -1},
        {"InputLock: lock lost", 4, 1, 0, 5, 1, 1, 0, 0, 0, 5, {}, {}, 1, -1},
        {"InputLock: read the timing", 4, 1, 0, 5, 1, 1, 1, 0, 0, 7, {}, {}, 1, -1},
        {"InputLock: line low", 4, 1, 0, 5, 0, 1, 1, 0, 0, 6, {}, kPullDown, 0, -1},
        {"Plugged: clock lost", 5, 1, 0, 5, 1, 0, 0, 0, 0, 2, {}, {}, 1, -1},
        {"Plugged: locked", 5, 1, 0, 5, 1, 1, 1, 0, 0, 4, {9}, {}, 1, -1},
        {"Plugged: waits for the lock", 5, 1, 0, 5, 1, 1, 0, 0, 0, 5, {}, {}, 1, -1},
        {"Plugged: EDID not written", 5, 1, 0, 0, 1, 1, 1, 0, 0, 6, {}, kPullDown, 0, -1},
        {"PullDownHpd: +5 V and EDID", 6, 1, 0, 5, 0, 0, 0, 0, 0, 2, {}, {}, 0, -1},
        {"PullDownHpd: writes the EDID",
         6,
         1,
         0,
         0,
         0,
         0,
         0,
         0,
         0,
         6,
         {12},
         {"Generated Edid Start", "Writes EDID RAM1"},
         0,
         -1},
        {"PullDownHpd: waits for +5 V", 6, 0, 0, 5, 0, 0, 0, 0, 0, 6, {}, {}, 0, -1},
        {"ReadTiming: clock", 7, 1, 0, 5, 1, 1, 1, 0, 0, 3, {}, {}, 1, -1},
        {"ReadTiming: clock lost", 7, 1, 0, 5, 1, 0, 1, 0, 0, 2, {}, {}, 1, -1},
        {"Reset: attached, +5 V", 8, 1, 0, 0, 0, 0, 0, 0, 0, 6, {}, kPullDown, 0, -1},
        {"Reset: attached, no +5 V", 8, 0, 0, 0, 0, 0, 0, 0, 0, 6, {8}, kPullDown, 0, -1},
        {"Reset: detached", 8, 1, 1, 0, 0, 0, 0, 0, 0, 8, {}, {}, 0, -1},
        {"Stable: detached", 9, 1, 1, 5, 1, 1, 1, 0, 1, 8, {}, kRestart, 0, 0},
        {"Stable: line low", 9, 1, 0, 5, 0, 1, 1, 0, 1, 2, {}, {}, 0, 0},
        {"Stable: clock lost", 9, 1, 0, 5, 1, 0, 1, 0, 1, 2, {}, {}, 1, 0},
        {"Stable: stays", 9, 1, 0, 5, 1, 1, 1, 0, 1, 9, {}, {}, 1, 1},
        {"Stable: unplugged",
         9,
         0,
         0,
         5,
         1,
         1,
         1,
         0,
         1,
         6,
         {8},
         {"Reset Port", "Power Down"},
         0,
         0},
        {"Stable: EDID to rewrite",
         9,
         1,
         0,
         0,
         1,
         1,
         1,
         0,
         1,
         6,
         {},
         {"Reset Port", "Power Down"},
         0,
         0},
        {"a state outside the table runs as Stable", 0, 1, 0, 5, 1, 1, 1, 0, 1, 0, {}, {}, 1, 1},
    };
    AvPort *rx = Rx(2);
    AvRxStatus *r = rx->RxStatus;
    // Done once for the whole table. The loop rewrites just the fields below, so anything else a
    // step changes in the port carries over to the next row.
    AvUapiRxPortInit(rx);
    for (const Case &c : cases) {
        *rx->PlugRxState = c.state;
        r->Power5V = c.power;
        r->Detached = c.detached;
        r->EdidState = c.edid;
        r->HpdState = c.hpd;
        r->ClockLock = c.clock;
        r->InputLock = c.lock;
        r->HpdCount = c.count;
        r->Stable = c.stable;
        g_events.clear();
        size_t from = Output().size();

        EXPECT_EQ(AvKernelPlugRxMachine(rx), AvOk) << c.what;
        AvKernelPlugRxTrace(rx, c.state);

        EXPECT_EQ(*rx->PlugRxState, c.next) << c.what;
        EXPECT_EQ(g_events, c.events) << c.what;
        ExpectPrinted(from, c.prints, c.what);
        if (c.hpd_after >= 0) {
            EXPECT_EQ(r->HpdState, uint32_t(c.hpd_after)) << c.what;
        }
        if (c.stable_after >= 0) {
            EXPECT_EQ(r->Stable, c.stable_after) << c.what;
        }
        // Entering Reset marks the port detached and forgets the EDID: the Default row goes in
        // with 0 and 5 and comes out with 1 and 0. The machine then stays in 8 until the port is
        // attached again, as the "Reset: detached" row shows. The +5 V reading is an input and
        // must survive.
        if (c.next == 8 && c.state != 8) {
            EXPECT_EQ(r->Detached, 1) << c.what << ": the status reset";
            EXPECT_EQ(r->EdidState, 0u) << c.what;
            EXPECT_EQ(r->Power5V, c.power) << c.what << ": +5 V is kept";
        }
        // The row starts with EDID state 0. Having written the EDID it must leave 5, or
        // PullDownHpd would write it again on the next pass and never reach Detect.
        if (c.events == std::vector<uint32_t>{12}) {
            EXPECT_EQ(r->EdidState, 5u) << c.what;
        }
        if (c.prints == std::vector<const char *>{"Power Up"}) {
            EXPECT_EQ(r->EdidState, 5u) << c.what;
        }
        // On entering Stable the trace adds the timing, and the first text requires the VIC line
        // to follow the state's name directly.
        if (c.next == 9 && c.state != 9) {
            EXPECT_NE(Output().find("Port[2][0]: PlugRxStable\r\nVic:", from), std::string::npos);
            EXPECT_NE(Output().find("TmdsFreq:", from), std::string::npos);
        }
    }
}

TEST_F(Machines, Rx) {
    struct Case {
        const char *what;
        uint8_t state;
        uint8_t detached, lock, enable, force;
        uint8_t next;
        bool reset; /* the port attached again and its video info cleared */
    };
    // The rows fix an order of precedence: a detached port resets, then forced free-run wins over
    // a lock, then a lock wins over allowed free-run. Force needs no enable: Detect with enable 0
    // and force 1 goes to 3. Losing the lock while receiving goes to 3 if free-run is allowed,
    // otherwise through a reset to 5.
    const Case cases[] = {
        {"Default resets", 1, 1, 0, 1, 0, 5, true},
        {"Detect: detached", 2, 1, 0, 1, 0, 5, true},
        {"Detect: no lock, free-run allowed", 2, 0, 0, 1, 0, 3, false},
        {"Detect: free-run forced", 2, 0, 1, 0, 1, 3, false},
        {"Detect: locked", 2, 0, 1, 1, 0, 4, false},
        {"Detect: no lock, no free-run", 2, 0, 0, 0, 0, 2, false},
        {"Freerun: not allowed", 3, 0, 0, 0, 0, 2, false},
        {"Freerun: detached", 3, 1, 0, 1, 0, 5, true},
        {"Freerun: locked", 3, 0, 1, 1, 0, 4, false},
        {"Freerun: forced stays", 3, 0, 1, 1, 1, 3, false},
        {"Receiving: detached", 4, 1, 1, 1, 0, 5, true},
        {"Receiving: forced", 4, 0, 1, 1, 1, 3, false},
        {"Receiving: receives", 4, 0, 1, 1, 0, 4, false},
        {"Receiving: lock lost goes to free-run", 4, 0, 0, 1, 0, 3, false},
        {"Receiving: lock lost without free-run", 4, 0, 0, 0, 0, 5, true},
        {"Reset: attached", 5, 0, 0, 1, 0, 2, false},
        {"Reset: detached", 5, 1, 0, 1, 0, 5, false},
        {"a state outside the table runs as Reset", 9, 0, 0, 1, 0, 2, false},
    };
    AvPort *rx = Rx(2);
    AvRxStatus *r = rx->RxStatus;
    for (const Case &c : cases) {
        *rx->RxState = c.state;
        r->Detached = c.detached;
        r->InputLock = c.lock;
        r->FreerunEnable = c.enable;
        r->FreerunForce = c.force;
        // A detached row starts with no unit (-1), so the 0 expected after a reset shows that the
        // step attached the port again.
        rx->HwUnit = c.detached ? -1 : 0;
        // A marker: a step that resets must bring it to 0, and a step that does not must leave 99.
        rx->Video->Vic = 99;
        // Cleared for each row, so that the writes searched below belong to this step.
        gsv_model_trace_clear();

        EXPECT_EQ(AvKernelRxMachine(rx), AvOk) << c.what;
        EXPECT_EQ(*rx->RxState, c.next) << c.what;
        if (c.reset) {
            EXPECT_EQ(rx->HwUnit, 0) << c.what;
        }
        EXPECT_EQ(rx->Video->Vic, c.reset ? 0 : 99) << c.what;
        bool enter = c.next == 4 && c.state != 4;
        bool packet_reset = false;
        // Only the first six characters are compared, so the write is recognised by its address,
        // whatever value it carried.
        for (const std::string &w : Writes(2)) packet_reset |= w.compare(0, 6, "22:5A=") == 0;
        // Compared both ways: entering 4 without the write fails, and so does a write in any other
        // row, such as the one that stays in 4.
        EXPECT_EQ(packet_reset, enter) << c.what << ": receiving starts with a packet reset";
    }
}

TEST_F(Machines, AProgramResetDuringAStepIsKept) {
    /* The step read TransmitVideo; the program asked for Default before
     * the step moved on: the request stays. */
    AvPort *tx = Tx();
    *tx->PlugTxState = 11;
    // The second argument is the state the step believes it is in. The port holds 11, not 9, so
    // the move to 10 is refused; the next call names 11 and goes through.
    AvMachineMove(tx->PlugTxState, 9, 10);
    EXPECT_EQ(*tx->PlugTxState, 11);
    AvMachineMove(tx->PlugTxState, 11, 10);
    EXPECT_EQ(*tx->PlugTxState, 10);
    // A missing state pointer reads as 0, a number that the tables above do not use for a named
    // state.
    EXPECT_EQ(AvMachineState(nullptr), 0);
}

} // namespace
