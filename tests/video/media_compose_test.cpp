/*
 * The composed logo: the blend rules of one pixel, the canvas the preview
 * still and logo make, and where it goes.
 */
#include "tests/video/media_fixture.h"

#include "core/settings.h"
#include "video/media_compose.h"
#include "video/media_picture.h"
#include "video/media_planes.h"

// Small still and logo files are composed with the preview's plane settings into one canvas, and
// the result is read back from the FPGA model. Plane() changes the stored preview settings
// directly, Media_ComposeStillLogo() takes pictures and places from them, and CanvasPixel() picks
// single pixels out of the uploaded rows. In these tests the compose argument is 3 where both
// pictures are wanted and 0 where neither is. The canvas shares its memory with logo 5, so
// composing makes a loaded logo 5 stale.
class MediaComposeTest : public MediaTest {
  protected:
    MediaPlaneSetting &Plane(uint8_t kind) { return GetViewSetting()->pvwMix.plane[kind]; }
    /* The canvas pixel (x, y) as uploaded to the preview logo's own memory
     * (selector 0, page 7 while the ping-pong bit is 0). */
    std::vector<uint8_t> CanvasPixel(int x, int y) {
        for (const FpgaRow &r : Rows(0, 7))
            if (r.row == y) return std::vector<uint8_t>(&r.data[x * 3], &r.data[x * 3 + 3]);
        // No such row: an empty vector differs from a three-byte expectation, so a row that was
        // not uploaded fails the comparison.
        return {};
    }
};

TEST_F(MediaComposeTest, APixelBlendsByTheAlphaOfBoth) {
    struct Case {
        const char *what;
        // Byte 0 is alpha, where 255 means empty. Averages round down: (201 + 100) / 2 = 150. With
        // two visible alphas that differ, colours multiply on a scale of 255: 255 * 51 / 255 = 51
        // and 128 * 2 / 255 = 1.
        uint8_t d[3], s[3], want[3];
    } cases[] = {
        {"equal alpha: colour bytes averaged", {10, 100, 201}, {10, 50, 100}, {10, 75, 150}},
        {"empty over empty: averaged as well", {255, 255, 255}, {255, 1, 3}, {255, 128, 129}},
        {"both visible: alpha averaged, colours multiplied",
         {0, 255, 128},
         {100, 51, 2},
         {50, 51, 1}},
        {"a visible pixel over an empty one replaces it", {255, 255, 255}, {7, 8, 9}, {7, 8, 9}},
        {"an empty pixel leaves a visible one", {7, 8, 9}, {255, 0, 0}, {7, 8, 9}},
    };
    for (const Case &c : cases) {
        // The blend works in place on its first argument, so the case's own bytes are copied
        // first.
        uint8_t d[3] = {c.d[0], c.d[1], c.d[2]};
        Media_BlendPixel(d, c.s);
        EXPECT_EQ(std::vector<uint8_t>(d, d + 3), std::vector<uint8_t>(c.want, c.want + 3))
            << c.what;
    }
}

TEST_F(MediaComposeTest, StillAndLogoAreBlendedAtTheirPlacesAndShownAsTheLogo) {
    SetOutputSize(6, 4);
    WritePicture(MEDIA_STILL, 1, 3, 2, 0);
    WritePicture(MEDIA_LOGO, 2, 2, 2, 0);
    Plane(MEDIA_STILL).picture = 1;
    Plane(MEDIA_STILL).x = 1;
    Plane(MEDIA_STILL).y = 1;
    Plane(MEDIA_LOGO).picture = 2;
    Plane(MEDIA_LOGO).x = 5; /* its right column falls off the canvas */
    Plane(MEDIA_LOGO).y = -1;
    EXPECT_EQ(Media_ComposeStillLogo(3), 1);

    std::vector<FpgaRow> canvas = Rows(0, 7);
    ASSERT_EQ(canvas.size(), 4u);
    for (const FpgaRow &r : canvas) {
        EXPECT_EQ(r.units, 6) << r.row;
        EXPECT_EQ(r.padding, 0u) << r.row;
    }
    const std::vector<uint8_t> empty = {255, 255, 255};
    EXPECT_EQ(CanvasPixel(0, 0), empty);
    EXPECT_EQ(CanvasPixel(1, 1), (std::vector<uint8_t>{0, 0, 1})) << "still pixel (0, 0)";
    EXPECT_EQ(CanvasPixel(3, 2), (std::vector<uint8_t>{0, 15, 14})) << "still pixel (2, 1)";
    // The logo starts one row above the canvas, so its row 1 is canvas row 0: 0 * 7 + 1 = 1 and 1
    // * 13 + 2 = 15.
    EXPECT_EQ(CanvasPixel(5, 0), (std::vector<uint8_t>{0, 1, 15})) << "logo pixel (0, 1)";
    EXPECT_EQ(CanvasPixel(4, 3), empty);
    EXPECT_EQ(Media_GetLogoEnable(0), 1) << "the preview logo switched on";

    /* Alpha 255 everywhere: the canvas stays empty where nothing shows. */
    Mark();
    EXPECT_EQ(Media_ComposeStillLogo(0), 1);
    for (const FpgaRow &r : Rows(0, 7)) EXPECT_EQ(r.data, std::vector<uint8_t>(18, 255)) << r.row;
}

TEST_F(MediaComposeTest, TheCanvasReplacesTheFilePictureAtItsPlace) {
    SetOutputSize(4, 2);
    /* Logo 5 lives where the preview logo's own memory is. */
    WritePicture(MEDIA_LOGO, 5, 2, 2);
    Plane(MEDIA_LOGO).picture = 5;
    Plane(MEDIA_LOGO).on = 1;
    ASSERT_EQ(Media_SelectLogo(0, 5), 1);
    Mark();
    EXPECT_EQ(Media_ComposeStillLogo(0), 1);
    EXPECT_EQ(Uploads(), 2 + 2) << "the canvas, then logo 5 streamed again over it";
}

TEST_F(MediaComposeTest, AnOutputWiderThanTheLogoPlaneIsNotComposed) {
    SetOutputSize(3840, 2160);
    WritePicture(MEDIA_LOGO, 1, 2, 2);
    Plane(MEDIA_LOGO).picture = 1;
    Mark();
    EXPECT_EQ(Media_ComposeStillLogo(3), 0);
    EXPECT_NE(Output().find("logo width size too large"), std::string::npos);
    // The output is 3840 wide, above the plane's 2560, so no canvas row is sent; the two uploads
    // are the two rows of the logo file.
    EXPECT_EQ(Uploads(), 2) << "only the logo file, switched on all the same";
    EXPECT_EQ(Media_GetLogoEnable(0), 1);
}
