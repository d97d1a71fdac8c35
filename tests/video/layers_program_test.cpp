/*
 * Programming windows into layers, against the FPGA model's write log: the
 * write order of a window update, the scaler values, the crop clamp, the
 * format classes; validation, the bus-level updates and applies, and
 * windows whose source byte is not an input.
 */
#include "tests/video/engine_fixture.h"

#include "audio/audio_mix.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "video/layers.h"
#include "video/layout.h"
#include "video/windows.h"

#include <cstring>
#include <gtest/gtest.h>

using WriteList = std::vector<std::pair<uint16_t, uint32_t>>;

// Describes windows as LayerSetting records and sends them through three levels: the layer
// programming calls, the per-bus window updates, and the Live_ entries. Results are read back
// either as final register values or as the ordered write log. The source byte ties a window to an
// input, whose size and format come from SetInput and whose remembered crop sits in the user
// settings. The updates load that remembered crop into the window, while Live_ApplyWindow goes the
// other way and stores the window's crop for the input. A test that goes through an update
// therefore has to set the remembered crop, not just the window's.
class LayerProgramTest : public EngineTest {};

// The crop rectangle comes first and the output rectangle second. The record starts zeroed, so
// fields not named here are 0, and the window starts on so that a later switch-off shows as a
// change.
static LayerSetting makeWindow(uint8_t source, int16_t cx, int16_t cy, uint16_t cw, uint16_t ch,
                               int16_t ox, int16_t oy, uint16_t ow, uint16_t oh) {
    LayerSetting w{};
    w.source = source;
    w.cropX = cx, w.cropY = cy, w.cropWidth = cw, w.cropHeight = ch;
    w.posX = ox, w.posY = oy, w.width = ow, w.height = oh;
    w.on = 1;
    return w;
}

// The crop belongs to the input, not to the window, so windows with the same source share it. The
// index is used as it is; callers here pass 0 to 4.
static void setRememberedCrop(uint8_t input, uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
    InputPictureRecord &p = GetUserSetting()->inputPicture[input];
    p.crop[0] = x, p.crop[1] = y, p.crop[2] = w, p.crop[3] = h;
}

// Adds instead of ORing, so a negative y borrows from the x half. For example, xy(100, -20) is
// 0x640000 - 0x14 = 0x63FFEC, whose upper half reads 99 and not 100.
static uint32_t xy(uint32_t x, int16_t y) {
    return (x << 16) + uint32_t(int32_t(y));
}
// Plain packing without a borrow, so h must fit in 16 bits: wh(960, 540) is 0x03C0021C.
static uint32_t wh(uint32_t w, uint32_t h) {
    return w << 16 | h;
}

TEST_F(LayerProgramTest, WindowUpdateWritesInOrderHoldGeometryScalerRelease) {
    LayerSetting &a = GetViewSetting()->pvwLayer[0];
    a = makeWindow(2, 0, 0, 1920, 1080, 480, 270, 960, 540);
    // The update loads this crop over the window's own, so it has to hold the full picture for the
    // test to start from a known geometry.
    setRememberedCrop(2, 0, 0, 1920, 1080);
    updatePvwWindow(0, 0);

    std::vector<uint16_t> addrs;
    std::vector<uint32_t> ticks;
    for (const FpgaWrite &w : Writes()) addrs.push_back(w.addr), ticks.push_back(w.tick_ms);
    // Preview window A sits on layer 8 as long as the ping-pong map has not been swapped.
    const uint16_t L = 8;
    std::vector<uint16_t> expected = {
        LayerAddr(L, 0),  /* source change held */
        0x00C,            /* crosspoint field 0 := input 2 */
        LayerAddr(L, 15), /* update hold on */
        LayerAddr(L, 4),
        LayerAddr(L, 5),
        LayerAddr(L, 2),
        LayerAddr(L, 3),
        LayerAddr(L, 0), /* interlace bit */
        LayerAddr(L, 21),
        LayerAddr(L, 22),
        LayerAddr(L, 23),
        LayerAddr(L, 24),
        LayerAddr(L, 25),
        LayerAddr(L, 26),
        LayerAddr(L, 27),
        LayerAddr(L, 28),
        LayerAddr(L, 29),
        LayerAddr(L, 31),
        LayerAddr(L, 15), /* update hold off */
        LayerAddr(L, 10), /* opaque */
        LayerAddr(L, 0),  /* on */
        LayerAddr(L, 0),  /* source change released */
        LayerAddr(8, 9),
        LayerAddr(10, 9), /* borders off */
    };
    // This has to be an ASSERT, because the value checks below pick writes by their position in
    // this list. With a different order or length, indexes such as 18 or 21 would point at other
    // registers.
    ASSERT_EQ(expected, addrs);
    std::vector<uint32_t> values;
    for (const FpgaWrite &w : Writes()) values.push_back(w.value);
    // Bit 0 of register 0 is the on bit and bit 1 holds the source change. The sequence is 2
    // (held, off), then 3 (on, still held), then 1 (released), so the new source is settled before
    // it is let through.
    EXPECT_EQ(2u, values[0]);
    EXPECT_EQ(2u, values[1]);
    EXPECT_EQ(2u, values[2] & 2) << "hold on";
    EXPECT_EQ(0u, values[18] & 2) << "hold off";
    EXPECT_EQ(256u, values[19]);
    EXPECT_EQ(3u, values[20]);
    EXPECT_EQ(1u, values[21]);
    // Write 20 switches the layer on and write 21 releases the hold, so the wait falls between the
    // two.
    EXPECT_GE(ticks[21] - ticks[20], 60u) << "the layer settles before the hold is released";
    EXPECT_TRUE(Audio_IsDirty());
    EXPECT_NE(std::string::npos, Output().find("layer=8, fpga_layer=8\r\n"));
}

TEST_F(LayerProgramTest, ScalerOf960x540WindowFrom1080pSource) {
    struct Case {
        const char *name;
        uint8_t format, formatClass;
        uint32_t ctrlBit8;
        uint32_t reg[11]; /* 3 (crop size), 21..29, 31 */
    };
    // The factors in registers 26 and 27 are in units of 1/65536. A crop of 1920 over an output of
    // 960 gives 2 x 65536 = 131072. For the interlaced input both the crop height and the height
    // in register 25 are halved, and 540 over 270 gives the same factor.
    const Case cases[] = {
        {"progressive",
         10,
         0,
         0,
         {wh(1920, 1080), xy(0, 0), wh(1920, 1080), xy(100, -20), wh(960, 540), wh(960, 540),
          131072, 131072, 65536, 65536, 46}},
        {"interlaced",
         38,
         1,
         0x100,
         {wh(1920, 540), xy(0, 0), wh(1920, 540), xy(100, -20), wh(960, 540), wh(960, 270), 131072,
          131072, 65536, 65536, 48}},
    };
    const uint8_t regs[11] = {3, 21, 22, 23, 24, 25, 26, 27, 28, 29, 31};
    for (const Case &c : cases) {
        SetInput(0, InputDouble{1920, 1080, c.format, c.formatClass});
        LayerSetting w = makeWindow(0, 0, 0, 1920, 1080, 100, -20, 960, 540);
        Mark();
        // Calls the layer directly with a local record, so neither the buses nor the remembered
        // crops play a part.
        Layer_ProgramWindow(8, &w);
        for (int i = 0; i < 11; i++)
            EXPECT_EQ(c.reg[i], fpga_model_peek(LayerAddr(8, regs[i])))
                << c.name << " register " << int(regs[i]);
        EXPECT_EQ(c.ctrlBit8, fpga_model_peek(LayerAddr(8, 0)) & 0x100) << c.name;
        // Position and size in registers 4 and 5 stay in full output lines for both inputs; the
        // halving to 270 shows up only in register 25.
        EXPECT_EQ(xy(100, -20), fpga_model_peek(LayerAddr(8, 4))) << c.name;
        EXPECT_EQ(wh(960, 540), fpga_model_peek(LayerAddr(8, 5))) << c.name;
    }
}

TEST_F(LayerProgramTest, ZeroDivisorsAreWrittenAsZero) {
    // The crop and the output are both empty, so every scale factor would have a zero divisor. The
    // negative origins test the lower limit in the same call.
    LayerSetting w = makeWindow(0, -5, -5, 0, 0, -8, 0, 0, 0);
    Layer_ProgramWindow(8, &w);
    for (uint8_t r : {26, 27, 28, 29}) EXPECT_EQ(0u, fpga_model_peek(LayerAddr(8, r))) << int(r);
    EXPECT_EQ(0u, fpga_model_peek(LayerAddr(8, 21))) << "negative crop origin counts as 0";
    EXPECT_EQ(0u, fpga_model_peek(LayerAddr(8, 23))) << "negative output x counts as 0";
    // An output width of 0 gives 0 here as well; (0 + 20) / 21 rounds down to 0.
    EXPECT_EQ(0u, fpga_model_peek(LayerAddr(8, 31)));
}

TEST_F(LayerProgramTest, CropLargerThanTheInputIsClampedAndWrittenBack) {
    SetInput(1, InputDouble{1280, 720, 2, 0});
    struct Case {
        LayerSetting in;
        int16_t x, y;
        uint16_t w, h;
    };
    // Each axis is handled on its own. In the second row the width of 1920 exceeds 1280, so x goes
    // to 0 and the width to 1280, while 100 + 600 = 700 lines fit in 720 and stay. The third row
    // fits on both axes and is left alone.
    const Case cases[] = {
        {makeWindow(1, 200, 100, 1920, 1080, 0, 0, 1920, 1080), 0, 0, 1280, 720},
        {makeWindow(1, 200, 100, 1920, 600, 0, 0, 1920, 1080), 0, 100, 1280, 600},
        {makeWindow(1, 200, 100, 1000, 600, 0, 0, 1920, 1080), 200, 100, 1000, 600},
    };
    for (const Case &c : cases) {
        // Programming changes the record it is given, so each row works on a copy.
        LayerSetting w = c.in;
        Layer_ProgramWindow(9, &w);
        EXPECT_EQ(c.x, w.cropX);
        EXPECT_EQ(c.y, w.cropY);
        EXPECT_EQ(c.w, w.cropWidth);
        EXPECT_EQ(c.h, w.cropHeight);
        EXPECT_EQ(xy(uint16_t(c.x), c.y), fpga_model_peek(LayerAddr(9, 2)));
        EXPECT_EQ(wh(c.w, c.h), fpga_model_peek(LayerAddr(9, 3)));
    }
}

TEST_F(LayerProgramTest, FormatClassesScaleTheCropIntoLayerUnitsOnly) {
    struct Case {
        const char *name;
        InputDouble input;
        int16_t cx, cy;
        uint16_t cw, ch;
        uint32_t cropPos, cropSize, bit8;
    };
    // Class 3 scales the width by 1920/4096, so 1024 becomes 480 and 2048 becomes 960, and halves
    // the height. Class 2 halves both axes and rounds down, so 1001 becomes 500 and 301 becomes
    // 150. Class 1 halves the vertical values only and sets bit 8 of register 0. Class 0 passes
    // the crop through.
    const Case cases[] = {
        {"4096x2160", {4096, 2160, 82, 3}, 0, 0, 4096, 2160, xy(0, 0), wh(1920, 1080), 0},
        {"4096x2160 offset",
         {4096, 2160, 82, 3},
         1024,
         540,
         2048,
         1080,
         xy(480, 270),
         wh(960, 540),
         0},
        {"3840x2160", {3840, 2160, 75, 2}, 0, 0, 3840, 2160, xy(0, 0), wh(1920, 1080), 0},
        {"3840x2160 offset",
         {3840, 2160, 75, 2},
         1001,
         301,
         1920,
         1080,
         xy(500, 150),
         wh(960, 540),
         0},
        {"1080i", {1920, 1080, 38, 1}, 0, 100, 1920, 980, xy(0, 50), wh(1920, 490), 0x100},
        {"1080p", {1920, 1080, 10, 0}, 10, 20, 1900, 1060, xy(10, 20), wh(1900, 1060), 0},
    };
    for (const Case &c : cases) {
        SetInput(3, c.input);
        LayerSetting w = makeWindow(3, c.cx, c.cy, c.cw, c.ch, 0, 0, 1920, 1080);
        Layer_ProgramWindow(10, &w);
        EXPECT_EQ(c.cropPos, fpga_model_peek(LayerAddr(10, 2))) << c.name;
        EXPECT_EQ(c.cropSize, fpga_model_peek(LayerAddr(10, 3))) << c.name;
        EXPECT_EQ(c.cropSize, fpga_model_peek(LayerAddr(10, 22))) << c.name;
        EXPECT_EQ(c.bit8, fpga_model_peek(LayerAddr(10, 0)) & 0x100) << c.name;
        // If the scaled numbers were written back, programming the same record a second time would
        // scale them again.
        EXPECT_EQ(c.cw, w.cropWidth) << c.name << ": the record keeps input pixels";
        EXPECT_EQ(c.ch, w.cropHeight) << c.name;
    }
}

TEST_F(LayerProgramTest, TileProgrammingHalvesWideCropsAndIgnoresTheInputFormat) {
    // Input 0 is deliberately interlaced, which would set bit 8 if a window were programmed from
    // it.
    SetInput(0, InputDouble{1920, 1080, 38, 1});
    // Presets the on bit and the interlace bit. The expected 0x001 shows that the tile call clears
    // bit 8 and leaves the on bit as it was.
    fpga_model_world_write(LayerAddr(6, 0), 0x101);
    LayerSetting w = makeWindow(0, 0, 0, 3840, 2160, 960, 0, 960, 540);
    Layer_ProgramTile(6, &w);
    // Only the width is halved, from 3840 to 1920, and the result is written back to the record.
    // The height stays at 2160.
    EXPECT_EQ(1920, w.cropWidth);
    EXPECT_EQ(wh(1920, 2160), fpga_model_peek(LayerAddr(6, 3)));
    EXPECT_EQ(0x001u, fpga_model_peek(LayerAddr(6, 0))) << "progressive";
    // Rounded down, (960 + 20) / 21 gives 46, the same value as for a progressive window of this
    // width.
    EXPECT_EQ((960u + 20) / 21, fpga_model_peek(LayerAddr(6, 31)));
}

TEST_F(LayerProgramTest, ValidationTakesTheRememberedCropAndResetsWhatDoesNotFit) {
    struct Case {
        uint16_t mx, my, mw, mh; /* remembered */
        uint8_t keepCrop;
        LayerSetting in;
        int16_t x, y;
        uint16_t w, h;
    };
    // In the first row 100 + 1900 = 2000 exceeds 1920, and in the second 100 + 1000 = 1100 exceeds
    // 1080. Either one resets the whole crop to the full picture, on both axes, unlike the
    // per-axis clamp during programming. The third row fits and is taken over. The last row has
    // keepCrop set, so the window's own crop stays and the remembered one is ignored.
    const Case cases[] = {
        {100, 0, 1900, 1080, 0, makeWindow(0, 0, 0, 1, 1, 0, 0, 1, 1), 0, 0, 1920, 1080},
        {0, 100, 1920, 1000, 0, makeWindow(0, 0, 0, 1, 1, 0, 0, 1, 1), 0, 0, 1920, 1080},
        {10, 20, 640, 360, 0, makeWindow(0, 0, 0, 1, 1, 0, 0, 1, 1), 10, 20, 640, 360},
        {10, 20, 640, 360, 1, makeWindow(0, 5, 6, 700, 400, 0, 0, 1, 1), 5, 6, 700, 400},
    };
    for (const Case &c : cases) {
        setRememberedCrop(0, c.mx, c.my, c.mw, c.mh);
        LayerSetting w = c.in;
        validateWindow(&w, c.keepCrop);
        EXPECT_EQ(c.x, w.cropX);
        EXPECT_EQ(c.y, w.cropY);
        EXPECT_EQ(c.w, w.cropWidth);
        EXPECT_EQ(c.h, w.cropHeight);
        EXPECT_EQ(1, w.on);
    }
    // Without a signal there is no picture size to check against, so the same 100 + 1900 crop that
    // was reset above is now loaded unchanged and only the on flag is cleared.
    SetInput(0, InputDouble{0, 0, 127, 0});
    setRememberedCrop(0, 100, 0, 1900, 1080);
    LayerSetting w = makeWindow(0, 0, 0, 1, 1, 0, 0, 1, 1);
    validateWindow(&w, 0);
    EXPECT_EQ(0, w.on) << "no signal";
    EXPECT_EQ(1900, w.cropWidth) << "the crop is kept";
}

TEST_F(LayerProgramTest, SourceAboveFourIsNoSignalAndNoInputRecordIsTouched) {
    // The first value past the last input, one further up, and the largest a byte can hold.
    for (uint8_t source : {5, 9, 255}) {
        UserSetting *u = GetUserSetting();
        InputPictureRecord before[INPUT_COUNT];
        memcpy(before, u->inputPicture, sizeof before);

        LayerSetting w = makeWindow(source, 1, 2, 300, 200, 0, 0, 1920, 1080);
        validateWindow(&w, 0);
        EXPECT_EQ(0, w.on) << int(source);
        EXPECT_EQ(300, w.cropWidth) << "no remembered crop for a source that is not an input";

        LayerSetting &a = GetViewSetting()->pvwLayer[0];
        // Starts from the last valid input so that the layer is really on; otherwise the
        // switch-off checked below would prove nothing.
        a = makeWindow(4, 0, 0, 1920, 1080, 0, 0, 1920, 1080);
        setRememberedCrop(4, 0, 0, 1920, 1080);
        updatePvwWindow(0, 0);
        ASSERT_EQ(1u, fpga_model_peek(LayerAddr(8, 0)) & 1);
        // Taken only now because setRememberedCrop() has just changed a record on purpose.
        memcpy(before, u->inputPicture, sizeof before);

        a.source = source;
        updatePvwWindow(0, 0);
        EXPECT_EQ(0, a.on);
        EXPECT_EQ(0u, fpga_model_peek(LayerAddr(8, 0)) & 1) << "layer switched off";
        // The update cleared the on flag. It is set again so that the apply and the PIP refresh
        // also meet a window that claims to be on with such a source.
        a.on = 1;
        Live_ApplyWindow(0, 0);
        refreshPipState();
        EXPECT_EQ(0, Live_IsWindowFullScreen(0));
        EXPECT_EQ(0u, fpga_model_peek(LayerAddr(8, 0)) & 0x100);
        // Compares all the input records byte for byte, so a stray write into any of them through
        // the source index would show.
        EXPECT_EQ(0, memcmp(before, u->inputPicture, sizeof before)) << int(source);
    }
}

TEST_F(LayerProgramTest, LostSignalSwitchesPvwLayerOffAtOnceAndPgmLayerWithAFade) {
    // Both buses show the same input, so one lost signal can be followed through the preview and
    // the programme.
    GetViewSetting()->pvwLayer[0].source = 1;
    GetUserSetting()->pgmLayer[0].source = 1;
    updatePvwWindow(0, 0);
    updatePgmWindow(0, 0);
    ASSERT_EQ(1u, fpga_model_peek(LayerAddr(8, 0)) & 1);
    ASSERT_EQ(1u, fpga_model_peek(LayerAddr(10, 0)) & 1);

    SetInput(1, InputDouble{0, 0, 127, 0});
    Mark();
    updatePvwWindow(0, 0);
    EXPECT_EQ(0, GetViewSetting()->pvwLayer[0].on);
    EXPECT_EQ(0u, fpga_model_peek(LayerAddr(8, 0)) & 1);
    // Register 10 is the layer's alpha. No write to it means the layer was cut by its on bit
    // alone.
    EXPECT_TRUE(ValuesOf(LayerAddr(8, 10)).empty()) << "no fade";
    EXPECT_EQ("clip 0 0", g_doubles.calls.front());
    EXPECT_NE(std::string::npos, Output().find("setFpgaLayerOnOff_PST window[0]=0,res=1\r\n"));

    Mark();
    updatePgmWindow(0, 0);
    EXPECT_EQ(0, GetUserSetting()->pgmLayer[0].on);
    EXPECT_EQ(0u, fpga_model_peek(LayerAddr(10, 0)) & 1);
    // The ramp goes from 253 down to 1 in steps of 3, which is 85 writes, and a final 0 makes 86.
    EXPECT_EQ(86u, ValuesOf(LayerAddr(10, 10)).size()) << "faded out";
    EXPECT_EQ("clip 1 0", g_doubles.calls.front());
}

TEST_F(LayerProgramTest, PgmInputChangeTakesTheLayerOffAirFirst) {
    GetUserSetting()->pgmLayer[1].source = 2;
    // Puts the layer on air with input 2 first, so that the second update is a change of input on
    // a visible layer.
    updatePgmWindow(1, 0);
    Mark();
    GetUserSetting()->pgmLayer[1].source = 3;
    updatePgmWindow(1, 0);
    bool crosspointSeen = false, offBeforeCrosspoint = false;
    for (const FpgaWrite &w : Writes()) {
        // Only an off write that comes before the first crosspoint write counts. The order matters
        // because switching the input of a layer that is still on would show the change on the
        // programme.
        if (w.addr == LayerAddr(11, 0) && !(w.value & 1) && !crosspointSeen)
            offBeforeCrosspoint = true;
        if (w.addr == 0x00C) crosspointSeen = true;
    }
    EXPECT_TRUE(offBeforeCrosspoint);
    // The single 256 is the opaque value written when the layer comes back on; a fade would leave
    // a whole ramp here.
    EXPECT_TRUE(ValuesOf(LayerAddr(11, 10)) == std::vector<uint32_t>{256}) << "no fade";
    // Bits 12 to 15 are the crosspoint field of layer 11, which carries programme window B here.
    EXPECT_EQ(3u, (fpga_model_peek(0x00C) >> 12) & 0xF);
    // The mask covers the on bit and the hold bit, so 1 means on with the source change released.
    EXPECT_EQ(1u, fpga_model_peek(LayerAddr(11, 0)) & 3);
}

TEST_F(LayerProgramTest, ReapplyProgramsWithoutSwitching) {
    LayerSetting &a = GetViewSetting()->pvwLayer[0];
    a.source = 0;
    a.on = 1;
    setRememberedCrop(0, 0, 0, 960, 540);
    // Called before the reapply so that the ViewStored() check at the end can be credited to it.
    StaleStoredView();
    reapplyBusWindow(0, 0);
    // The remembered crop is loaded into the window, as in an update, but the layer's on bit stays
    // 0 although the window is marked on.
    EXPECT_EQ(960, a.cropWidth);
    EXPECT_EQ(wh(960, 540), fpga_model_peek(LayerAddr(8, 3)));
    EXPECT_EQ(0u, fpga_model_peek(LayerAddr(8, 0)) & 1);
    EXPECT_TRUE(ViewStored());
}

TEST_F(LayerProgramTest, ApplyWindowFollowsPreviewOrDirectMode) {
    UserSetting *u = GetUserSetting();
    LayerSetting &a = GetViewSetting()->pvwLayer[0];
    a = makeWindow(2, 8, 4, 1280, 720, 0, 0, 1920, 1080);

    u->previewMode = 1;
    StaleStoredView();
    Live_ApplyWindow(0, 0);
    EXPECT_EQ(wh(1280, 720), fpga_model_peek(LayerAddr(8, 3)));
    // In preview mode the programme's layer 10 must stay untouched, so its crop size still reads
    // 0.
    EXPECT_EQ(0u, fpga_model_peek(LayerAddr(10, 3)));
    EXPECT_TRUE(ViewStored());
    EXPECT_EQ((std::vector<std::string>{"clip 0 0"}), g_doubles.calls);
    // The window's crop, not an older remembered one, becomes the remembered crop of input 2.
    const uint16_t expected[4] = {8, 4, 1280, 720};
    EXPECT_EQ(0, memcmp(expected, u->inputPicture[2].crop, sizeof expected));

    Mark();
    u->previewMode = 0;
    a.cropWidth = 640;
    Live_ApplyWindow(0, 0);
    // In direct mode the whole preview record is copied, and only the programme's layer is
    // programmed with the new width. Layer 8 keeps 1280 from the first apply.
    EXPECT_EQ(0, memcmp(&a, &u->pgmLayer[0], sizeof a)) << "the programme bus got the preview";
    EXPECT_EQ(wh(640, 720), fpga_model_peek(LayerAddr(10, 3)));
    EXPECT_EQ(wh(1280, 720), fpga_model_peek(LayerAddr(8, 3)));
    EXPECT_TRUE(CalledWith("clip 1 0"));
    EXPECT_EQ(640, u->inputPicture[2].crop[2]);
}

TEST_F(LayerProgramTest, SetPvwWindowOnTakesTheLowBit) {
    StaleStoredView();
    // Only bit 0 of the argument counts: 3 switches the window on, and 2 further down switches it
    // off although it is not zero.
    Live_SetPvwWindowOn(1, 3, 0);
    EXPECT_EQ(1, GetViewSetting()->pvwLayer[1].on);
    EXPECT_EQ(1u, fpga_model_peek(LayerAddr(9, 0)) & 1);
    EXPECT_TRUE(ViewStored());
    EXPECT_TRUE(Audio_IsDirty());
    EXPECT_TRUE(g_doubles.calls.empty()) << "switched on: no background clip";
    Live_SetPvwWindowOn(1, 2, 0);
    EXPECT_EQ(0, GetViewSetting()->pvwLayer[1].on);
    EXPECT_EQ(0u, fpga_model_peek(LayerAddr(9, 0)) & 1);
}

TEST_F(LayerProgramTest, PickShownWindowFollowsThePvwPipMode) {
    struct Case {
        uint8_t pip, preferred, expected;
    };
    // Mode 16 always gives window 0 and 17 always gives window 1, whatever is preferred. Modes 18,
    // 19, 12 and 5 give the preferred window if it is 0 or 1, and a preference of 3 falls back to
    // 0. Mode 0 gives window 0 even when 1 is preferred.
    const Case cases[] = {
        {16, 1, 0}, {19, 1, 1}, {16, 0, 0}, {17, 0, 1}, {18, 1, 1}, {17, 2, 1},
        {16, 5, 0}, {19, 3, 0}, {0, 1, 0},  {12, 1, 1}, {5, 0, 0},
    };
    for (const Case &c : cases) {
        GetViewSetting()->pvwMix.pipMode = c.pip;
        EXPECT_EQ(c.expected, Live_PickShownWindow(c.preferred))
            << "pip " << int(c.pip) << " preferred " << int(c.preferred);
    }
}

TEST_F(LayerProgramTest, SelectedLayerReportGoesToBothListenersAndCancelsTheTimer) {
    GetViewSetting()->selectedLayer = 1;
    EXPECT_EQ(1, Live_IsLayerSelected(1));
    EXPECT_EQ(0, Live_IsLayerSelected(0));
    // The selection belongs to the preview; the programme query answers 0 for the same layer.
    EXPECT_EQ(0, Live_GetPgmLayerSelected(1));

    // Armed first so that the direct report has something to cancel. Left running, the timer would
    // send a second notice later.
    Timer_Start(reportLayerSelectedTimer, 50);
    report_layer_selected(4);
    EXPECT_FALSE(Timer_IsArmed(reportLayerSelectedTimer));
    // The notice carries the argument 4, not the stored selection, which is still 1.
    EXPECT_EQ((std::vector<std::string>{"notify 3 117 27 0 4 0"}), Notices());
    EXPECT_NE(std::string::npos, Output().find("--report_layer_selected =4\r\n"));

    Mark();
    // The timer has no argument to pass on, so it reports the stored selection, here 7.
    GetViewSetting()->selectedLayer = 7;
    Timer_Start(reportLayerSelectedTimer, 50);
    Sys_DelayMs(50);
    Timer_Poll();
    EXPECT_EQ((std::vector<std::string>{"notify 3 117 27 0 7 0"}), Notices());
}
