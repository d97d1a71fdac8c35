/*
 * The port actions beyond what the machine tables show: the deep-colour
 * choice by depth, clock, colour space and sink capabilities, the timing
 * an input hands to the HDMI outputs below it, and the fields each status
 * reset keeps.
 */
#include "hdmi/av_action.h"
#include "hdmi/av_edid_sink.h"
#include "hdmi/av_kernel.h"
#include "tests/hdmi/chip_fixture.h"

#include <cstring>

namespace {

// Each test takes ports of the simulated board, writes their information blocks directly, runs one
// action and reads the blocks back. The depth test needs only the blocks, while the timing test
// first locks a simulated source and also looks in the bus trace. The reset test fills blocks with
// non-zero bytes beforehand, so a field that a reset leaves alone differs from one it clears.
class Actions : public ChipTest {
  protected:
    static AvPort *Tx(int j) { return GsvGetPort(uint8_t(5 + j), GsvSlotHdmiTx); }
};

TEST_F(Actions, DeepColourWithinWhatTheSinkTakes) {
    const uint32_t k36 = AvSinkDc36bit, k30 = AvSinkDc30bit, k449 = AvSinkMAbove449,
                   k369 = AvSinkMAbove369;
    struct Case {
        const char *what;
        uint32_t depth;
        uint16_t tmds;
        uint32_t space, caps, out;
    };
    // Space 3 is 4:2:0. A depth that is refused drops straight to 24: the second row offers a
    // 30-bit sink a 36-bit picture and still gets 24. For 30 bits, 297 MHz grows by 30/24 to
    // 371.25 MHz, which is why that row needs the capability above 369. 4:2:0 rows need their own
    // depth bit as well as the clock bit.
    const Case cases[] = {
        {"36 bits at a low clock", 36, 148, 0, k36, 36},
        {"36 bits, a sink without them", 36, 148, 0, k30 | k449, 24},
        {"36 bits at 275 MHz", 36, 275, 0, k36, 36},
        {"36 bits at 276 MHz need 449 MHz", 36, 276, 0, k36, 24},
        {"36 bits at 297 MHz, a fast sink", 36, 297, 0, k36 | k449, 36},
        {"36 bits 4:2:0 without the 4:2:0 depth", 36, 297, 3, k36 | k449, 24},
        {"36 bits 4:2:0 with it", 36, 297, 3, k36 | k449 | AvSinkDc36bit420, 36},
        {"30 bits at a low clock", 30, 148, 2, k30, 30},
        {"30 bits, a sink without them", 30, 148, 2, k36, 24},
        {"30 bits at 297 MHz need 369 MHz", 30, 297, 2, k30, 24},
        {"30 bits at 297 MHz, a fast sink", 30, 297, 2, k30 | k369, 30},
        {"30 bits 4:2:0 without the 4:2:0 depth", 30, 297, 3, k30 | k369, 24},
        {"30 bits 4:2:0 with it", 30, 297, 3, k30 | k369 | AvSinkDc30bit420, 30},
        {"24 bits stay", 24, 594, 0, 0, 24},
        {"default capabilities", 36, 594, 3, 0xFFFFFFFFu, 36},
    };
    AvPort *rx = Rx(0), *tx = Tx(0);
    for (const Case &c : cases) {
        rx->Video->ColorDepth = c.depth;
        rx->Video->TmdsFreq = c.tmds;
        rx->Video->ColorSpace = c.space;
        // The rows share one pair of ports, so all four inputs are written anew for each row. The
        // input's depth is the request; the depth chosen lands in the output's block.
        tx->TxStatus->SinkCaps = c.caps;
        ASSERT_EQ(AvActDeepColor(rx, tx), AvOk) << c.what;
        EXPECT_EQ(tx->Video->ColorDepth, c.out) << c.what;
    }
}

TEST_F(Actions, AnInputHandsItsTimingToTheOutputsBelow) {
    /* An HDMI output linked below input 3 (the board links none). */
    World("source 3 plug 13"); /* 1080p30 */
    AvPort *rx = Rx(3), *tx = Tx(0), *par = GsvGetPort(3, GsvSlotLogicVideoTx);
    AvKernelConnect(rx, tx, AvConnectVideo);
    Attach(rx);
    PowerUp(rx);
    // The timing handed down is the one measured on a locked input, so nothing below would mean
    // anything without a lock.
    ASSERT_GT(PassesToLock(rx), 0);
    // With all capability bits set the sink cannot lower the depth, so the 24 checked below is the
    // source's own.
    tx->TxStatus->SinkCaps = 0xFFFFFFFFu;
    // The filler covers exactly the range that is copied, so the comparison below can only hold if
    // the action wrote it.
    memset(reinterpret_cast<uint8_t *>(tx->Video) + AvTimingCopyOffset, 0xEE, AvTimingCopyBytes);
    // A width the source does not have: a copy into this port would turn the 7 into 1920.
    par->Video->Hactive = 7;
    // Attaching and locking write registers too; clearing the trace keeps those writes from
    // passing for the polarity write.
    gsv_model_trace_clear();

    EXPECT_EQ(AvActInfoUpdate(rx), AvOk);
    EXPECT_EQ(rx->Video->Hactive, 1920);
    EXPECT_EQ(rx->Video->FrameRate, 30);
    EXPECT_EQ(rx->Video->ColorDepth, 24u);
    EXPECT_EQ(memcmp(reinterpret_cast<uint8_t *>(tx->Video) + AvTimingCopyOffset,
                     reinterpret_cast<uint8_t *>(rx->Video) + AvTimingCopyOffset,
                     AvTimingCopyBytes),
              0);
    EXPECT_EQ(tx->Video->ColorDepth, 24u);
    EXPECT_EQ(par->Video->Hactive, 7) << "only HDMI outputs take the timing";
    bool polarity = false;
    // Only the register is matched, whatever value was written to it.
    for (const std::string &w : Writes(5)) polarity |= w.compare(0, 6, "40:1F=") == 0;
    EXPECT_TRUE(polarity) << "the output's sync polarity follows";

    /* The output forgets its packets when the input goes; a parallel
     * output is not an HDMI output. */
    tx->Video->PacketValid = 0x0201;
    tx->Audio->PacketValid = 0x0402;
    par->Video->PacketValid = 0x0001;
    // The reset is called on the input and reaches the output's two masks through the link made
    // above.
    EXPECT_EQ(AvActSinkReset(rx), AvOk);
    EXPECT_EQ(tx->Video->PacketValid, 0);
    EXPECT_EQ(tx->Audio->PacketValid, 0);
    EXPECT_EQ(par->Video->PacketValid, 1);

    /* Re-applying HDMI or DVI sends the AVI again, nothing else. */
    tx->Video->PacketValid = 0x0209;
    EXPECT_EQ(AvActHdmiModeApply(tx), AvOk);
    // Of bits 0, 3 and 9 only bit 0 is cleared: 0x0209 becomes 0x0208.
    EXPECT_EQ(tx->Video->PacketValid, 0x0208);
    // A port that is not an HDMI output is accepted with AvOk, but its mask keeps bit 0.
    EXPECT_EQ(AvActHdmiModeApply(par), AvOk);
    EXPECT_EQ(par->Video->PacketValid, 1);
}

TEST_F(Actions, StatusResetsKeepWhatOutlivesThem) {
    AvPort *rx = Rx(1);
    AvRxStatus *r = rx->RxStatus;
    memset(r, 0x01, sizeof *r);
    r->Power5V = 1;
    r->EdidState = r->HpdState = 5;
    EXPECT_EQ(AvActRxStatusReset(rx), AvOk);
    EXPECT_EQ(r->Detached, 1);
    EXPECT_EQ(r->FreerunEnable, 1);
    EXPECT_EQ(r->FreerunForce, 0);
    EXPECT_EQ(r->Stable + r->InputLock + r->Chip5 + r->HpdCount + r->DeLock + r->ClockLock +
                  r->VsyncLock + r->AudioPresent + r->HdmiMode,
              0);
    EXPECT_EQ(r->EdidState + r->HpdState, 0u);
    EXPECT_EQ(r->Power5V, 1) << "+5 V is the source's, not the status's";

    /* The receiver reset attaches the port and clears its information. */
    memset(rx->Video, 0x5A, sizeof *rx->Video);
    memset(rx->Audio, 0x5A, sizeof *rx->Audio);
    // Registration leaves -1 here, so the 0 afterwards comes from the reset.
    rx->HwUnit = -1;
    EXPECT_EQ(AvActRxReset(rx), AvOk);
    EXPECT_EQ(rx->HwUnit, 0);
    const AvVideoInfo zero_video = {};
    const AvAudioInfo zero_audio = {};
    EXPECT_EQ(memcmp(rx->Video, &zero_video, sizeof zero_video), 0);
    EXPECT_EQ(memcmp(rx->Audio, &zero_audio, sizeof zero_audio), 0);

    AvPort *tx = Tx(1);
    AvTxStatus *t = tx->TxStatus;
    t->HdmiMode = 1;
    t->SinkCaps = 0x12345678u;
    t->EdidSum0 = 0xAB;
    t->EdidSum1 = 0xCD;
    // These are the fields of the running link, which the reset clears; the mode, capabilities and
    // EDID sums set above must come through unchanged.
    t->VideoLocked = t->StableCount = t->EdidRetry = t->AntiDitherDone = 1;
    t->EdidState = t->HpdState = 5;
    tx->Video->PacketValid = tx->Audio->PacketValid = 0xFFFF;
    EXPECT_EQ(AvActTxStatusReset(tx), AvOk);
    EXPECT_EQ(t->VideoLocked + t->StableCount + t->EdidRetry + t->AntiDitherDone + t->AudioEnable,
              0);
    EXPECT_EQ(t->EdidState + t->HpdState, 0u);
    EXPECT_EQ(tx->Video->PacketValid + tx->Audio->PacketValid, 0);
    EXPECT_EQ(t->UseDefaultCaps, 1) << "the board's policy answers the reset";
    EXPECT_EQ(t->HdmiMode, 1);
    EXPECT_EQ(t->SinkCaps, 0x12345678u);
    EXPECT_EQ(t->EdidSum0, 0xAB);
    EXPECT_EQ(t->EdidSum1, 0xCD);
}

} // namespace
