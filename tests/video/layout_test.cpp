/*
 * Layouts: PIP preset rectangles at two output sizes, codes without a
 * preset, preset detection, layout and media-layout commands, the feathered
 * split registers, the quad layout, and the bus exchange and copy after a
 * take.
 */
#include "tests/video/engine_fixture.h"

#include "core/fpga_regs.h"
#include "core/settings.h"
#include "video/layers.h"
#include "video/layout.h"
#include "video/windows.h"

#include <cstring>
#include <gtest/gtest.h>

// Drives the layout code with settings written by hand, then checks the same settings, the layer
// registers of the FPGA model, the log text and the calls recorded by the test doubles. The small
// helpers below turn a layer's output fields into a LayoutRect and back, so a whole rectangle is
// compared at once. The tests write straight into the live preview and programme settings, so a
// table-driven test must put back what the previous case changed. Mark() separates the steps of a
// test: the write and call lists checked after it hold just what came later.
class LayoutTest : public EngineTest {};

// EXPECT_EQ on rectangles needs this comparison, and the stream operator below makes a failure
// print the four numbers.
static bool operator==(const LayoutRect &a, const LayoutRect &b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
static std::ostream &operator<<(std::ostream &o, const LayoutRect &r) {
    return o << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

// Only the output side of the layer is taken; the crop fields are checked separately where they
// matter.
static LayoutRect outputOf(const LayerSetting &w) {
    return {w.posX, w.posY, w.width, w.height};
}
static void setOutput(LayerSetting &w, LayoutRect r) {
    w.posX = r.x, w.posY = r.y, w.width = r.w, w.height = r.h;
}
// Returns a reference into the live settings, so an assignment through it changes what the engine
// reads next.
static LayerSetting &pvw(int w) {
    return GetViewSetting()->pvwLayer[w];
}
/* Layout byte of selection id 0..5 (MixSetting +50). */
static uint8_t layoutByte(const MixSetting &m, int sel) {
    // Reads by raw offset, so a field added or resized ahead of byte 50 in MixSetting shifts what
    // this returns. For example, sel 3 reads byte 53.
    return reinterpret_cast<const uint8_t *>(&m)[50 + sel];
}

TEST_F(LayoutTest, PipPresetRectanglesAtTwoOutputSizes) {
    // In presets 1 to 4 window B is half the output in each direction and keeps a margin of 60 at
    // both sizes: at 1920 the right-hand x is 1920 - 960 - 60 = 900, at 1280 it is 1280 - 640 - 60
    // = 580. Preset 5 centres B: (1920 - 960) / 2 = 480.
    struct Case {
        uint16_t W, H;
        uint8_t code;
        LayoutRect a, b;
    };
    const LayoutRect full1080{0, 0, 1920, 1080}, full720{0, 0, 1280, 720};
    // The 1280x720 rows of presets 6 and 7 equal the 1920x1080 rows times 2/3 with the fraction
    // dropped: 40 gives 26, 980 gives 653, 286 gives 190 and 506 gives 337. Rounding to nearest
    // would fail them.
    const Case cases[] = {
        {1920, 1080, 1, full1080, {60, 60, 960, 540}},
        {1920, 1080, 2, full1080, {900, 60, 960, 540}},
        {1920, 1080, 3, full1080, {60, 480, 960, 540}},
        {1920, 1080, 4, full1080, {900, 480, 960, 540}},
        {1920, 1080, 5, full1080, {480, 270, 960, 540}},
        {1920, 1080, 6, {40, 286, 900, 506}, {980, 286, 900, 506}},
        {1920, 1080, 7, {980, 286, 900, 506}, {40, 286, 900, 506}},
        {1920, 1080, 8, full1080, {0, 270, 960, 540}},
        {1920, 1080, 9, full1080, {960, 270, 960, 540}},
        {1280, 720, 1, full720, {60, 60, 640, 360}},
        {1280, 720, 2, full720, {580, 60, 640, 360}},
        {1280, 720, 3, full720, {60, 300, 640, 360}},
        {1280, 720, 4, full720, {580, 300, 640, 360}},
        {1280, 720, 5, full720, {320, 180, 640, 360}},
        {1280, 720, 6, {26, 190, 600, 337}, {653, 190, 600, 337}},
        {1280, 720, 7, {653, 190, 600, 337}, {26, 190, 600, 337}},
        {1280, 720, 8, full720, {0, 180, 640, 360}},
        {1280, 720, 9, full720, {640, 180, 640, 360}},
    };
    for (const Case &c : cases) {
        SetOutputSize(c.W, c.H);
        // Both windows start off, so the on flags checked below must come from the preset.
        pvw(0).on = pvw(1).on = 0;
        applyPipPreset(c.code);
        EXPECT_EQ(c.a, outputOf(pvw(0))) << c.W << " preset " << int(c.code);
        EXPECT_EQ(c.b, outputOf(pvw(1))) << c.W << " preset " << int(c.code);
        EXPECT_EQ(1, pvw(0).on);
        EXPECT_EQ(1, pvw(1).on);
        // Presets 7 to 9 are left out because detection does not search for their rectangles;
        // PresetDetection covers them.
        if (c.code <= 6) {
            EXPECT_EQ(c.code, checkLayerPipMode(PIP_BOTH)) << "detected again";
        }
    }
}

// Codes 16 to 19 mean A only, B only, both and neither. Code 0 acts like 16, and the other codes
// tried here, such as 10 and 255, act like 18.
TEST_F(LayoutTest, CodesWithoutAPresetSetOnFlagsOnlyAndAgreeWithTheShownTest) {
    struct Case {
        uint8_t code, aOn, bOn, fromFlags;
    };
    const Case cases[] = {{0, 1, 0, 16},  {16, 1, 0, 16}, {17, 0, 1, 17},
                          {18, 1, 1, 18}, {19, 0, 0, 19}, {10, 1, 1, 18},
                          {15, 1, 1, 18}, {20, 1, 1, 18}, {255, 1, 1, 18}};
    // Odd little rectangles that no preset produces, so a code that moved a window would show up.
    const LayoutRect a{11, 12, 13, 14}, b{21, 22, 23, 24};
    for (const Case &c : cases) {
        setOutput(pvw(0), a);
        setOutput(pvw(1), b);
        // 9 is neither of the two valid results, so a flag that was not written fails the check as
        // well.
        pvw(0).on = pvw(1).on = 9;
        applyPipPreset(c.code);
        EXPECT_EQ(a, outputOf(pvw(0))) << int(c.code);
        EXPECT_EQ(b, outputOf(pvw(1))) << int(c.code);
        EXPECT_EQ(c.aOn, pvw(0).on) << int(c.code);
        EXPECT_EQ(c.bOn, pvw(1).on) << int(c.code);
        // The preview and the programme get the same code, so both buses must give the same answer
        // below.
        GetViewSetting()->pvwMix.pipMode = c.code;
        GetUserSetting()->pgmMix.pipMode = c.code;
        for (uint8_t bus : {0, 1}) {
            EXPECT_EQ(c.aOn, Live_IsWindowInPipMode(bus, 0)) << int(c.code);
            // Window 3 is odd and therefore answers for window B.
            EXPECT_EQ(c.bOn, Live_IsWindowInPipMode(bus, 3)) << int(c.code) << ": w mod 2";
        }
        // Bit 0 is A and bit 1 is B: 1 gives 16, 2 gives 17, 3 gives 18 and 0 gives 19. The way
        // back is not exact, since code 0 returns as 16 and code 10 as 18.
        EXPECT_EQ(c.fromFlags, Live_PipModeFromFlags(uint8_t(c.aOn | c.bOn << 1)));
    }
}

TEST_F(LayoutTest, PresetDetection) {
    // The result depends on the stored mode as well as on the rectangles. The rectangles of preset
    // 1 are found from 18, kept from 1, but turn into 18 when 2 was stored: a preset that stopped
    // matching falls back to the free layout and is not searched again in the same call. Stored 7,
    // 9 and 16 stay as they are.
    struct Case {
        const char *name;
        LayoutRect a, b;
        uint8_t stored, detected;
    };
    const LayoutRect full{0, 0, 1920, 1080};
    const Case cases[] = {
        {"hand-made preset 1", full, {60, 60, 960, 540}, 18, 1},
        {"preset 1 kept", full, {60, 60, 960, 540}, 1, 1},
        {"preset 2 no longer matches", full, {60, 60, 960, 540}, 2, 18},
        {"preset 4 found", full, {900, 480, 960, 540}, 18, 4},
        {"preset 6 found", {40, 286, 900, 506}, {980, 286, 900, 506}, 18, 6},
        {"preset 7 is never detected", {40, 286, 900, 506}, {980, 286, 900, 506}, 7, 7},
        {"preset 7 stays when moved", {1, 2, 3, 4}, {5, 6, 7, 8}, 7, 7},
        {"preset 9 stays", full, {960, 270, 960, 540}, 9, 9},
        {"preset 8 rectangles are not searched", full, {0, 270, 960, 540}, 18, 18},
        {"free layout", {0, 0, 960, 1080}, {960, 0, 960, 1080}, 18, 18},
        {"A only", full, {60, 60, 960, 540}, 16, 16},
    };
    for (const Case &c : cases) {
        setOutput(pvw(0), c.a);
        setOutput(pvw(1), c.b);
        GetViewSetting()->pvwMix.pipMode = c.stored;
        // Rewrites the stored mode in place, so each case has to set pipMode again first.
        updateCurPipMode();
        EXPECT_EQ(c.detected, GetViewSetting()->pvwMix.pipMode) << c.name;
        EXPECT_EQ(c.detected, Live_GetCurPipMode()) << c.name;
    }
    // The log prints the mode in hex: 0x1 is preset 1, 0x12 is 18, the free layout.
    EXPECT_NE(std::string::npos, Output().find("-----mode_temp=0x1\r\n"));
    EXPECT_NE(std::string::npos, Output().find("-----mode_temp=0x12\r\n"));
}

TEST_F(LayoutTest, FullScreenFlagsNeedTheWholeOutputAndTheWholeInput) {
    // Input 2 is given a size different from the output, so the crop taken from the input cannot
    // be confused with the output rectangle.
    SetInput(2, InputDouble{1280, 720, 2, 0});
    pvw(0).source = 2;
    Live_SetWindowFullScreen(0, 0, 0, nullptr);
    EXPECT_EQ((LayoutRect{0, 0, 1920, 1080}), outputOf(pvw(0)));
    EXPECT_EQ(1280, pvw(0).cropWidth);
    EXPECT_EQ(720, pvw(0).cropHeight);
    // Window 1 covers the whole output and still does not count as full screen: the output
    // rectangle alone is not enough.
    pvw(1).source = 7;
    setOutput(pvw(1), {0, 0, 1920, 1080});
    refreshPipState();
    EXPECT_EQ(1, Live_IsWindowFullScreen(0));
    EXPECT_EQ(0, Live_IsWindowFullScreen(1));
    // An index past the two windows answers 0.
    EXPECT_EQ(0, Live_IsWindowFullScreen(2));

    // A crop that starts 4 pixels in no longer shows the whole input, although the output
    // rectangle is unchanged. The flags are refreshed before they are read again.
    pvw(0).cropX = 4;
    refreshPipState();
    EXPECT_EQ(0, Live_IsWindowFullScreen(0));

    // With an input size of 0x0 there is nothing to take a crop size from: the crop origin goes
    // back to 0 while the width keeps its 640.
    SetInput(2, InputDouble{0, 0, 127, 0});
    pvw(0).cropX = 4, pvw(0).cropY = 5, pvw(0).cropWidth = 640;
    Live_SetWindowFullScreen(0, 0, 1, nullptr);
    EXPECT_EQ(0, pvw(0).cropX);
    EXPECT_EQ(0, pvw(0).cropY);
    EXPECT_EQ(640, pvw(0).cropWidth) << "no signal: the crop size stays";
}

TEST_F(LayoutTest, PerWindowPresetRectangles) {
    SetOutputSize(1920, 1080);
    // Presets 0 to 4 are a sixth of the output, 320x180, in the corners with a margin of 60 and in
    // the centre: 1920 - 320 - 60 = 1540, 1080 - 180 - 60 = 840, (1920 - 320) / 2 = 800. Presets 7
    // and 8 are the left and right halves at half height; 5, 6 and 9 give the full output.
    const LayoutRect expected[] = {
        {60, 60, 320, 180},   {1540, 60, 320, 180}, {60, 840, 320, 180}, {1540, 840, 320, 180},
        {800, 450, 320, 180}, {0, 0, 1920, 1080},   {0, 0, 1920, 1080},  {0, 270, 960, 540},
        {960, 270, 960, 540}, {0, 0, 1920, 1080}};
    for (uint8_t p = 0; p < 10; p++) EXPECT_EQ(expected[p], getPresetRect(p)) << int(p);
}

TEST_F(LayoutTest, SideBySideFromAOnlyGoesThroughThePipEntry) {
    // With A only shown, side by side needs B as well, so the layout asks the PIP entry for mode
    // 18 before both windows can appear.
    GetViewSetting()->pvwMix.pipMode = 16;
    Live_SetLayout(0, 6);
    EXPECT_EQ((std::vector<int>{18}), PipRequests());
    EXPECT_EQ((LayoutRect{0, 270, 960, 540}), outputOf(pvw(0)));
    EXPECT_EQ((LayoutRect{960, 270, 960, 540}), outputOf(pvw(1)));
    EXPECT_EQ(1, pvw(0).on);
    EXPECT_EQ(1, pvw(1).on);
    // Layout mode 6 is not PIP preset 6: it places two 960x540 windows edge to edge, whereas the
    // preset uses 900x506 with gaps. Detection therefore leaves the mode at PIP_BOTH.
    EXPECT_EQ(PIP_BOTH, GetViewSetting()->pvwMix.pipMode) << "no preset has these rectangles";
    /* The PIP entry applies the preview: both layers get their places. */
    EXPECT_EQ((std::vector<uint32_t>{0u << 16 | 270}), ValuesOf(LayerAddr(8, FPGA_LAYER_OUT_POS)));
    // The position register holds x in the upper half and y in the lower, here 960 and 270 for
    // window B on layer 9.
    EXPECT_EQ((std::vector<uint32_t>{960u << 16 | 270}),
              ValuesOf(LayerAddr(9, FPGA_LAYER_OUT_POS)));
    EXPECT_NE(std::string::npos, Output().find("layout mode=6,sel layer=0\r\n"));
}

TEST_F(LayoutTest, LayoutInAFreeLayoutAppliesTheWindowsDirectly) {
    // Both windows are already shown, so no PIP request is needed and the layer registers are
    // written directly.
    GetViewSetting()->pvwMix.pipMode = 18;
    Live_SetLayout(1, 6);
    EXPECT_TRUE(PipRequests().empty());
    EXPECT_FALSE(ValuesOf(LayerAddr(8, 4)).empty());
    EXPECT_FALSE(ValuesOf(LayerAddr(9, 4)).empty());
    // Side by side concerns both windows, so both layout bytes become 6 although only window 1 was
    // named.
    EXPECT_EQ(6, GetViewSetting()->pvwMix.layout[0]);
    EXPECT_EQ(6, GetViewSetting()->pvwMix.layout[1]);

    Mark();
    // A single-window layout touches its own window: layer 9 is written, layer 8 is not, and only
    // byte 1 changes.
    Live_SetLayout(1, 3);
    EXPECT_EQ((LayoutRect{1540, 840, 320, 180}), outputOf(pvw(1)));
    EXPECT_EQ(3, GetViewSetting()->pvwMix.layout[1]);
    EXPECT_FALSE(ValuesOf(LayerAddr(9, 4)).empty());
    EXPECT_TRUE(ValuesOf(LayerAddr(8, 4)).empty());
}

TEST_F(LayoutTest, LayoutWithNothingShownShowsWindowA) {
    // Mode 19 shows neither window. The layout asked for window 1 then lands on window A, which is
    // turned on through mode 16 and becomes the selected layer.
    GetViewSetting()->pvwMix.pipMode = 19;
    GetViewSetting()->selectedLayer = 1;
    Live_SetLayout(1, 2);
    EXPECT_EQ((std::vector<int>{16}), PipRequests());
    EXPECT_EQ((LayoutRect{60, 840, 320, 180}), outputOf(pvw(0)));
    EXPECT_EQ(0, GetViewSetting()->selectedLayer);
}

TEST_F(LayoutTest, MediaLayoutPositions) {
    // The plane keeps its size and moves to a corner 60 from the edges or to the centre: 1920 -
    // 200 - 60 = 1660, 1080 - 100 - 60 = 920, (1920 - 200) / 2 = 860. Where the margin does not
    // fit, the free room replaces it: 1900x1050 leaves 20 and 30. A plane larger than the output
    // in one direction, such as 100x1200, gets the whole output rectangle.
    struct Case {
        uint8_t mode;
        LayoutRect plane, expected;
    };
    const Case cases[] = {
        {3, {5, 5, 200, 100}, {1660, 920, 200, 100}},
        {0, {5, 5, 200, 100}, {60, 60, 200, 100}},
        {1, {5, 5, 200, 100}, {1660, 60, 200, 100}},
        {2, {5, 5, 200, 100}, {60, 920, 200, 100}},
        {4, {5, 5, 200, 100}, {860, 490, 200, 100}},
        {1, {5, 5, 1900, 1050}, {20, 30, 1900, 1050}},
        {3, {5, 5, 1900, 1050}, {20, 30, 1900, 1050}},
        {2, {7, 7, 1920, 1080}, {0, 0, 1920, 1080}},
        {0, {7, 7, 100, 1200}, {0, 0, 1920, 1080}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, computeMediaRect(c.mode, c.plane, 1920, 1080))
            << "mode " << int(c.mode) << " plane " << c.plane;
}

TEST_F(LayoutTest, MediaLayoutOnlyMovesPlanesThatAreOn) {
    // The doubles report a 200x100 plane that is still off, so the first call must neither move it
    // nor store the mode.
    g_doubles.mediaW = 200, g_doubles.mediaH = 100;
    Live_SetLayout(3, 3); /* PVW logo */
    EXPECT_TRUE(g_doubles.calls.empty());
    EXPECT_EQ(9, layoutByte(GetViewSetting()->pvwMix, 3)) << "factory value kept";

    g_doubles.mediaEnabled = 1;
    Live_SetLayout(3, 3);
    // The call lists bus, plane type, x and y; 1660 and 920 are the bottom right corner for a
    // 200x100 plane.
    EXPECT_EQ((std::vector<std::string>{"position 0 0 1660 920"}), g_doubles.calls);
    EXPECT_EQ(3, layoutByte(GetViewSetting()->pvwMix, 3));
    EXPECT_EQ(9, layoutByte(GetUserSetting()->pgmMix, 3)) << "preview mode";
    EXPECT_NE(std::string::npos, Output().find("media layout ch=0,type=0\r\n"));

    Mark();
    GetUserSetting()->previewMode = 0;
    // Selection 8 names the programme, yet in direct mode the move goes to bus 0 and the mode is
    // stored in both mixes, in byte 2, the background's.
    Live_SetLayout(8, 4); /* PGM background in direct mode */
    EXPECT_EQ((std::vector<std::string>{"position 0 2 860 490"}), g_doubles.calls);
    EXPECT_EQ(4, layoutByte(GetUserSetting()->pgmMix, 2));
    EXPECT_EQ(4, layoutByte(GetViewSetting()->pvwMix, 2)) << "direct mode";

    Mark();
    // Both calls must leave no trace: the first is refused for its plane, the second for its mode,
    // although that background is a valid target.
    Live_SetLayout(5, 1); /* text: no media layout */
    Live_SetLayout(2, 5); /* mode above 4 */
    EXPECT_TRUE(g_doubles.calls.empty());
}

TEST_F(LayoutTest, FeatherRegisters) {
    // The low half of reg6 is 2^18 divided by the width: 262144 / 700 = 374. Width 3 gives 87381,
    // which does not fit in 16 bits and wraps to 21845, and width 0 gives 0 instead of a division.
    // Any direction other than 0 adds bit 30. In reg7 the lower half is the start, position times
    // output width / 64, so 30 * 30 = 900 at 1920 and 50 * 20 = 1000 at 1280; the upper half is
    // the start plus the width.
    struct Case {
        uint8_t direction;
        uint16_t width, position, W, H;
        uint32_t reg6, reg7;
    };
    const Case cases[] = {
        {0, 700, 30, 1920, 1080, 0x80000000u + 374, 1600u << 16 | 900},
        {1, 700, 30, 1920, 1080, 0xC0000000u + 374, 1600u << 16 | 900},
        {0, 0, 30, 1920, 1080, 0x80000000u, 900u << 16 | 900},
        {0, 3, 100, 1920, 1080, 0x80000000u + (87381 & 0xFFFF), 3003u << 16 | 3000},
        {2, 700, 50, 1280, 720, 0xC0000000u + 374, 1700u << 16 | 1000},
    };
    for (const Case &c : cases) {
        SetOutputSize(c.W, c.H);
        MixSetting &mix = GetViewSetting()->pvwMix;
        mix.splitDirection = c.direction, mix.splitWidth = c.width;
        mix.splitPos[0] = c.position;
        Mark();
        setFeatherRegs(0);
        // One call writes exactly the two registers, both on window B's layer.
        EXPECT_EQ(2u, Writes().size());
        EXPECT_EQ(c.reg6, fpga_model_peek(LayerAddr(9, 6))) << c.width;
        EXPECT_EQ(c.reg7, fpga_model_peek(LayerAddr(9, 7))) << c.width;
    }
    // The same numbers in hex: 0x2bc is 700, 0x384 is 900, 0x640 is 1600 and 0x176 is 374.
    // Direction 0 logs with the prefixes 33 and 44, direction 1 with 11 and 22.
    EXPECT_NE(std::string::npos, Output().find("feather width=0x2bc,pos1=0x384,pos2=0x640\r\n"
                                               "33feather reg=0x906,reg_data=0x80000176\r\n"
                                               "44feather reg=0x907,reg_data=0x6400384\r\n"));
    EXPECT_NE(std::string::npos, Output().find("11feather reg=0x906,reg_data=0xc0000176\r\n"
                                               "22feather reg=0x907,reg_data=0x6400384\r\n"));

    setFeatherRegs(1);
    EXPECT_EQ(0xC0000000u + 374, fpga_model_peek(LayerAddr(11, 6))) << "PGM window B";
    // The transition exchanges the layers of the two buses, so the same call for bus 0 now reaches
    // layer 11 instead of 9.
    RunTransition();
    setFeatherRegs(0);
    EXPECT_EQ(1700u << 16 | 1000, fpga_model_peek(LayerAddr(11, 7))) << "PVW window B now";
}

TEST_F(LayoutTest, FeatherOnAndItsSettersFollowPreviewOrDirectMode) {
    MixSetting &mix = GetViewSetting()->pvwMix;
    // Starting from mode 0 shows that turning the feather on also brings up both windows, full
    // screen and in mode 18. The split needs them stacked on the same area.
    mix.pipMode = 0;
    Live_SetFeatherOn(1);
    EXPECT_EQ(1, mix.splitOn);
    EXPECT_EQ(1, mix.pipOn);
    EXPECT_EQ(18, mix.pipMode);
    EXPECT_EQ((LayoutRect{0, 0, 1920, 1080}), outputOf(pvw(0)));
    EXPECT_EQ((LayoutRect{0, 0, 1920, 1080}), outputOf(pvw(1)));
    EXPECT_EQ(1, pvw(0).on & pvw(1).on);
    // No width was set in this test; 374 comes from the default of 700.
    EXPECT_EQ(0x80000000u + 374, fpga_model_peek(LayerAddr(9, 6)));
    EXPECT_EQ((std::vector<std::string>{"apply"}), Takes()) << "the preview applied";

    Mark();
    // Both stored positions move together. The start is 40 * 30 = 1200 and the end lies 700
    // further.
    Live_SetFeatherPosition(40);
    EXPECT_EQ(40, mix.splitPos[0]);
    EXPECT_EQ(40, mix.splitPos[1]);
    EXPECT_EQ(40, Live_GetFeatherPosition());
    EXPECT_EQ((1200u + 700) << 16 | 1200, fpga_model_peek(LayerAddr(9, 7)));

    Mark();
    // From here the setters work in direct mode: the width also reaches the programme's mix and
    // its layer 11, with 262144 / 1000 = 262.
    GetUserSetting()->previewMode = 0;
    Live_SetFeatherWidth(1000);
    EXPECT_EQ(1000, GetUserSetting()->pgmMix.splitWidth) << "copied to the programme";
    EXPECT_EQ(0x80000000u + 262, fpga_model_peek(LayerAddr(11, 6)));
    EXPECT_EQ(1000, Live_GetFeatherWidth());

    Mark();
    Live_SetFeatherOn(0);
    // Turning the split off clears the whole control register, including the top bit.
    EXPECT_EQ(0u, fpga_model_peek(LayerAddr(9, 6)));
    EXPECT_EQ((std::vector<std::string>{"apply", "take 1000"}), Takes())
        << "applied, then taken in direct mode";

    Mark();
    Live_SetFeatherDirection(1);
    EXPECT_TRUE(Writes().empty()) << "split off: stored only";
    EXPECT_EQ(1, Live_GetFeatherDirection());
}

TEST_F(LayoutTest, QuadLayoutTakesTheTopHalfAndPreviewsTheBottomHalf) {
    // Starts with A only, so the on flags checked at the end must come from the quad layout. The
    // take has to fall between the two applies, because it hands the top pair to the programme
    // before the preview is filled with the bottom pair.
    GetViewSetting()->pvwMix.pipMode = 16;
    Live_SetQuadLayout();
    EXPECT_EQ((std::vector<std::string>{"apply", "take 5", "apply"}), Takes())
        << "the top half applied and taken at once, the bottom half applied";
    EXPECT_EQ((LayoutRect{0, 540, 960, 540}), outputOf(pvw(0)));
    EXPECT_EQ((LayoutRect{960, 540, 960, 540}), outputOf(pvw(1)));
    EXPECT_EQ(1, pvw(0).on & pvw(1).on);
}

TEST_F(LayoutTest, PipModeAppliesThePreviewAndInDirectModeTakes) {
    applyPipMode(3);
    EXPECT_EQ((std::vector<std::string>{"apply"}), Takes());
    Mark();
    GetUserSetting()->previewMode = 0;
    applyPipMode(3);
    EXPECT_EQ((std::vector<std::string>{"apply", "take 5"}), Takes());
    // back() on an empty list is undefined, so the test stops here if no call was recorded.
    ASSERT_FALSE(g_doubles.calls.empty());
    EXPECT_EQ("clip 0 1", g_doubles.calls.back()) << "the background clipped after the take";
}

/* Distinct contents for the two buses. */
static void fillBuses() {
    // The upper digit of the fill byte names the bus and the lower one the block, so any mix-up
    // between the four blocks is visible. The single fields are set afterwards because they have
    // to differ between the buses too.
    ViewSetting *v = GetViewSetting();
    UserSetting *u = GetUserSetting();
    memset(v->pvwLayer, 0x11, sizeof v->pvwLayer);
    memset(&v->pvwMix, 0x12, sizeof v->pvwMix);
    memset(u->pgmLayer, 0x21, sizeof u->pgmLayer);
    memset(&u->pgmMix, 0x22, sizeof u->pgmMix);
    v->selectedLayer = 1;
    u->pgmSelectedLayer = 4;
    u->currentView = 3;
    u->otherView = 7;
}

static bool allBytes(const void *p, size_t n, uint8_t b) {
    // Compares raw bytes, padding included, which works because fillBuses sets whole blocks with
    // memset.
    for (size_t i = 0; i < n; i++)
        if (static_cast<const uint8_t *>(p)[i] != b) return false;
    return true;
}

TEST_F(LayoutTest, FinishTakeSwapsInPreviewModeAndCopiesInDirectMode) {
    ViewSetting *v = GetViewSetting();
    UserSetting *u = GetUserSetting();
    // In preview mode the buses trade contents, so 0x21 and 0x22 arrive in the preview. In direct
    // mode the preview stays and is copied over the programme, so both hold 0x11 and 0x12, and the
    // views do not change. The media indexes are swapped either way; only the clip is swapped or
    // copied.
    struct Case {
        uint8_t previewMode;
        uint8_t pvwWindows, pvwMixByte, pgmWindows, pgmMixByte;
        uint8_t pvwSel, pgmSel, current, other;
        std::vector<std::string> mediaCalls;
    };
    const Case cases[] = {
        {1, 0x21, 0x22, 0x11, 0x12, 4, 1, 7, 3, {"swap indexes", "swap clip"}},
        {0, 0x11, 0x12, 0x11, 0x12, 1, 1, 3, 7, {"swap indexes", "copy clip"}},
    };
    for (const Case &c : cases) {
        // finishTake changes both buses, so every case starts from a fresh fill. previewMode is
        // set after it.
        fillBuses();
        u->previewMode = c.previewMode;
        // The transition runs before Mark(), which keeps its register writes out of the final
        // check that finishTake writes nothing but borders.
        RunTransition();
        Mark();
        // Makes the stored view out of date, so ViewStored() can only pass if finishTake stores it
        // again.
        StaleStoredView();
        finishTake();
        const char *mode = c.previewMode ? "preview mode" : "direct mode";
        EXPECT_TRUE(allBytes(v->pvwLayer, sizeof v->pvwLayer, c.pvwWindows)) << mode;
        EXPECT_TRUE(allBytes(&v->pvwMix, sizeof v->pvwMix, c.pvwMixByte)) << mode;
        EXPECT_TRUE(allBytes(u->pgmLayer, sizeof u->pgmLayer, c.pgmWindows)) << mode;
        EXPECT_TRUE(allBytes(&u->pgmMix, sizeof u->pgmMix, c.pgmMixByte)) << mode;
        EXPECT_EQ(c.pvwSel, v->selectedLayer) << mode;
        EXPECT_EQ(c.pgmSel, u->pgmSelectedLayer) << mode;
        EXPECT_EQ(c.current, u->currentView) << mode;
        EXPECT_EQ(c.other, u->otherView) << mode;
        EXPECT_EQ(c.mediaCalls, g_doubles.calls) << mode;
        EXPECT_TRUE(ViewStored()) << mode;
        EXPECT_TRUE(BordersRedrawn()) << mode;
        EXPECT_EQ((fpga_model_peek(0x011) >> 1) & 1, u->pingPong) << "mirror follows the FPGA";
        EXPECT_TRUE(WritesBesideBorders().empty()) << mode;
    }
}
