/*
 * The background plane: which window it is clipped to, when the clip is
 * written, and the background picture window with its capture.
 */
#include "tests/video/media_fixture.h"

#include "core/fpga_regs.h"
#include "core/settings.h"
#include "video/media_background.h"
#include "video/media_picture.h"
#include "video/keys.h"
#include "video/media_planes.h"
#include "video/pvw_pgm.h"

// Checks how the background plane is cut to a window: first the pure choice of the window, then
// the register writes, then the paths that cause them. Windows are set up in the settings, while
// the layer enables are set in the FPGA model, and a clip is written only if both agree that the
// window shows. The last clip is remembered per bus, so the order of calls in a test matters: a
// repeated clip writes nothing unless it is forced or the background was off in between. The
// preview's background is layer 13, the programme's layer 15.
class MediaBackgroundTest : public MediaTest {
  protected:
    // Bus 0 is the preview and any other value the programme.
    LayerSetting &Window(uint8_t bus, uint8_t w) {
        return bus ? GetUserSetting()->pgmLayer[w] : GetViewSetting()->pvwLayer[w];
    }
    void SetWindow(uint8_t bus, uint8_t w, int16_t x, int16_t y, uint16_t width, uint16_t height) {
        // Crop fields stay as they were, so a test that depends on them sets them itself.
        LayerSetting &win = Window(bus, w);
        win.on = 1;
        win.source = w;
        win.posX = x;
        win.posY = y;
        win.width = width;
        win.height = height;
    }
    void LayerEnable(uint8_t layer, bool on) {
        // Sets the enable in the model directly, without changing the settings, so the two can be
        // made to disagree.
        fpga_model_world_write(FPGA_LayerReg(layer, FPGA_LAYER_CTRL), on ? 1 : 0);
    }
    size_t ClipWrites(uint8_t layer) {
        // A full clip is one write to each of the two registers, so 2 means one clip and 0 means
        // none.
        return ValuesOf(LayerAddr(layer, 26)).size() + ValuesOf(LayerAddr(layer, 27)).size();
    }
};

TEST_F(MediaBackgroundTest, TheClipFollowsTheWindowThatShows) {
    // A candidate holds on, signal and area. A window without signal is never chosen. When both
    // qualify the larger area wins and a tie goes to B, but with the key on B is out: the tie then
    // goes to A, and B alone gives no clip at all.
    struct Case {
        const char *what;
        ClipCandidate a, b;
        uint8_t key, window;
    } cases[] = {
        {"only A, with signal", {1, 1, 100}, {0, 1, 100}, 0, CLIP_WINDOW_A},
        {"only A, no signal", {1, 0, 100}, {0, 1, 100}, 0, CLIP_NONE},
        {"only B, with signal", {0, 1, 100}, {1, 1, 100}, 0, CLIP_WINDOW_B},
        {"only B, keyed", {0, 1, 100}, {1, 1, 100}, 1, CLIP_NONE},
        {"only B, no signal", {0, 1, 100}, {1, 0, 100}, 0, CLIP_NONE},
        {"neither on", {0, 1, 100}, {0, 1, 100}, 0, CLIP_NONE},
        {"both, A larger", {1, 1, 200}, {1, 1, 100}, 0, CLIP_WINDOW_A},
        {"both, equal areas", {1, 1, 100}, {1, 1, 100}, 0, CLIP_WINDOW_B},
        {"both, equal areas, keyed", {1, 1, 100}, {1, 1, 100}, 1, CLIP_WINDOW_A},
        {"both, B larger", {1, 1, 100}, {1, 1, 200}, 0, CLIP_WINDOW_B},
        {"both, only A with signal", {1, 1, 10}, {1, 0, 900}, 0, CLIP_WINDOW_A},
        {"both, only B with signal", {1, 0, 900}, {1, 1, 10}, 0, CLIP_WINDOW_B},
        {"both, only B with signal, keyed", {1, 0, 900}, {1, 1, 10}, 1, CLIP_NONE},
        {"both, no signal", {1, 0, 900}, {1, 0, 10}, 0, CLIP_NONE},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Media_ChooseClipWindow(c.a, c.b, c.key), c.window) << c.what;
}

TEST_F(MediaBackgroundTest, TheClipIsWrittenWhenItChangesOrIsForced) {
    GetViewSetting()->pvwMix.plane[PLANE_BACKGROUND].on = 1;
    // A is larger than B, so it is the one chosen. Its negative y tests the packing of the
    // position.
    SetWindow(0, 0, 100, -8, 640, 360);
    SetWindow(0, 1, 0, 0, 320, 180);
    LayerEnable(8, true);
    Media_ClipBackground(0, 0);
    // The y is added as a signed number, not masked, so -8 borrows from the upper half: 0x640000 -
    // 8 = 0x63FFF8. The size register holds width and height less one.
    EXPECT_EQ(ValuesOf(LayerAddr(13, 26)), std::vector<uint32_t>{(100u << 16) + uint32_t(-8)});
    EXPECT_EQ(ValuesOf(LayerAddr(13, 27)), std::vector<uint32_t>{639u << 16 | 359u});

    Mark();
    Media_ClipBackground(0, 0);
    EXPECT_EQ(ClipWrites(13), 0u) << "unchanged";
    Media_ClipBackground(0, 1);
    EXPECT_EQ(ClipWrites(13), 2u) << "forced";

    /* The window's layer is off: nothing written, nothing remembered. */
    Window(0, 0).width = 1280;
    // The width has changed, but the layer is off. Had this call remembered the new clip, the
    // unforced call after the layer comes back would write nothing and the check for 1279 would
    // fail.
    LayerEnable(8, false);
    Mark();
    Media_ClipBackground(0, 0);
    EXPECT_EQ(ClipWrites(13), 0u);
    LayerEnable(8, true);
    Media_ClipBackground(0, 0);
    EXPECT_EQ(ValuesOf(LayerAddr(13, 27)), std::vector<uint32_t>{1279u << 16 | 359u});

    /* Background off: nothing, and the next clip after it comes on is new. */
    GetViewSetting()->pvwMix.plane[PLANE_BACKGROUND].on = 0;
    Mark();
    // Even a forced clip writes nothing while the background is off. This call also drops the
    // remembered clip, which is why the unforced one below writes both registers for an unchanged
    // window.
    Media_ClipBackground(0, 1);
    EXPECT_EQ(ClipWrites(13), 0u);
    GetViewSetting()->pvwMix.plane[PLANE_BACKGROUND].on = 1;
    Media_ClipBackground(0, 0);
    EXPECT_EQ(ClipWrites(13), 2u);
}

TEST_F(MediaBackgroundTest, TheProgrammeClipFollowsTheProgrammesWindows) {
    GetUserSetting()->pgmMix.plane[PLANE_BACKGROUND].on = 1;
    SetWindow(1, 0, 0, 0, 1920, 1080);
    // With B off the choice falls on A, so the result depends on layer 10 alone. Layer 8 is off to
    // show that the preview's enable is not used for the programme.
    Window(1, 1).on = 0;
    LayerEnable(8, false); /* the preview's window A */
    LayerEnable(10, true); /* the programme's */
    Media_ClipBackground(1, 0);
    EXPECT_EQ(ValuesOf(LayerAddr(15, 27)), std::vector<uint32_t>{1919u << 16 | 1079u});
    EXPECT_TRUE(ValuesOf(LayerAddr(13, 27)).empty());

    /* The remembered clips follow the buses. */
    Media_SwapBackgroundClip();
    GetViewSetting()->pvwMix.plane[PLANE_BACKGROUND].on = 1;
    // Gives the preview the same rectangle as the programme, so an unforced clip is silent only if
    // the swap moved the remembered clip to bus 0.
    GetViewSetting()->pvwLayer[0] = GetUserSetting()->pgmLayer[0];
    LayerEnable(8, true);
    Mark();
    Media_ClipBackground(0, 0);
    EXPECT_EQ(ClipWrites(13), 0u) << "bus 0 holds the programme's clip now";
}

TEST_F(MediaBackgroundTest, TheBackgroundWindowShowsWindow2AndCanCaptureTheLivePicture) {
    WritePicture(MEDIA_BACKGROUND, 1, 2, 2);
    ASSERT_EQ(Media_LoadBackground(0, 1, MEDIA_MODE_UPLOAD), 1); /* at the copy's own memory */
    SetWindow(0, 2, 10, 20, 300, 200);
    LayerSetting &w2 = Window(0, 2);
    // The crop differs from the 300x200 output, which tells apart the registers that take one from
    // those that take the other. The capture on layer 20 uses the crop size.
    w2.cropWidth = 600;
    w2.cropHeight = 400;
    Mark();
    Media_SetBackgroundWindow(0, MEDIA_PICTURE_CAPTURE);
    EXPECT_EQ(Media_GetBackgroundEnable(0), 1);
    EXPECT_EQ(Reg(13, 30), 790000u);
    EXPECT_EQ(Reg(13, 4), 10u << 16 | 20);
    EXPECT_EQ(Reg(13, 5), 300u << 16 | 200);
    EXPECT_EQ(Reg(13, 25), 600u << 16 | 400);
    EXPECT_EQ(Reg(20, 3), 600u << 16 | 400);
    EXPECT_EQ(Reg(20, 30), 790000u);
    // The capture bit is raised and then cleared again, and layer 13 is switched off before it is
    // switched back on.
    EXPECT_EQ(ValuesOf(FPGA_REG_PICTURE_MEM), (std::vector<uint32_t>{0x10000, 0}));
    EXPECT_EQ(ValuesOf(LayerAddr(13, 0)), (std::vector<uint32_t>{0, 1}));

    /* The capture wrote over picture 1's place: showing it streams it again. */
    Mark();
    EXPECT_EQ(showBackground(0, 1), 1);
    EXPECT_EQ(Uploads(), 2);

    w2.on = 0;
    Mark();
    Media_SetBackgroundWindow(0, 1);
    EXPECT_TRUE(ValuesOf(FPGA_REG_PICTURE_MEM).empty()) << "mode 1 captures nothing";
    // With window 2 off, the layer is switched off and stays off.
    EXPECT_EQ(ValuesOf(LayerAddr(13, 0)), (std::vector<uint32_t>{0, 0}));
    Media_SetBackgroundWindow(0, 0);
    EXPECT_EQ(Media_GetBackgroundEnable(0), 0);
    // The stored user view follows the preview, so the switched-off state is kept there as well.
    EXPECT_EQ(GetUserSetting()->userView.pvwMix.plane[PLANE_BACKGROUND].on, 0);
}

TEST_F(MediaBackgroundTest, BackgroundPositionsReclipAndTheLayerSwitchesWithoutFade) {
    WritePicture(MEDIA_BACKGROUND, 2, 4, 4);
    GetViewSetting()->pvwMix.plane[PLANE_BACKGROUND].on = 1;
    SetWindow(0, 0, 0, 0, 640, 360);
    // Leaves A as the only window to clip to.
    Window(0, 1).on = 0;
    LayerEnable(8, true);
    EXPECT_EQ(Media_SelectBackground(0, 2), 1);
    EXPECT_TRUE(LayerOn(13));
    EXPECT_TRUE(ValuesOf(LayerAddr(13, FPGA_LAYER_ALPHA)).empty()) << "no fade";
    EXPECT_EQ(Reg(13, 4), 0u) << "programmed like a window at the origin";
    Mark();
    Media_SetBackgroundY(0, 50);
    EXPECT_EQ(ValuesOf(LayerAddr(13, 4)), std::vector<uint32_t>{50});
    // The window has not moved, yet both clip registers are written again, since moving the plane
    // forces the clip.
    EXPECT_EQ(ClipWrites(13), 2u);
}

TEST_F(MediaBackgroundTest, TheKeysBringThePreviewBackgroundUp) {
    WritePicture(MEDIA_BACKGROUND, 1, 2, 2);
    /* The first chroma key after factory defaults switches it on. */
    GetUserSetting()->firstChromaAfterReset = 1;
    Live_SetChromaKeyOn(1);
    EXPECT_EQ(Media_GetBackgroundEnable(0), 1);
    EXPECT_TRUE(LayerOn(13));
    /* Applying the preview shows it again. */
    LayerEnable(13, false);
    // Turned off behind the engine's back; argument 0 leaves the layer alone, while 1 brings it
    // back from the settings, where the background is still on.
    applyPreview(0);
    EXPECT_FALSE(LayerOn(13));
    applyPreview(1);
    EXPECT_TRUE(LayerOn(13));
}
