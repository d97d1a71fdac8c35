/*
 * Captions: configuration files, the plane's registers, the scroll step,
 * rows into FPGA memory and into the bitmap file, the file's close, the
 * reload and the test caption.
 */
#include "tests/video/media_fixture.h"

#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "sim/sim.h"
#include "video/caption.h"
#include "video/media_store.h"
#include "video/media_text.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

/* Caption 0 on the preview's text copy (layer 22, page 8), caption 1 on
 * the programme's (layer 18, page 6), while the ping-pong bit is 0. */
constexpr uint8_t kLayer[2] = {22, 18};
constexpr int kPage[2] = {8, 6};

// The path as the board sees it. On the host the file lies under root_, which is why a test that
// removes one with rm puts root_ in front. The trailing 0 is the slot number.
std::string ConfigPath(uint8_t caption) {
    return "/usr/sddata/text/_osd" + std::to_string(caption) + "_0.sav";
}
std::string BitmapPath(uint8_t caption) {
    return "/usr/sddata/text/dat" + std::to_string(caption) + "_0.sav";
}

// The record's raw bytes, which are also what its .sav file is expected to hold. The same string
// therefore serves to write a file, to check one and to compare two records whole.
std::string Bytes(const CaptionConfig &c) {
    return std::string(reinterpret_cast<const char *>(&c), sizeof c);
}

/* A configuration as a peer would set it up. */
CaptionConfig Sample() {
    // Value-initialised, so fields not set below, such as bothMarker, are zero and byte-for-byte
    // comparisons give a fixed result.
    CaptionConfig c{};
    c.capMagic = CAPTION_MAGIC;
    c.capEnable = 1;
    c.scrollMode = 0;
    c.scrollSpeed = 3;
    c.winWidth = 640;
    c.winHeight = 48;
    c.winX = 200;
    c.winY = 900;
    c.bmpWidth = 640;
    c.bmpHeight = 48;
    c.bmpX = 7;
    c.bmpY = 9;
    // The fourth byte is a flag, not a colour part. It differs between the two so that a test can
    // see it arrive: register 136 becomes 0x01112233 and register 137 becomes 0x00445566.
    const uint8_t fg[4] = {0x11, 0x22, 0x33, 1}, bg[4] = {0x44, 0x55, 0x66, 0};
    memcpy(c.fgColor, fg, 4);
    memcpy(c.bgColor, bg, 4);
    return c;
}

/* The sample on caption c, with a bitmap of 504 pixels (63 bytes) by
 * `rows`. */
void SampleOf504(uint8_t c, uint16_t rows) {
    // A reference to the live record, so the assignment changes what the next load or apply works
    // with. No register is written here. 63 bytes are exactly one burst, so these rows need no
    // padding.
    CaptionConfig &cfg = *OSD_GetCaptionConfig(c);
    cfg = Sample();
    cfg.bmpWidth = 504;
    cfg.bmpHeight = rows;
}

/* Rows of `bytes` bytes each, a pattern that differs per row and caption. */
std::vector<uint8_t> Pattern(uint32_t rows, uint32_t bytes, uint8_t seed) {
    std::vector<uint8_t> v(rows * bytes);
    // The value wraps at 256. With 63-byte rows each row starts 63 * 7 = 441, that is 185 modulo
    // 256, further on than the one before, so swapped or shifted neighbours are noticed.
    for (size_t i = 0; i < v.size(); i++) v[i] = uint8_t(i * 7 + seed);
    return v;
}

} // namespace

// Adds a fixed output size and access by caption number to the media fixture. The tests name a
// caption, and kLayer and kPage turn it into the layer for registers and the page for memory rows.
class CaptionTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        // The edges that the window cuts are worked out against: a window at x 1500 has 1920 -
        // 1500 = 420 pixels left.
        SetOutputSize(1920, 1080);
    }
    /* Row r of the caption's memory, or empty. */
    std::vector<uint8_t> MemoryRow(uint8_t caption, uint16_t r) {
        // An absent row is not an error here. Tests use the empty result to show that a caption's
        // memory was left alone.
        for (const FpgaRow &row : Rows(0, kPage[caption]))
            if (row.row == r) return row.data;
        return {};
    }
    /* Rows 0 .. n - 1 of `bits` (B bytes a row) are in the caption's memory,
     * each padded with zeros to whole 63-byte bursts. */
    void ExpectRowsInMemory(uint8_t caption, const std::vector<uint8_t> &bits, uint32_t b,
                            uint32_t n) {
        // Rounds up to whole bursts by integer division, so the order of the operations matters:
        // 80 bytes give 142 / 63 = 2 bursts or 126 bytes, and 63 bytes stay 63.
        const uint32_t p = (b + 62) / 63 * 63;
        for (uint32_t r = 0; r < n; r++) {
            // The caller must supply at least n * b bytes, because the iterators are not checked
            // against the end. A longer pattern is fine, and only its first n rows are compared.
            std::vector<uint8_t> want(bits.begin() + r * b, bits.begin() + (r + 1) * b);
            want.resize(p, 0);
            EXPECT_EQ(MemoryRow(caption, uint16_t(r)), want)
                << "caption " << int(caption) << " row " << r;
        }
    }
    uint32_t CaptionReg(uint8_t caption, uint8_t reg) { return Reg(kLayer[caption], reg); }
};

// Each case puts a file in place, switches the caption on, loads, and then looks at the record,
// the registers and the file. A refused file must leave the defaults, not the record from before
// the load.
TEST_F(CaptionTest, AConfigurationFileIsTakenOnlyWhenWholeAndACaptions) {
    const CaptionConfig sample = Sample();
    CaptionConfig wrongMagic = sample;
    wrongMagic.capMagic = 0x20150328;
    struct Case {
        const char *name;
        bool present;
        std::string content;
        bool taken;
    } cases[] = {
        {"36 bytes", true, Bytes(sample), true},
        {"37 bytes: the first 36 count", true, Bytes(sample) + "x", true},
        {"35 bytes", true, Bytes(sample).substr(0, 35), false},
        {"empty", true, "", false},
        {"another magic", true, Bytes(wrongMagic), false},
        {"missing", false, "", false},
    };
    for (const Case &c : cases) {
        // Starts each case from the reset state, so a record taken in an earlier case cannot pass
        // for the result of this one.
        Caption_ResetState();
        if (c.present)
            ASSERT_TRUE(sim_file_write(ConfigPath(0).c_str(), c.content));
        else
            ASSERT_EQ(system(("rm -f " + root_ + ConfigPath(0)).c_str()), 0);
        // The layer is switched on before the load. The defaults have the caption off, so finding
        // the layer off afterwards proves that the load applied them as well as storing them.
        OSD_GetCaptionConfig(0)->capEnable = 1;
        OSD_ApplyCaption(0);
        ASSERT_TRUE(LayerOn(22));
        OSD_LoadCaption(0);
        const CaptionConfig &got = *OSD_GetCaptionConfig(0);
        if (c.taken) {
            EXPECT_EQ(Bytes(got), Bytes(sample)) << c.name;
            EXPECT_EQ(CaptionReg(0, 22), 640u << 16 | 48) << c.name << ": applied";
            EXPECT_TRUE(LayerOn(22)) << c.name;
        } else {
            EXPECT_EQ(got.capMagic, CAPTION_MAGIC) << c.name;
            EXPECT_EQ(got.capEnable, 0) << c.name << ": the defaults";
            EXPECT_EQ(got.scrollSpeed, 1) << c.name;
            EXPECT_EQ(got.winWidth, 1920) << c.name;
            EXPECT_EQ(got.winHeight, 80) << c.name;
            EXPECT_EQ(got.bmpWidth, 1920) << c.name;
            EXPECT_EQ(got.fgColor[0], 255) << c.name;
            EXPECT_EQ(got.fgColor[3], 128) << c.name;
            EXPECT_EQ(got.bgColor[0], 0) << c.name;
            EXPECT_FALSE(LayerOn(22)) << c.name << ": applied, so the caption is off";
        }
        // In the missing case the content is empty too, so this counts on an absent file reading
        // as an empty string.
        EXPECT_EQ(ReadBoardFile(ConfigPath(0).c_str()), c.content) << c.name << ": not rewritten";
    }
}

// Each axis is cut by itself. At x 1416 the width just fits, as 1416 + 504 = 1920, while y 1060
// leaves 1080 - 1060 = 20 lines. A start at or past an edge gives 0 for that axis, not a wrapped
// negative number.
TEST_F(CaptionTest, ApplyProgramsTheWindowCutToTheOutput) {
    struct Case {
        uint16_t x, y, w, h;
        uint32_t shown; /* register 5 */
    } cases[] = {
        {100, 100, 504, 30, 504u << 16 | 30},
        {1500, 100, 504, 30, 420u << 16 | 30},
        {1416, 1050, 504, 30, 504u << 16 | 30},
        {1416, 1060, 504, 30, 504u << 16 | 20},
        {1920, 100, 504, 30, 0u << 16 | 30}, /* starts at the right edge */
        {2500, 1200, 504, 30, 0},            /* beyond both edges */
    };
    // Pretends that a TXT file is loaded, so that the check after the loop can see the caption
    // clear this note.
    mediaSetLoaded(MEDIA_TEXT, 1, 4);
    for (const Case &c : cases) {
        CaptionConfig &cfg = *OSD_GetCaptionConfig(1);
        cfg = Sample();
        cfg.winX = c.x;
        cfg.winY = c.y;
        cfg.winWidth = c.w;
        cfg.winHeight = c.h;
        // Restarts the recording of writes in each round, so the commit sequence checked after the
        // loop is that of the last apply alone.
        Mark();
        OSD_ApplyCaption(1);
        // Register 22 keeps the full window size even when the window is cut. Only register 5
        // carries the visible part.
        EXPECT_EQ(CaptionReg(1, 22), uint32_t(c.w) << 16 | c.h) << c.x << "," << c.y;
        EXPECT_EQ(CaptionReg(1, 4), uint32_t(c.x) << 16 | c.y) << c.x << "," << c.y;
        EXPECT_EQ(CaptionReg(1, 5), c.shown) << c.x << "," << c.y;
    }
    // These registers are checked once, after the loop, because the cases change only the window
    // and the values below come from the unchanged rest of the sample.
    EXPECT_EQ(CaptionReg(1, 30), 1780000u) << "the programme copy's memory, slot 0";
    EXPECT_EQ(CaptionReg(1, 136), 0x01112233u) << "the flag byte sets bit 24";
    EXPECT_EQ(CaptionReg(1, 137), 0x00445566u);
    EXPECT_EQ(CaptionReg(1, 135), 2u) << "640 pixels: two 504-pixel bursts";
    EXPECT_EQ(CaptionReg(1, 129), 640u << 16 | 48);
    EXPECT_EQ(ValuesOf(LayerAddr(18, 130)), (std::vector<uint32_t>{0, 1, 0})) << "commit";
    EXPECT_TRUE(LayerOn(18));
    EXPECT_FALSE(LayerOn(22)) << "caption 0 untouched";
    EXPECT_EQ(mediaLoaded(MEDIA_TEXT, 1), MEDIA_NONE) << "a TXT file is loaded in full again";

    OSD_DisableCaption(1);
    EXPECT_FALSE(LayerOn(18));
    EXPECT_EQ(OSD_GetCaptionEnable(1), 0);

    /* No other unit's registers for a stray index. */
    Mark();
    OSD_ApplyCaption(2);
    OSD_DisableCaption(7);
    OSD_SetCaptionScroll(3, 1, 10);
    OSD_ShowCaptionTest(2);
    EXPECT_TRUE(Writes().empty());
}

// The expected steps equal speed * 65536 / 6 rounded down: 10 gives 109226 and 255 gives 2785280.
// Multiplying comes first, since dividing first would give 10 * 10922 = 109220. Mode 0 writes the
// step for its speed, then a zero, and leaves register 133 unwritten.
TEST_F(CaptionTest, TheScrollStepFollowsTheSpeedAndModeZeroStops) {
    struct Case {
        uint8_t mode, speed;
        std::vector<uint32_t> step; /* register 132, in order */
        std::vector<uint32_t> on;   /* register 133 */
    } cases[] = {
        {1, 10, {109226}, {1}},
        {2, 255, {2785280}, {1}},
        {1, 0, {0}, {1}},
        {0, 10, {109226, 0}, {}},
    };
    for (const Case &c : cases) {
        Mark();
        // One call for both captions, so the loop below must find the same writes on each layer.
        OSD_SetCaptionScroll(CAPTION_BOTH, c.mode, c.speed);
        for (uint8_t cap = 0; cap < 2; cap++) {
            const uint8_t layer = kLayer[cap];
            EXPECT_EQ(ValuesOf(LayerAddr(layer, 132)), c.step)
                << int(c.mode) << "/" << int(c.speed);
            EXPECT_EQ(ValuesOf(LayerAddr(layer, 133)), c.on) << int(c.mode) << "/" << int(c.speed);
            EXPECT_EQ(ValuesOf(LayerAddr(layer, 131)), (std::vector<uint32_t>{2}));
            EXPECT_EQ(ValuesOf(LayerAddr(layer, 130)), (std::vector<uint32_t>{0, 1, 0}));
            EXPECT_EQ(OSD_GetCaptionConfig(cap)->scrollMode, c.mode);
            // The speed is kept in mode 0 as well, although the step in the register ends at zero.
            EXPECT_EQ(OSD_GetCaptionConfig(cap)->scrollSpeed, c.speed);
        }
    }
}

// The number of uploads shows how many rows were accepted. For 504 pixels a row takes 63 bytes, so
// 630 bytes make 10 rows even when the caller says 1, and 100 bytes make one row with the 37 left
// over dropped.
TEST_F(CaptionTest, TheRowCountComesFromTheLengthUnlessItMatchesTheRows) {
    struct Case {
        uint16_t width, rows;
        uint32_t length;
        int sent;
    } cases[] = {
        {504, 10, 630, 10},  {504, 1, 630, 10},   /* the length wins */
        {504, 3, 100, 1},                         /* whole rows of the data only */
        {504, 0, 0, 0},      {500, 1, 63, 1},     /* 62 bytes by the width's eighth, 63 sent */
        {500, 2, 124, 1},                         /* two rows of 62, but a row is 63 bytes */
        {4, 5, 3, 1},                             /* below 8 pixels: one row of one byte */
        {0, 1, 10, 0},                            /* no pixels: nothing to send */
        {32256, 1, 4032, 1}, {32264, 1, 4033, 0}, /* a frame would not fit the buffer */
    };
    for (const Case &c : cases) {
        // Rounded up, unlike width / 8: 500 pixels need 63 bytes and 4 pixels need one, while a
        // width of 0 stays 0.
        const uint32_t b = (c.width + 7u) / 8;
        // At least one byte, so that the case with length 0 still passes a pointer to real data.
        // The call itself gets the true length.
        const std::vector<uint8_t> data = Pattern(1, std::max(c.length, 1u), 3);
        Mark();
        OSD_WriteBuffer(0, 0, 5, c.width, c.rows, data.data(), c.length);
        EXPECT_EQ(Uploads(), c.sent) << c.width << " x " << c.rows << ", " << c.length;
        if (c.sent) {
            // Read only when a row was sent, as the refused cases may hold less than one row of
            // data.
            std::vector<uint8_t> want(data.begin(), data.begin() + b);
            want.resize((b + 62) / 63 * 63, 0);
            EXPECT_EQ(MemoryRow(0, 5), want) << c.width << ": the first row at row 5";
        }
    }
}

TEST_F(CaptionTest, RowsForBothGoToBothPlanesAndBothFiles) {
    const std::vector<uint8_t> bits = Pattern(4, 63, 9);
    mediaSetLoaded(MEDIA_TEXT, 0, 3);
    // The files must be open before the rows come. Rows written without an open file go to the
    // plane only.
    OSD_OpenCaptionBitmapFile(CAPTION_BOTH);
    Mark();
    OSD_WriteBuffer(CAPTION_BOTH, 0, 0, 504, 4, bits.data(), 252);
    // Four rows on each of two planes.
    EXPECT_EQ(Uploads(), 8);
    for (uint8_t c = 0; c < 2; c++) {
        ExpectRowsInMemory(c, bits, 63, 4);
        EXPECT_EQ(OSD_GetCaptionConfig(c)->bothMarker, 255);
        EXPECT_EQ(ReadBoardFile(BitmapPath(c).c_str()), std::string(bits.begin(), bits.end()))
            << "caption " << int(c) << "'s own file holds the rows";
    }
    EXPECT_EQ(mediaLoaded(MEDIA_TEXT, 0), MEDIA_NONE) << "no TXT bitmap in the memory any more";

    /* One caption clears its marker and leaves the other plane alone. */
    Mark();
    // Row 4 is the first one not yet filled by the call above, so finding it empty on caption 0
    // shows that the row went to caption 1 alone.
    OSD_WriteBuffer(1, 0, 4, 504, 1, bits.data(), 63);
    EXPECT_EQ(Uploads(), 1);
    EXPECT_EQ(OSD_GetCaptionConfig(1)->bothMarker, 0);
    EXPECT_EQ(OSD_GetCaptionConfig(0)->bothMarker, 255);
    EXPECT_TRUE(MemoryRow(0, 4).empty());
}

/* While the HDMI service holds the device lock, neither rows from a peer
 * nor a reload reach the FPGA; they go as soon as it is released. */
TEST_F(CaptionTest, UploadsWaitForTheDeviceLock) {
    // The reload case takes its size from the record, two rows of 504 pixels, while the rows case
    // passes the same size as arguments. Both can then be held to the same result.
    SampleOf504(0, 2);
    const std::vector<uint8_t> bits = Pattern(2, 63, 5);
    ASSERT_TRUE(sim_file_write(BitmapPath(0).c_str(), std::string(bits.begin(), bits.end())));
    const struct {
        const char *name;
        // A plain function pointer, which works because neither lambda captures anything. Both get
        // the pattern, and the reload ignores it since it reads the file written above.
        void (*upload)(const uint8_t *);
    } cases[] = {
        {"rows", [](const uint8_t *b) { OSD_WriteBuffer(0, 0, 0, 504, 2, b, 126); }},
        {"reload", [](const uint8_t *) { OSD_LoadCaptionBitmap(0); }},
    };
    for (const auto &c : cases) {
        Mark();
        Sys_LockDeviceAccess();
        // A thread of its own, because this one has to hold the lock and count uploads while the
        // other waits.
        std::thread uploader(c.upload, bits.data());
        // Real time, not the board's clock: it gives an upload that ignored the lock the chance to
        // show up in the count.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(Uploads(), 0) << c.name << ": nothing while the lock is held";
        // Must come before the join, or this thread would wait for one that is itself waiting for
        // the lock.
        Sys_UnlockDeviceAccess();
        uploader.join();
        EXPECT_EQ(Uploads(), 2) << c.name;
        ExpectRowsInMemory(0, bits, 63, 2);
    }
}

// The waits are 2900 ms, just under the limit. Two of them make 5800 ms, so the file can still be
// open after the second only if the rows in between restarted the time. Timer_Poll after each wait
// lets a close that is due take place.
TEST_F(CaptionTest, TheBitmapFileTakesTheRowsAsTheyArriveAndClosesAfterThreeSeconds) {
    SampleOf504(0, 6);
    const std::vector<uint8_t> bits = Pattern(7, 63, 1);
    const std::string all(bits.begin(), bits.end());
    OSD_OpenCaptionBitmapFile(0);
    OSD_WriteBuffer(0, 0, 0, 504, 2, bits.data(), 126);
    Sys_DelayMs(2900);
    Timer_Poll();
    OSD_WriteBuffer(0, 0, 2, 504, 4, bits.data() + 126, 252);
    Sys_DelayMs(2900);
    Timer_Poll();
    // 126 + 252 = 378 bytes, six rows, readable while the file is still open.
    EXPECT_EQ(ReadBoardFile(BitmapPath(0).c_str()), all.substr(0, 378)) << "each call lands";

    /* A reload and the test caption while the file is open append nothing
     * to it. */
    Mark();
    OSD_LoadCaptionBitmap(0);
    // Six rows, the bitmap height in the record, read back from the file that is still being
    // written.
    EXPECT_EQ(Uploads(), 6);
    ExpectRowsInMemory(0, bits, 63, 6);
    OSD_ShowCaptionTest(1);

    /* Open still: each call restarted the close. */
    OSD_WriteBuffer(0, 0, 6, 504, 1, bits.data() + 378, 63);
    EXPECT_EQ(ReadBoardFile(BitmapPath(0).c_str()), all) << "the rows in arrival order";
    // Exactly 3000 ms after the last rows is enough for the close.
    Sys_DelayMs(3000);
    Timer_Poll();
    OSD_WriteBuffer(0, 0, 7, 504, 1, bits.data(), 63);
    EXPECT_EQ(ReadBoardFile(BitmapPath(0).c_str()), all) << "closed: the plane only";
    // The late row still reached the plane, so a closed file does not stop the upload.
    EXPECT_EQ(MemoryRow(0, 7).size(), 63u);

    /* A new file for caption 0 starts empty; a save closes it. */
    OSD_OpenCaptionBitmapFile(0);
    OSD_WriteBuffer(0, 0, 0, 504, 1, bits.data(), 63);
    EXPECT_EQ(OSD_SaveCaption(0), 1);
    // No time has passed since the previous row, so it is the save and not the timer that keeps
    // this row out of the file.
    OSD_WriteBuffer(0, 0, 1, 504, 1, bits.data(), 63);
    EXPECT_EQ(ReadBoardFile(BitmapPath(0).c_str()), all.substr(0, 63));
}

TEST_F(CaptionTest, AShortBitmapFileShowsTheRowsItHas) {
    CaptionConfig &cfg = *OSD_GetCaptionConfig(1);
    cfg = Sample(); /* 640 pixels: 80 bytes a row, 126 in memory */
    const std::vector<uint8_t> bits = Pattern(48, 80, 4);
    // One byte short of 48 rows: 47 whole rows of 80 bytes and a last one of 79, which must not be
    // shown in part.
    ASSERT_TRUE(sim_file_write(BitmapPath(1).c_str(), std::string(bits.begin(), bits.end() - 1)));
    Mark();
    OSD_LoadCaptionBitmap(1);
    EXPECT_EQ(Uploads(), 47);
    ExpectRowsInMemory(1, bits, 80, 47);
    EXPECT_NE(Output().find("read file osd data fail, i=47, width=80, readSize=79"),
              std::string::npos);

    ASSERT_EQ(system(("rm -f " + root_ + BitmapPath(1)).c_str()), 0);
    Mark();
    OSD_LoadCaptionBitmap(1);
    EXPECT_EQ(Uploads(), 0);
    EXPECT_NE(Output().find("open file text/dat1_0.sav fail"), std::string::npos);
}

// The steps build on each other and their order matters: later ones rely on the files and the
// record that earlier ones left behind.
TEST_F(CaptionTest, SaveLoadDeleteAndReset) {
    // Refers to the live record, so changes made by the calls below show through it without
    // fetching it again.
    CaptionConfig &zero = *OSD_GetCaptionConfig(0);
    zero = Sample();
    EXPECT_EQ(OSD_SaveCaption(0), 1);
    EXPECT_EQ(ReadBoardFile(ConfigPath(0).c_str()), Bytes(zero));
    EXPECT_EQ(OSD_SaveCaption(CAPTION_BOTH), 1);
    EXPECT_EQ(zero.bothMarker, 255);
    // Byte 32 of the record is bothMarker. The cast is needed because a plain char may be signed
    // and would then compare as -1.
    EXPECT_EQ(uint8_t(ReadBoardFile(ConfigPath(1).c_str())[32]), 255) << "the marker is saved";
    EXPECT_EQ(OSD_SaveCaption(2), 0);

    /* Enable switches, applies and saves; an absent caption does nothing. */
    zero.capEnable = 0;
    // Only bit 0 of the value counts: 3 switches on and is stored as 1, and the 2 further down
    // switches off.
    EXPECT_EQ(OSD_SetCaptionEnable(0, 3), 1);
    EXPECT_TRUE(LayerOn(22));
    EXPECT_EQ(ReadBoardFile(ConfigPath(0).c_str())[4], 1);
    EXPECT_EQ(OSD_SetCaptionEnable(2, 1), 0);
    EXPECT_FALSE(BoardFileExists("/usr/sddata/text/_osd2_0.sav"));
    EXPECT_EQ(OSD_SetCaptionEnable(0, 2), 1) << "bit 0 clear: off";
    EXPECT_FALSE(LayerOn(22));
    EXPECT_EQ(OSD_GetCaptionEnable(0), 0);
    EXPECT_EQ(OSD_GetCaptionEnable(9), 0);

    /* Load brings the saved record back over a changed one. */
    zero.winWidth = 33;
    OSD_LoadCaption(0);
    EXPECT_EQ(zero.winWidth, 640);

    /* Delete takes the configurations of slots 0-9, not the bitmaps. */
    for (int slot = 0; slot < 11; slot++)
        sim_file_write(("/usr/sddata/text/_osd1_" + std::to_string(slot) + ".sav").c_str(), "x");
    // A bitmap beside the configurations, to show that the delete goes by the _osd names and
    // spares it.
    sim_file_write(BitmapPath(1).c_str(), "bits");
    OSD_DeleteCaptionFiles(1);
    for (int slot = 0; slot < 10; slot++)
        EXPECT_FALSE(BoardFileExists("/usr/sddata/text/_osd1_" + std::to_string(slot) + ".sav"));
    EXPECT_TRUE(BoardFileExists("/usr/sddata/text/_osd1_10.sav"));
    EXPECT_TRUE(BoardFileExists(BitmapPath(1)));
    EXPECT_TRUE(BoardFileExists(ConfigPath(0)));

    /* Reset: both records to defaults, both captions' files gone. */
    OSD_SetCaptionEnable(0, 1);
    OSD_ResetCaptions();
    EXPECT_FALSE(BoardFileExists(ConfigPath(0)));
    EXPECT_EQ(zero.capEnable, 0);
    EXPECT_EQ(zero.winWidth, 1920);
    EXPECT_FALSE(LayerOn(22));
}

// Each byte is 0x10 plus its index, so a field's value tells where it was read from. Pairs are low
// byte first: bytes 1 and 2 give the width 0x1211. Bytes 9 to 16 are the two colours, 17 and 18
// the scroll mode and speed, and the bitmap fields run from 19 to 26.
TEST_F(CaptionTest, TheHostsLayouts) {
    uint8_t p[27];
    for (uint8_t i = 0; i < 27; i++) p[i] = uint8_t(0x10 + i);
    p[0] = 1;
    p[5] = 0x17; /* x 0x1617, rounded down to 0x1614 */
    // A copy, not a reference, so it keeps the old values while the stores below change the
    // record.
    const CaptionConfig before = *OSD_GetCaptionConfig(1);
    // 16 bytes end just before the last colour byte at index 16, so the record is refused whole.
    EXPECT_EQ(OSD_StoreCaptionFromHost(1, p, 16), -1);
    EXPECT_EQ(Bytes(*OSD_GetCaptionConfig(1)), Bytes(before)) << "nothing stored";

    EXPECT_EQ(OSD_StoreCaptionFromHost(1, p, 18), 1);
    // Bound to the live record, so the later store of 26 bytes is seen through the same name.
    const CaptionConfig &c = *OSD_GetCaptionConfig(1);
    EXPECT_EQ(c.capEnable, 1);
    EXPECT_EQ(c.winWidth, 0x1211);
    EXPECT_EQ(c.winHeight, 0x1413);
    EXPECT_EQ(c.winX, 0x1614);
    EXPECT_EQ(c.winY, 0x1817);
    EXPECT_EQ(c.fgColor[0], 0x19);
    EXPECT_EQ(c.bgColor[3], 0x20);
    EXPECT_EQ(c.scrollSpeed, before.scrollSpeed) << "18 bytes: no scroll";
    EXPECT_EQ(OSD_StoreCaptionFromHost(1, p, 26), 1);
    EXPECT_EQ(c.scrollMode, 0x21);
    EXPECT_EQ(c.scrollSpeed, 0x22);
    EXPECT_EQ(c.bmpWidth, before.bmpWidth) << "26 bytes: no bitmap size";
    EXPECT_EQ(OSD_StoreCaptionFromHost(7, p, 27), 0) << "another index is caption 0";
    EXPECT_EQ(OSD_GetCaptionConfig(0)->bmpWidth, 0x2423);
    EXPECT_EQ(OSD_GetCaptionConfig(0)->bmpY, 0x2A29);

    uint8_t out[CAPTION_HOST_BYTES];
    OSD_ReadCaptionForHost(0, out);
    // The x was rounded down when stored, so reading it back gives low byte 0x14 where 0x17 was
    // sent. All the other bytes must return unchanged.
    p[5] = 0x14;
    EXPECT_EQ(std::vector<uint8_t>(out, out + 27), std::vector<uint8_t>(p, p + 27));

    /* Rows: x and first row 0 start a new file; a stray index or a short
     * header does nothing. */
    std::vector<uint8_t> rows = {0, 0, 0, 0, 0xF8, 1, 1, 0}; /* 504 pixels, 1 row */
    const std::vector<uint8_t> bits = Pattern(1, 63, 2);
    // The row data follows the 8-byte header, whose pairs are also low byte first: 0xF8, 1 is
    // 0x01F8, or 504 pixels.
    rows.insert(rows.end(), bits.begin(), bits.end());
    // Old content that must be gone afterwards, which shows that the file was begun anew and not
    // appended to.
    sim_file_write(BitmapPath(0).c_str(), "old");
    Mark();
    EXPECT_EQ(OSD_WriteCaptionRowsFromHost(0, rows.data(), uint32_t(rows.size())), 1);
    EXPECT_EQ(Uploads(), 1);
    EXPECT_EQ(ReadBoardFile(BitmapPath(0).c_str()), std::string(bits.begin(), bits.end()));
    EXPECT_EQ(OSD_WriteCaptionRowsFromHost(2, rows.data(), uint32_t(rows.size())), 0);
    // Seven bytes are one short of the header.
    EXPECT_EQ(OSD_WriteCaptionRowsFromHost(0, rows.data(), 7), 0);
    EXPECT_EQ(Uploads(), 1);
}

// The built-in caption is checked through its registers, its rows and its log line. Its step of
// 109226 is the one that speed 10 gives, and its 30 uploads are the 30 lines of the 504-pixel
// window.
TEST_F(CaptionTest, TheTestCaptionScrollsGreenOnRed) {
    Mark();
    OSD_ShowCaptionTest(0);
    EXPECT_EQ(Reg(22, 22), 504u << 16 | 30);
    EXPECT_EQ(Reg(22, 4), 100u << 16 | 100);
    // The top byte is the flag, followed by red, green and blue: 00FF00 is green here and FF0000
    // in the next register is red.
    EXPECT_EQ(Reg(22, 136), 0x0100FF00u);
    EXPECT_EQ(Reg(22, 137), 0x01FF0000u);
    EXPECT_EQ(Reg(22, 132), 109226u);
    EXPECT_EQ(Reg(22, 133), 1u);
    EXPECT_TRUE(LayerOn(22));
    EXPECT_EQ(Uploads(), 30);
    const std::vector<FpgaRow> rows = Rows(0, 8);
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(rows[0].units, 21);
    EXPECT_EQ(rows[0].data, std::vector<uint8_t>(63, 0xFF)) << "the frame's top edge";
    EXPECT_NE(Output().find("test buffer size = 63"), std::string::npos);
    EXPECT_FALSE(BoardFileExists(BitmapPath(0))) << "no file is written";
    OSD_DisableCaption(0);
    EXPECT_FALSE(LayerOn(22));
}
