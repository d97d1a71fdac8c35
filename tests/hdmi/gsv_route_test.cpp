/*
 * Routing inside the input chips: the route-choice rules for HDMI and
 * parallel sinks, reading back the linked route, applying a route with its
 * message, and the automatic routing on a locked input.
 */
#include <algorithm>
#include "hdmi/av_kernel.h"
#include "hdmi/gsv_board.h"
#include "hdmi/gsv_event.h"
#include "hdmi/gsv_route.h"
#include "tests/support/sim_fixture.h"

namespace {

// Works out, reads back and applies routes between the ports of input chip 0 and output chip 5.
// The tests write the signal and sink fields straight into the ports, then ask for a route by
// number: 1 to 3 run from the HDMI input to the HDMI output, 4 to 6 from the HDMI input to the
// parallel output, 7 to 9 from the parallel input to the HDMI output. Within each group the order
// is direct, through Color, through the Scaler; 0 means no route. Choosing only looks at port
// fields, while reading back looks at the links that applying or connecting has made.
class GsvRoute : public SimTest {
  protected:
    // The ports are fetched after GsvInit has succeeded. A fatal failure here makes GoogleTest
    // skip the test body, so no test runs with unset pointers.
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_EQ(GsvInit(), AvOk);
        rx_ = GsvGetPort(0, GsvSlotHdmiRx);
        vtx_ = GsvGetPort(0, GsvSlotLogicVideoTx);
        sc_ = GsvGetPort(0, GsvSlotScaler);
        co_ = GsvGetPort(0, GsvSlotColor);
        tx_ = GsvGetPort(5, GsvSlotHdmiTx);
        vrx_ = GsvGetPort(5, GsvSlotLogicVideoRx);
    }
    // Stands in for the receiver by filling the fields the choice depends on. A call that leaves
    // out the last two puts them back to 16 and 0, so nothing carries over from an earlier row.
    void Signal(uint16_t mhz, uint32_t space, uint32_t cm, uint8_t vic = 16, uint8_t il = 0) {
        rx_->Video->TmdsFreq = mhz;
        rx_->Video->ColorSpace = space;
        rx_->Video->InColorimetry = cm;
        rx_->Video->Vic = vic;
        rx_->Video->Interlace = il;
    }
    AvPort *rx_, *vtx_, *sc_, *co_, *tx_, *vrx_;
};

// Each row sets both ends, so the rows don't depend on their order. The same 148 MHz 4:2:2 input
// gives 5 towards a sink of space 0, but 4 once the sink has space 15 and colorimetry 255.
TEST_F(GsvRoute, ChoiceTowardsTheParallelOutput) {
    struct Case {
        const char *what;
        uint16_t mhz;
        uint32_t space, cm;
        uint8_t interlace;
        // Selects a row of the format table, whose flags can outweigh the other rules: 297 MHz
        // 4:2:0 gives 6 or 5 by the usual checks, yet code 4 sends it direct.
        uint8_t format;
        uint32_t sink_space, sink_cm;
        // Upper clock limit of the link. 297 against 180 gives the Scaler; the 400 MHz row has a
        // limit of 600, so there it is the 4:2:0 rule that decides and not the clock.
        uint16_t sink_mhz;
        uint32_t kind;
    } cases[] = {
        {"297 MHz is more than the link takes", 297, 0, 128, 0, 12, 0, 128, 180, 6},
        {"148 MHz RGB full range goes direct", 148, 0, 128, 0, 12, 0, 128, 180, 4},
        {"148 MHz 4:2:2 converts", 148, 1, 2, 0, 12, 0, 128, 180, 5},
        {"148 MHz 4:2:0 scales", 148, 3, 1, 0, 12, 0, 128, 180, 6},
        {"RGB limited range converts", 148, 0, 64, 0, 12, 0, 128, 180, 5},
        {"a slow interlaced input goes direct", 27, 1, 2, 1, 12, 0, 128, 180, 4},
        {"a fast interlaced input does not", 74, 1, 2, 1, 12, 0, 128, 180, 5},
        {"a format row with e2 bit 5 takes anything", 297, 3, 1, 0, 4, 0, 128, 180, 4},
        {"4:2:0 above 340 MHz without e0 bits 4-5", 400, 3, 1, 0, 12, 0, 128, 600, 6},
        {"a sink that takes any space and range", 148, 1, 2, 0, 12, 15, 255, 180, 4},
        {"a 4:4:4 row, YCbCr in, range unset", 148, 2, 2, 0, 3, 0, 255, 180, 4},
        {"a 4:4:4 row, YCbCr in, range set", 148, 2, 2, 0, 3, 0, 128, 180, 5},
        {"a 4:2:2 sink space, RGB in", 148, 0, 128, 0, 12, 1, 255, 180, 5},
        {"a format code without a row reads as row 0", 148, 0, 128, 0, 200, 0, 128, 180, 4},
    };
    for (const Case &c : cases) {
        Signal(c.mhz, c.space, c.cm, 16, c.interlace);
        vtx_->ParallelOut->Format = c.format;
        vtx_->Video->ColorSpace = c.sink_space;
        vtx_->Video->InColorimetry = c.sink_cm;
        vtx_->Video->TmdsFreq = c.sink_mhz;
        EXPECT_EQ(GsvChooseRoute(rx_, vtx_), c.kind) << c.what;
    }
}

TEST_F(GsvRoute, ChoiceTowardsAnHdmiOutput) {
    // Bits of SinkCaps that change the choice. At 297 MHz RGB, b10 alone gives 3 while b8 alone or
    // no bit gives 1; at 594 MHz with VIC 97, adding b14 to b8 turns 3 into 2.
    const uint32_t b8 = 1u << 8, b10 = 1u << 10, b13 = 1u << 13, b14 = 1u << 14, b15 = 1u << 15;
    struct Case {
        const char *what;
        // The sink's state is a gate before the capabilities: with EDID state 2 or hot-plug 0 the
        // answer is 0 even though every capability bit is set.
        uint32_t edid, hpd, caps;
        uint16_t mhz;
        uint32_t space, cm;
        uint8_t vic;
        uint32_t kind;
    } cases[] = {
        {"sink EDID not done", 2, 1, 0xFFFFFFFF, 148, 0, 128, 16, 0},
        {"sink unplugged", 5, 0, 0xFFFFFFFF, 148, 0, 128, 16, 0},
        {"default capabilities: direct", 5, 1, 0xFFFFFFFF, 594, 3, 1, 97, 1},
        {"no 225 MHz, fast input: scaler", 5, 1, b10, 297, 0, 128, 95, 3},
        {"no 225 MHz, 289 MHz: direct", 5, 1, b10, 289, 0, 128, 95, 1},
        {"no 225 MHz, not decoded: direct", 5, 1, 0, 297, 0, 128, 95, 1},
        {"4K60 without a VIC", 5, 1, b8, 594, 0, 128, 0, 0},
        {"4K60 4:2:0-capable sink: colour", 5, 1, b8 | b14, 594, 0, 128, 97, 2},
        {"4K60 without 4:2:0: scaler", 5, 1, b8, 594, 0, 128, 97, 3},
        {"4K60 VIC 101 with its bit", 5, 1, b8 | b15, 600, 0, 128, 101, 2},
        {"4K60 other VIC", 5, 1, b8 | b13 | b14, 594, 0, 128, 16, 3},
        {"4:2:0 at 297 MHz, sink takes it", 5, 1, b8 | b13, 297, 3, 1, 96, 1},
        {"4:2:0 at 297 MHz, sink does not", 5, 1, b8, 297, 3, 1, 106, 3},
        {"4:2:0 at 297 MHz without a VIC", 5, 1, b8, 297, 3, 1, 0, 0},
        {"4:2:0 with a colorimetry outside the list", 5, 1, b8, 297, 3, 128, 96, 1},
        {"RGB at 297 MHz", 5, 1, b8, 297, 0, 128, 95, 1},
    };
    for (const Case &c : cases) {
        tx_->TxStatus->EdidState = c.edid;
        tx_->TxStatus->HpdState = c.hpd;
        tx_->TxStatus->SinkCaps = c.caps;
        Signal(c.mhz, c.space, c.cm, c.vic);
        EXPECT_EQ(GsvChooseRoute(rx_, tx_), c.kind) << c.what;
    }
    /* The default-capabilities event gives the direct rule. */
    tx_->TxStatus->SinkCaps = 0;
    // SinkCaps was cleared just before, so the all-ones value can only come from this event.
    GsvHandleEvent(tx_, AvEventTxDefaultEdid, 0, 0);
    EXPECT_EQ(tx_->TxStatus->SinkCaps, 0xFFFFFFFFu);
    Signal(594, 0, 128, 97);
    // EDID state 5 and hot-plug 1 are still in place from the last table row; without them the
    // answer would be 0.
    EXPECT_EQ(GsvChooseRoute(rx_, tx_), 1u);

    EXPECT_EQ(GsvChooseRoute(vrx_, tx_), 7u) << "parallel input to HDMI output";
    // These three pairs have no route at all: an output used as the source, the Scaler as the
    // final sink, and parallel input to parallel output.
    EXPECT_EQ(GsvChooseRoute(tx_, rx_), 0u);
    EXPECT_EQ(GsvChooseRoute(rx_, sc_), 0u);
    EXPECT_EQ(GsvChooseRoute(vrx_, vtx_), 0u);
}

TEST_F(GsvRoute, LinkedRouteReadsBack) {
    EXPECT_EQ(GsvGetRoute(rx_, vtx_, sc_, co_), 4u) << "the start-up link";
    AvKernelConnect(rx_, co_, AvConnectVideo);
    // The output was linked directly to the input until here. No disconnect is called first, and
    // the read-back then gives 5 instead of 4, so a new link replaces the sink's old one.
    AvKernelConnect(co_, vtx_, AvConnectVideo);
    EXPECT_EQ(GsvGetRoute(rx_, vtx_, sc_, co_), 5u);
    AvKernelConnect(rx_, sc_, AvConnectVideo);
    AvKernelConnect(sc_, vtx_, AvConnectVideo);
    EXPECT_EQ(GsvGetRoute(rx_, vtx_, sc_, co_), 6u);
    // Cuts the chain at its first hop. A route counts only when it can be followed all the way
    // back to the input, so half a chain reads as 0.
    AvKernelDisconnectVideo(sc_);
    EXPECT_EQ(GsvGetRoute(rx_, vtx_, sc_, co_), 0u) << "the Scaler is fed by nothing";

    // Nothing in this test has linked this pair yet, so 7 is its start-up link. A direct route
    // needs no Scaler or Color port, and null is accepted for both.
    EXPECT_EQ(GsvGetRoute(vrx_, tx_, nullptr, nullptr), 7u);
    AvKernelConnect(rx_, tx_, AvConnectVideo);
    EXPECT_EQ(GsvGetRoute(rx_, tx_, sc_, co_), 1u);
    AvKernelConnect(rx_, co_, AvConnectVideo);
    AvKernelConnect(co_, tx_, AvConnectVideo);
    EXPECT_EQ(GsvGetRoute(rx_, tx_, sc_, co_), 2u);
    AvKernelConnect(vrx_, sc_, AvConnectVideo);
    AvKernelConnect(sc_, tx_, AvConnectVideo);
    EXPECT_EQ(GsvGetRoute(vrx_, tx_, sc_, co_), 9u);
    EXPECT_EQ(GsvGetRoute(rx_, sc_, sc_, co_), 0u) << "a Scaler is no route's sink";
}

// The rows build on each other: a message is due only when the route differs from the one the
// previous row left. The first 6 replaces the start-up route 4 and is announced, the second 6 is
// silent, and the numbers 0 and 10 link nothing.
TEST_F(GsvRoute, ApplyLinksAndAnnouncesOnlyNewRoutes) {
    struct Case {
        uint32_t kind;
        const char *message; /* null: nothing linked */
    } cases[] = {
        {6, "New Route: Rx1-Scaler-LogicVideoTx\r\n"},
        {6, nullptr},
        {5, "New Route: Rx1-Color-LogicVideoTx\r\n"},
        {4, "New Route: Rx1-LogicVideoTx\r\n"},
        {4, nullptr},
        {0, nullptr},
        {10, nullptr},
    };
    for (const Case &c : cases) {
        // Remembering the length beforehand lets the comparison see only what this one call
        // printed.
        size_t before = Output().size();
        GsvApplyRoute(rx_, vtx_, co_, sc_, c.kind);
        EXPECT_EQ(Output().substr(before), c.message ? c.message : "") << c.kind;
        if (c.kind >= 4 && c.kind <= 6) {
            EXPECT_EQ(GsvGetRoute(rx_, vtx_, sc_, co_), c.kind);
        }
    }
    // The first row linked the Scaler to the output and the last route applied was 4, so that link
    // must have been taken away again.
    EXPECT_EQ(sc_->FirstVideoSink, nullptr) << "the Scaler no longer feeds the output";

    struct TxCase {
        AvPort *in;
        uint32_t kind;
        const char *message;
    } tx_cases[] = {
        {rx_, 1, "New Route: Rx1-Tx2\r\n"},
        {rx_, 2, "New Route: Rx1-Color-Tx2\r\n"},
        {rx_, 3, "New Route: Rx1-Scaler-Tx2\r\n"},
        {vrx_, 7, "New Route: LogicVideoRx-Tx2\r\n"},
        {vrx_, 8, "New Route: LogicVideoRx-Color-Tx2\r\n"},
        {vrx_, 9, "New Route: LogicVideoRx-Scaler-Tx2\r\n"},
    };
    // The output starts on route 7 and each row differs from the one before it, so every row has a
    // message to print.
    for (const TxCase &c : tx_cases) {
        size_t before = Output().size();
        GsvApplyRoute(c.in, tx_, co_, sc_, c.kind);
        /* A link on the output's own chip also resets its transmitter. */
        std::string said = Output().substr(before), want = c.message;
        // Compares only the end of the output. The min keeps the start from wrapping below zero
        // when less was printed than wanted, which would make substr throw; with 50 characters
        // printed and 20 wanted it starts at 30.
        EXPECT_EQ(said.substr(said.size() - std::min(said.size(), want.size())), want) << c.kind;
        EXPECT_EQ(GsvGetRoute(c.in, tx_, sc_, co_), c.kind);
    }
}

TEST_F(GsvRoute, AutoRouteFollowsALockedInputOnly) {
    AvDevice *d0 = GsvGetDevice(0);
    Signal(297, 0, 128);
    rx_->RxStatus->InputLock = 0;
    // The 297 MHz signal calls for route 6, but without a lock the call succeeds and leaves the
    // links alone.
    EXPECT_EQ(GsvAutoRoute(d0), AvOk);
    EXPECT_EQ(GsvGetRoute(rx_, vtx_, sc_, co_), 4u) << "an unlocked input keeps its route";

    rx_->RxStatus->InputLock = 1;
    EXPECT_EQ(GsvAutoRoute(d0), AvOk);
    EXPECT_EQ(GsvGetRoute(rx_, vtx_, sc_, co_), 6u);
    size_t before = Output().size();
    EXPECT_EQ(GsvAutoRoute(d0), AvOk);
    EXPECT_EQ(Output().size(), before) << "an unchanged choice relinks nothing";

    /* The service routes on the chip's turn; the input's machines are
     * held where they leave its signal fields alone. */
    Signal(148, 1, 2);
    *rx_->PlugRxState = 7;
    *rx_->RxState = 5;
    // One call is enough because chip 0 has its turn in it. 148 MHz 4:2:2 needs conversion, so the
    // route moves from 6 to 5.
    GsvService();
    EXPECT_EQ(GsvGetRoute(rx_, vtx_, sc_, co_), 5u);
    EXPECT_NE(Output().find("New Route: Rx1-Color-LogicVideoTx"), std::string::npos);

    /* Only input chips route; output chip 0 has no HDMI input. */
    EXPECT_EQ(GsvAutoRoute(GsvGetDevice(5)), AvInvalid);
    EXPECT_EQ(GsvAutoRoute(GsvGetDevice(6)), AvInvalid);
    EXPECT_EQ(GsvAutoRoute(nullptr), AvInvalid);
    // Works on a copy so the real chip keeps its kind. The original was accepted above and only
    // Kind differs, so the refusal rests on that field alone.
    AvDevice other = *d0;
    other.Kind = 4;
    EXPECT_EQ(GsvAutoRoute(&other), AvInvalid);
}

} // namespace
