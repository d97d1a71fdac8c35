/*
 * The text plane: bitmap sizes by index and their padded rows, the
 * registers of a load, and when a bitmap is streamed again.
 */
#include "tests/video/media_fixture.h"

#include "core/fpga_regs.h"
#include "core/settings.h"
#include "video/media_text.h"

// TXT bitmaps are written without a size, loaded into one bus's text memory and compared with the
// rows and registers of the FPGA model. The index alone decides the dimensions. Because all
// bitmaps of a bus use the same memory, the module must remember which one is there, and the tests
// change the setting, the memory record and the enable flag separately to see when it streams
// again.
class MediaTextTest : public MediaTest {
  protected:
    MediaPlaneSetting &Text(uint8_t bus) {
        return bus ? GetUserSetting()->pgmMix.plane[PLANE_TEXT]
                   : GetViewSetting()->pvwMix.plane[PLANE_TEXT];
    }
};

TEST_F(MediaTextTest, TheIndexGivesTheSizeAndRowsArePaddedToWholeBursts) {
    struct Case {
        uint8_t index;
        uint16_t width, height;
        // A row is rounded up to whole 63-byte bursts of 21 units. 640 pixels are 80 bytes, padded
        // to 126, so 42 units; 1024 are 128 bytes, padded to 189, so 63 units.
        uint16_t units; /* P / 3 */
        // One burst holds 63 * 8 = 504 pixels, rounded up: 640 needs 2, 1024 needs 3.
        uint32_t bursts504;
    } cases[] = {
        {4, 640, 51, 42, 2}, {5, 1024, 100, 63, 3}, {7, 504, 30, 21, 1},
        {0, 504, 30, 21, 1}, {255, 504, 30, 21, 1},
    };
    for (const Case &c : cases) {
        const uint32_t b = (c.width + 7) / 8;
        const std::vector<uint8_t> bits = WriteText(c.index, b * c.height);
        Mark();
        ASSERT_EQ(Media_ReloadText(0, c.index), 1) << int(c.index);
        std::vector<FpgaRow> rows = Rows(0, 8);
        ASSERT_GE(rows.size(), size_t(c.height)) << int(c.index);
        rows.resize(c.height); /* rows further down are an earlier, taller bitmap's */
        for (const FpgaRow &r : rows) {
            ASSERT_EQ(r.units, c.units) << int(c.index);
            ASSERT_EQ(r.padding, 0u) << int(c.index) << ": no bytes after the last row";
            std::vector<uint8_t> want(bits.begin() + r.row * b, bits.begin() + (r.row + 1) * b);
            want.resize(c.units * 3u, 0);
            ASSERT_EQ(r.data, want) << int(c.index) << " row " << r.row;
        }
        EXPECT_EQ(Uploads(), c.height) << int(c.index);
        const uint32_t size = uint32_t(c.width) << 16 | c.height;
        EXPECT_EQ(Reg(22, 5), size) << int(c.index);
        EXPECT_EQ(Reg(22, 22), size) << int(c.index);
        EXPECT_EQ(Reg(22, 129), size) << int(c.index);
        EXPECT_EQ(Reg(22, 135), c.bursts504) << int(c.index);
        EXPECT_EQ(Reg(22, 30), 1340000u) << int(c.index) << ": the copy's own memory";
        // The exact sequence counts: the register goes low, high and low again, so a load ends
        // with it at 0.
        EXPECT_EQ(ValuesOf(LayerAddr(22, 130)), (std::vector<uint32_t>{0, 1, 0})) << "commit";
        EXPECT_EQ(Reg(22, 132), 109226u) << int(c.index);
        EXPECT_EQ(Media_GetTextX(0), 0) << "a load starts at the left";
    }
    /* The programme's copy: layer 18, page 6, its own base. */
    WriteText(4, 80 * 51);
    ASSERT_EQ(Media_ReloadText(1, 4), 1);
    EXPECT_EQ(Rows(0, 6).size(), 51u);
    EXPECT_EQ(Reg(18, 30), 1780000u);
}

TEST_F(MediaTextTest, ABitmapIsStreamedAgainUnlessItIsTheOneTheBusHolds) {
    WriteText(4, 80 * 51);
    WriteText(5, 128 * 100);
    Text(0).on = 1;
    Text(0).picture = 4;
    ASSERT_EQ(showText(0), 1);
    EXPECT_EQ(Uploads(), 51);
    EXPECT_TRUE(LayerOn(22));
    Mark();
    EXPECT_EQ(showText(0), 1);
    EXPECT_EQ(Uploads(), 0) << "the same bitmap: nothing loaded";
    EXPECT_TRUE(LayerOn(22)) << "and the layer stays on";

    /* Every bitmap of a bus shares its memory: 5 replaced 4. */
    ASSERT_EQ(Media_ReloadText(0, 5), 1);
    // Changes the setting and nothing else. The memory still holds bitmap 5, so showing must
    // compare with what was loaded last, not with the previous setting.
    Media_StoreTextIndex(0, 4);
    Mark();
    EXPECT_EQ(showText(0), 1);
    EXPECT_EQ(Uploads(), 51) << "4 streamed again, not shown from 5's bits";
    EXPECT_EQ(Reg(22, 5), 640u << 16 | 51);

    /* A caption drew into the same memory. */
    Media_TextMemoryOverwritten(0);
    Mark();
    EXPECT_EQ(showText(0), 1);
    EXPECT_EQ(Uploads(), 51);

    /* Off: faded out. A missing file leaves the plane dark. */
    Media_SetTextEnable(0, 0);
    EXPECT_FALSE(LayerOn(22));
    // No file 9 was written. The on flag is set by hand, so the failed load is what keeps the
    // layer dark.
    Text(0).picture = 9;
    Text(0).on = 1;
    EXPECT_EQ(showText(0), 0);
    EXPECT_FALSE(LayerOn(22));
}

TEST_F(MediaTextTest, AShortBitmapEndsItsRowsAndStillCounts) {
    // Index 2 means rows of 63 bytes and a height of 30. The file has 635 bytes: ten whole rows
    // and five bytes over, which are not sent. Unlike a short picture, no row of zeros follows.
    WriteText(2, 63 * 10 + 5);
    Mark();
    EXPECT_EQ(Media_LoadText(0, 2, 1), 1);
    EXPECT_EQ(Uploads(), 10);
    EXPECT_NE(Output().find("line number=10"), std::string::npos);
}

TEST_F(MediaTextTest, DirectModeShowsThePreviewsTextOnTheProgramme) {
    GetUserSetting()->previewMode = 0;
    WriteText(3, 63 * 30);
    // Stored without loading, so it is the enable that brings the text up on both buses.
    Media_StoreTextIndex(0, 3);
    Media_SetTextEnable(0, 1);
    EXPECT_EQ(Media_GetTextEnable(1), 1);
    EXPECT_EQ(Media_GetTextIndex(1), 3);
    EXPECT_TRUE(LayerOn(22));
    EXPECT_TRUE(LayerOn(18));
    Media_SetTextY(0, -4);
    EXPECT_EQ(Reg(18, 4), uint32_t(-4) & 0xFFFFFFFFu) << "x 0, y -4 on the programme too";
    EXPECT_EQ(Media_GetTextY(1), -4);
}

TEST_F(MediaTextTest, TheAttributeIsStoredPerBus) {
    Media_SetTextAttribute(0, 0x1234);
    Media_SetTextAttribute(1, 0xBEEF);
    // There is no bus 2. The value must not end up in the programme's attribute, which is read
    // back below.
    Media_SetTextAttribute(2, 0x5555);
    EXPECT_EQ(Media_GetTextAttribute(0), 0x1234);
    // The preview's value is also kept in the user setting's copy of the view.
    EXPECT_EQ(GetUserSetting()->userView.pvwMix.textAttr, 0x1234);
    EXPECT_EQ(Media_GetTextAttribute(1), 0xBEEF) << "bus 2 stores nothing";
}
