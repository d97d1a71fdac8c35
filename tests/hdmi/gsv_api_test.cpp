/*
 * The program-facing getters and controls of the HDMI stack, the event
 * policy, and what a bad chip index or a concurrent service pass can do
 * to them.
 */
#include "core/sys.h"
#include "hdmi/av_kernel.h"
#include "hdmi/gsv_api.h"
#include "hdmi/gsv_board.h"
#include "hdmi/gsv_event.h"
#include "sim/gsv_model.h"
#include "tests/support/sim_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Each test starts from a freshly brought-up stack. The tests then write port records directly
// through GsvGetPort, so a getter or control can be checked without waiting for a service pass to
// produce the values.
class GsvApi : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_EQ(GsvInit(), AvOk);
    }
    /* Every state byte and plug field of every chip, to see what a call touched. */
    static std::vector<uint32_t> Snapshot() {
        // A port without one of the three state cells contributes 0xFFFF, which no uint8_t can
        // hold, so an absent cell cannot be mistaken for a real state. Comparing two snapshots
        // therefore also catches a cell that appears or disappears.
        std::vector<uint32_t> v;
        for (AvPort *p = AvKernelFirstPort(); p; p = p->Next) {
            for (uint8_t *cell : {p->PlugRxState, p->RxState, p->PlugTxState})
                v.push_back(cell ? *cell : 0xFFFF);
            if (p->RxStatus) {
                v.push_back(p->RxStatus->EdidState);
                v.push_back(p->RxStatus->HpdState);
            }
        }
        return v;
    }
};

TEST_F(GsvApi, GettersReadTheInputsTiming) {
    AvPort *rx = GsvGetPort(2, GsvSlotHdmiRx);
    // The reference points into the port's own Video block, so the writes below are exactly what
    // the getters read back. The same reference is reused for the polarity cases.
    AvVideoInfo &v = *rx->Video;
    v.Htotal = 2200;
    v.Vtotal = 1125;
    v.Hactive = 1920;
    v.Vactive = 1080;
    v.FrameRate = 60;
    v.Hsync = 44;
    v.Vsync = 5;
    v.TmdsFreq = 148;
    v.ColorSpace = 0x102;
    // Interlace is reported as a flag: the stored 4 must come back as 1.
    v.Interlace = 4;
    rx->Audio->SampleRate = 0x103;
    EXPECT_EQ(GsvGetHtotal(2), 2200);
    EXPECT_EQ(GsvGetVtotal(2), 1125);
    EXPECT_EQ(GsvGetHactive(2), 1920);
    EXPECT_EQ(GsvGetVactive(2), 1080);
    EXPECT_EQ(GsvGetRefresh(2), 60);
    EXPECT_EQ(GsvGetHsync(2), 44);
    EXPECT_EQ(GsvGetVsync(2), 5);
    EXPECT_EQ(GsvGetTmdsClock(2), 148);
    EXPECT_EQ(GsvGetColorSpace(2), 0x02) << "the low byte";
    EXPECT_EQ(GsvGetAudioRate(2), 0x03);
    EXPECT_EQ(GsvGetInterlace(2), 1);
    EXPECT_EQ(GsvGetAudioInfo(2), rx->Audio);
    EXPECT_EQ(GsvGetHactive(1), 0) << "each chip reads its own input";

    // Bit 0 of the combined value is the horizontal polarity and bit 1 the vertical one. Nonzero
    // counts as set there, so 7 and 9 combine to 3, while the two single getters still return 7
    // and 9 unchanged.
    struct Case {
        uint8_t h, v, sync;
    } pol[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {7, 9, 3}};
    for (const Case &c : pol) {
        v.HPolarity = c.h;
        v.VPolarity = c.v;
        EXPECT_EQ(GsvGetHPolarity(2), c.h);
        EXPECT_EQ(GsvGetVPolarity(2), c.v);
        EXPECT_EQ(GsvGetSyncPolarity(2), c.sync);
    }

    /* An unlocked input has no format, whatever timing it last had. */
    EXPECT_EQ(GsvIsInputLocked(2), 0);
    EXPECT_EQ(GsvGetInputFormat(2), 127);
    rx->RxStatus->InputLock = 1;
    EXPECT_EQ(GsvIsInputLocked(2), 1);
}

TEST_F(GsvApi, InputFormatFromTheMeasuredTiming) {
    AvPort *rx = GsvGetPort(0, GsvSlotHdmiRx);
    // Two results mean that no format was found: 127 when the input is unlocked or the rate is 0,
    // and 126 when a locked, measured size matches nothing. Interlaced rows carry the full 1080
    // active lines but the total of one field, 562.
    struct Case {
        const char *what;
        uint8_t locked;
        uint16_t ha, va, ht, vt, rate;
        uint8_t interlace;
        uint8_t format;
    } cases[] = {
        {"not locked", 0, 1920, 1080, 2200, 1125, 60, 0, 127},
        {"1080p60", 1, 1920, 1080, 2200, 1125, 60, 0, 10},
        {"within the tolerances", 1, 1921, 1081, 2203, 1127, 62, 0, 10},
        {"1080i60: lines per field", 1, 1920, 1080, 2200, 562, 60, 1, 38},
        {"1080i50", 1, 1920, 1080, 2640, 562, 50, 1, 39},
        {"a known size with other totals", 1, 1920, 1080, 2300, 1200, 60, 0, 10},
        {"an unknown size", 1, 1000, 700, 1200, 800, 60, 0, 126},
        {"no rate measured", 1, 1920, 1080, 2200, 1125, 0, 0, 127},
    };
    // Each row overwrites the lock and every timing field it uses, so no case inherits a value
    // from the one before.
    for (const Case &c : cases) {
        rx->RxStatus->InputLock = c.locked;
        AvVideoInfo &v = *rx->Video;
        v.Hactive = c.ha;
        v.Vactive = c.va;
        v.Htotal = c.ht;
        v.Vtotal = c.vt;
        v.FrameRate = c.rate;
        v.Interlace = c.interlace;
        EXPECT_EQ(GsvGetInputFormat(0), c.format) << c.what;
    }
}

TEST_F(GsvApi, BadChipIndexesReadAsNoInputAndChangeNothing) {
    // The real inputs get a lock, a width and a plug state first. A bad index that wrapped or was
    // clamped onto one of them would then read something other than 0 or 127, or disturb the
    // snapshot.
    for (int i = 0; i < 5; i++) {
        AvPort *rx = GsvGetPort(uint8_t(i), 0);
        rx->RxStatus->InputLock = 1;
        rx->Video->Hactive = 1920;
        *rx->PlugRxState = 9;
    }
    for (int j = 0; j < 2; j++) *GsvGetPort(uint8_t(5 + j), 0)->PlugTxState = 10;
    std::vector<uint32_t> before = Snapshot();
    // Chips 5 and 6 exist but are outputs, so they are as invalid for an input call as 7, the
    // first index past the topology, and 255, the largest uint8_t.
    for (uint8_t i : {5, 6, 7, 255}) {
        EXPECT_EQ(GsvGetInputFormat(i), 127) << int(i);
        EXPECT_EQ(GsvIsInputLocked(i), 0);
        EXPECT_EQ(GsvGetHactive(i), 0);
        EXPECT_EQ(GsvGetHtotal(i), 0);
        EXPECT_EQ(GsvGetSyncPolarity(i), 0);
        EXPECT_EQ(GsvGetAudioInfo(i), nullptr);
        EXPECT_EQ(GsvUpdateRoute(i), AvInvalid);
        GsvResetRxPlug(i);
        GsvRxPlugEvent(i, 1);
        GsvRxPlugEvent(i, 2);
        GsvRxPlugEvent(i, 3);
        GsvRequestRxHpdToggle(i);
        GsvMeasureTiming(i);
    }
    // Outputs are numbered from 0 in this call, so 2 is the first bad value even though chip 2
    // exists.
    for (uint8_t j : {2, 3, 255}) GsvResetTxPlug(j);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(GsvReadReg(7, 0, 0), 0);
    EXPECT_EQ(GsvWriteReg(255, 0, 0, 1), AvInvalid);
}

TEST_F(GsvApi, ControlsWriteTheirStateForThePortsNextTurn) {
    AvPort *tx1 = GsvGetPort(6, 0), *rx3 = GsvGetPort(3, 0);
    *tx1->PlugTxState = 10;
    *GsvGetPort(5, 0)->PlugTxState = 10;
    // Output 1 is chip 6. Chip 5 holds the same state 10 and must keep it, which shows that the
    // index was mapped to the right chip.
    GsvResetTxPlug(1);
    EXPECT_EQ(*tx1->PlugTxState, 1);
    EXPECT_EQ(*GsvGetPort(5, 0)->PlugTxState, 10);

    *rx3->PlugRxState = 9;
    *rx3->RxState = 4;
    GsvResetRxPlug(3);
    EXPECT_EQ(*rx3->PlugRxState, 1);
    EXPECT_EQ(*rx3->RxState, 4) << "only the plug machine restarts";

    // Events 0 and 4 lie just outside the handled range 1 to 3 and must leave the marker 5 in
    // place. Event 2 then sets it back to 0.
    rx3->RxStatus->EdidState = 5;
    GsvRxPlugEvent(3, 0);
    GsvRxPlugEvent(3, 4);
    EXPECT_EQ(rx3->RxStatus->EdidState, 5u);
    GsvRxPlugEvent(3, 2);
    EXPECT_EQ(rx3->RxStatus->EdidState, 0u) << "the EDID is written again";

    rx3->RxStatus->HpdState = 1;
    GsvRequestRxHpdToggle(3);
    EXPECT_EQ(rx3->RxStatus->HpdState, 5u);
}

TEST_F(GsvApi, RegisterTrafficFromTheMainThreadWaitsForAPass) {
    /* A pass in progress holds the device lock; the plug events that reach
     * the chips and a bring-up must wait for it. */
    struct Call {
        const char *what;
        // The lambdas capture nothing, so they convert to plain function pointers and one loop can
        // run them all.
        void (*fn)();
    } calls[] = {
        {"receiver port reset", [] { GsvRxPlugEvent(0, 1); }},
        {"receiver power-down", [] { GsvRxPlugEvent(0, 3); }},
        {"register write", [] { GsvWriteReg(0, 0x20, 0x0C, 1); }},
        {"bring-up", [] { GsvInit(); }},
    };
    for (const Call &c : calls) {
        Sys_LockDeviceAccess();
        // The flag is written by the worker and read here while the worker still runs, so it has
        // to be atomic.
        std::atomic<bool> done{false};
        std::thread t([&] {
            c.fn();
            done = true;
        });
        // The pause gives the worker time to start and reach the lock. Without it the flag could
        // be false merely because the thread had not run yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(done.load()) << c.what;
        // The lock must be released before the join, because the worker cannot finish while it is
        // held. The check above is an EXPECT for a related reason: an early return would leave the
        // lock taken and destroy a joinable thread, which terminates the program.
        Sys_UnlockDeviceAccess();
        t.join();
        EXPECT_TRUE(done.load()) << c.what;
    }
}

TEST_F(GsvApi, EventPolicy) {
    AvPort *tx = GsvGetPort(6, 0), *rx = GsvGetPort(1, 0);
    // Ids 0 to 15 are accepted even on a receiver port, including those meant for outputs. 16 is
    // the first unknown id.
    for (uint32_t id = 0; id <= 15; id++) EXPECT_EQ(GsvHandleEvent(rx, id, 0, 0), AvOk) << id;
    for (uint32_t id : {16u, 100u, 0xFFFFFFFFu})
        EXPECT_EQ(GsvHandleEvent(rx, id, 0, 0), AvNotFound);

    tx->TxStatus->UseDefaultCaps = 0;
    GsvHandleEvent(tx, AvEventTxStatusReset, 0, 0);
    EXPECT_EQ(tx->TxStatus->UseDefaultCaps, 1);
    tx->TxStatus->SinkCaps = 0x400;
    GsvHandleEvent(tx, AvEventTxDefaultEdid, 0, 0);
    EXPECT_EQ(tx->TxStatus->SinkCaps, 0xFFFFFFFFu);
    // Output accumulates over the test, so only the text after this position belongs to the event.
    size_t before = Output().size();
    GsvHandleEvent(tx, AvEventTxSetHdmiMode, 0, 0);
    EXPECT_EQ(Output().substr(before), "tx[6]Set HDMI mode\r\n");
    /* Events for ports without the block they act on do nothing. */
    EXPECT_EQ(GsvHandleEvent(rx, AvEventTxDefaultEdid, 0, 0), AvOk);
    EXPECT_EQ(GsvHandleEvent(nullptr, AvEventTxStatusReset, 0, 0), AvOk);
}

TEST_F(GsvApi, Helpers) {
    // The page and the offset form one 16-bit address: page 0x20 with offset 0x0C is 0x200C in the
    // model.
    EXPECT_EQ(GsvWriteReg(4, 0x20, 0x0C, 0x5A), AvOk);
    EXPECT_EQ(gsv_model_peek(4, 0x200C), 0x5A);
    gsv_model_poke(4, 0x200D, 0xC3);
    EXPECT_EQ(GsvReadReg(4, 0x20, 0x0D), 0xC3);

    AvAudioInfo a{}, b{};
    a.SampleRate = 2;
    b.SampleRate = 2;
    EXPECT_EQ(GsvCompareAudio(&a, &b), 0);
    b.SampleRate = 6;
    // A difference is reported once and then settled: the first argument's rate is copied into the
    // second, so b goes from 6 back to 2.
    EXPECT_EQ(GsvCompareAudio(&a, &b), 1);
    EXPECT_EQ(b.SampleRate, 2u);
    EXPECT_NE(Output().find("rx audio != tx audio\r\n"), std::string::npos);
    EXPECT_EQ(GsvCompareAudio(nullptr, &b), 0);
    EXPECT_EQ(GsvGetConst30(), 30u);
    GsvNullHook(1);
}

} // namespace
