/*
 * The HDMI kernel: what each port type takes from the pool, the video and
 * audio trees (connect, move, disconnect from anywhere in a sink list),
 * resets, and the port loop's dispatch by type with its kernel steps.
 */
#include "hdmi/av_kernel.h"
#include "hdmi/av_pool.h"
#include "hdmi/av_tree.h"
#include "tests/support/sim_fixture.h"

#include <cstring>
#include <vector>

namespace {

// The tests register port records on three devices, link them into trees and read back links,
// machine states and information blocks. A link decides what a later step sees: the Scaler and
// Color steps take their input from the source above and look for a sink below. AvKernelInit()
// must run before any registration, because it restarts both the pool that the ports' blocks come
// from and the global port list. Tests that rebuild within one run repeat that order by hand.
class AvKernel : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        // Add() relies on FirstPort being null on a device without ports, and these member arrays
        // are not initialised otherwise.
        memset(devs_, 0, sizeof devs_);
        memset(ports_, 0, sizeof ports_);
        AvKernelInit();
        for (uint8_t d = 0; d < 3; d++) {
            // The device number goes into the top byte, so device 2 gets 0x0201B000.
            handles_[d] = uint32_t(d) << 24 | 0x1B000;
            AvKernelInitDevice(&devs_[d], 5, d, &handles_[d], nullptr, nullptr);
        }
        used_ = 0;
    }
    /* Registers the next port record on device d. */
    AvPort *Add(uint8_t d, AvPortType type, uint16_t index = 0) {
        // Records are handed out in order and not returned, so one test can add at most 32 ports
        // unless it sets used_ back to 0.
        AvPort *p = &ports_[used_++];
        // Only the first port added to a device becomes its FirstPort. A rebuild must null the
        // field first, or it keeps the port from before.
        if (!devs_[d].FirstPort) devs_[d].FirstPort = p;
        EXPECT_EQ(AvKernelRegisterPort(&devs_[d], p, index, type), AvOk);
        return p;
    }
    // Reads a source's sink list from the head. The limit of 16 turns a list that loops back on
    // itself into a failed comparison instead of a hang.
    static std::vector<AvPort *> Sinks(AvPort *p) {
        std::vector<AvPort *> v;
        for (AvPort *s = p->FirstVideoSink; s && v.size() < 16; s = s->NextVideoSibling)
            v.push_back(s);
        return v;
    }
    AvDevice devs_[3];
    uint32_t handles_[3];
    AvPort ports_[32];
    int used_;
};

TEST_F(AvKernel, EachTypeTakesItsCellsAndBlocks) {
    // The byte count is the sum of what the flags announce: 4 for each state cell and each
    // parallel block, 44 for the receive status, 36 for the transmit status, 68 for video, 40 for
    // audio, 36 for the scaler and 44 for colour. Type 0 thus takes 4 + 4 + 44 + 68 + 40 = 160
    // bytes.
    struct Case {
        AvPortType type;
        bool plug_rx, rx, plug_tx, rx_status, tx_status, video, audio, scaler, color, par_out,
            par_in;
        uint32_t bytes;
    } cases[] = {
        {0, 1, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 4 + 4 + 44 + 68 + 40},
        {1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 4 + 4 + 44 + 68},
        {2, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 4 + 44 + 68 + 40},
        {3, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 1, 4 + 44 + 68 + 4},
        {4, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 40},
        {5, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 4 + 36 + 68 + 40},
        {6, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 4 + 36 + 68 + 40},
        {7, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 36 + 68 + 40},
        {8, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 36},
        {9, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 44},
        {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {13, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 68 + 4},
        {14, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 40},
        {15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // Starting over for each row makes the pool count that of one port, and drops the list
        // entry that points to the previous row's local record.
        AvKernelInit();
        AvPort p;
        // With every byte set, a pointer that registration forgot to null would show up as
        // non-null below.
        memset(&p, 0xEE, sizeof p);
        ASSERT_EQ(AvKernelRegisterPort(&devs_[0], &p, 7, c.type), AvOk);
        EXPECT_EQ(AvUapiPoolUsed(), c.bytes) << "type " << c.type;
        EXPECT_EQ(p.PlugRxState != nullptr, c.plug_rx) << c.type;
        EXPECT_EQ(p.RxState != nullptr, c.rx) << c.type;
        EXPECT_EQ(p.PlugTxState != nullptr, c.plug_tx) << c.type;
        EXPECT_EQ(p.RxStatus != nullptr, c.rx_status) << c.type;
        EXPECT_EQ(p.TxStatus != nullptr, c.tx_status) << c.type;
        EXPECT_EQ(p.Video != nullptr, c.video) << c.type;
        EXPECT_EQ(p.Audio != nullptr, c.audio) << c.type;
        EXPECT_EQ(p.Scaler != nullptr, c.scaler) << c.type;
        EXPECT_EQ(p.Color != nullptr, c.color) << c.type;
        EXPECT_EQ(p.ParallelOut != nullptr, c.par_out) << c.type;
        EXPECT_EQ(p.ParallelIn != nullptr, c.par_in) << c.type;
        // A port has no hardware unit until something attaches it.
        EXPECT_EQ(p.HwUnit, -1);
        EXPECT_EQ(p.Index, 7);
        EXPECT_EQ(p.Device, &devs_[0]);
        EXPECT_EQ(p.VideoSource, nullptr);
        EXPECT_EQ(p.NextVideoSibling, nullptr);
        EXPECT_EQ(p.FirstVideoSink, nullptr);
        EXPECT_EQ(p.AudioSource, nullptr);
        EXPECT_EQ(p.NextAudioSibling, nullptr);
        EXPECT_EQ(p.FirstAudioSink, nullptr);
        EXPECT_EQ(p.Next, nullptr);
        EXPECT_EQ(AvKernelFirstPort(), &p);
    }
}

TEST_F(AvKernel, RebuildStartsFromZeroedBlocks) {
    AvPort *rx = Add(0, AvPortHdmiRx);
    AvPort *par = Add(0, AvPortLogicVideoRx);
    rx->RxStatus->EdidState = 5;
    rx->Video->Vic = 16;
    *rx->PlugRxState = 9;
    par->ParallelIn->PllLocked = 1;
    // The same address after the rebuild means that the block still holds the old bytes unless
    // registration clears them, so the zeros below are a real check.
    AvRxStatus *old = rx->RxStatus;

    AvKernelInit();
    // The rebuild has to use the same records in the same order for the blocks to fall on the same
    // places in the pool.
    used_ = 0;
    devs_[0].FirstPort = nullptr;
    rx = Add(0, AvPortHdmiRx);
    par = Add(0, AvPortLogicVideoRx);
    EXPECT_EQ(rx->RxStatus, old) << "the pool restarts";
    EXPECT_EQ(rx->RxStatus->EdidState, 0u);
    EXPECT_EQ(rx->Video->Vic, 0);
    EXPECT_EQ(*rx->PlugRxState, 0);
    EXPECT_EQ(par->ParallelIn->PllLocked, 0) << "a stale lock would skip the first-lock work";
}

TEST_F(AvKernel, ListKeepsRegistrationOrder) {
    // Declarators are evaluated from left to right, so a is registered first. The list is one for
    // all chips: b on chip 0 links to c on chip 1.
    AvPort *a = Add(0, AvPortHdmiRx), *b = Add(0, AvPortScaler), *c = Add(1, AvPortHdmiTx);
    EXPECT_EQ(AvKernelFirstPort(), a);
    EXPECT_EQ(a->Next, b);
    EXPECT_EQ(b->Next, c);
    EXPECT_EQ(c->Next, nullptr);
}

TEST_F(AvKernel, SinkListsAreNewestFirstAndSinksMove) {
    AvPort *s = Add(0, AvPortHdmiRx), *t = Add(0, AvPortScaler);
    AvPort *a = Add(0, AvPortLogicVideoTx), *b = Add(0, AvPortColor), *c = Add(0, AvPortScaler);
    // Each connect puts the new sink at the head, so linking a, b, c gives the list c, b, a.
    AvKernelConnect(s, a, AvConnectVideo);
    AvKernelConnect(s, b, AvConnectVideo);
    AvKernelConnect(s, c, AvConnectVideo);
    EXPECT_EQ(Sinks(s), (std::vector<AvPort *>{c, b, a}));
    EXPECT_EQ(b->VideoSource, s);

    /* b sits in the middle: moving it leaves c -> a behind. */
    AvKernelConnect(t, b, AvConnectVideo);
    EXPECT_EQ(Sinks(s), (std::vector<AvPort *>{c, a}));
    EXPECT_EQ(Sinks(t), (std::vector<AvPort *>{b}));
    EXPECT_EQ(b->VideoSource, t);
    // The moved sink must lose its old sibling link, or t's list would run on into a, which still
    // belongs to s.
    EXPECT_EQ(b->NextVideoSibling, nullptr);

    /* Connecting the same pair again keeps one entry. */
    AvKernelConnect(s, c, AvConnectVideo);
    // c was already the head, so the order stays the same and a second entry would be the only
    // difference.
    EXPECT_EQ(Sinks(s), (std::vector<AvPort *>{c, a}));

    /* The head and the tail. */
    AvKernelDisconnectVideo(c);
    EXPECT_EQ(Sinks(s), (std::vector<AvPort *>{a}));
    EXPECT_EQ(c->VideoSource, nullptr);
    // c goes back in front of a, which makes a the tail for the next removal.
    AvKernelConnect(s, c, AvConnectVideo);
    AvKernelDisconnectVideo(a);
    EXPECT_EQ(Sinks(s), (std::vector<AvPort *>{c}));
    // Removing the tail has to clear the link of the port before it.
    EXPECT_EQ(c->NextVideoSibling, nullptr);

    /* Audio has its own tree. */
    EXPECT_EQ(s->FirstAudioSink, nullptr);
}

TEST_F(AvKernel, DisconnectRepairsSinkListsAcrossChips) {
    AvPort *s = Add(0, AvPortHdmiRx);
    AvPort *x = Add(1, AvPortHdmiTx), *p = Add(2, AvPortHdmiTx), *y = Add(1, AvPortHdmiTx);
    // p is connected first and so ends up last, with x in front of it.
    AvKernelConnect(s, p, AvConnectVideo);
    AvKernelConnect(s, x, AvConnectVideo);
    AvKernelConnect(s, y, AvConnectVideo);
    ASSERT_EQ(Sinks(s), (std::vector<AvPort *>{y, x, p}));
    /* x (chip 1) links to p (chip 2); p's own chip holds no link to it. */
    AvKernelDisconnectVideo(p);
    EXPECT_EQ(Sinks(s), (std::vector<AvPort *>{y, x}));
    // The port whose link needs repair is on another chip than the port removed, so a search
    // limited to p's chip would leave x pointing to p.
    EXPECT_EQ(x->NextVideoSibling, nullptr);
}

TEST_F(AvKernel, ConnectByKindAndContent) {
    AvPort *rx = Add(0, AvPortHdmiRx), *tx = Add(0, AvPortHdmiTx);
    AvPort *alog = Add(0, AvPortLogicAudioRx), *vlog = Add(0, AvPortLogicVideoRx);
    // Both masks start non-zero so that each connect shows which one it clears: the one for the
    // content it links.
    tx->Video->PacketValid = 0x0201;
    tx->Audio->PacketValid = 0x0402;

    AvKernelConnect(rx, tx, AvConnectAudio);
    EXPECT_EQ(tx->AudioSource, rx);
    EXPECT_EQ(tx->VideoSource, nullptr);
    EXPECT_EQ(tx->Audio->PacketValid, 0);
    EXPECT_EQ(tx->Video->PacketValid, 0x0201) << "an audio connect leaves the video mask";

    AvKernelConnect(rx, tx, AvConnectVideo);
    EXPECT_EQ(tx->VideoSource, rx);
    EXPECT_EQ(tx->Video->PacketValid, 0);

    /* A source that cannot carry the content links nothing. */
    AvKernelConnect(alog, tx, AvConnectVideo);
    // A refused connect also keeps the link that was there.
    EXPECT_EQ(tx->VideoSource, rx);
    AvKernelConnect(vlog, tx, AvConnectAudio);
    EXPECT_EQ(tx->AudioSource, rx);
    AvKernelConnect(vlog, tx, AvConnectBoth);
    // A connect of both kinds is decided per content: the video-only source takes over the video,
    // while the audio stays with rx.
    EXPECT_EQ(tx->VideoSource, vlog);
    EXPECT_EQ(tx->AudioSource, rx);
    AvKernelConnect(alog, tx, AvConnectBoth);
    EXPECT_EQ(tx->AudioSource, alog);
    EXPECT_EQ(tx->VideoSource, vlog);

    struct Case {
        uint32_t type;
        // Types 8, 9 and 10 carry video although they own no video block. Types 32 and 255 lie
        // past the end of a 32-bit mask, where a plain shift by the type would be undefined, and
        // must come out as carrying nothing.
        bool video, audio;
    } masks[] = {{0, 1, 1},  {1, 1, 0},  {2, 1, 1},  {3, 1, 0},  {4, 0, 1},  {5, 1, 1},
                 {6, 1, 0},  {7, 1, 1},  {8, 1, 0},  {9, 1, 0},  {10, 1, 0}, {11, 0, 0},
                 {13, 1, 0}, {14, 0, 1}, {31, 0, 0}, {32, 0, 0}, {255, 0, 0}};
    for (const Case &c : masks) {
        EXPECT_EQ(AvTypeCarriesVideo(c.type), c.video) << c.type;
        EXPECT_EQ(AvTypeCarriesAudio(c.type), c.audio) << c.type;
    }
}

TEST_F(AvKernel, ResetPutsMachinesBackToDefault) {
    AvPort *rx = Add(0, AvPortHdmiRx), *par = Add(0, AvPortLogicVideoRx),
           *tx = Add(1, AvPortHdmiTx);
    *rx->PlugRxState = 9;
    *rx->RxState = 4;
    *par->RxState = 3;
    *tx->PlugTxState = 10;
    AvKernelResetPort(par);
    EXPECT_EQ(*par->RxState, 1);
    // Resetting one port leaves its neighbour on the same chip alone.
    EXPECT_EQ(*rx->PlugRxState, 9);
    AvKernelResetAll();
    // The default state is 1, not the 0 that registration leaves in the cell.
    EXPECT_EQ(*rx->PlugRxState, 1);
    EXPECT_EQ(*rx->RxState, 1);
    EXPECT_EQ(*tx->PlugTxState, 1);
}

TEST_F(AvKernel, LoopDispatchesByTypeOverOneChip) {
    AvPort *rx = Add(0, AvPortHdmiRx), *src = Add(0, AvPortInternalSource);
    AvPort *tx = Add(0, AvPortHdmiTx), *sc = Add(0, AvPortScaler),
           *par = Add(0, AvPortLogicVideoTx);
    AvPort *other = Add(1, AvPortHdmiRx);
    devs_[0].FirstPort = rx;
    AvKernelConnect(rx, sc, AvConnectVideo);
    AvKernelConnect(sc, par, AvConnectVideo);
    rx->Video->Vic = 97;
    rx->Video->ColorSpace = 3;
    // A unit number of 0 makes rx an attached port, so the loop must turn the Detached set below
    // from 1 into 0.
    rx->HwUnit = 0;
    rx->RxStatus->Detached = 1;
    // This port keeps the unit number -1 and would be marked detached by a pass, so a 0 that stays
    // 0 proves that the pass did not reach it.
    other->RxStatus->Detached = 0;
    *tx->PlugTxState = 11;

    AvKernelLoopDevice(&devs_[0]);
    EXPECT_EQ(rx->RxStatus->Detached, 0) << "the PlugRx pre-step refreshes Detached";
    // The values come from rx, the port that the Scaler is linked under.
    EXPECT_EQ(sc->Scaler->InVic, 97);
    EXPECT_EQ(sc->Scaler->InColorSpace, 3u);
    EXPECT_EQ(sc->Scaler->Update, 3);
    EXPECT_NE(Output().find("tx[0]Set HDMI mode\r\n"), std::string::npos)
        << "TransmitVideo before the first stable pass asks for the HDMI mode";
    EXPECT_EQ(other->RxStatus->Detached, 0) << "the pass ends at the next chip's port";
    (void)src; /* type 10: no blocks, and the loop passes it by */

    /* No change, no update mark; and a counted pass does not ask again
     * (the machine, without a sink, left TransmitVideo on the first). */
    sc->Scaler->Update = 0;
    *tx->PlugTxState = 11;
    // The HDMI mode is asked for only while this count is 0.
    tx->TxStatus->StableCount = 1;
    // The output text accumulates, so the search for a second message has to start where the first
    // pass ended.
    size_t before = Output().size();
    AvKernelLoopDevice(&devs_[0]);
    EXPECT_EQ(sc->Scaler->Update, 0);
    EXPECT_EQ(Output().find("Set HDMI mode", before), std::string::npos);

    /* The Scaler without a sink forgets its input. */
    AvKernelDisconnectVideo(par);
    AvKernelLoopDevice(&devs_[0]);
    // rx is still linked above the Scaler; losing the sink is enough to clear the input. A colour
    // space of 15 stands for none.
    EXPECT_EQ(sc->Scaler->InVic, 0);
    EXPECT_EQ(sc->Scaler->InColorSpace, 15u);

    AvKernelLoopAll();
    // Only the pass over all chips gets to this port, and its unit number of -1 now shows as
    // detached.
    EXPECT_EQ(other->RxStatus->Detached, 1);
}

// One chip with an input already linked to the Color port. Both possible outputs exist but stay
// unlinked, so each test picks the side below Color, or none.
class AvColorStep : public AvKernel {
  protected:
    void SetUp() override {
        AvKernel::SetUp();
        rx_ = Add(0, AvPortHdmiRx);
        color_ = Add(0, AvPortColor);
        par_ = Add(0, AvPortLogicVideoTx);
        tx_ = Add(0, AvPortHdmiTx);
        AvKernelConnect(rx_, color_, AvConnectVideo);
        par_->ParallelOut->Format = 12;
        par_->Video->ColorSpace = 0;
        par_->Video->InColorimetry = 128;
    }
    AvPort *rx_, *color_, *par_, *tx_;
};

TEST_F(AvColorStep, TowardsTheParallelOutput) {
    AvKernelConnect(color_, par_, AvConnectVideo);
    // Spaces are 0 for RGB, 1 for 4:2:2, 2 for 4:4:4, 3 for 4:2:0 and 15 for none; a colorimetry
    // of 255 is unset. In the second row 4:2:0 has to become RGB, but the step stops at 4:4:4: the
    // output space is 2 and the colorimetry stays the source's 2. In the last row the input 23 is
    // stored as 1, so the block does not repeat the source's value.
    struct Case {
        const char *what;
        uint32_t src_space, src_cm, par_space, par_cm;
        uint8_t format;
        uint32_t out_space, out_cm, in_cm;
    } cases[] = {
        {"4:2:2 to RGB takes the sink's colorimetry", 1, 2, 0, 128, 12, 0, 128, 2},
        {"4:2:0 to RGB converts through 4:4:4", 3, 2, 0, 128, 12, 2, 2, 2},
        {"a sink without a space follows the source", 1, 2, 15, 128, 12, 1, 128, 2},
        {"a 4:4:4 format row", 0, 2, 0, 128, 3, 2, 128, 2},
        {"an unset sink colorimetry: RGB out of YCbCr", 2, 2, 0, 255, 12, 0, 64, 2},
        {"an unset sink colorimetry: YCbCr out of RGB", 0, 128, 1, 255, 12, 2, 2, 128},
        {"an unset sink colorimetry, same space", 0, 128, 0, 255, 12, 0, 128, 128},
        {"BT.2020 to RGB reads as 601", 2, 23, 0, 128, 12, 0, 128, 1},
    };
    for (const Case &c : cases) {
        rx_->Video->ColorSpace = c.src_space;
        rx_->Video->InColorimetry = c.src_cm;
        par_->Video->ColorSpace = c.par_space;
        par_->Video->InColorimetry = c.par_cm;
        par_->ParallelOut->Format = c.format;
        // Cleared for each row, so the 3 below belongs to this step. Neighbouring rows must differ
        // in their result, or the mark would stay 0. A change on the output side alone is enough:
        // the sixth and seventh rows have the same input.
        color_->Color->Update = 0;
        AvKernelColorStep(color_);
        EXPECT_EQ(color_->Color->OutColorSpace, c.out_space) << c.what;
        EXPECT_EQ(color_->Color->OutColorimetry, c.out_cm) << c.what;
        EXPECT_EQ(color_->Color->InColorSpace, c.src_space) << c.what;
        EXPECT_EQ(color_->Color->InColorimetry, c.in_cm) << c.what;
        EXPECT_EQ(color_->Color->Update, 3) << c.what;
    }
    /* Nothing changed: no mark. */
    color_->Color->Update = 0;
    rx_->Video->ColorSpace = 1;
    rx_->Video->InColorimetry = 2;
    par_->Video->ColorSpace = 0;
    par_->Video->InColorimetry = 128;
    par_->ParallelOut->Format = 12;
    // The last row left other values behind, so this call only settles the block on the new input.
    // The second call then sees no difference.
    AvKernelColorStep(color_);
    color_->Color->Update = 0;
    AvKernelColorStep(color_);
    EXPECT_EQ(color_->Color->Update, 0);
}

TEST_F(AvColorStep, TowardsHdmiOutputsAndWithoutSink) {
    // The input is linked, but without a sink both halves of the block go to none and unset.
    AvKernelColorStep(color_);
    EXPECT_EQ(color_->Color->InColorSpace, 15u);
    EXPECT_EQ(color_->Color->OutColorSpace, 15u);
    EXPECT_EQ(color_->Color->InColorimetry, 255u);
    EXPECT_EQ(color_->Color->OutColorimetry, 255u);

    AvKernelConnect(color_, tx_, AvConnectVideo);
    rx_->Video->ColorSpace = 3;
    rx_->Video->InColorimetry = 1;
    // The input is always 4:2:0 with colorimetry 1. Bit 18 of the capabilities raises the result
    // by 1 and bit 21 by 64, so both together give 1 + 1 + 64 = 66. With an EDID state of 0 the
    // empty capabilities are not used, and the result is again 66, as if both bits were set.
    struct Case {
        uint32_t edid_state, caps;
        uint16_t packets;
        uint32_t out_cm;
    } cases[] = {
        {5, 0, 0, 1},
        {5, 1u << 18, 0, 2},
        {5, 1u << 21, 0, 65},
        {5, (1u << 21) | (1u << 18), 0, 66},
        {0, 0, 0, 66},             /* an unread sink does not narrow the caps */
        {5, 0, 1u << AvPktHdr, 1}, /* HDR keeps the input colorimetry */
    };
    for (const Case &c : cases) {
        tx_->TxStatus->EdidState = c.edid_state;
        tx_->TxStatus->SinkCaps = c.caps;
        rx_->Video->PacketValid = c.packets;
        AvKernelColorStep(color_);
        EXPECT_EQ(color_->Color->OutColorSpace, 2u) << "4:2:0 in, 4:4:4 out";
        EXPECT_EQ(color_->Color->OutColorimetry, c.out_cm) << c.caps;
    }
}

TEST_F(AvKernel, TreeWalks) {
    /* r -> a -> (c, b); r -> d; leaves depth first in sink-list order. */
    AvPort *r = Add(0, AvPortHdmiRx), *a = Add(0, AvPortColor), *b = Add(0, AvPortHdmiTx);
    AvPort *c = Add(0, AvPortHdmiTx), *d = Add(0, AvPortLogicVideoTx);
    // New sinks go to the head, so d is linked before a to come after it, and b before c for the
    // same reason.
    AvKernelConnect(r, d, AvConnectVideo);
    AvKernelConnect(r, a, AvConnectVideo);
    AvKernelConnect(a, b, AvConnectVideo);
    AvKernelConnect(a, c, AvConnectVideo);
    std::vector<AvPort *> leaves, below;
    // Null starts the walk; afterwards each call takes the port found last and replaces it with
    // the next. The size limits in the loops end a walk that would circle.
    AvPort *cur = nullptr;
    while (AvNextVideoLeaf(r, cur, &cur) == AvOk && leaves.size() < 10) leaves.push_back(cur);
    EXPECT_EQ(leaves, (std::vector<AvPort *>{c, b, d}));
    cur = nullptr;
    while (AvNextVideoSink(r, cur, &cur) == AvOk && below.size() < 10) below.push_back(cur);
    // A port comes before its own sinks, and the whole branch under a before its sibling d.
    EXPECT_EQ(below, (std::vector<AvPort *>{a, c, b, d}));
    AvPort *root = nullptr;
    // The search climbs from b through a to r, the port without a source.
    EXPECT_EQ(AvVideoRoot(b, &root), AvOk);
    EXPECT_EQ(root, r);
    // A port that has no source is not reported as its own root.
    EXPECT_EQ(AvVideoRoot(r, &root), AvNotFound);
    cur = nullptr;
    EXPECT_EQ(AvNextVideoLeaf(b, cur, &cur), AvNotFound) << "nothing below a leaf";
    // Only video was connected, so the audio tree under the same port is empty.
    EXPECT_EQ(AvNextAudioSink(r, nullptr, &cur), AvNotFound);
}

} // namespace
