/*
 * The video format table and its getters: rows that differ from their
 * names, the special indexes 124-255, the custom timing with its worked
 * values and refusals, the lookup tolerances and the class tests.
 */
#include "core/settings.h"
#include "tests/support/sim_fixture.h"
#include "core/format.h"

#include <cstring>
#include <set>
#include <string>

// Checks the video format getters against the format tables by index: ordinary rows first, then
// the indexes from 124 up that have no row, then the searches that turn measured timings or sizes
// back into an index. Index 124 is the custom format, whose values come from two places: the
// setters supply size and rate, while Format_BuildCustomTiming fills the timing record and also
// stores the request in the user settings. Tests of 124 therefore depend on which of those calls
// came before. Searches answer 126 when nothing matches, and the timing search answers 127 when a
// measurement is zero.
class FormatTest : public SimTest {};

// The rows are chosen where a name, a size and a timing disagree, so a value derived from the name
// would fail. Row 85 is named x24 but runs at 25, row 101 is named 1024x2160 but is 3840x2160, and
// row 122 is 8192 wide with a horizontal total of only 2200.
TEST_F(FormatTest, RowsAsTheDeviceUsesThem) {
    const struct {
        int index;
        const char *name;
        uint16_t width, height, h_total, v_total, h_start, v_start;
        uint8_t rate, h_sync, v_sync, flags;
        // Row 29 shows a computed clock: 1344 * 806 * 60 = 64995840. Row 62 has the same totals
        // and rate but expects 64930844, so its clock has to come from the row. Changing a total
        // or a rate moves the clock only in rows of the first sort.
        uint32_t clock; /* as computed when the row holds 0 */
    } rows[] = {
        {0, "720x480x60", 720, 480, 858, 525, 122, 36, 60, 62, 6, 3, 27000000},
        {5, "1280x720x30", 1280, 720, 3300, 750, 260, 25, 30, 40, 5, 0, 74250000},
        {10, "1920x1080x60", 1920, 1080, 2200, 1125, 192, 41, 60, 44, 5, 0, 148500000},
        {29, "1024x768x60", 1024, 768, 1344, 806, 296, 35, 60, 136, 6, 3, 64995840},
        {36, "720x480x60i", 720, 480, 858, 525, 119, 36, 60, 62, 3, 3, 27027000},
        {41, "1280x768x60", 1280, 768, 1664, 798, 320, 27, 60, 128, 7, 1, 79672320},
        {50, "1920x1200x60", 1920, 1200, 2080, 1235, 112, 32, 60, 32, 6, 2, 154128000},
        {52, "1920x1080x60_r", 1920, 1080, 2048, 1111, 96, 30, 60, 32, 3, 2, 136519680},
        {62, "1024x768x59.94", 1024, 768, 1344, 806, 296, 35, 60, 136, 6, 3, 64930844},
        {66, "1920x1080x60", 1920, 1080, 2080, 1111, 120, 28, 60, 32, 5, 2, 138652800},
        {71, "720x480x60i_2", 1440, 480, 1716, 525, 234, 36, 60, 124, 3, 3, 54054000},
        {82, "4096x2160x60", 4096, 2160, 4400, 2250, 216, 82, 60, 88, 10, 0, 594000000},
        {85, "3840x2160x24", 3840, 2160, 5500, 2250, 384, 82, 25, 88, 10, 0, 309375000},
        {88, "4096x2160x23.98", 4096, 2160, 5500, 2250, 384, 82, 25, 88, 10, 0, 296703297},
        {93, "960x2160x23.98", 960, 2160, 1340, 2250, 96, 81, 24, 22, 10, 0, 72360000},
        {101, "1024x2160x23.98", 3840, 2160, 4400, 2250, 384, 82, 50, 88, 10, 0, 495000000},
        {102, "1024x2160x24", 3840, 2160, 3920, 2190, 40, 22, 60, 20, 10, 0, 515088000},
        {103, "1024x2160x25", 2560, 816, 2720, 840, 112, 21, 60, 32, 10, 2, 137088000},
        {108, "7680x1080x23.98", 7680, 1080, 11000, 1125, 384, 41, 24, 88, 5, 0, 296703296},
        {122, "8192x1080x59.94", 8192, 1080, 2200, 1125, 216, 41, 60, 88, 5, 0, 593406592},
        {123, "8192x1080x60", 8192, 1080, 8800, 1125, 216, 41, 60, 88, 5, 0, 594000000},
    };
    for (const auto &r : rows) {
        uint8_t f = uint8_t(r.index);
        SCOPED_TRACE(r.index);
        EXPECT_STREQ(Format_GetName(f), r.name);
        EXPECT_STREQ(FormatNameTable[f], r.name);
        EXPECT_EQ(Format_GetWidth(f), r.width);
        EXPECT_EQ(Format_GetHeight(f), r.height);
        // Width sits in the low half and height in the high half, so 1920x1080 packs to
        // 0x04380780.
        EXPECT_EQ(Format_GetSize(f), uint32_t(r.width) | uint32_t(r.height) << 16);
        EXPECT_EQ(Format_GetHTotal(f), r.h_total);
        EXPECT_EQ(Format_GetVTotal(f), r.v_total);
        EXPECT_EQ(Format_GetHStart(f), r.h_start);
        EXPECT_EQ(Format_GetVStart(f), r.v_start);
        EXPECT_EQ(Format_GetRate(f), r.rate);
        EXPECT_EQ(Format_GetHSyncWidth(f), r.h_sync);
        EXPECT_EQ(Format_GetVSyncWidth(f), r.v_sync);
        EXPECT_EQ(Format_GetSyncFlags(f), r.flags);
        EXPECT_EQ(Format_GetHSyncPolarity(f), r.flags & 1);
        // Bit 0 is the horizontal polarity and bit 1 the vertical one, so flags of 2 give 0 and 1.
        // The shift needs no mask because row flags never exceed 3, which EveryRowIsWellFormed
        // checks.
        EXPECT_EQ(Format_GetVSyncPolarity(f), r.flags >> 1);
        EXPECT_EQ(Format_GetPixelClock(f), r.clock);
    }
}

// Checks the rules that a new or edited row must keep, whatever its values are.
TEST_F(FormatTest, EveryRowIsWellFormed) {
    for (int i = 0; i < FORMAT_ROWS; i++) {
        const FormatTimingRow &row = FormatTimingTable[i];
        // An assertion that stops the test, because the next line uses this index to read the size
        // table.
        ASSERT_LT(row.sizeIndex, uint32_t(FORMAT_SIZE_ENTRIES)) << i;
        const FormatSize &size = FormatSizeTable[row.sizeIndex];
        EXPECT_GT(row.hTotal, row.hStart) << i;
        EXPECT_GT(row.vTotal, row.vStart) << i;
        EXPECT_GT(row.rate, 0) << i;
        EXPECT_LE(row.syncFlags, 3) << i;
        EXPECT_EQ(Format_GetSizeIndex(uint8_t(i)), row.sizeIndex);
        /* Most names start with the row's size; the few that do not are the
         * rows kept as they are. */
        std::string prefix = std::to_string(size.width) + "x" + std::to_string(size.height);
        // Searching backwards from position 0 can only match at the start, so this is a plain
        // "starts with" test.
        bool named_by_size = std::string(row.name).rfind(prefix, 0) == 0;
        bool odd_row = i == 71 || i == 72 || (i >= 101 && i <= 103);
        // The comparison works both ways: a new row whose name disagrees with its size fails, and
        // so does one of the five odd rows if its name or size is changed to agree. Row 71, for
        // example, is named 720x480 but is 1440 wide.
        EXPECT_EQ(named_by_size, !odd_row) << i << " " << row.name;
    }
    EXPECT_EQ(FormatSizeTable[0].width, 720);
    // Entry 43 is checked directly because no row refers to it; FindBySizeAndBySizeAndRate expects
    // a search for 2048x1080 to find nothing.
    EXPECT_EQ(FormatSizeTable[43].width, 2048);
    EXPECT_EQ(FormatSizeTable[43].height, 1080);
}

// The name table and the getter part ways after the rows. The table keeps an extra "MD_CUSTOM" at
// 125, so the getter's names for 125 to 127 stand one place later in the table, at 126 to 128.
TEST_F(FormatTest, NamesOfTheSpecialIndexes) {
    EXPECT_EQ(FormatNameTable.size(), 129u);
    const char *tail[5] = {"0x0x0", "MD_CUSTOM", "INPUT FORMAT", "UNDEFINE", "NO INPUT"};
    for (int i = 0; i < 5; i++) EXPECT_STREQ(FormatNameTable[124 + i], tail[i]);

    EXPECT_STREQ(Format_GetName(125), "INPUT FORMAT");
    EXPECT_STREQ(Format_GetName(126), "UNDEFINE");
    EXPECT_STREQ(Format_GetName(127), "NO INPUT");
    // Index 128 does have a table entry, "NO INPUT", yet the getter answers "UNKNOWN" from 128 up.
    for (int f : {128, 200, 255}) EXPECT_STREQ(Format_GetName(uint8_t(f)), "UNKNOWN") << f;

    // Both values are wider than the fields they end up in. Printed whole they would read 66816
    // and 306 instead of 1280 and 50.
    Format_SetCustomWidth(0x10000 + 1280);
    Format_SetCustomHeight(720);
    Format_SetCustomRate(0x100 + 50);
    char buf[32];
    EXPECT_EQ(Format_GetName(124, buf, sizeof buf), buf);
    EXPECT_STREQ(buf, "C:1280x720x50") << "low 16 bits of the size, low 8 of the rate";
    EXPECT_STREQ(Format_GetName(124), "C:1280x720x50");
    // Six bytes leave room for five characters and the terminator, so the name is cut after
    // "C:128" and nothing is written past the buffer.
    char small[6];
    EXPECT_STREQ(Format_GetName(124, small, sizeof small), "C:128");
}

TEST_F(FormatTest, IndexesOutsideTheRowsReadAsTheirStandIns) {
    /* 125 reads as row 0; 126-255 as 1024x768 at 60 Hz. */
    const struct {
        int index, as;
    } cases[] = {{125, 0}, {126, 29}, {127, 29}, {128, 29}, {200, 29}, {255, 29}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        uint8_t f = uint8_t(c.index), g = uint8_t(c.as);
        EXPECT_EQ(Format_GetSize(f), Format_GetSize(g));
        EXPECT_EQ(Format_GetWidth(f), Format_GetWidth(g));
        EXPECT_EQ(Format_GetHeight(f), Format_GetHeight(g));
        EXPECT_EQ(Format_GetFieldHeight(f), Format_GetFieldHeight(g));
        EXPECT_EQ(Format_GetHTotal(f), Format_GetHTotal(g));
        EXPECT_EQ(Format_GetVTotal(f), Format_GetVTotal(g));
        EXPECT_EQ(Format_GetHStart(f), Format_GetHStart(g));
        EXPECT_EQ(Format_GetVStart(f), Format_GetVStart(g));
        EXPECT_EQ(Format_GetHSyncWidth(f), Format_GetHSyncWidth(g));
        EXPECT_EQ(Format_GetVSyncWidth(f), Format_GetVSyncWidth(g));
        EXPECT_EQ(Format_GetSyncFlags(f), Format_GetSyncFlags(g));
        EXPECT_EQ(Format_GetRate(f), Format_GetRate(g));
        EXPECT_EQ(Format_GetPixelClock(f), Format_GetPixelClock(g));
        EXPECT_EQ(Format_GetSizeIndex(f), c.as == 0 ? 0u : 8u);
    }
    EXPECT_EQ(Format_GetSize(255), 1024u | 768u << 16);
    EXPECT_EQ(Format_GetPixelClock(255), 64995840u);
    EXPECT_EQ(Format_GetSyncFlags(128), 3);
    // The custom format reports the size index of 1024x768 whatever its real size is, so callers
    // cannot learn the custom size from this index.
    EXPECT_EQ(Format_GetSizeIndex(124), 8u);
}

TEST_F(FormatTest, InterlacedRowsGiveHalfTheHeightPerField) {
    const struct {
        int index;
        uint16_t field;
    } cases[] = {{36, 240}, {37, 288},  {38, 540}, {39, 540},  {63, 540}, {71, 240},
                 {72, 288}, {10, 1080}, {0, 480},  {125, 480}, {126, 768}};
    for (const auto &c : cases)
        EXPECT_EQ(Format_GetFieldHeight(uint8_t(c.index)), c.field) << c.index;
}

// Shows which getters read the timing record and which read the custom settings. The setters alone
// leave width, height, totals, starts, syncs and clock at zero, while size, field height and rate
// answer at once. Until a timing is built, Format_GetSize and Format_GetWidth therefore disagree
// for index 124.
TEST_F(FormatTest, CustomFormatBeforeAnyTimingIsBuilt) {
    Format_SetCustomWidth(1024);
    Format_SetCustomHeight(768);
    Format_SetCustomRate(60);
    EXPECT_EQ(Format_GetWidth(124), 0);
    EXPECT_EQ(Format_GetHeight(124), 0);
    EXPECT_EQ(Format_GetHTotal(124), 0);
    EXPECT_EQ(Format_GetVTotal(124), 0);
    EXPECT_EQ(Format_GetHStart(124), 0);
    EXPECT_EQ(Format_GetVStart(124), 0);
    EXPECT_EQ(Format_GetHSyncWidth(124), 0);
    EXPECT_EQ(Format_GetVSyncWidth(124), 0);
    EXPECT_EQ(Format_GetSyncFlags(124), 0);
    EXPECT_EQ(Format_GetPixelClock(124), 0u);
    EXPECT_EQ(Format_GetSize(124), 1024u | 768u << 16);
    EXPECT_EQ(Format_GetFieldHeight(124), 768);
    EXPECT_EQ(Format_GetRate(124), 60);
}

// Horizontal blanking is 160 pixels on top of the width rounded down to a multiple of 8: 1366
// becomes 1360 and gives a total of 1520, while the stored width stays 1366. The vertical start is
// the blanking minus 3 lines: for 768 lines, 790 - 768 = 22 and 22 - 3 = 19. The clock is total
// times total times rate, 1184 * 790 * 60 = 56121600. A custom timing need not equal the table row
// of the same size: 1920x1200 at 60 gets 1234 lines here and 1235 in row 50.
TEST_F(FormatTest, CustomTimingWorkedValues) {
    const struct {
        int32_t w, h, r;
        uint16_t h_total, v_total, v_start;
        uint32_t clock;
    } cases[] = {
        {1024, 768, 60, 1184, 790, 19, 1184u * 790 * 60},
        {1920, 1080, 60, 2080, 1111, 28, 2080u * 1111 * 60},
        {1280, 720, 60, 1440, 741, 18, 1440u * 741 * 60},
        {1920, 1200, 60, 2080, 1234, 31, 2080u * 1234 * 60},
        {2560, 1440, 30, 2720, 1461, 18, 2720u * 1461 * 30},
        {1366, 768, 60, 1520, 790, 19, 1520u * 790 * 60},
        {4096, 2160, 4, 4256, 2164, 1, 4256u * 2164 * 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.r);
        ASSERT_EQ(Format_BuildCustomTiming(c.w, c.h, c.r), 1);
        EXPECT_EQ(Format_GetHTotal(124), c.h_total);
        EXPECT_EQ(Format_GetVTotal(124), c.v_total);
        EXPECT_EQ(Format_GetVStart(124), c.v_start);
        EXPECT_EQ(Format_GetHStart(124), 112);
        EXPECT_EQ(Format_GetHSyncWidth(124), 32);
        EXPECT_EQ(Format_GetVSyncWidth(124), 4);
        EXPECT_EQ(Format_GetSyncFlags(124), 0);
        EXPECT_EQ(Format_GetWidth(124), c.w) << "the width is not rounded to 8";
        EXPECT_EQ(Format_GetHeight(124), c.h);
        EXPECT_EQ(Format_GetRate(124), c.r);
        EXPECT_EQ(Format_GetPixelClock(124), c.clock);
        EXPECT_EQ(Format_GetSize(124), uint32_t(c.w) | uint32_t(c.h) << 16);
        // A successful build also stores the request in the user settings, so the settings and the
        // timing record describe the same format afterwards.
        const UserSetting *us = GetUserSetting();
        EXPECT_EQ(us->customWidth, uint32_t(c.w));
        EXPECT_EQ(us->customHeight, uint32_t(c.h));
        EXPECT_EQ(us->customRate, uint32_t(c.r));
    }
}

TEST_F(FormatTest, RefusedCustomTimingsChangeNothing) {
    ASSERT_EQ(Format_BuildCustomTiming(1280, 720, 60), 1);
    // This points at the live record, so later builds show through it. The copy below is taken
    // after the two callers' fields are set, which puts them under the comparison too.
    VideoFormatRecord *rec = Format_GetCustomTiming();
    rec->host[0] = 7; /* callers' bytes */
    rec->rate = 60;
    VideoFormatRecord before = *rec;
    UserSetting us_before = *GetUserSetting();
    // The range cases go one step past a limit and keep the other arguments valid, so only the
    // named limit can cause the refusal: 319 against 320, 4097 against 4096, 239 against 240, 2161
    // against 2160, 241 against 240. The last two have every argument in range and fail on the
    // blanking they would get; with 3 lines the vertical start, blanking minus 3, would be 0. The
    // clock limit lies above the 154003200 Hz that CustomTimingWorkedValues accepts.
    const struct {
        int32_t w, h, r;
        const char *why;
    } cases[] = {
        {2560, 1440, 60, "241 MHz"},         {1920, 1080, 85, "198 MHz"},
        {0, 768, 60, "zero width"},          {1024, 0, 60, "zero height"},
        {1024, 768, 0, "zero rate"},         {319, 768, 60, "width below 320"},
        {4097, 768, 60, "width above 4096"}, {-1024, 768, 60, "negative width"},
        {1024, 239, 60, "height below 240"}, {1024, 2161, 60, "height above 2160"},
        {1024, 768, 241, "rate above 240"},  {1024, 768, -60, "negative rate"},
        {4096, 2160, 3, "3 blanking lines"}, {320, 240, 1, "1 blanking line"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Format_BuildCustomTiming(c.w, c.h, c.r), 0) << c.why;
        EXPECT_EQ(memcmp(rec, &before, sizeof before), 0) << c.why;
        // The settings have to stay as they were too; storing the request before checking it would
        // fail here.
        EXPECT_EQ(memcmp(GetUserSetting(), &us_before, sizeof us_before), 0) << c.why;
    }
    ASSERT_EQ(Format_BuildCustomTiming(1024, 768, 60), 1);
    EXPECT_EQ(rec->host[0], 7) << "the builder leaves the host bytes and rate alone";
    EXPECT_EQ(rec->rate, 60);
}

// Width and height may be off by 1, totals and rate by 4. An interlaced signal is measured per
// field, with half the lines at the field rate, so 1920x540 with 562 lines is row 38, whose frame
// is 1080 high. When several rows fit, the first one wins, which makes the order of the rows part
// of the result. A zero in any argument means no input, 127; a real timing that fits nothing gives
// 126.
TEST_F(FormatTest, FindByTimingTolerancesAndInterlacedCentres) {
    const struct {
        uint32_t w, h, ht, vt, r;
        int expect;
    } cases[] = {
        {1920, 1080, 2200, 1125, 60, 10},
        {1921, 1081, 2203, 1127, 62, 10},
        {1919, 1079, 2196, 1121, 56, 10},
        {1922, 1080, 2200, 1125, 60, 126}, /* width off by 2 */
        {1920, 1080, 2205, 1125, 60, 126}, /* h total off by 5 */
        {1920, 1080, 2200, 1125, 65, 126}, /* rate off by 5 */
        {1920, 1080, 2080, 1111, 60, 66},  /* not 52 (h total 2048) */
        {1920, 1080, 2048, 1111, 60, 52},
        {1280, 720, 1650, 750, 60, 2}, /* 59.94 measures as 60: the first row */
        {1024, 768, 1344, 806, 60, 29},
        {1920, 540, 2200, 562, 60, 38},
        {1920, 540, 2200, 562, 59, 38}, /* 59.94 interlaced: never 63 */
        {1920, 540, 2640, 562, 50, 39},
        {720, 240, 858, 263, 60, 36},
        {720, 288, 864, 313, 50, 37},
        {1440, 240, 1716, 263, 59, 71},
        {1440, 288, 1728, 313, 49, 72},
        {1921, 541, 2204, 566, 64, 38},
        {1920, 542, 2200, 562, 60, 126},
        {1920, 1080, 2200, 1125, 0, 127},
        {0, 1080, 2200, 1125, 60, 127},
        {1920, 0, 2200, 1125, 60, 127},
        {1920, 1080, 0, 1125, 60, 127},
        {1920, 1080, 2200, 0, 60, 127},
        {0xFFFFFFFF, 1080, 2200, 1125, 60, 126},
        {1234, 567, 1500, 600, 60, 126},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(Format_FindByTiming(c.w, c.h, c.ht, c.vt, c.r), c.expect)
            << c.w << "x" << c.h << " " << c.ht << "x" << c.vt << " @" << c.r;
    }
    // Called alone, the interlaced search rejects a full-frame timing, so the answer 10 for the
    // same numbers above comes from the row search.
    EXPECT_EQ(matchInterlacedTiming(1920, 1080, 2200, 1125, 60), 126);

    /* Every row's own timing finds that row or an earlier one like it. */
    for (int i = 0; i < FORMAT_ROWS; i++) {
        const FormatTimingRow &row = FormatTimingTable[i];
        const FormatSize &s = FormatSizeTable[row.sizeIndex];
        int found = Format_FindByTiming(s.width, s.height, row.hTotal, row.vTotal, row.rate);
        // Row 62 shows the "earlier" case: its totals and rate equal those of row 29, so 29 is
        // found. The bound also rules out 126 and 127, which would be read as row numbers just
        // below.
        ASSERT_LE(found, i) << i;
        const FormatTimingRow &f = FormatTimingTable[found];
        // The search tolerates a difference of 4, but here the totals must be equal. A new row
        // that lies within tolerance of an earlier one without equalling it would be hidden by it,
        // and fails here.
        EXPECT_EQ(f.hTotal, row.hTotal) << i;
        EXPECT_EQ(f.vTotal, row.vTotal) << i;
    }
}

TEST_F(FormatTest, FindBySizeAndBySizeAndRate) {
    EXPECT_EQ(Format_FindBySize(1920, 1080), 10);
    EXPECT_EQ(Format_FindBySize(720, 480), 0);
    EXPECT_EQ(Format_FindBySize(3840, 2160), 73);
    // Rows 101 to 103 carry 1024x2160 in their names but have other sizes, so only a search by
    // real size gives a meaningful answer.
    EXPECT_EQ(Format_FindBySize(1024, 2160), 100);
    EXPECT_EQ(Format_FindBySize(2048, 1080), 126) << "a size no row uses";
    EXPECT_EQ(Format_FindBySize(1921, 1080), 126) << "exact sizes only";

    EXPECT_EQ(Format_FindBySizeAndRate(1920, 1080, 50), 12);
    // The rate may be off by 4: 54 still reaches the 50 Hz row and 56 the 60 Hz row, while 55 is 5
    // away from both and finds nothing.
    EXPECT_EQ(Format_FindBySizeAndRate(1920, 1080, 54), 12);
    EXPECT_EQ(Format_FindBySizeAndRate(1920, 1080, 56), 10);
    EXPECT_EQ(Format_FindBySizeAndRate(1920, 1080, 55), 126);
    EXPECT_EQ(Format_FindBySizeAndRate(3840, 2160, 60), 76);
    // Row 85 is named 3840x2160x24 but holds a rate of 25; row 73 comes earlier and is returned.
    EXPECT_EQ(Format_FindBySizeAndRate(3840, 2160, 24), 73);
    EXPECT_EQ(Format_FindBySizeAndRate(1920, 1080, 40), 126);
    EXPECT_EQ(Format_FindBySizeAndRate(1920, 1081, 60), 126);
}

// Runs each class test over all 256 indexes. Indexes from 125 up belong to no class, even though
// the getters answer for them with the values of a row.
TEST_F(FormatTest, ClassTestsOverEveryIndex) {
    auto range = [](int a, int b) {
        std::set<int> s;
        for (int i = a; i <= b; i++) s.insert(i);
        return s;
    };
    const std::set<int> interlaced = {36, 37, 38, 39, 63, 71, 72};
    const std::set<int> sd_interlaced = {36, 37, 71, 72};
    const std::set<int> uhd3840 = {73, 74, 75, 76, 77, 78, 85, 86};
    const std::set<int> uhd4096 = {79, 80, 81, 82, 83, 84, 87, 88};
    const std::set<int> c2160 = range(73, 107), wide = range(108, 123), large = range(73, 123);
    // The custom kind may change the answer for 124 alone. Kind 1 puts it in the 2160 class, kind
    // 2 in the wide class, and any nonzero kind in the large class, so kind 3 is large without
    // being either of the others.
    for (uint32_t kind : {0u, 1u, 2u, 3u}) {
        GetUserSetting()->customKind = kind;
        for (int i = 0; i < 256; i++) {
            uint8_t f = uint8_t(i);
            SCOPED_TRACE(testing::Message() << "index " << i << " customKind " << kind);
            EXPECT_EQ(Format_IsInterlaced(f), int(interlaced.count(i)));
            EXPECT_EQ(Format_IsSdInterlaced(f), int(sd_interlaced.count(i)));
            EXPECT_EQ(Format_Is3840x2160(f), int(uhd3840.count(i)));
            EXPECT_EQ(Format_Is4096x2160(f), int(uhd4096.count(i)));
            // The two sets share no index, so the sum is 0 or 1.
            EXPECT_EQ(Format_IsUhd(f), int(uhd3840.count(i) + uhd4096.count(i)));
            bool custom = i == 124;
            EXPECT_EQ(Format_Is2160Class(f), custom ? kind == 1 : int(c2160.count(i)));
            EXPECT_EQ(Format_IsWide1080Class(f), custom ? kind == 2 : int(wide.count(i)));
            EXPECT_EQ(Format_IsLargeClass(f), custom ? kind != 0 : int(large.count(i)));
        }
    }
}

// Maps the narrow 2160-line formats to full-width ones. The pairs follow no fixed offset (93 gives
// 86, 95 gives 73), so each is listed.
TEST_F(FormatTest, MapToFullUhd) {
    const int pairs[][2] = {{93, 86},  {94, 85},  {95, 73}, {96, 78},  {97, 74},
                            {98, 75},  {92, 76},  {99, 77}, {104, 84}, {105, 80},
                            {106, 81}, {100, 82}, {107, 83}};
    std::set<int> mapped;
    for (const auto &p : pairs) {
        EXPECT_EQ(Format_MapToFullUhd(uint8_t(p[0])), p[1]) << p[0];
        // Sources below 100 must land on a row 3840 wide and the rest on one 4096 wide, which
        // catches a pair typed into the wrong group.
        EXPECT_EQ(Format_GetWidth(uint8_t(p[1])), p[0] < 100 ? 3840 : 4096) << p[0];
        mapped.insert(p[0]);
    }
    // Every other index has to come back unchanged, including 101 to 103, which sit among the
    // mapped rows but are not 1024 wide, and the indexes without a row.
    for (int i = 0; i < 256; i++) {
        if (mapped.count(i)) continue;
        EXPECT_EQ(Format_MapToFullUhd(uint8_t(i)), i) << i;
    }
}
