/*
 * The input EDID: the composed bytes against the device's EDID, what
 * edid-decode makes of them, the timing choice by clock class, and the
 * write into each input chip's EDID memory as a source would read it.
 */
#include "hdmi/av_edid.h"
#include "hdmi/av_edid_ram.h"
#include "hdmi/av_edid_sink.h"
#include "hdmi/gsv_board.h"
#include "hdmi/gsv_event.h"
#include "sim/edid_ram_model.h"
#include "sim/gsv_model.h"
#include "sim/sim.h"
#include "tests/hdmi/edid_data.h"
#include "tests/support/sim_fixture.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <unistd.h>

namespace {

// Each byte becomes two digits and a space, which with the terminator exactly fills the four-byte
// buffer. A row ends after 16 bytes, so a failed comparison of a whole EDID shows the row that
// differs. Short dumps keep their trailing space, and the strings they are compared with must end
// in one too.
std::string Hex(const uint8_t *b, size_t n) {
    std::string s;
    char x[4];
    for (size_t i = 0; i < n; i++) {
        snprintf(x, sizeof x, "%02X ", b[i]);
        s += x;
        if (i % 16 == 15) s += "\n";
    }
    return s;
}

TEST(EdidCompose, TheDeviceCapsGiveTheDevicesEdid) {
    uint8_t edid[256];
    // Filled with a value other than zero so that a byte the composer leaves unwritten shows up as
    // EE in the comparison below.
    memset(edid, 0xEE, sizeof edid);
    AvEdidCompose(&AvDeviceCapsConst, edid);
    EXPECT_EQ(Hex(edid, 256), Hex(kInputEdid, 256));
    // Each 128-byte block carries its own checksum in its last byte, so each must sum to zero
    // modulo 256 by itself.
    uint8_t sum0 = 0, sum1 = 0;
    for (int i = 0; i < 128; i++) sum0 = uint8_t(sum0 + edid[i]);
    for (int i = 128; i < 256; i++) sum1 = uint8_t(sum1 + edid[i]);
    EXPECT_EQ(sum0, 0);
    EXPECT_EQ(sum1, 0);
    /* The data blocks end at 216: two timings fit, 252-254 stay zero. */
    EXPECT_EQ(edid[130], 216 - 128);
    // The low nibble counts the native timings. Two 18-byte timings from 216 end at 252, and the
    // three bytes left before the checksum at 255 cannot hold another.
    EXPECT_EQ(edid[131] & 0x0F, 2);
    EXPECT_EQ(edid[252] | edid[253] | edid[254], 0);
}

// In these rows the lowest set bit goes with the clock: 0x01FF gives 600 through bit 0, 0x01F8
// gives 300 through bit 3. The VSDB clock stops at 340, and the HF rate is zero from bit 3 on.
TEST(EdidCompose, ClocksFollowTheCapabilityWord) {
    struct Case {
        uint16_t word, range, vsdb, hf;
    } cases[] = {
        {0x01FF, 600, 340, 600}, {0x0002, 450, 340, 450}, {0x0004, 380, 340, 375},
        {0x01F8, 300, 340, 0},   {0x01F0, 230, 225, 0},   {0x01E0, 150, 150, 0},
        {0x01C0, 80, 75, 0},     {0x0180, 30, 30, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(AvEdidRangeClockFor(c.word), c.range);
        EXPECT_EQ(AvEdidVsdbClockFor(c.word), c.vsdb);
        EXPECT_EQ(AvEdidHfRateFor(c.word), c.hf);
    }
}

TEST(EdidCompose, TimingsAreChosenByTheLargestClock) {
    /* The first four bytes tell the six timings apart. */
    const std::string p2160 = "04 74 00 30 ", p1080 = "02 3A 80 18 ", p720 = "01 1D 00 72 ",
                      i1080 = "01 1D 80 18 ", p480 = "8C 0A D0 8A ", p576 = "8C 0A D0 90 ";
    // The first two bytes are the pixel clock in 10 kHz units, low byte first: 04 74 is 0x7404 =
    // 29700, or 297 MHz. 720p and 1080i share a clock, as do 480p and 576p, so the later bytes are
    // needed to separate them. The rows sit on both sides of the steps at 600, 290 and 150.
    struct Case {
        uint16_t clock;
        std::string want[4];
    } cases[] = {
        {600, {p1080, p2160, p1080, i1080}}, {599, {p2160, p1080, p720, i1080}},
        {290, {p2160, p1080, p720, i1080}},  {289, {p1080, p720, i1080, p480}},
        {150, {p1080, p720, i1080, p480}},   {149, {p720, i1080, p480, p576}},
        {30, {p720, i1080, p480, p576}},
    };
    for (const Case &c : cases) {
        for (uint8_t pos = 1; pos <= 4; pos++) {
            uint8_t d[18] = {};
            AvEdidWriteDtd(d, pos, c.clock);
            EXPECT_EQ(Hex(d, 4), c.want[pos - 1])
                << "clock " << c.clock << " position " << int(pos);
        }
    }
}

TEST(EdidCompose, The4K30ClassDropsThe4K60FormatsAndTheirTimings) {
    // The class is changed on a copy, so the device's own capabilities stay as the other tests
    // expect them.
    AvDeviceCaps caps = AvDeviceCapsConst;
    caps.CapabilityWord = 0x01F8;
    caps.EdidClass4K60 = 0;
    uint8_t edid[256];
    AvEdidCompose(&caps, edid);
    // The range limits descriptor starts at 90 and holds its maximum pixel clock at byte 9 in 10
    // MHz units.
    EXPECT_EQ(edid[99], 30) << "range limits 300 MHz";
    EXPECT_EQ(edid[54], 0x04) << "block 0 opens with 2160p30 at 300 MHz";
    // The result packs the offset of the block's header above bit 8 and its payload length in the
    // low byte; zero means there is no such block.
    uint32_t vdb = AvEdidFindBlock(edid, 2, 0);
    ASSERT_NE(vdb, 0u);
    // The +1 steps over the header byte, so only the payload is compared.
    std::vector<uint8_t> vics(edid + (vdb >> 8) + 1, edid + (vdb >> 8) + 1 + (vdb & 0xFF));
    // 19 codes remain of the 23 in the device's own EDID. 0x90 is VIC 16 with bit 7 set, the mark
    // of a native format.
    std::vector<uint8_t> want = {98, 99, 100, 93, 94, 95, 0x90, 31, 4, 19,
                                 5,  20, 32,  33, 34, 3,  18,   7,  22};
    EXPECT_EQ(vics, want);
    EXPECT_EQ(AvEdidFindBlock(edid, 3, 1), 0u) << "no HDMI Forum VSDB below 4K60";
    uint32_t vsdb = AvEdidFindBlock(edid, 3, 0);
    ASSERT_NE(vsdb, 0u);
    // Byte 7 of the block holds the largest TMDS clock in 5 MHz units, here 68.
    EXPECT_EQ(edid[(vsdb >> 8) + 7], 340 / 5);
    AvSinkEdid s;
    EXPECT_EQ(AvEdidDecodeSink(edid, &s) & AvSinkScdc, 0u) << "decodes as a 340 MHz sink";
}

class EdidWrite : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        ASSERT_EQ(GsvInit(), AvOk);
    }
    static AvPort *Rx(uint8_t chip) { return GsvGetPort(chip, GsvSlotHdmiRx); }
    // Counts requests in the model's trace, not bytes: a whole bank sent in one request counts
    // once. A request matches when byte 0 is zero, byte 11 names the chip and its register lies in
    // 0x1000-0x10FF.
    static size_t EdidWrites(int chip) {
        size_t n = 0;
        for (const GsvModelRequest &r : gsv_model_trace()) {
            uint32_t reg;
            // The register number starts at an odd offset, so it is copied out rather than read
            // through a cast pointer.
            memcpy(&reg, &r.bytes[5], 4);
            if (r.bytes[0] == 0 && r.bytes[11] == chip && (reg >> 8) == 0x10) n++;
        }
        return n;
    }
};

TEST_F(EdidWrite, EveryInputPresentsTheSameEdid) {
    for (uint8_t chip = 0; chip < GsvInputChips; chip++) {
        ASSERT_EQ(GsvHandleEvent(Rx(chip), AvEventRxEdidMissing, 0, 0), AvOk);
        EXPECT_EQ(Rx(chip)->RxStatus->EdidState, 5u);
    }
    // The read-back starts only after all inputs are written, so a later chip's write that
    // disturbed an earlier chip would be noticed.
    for (int chip = 0; chip < GsvInputChips; chip++) {
        SCOPED_TRACE(chip);
        // Twice the expected size, so that the 256 returned is the model's answer and not the
        // limit of the buffer.
        uint8_t got[512];
        ASSERT_EQ(edid_ram_model_read(chip, got, sizeof got), 256u);
        EXPECT_EQ(Hex(got, 256), Hex(kInputEdid, 256));
        EXPECT_EQ(edid_ram_model_enabled(chip), 1);
        EXPECT_EQ(gsv_model_peek(chip, 0x267A) & 0x73, 0) << "bank 0 selected";
        EXPECT_EQ(gsv_model_peek(chip, 0x267D) & 0x01, 0);
        EXPECT_EQ(gsv_model_peek(chip, 0x2677) & 0x04, 0x04);
        EXPECT_EQ(EdidWrites(chip), 1u) << "one 256-byte bank";
    }
    std::string out = Output();
    EXPECT_NE(
        out.find("Rx 1 Generated Edid Start: \r\n 0 ff ff ff ff ff ff 0 6a 83 0 1 1 0 0 0\r\n"),
        std::string::npos)
        << out;
    // The dump prints bytes without leading zeros. Its last byte, 86, is the checksum that the
    // write message below reports again as [255].
    EXPECT_NE(out.find(" 5a 80 b0 58 8a 0 50 1d 74 0 0 1e 0 0 0 86\r\n"), std::string::npos);
    EXPECT_NE(out.find("Rx1 Writes EDID RAM1, [255]=0x86 .\r\n"), std::string::npos);

    std::string answer = sim_world_command("edid 2");
    EXPECT_NE(answer.find("enabled=1\nbytes=256\n"), std::string::npos) << answer;
    std::vector<uint8_t> bytes = WorldEdidBytes(answer);
    EXPECT_EQ(bytes, std::vector<uint8_t>(kInputEdid, kInputEdid + 256));
    // Chip 5 carries a transmitter, so the command has no input EDID to give.
    EXPECT_EQ(sim_world_command("edid 5").compare(0, 3, "err"), 0);
}

TEST_F(EdidWrite, AWrittenEdidIsNotComposedAgainUntilMarkedUnwritten) {
    AvPort *rx = Rx(1);
    GsvHandleEvent(rx, AvEventRxEdidMissing, 0, 0);
    // Drops the first write from the trace, so that the counts below cover only the later events.
    gsv_model_trace_clear();
    GsvHandleEvent(rx, AvEventRxEdidMissing, 0, 0);
    EXPECT_EQ(EdidWrites(1), 0u);
    // State 5 is what holds back another write; going back to 0 lets the next event compose and
    // write again. The trace is not cleared in between, so the count of 1 covers both events.
    rx->RxStatus->EdidState = 0;
    GsvHandleEvent(rx, AvEventRxEdidMissing, 0, 0);
    EXPECT_EQ(EdidWrites(1), 1u);
    EXPECT_EQ(rx->RxStatus->EdidState, 5u);
    EXPECT_EQ(GsvGenerateRxEdid(GsvGetPort(5, GsvSlotHdmiTx)), AvInvalid) << "not an input";
}

TEST_F(EdidWrite, TheComposedEdidIsWrittenAsOneBankWhateverItsExtensionCount) {
    /* A 256-byte buffer that claims three extensions: only its own bytes
     * may be read (the sanitizers see any read past it). */
    std::vector<uint8_t> edid(kInputEdid, kInputEdid + 256);
    // The block no longer sums to zero after this change, yet the bytes are expected in the chip
    // exactly as given.
    edid[126] = 3;
    AvActWriteRxEdid(Rx(3), edid.data());
    EXPECT_EQ(EdidWrites(3), 1u);
    uint8_t got[512];
    // The model's read length follows the extension count in byte 126, so a claim of three returns
    // both banks although only the first was written.
    ASSERT_EQ(edid_ram_model_read(3, got, sizeof got), 512u);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 256), edid);
    EXPECT_EQ(std::vector<uint8_t>(got + 256, got + 512), std::vector<uint8_t>(256, 0));
}

TEST_F(EdidWrite, ALongerWriteFillsTheSecondBank) {
    std::vector<uint8_t> edid(512);
    // Multiplying by 7 modulo 256 gives 256 different values in a row, so a byte shifted within
    // its bank does not match.
    for (size_t i = 0; i < edid.size(); i++) edid[i] = uint8_t(i * 7);
    // Without a count above one the read-back would not reach the second bank.
    edid[126] = 3;
    AvUapiRxWriteEdid(Rx(4), edid.data(), 512);
    uint8_t got[512];
    ASSERT_EQ(edid_ram_model_read(4, got, sizeof got), 512u);
    EXPECT_EQ(std::vector<uint8_t>(got, got + 512), edid);
    EXPECT_EQ(gsv_model_peek(4, 0x267A) & 0x70, 0x10) << "bank 1 selected last";
}

/* edid-decode's verdict on the composed EDID: every failure it reports is
 * one the device's own bytes carry (the image size of the timings against
 * the screen size, the range limits and name descriptors written in their
 * EDID 1.4 form, native timings of two sizes). */
TEST_F(EdidWrite, EdidDecodeFindsOnlyTheFaultsOfTheDevicesOwnBytes) {
    if (access("/usr/bin/edid-decode", X_OK) != 0) GTEST_SKIP() << "edid-decode is not installed";
    GsvHandleEvent(Rx(2), AvEventRxEdidMissing, 0, 0);
    std::string answer = sim_world_command("edid 2");
    std::string path = root_ + "/edid2.hex";
    FILE *f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    size_t at = answer.find("edid=");
    ASSERT_NE(at, std::string::npos);
    // Takes the hex digits between "edid=" (five characters) and the end of that line.
    std::string line = answer.substr(at + 5, answer.find('\n', at) - at - 5);
    fprintf(f, "%s\n", line.c_str());
    fclose(f);
    // Error output is merged in so that a failed assertion can print everything the tool said.
    std::string cmd = "edid-decode -c --skip-sha " + path + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) text += buf;
    // The exit status is not used; the verdict comes from the text, where failures are expected.
    pclose(p);

    EXPECT_NE(text.find("Manufacturer: ZTC"), std::string::npos) << text;
    EXPECT_NE(text.find("Vendor-Specific Data Block (HDMI Forum)"), std::string::npos);
    size_t fail = text.find("\nFailures:\n");
    ASSERT_NE(fail, std::string::npos) << text;
    size_t end = text.find("\nEDID conformity:", fail);
    // The heading with its two newlines is 11 characters long. The text after it opens with an
    // empty line, which is why the expected string begins with a newline.
    std::string failures = text.substr(fail + 11, end - fail - 11);
    // Compared in full, so a fault that disappears fails the test just as a new one does. The
    // wording is the tool's own, and an edid-decode that phrases a message differently fails here
    // too.
    const char *want = "\n"
                       "Block 0, Base EDID:\n"
                       "  Detailed Timing Descriptor #1: Mismatch of image size 1872x1053 mm vs "
                       "display size 1210x680 mm.\n"
                       "  Detailed Timing Descriptor #2: Mismatch of image size 1872x1053 mm vs "
                       "display size 1210x680 mm.\n"
                       "  Display Range Limits: 'Bare Limits' is not allowed for EDID < 1.4.\n"
                       "  Display Range Limits: Byte 11 is 0x00 instead of 0x0a.\n"
                       "  Display Range Limits: Bytes 12-17 must be 0x20.\n"
                       "  Display Product Name: Non-printable character.\n"
                       "Block 1, CTA-861 Extension Block:\n"
                       "  Detailed Timing Descriptor #3: Mismatch of image size 1872x1053 mm vs "
                       "display size 1210x680 mm.\n"
                       "  Detailed Timing Descriptor #4: Mismatch of image size 1872x1053 mm vs "
                       "display size 1210x680 mm.\n"
                       "EDID:\n"
                       "  Base EDID: The DTD max image size is 1872x1053mm, which is larger than "
                       "the display size 1210.0x680.0mm.\n"
                       "  CTA-861: Native progressive timings are a mix of several resolutions.\n";
    EXPECT_EQ(failures, want) << text;
}

} // namespace
