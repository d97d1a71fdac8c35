/*
 * The AVI InfoFrame of an HDMI output against the bridge model, read back
 * as the display receives it: the colour decisions with the transmitter's
 * conversion, the aspect ratio of the VIC, pixel repetition, what the
 * video source changes, and the parallel input's AVI carried to both
 * outputs, also across an output format change at the same pixel clock.
 */
#include "core/output_vic.h"
#include "hdmi/chip/uapi_avi.h"
#include "hdmi/chip/uapi_csc.h"
#include "hdmi/chip/uapi_rx_packet.h"
#include "hdmi/chip/uapi_tx_packet.h"
#include "tests/hdmi/chip_tx_fixture.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <unistd.h>

namespace {

// Starts each test with output 0 in HDMI mode and VIC 16, so a test sets only what it varies.
// Sent() gives what the modelled display received and Reg() what chip 5 holds, which lets a test
// check both ends of one send.
class Avi : public TxChip {
  protected:
    void SetUp() override {
        TxChip::SetUp();
        tx_ = Tx(0);
        tx_->TxStatus->HdmiMode = 1;
        tx_->Video->Vic = 16;
    }
    /* `sink <j> packet avi` as keys and values. */
    std::map<std::string, std::string> Sent(int j = 0) {
        // A key that the model does not print reads as an empty string through operator[], so a
        // comparison with an expected value fails instead of throwing.
        return WorldKeys(World("sink " + std::to_string(j) + " packet avi"));
    }
    /* What the transmitter sends for a DVI source: an empty AVI. */
    static void Empty(uint8_t *b) {
        // 31 bytes are the 3 header bytes, the checksum and 27 data bytes. The type and checksum
        // stay 0 here although the tests expect a good checksum at the sink, so the send has to
        // fill it in.
        memset(b, 0, 31);
        b[1] = 2;
        b[2] = 13;
    }
    // Sets the port's fields only; nothing reaches the chip until a send or conversion call reads
    // them.
    void Colour(uint32_t space, uint32_t in, uint32_t out) {
        tx_->Video->ColorSpace = space;
        tx_->Video->InColorimetry = in;
        tx_->Video->OutColorimetry = out;
    }
    // Page and offset form one number: 0x4021 is the 40:21 of the comments and of the write trace.
    static uint8_t Reg(uint16_t reg) { return gsv_model_peek(5, reg); }
    AvPort *tx_ = nullptr;
};

TEST_F(Avi, RgbFullRangeInBt709YCbCrOut) {
    Colour(0, 0x80, 0x47);
    uint8_t b[31];
    Empty(b);
    b[7] = 16;
    Output();
    ASSERT_EQ(AvUapiTxSetAvi(tx_, b, 1), AvOk);
    // Row 0 is the set for 0x80 to 0x47, and its bytes lie in order from 40:2C on.
    for (int k = 0; k < AvCscBytes; k++)
        EXPECT_EQ(Reg(uint16_t(0x402C + k)), CscTable[0].coeff[k]) << "row 0, byte " << k;
    // Bit 7 switches the conversion on.
    EXPECT_EQ(Reg(0x402B), 0x80);
    EXPECT_EQ(Reg(0x4021) >> 6, 1);
    EXPECT_EQ((Reg(0x4020) >> 3) & 1, 0) << "the picture comes in as RGB";
    std::map<std::string, std::string> s = Sent();
    // The fields follow from the output code 0x47: Y = 2 is YCbCr 4:4:4, C = 3 defers to EC, EC =
    // 1 is the BT.709 variant and YQ = 1 means full range. Q describes RGB only and stays 0.
    EXPECT_EQ(s["y"], "2");
    EXPECT_EQ(s["c"], "3");
    EXPECT_EQ(s["ec"], "1");
    EXPECT_EQ(s["q"], "0");
    EXPECT_EQ(s["yq"], "1");
    EXPECT_EQ(s["vic"], "16");
    EXPECT_EQ(s["m"], "2");
    EXPECT_EQ(s["checksum"], "ok");
    EXPECT_EQ(s["sent"], "1");
    // The log is expected to show 0 although the display reads Y = 2, so this line does not tell
    // which format went out.
    EXPECT_NE(Output().find("Port5: Y1Y0 = 0\r\n"), std::string::npos);
    EXPECT_EQ(b[4], 0) << "the caller's packet is left alone";
}

// The cases share one port and its registers, so each also has to overwrite what the case before
// it left behind.
TEST_F(Avi, TheColourDecisions) {
    struct Case {
        uint8_t hdmi;
        uint32_t space, in, out;
        const char *y, *c, *ec, *q, *yq;
        uint8_t wr;  /* 40:21 b6-7 */
        uint8_t ycc; /* 40:20 b3 */
        // The send can rewrite the port's output code. For a DVI sink a request for 0x47 ends as
        // 0x40 with YCbCr coming in, and as the input's own code with RGB coming in.
        uint32_t out_after;
    } cases[] = {
        /* A DVI sink is sent RGB, and told nothing. */
        {0, 2, 0x47, 0x47, "0", "0", "0", "0", "0", 0, 1, 0x40},
        {0, 0, 0x80, 0x47, "0", "0", "0", "0", "0", 0, 0, 0x80},
        {0, 0, 0xFF, 0x47, "0", "0", "0", "0", "0", 0, 0, 0xFF},
        {1, 0, 0x80, 0x80, "0", "0", "0", "2", "0", 0, 0, 0x80},
        {1, 1, 0x47, 0x47, "1", "3", "1", "0", "1", 3, 1, 0x47},
        {1, 3, 0x47, 0x80, "3", "0", "0", "0", "2", 1, 1, 0x80}, /* 4:2:0 stays 4:2:0 */
        {1, 2, 0x47, 0x80, "0", "0", "0", "2", "0", 0, 1, 0x80}, /* converted to RGB */
        {1, 0, 0x80, 0x43, "2", "3", "0", "0", "1", 1, 0, 0x43},
        {1, 2, 0x80, 0x02, "2", "2", "0", "0", "0", 1, 0, 0x02},
    };
    for (const Case &c : cases) {
        // The codes print in decimal: 0x47 appears as 71 and 0x80 as 128.
        SCOPED_TRACE(std::to_string(c.hdmi) + " " + std::to_string(c.space) + " " +
                     std::to_string(c.in) + " -> " + std::to_string(c.out));
        tx_->TxStatus->HdmiMode = c.hdmi;
        Colour(c.space, c.in, c.out);
        uint8_t b[31];
        Empty(b);
        ASSERT_EQ(AvUapiTxSetAvi(tx_, b, 1), AvOk);
        std::map<std::string, std::string> s = Sent();
        EXPECT_EQ(s["y"], c.y);
        EXPECT_EQ(s["c"], c.c);
        EXPECT_EQ(s["ec"], c.ec);
        EXPECT_EQ(s["q"], c.q);
        EXPECT_EQ(s["yq"], c.yq);
        EXPECT_EQ(s["checksum"], "ok");
        // This field follows the format sent: 0 for RGB, 3 for 4:2:2, and 1 for 4:4:4 and 4:2:0.
        EXPECT_EQ(Reg(0x4021) >> 6, c.wr);
        EXPECT_EQ((Reg(0x4020) >> 3) & 1, c.ycc);
        EXPECT_EQ(tx_->Video->OutColorimetry, c.out_after);
    }
}

TEST_F(Avi, TheAspectRatioFollowsTheVic) {
    struct Case {
        uint8_t vic;
        // The ratio set beforehand tells a kept value from a looked-up one: VIC 0 turns a 2 into
        // 0, while VIC 110 leaves the 2 in place.
        uint32_t before, aspect;
        // M has codes for 4:3 and 16:9 only, so 64:27 and 256:135 go out as 0 and the display has
        // to take the ratio from the VIC.
        const char *m;
        uint8_t wide; /* 40:22 b1 */
    } cases[] = {
        {17, 0, 1, "1", 0}, /* 576p, 4:3 */
        {18, 0, 2, "2", 1},  {16, 0, 2, "2", 1}, {95, 0, 2, "2", 1},  {98, 0, 4, "0", 0},
        {103, 0, 3, "0", 0}, {0, 2, 0, "0", 0},  {110, 2, 2, "2", 1}, /* beyond the table: kept */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.vic));
        tx_->Video->Vic = c.vic;
        tx_->Video->AspectRatio = c.before;
        uint8_t b[31];
        Empty(b);
        // 0x30 puts 3 into M, a value that no case expects, so a field passed through unchanged
        // would show.
        b[5] = 0x30; /* a source's M field is not what decides */
        ASSERT_EQ(AvUapiTxSetAvi(tx_, b, 1), AvOk);
        EXPECT_EQ(tx_->Video->AspectRatio, c.aspect);
        EXPECT_EQ(Sent()["m"], c.m);
        EXPECT_EQ((Reg(0x4022) >> 1) & 1, c.wide);
    }
}

/* Every VIC's aspect ratio as edid-decode lists it. */
TEST(VicAspect, AgreesWithEdidDecodesList) {
    // Checked before popen, which starts a shell and returns a stream even when the program is
    // missing.
    if (access("/usr/bin/edid-decode", X_OK) != 0) GTEST_SKIP() << "edid-decode is not installed";
    FILE *f = popen("edid-decode --list-vics 2>/dev/null", "r");
    ASSERT_NE(f, nullptr);
    const std::map<std::string, uint8_t> names = {{"4:3", AvAspect4x3},
                                                  {"16:9", AvAspect16x9},
                                                  {"64:27", AvAspect64x27},
                                                  {"256:135", AvAspect256x135}};
    char line[256];
    int seen = 0;
    while (fgets(line, sizeof line, f)) {
        int vic = 0;
        char size[32], hz[32], unit[8], aspect[16];
        // Lines without all five fields, such as headings, are passed over. Each width is one less
        // than its buffer to leave room for the terminator.
        if (sscanf(line, "VIC %d: %31s %31s %7s %15s", &vic, size, hz, unit, aspect) != 5) continue;
        if (vic < 1 || vic >= AvVicAspectCount) continue;
        ASSERT_EQ(names.count(aspect), 1u) << line;
        EXPECT_EQ(AvUapiVicAspect(uint8_t(vic)), names.at(aspect)) << "VIC " << vic;
        seen++;
    }
    pclose(f);
    // Guards against a changed list format: if no line parsed, the loop would check nothing and
    // still pass.
    EXPECT_EQ(seen, 107);
    EXPECT_EQ(AvUapiVicAspect(0), AvAspectNone);
    EXPECT_EQ(AvUapiVicAspect(108), AvAspectNone);
    EXPECT_EQ(AvUapiVicAspect(255), AvAspectNone);
}

TEST_F(Avi, PixelRepetition) {
    struct Case {
        uint8_t repeat;
        // The repeat value sits in two fields, at bits 2-3 and 4-5: 1 gives 0x80 + 0x04 + 0x10 =
        // 0x94, and 2 gives 0x80 + 0x08 + 0x20 = 0xA8. A 3 is held at 2 here but still goes out as
        // 3 in the AVI.
        uint8_t reg; /* 40:23 */
        const char *pr;
    } cases[] = {{0, 0x80, "0"}, {1, 0x94, "1"}, {2, 0xA8, "2"}, {3, 0xA8, "3"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.repeat));
        tx_->Video->PixelRepeat = c.repeat;
        tx_->Video->RepeatNeeded = c.repeat ? 1 : 0;
        uint8_t b[31];
        Empty(b);
        ASSERT_EQ(AvUapiTxSetAvi(tx_, b, 1), AvOk);
        EXPECT_EQ(Reg(0x4023), c.reg) << "at most 2 for the transmitter";
        EXPECT_EQ(Sent()["pr"], c.pr) << "the AVI says what the port holds";
    }
    tx_->Video->RepeatNeeded = 5;
    gsv_model_trace_clear();
    // With RepeatNeeded at 5 the call returns early, so the register keeps the last case's 0xA8.
    EXPECT_EQ(AvUapiTxSetPixelRepeat(tx_), AvAlreadyDone);
    EXPECT_TRUE(Writes(5).empty());
}

TEST_F(Avi, WhatTheVideoSourceChanges) {
    AvPort *own = tx_->VideoSource;
    ASSERT_EQ(own, ParIn(0));
    /* From the FPGA: positive syncs. */
    tx_->Video->HPolarity = tx_->Video->VPolarity = 0;
    ParIn(0)->RxStatus->InputLock = 1;
    // Both bits are set first so that reading 0 afterwards proves the send cleared them. A
    // positive sync is 1 in the port's fields but 0 in this register.
    gsv_model_poke(5, 0x401F, 0x03);
    uint8_t b[31];
    Empty(b);
    AvUapiTxSetAvi(tx_, b, 1);
    EXPECT_EQ(tx_->Video->HPolarity, 1);
    EXPECT_EQ(tx_->Video->VPolarity, 1);
    EXPECT_EQ(Reg(0x401F) & 3, 0);
    EXPECT_EQ(Reg(0x4020) >> 4, 0);

    /* A 4:2:2 HDMI input as the source. */
    AvPort *rx = Rx(0);
    rx->Video->ColorSpace = 1;
    tx_->VideoSource = rx;
    AvUapiTxSetAvi(tx_, b, 1);
    // Only the source port changed since the last check, so the step from 0 to 1 comes from its
    // 4:2:2 format.
    EXPECT_EQ(Reg(0x4020) >> 4, 1);

    /* Through a Scaler, scan information goes when the picture is scaled
     * horizontally. */
    tx_->VideoSource = GsvGetPort(0, GsvSlotScaler);
    for (uint8_t sc : {1, 2}) {
        Empty(b);
        b[4] = 0x03;
        // SC = 1 means scaled horizontally and 2 vertically, so only the first may drop the scan
        // bits set in byte 4.
        b[6] = sc;
        AvUapiTxSetAvi(tx_, b, 1);
        // Each byte takes three characters in the dump, so character 12 starts byte 4, the one
        // that carries the scan bits.
        uint8_t pb1 = uint8_t(strtol(Sent()["bytes"].substr(12, 2).c_str(), nullptr, 16));
        EXPECT_EQ(pb1 & 3, sc == 1 ? 0 : 3) << int(sc);
    }
    // The pointer was swapped without relinking the ports, so the original source goes back before
    // teardown.
    tx_->VideoSource = own;
}

TEST_F(Avi, HeldWhileWrittenAndOnlyForAnAttachedHdmiOutput) {
    uint8_t b[31];
    Empty(b);
    gsv_model_trace_clear();
    Output();
    ASSERT_EQ(AvUapiTxSetAvi(tx_, b, 0), AvOk);
    std::vector<std::string> w = Writes(5);
    size_t held = w.size(), data = w.size(), freed = w.size();
    for (size_t k = 0; k < w.size(); k++) {
        // The first hold is kept, but the last data write and the last release, so the comparisons
        // below cover a packet written in several pieces.
        if (w[k] == "42:FB=02 00" && held == w.size()) held = k;
        if (w[k].compare(0, 6, "42:22=") == 0) data = k;
        if (w[k] == "42:FB=00 00") freed = k;
    }
    EXPECT_LT(held, data);
    EXPECT_LT(data, freed);
    EXPECT_EQ(Sent()["sent"], "0") << "written, left off";
    EXPECT_EQ(Sent()["checksum"], "ok");
    EXPECT_EQ(Output().find("Y1Y0"), std::string::npos) << "logged only when sent";

    for (int k = 0; k < 2; k++) {
        // The first round uses a detached output, the second a port that is no HDMI output. Both
        // return AvOk and write nothing.
        if (k == 0) tx_->HwUnit = -1;
        gsv_model_trace_clear();
        EXPECT_EQ(AvUapiTxSetAvi(k == 0 ? tx_ : ParIn(0), b, 1), AvOk);
        EXPECT_TRUE(Writes(5).empty());
        // Attached again, so that the second round depends on the port's type alone.
        tx_->HwUnit = 0;
    }
}

/* What the relay does for an output: the parallel input's AVI, parsed for
 * its VIC, written to the output and sent; the general control packet
 * with the mute lifted. */
void sendAvi(AvPort *tx, AvPort *par) {
    uint8_t b[31];
    // A fatal assertion here returns from this helper only; the calling test goes on to its own
    // checks.
    ASSERT_EQ(AvUapiRxReadPacket(par, 0, b), AvOk);
    // Byte 7 is the VIC, and the port needs it before the write because the aspect ratio is
    // derived from it.
    tx->Video->Vic = b[7];
    ASSERT_EQ(AvUapiTxWritePacket(tx, 0, b, 1), AvOk);
    tx->Video->AvMute = 0;
    AvUapiTxSetAvMute(tx);
}

TEST_F(Avi, BothOutputsSendTheOutputFormatsVicAndFollowAFormatChangeAtTheSameClock) {
    PixelClock(148.5);
    Output_SetVic(16);
    for (int j = 0; j < 2; j++) {
        SCOPED_TRACE(j);
        World("sink " + std::to_string(j) + " plug");
        ParIn(j)->Video->Vic = Output_GetVic(); /* as the output service takes it */
        ASSERT_GT(BringUp(j), 0);
        Tx(j)->TxStatus->HdmiMode = 1;
        sendAvi(Tx(j), ParIn(j));
        EXPECT_EQ(Show(j, "avmute"), "0");
        std::map<std::string, std::string> s = Sent(j);
        EXPECT_EQ(s["sent"], "1");
        EXPECT_EQ(s["checksum"], "ok");
        EXPECT_EQ(s["vic"], "16");
        EXPECT_EQ(s["y"], "0");
    }

    /* 1080p50 at the same 148.5 MHz: the parallel input is reprogrammed
     * for the new VIC, its timing lock drops and the output relocks. */
    Output_SetVic(31);
    // 2640 is the line total of 1080p50: 2640 x 1125 x 50 = 148.5 MHz, as is 2200 x 1125 x 60 for
    // VIC 16. The clock alone therefore cannot reveal the change.
    fpga_model_world_write(0x081, 2640);
    AvPort *par = ParIn(0);
    par->Video->Vic = Output_GetVic();
    par->ParallelIn->Update = 1;
    bool dropped = false;
    // Looks after each pass, because the output relocks by itself and one check at the end could
    // miss the drop.
    for (int k = 0; k < 10 && !dropped; k++) {
        Pass(0);
        dropped = Tx(0)->TxStatus->VideoLocked == 0;
    }
    EXPECT_TRUE(dropped) << "the lock drops, so the relay sends the AVI again";
    ASSERT_GT(Run(0), 0);
    // Sent after the relock, and to output 0 only, so output 1 can show that it still holds VIC
    // 16.
    sendAvi(Tx(0), par);
    std::map<std::string, std::string> s = Sent(0);
    EXPECT_EQ(s["vic"], "31");
    EXPECT_EQ(s["m"], "2");
    EXPECT_EQ(s["checksum"], "ok");
    EXPECT_EQ(Sent(1)["vic"], "16") << "the other output keeps its own until it is served";
}

} // namespace
