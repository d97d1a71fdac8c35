/*
 * Colour conversion against the bridge model: normalisation and the
 * table's lookups, the transmitter's conversion, an output that sends
 * DVI, the YCbCr flag, and the processing block with its bypass.
 */
#include "hdmi/chip/uapi_csc.h"
#include "tests/hdmi/chip_tx_fixture.h"

#include <set>

namespace {

/* The 24 bytes of a chip from page:register on. */
std::vector<uint8_t> coefficients(int chip, uint16_t reg) {
    std::vector<uint8_t> b;
    for (int k = 0; k < AvCscBytes; k++) b.push_back(gsv_model_peek(chip, uint16_t(reg + k)));
    return b;
}
std::vector<uint8_t> rowBytes(int row) {
    // Copied into a vector so that it compares with coefficients() in one step and a failure
    // prints both sets.
    return std::vector<uint8_t>(CscTable[row].coeff, CscTable[row].coeff + AvCscBytes);
}

// The map folds codes with the same meaning into one: 0x02 and 0x42 become 0x47, 0x01 and 0x41
// become 0x43, and 0x00 becomes 0x80. The table is searched by folded codes, so the pair 0x00 to
// 0x02 is looked up as 0x80 to 0x47 and finds row 0. 0x07 is not folded into 0x47: to 0x80 they
// take rows 12 and 14.
TEST(Csc, CodesAreNormalisedAndLookedUpByPair) {
    struct Norm {
        uint32_t in;
        uint8_t out;
    } norms[] = {{0x02, 0x47}, {0x42, 0x47}, {0x01, 0x43}, {0x41, 0x43}, {0x00, 0x80},
                 {0x80, 0x80}, {0x40, 0x40}, {0x47, 0x47}, {0x17, 0x17}, {0xFF, 0xFF}};
    for (const Norm &n : norms) EXPECT_EQ(AvUapiMapColorimetry(n.in), n.out) << n.in;

    struct Pair {
        uint32_t in, out;
        int row; /* -1: none */
    } pairs[] = {
        {0x80, 0x47, 0},  {0x00, 0x02, 0},  {0x80, 0x42, 0},  {0x00, 0x41, 1},  {0x40, 0x43, 2},
        {0x40, 0x07, 4},  {0x80, 0x03, 7},  {0x40, 0x80, 8},  {0x07, 0x80, 12}, {0x02, 0x00, 14},
        {0x41, 0x80, 15}, {0x43, 0x47, 24}, {0x42, 0x01, 25}, {0x07, 0x47, 28}, {0x03, 0x43, 29},
        {0x80, 0x80, -1}, {0x80, 0x13, -1}, {0xFF, 0x80, -1}, {0x17, 0x80, -1},
    };
    for (const Pair &p : pairs) {
        const AvCscRow *r = AvUapiFindCsc(AvUapiMapColorimetry(p.in), AvUapiMapColorimetry(p.out));
        // The distance from the table's start is the row number. A null result counts as -1, both
        // for equal codes and for a pair that has no set.
        EXPECT_EQ(r ? int(r - CscTable) : -1, p.row) << p.in << " -> " << p.out;
    }
}

// A row stored under 0x02 could not be found, since a lookup for 0x02 arrives as 0x47. Of two rows
// with the same pair, one could not be reached either.
TEST(Csc, EveryRowIsReachableByItsNormalisedPair) {
    ASSERT_EQ(CscTableRows, 30);
    std::set<std::pair<uint8_t, uint8_t>> seen;
    for (int k = 0; k < CscTableRows; k++) {
        const AvCscRow &r = CscTable[k];
        EXPECT_EQ(AvUapiMapColorimetry(r.in), r.in) << "row " << k << " would never be found";
        EXPECT_EQ(AvUapiMapColorimetry(r.out), r.out) << "row " << k;
        EXPECT_TRUE(seen.insert({r.in, r.out}).second) << "row " << k << " repeats a pair";
    }
}

// Calls the conversion functions directly on output 0, without sending a packet. The tests poke
// registers beforehand so that a value the call wrote can be told from one it left alone.
class CscChip : public TxChip {
  protected:
    void SetUp() override {
        TxChip::SetUp();
        tx_ = Tx(0);
    }
    void Colour(uint32_t space, uint32_t in, uint32_t out) {
        tx_->Video->ColorSpace = space;
        tx_->Video->InColorimetry = in;
        tx_->Video->OutColorimetry = out;
    }
    AvPort *tx_ = nullptr;
};

TEST_F(CscChip, TheTransmitterConvertsBetweenTwoKnownCodes) {
    Colour(0, 0x80, 0x47);
    AvUapiTxSetCsc(tx_);
    EXPECT_EQ(coefficients(5, 0x402C), rowBytes(0));
    EXPECT_EQ(gsv_model_peek(5, 0x402B), 0x80);

    // Conversion is off for equal codes, for codes equal once folded (0x00 and 0x80), for 0xFF on
    // either side, and for 4:2:0 even though 0x80 to 0x47 has a set.
    struct Case {
        uint32_t space, in, out;
    } off[] = {{0, 0x80, 0x80}, {0, 0x00, 0x80}, {0, 0xFF, 0x47}, {0, 0x80, 0xFF}, {3, 0x80, 0x47}};
    for (const Case &c : off) {
        gsv_model_poke(5, 0x402B, 0xE0);
        Colour(c.space, c.in, c.out);
        AvUapiTxSetCsc(tx_);
        // From 0xE0 only bit 7 goes; bits 5 and 6 keep their value.
        EXPECT_EQ(gsv_model_peek(5, 0x402B), 0x60) << "conversion off " << c.in << "/" << c.out;
    }
    /* A pair without a set keeps what the chip holds. */
    gsv_model_poke(5, 0x402B, 0x80);
    // 0x13 has no row as an output code, so the call writes nothing and the conversion bit poked
    // above stays on.
    Colour(0, 0x80, 0x13);
    gsv_model_trace_clear();
    AvUapiTxSetCsc(tx_);
    EXPECT_TRUE(Writes(5).empty());
}

TEST_F(CscChip, ADviOutputGetsRgbAnd24BitColour) {
    tx_->TxStatus->HdmiMode = 0;
    struct Case {
        uint32_t space, in;
        // The input code picks the set to RGB: 0x47, or 0x42 folded into it, takes row 14 and 0x43
        // takes row 15. 0x80 is an RGB code, so with YCbCr samples row 15 serves as the fallback.
        // RGB and 4:2:0 samples are not converted.
        int row; /* -1: no conversion */
    } cases[] = {{2, 0x47, 14}, {1, 0x42, 14}, {2, 0x43, 15},
                 {1, 0x80, 15}, {0, 0x80, -1}, {3, 0x47, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.space) + "/" + std::to_string(c.in));
        // Disturbs one coefficient, because the first two cases share row 14 and the second could
        // otherwise pass on what the first one wrote.
        gsv_model_poke(5, 0x402D, 0xAA);
        gsv_model_poke(5, 0x4021, 0xC0);
        // 6 is the code for 36-bit colour; a DVI output must come back to 4, the 24-bit one.
        gsv_model_poke(5, 0x4053, 0x06);
        Colour(c.space, c.in, 0x80);
        AvUapiTxSetDviCsc(tx_);
        EXPECT_EQ((gsv_model_peek(5, 0x4020) >> 3) & 1, c.space != 0 ? 1 : 0) << "YCbCr flag";
        EXPECT_EQ(gsv_model_peek(5, 0x4021) & 0xC0, 0);
        EXPECT_EQ(gsv_model_peek(5, 0x402B) >> 7, c.row >= 0 ? 1 : 0);
        if (c.row >= 0) {
            EXPECT_EQ(coefficients(5, 0x402C), rowBytes(c.row));
            // The control register repeats bits 5 and 6 of the row's first byte, so they have to
            // change together with the coefficients.
            EXPECT_EQ((gsv_model_peek(5, 0x402B) >> 5) & 3, (CscTable[c.row].coeff[0] >> 5) & 3);
        }
        EXPECT_EQ(gsv_model_peek(5, 0x4053) & 0x0F, 4);
        /* Unchanged, a second call only reads. */
        gsv_model_trace_clear();
        AvUapiTxSetDviCsc(tx_);
        EXPECT_TRUE(Writes(5).empty());
    }
    /* HDMI keeps its deep colour below 451 MHz, not from there on. */
    tx_->TxStatus->HdmiMode = 1;
    for (uint16_t mhz : {450, 451}) {
        // Poked again for each clock, since the call may have lowered it to 4.
        gsv_model_poke(5, 0x4053, 0x06);
        tx_->Video->TmdsFreq = mhz;
        AvUapiTxSetDviCsc(tx_);
        EXPECT_EQ(gsv_model_peek(5, 0x4053) & 0x0F, mhz < 451 ? 6 : 4) << mhz;
    }
    tx_->HwUnit = -1;
    gsv_model_trace_clear();
    AvUapiTxSetDviCsc(tx_);
    EXPECT_TRUE(Writes(5).empty()) << "nothing for a detached output";
}

TEST_F(CscChip, TheYccFlagFollowsTheIncomingColorimetry) {
    // The output code stays 0x80 in both loops, so the flag can change through the input side
    // only. 0xFF with RGB samples leaves it clear.
    for (uint32_t rgb : {0x80, 0x00, 0x53, 0x40, 0x13, 0xFF}) {
        Colour(0, rgb, 0x80);
        AvUapiTxSetYccFlag(tx_);
        EXPECT_EQ((gsv_model_peek(5, 0x4020) >> 3) & 1, 0) << rgb;
    }
    for (uint32_t ycc : {0x47, 0x43, 0x02, 0x17}) {
        Colour(2, ycc, 0x80);
        AvUapiTxSetYccFlag(tx_);
        EXPECT_EQ((gsv_model_peek(5, 0x4020) >> 3) & 1, 1) << ycc;
    }
    // The same call also carries the mute state to bit 3 of 40:4E; 1 and then 0 shows that it both
    // sets and clears the bit.
    for (uint8_t mute : {1, 0}) {
        tx_->Video->MuteState = mute;
        AvUapiTxSetYccFlag(tx_);
        EXPECT_EQ((gsv_model_peek(5, 0x404E) >> 3) & 1, mute);
    }
}

TEST_F(CscChip, TheProcessingBlockConvertsOrIsBypassed) {
    AvPort *color = GsvGetPort(1, GsvSlotColor);
    struct Case {
        uint32_t in, out;
        // The bypass bit starts from either state, so the cases show it being switched on,
        // switched off and left as it was.
        uint8_t before; /* 01:01 b3 */
        uint8_t bypass;
        int row; /* -1: coefficients not written */
    } cases[] = {
        {0x17, 0x80, 0, 1, -1}, /* BT.2020 passes through */
        {0x5B, 0x47, 0, 1, -1},
        {0x80, 0x80, 0, 1, -1},
        {0x02, 0x47, 0, 1, -1}, /* the same after normalisation */
        {0x00, 0x80, 1, 1, -1},
        {0xFF, 0x80, 0, 1, -1},
        {0x80, 0x47, 1, 0, 0},
        {0x43, 0x80, 0, 0, 15},
        /* No set for the pair: passed through, whatever the block did. */
        {0x80, 0x13, 0, 1, -1},
        {0x80, 0x13, 1, 1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.in) + " -> " + std::to_string(c.out));
        gsv_model_poke(1, 0x0101, uint8_t(c.before << 3));
        // Zeroed so that 24 zeros afterwards prove a bypassed case wrote no coefficients.
        for (int k = 0; k < AvCscBytes; k++) gsv_model_poke(1, uint16_t(0x1220 + k), 0);
        gsv_model_poke(1, 0x1238, 0x03);
        AvUapiSetProcessCsc(color, c.in, c.out);
        EXPECT_EQ((gsv_model_peek(1, 0x0101) >> 3) & 1, c.bypass);
        if (c.row < 0) {
            EXPECT_EQ(coefficients(1, 0x1220), std::vector<uint8_t>(AvCscBytes, 0));
            continue;
        }
        EXPECT_EQ(coefficients(1, 0x1220), rowBytes(c.row));
        // The block takes the scale from the same two bits of the row's first byte as the
        // transmitter does, but holds it in bits 0 and 1 of 12:38, right after the 24
        // coefficients.
        EXPECT_EQ(gsv_model_peek(1, 0x1238) & 3, (CscTable[c.row].coeff[0] >> 5) & 3);
        /* The same set again: read, not written. */
        gsv_model_trace_clear();
        AvUapiSetProcessCsc(color, c.in, c.out);
        // Only page 12, which holds the coefficients and the scale, must stay unwritten; a write
        // to the bypass register on page 01 is allowed.
        for (const std::string &w : Writes(1)) EXPECT_NE(w.compare(0, 3, "12:"), 0) << w;
    }
}

} // namespace
