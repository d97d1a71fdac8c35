/*
 * The overlays against the FPGA model: every label window rebuilt from the
 * words the model received and compared with the glyphs its text should
 * show, window rectangles of both multiview layouts, row padding of the
 * upload, the quarter turn, custom titles and their bounds, the status
 * banners, times and audio labels, the single view that leaves them alone,
 * and the callers that redraw the labels (the input change, the multiview
 * refresh).
 */
#include "core/format_table.h"
#include "core/fpga.h"
#include "core/fpga_regs.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/sys.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "tests/support/osd_picture.h"
#include "tests/support/sim_fixture.h"
#include "tests/video/overlay_board.h"
#include "video/input_detect.h"
#include "video/multiview.h"
#include "video/osd.h"
#include "video/osd_font.h"
#include "video/osd_labels.h"
#include "video/osd_status.h"

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// An overlay window's place and size in screen pixels, compared on all four values at once so that
// one expectation covers both position and extent.
struct Rect {
    int x, y, w, h;
    bool operator==(const Rect &o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// GoogleTest picks this operator up by argument lookup, so a failed rectangle comparison prints
// coordinates instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const Rect &r) {
    return os << "(" << r.x << ", " << r.y << ") " << r.w << " x " << r.h;
}

// Each test starts from a set-up overlay board and then reads results from the FPGA model alone:
// the bitmap words, the control registers and the write log. The mark is taken last in SetUp, so
// the writes of the set-up do not count as writes of the test.
class OsdTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        SetUpOverlayBoard();
        Mark();
    }
    void TearDown() override {
        FPGA_ResetState();
        SimTest::TearDown();
    }
    // Moves the start of the write log that WindowsWritten() and OtherWrites() look at. Call it
    // directly before the action under test, or earlier writes are counted too.
    void Mark() { mark_ = sim_log_seq(); }

    // A failed lookup is reported but does not stop the test; the caller then goes on with the
    // zero-initialised bitmap.
    static FpgaOsdBitmap Bitmap(uint8_t window) {
        FpgaOsdBitmap b{};
        EXPECT_TRUE(fpga_model_osd(window, &b));
        return b;
    }
    /* What the window shows, read back from the words the model received;
     * a bitmap whose word count does not fill its size is a failure. */
    static OsdPicture Shown(uint8_t window) {
        const FpgaOsdBitmap b = Bitmap(window);
        EXPECT_EQ(b.words.size(), fpga_osd_expected_words(b)) << "window " << int(window);
        OsdPicture p(fpga_osd_width(b), fpga_osd_height(b));
        for (int y = 0; y < p.height; y++)
            for (int x = 0; x < p.width; x++)
                if (fpga_osd_pixel(b, x, y)) p.Set(x, y);
        return p;
    }
    static Rect RectOf(uint8_t window) {
        const FpgaOsdBitmap b = Bitmap(window);
        // The position word is (x << 16) + y with a signed y, so a negative y borrows from the
        // upper half. For x = 5, y = -1 the word is 0x0004FFFF: the low half gives -1, and
        // subtracting that restores 0x00050000, hence x = 5. Shifting without the subtraction
        // would give 4.
        const int y = int16_t(b.pos & 0xFFFF); /* sign-extended and added */
        const int x = int16_t((b.pos - uint32_t(y)) >> 16);
        return {x, y, fpga_osd_width(b), fpga_osd_height(b)};
    }
    // The first register of a window packs the fields the next three helpers take apart: show in
    // bit 0, colour in bits 2 to 4, level in bits 8 to 15. A value of 0xA009 reads as shown,
    // colour 2, level 160.
    static uint32_t Control(uint8_t window) { return fpga_model_peek(FPGA_OsdWinReg(window)); }
    static bool ShownBit(uint8_t window) { return Control(window) & 1; }
    static uint8_t Colour(uint8_t window) { return uint8_t(Control(window) >> 2 & 7); }
    static uint8_t Level(uint8_t window) { return uint8_t(Control(window) >> 8); }

    /* Overlay windows that got a register write since Mark(). */
    std::set<int> WindowsWritten() {
        // A window owns four consecutive registers from its base, and a write to one of them is
        // enough to list it. The set folds repeated writes, so tests can compare it with the exact
        // windows they expect.
        std::set<int> out;
        for (const FpgaWrite &w : fpga_model_writes_since(mark_))
            for (int win = OSD_WINDOW_FIRST; win <= OSD_WINDOW_LAST; win++) {
                const uint16_t base = FPGA_OsdWinReg(uint8_t(win));
                if (w.addr >= base && w.addr < base + 4) out.insert(win);
            }
        return out;
    }
    /* Any register write at all since Mark() outside the overlay windows. */
    std::vector<uint16_t> OtherWrites() {
        // The complement of WindowsWritten(): an address is kept only after it has missed the
        // four-register block of every overlay window. It shows that a refused window number did
        // not turn into a write elsewhere.
        std::vector<uint16_t> out;
        for (const FpgaWrite &w : fpga_model_writes_since(mark_)) {
            bool osd = false;
            for (int win = OSD_WINDOW_FIRST; win <= OSD_WINDOW_LAST; win++) {
                const uint16_t base = FPGA_OsdWinReg(uint8_t(win));
                osd = osd || (w.addr >= base && w.addr < base + 4);
            }
            if (!osd) out.push_back(w.addr);
        }
        return out;
    }
    // Changes only the stored record and draws nothing; a label refresh or OSD_SetCustomTitleOn()
    // has to follow before a window shows it. The label is used as an index unchecked.
    static void SetTitle(uint8_t label, const char *text, uint8_t on) {
        TitleSetting &t = GetUserSetting()->titles[label];
        // Clears the rest of a longer earlier title, since the copy below brings no terminator of
        // its own.
        memset(t.text, 0, sizeof t.text);
        memcpy(t.text, text, strnlen(text, sizeof t.text)); /* 20 characters: no NUL */
        t.customOn = on;
    }

    // Log sequence number from which writes are counted.
    uint64_t mark_ = 0;
};

// Both pictures are held in locals, so each argument is evaluated once and a mismatch can print
// the two as text drawings. The do/while wrapper makes the macro a single statement.
#define EXPECT_PICTURE(window, expected)                                                           \
    do {                                                                                           \
        const OsdPicture got_ = Shown(window);                                                     \
        const OsdPicture want_ = (expected);                                                       \
        EXPECT_TRUE(got_ == want_) << "window " << int(window) << " shows\n"                       \
                                   << got_.Ascii() << "instead of\n"                               \
                                   << want_.Ascii();                                               \
    } while (0)

TEST_F(OsdTest, EveryLabelWindowShowsTheGlyphsOfItsText) {
    for (uint32_t board : {1u, 0u}) {
        SCOPED_TRACE("main-board version " + std::to_string(board));
        SetMainBoardVersion(board);
        Input_UpdateFormatRecord(1, 10);
        // Index 2 is the input labelled HDMI 3. A measured format has its line built from these
        // numbers, "1366x768x60", where input 1 above takes its line from the name table.
        VideoFormatRecord &measured = GetUserSetting()->inputFormat[2];
        measured.format = INPUT_MEASURED;
        measured.width = 1366;
        measured.height = 768;
        measured.rate = 60;
        SetTitle(3, "CAMERA LEFT STAGE 03", 1); /* the longest name a label takes */
        // Stored but switched off, so window 6 must keep its built-in " PREVIEW ". The blanks on
        // both sides tell the two apart: nine characters against seven.
        SetTitle(5, "PREVIEW", 0);
        SetTitle(6, "STAGE WIDE SHOT 20th", 1); /* a bus title shows 15 */
        // The format lines are rebuilt before the refresh, because the labels draw the stored line
        // under the name.
        for (uint8_t i = 0; i < INPUT_COUNT; i++) OSD_UpdateFormatText(i);
        OSD_RefreshLabels();

        EXPECT_EQ(fpga_model_peek(FPGA_REG_OSD_LEVEL), 160u);
        EXPECT_PICTURE(1, OsdExpectLabel("HDMI 1", "  NO INPUT"));
        EXPECT_PICTURE(2, OsdExpectLabel("HDMI 2", FormatNameTable[10]));
        EXPECT_PICTURE(3, OsdExpectLabel("HDMI 3", "1366x768x60"));
        EXPECT_PICTURE(4, OsdExpectLabel("CAMERA LEFT STAGE 03", "  NO INPUT"));
        // The fifth label depends on the board version. Both names are seven characters long, so
        // the window keeps its width.
        EXPECT_PICTURE(5, OsdExpectLine(board == 1 ? " WEBCAM" : " MEDIA "));
        EXPECT_PICTURE(6, OsdExpectLine(" PREVIEW "));
        EXPECT_PICTURE(7, OsdExpectLine("STAGE WIDE SHOT"));
        EXPECT_EQ(Colour(6), 0);
        EXPECT_EQ(Colour(7), 2);
        for (uint8_t w = 1; w <= 7; w++) {
            EXPECT_TRUE(ShownBit(w)) << "window " << int(w);
            EXPECT_EQ(Level(w), OSD_LEVEL) << "window " << int(w);
            EXPECT_FALSE(Bitmap(w).loading) << "window " << int(w);
        }
    }
}

// Labels are centred on their tile. In the normal layout window 1 starts at 480 / 2 - 96 / 2 =
// 192, and window 4, three tiles on, at 3 * 480 + 192 = 1632. The alternative layout gives 384 / 2
// - 48 = 144 and 3 * 384 + 144 = 1296.
TEST_F(OsdTest, WindowRectanglesFollowTheMultiviewLayout) {
    struct Case {
        uint8_t layout;
        uint8_t window;
        Rect rect;
    };
    /* Normal: input tiles 480 x 270 under 960 x 540 bus tiles; alternative:
     * 384 x 360 under 960 x 720. Labels "HDMI n" over "No Input" are 96
     * wide; " WEBCAM" 112; " PREVIEW " 144; times "000:00:00" 144; audio
     * labels "MIC1   UAC " 176. */
    const Case cases[] = {
        {0, 1, {192, 760, 96, 44}},    {0, 4, {1632, 760, 96, 44}},   {0, 5, {184, 1030, 112, 24}},
        {0, 6, {408, 510, 144, 24}},   {0, 7, {1368, 510, 144, 24}},  {0, 11, {1120, 897, 160, 36}},
        {0, 12, {1600, 897, 160, 36}}, {0, 13, {516, 830, 176, 24}},  {0, 14, {736, 830, 176, 24}},
        {0, 15, {1128, 945, 144, 24}}, {0, 16, {1608, 945, 144, 24}}, {1, 1, {144, 972, 96, 44}},
        {1, 4, {1296, 972, 96, 44}},   {1, 5, {136, 1332, 112, 24}},  {1, 6, {408, 656, 144, 24}},
        {1, 7, {1368, 656, 144, 24}},  {1, 11, {880, 852, 160, 36}},  {1, 12, {1264, 852, 160, 36}},
        {1, 13, {420, 740, 176, 24}},  {1, 14, {640, 740, 176, 24}},  {1, 15, {888, 900, 144, 24}},
        {1, 16, {1272, 900, 144, 24}},
    };
    for (uint8_t layout : {0, 1}) {
        GetUserSetting()->multiviewLayout = layout;
        // The layout was set straight in the settings, so both refreshes are needed to place the
        // windows anew: this one for names and titles, the next for banners, audio labels and
        // times.
        OSD_RefreshLabels();
        OSD_RefreshStatus();
        for (const Case &c : cases) {
            if (c.layout != layout) continue;
            EXPECT_EQ(RectOf(c.window), c.rect)
                << "layout " << int(layout) << ", window " << int(c.window);
        }
    }
}

TEST_F(OsdTest, UploadPadsEveryRowToWholeLittleEndianWords) {
    struct Case {
        const char *what;
        uint16_t rowBytes, rows, padded; /* padded 0: OSD_UploadBitmap */
        std::vector<uint32_t> words;
    };
    // Every row starts a new word. With 3-byte rows, bytes 1 2 3 become 0x00030201 and byte 4
    // opens the next word instead of filling the gap.
    const Case cases[] = {
        {"3-byte rows: the fourth byte zero", 3, 2, 0, {0x00030201, 0x00060504}},
        {"4-byte rows go as they are", 4, 2, 0, {0x04030201, 0x08070605}},
        {"5-byte rows take two words", 5, 1, 0, {0x04030201, 0x00000005}},
        {"padded to 6 bytes: rounded up to 8", 2, 2, 6, {0x00000201, 0, 0x00000403, 0}},
        {"padded below the row's own width keeps the row", 5, 1, 2, {0x04030201, 0x00000005}},
    };
    uint8_t bits[16];
    // Each byte holds its own position plus one, so an expected word shows directly which source
    // bytes it was made of, and a padding zero cannot be mistaken for data.
    for (int i = 0; i < 16; i++) bits[i] = uint8_t(i + 1);
    for (const Case &c : cases) {
        if (c.padded)
            OSD_UploadBitmapPadded(9, bits, c.rowBytes, c.rows, c.padded);
        else
            OSD_UploadBitmap(9, bits, c.rowBytes, c.rows);
        FPGA_OsdWinSetLoad(9, 0);
        // Compares the raw words, because padding bytes are not part of the picture that Shown()
        // rebuilds.
        EXPECT_EQ(Bitmap(9).words, c.words) << c.what;
    }
}

TEST_F(OsdTest, RotationTurnsEveryPixelAQuarter) {
    /* A source 24 x 12 (3 bytes by 12 rows): the destination rows take two
     * bytes, of which only the turned pixels' bits change. */
    uint8_t src[3 * 12];
    // The factor is odd, so all 36 bytes differ and a swapped row or byte cannot go unnoticed.
    for (int i = 0; i < int(sizeof src); i++) src[i] = uint8_t(i * 37 + 11);
    uint8_t dst[24 * 2];
    // A known pattern instead of zeros, so that bits the rotation must leave alone can be
    // recognised afterwards.
    memset(dst, 0xA5, sizeof dst);
    rotateBitmap90(src, dst, 3, 12);
    const OsdPicture s = OsdFromBitmap(src, 3, 12), d = OsdFromBitmap(dst, 2, 24);
    // The turn is counter-clockwise: source pixel (23, 0), the top right corner, lands at (0, 0),
    // and (0, 0) at (0, 23), the bottom left. The assertion stops at the first wrong pixel instead
    // of reporting up to 288.
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 24; x++)
            ASSERT_EQ(d.At(y, 23 - x), s.At(x, y)) << "source pixel " << x << ", " << y;
    // Twelve source rows become twelve columns. The second byte of a row holds columns 8 to 15, so
    // its low half carries the last four pixels and its high half stays as filled.
    for (int row = 0; row < 24; row++)
        EXPECT_EQ(dst[row * 2 + 1] & 0xF0, 0xA5 & 0xF0) << "untouched bits of row " << row;

    OSD_ShowRotatedTitle("TEST");
    // Four characters of 16 x 24 make 64 x 24, turned to 24 x 64. It is centred across the
    // 960-pixel bus tile: (960 - 24) / 2 = 468.
    EXPECT_EQ(RectOf(6), (Rect{468, 340, 24, 64}));
    const OsdPicture title = OsdExpectLine("TEST"), shown = Shown(6);
    OsdPicture turned(24, 64);
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 64; x++)
            if (title.At(x, y)) turned.Set(y, 63 - x);
    EXPECT_TRUE(shown == turned) << shown.Ascii() << "instead of\n" << turned.Ascii();
    EXPECT_TRUE(ShownBit(6));
}

TEST_F(OsdTest, CustomTitleSwitchStaysInsideTheTitleRecords) {
    struct Case {
        uint8_t label;
        bool stored;
        int window; /* redrawn overlay window, 0 none */
    };
    // Labels 0 to 19 have a record, and of these 0 to 6 also have a window, numbered label + 1.
    // The cases sit on both edges: 6 and 7 for the redraw, 19 and 20 for the record.
    const Case cases[] = {
        {0, true, 1},  {4, true, 5},   {6, true, 7},   {7, true, 0},
        {19, true, 0}, {20, false, 0}, {23, false, 0}, {255, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("label " + std::to_string(c.label));
        UserSetting before = *GetUserSetting();
        Mark();
        // Any non-zero value must be stored as 1, hence the 7. Refused labels read back as 0.
        OSD_SetCustomTitleOn(c.label, 7);
        UserSetting expected = before;
        if (c.stored) expected.titles[c.label].customOn = 1;
        // Comparing the whole settings block also catches a write that lands beside the intended
        // record.
        EXPECT_EQ(memcmp(GetUserSetting(), &expected, sizeof expected), 0)
            << "only the label's own switch changes";
        EXPECT_EQ(OSD_GetCustomTitleOn(c.label), c.stored ? 1 : 0);
        // Collected before the switch is turned off again, so only the first call's writes are
        // judged.
        const std::set<int> written = WindowsWritten();
        if (c.window)
            EXPECT_EQ(written, std::set<int>{c.window});
        else
            EXPECT_TRUE(written.empty());
        OSD_SetCustomTitleOn(c.label, 0);
        EXPECT_EQ(OSD_GetCustomTitleOn(c.label), 0);
    }
    /* The custom text replaces the name and keeps the format line. */
    SetTitle(2, "CAM 3", 0);
    OSD_SetCustomTitleOn(2, 1);
    // The format text was not updated in this test, so the second line is still the initial "No
    // Input" and not the "  NO INPUT" that OSD_UpdateFormatText() produces.
    EXPECT_PICTURE(3, OsdExpectLabel("CAM 3", "No Input"));
    OSD_SetCustomTitleOn(2, 0);
    EXPECT_PICTURE(3, OsdExpectLabel("HDMI 3", "No Input"));
}

TEST_F(OsdTest, BannersTimesAndAudioLabels) {
    OSD_ShowRecBanner(1, 2);
    EXPECT_PICTURE(11, OsdFromBitmap(OSD_RecBannerBitmap, OSD_BANNER_ROW_BYTES, OSD_BANNER_HEIGHT));
    EXPECT_EQ(Colour(11), 2);
    EXPECT_EQ(Level(11), OSD_LEVEL);
    EXPECT_TRUE(ShownBit(11));
    // Remembered to tell hiding from redrawing: the value must be the same once the banner is off.
    const uint32_t drawn = Bitmap(11).frozen;
    OSD_ShowRecBanner(0, 2);
    EXPECT_FALSE(ShownBit(11));
    EXPECT_EQ(Bitmap(11).frozen, drawn) << "off only clears the show bit";
    OSD_SetRecBannerColor(3);
    EXPECT_EQ(Colour(11), 3);

    OSD_ShowOnAirBanner(1, 3);
    EXPECT_PICTURE(12,
                   OsdFromBitmap(OSD_OnAirBannerBitmap, OSD_BANNER_ROW_BYTES, OSD_BANNER_HEIGHT));
    EXPECT_EQ(Colour(12), 3);

    /* Hours are not bounded: four digits widen the window and re-centre it. */
    OSD_ShowRecTime(1, 123, 4, 5);
    EXPECT_PICTURE(15, OsdExpectLine("123:04:05"));
    OSD_ShowStreamTime(1, 1000, 0, 59);
    EXPECT_PICTURE(16, OsdExpectLine("1000:00:59"));
    // Ten characters of 16 pixels are 160 wide. The centre stays at 1680: 1608 + 72 for nine
    // characters, 1600 + 80 for ten.
    EXPECT_EQ(RectOf(16), (Rect{1600, 945, 160, 24}));
    /* A running time is redrawn in place: its show bit is never cleared. */
    Mark();
    OSD_ShowRecTime(1, 123, 4, 6);
    // Hiding the window during the redraw would appear here as a control write with bit 0 clear.
    // The loop alone would also pass with no write at all; the picture check after it proves that
    // the new time was drawn.
    for (const FpgaWrite &w : fpga_model_writes_since(mark_))
        if (w.addr == FPGA_OsdWinReg(15)) {
            EXPECT_TRUE(w.value & 1) << std::hex << w.value;
        }
    EXPECT_PICTURE(15, OsdExpectLine("123:04:06"));
    OSD_ShowRecTime(0, 0, 0, 0);
    EXPECT_FALSE(ShownBit(15));
    OSD_SetStreamTimeColor(4);
    EXPECT_EQ(Colour(16), 4);

    struct Audio {
        uint32_t board;
        const char *first, *second;
    };
    // The board version decides the second source of the first label, UAC or MIC2. All the texts
    // are eleven characters, which keeps the windows 176 wide.
    for (const Audio &a :
         {Audio{1, "MIC1   UAC ", "LINE    BT "}, Audio{0, "MIC1   MIC2", "LINE    BT "}}) {
        SetMainBoardVersion(a.board);
        OSD_ShowAudioLabels(0, 1);
        OSD_ShowAudioLabels(1, 1);
        EXPECT_PICTURE(13, OsdExpectLine(a.first));
        EXPECT_PICTURE(14, OsdExpectLine(a.second));
        EXPECT_EQ(Colour(13), 1);
        EXPECT_EQ(Colour(14), 1);
    }
    OSD_ShowAudioLabels(1, 0);
    EXPECT_FALSE(ShownBit(14));
}

TEST_F(OsdTest, StatusRefreshShowsStoppedCounters) {
    OSD_RefreshStatus();
    // With nothing running, the refresh still shows the banners, in colour 3, and the times at
    // zero in colour 4.
    for (uint8_t w : {11, 12}) EXPECT_EQ(Colour(w), 3) << "banner " << int(w);
    for (uint8_t w : {15, 16}) {
        EXPECT_PICTURE(w, OsdExpectLine("000:00:00"));
        EXPECT_EQ(Colour(w), 4);
    }
    for (uint8_t w : {11, 12, 13, 14, 15, 16}) EXPECT_TRUE(ShownBit(w)) << "window " << int(w);
}

TEST_F(OsdTest, SingleViewLeavesTheOverlaysAlone) {
    Multiview_SetSingleView(1, 0);
    // Marked after the switch to single view, so the writes of the switch itself are not counted.
    Mark();
    OSD_ShowRecBanner(1, 2);
    OSD_ShowOnAirBanner(1, 2);
    OSD_ShowRecTime(1, 1, 2, 3);
    OSD_ShowStreamTime(1, 1, 2, 3);
    OSD_ShowAudioLabels(0, 1);
    Input_UpdateFormatRecord(0, 10);
    OSD_UpdateFormatText(0);
    EXPECT_EQ(WindowsWritten(), std::set<int>{});
    EXPECT_STREQ(OSD_GetFormatText(0), FormatNameTable[10]) << "the line still follows the input";
    /* Colour changes always land: the refresh's time colours, the counters'. */
    OSD_RefreshStatus();
    // Of all the refresh does, only the colours of the two time windows get through; banners and
    // audio labels are not touched.
    EXPECT_EQ(WindowsWritten(), (std::set<int>{15, 16}));
    OSD_SetRecBannerColor(2);
    OSD_SetOnAirColor(2);
    OSD_SetRecTimeColor(3);
    OSD_SetStreamTimeColor(3);
    // The mark has not moved since the start, so the set still holds 15 and 16 from the refresh
    // and gains 11 and 12.
    EXPECT_EQ(WindowsWritten(), (std::set<int>{11, 12, 15, 16}));
    // A colour write must leave the show bit clear, or an overlay would appear over the single
    // view.
    for (uint8_t w = 1; w <= 16; w++) EXPECT_FALSE(ShownBit(w)) << "window " << int(w);
}

TEST_F(OsdTest, InputChangeAndMultiviewRefreshRedrawTheLabels) {
    // No label call follows: changing the format has to update the line and redraw the window by
    // itself.
    Input_SetFormat(1, 10);
    EXPECT_PICTURE(2, OsdExpectLabel("HDMI 2", FormatNameTable[10]));
    Input_SetFormat(1, INPUT_NO_SIGNAL);
    EXPECT_PICTURE(2, OsdExpectLabel("HDMI 2", "  NO INPUT"));

    // Cleared first, so that the 160 found afterwards can only come from the refresh.
    FPGA_WriteReg(FPGA_REG_OSD_LEVEL, 0);
    Multiview_RefreshAll();
    EXPECT_EQ(fpga_model_peek(FPGA_REG_OSD_LEVEL), 160u);
    for (uint8_t w : {1, 2, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15, 16}) {
        EXPECT_TRUE(ShownBit(w)) << "window " << int(w);
        EXPECT_GE(Bitmap(w).frozen, 1u) << "window " << int(w);
    }
}

TEST_F(OsdTest, WindowNumbersOutsideOneToSixteenAreRefused) {
    // The timer is drawn in window 1 whatever the value; the value names the window that gets
    // colour 1, here window 3.
    OSD_ShowTestTimer(3);
    EXPECT_PICTURE(1, OsdExpectLine("001:20:39"));
    // Centred on a 1920 x 1080 picture: (1920 - 144) / 2 = 888 and (1080 - 24) / 2 = 528.
    EXPECT_EQ(RectOf(1), (Rect{888, 528, 144, 24}));
    EXPECT_EQ(Colour(3), 1);
    for (uint8_t value : {0, 17, 255}) {
        Mark();
        OSD_ShowTestTimer(value);
        OSD_SetWindowColor(value, 5);
        OSD_ShowTimer(1, value, 1, 2, 3);
        EXPECT_TRUE(OtherWrites().empty()) << "value " << int(value);
        const std::set<int> written = WindowsWritten();
        // Window 1 is still written, because the test timer itself is drawn or hidden there; the
        // bad number adds no other window. Only 0 hides the timer, while 17 and 255 leave it
        // shown.
        EXPECT_EQ(written, std::set<int>{1}) << "value " << int(value);
        EXPECT_EQ(ShownBit(1), value != 0) << "the value switches the timer";
    }
}

TEST(OsdFont, GlyphsCoverPrintableAsciiAndFallBackToBlank) {
    const uint16_t *blank = Font_GetGlyph16x24(' ');
    // 31 and 127 are the codes next to the printable range on either side. The getters return
    // pointers, so the fallback has to be the very glyph of the space, not just an empty one.
    for (int c : {0, 10, 31, 127, 128, 200, 255}) {
        EXPECT_EQ(Font_GetGlyph16x24(uint8_t(c)), blank) << c;
        EXPECT_EQ(Font_GetGlyph16x24Bold(uint8_t(c)), Font_GetGlyph16x24Bold(' ')) << c;
        EXPECT_EQ(Font_GetGlyph8x16(uint8_t(c)), Font_GetGlyph8x16(' ')) << c;
    }
    // Starts one past the first code, the space, which has no ink to find.
    for (int c = FONT_FIRST_CODE + 1; c <= FONT_LAST_CODE; c++) {
        const uint16_t *g = Font_GetGlyph16x24(uint8_t(c)), *b = Font_GetGlyph16x24Bold(uint8_t(c));
        const uint8_t *s = Font_GetGlyph8x16(uint8_t(c));
        uint32_t ink = 0, boldInk = 0, smallInk = 0;
        // Joining all rows with OR leaves a non-zero value as soon as one pixel of the glyph is
        // set.
        for (int r = 0; r < FONT_LARGE_ROWS; r++) ink |= g[r], boldInk |= b[r];
        for (int r = 0; r < FONT_SMALL_ROWS; r++) smallInk |= s[r];
        EXPECT_TRUE(ink && boldInk && smallInk) << "character " << char(c);
        /* Rows 22 and 23 of the large cell never reach the screen. */
        EXPECT_EQ(g[22] | g[23] | b[22] | b[23], 0) << "character " << char(c);
    }
    // 48 bytes are the whole large glyph, 24 rows of two bytes; the bold face must be a different
    // drawing.
    EXPECT_NE(memcmp(Font_GetGlyph16x24('A'), Font_GetGlyph16x24Bold('A'), 48), 0);
}

} // namespace
