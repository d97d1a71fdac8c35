/*
 * The multiview against the FPGA model: tile geometry of both layouts and
 * the portrait programme, frame-line boxes with their pause, label
 * anchors, overlay frames, source-border colours, the single-source view
 * and its way back, tile numbers that have no tile, and the tiles that
 * follow an input's signal.
 */
#include "core/fpga.h"
#include "core/fpga_osd.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"
#include "video/input_detect.h"
#include "video/layers.h"
#include "video/multiview.h"
#include "video/output_format.h"
#include "video/windows.h"

#include <utility>
#include <vector>

namespace {

// Multiview calls are made on prepared settings and input records, and the FPGA model's registers
// and write log tell what they did. Tile v is programmed in page v + 1: tiles 0 to 4 are the
// inputs, 5 the preview and 6 the programme. Pure geometry is tested without the fixture; the
// other tests build on its full-HD inputs and output. Mark() starts a new stretch of the log, so
// set-up writes don't count in the checks on order, number and timing.
uint16_t Reg(uint8_t block, uint8_t reg) {
    return uint16_t(block << 8 | reg);
}
// First value in the upper half, second in the lower. The second is not masked, so it must be
// below 65536.
uint32_t Pair(uint32_t a, uint32_t b) {
    return a << 16 | b;
}
// Bit 0 enables the border, the width starts at bit 1 and the colour at bit 4, so the width must
// stay below 8. Border(4, 2) is 1 + 4 + 64 = 69.
uint32_t Border(uint8_t colour, uint8_t width) {
    return 1u | uint32_t(width) << 1 | uint32_t(colour) << 4;
}

class MultiviewTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        FPGA_Init();
        LoadAllSettings();
        // Fills the records without running the reaction to a signal change, so the input tiles
        // are still off when a test begins.
        for (uint8_t i = 0; i < INPUT_COUNT; i++) Input_UpdateFormatRecord(i, 10);
        SetOutput(10);
        // Comes last, so that the writes of the initialisation stay out of the tests' lists.
        Mark();
    }
    void TearDown() override {
        FPGA_ResetState();
        SimTest::TearDown();
    }
    // Changes the stored timing without switching the output. Sizes are right for the portrait
    // format and for 1920x1080 ones; other formats would need their own.
    void SetOutput(uint8_t f) {
        VideoFormatRecord &o = GetUserSetting()->output[0].timing;
        o.format = f;
        o.width = f == MV_PORTRAIT_FORMAT ? 1080 : 1920;
        o.height = f == MV_PORTRAIT_FORMAT ? 1920 : 1080;
    }
    void Mark() { mark_ = sim_log_seq(); }
    std::vector<FpgaWrite> Writes() {
        std::vector<FpgaWrite> out;
        for (const FpgaWrite &w : fpga_model_writes_since(mark_))
            if (!w.world) out.push_back(w);
        return out;
    }
    // The matches stay in the order they were written, across all the addresses asked for.
    std::vector<std::pair<uint16_t, uint32_t>> WritesTo(std::initializer_list<uint16_t> addrs) {
        std::vector<std::pair<uint16_t, uint32_t>> out;
        for (const FpgaWrite &w : Writes())
            for (uint16_t a : addrs)
                if (w.addr == a) out.emplace_back(w.addr, w.value);
        return out;
    }
    bool TileOn(uint8_t page) { return fpga_model_peek(Reg(page, 0)) & 1; }
    uint64_t mark_ = 0;
};

TEST(MultiviewGeometry, TilesOfBothLayoutsAndThePortraitProgramme) {
    struct Case {
        uint8_t layout;
        uint8_t tile;
        uint8_t outputFormat;
        // The normal layout uses tiles of 480 x 270 under buses of 960 x 540; layout 1 uses 384 x
        // 360 under 960 x 720. Input 4 starts the next row: 540 + 270 = 810. A portrait programme
        // keeps the full tile height: 540 * 1080 / 1920 = 303 after truncation, centred at (960 -
        // 303) / 2 = 328, and 960 further right for the programme.
        MvRect rect;
    } cases[] = {
        {0, 0, 10, {0, 540, 480, 270}},    {0, 2, 10, {960, 540, 480, 270}},
        {0, 3, 10, {1440, 540, 480, 270}}, {0, 4, 10, {0, 810, 480, 270}},
        {0, 5, 10, {0, 0, 960, 540}},      {0, 6, 10, {960, 0, 960, 540}},
        {0, 5, 70, {328, 0, 303, 540}},    {0, 6, 70, {1288, 0, 303, 540}},
        {1, 0, 10, {0, 720, 384, 360}},    {1, 1, 10, {384, 720, 384, 360}},
        {1, 2, 10, {768, 720, 384, 360}},  {1, 3, 10, {1152, 720, 384, 360}},
        {1, 4, 10, {0, 1080, 384, 360}},   {1, 5, 10, {0, 0, 960, 720}},
        {1, 6, 10, {960, 0, 960, 720}},    {1, 5, 70, {277, 0, 405, 720}},
        {7, 2, 10, {960, 540, 480, 270}}, /* any other layout byte is the normal one */
    };
    for (const Case &c : cases) {
        MultiviewGeometry g = Multiview_ComputeGeometry(c.layout);
        MvRect r = c.tile < 5 ? Multiview_InputTileRect(g, c.tile)
                              : Multiview_BusTileRect(g, uint8_t(c.tile - 5), c.outputFormat);
        EXPECT_EQ(r.x, c.rect.x) << int(c.layout) << "/" << int(c.tile);
        EXPECT_EQ(r.y, c.rect.y) << int(c.layout) << "/" << int(c.tile);
        EXPECT_EQ(r.w, c.rect.w) << int(c.layout) << "/" << int(c.tile);
        EXPECT_EQ(r.h, c.rect.h) << int(c.layout) << "/" << int(c.tile);
    }

    struct Single {
        uint16_t w, h;
        // The picture is not scaled. A side larger than the output is cut to it, separately for
        // width and height, and the rest is centred: 2560 x 816 gives width 1920 and y = (1080 -
        // 816) / 2 = 132. A size of 0 x 0 ends up at the centre point.
        MvRect rect;
    } singles[] = {
        {1280, 720, {320, 180, 1280, 720}}, {1920, 1080, {0, 0, 1920, 1080}},
        {3840, 2160, {0, 0, 1920, 1080}},   {2560, 816, {0, 132, 1920, 816}},
        {0, 0, {960, 540, 0, 0}},
    };
    for (const Single &s : singles) {
        MvRect r = Multiview_SingleInputRect(s.w, s.h);
        EXPECT_EQ((std::vector<int32_t>{r.x, r.y, r.w, r.h}),
                  (std::vector<int32_t>{s.rect.x, s.rect.y, s.rect.w, s.rect.h}))
            << s.w << "x" << s.h;
    }
    // A bus is fitted instead: height 1080, width 1080 * 1080 / 1920 = 607, x = (1920 - 607) / 2 =
    // 656, with fractions dropped.
    MvRect p = Multiview_SingleBusRect(1080, 1920, 70);
    EXPECT_EQ((std::vector<int32_t>{p.x, p.y, p.w, p.h}),
              (std::vector<int32_t>{656, 0, 607, 1080}));
}

TEST_F(MultiviewTest, TilesAreProgrammedIntoTheirPages) {
    for (uint8_t layout : {0, 1}) {
        GetUserSetting()->multiviewLayout = layout;
        MultiviewGeometry g = Multiview_ComputeGeometry(layout);
        for (uint8_t v = 0; v <= 6; v++) {
            // Follows a change of the stored layout directly, with no geometry update between, so
            // the call has to work from the current setting.
            Multiview_SetTile(v);
            MvRect r = v < 5 ? Multiview_InputTileRect(g, v) : Multiview_BusTileRect(g, v - 5, 10);
            EXPECT_EQ(fpga_model_peek(Reg(v + 1, 4)), Pair(r.x, r.y)) << int(layout) << int(v);
            EXPECT_EQ(fpga_model_peek(Reg(v + 1, 5)), Pair(r.w, r.h)) << int(layout) << int(v);
        }
    }
    EXPECT_FALSE(TileOn(1)) << "an input tile's enable is left to the input reaction";
    EXPECT_TRUE(TileOn(6));
    EXPECT_TRUE(TileOn(7));
    EXPECT_NE(Output().find("pvw pst h=960,v=720\r\npvw in h=384,v=360"), std::string::npos);

    /* Normal layout: the third input at (960, 540). */
    GetUserSetting()->multiviewLayout = 0;
    Multiview_SetTile(2);
    EXPECT_EQ(fpga_model_peek(Reg(3, 4)), Pair(960, 540));
    EXPECT_EQ(fpga_model_peek(Reg(3, 5)), Pair(480, 270));

    /* A portrait programme keeps its shape in the bus tile. */
    SetOutput(70);
    // Also picks up the new output format by itself: the same tile was 960 wide before.
    Multiview_SetTile(5);
    EXPECT_EQ(fpga_model_peek(Reg(6, 4)), Pair(328, 0));
    EXPECT_EQ(fpga_model_peek(Reg(6, 5)), Pair(303, 540));
}

TEST_F(MultiviewTest, FrameLinesDrawEightBoxesWithAPauseAfterTheSecond) {
    Multiview_UpdateGeometry();
    Mark();
    Multiview_DrawFrameLines(1);
    // Corners within the 960 x 540 preview tile. Two double outlines lie 4 and 6, then 44 and 46
    // pixels inside the edges. The last four boxes are marks 20 long and 2 thick at the middle of
    // each side, such as x 960 - 54 = 906 to 960 - 34 = 926.
    const uint32_t boxes[8][4] = {
        {4, 4, 956, 536},   {6, 6, 954, 534},     {44, 44, 916, 496}, {46, 46, 914, 494},
        {34, 270, 54, 272}, {906, 270, 926, 272}, {479, 34, 481, 54}, {479, 486, 481, 506},
    };
    std::vector<FpgaWrite> w = Writes();
    // Three writes per box: the control word with the box number from bit 8, then the top left and
    // the bottom right corner.
    ASSERT_EQ(w.size(), 24u);
    for (int k = 0; k < 8; k++) {
        EXPECT_EQ(w[3 * k].addr, 0x090);
        EXPECT_EQ(w[3 * k].value, 0x41u + (uint32_t(k) << 8)) << k;
        EXPECT_EQ(w[3 * k + 1].addr, 0x091);
        EXPECT_EQ(w[3 * k + 1].value, Pair(boxes[k][0], boxes[k][1])) << k;
        EXPECT_EQ(w[3 * k + 2].addr, 0x092);
        EXPECT_EQ(w[3 * k + 2].value, Pair(boxes[k][2], boxes[k][3])) << k;
    }
    for (size_t n = 1; n < w.size(); n++) {
        uint32_t gap = w[n].tick_ms - w[n - 1].tick_ms;
        // Writes 3 to 5 belong to box 1, so the pause lies between writes 5 and 6. No other gap
        // may reach 20 ms.
        if (n == 6)
            EXPECT_GE(gap, 20u) << "the pause after box 1";
        else
            EXPECT_LT(gap, 20u) << n;
    }

    Mark();
    Multiview_DrawFrameLines(0);
    w = Writes();
    // Clearing needs no corners, hence one write per box.
    ASSERT_EQ(w.size(), 8u);
    for (const FpgaWrite &x : w)
        EXPECT_EQ(std::make_pair(x.addr, x.value), std::make_pair(uint16_t(0x090), 0u));

    /* The stored switch draws and clears the same way. */
    for (uint8_t on : {1, 0}) {
        Mark();
        Multiview_SetFrameLinesOn(on);
        EXPECT_EQ(Multiview_GetFrameLinesOn(), on);
        EXPECT_EQ(GetUserSetting()->multiviewFrameLines, on);
        EXPECT_EQ(Writes().size(), on ? 24u : 8u);
    }
}

TEST_F(MultiviewTest, LabelAnchorsAndOverlayFrames) {
    struct Case {
        uint8_t layout;
        uint32_t board;
        uint8_t v;
        // Tiles are labelled 5 pixels inside their corner: input 2 at (960, 540) gives (965, 545).
        // Board 1 moves input 4's label elsewhere. Anchor 8 is 40 right and 60 down from a tile
        // corner, so it follows the layout: 480 + 40 = 520 and 384 + 40 = 424.
        uint32_t x, y;
    } cases[] = {
        {0, 0, 2, 965, 545},  {0, 0, 4, 5, 815},    {0, 1, 4, 630, 870}, {0, 0, 5, 5, 5},
        {0, 0, 6, 965, 5},    {0, 0, 7, 850, 870},  {0, 0, 8, 520, 870}, {0, 0, 10, 740, 870},
        {1, 0, 3, 1157, 725}, {1, 0, 8, 424, 1140},
    };
    for (const Case &c : cases) {
        GetUserSetting()->multiviewLayout = c.layout;
        SetMainBoardVersion(c.board);
        // Needed in each round, because both the layout and the board version have just changed.
        Multiview_UpdateGeometry();
        Multiview_SetLabelAnchor(c.v);
        EXPECT_EQ(fpga_model_peek(Reg(c.v + 1, 37)), Pair(c.x, c.y))
            << int(c.layout) << "/" << c.board << "/" << int(c.v);
    }
    Mark();
    Multiview_SetLabelAnchor(11);
    EXPECT_TRUE(Writes().empty()) << "no anchor 11";

    GetUserSetting()->multiviewLayout = 0;
    Multiview_UpdateGeometry();
    Multiview_SetOverlayFrames(1);
    // The frame on page 19 surrounds the cell at (960, 810) by 2 pixels on every side, so 480 x
    // 270 becomes 484 x 274. Page 12 frames the strip from x 480 to the right edge of the same
    // row.
    EXPECT_EQ(fpga_model_peek(Reg(19, 4)), Pair(958, 808));
    EXPECT_EQ(fpga_model_peek(Reg(19, 5)), Pair(484, 274));
    EXPECT_EQ(fpga_model_peek(Reg(19, 9)), Border(4, 4));
    EXPECT_EQ(fpga_model_peek(Reg(12, 4)), Pair(480, 810));
    EXPECT_EQ(fpga_model_peek(Reg(12, 5)), Pair(1440, 270));
    EXPECT_EQ(fpga_model_peek(Reg(12, 9)), Border(4, 2));
    Multiview_SetOverlayFrames(0);
    EXPECT_EQ(fpga_model_peek(Reg(19, 9)), 0u);
    EXPECT_EQ(fpga_model_peek(Reg(12, 9)), 0u);
}

TEST_F(MultiviewTest, SourceBordersMarkPreviewAndProgramme) {
    LayerSetting *pvw = Live_GetBus(0).window, *pgm = Live_GetBus(1).window;
    struct Case {
        const char *name;
        // The mode tells which windows are shown: 16 is A, 17 is B, 18 both and 19 neither.
        uint8_t selected, pvwPip, pgmPip;
        uint8_t pvwA, pvwB, pgmA, pgmB;
        // Colour 2 marks the sources of all shown programme windows. Colour 0 marks the source of
        // the selected preview window, provided it is shown, and gives way to colour 2. The rest
        // get the thin colour 4. In the third case preview window A shows input 0, but B is
        // selected, so input 4 is marked and input 0 is not.
        uint32_t tile[5]; /* border of the five input pages */
    } cases[] = {
        {"preview and programme on the same input: programme wins",
         0,
         16,
         16,
         2,
         0,
         2,
         3,
         {Border(4, 2), Border(4, 2), Border(2, 4), Border(4, 2), Border(4, 2)}},
        {"preview on input 2, programme on input 1",
         0,
         16,
         16,
         2,
         0,
         1,
         3,
         {Border(4, 2), Border(2, 4), Border(0, 4), Border(4, 2), Border(4, 2)}},
        {"both programme windows shown",
         1,
         18,
         18,
         0,
         4,
         1,
         3,
         {Border(4, 2), Border(2, 4), Border(4, 2), Border(2, 4), Border(0, 4)}},
        {"the selected window is not shown",
         1,
         16,
         19,
         0,
         4,
         1,
         3,
         {Border(4, 2), Border(4, 2), Border(4, 2), Border(4, 2), Border(4, 2)}},
        {"the background is selected",
         2,
         18,
         17,
         0,
         4,
         1,
         3,
         {Border(4, 2), Border(4, 2), Border(4, 2), Border(2, 4), Border(4, 2)}},
    };
    for (const Case &c : cases) {
        GetViewSetting()->selectedLayer = c.selected;
        GetViewSetting()->pvwMix.pipMode = c.pvwPip;
        GetUserSetting()->pgmMix.pipMode = c.pgmPip;
        pvw[0].source = c.pvwA;
        pvw[1].source = c.pvwB;
        pgm[0].source = c.pgmA;
        pgm[1].source = c.pgmB;
        // A value that isn't zero, so that the 0 expected later proves a write. Selection 2, the
        // background, maps to page 8 like window A.
        FPGA_WriteReg(Reg(8 + (c.selected & 1), 9), 0x55);
        Live_UpdateSourceBorders();
        for (uint8_t i = 0; i < 5; i++)
            EXPECT_EQ(fpga_model_peek(Reg(i + 1, 9)), c.tile[i]) << c.name << ", input " << int(i);
        EXPECT_EQ(fpga_model_peek(Reg(6, 9)), Border(4, 2)) << c.name;
        EXPECT_EQ(fpga_model_peek(Reg(7, 9)), Border(4, 2)) << c.name;
        EXPECT_EQ(fpga_model_peek(Reg(8 + (c.selected & 1), 9)), 0u)
            << c.name << ": the selected window's own borders are cleared";
        EXPECT_TRUE(Timer_IsArmed(reportLayerSelectedTimer)) << c.name;
    }
}

TEST_F(MultiviewTest, SingleViewShowsOneSourceAndReturnsToTheGrid) {
    Input_UpdateFormatRecord(2, 2); /* 1280x720 */
    Input_UpdateFormatRecord(3, INPUT_NO_SIGNAL);
    Multiview_Init();
    // Switched on by hand, as no signal change has done it. Input 3 has no signal and stays off;
    // the others must be seen to go dark.
    for (uint8_t i : {0, 1, 2, 4}) Layer_SetTileOn(i, 1);
    // One overlay is on beforehand, so the check that all are off has something to catch.
    FPGA_OsdWinSetEnable(3, 1);
    Mark();
    Multiview_SetSingleView(1, 2);
    EXPECT_EQ(Multiview_GetSingleViewMode(), 1);
    EXPECT_EQ(Multiview_GetSingleViewSource(), 2);
    EXPECT_EQ(fpga_model_peek(Reg(3, 4)), Pair(320, 180)) << "unscaled, centred";
    EXPECT_EQ(fpga_model_peek(Reg(3, 5)), Pair(1280, 720));
    // The single picture uses memory from 0; in the grid the same page has base 2 * 30000 = 60000,
    // which has to return later.
    EXPECT_EQ(fpga_model_peek(Reg(3, 0x1E)), 0u) << "memory base 0";
    for (uint8_t p = 1; p <= 7; p++) {
        EXPECT_EQ(TileOn(p), p == 3) << int(p);
        EXPECT_EQ(fpga_model_peek(Reg(p, 9)), 0u) << "border of page " << int(p);
    }
    for (uint8_t w = 1; w <= 16; w++) EXPECT_EQ(FPGA_OsdWinGetEnable(w), 0) << "overlay " << int(w);
    /* Output 0 is held while the layers change, for at least 50 ms. */
    std::vector<FpgaWrite> hold;
    for (const FpgaWrite &w : Writes())
        if (w.addr == 0x00E) hold.push_back(w);
    // One write sets bit 9 and the other clears it. A missing second write would leave the output
    // held.
    ASSERT_EQ(hold.size(), 2u);
    EXPECT_TRUE(hold[0].value & (1u << 9));
    EXPECT_FALSE(hold[1].value & (1u << 9));
    EXPECT_GE(hold[1].tick_ms - hold[0].tick_ms, 50u);
    EXPECT_EQ(WritesTo({0x090}).size(), 8u) << "frame lines off";
    EXPECT_EQ(fpga_model_peek(Reg(1, 0x24)), 0u) << "audio channel enables off";

    Mark();
    Live_UpdateSourceBorders();
    EXPECT_TRUE(WritesTo({Reg(1, 9), Reg(2, 9), Reg(3, 9)}).empty()) << "no borders in single view";

    /* A 1080-line input fills the picture; a bus shows the programme. */
    Multiview_SetSingleView(1, 0);
    EXPECT_EQ(fpga_model_peek(Reg(1, 4)), 0u);
    EXPECT_EQ(fpga_model_peek(Reg(1, 5)), Pair(1920, 1080));
    EXPECT_TRUE(TileOn(1));
    EXPECT_FALSE(TileOn(3));
    Multiview_SetSingleView(1, 6);
    EXPECT_EQ(fpga_model_peek(Reg(7, 5)), Pair(1920, 1080));
    EXPECT_TRUE(TileOn(7));

    Multiview_SetSingleView(0, 0);
    EXPECT_EQ(Multiview_GetSingleViewMode(), 0);
    // Page 4 belongs to input 3, which has no signal. The tiles return by signal, not by what was
    // on before the single view.
    for (uint8_t p = 1; p <= 5; p++) EXPECT_EQ(TileOn(p), p != 4) << "inputs with a signal";
    EXPECT_TRUE(TileOn(6));
    EXPECT_TRUE(TileOn(7));
    EXPECT_EQ(fpga_model_peek(Reg(3, 0x1E)), 60000u) << "grid memory base again";
    EXPECT_EQ(fpga_model_peek(Reg(3, 4)), Pair(960, 540));
    EXPECT_EQ(fpga_model_peek(Reg(4, 9)), Border(4, 2)) << "borders again";
    EXPECT_EQ(fpga_model_peek(Reg(1, 0x24)), uint32_t(GetUserSetting()->audioChannelsOn ? 1 : 0))
        << "audio channel enables as stored";

    Mark();
    Multiview_SetSingleView(0, 0);
    EXPECT_TRUE(Writes().empty()) << "back to the grid while in the grid does nothing";
}

TEST_F(MultiviewTest, NumbersWithoutATileAreIgnored) {
    struct Op {
        const char *name;
        void (*fn)(uint8_t);
    } ops[] = {
        {"set tile", [](uint8_t v) { Multiview_SetTile(v); }},
        {"refresh tile", [](uint8_t v) { Multiview_RefreshTile(v); }},
        {"single tile", [](uint8_t v) { Multiview_SetSingleTile(v); }},
        {"memory base", [](uint8_t v) { Multiview_SetTileRamBase(v, 0); }},
        {"single view", [](uint8_t v) { Multiview_SetSingleView(1, v); }},
    };
    for (const Op &op : ops) {
        // 7 is the first number past the programme tile and 255 the largest possible. Page v + 1
        // would be one that belongs to something else.
        for (uint8_t v : {7, 8, 255}) {
            Mark();
            op.fn(v);
            EXPECT_TRUE(Writes().empty()) << op.name << " " << int(v);
            EXPECT_EQ(Multiview_GetSingleViewMode(), 0) << op.name << " " << int(v);
        }
        Mark();
        // The last valid number must write; without this, an operation that did nothing at all
        // would pass.
        op.fn(6);
        EXPECT_FALSE(Writes().empty()) << op.name << " 6 is the programme tile";
        // Single view 6 has just been entered in the last operation. For the others the grid is
        // already shown and the call does nothing.
        Multiview_SetSingleView(0, 0);
    }
}

TEST_F(MultiviewTest, InitSetsMemoryBasesAndBusTilesHideAndShow) {
    // Stored before the initialisation, which has to take it over. Corner writes occur only when
    // boxes are drawn, so their absence below shows that none were.
    GetUserSetting()->multiviewFrameLines = 0;
    Multiview_Init();
    for (uint8_t p = 1; p <= 7; p++) EXPECT_EQ(fpga_model_peek(Reg(p, 0x1E)), (p - 1) * 30000u);
    EXPECT_EQ(WritesTo({0x091}).size(), 0u) << "frame lines off as stored";
    EXPECT_EQ(fpga_model_peek(Reg(19, 9)), Border(4, 4)) << "overlay frames on";
    EXPECT_EQ(fpga_model_peek(Reg(6, 37)), Pair(5, 5)) << "label anchors";
    EXPECT_FALSE(TileOn(1));
    EXPECT_TRUE(TileOn(6));
    Multiview_HideBusTiles();
    EXPECT_FALSE(TileOn(6));
    EXPECT_FALSE(TileOn(7));
    Multiview_ShowBusTiles();
    EXPECT_TRUE(TileOn(6));
    EXPECT_TRUE(TileOn(7));

    /* An output format change hides them until its timing has settled. */
    Output_InitClock(0);
    Output_SwitchFormat(0, 2);
    EXPECT_FALSE(TileOn(6));
    EXPECT_FALSE(TileOn(7));
    uint32_t changed = Sys_GetTickMs();
    // The tiles come back from a timer, so it must be polled here. The 5 s limit ends the loop if
    // that fails, and steps of 5 ms explain the small margin above 3000 ms.
    while (!TileOn(6) && !Sys_IsElapsed(changed, 5000)) {
        Timer_Poll();
        Sys_DelayMs(5);
    }
    EXPECT_TRUE(TileOn(7));
    EXPECT_GE(Sys_GetTickMs() - changed, 3000u);
    EXPECT_LE(Sys_GetTickMs() - changed, 3010u);
}

TEST_F(MultiviewTest, InputTilesAndWindowsFollowTheSignal) {
    LayerSetting *pvw = Live_GetBus(0).window;
    GetViewSetting()->pvwMix.pipMode = 16; /* window A only */
    // Both windows use input 1, but the mode shows A alone, so B must stay off when the signal
    // returns.
    pvw[0].source = 1;
    pvw[1].source = 1;
    // The set-up filled the records only; this call runs the reaction to the loss of signal.
    Input_SetFormat(1, INPUT_NO_SIGNAL);
    EXPECT_FALSE(TileOn(2));
    EXPECT_EQ(pvw[0].on, 0);

    Mark();
    Input_SetFormat(1, 2);
    EXPECT_FALSE(WritesTo({0x027}).empty()) << "the audio mix follows the input";
    EXPECT_TRUE(TileOn(2));
    EXPECT_EQ(fpga_model_peek(Reg(2, 4)), Pair(480, 540)) << "the tile is programmed again";
    EXPECT_EQ(pvw[0].on, 1);
    EXPECT_EQ(pvw[1].on, 0) << "the PIP mode does not show window B";

    // Lost again, so that the last step is once more a change from no signal to a signal, this
    // time during a single view.
    Input_SetFormat(1, INPUT_NO_SIGNAL);
    EXPECT_FALSE(TileOn(2));
    EXPECT_EQ(pvw[0].on, 0);

    /* A single view of another source leaves the tile alone. */
    Multiview_SetSingleView(1, 0);
    Mark();
    Input_SetFormat(1, 10);
    EXPECT_FALSE(TileOn(2));
    EXPECT_TRUE(WritesTo({Reg(2, 4), Reg(2, 5)}).empty());
    EXPECT_EQ(pvw[0].on, 1) << "the windows still follow";
}

} // namespace
