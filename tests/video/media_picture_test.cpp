/*
 * Logo, still and background pictures from their files into FPGA memory:
 * where the rows land and what the layer is told, the refusals, the
 * bookkeeping that spares a second upload, and the direct-mode mirroring.
 */
#include "tests/video/media_fixture.h"

#include "core/fpga_regs.h"
#include "core/settings.h"
#include "sim/sim.h"
#include "video/media_picture.h"
#include "video/media_planes.h"
#include "video/media_text.h"
#include "video/pvw_pgm.h"

#include <cstring>
#include <dirent.h>

namespace {

// Picture files are loaded through the public calls, and the tests then compare FPGA memory, layer
// registers and stored settings with what was written. The array holds the upload calls in kind
// order, so a table can pick one with its kind number. Three kinds of state are kept apart: the
// index stored in the settings, the index whose pixels the memory holds, and the layer's enable
// bit. Many tests turn on one of them being out of step with the others. With previewMode 0, the
// direct mode, changes on bus 0 also reach bus 1.
int (*const kLoad[3])(uint8_t, uint8_t, uint8_t) = {Media_LoadLogo, Media_LoadStill,
                                                    Media_LoadBackground};

// The count includes the directory's own entries and the descriptor opendir() takes, so only the
// difference between two calls means something. It is -1 if the directory can't be opened.
int OpenDescriptors() {
    int n = 0;
    DIR *d = opendir("/proc/self/fd");
    if (!d) return -1;
    while (readdir(d)) n++;
    closedir(d);
    return n;
}

} // namespace

class MediaPictureTest : public MediaTest {
  protected:
    // The two mixes live in different settings: the programme's in the user setting, the preview's
    // in the view setting. Any bus other than 0 is taken as the programme.
    MixSetting &Mix(uint8_t bus) { return bus ? U()->pgmMix : GetViewSetting()->pvwMix; }
    UserSetting *U() { return GetUserSetting(); }
    /* The plane's layer shown, as a fade leaves it. */
    void ShowLayer(uint8_t layer) {
        // Written into the model from the outside rather than by the code under test. Alpha 256 is
        // the fully faded-in value.
        fpga_model_world_write(FPGA_LayerReg(layer, FPGA_LAYER_CTRL), 1);
        fpga_model_world_write(FPGA_LayerReg(layer, FPGA_LAYER_ALPHA), 256);
    }
};

TEST_F(MediaPictureTest, FileRowsLandAtTheirSelectorPageAndRowWithPaddingOnTheLast) {
    // Indexes 1 to 4 and 5 to 8 take selectors 0 to 3 in turn, the second group from a higher
    // base. Logo 5 is therefore selector 0 at 1670000, and logo 4 is selector 3 at 1230000.
    // Register 30 carries the selector in its top two bits and the base below. The bus changes the
    // page and the layer, but not the base: logo 1 on the programme still uses 1230000.
    struct Case {
        uint8_t kind, bus, index;
        uint8_t selector, page, layer;
        uint32_t address; /* register 30 */
    } cases[] = {
        {MEDIA_LOGO, 0, 5, 0, 7, 21, 1670000},
        {MEDIA_LOGO, 0, 4, 3, 7, 21, 1230000 + (3u << 30)},
        {MEDIA_LOGO, 1, 1, 0, 5, 17, 1230000},
        {MEDIA_STILL, 0, 2, 1, 2, 14, 900000 + (1u << 30)},
        {MEDIA_STILL, 1, 8, 3, 4, 16, 1120000 + (3u << 30)},
        {MEDIA_BACKGROUND, 0, 6, 1, 1, 13, 1010000 + (1u << 30)},
        {MEDIA_BACKGROUND, 1, 3, 2, 3, 15, 790000 + (2u << 30)},
        {MEDIA_LOGO, 0, 0, 3, 7, 21, 1230000 + (3u << 30)}, /* index 4's place */
    };
    const uint16_t w = 5, h = 3;
    for (const Case &c : cases) {
        const std::string what =
            std::to_string(c.kind) + "/" + std::to_string(c.bus) + "/" + std::to_string(c.index);
        const std::vector<uint8_t> file = WritePicture(c.kind, c.index, w, h);
        ASSERT_EQ(kLoad[c.kind](c.bus, c.index, MEDIA_MODE_UPLOAD), 1) << what;
        std::vector<FpgaRow> rows = Rows(c.selector, c.page);
        ASSERT_EQ(rows.size(), size_t(h)) << what;
        for (uint16_t r = 0; r < h; r++) {
            EXPECT_EQ(rows[r].row, r) << what;
            EXPECT_EQ(rows[r].units, w) << what;
            // Just the last row is followed by 63 zero bytes. Earlier rows must have none, or the
            // comparison below finds extra data.
            EXPECT_EQ(rows[r].padding, r + 1 == h ? 63u : 0u) << what << " row " << r;
            std::vector<uint8_t> want(file.begin() + r * w * 3, file.begin() + (r + 1) * w * 3);
            want.resize(want.size() + rows[r].padding, 0);
            EXPECT_EQ(rows[r].data, want) << what << " row " << r;
        }
        EXPECT_EQ(Reg(c.layer, 30), c.address) << what;
        EXPECT_EQ(Reg(c.layer, 5), uint32_t(w) << 16 | h) << what;
        EXPECT_EQ(Reg(c.layer, 22), uint32_t(w) << 16 | h) << what;
        // The size goes to a third register too, whose number depends on the kind: 25 for a
        // background, 24 for a logo or still. The packed value is 5 << 16 | 3.
        EXPECT_EQ(Reg(c.layer, c.kind == MEDIA_BACKGROUND ? 25 : 24), uint32_t(w) << 16 | h)
            << what;
        EXPECT_EQ(Reg(c.layer, 31), 1u) << what << ": (5 + 20) / 21 bursts";
        // The first call reads the index in the settings, the second the index the memory is known
        // to hold. A successful upload brings them together.
        EXPECT_EQ(Media_GetIndex(c.bus, c.kind), c.index) << what;
        EXPECT_EQ(Media_GetLoadedIndex(c.bus, c.kind), c.index) << what;
    }
    EXPECT_EQ(Media_GetLogoWidth(), w);
    EXPECT_EQ(Media_GetLogoHeight(), h);
}

TEST_F(MediaPictureTest, AFileWiderThan2560IsRefusedAndLeavesThePlaneOff) {
    // The result serves as the expected enable flag, layer state and upload count as well. That
    // works because the files are one row high, so an accepted file gives exactly one upload.
    struct Case {
        uint16_t width;
        int result;
    } cases[] = {{2560, 1}, {2561, 0}, {65535, 0}};
    Mix(0).plane[PLANE_LOGO].on = 1;
    for (const Case &c : cases) {
        WritePicture(MEDIA_LOGO, 2, c.width, 1);
        // Set again in every round, since a refusal clears it. The layer is shown beforehand too,
        // so a dark layer afterwards proves that the refusal switched it off.
        Mix(0).plane[PLANE_LOGO].on = 1;
        ShowLayer(21);
        Mark();
        EXPECT_EQ(Media_SelectLogo(0, 2), c.result) << c.width;
        EXPECT_EQ(Media_GetLogoEnable(0), c.result) << c.width;
        EXPECT_EQ(LayerOn(21), c.result == 1) << c.width;
        EXPECT_EQ(Media_GetLogoIndex(0), 2) << c.width << ": the index is stored";
        EXPECT_EQ(Uploads(), c.result) << c.width;
        if (!c.result) {
            EXPECT_NE(Output().find("logo width size too large"), std::string::npos) << c.width;
        }
    }
    // Index 2 is selector 1. The row of the accepted file is still there with 2560 * 3 + 63 = 7743
    // bytes, so the two refusals left the memory alone.
    EXPECT_EQ(Rows(1, 7).at(0).data.size(), 2560u * 3 + 63);
}

TEST_F(MediaPictureTest, ShortFilesEndTheirRowsAndAPictureWithoutPixelsSendsNone) {
    // Each case has an index, and so a selector, of its own; rows of an earlier case can't be
    // counted in a later one.
    struct Case {
        const char *what;
        uint8_t index; /* selector index - 1 */
        uint16_t width, written;
        int claimed;
        size_t rows;
    } cases[] = {
        {"height 0", 1, 4, 0, 0, 0},
        {"width 0", 2, 0, 0, 40000, 0},
        {"one row of three", 3, 4, 1, 3, 2},
        {"all three", 4, 4, 3, 3, 3},
    };
    for (const Case &c : cases) {
        WritePicture(MEDIA_STILL, c.index, c.width, c.written, 0, c.claimed);
        EXPECT_EQ(Media_LoadStill(0, c.index, MEDIA_MODE_UPLOAD), 1) << c.what;
        std::vector<FpgaRow> rows = Rows(c.index - 1, 2);
        ASSERT_EQ(rows.size(), c.rows) << c.what;
        if (!rows.empty()) {
            EXPECT_EQ(rows.back().padding, 63u) << c.what << ": the last frame closes";
            if (c.written < c.claimed) {
                // The file ended after row 0, so row 1 goes out as 4 * 3 = 12 zero bytes and the
                // 63 bytes of padding. It replaces the missing data and ends the transfer; a third
                // row is not sent.
                EXPECT_EQ(rows.back().data, std::vector<uint8_t>(12 + 63, 0)) << c.what;
            }
        }
        // The layer is given the height the header claims, not the number of rows found: 4 << 16 |
        // 3 for the file that holds one row.
        EXPECT_EQ(Reg(14, 5), uint32_t(c.width) << 16 | uint16_t(c.claimed)) << c.what;
    }
    /* A file shorter than its header is no picture. */
    ASSERT_TRUE(sim_file_write(PicturePath(MEDIA_STILL, 7).c_str(), std::string(10, 'x')));
    Mark();
    // Ten bytes don't reach the end of the 20-byte header, so the load fails before a row is sent.
    EXPECT_EQ(Media_LoadStill(0, 7, MEDIA_MODE_UPLOAD), 0);
    EXPECT_EQ(Uploads(), 0);
}

TEST_F(MediaPictureTest, AnIndexAbove8IsRefusedBeforeAnythingChanges) {
    // The files exist for the refused indexes as well, so a refusal can't be put down to a missing
    // file.
    for (uint8_t n : {8, 9, 255}) {
        WritePicture(MEDIA_LOGO, n, 2, 2);
        WritePicture(MEDIA_STILL, n, 2, 2);
        WritePicture(MEDIA_BACKGROUND, n, 2, 2);
    }
    Mix(0).plane[PLANE_LOGO].on = Mix(1).plane[PLANE_STILL].on = 1;
    for (uint8_t n : {9, 255}) {
        // Snapshots of both settings, taken anew for each index because the end of the loop body
        // changes the stored still index.
        const UserSetting before = *U();
        const ViewSetting view = *GetViewSetting();
        Mark();
        EXPECT_EQ(Media_SelectLogo(0, n), 0) << int(n);
        EXPECT_EQ(Media_ReloadStill(1, n), 0) << int(n);
        EXPECT_EQ(Media_ReloadStillBoth(0, n), 0) << int(n);
        EXPECT_EQ(Media_LoadBackground(0, n, MEDIA_MODE_UPLOAD), 0) << int(n);
        EXPECT_EQ(Media_CreateLogoFile(n), 0) << int(n);
        Media_MarkStillFile(n);
        Media_DeleteBackgroundFile(n);
        EXPECT_TRUE(Writes().empty()) << int(n);
        EXPECT_EQ(memcmp(&before, U(), sizeof before), 0) << int(n);
        EXPECT_EQ(memcmp(&view, GetViewSetting(), sizeof view), 0) << int(n);
        EXPECT_TRUE(BoardFileExists(PicturePath(MEDIA_BACKGROUND, n))) << int(n);
        // Storing an index is not refused, so this must come after the comparisons above. The
        // presence query has to answer 0 for an index outside its range.
        Media_StoreStillIndex(0, n);
        EXPECT_EQ(Media_StillFileExists(0), 0) << int(n);
    }
    /* The top of the range works. */
    EXPECT_EQ(Media_SelectLogo(0, 8), 1);
    Media_DeleteBackgroundFile(8);
    EXPECT_FALSE(BoardFileExists(PicturePath(MEDIA_BACKGROUND, 8)));
}

TEST_F(MediaPictureTest, AShownPictureIsNotStreamedAgain) {
    WritePicture(MEDIA_LOGO, 2, 3, 2);
    Mix(0).plane[PLANE_LOGO].on = 1;
    ASSERT_EQ(Media_SelectLogo(0, 2), 1);
    EXPECT_EQ(Uploads(), 2);
    EXPECT_TRUE(LayerOn(21));
    EXPECT_EQ(Reg(21, FPGA_LAYER_ALPHA), 256u) << "faded in";

    // The layer goes dark while the pixels stay in memory, which is the state a second select
    // should recognise.
    Media_FadeLogoLayer(0, 0);
    Mark();
    EXPECT_EQ(Media_SelectLogo(0, 2), 1);
    EXPECT_EQ(Uploads(), 0) << "registers only";
    EXPECT_TRUE(LayerOn(21));
    // Register 30 is written once more even though no pixels move: index 2 is selector 1, hence 1
    // << 30 on top of the base.
    EXPECT_EQ(ValuesOf(LayerAddr(21, 30)), std::vector<uint32_t>{1230000 + (1u << 30)});
    EXPECT_NE(Output().find("1111set enable logo ch[0]=2"), std::string::npos);

    /* Index 0 shares index 4's place: streaming one makes the other stale. */
    WritePicture(MEDIA_LOGO, 4, 3, 2);
    WritePicture(MEDIA_LOGO, 0, 3, 2);
    ASSERT_EQ(Media_SelectLogo(0, 4), 1);
    // Both indexes mean selector 3 at base 1230000. After this line the memory holds index 0, so a
    // record that still named index 4 would show the wrong picture.
    ASSERT_EQ(Media_SelectLogo(0, 0), 1);
    Mark();
    EXPECT_EQ(Media_SelectLogo(0, 4), 1);
    EXPECT_EQ(Uploads(), 2) << "index 0 overwrote index 4";
}

TEST_F(MediaPictureTest, ReloadOfAPictureShownOnBothBusesStreamsItOnce) {
    WritePicture(MEDIA_STILL, 3, 4, 2);
    for (uint8_t bus : {0, 1}) {
        Mix(bus).plane[PLANE_STILL].picture = 3;
        Mix(bus).plane[PLANE_STILL].on = 1;
    }
    ShowLayer(14);
    ShowLayer(16);
    // Unlike a select, a reload streams the file even if the memory already holds it; the reload
    // further down sends its two rows again.
    EXPECT_EQ(Media_ReloadStill(0, 3), 1);
    EXPECT_EQ(Uploads(), 2) << "one upload";
    EXPECT_TRUE(LayerOn(14));
    EXPECT_TRUE(LayerOn(16)) << "the programme faded back in";
    EXPECT_EQ(Reg(16, 30), 900000 + (2u << 30)) << "the programme reads the same place";
    EXPECT_EQ(Media_GetStillEnable(1), 1);

    /* The programme off: it is reprogrammed but stays dark. */
    Mix(1).plane[PLANE_STILL].on = 0;
    Mark();
    EXPECT_EQ(Media_ReloadStill(0, 3), 1);
    EXPECT_FALSE(LayerOn(16));
    EXPECT_EQ(Uploads(), 2);
}

TEST_F(MediaPictureTest, TheStillOnBothBusesFromOneUpload) {
    WritePicture(MEDIA_STILL, 6, 2, 3);
    Mix(1).plane[PLANE_STILL].on = 1;
    EXPECT_EQ(Media_ReloadStillBoth(1, 6), 1);
    // Three rows for two buses: both layers read the one copy, as the equal addresses below
    // confirm. The test sets the on flag for the programme alone; the preview's comes from the
    // call.
    EXPECT_EQ(Uploads(), 3);
    EXPECT_TRUE(LayerOn(16));
    EXPECT_TRUE(LayerOn(14));
    EXPECT_EQ(Media_GetStillEnable(0), 1);
    EXPECT_EQ(Media_GetStillIndex(0), 6);
    EXPECT_EQ(Reg(14, 30), Reg(16, 30));
}

TEST_F(MediaPictureTest, DirectModeCarriesPreviewChangesToTheProgramme) {
    U()->previewMode = 0;
    WritePicture(MEDIA_LOGO, 1, 2, 2);
    Media_SetLogoX(0, -12);
    Media_SetLogoY(0, 34);
    EXPECT_EQ(Media_GetLogoX(1), -12);
    EXPECT_EQ(Media_GetLogoY(1), 34);
    EXPECT_EQ(U()->userView.pvwMix.plane[PLANE_LOGO].x, -12) << "the view image";
    // Register 4 has x in the upper half and y in the lower. The narrowing to 16 bits turns -12
    // into 0xFFF4, which gives 0xFFF40022 with y 34.
    const uint32_t pos = uint32_t(uint16_t(-12)) << 16 | 34;
    EXPECT_EQ(Reg(21, 4), pos);
    EXPECT_EQ(Reg(17, 4), pos);

    Media_SetLogoEnable(0, 3); /* bit 0 counts */
    EXPECT_EQ(Media_GetLogoEnable(0), 1);
    EXPECT_EQ(Media_GetLogoEnable(1), 1);
    EXPECT_EQ(Media_GetLogoIndex(1), 1);
    EXPECT_TRUE(LayerOn(21));
    EXPECT_TRUE(LayerOn(17));

    Mark();
    EXPECT_EQ(Media_SelectLogo(0, 1), 1);
    // The preview is applied before the take, so the order of the two entries matters as well as
    // their presence.
    EXPECT_EQ(Takes(), (std::vector<std::string>{"apply", "take 5"})) << "pushed to programme";

    /* A programme background switch in direct mode is copied to the
     * preview's flag without showing it. */
    Media_SetBackgroundEnable(1, 0);
    // Raised by hand so that the 0 read at the end can come only from the copy. The programme's
    // own switch fails for want of a file, and that result is what the preview's flag receives.
    Mix(0).plane[PLANE_BACKGROUND].on = 1;
    Media_SetBackgroundEnable(1, 1);
    EXPECT_EQ(Media_GetBackgroundEnable(1), 0) << "no background file";
    EXPECT_EQ(Media_GetBackgroundEnable(0), 0);
}

TEST_F(MediaPictureTest, PresenceFollowsTheScanDeletesAndMarks) {
    for (uint8_t n : {0, 3, 8}) WritePicture(MEDIA_STILL, n, 1, 1);
    // The files were put in place behind the module's back; this scan is what makes it notice
    // them.
    Media_ResetState();
    const std::string out = Output();
    EXPECT_NE(out.find("Still file:/usr/sddata/Still/STILL_003.bin exit"), std::string::npos);
    // Index 8 appears in the log although no background was written, so the scan covers the top of
    // the range.
    EXPECT_NE(out.find("check bg exist= /usr/sddata/Background/BKG_008.bin"), std::string::npos);
    struct Case {
        uint8_t index, present;
    } cases[] = {{0, 1}, {1, 0}, {3, 1}, {8, 1}, {9, 0}, {255, 0}};
    for (const Case &c : cases) {
        Media_StoreStillIndex(1, c.index);
        EXPECT_EQ(Media_StillFileExists(1), c.present) << int(c.index);
    }
    Media_StoreStillIndex(1, 3);
    Media_DeleteStillFile(3);
    EXPECT_EQ(Media_StillFileExists(1), 0);
    EXPECT_FALSE(BoardFileExists(PicturePath(MEDIA_STILL, 3)));
    // Presence is a remembered mark, not a look at the disk: the file was deleted just above and
    // the answer still turns to 1.
    Media_MarkStillFile(3);
    EXPECT_EQ(Media_StillFileExists(1), 1) << "marked: other software writes it";
}

TEST_F(MediaPictureTest, ACreatedLogoFileIsEmptyAndLeavesNoStreamOpen) {
    EXPECT_EQ(Media_CreateLogoFile(6), 0) << "no logo folder yet";
    EXPECT_NE(Output().find("can't open file:/usr/sddata/LOGO/LOGO_006.bin, error=4"),
              std::string::npos);
    // This creates the folder the first attempt lacked, and gives file 6 some content that
    // creating it must cut to nothing.
    WritePicture(MEDIA_LOGO, 6, 2, 2);
    const int before = OpenDescriptors();
    EXPECT_EQ(Media_CreateLogoFile(6), 1);
    EXPECT_EQ(Media_CreateLogoFile(7), 1);
    EXPECT_EQ(OpenDescriptors(), before);
    // Starts non-empty, so that an empty result must come from the read.
    std::string content = "x";
    EXPECT_TRUE(sim_file_read(PicturePath(MEDIA_LOGO, 6).c_str(), &content));
    EXPECT_EQ(content, "");
    EXPECT_TRUE(sim_file_read(PicturePath(MEDIA_LOGO, 7).c_str(), &content));
}

TEST_F(MediaPictureTest, LoadedIndexesFollowTheBusesOfATake) {
    WritePicture(MEDIA_BACKGROUND, 2, 1, 1);
    WriteText(4, 80 * 51);
    // Background 2 is put on the preview and text 4 on the programme, one kind per bus, so a swap
    // shows in both directions. -1 stands for nothing loaded.
    ASSERT_EQ(Media_LoadBackground(0, 2, MEDIA_MODE_UPLOAD), 1);
    ASSERT_EQ(Media_LoadText(1, 4, 1), 1);
    struct Case {
        uint8_t previewMode;
        // The second case starts from the state the first one left. In preview mode both kinds
        // change buses; in direct mode the text changes back while the background stays where it
        // was.
        int32_t bg0, bg1, text0, text1;
    } cases[] = {{1, -1, 2, 4, -1}, {0, -1, 2, -1, 4}};
    for (const Case &c : cases) {
        U()->previewMode = c.previewMode;
        Media_SwapLoadedIndexes();
        EXPECT_EQ(Media_GetLoadedIndex(0, MEDIA_BACKGROUND), c.bg0) << int(c.previewMode);
        EXPECT_EQ(Media_GetLoadedIndex(1, MEDIA_BACKGROUND), c.bg1) << int(c.previewMode);
        EXPECT_EQ(Media_GetLoadedIndex(0, MEDIA_TEXT), c.text0) << int(c.previewMode);
        EXPECT_EQ(Media_GetLoadedIndex(1, MEDIA_TEXT), c.text1) << int(c.previewMode);
    }
}

TEST_F(MediaPictureTest, KindsReadAsTheirPlanesAndOthersAsNothing) {
    WritePicture(MEDIA_STILL, 1, 300, 1);
    // Here x is the low half and y the high half, the reverse of layer register 4. With -20 as
    // 0xFFEC the word is 0xFFEC000A.
    Media_SetPosition(0, MEDIA_STILL, uint32_t(uint16_t(10)) | uint32_t(uint16_t(-20)) << 16);
    EXPECT_EQ(Media_GetStillX(0), 10);
    EXPECT_EQ(Media_GetStillY(0), -20);
    EXPECT_EQ(Media_GetPosition(0, MEDIA_STILL), uint32_t(10) | uint32_t(uint16_t(-20)) << 16);
    // The placement adds the size from the file's header above the position: width from bit 32,
    // height from bit 48.
    EXPECT_EQ(Media_GetPlacement(0, MEDIA_STILL), uint64_t(10) | uint64_t(uint16_t(-20)) << 16 |
                                                      uint64_t(300) << 32 | uint64_t(1) << 48);
    Media_SetPosition(0, MEDIA_TEXT, 0x00050005);
    EXPECT_EQ(Media_GetTextX(0), 0) << "the layouts place kinds 0-2 only";
    WriteText(5, 10);
    // The file is just 10 bytes long, yet the size reads 1024 x 100, since it is looked up by
    // index.
    EXPECT_EQ(Media_ReadImageSize(MEDIA_TEXT, 5), uint64_t(1024) << 32 | uint64_t(100) << 48)
        << "a TXT file's size is its index's";
    EXPECT_EQ(Media_ReadImageSize(MEDIA_LOGO, 1), 0u) << "no file";
    // Kinds run from 0 to 3. Beyond that the index reads as all ones, because 0 is a valid index,
    // and the other queries give 0.
    for (uint8_t kind : {4, 5, 255}) {
        EXPECT_EQ(Media_GetIndex(0, kind), 0xFFFFFFFFu) << int(kind);
        EXPECT_EQ(Media_GetEnable(0, kind), 0) << int(kind);
        EXPECT_EQ(Media_GetPosition(0, kind), 0u) << int(kind);
        EXPECT_EQ(Media_GetPlacement(0, kind), 0u) << int(kind);
    }
}

TEST_F(MediaPictureTest, ApplyingThePreviewShowsItsLogoAndStillAgain) {
    WritePicture(MEDIA_LOGO, 1, 2, 1);
    Mix(0).plane[PLANE_LOGO].on = 1;
    ASSERT_EQ(Media_SelectLogo(0, 1), 1);
    Media_FadeLogoLayer(0, 0);
    // With argument 0 the faded layer stays dark; with 1 below it is shown again from the plane's
    // stored enable.
    applyPreview(0);
    EXPECT_FALSE(LayerOn(21));
    applyPreview(1);
    EXPECT_TRUE(LayerOn(21));
}

TEST_F(MediaPictureTest, SafeProgrammePicturesSwitchTheProgrammePlanes) {
    WritePicture(MEDIA_BACKGROUND, 4, 2, 2);
    WritePicture(MEDIA_LOGO, 1, 2, 2);
    Mix(1).plane[PLANE_LOGO].on = 1;
    // The logo is really shown first, so its going off below is an effect of the safe picture.
    ASSERT_EQ(showLogo(1, 1), 1);
    setPgmSafeSignal(SAFE_BACKGROUND, 4);
    EXPECT_EQ(Media_GetBackgroundIndex(1), 4);
    EXPECT_EQ(Media_GetBackgroundEnable(1), 1);
    EXPECT_TRUE(LayerOn(15));
    EXPECT_EQ(Media_GetLogoEnable(1), 0) << "everything else off";
    EXPECT_FALSE(LayerOn(17));
    EXPECT_EQ(Media_GetBackgroundEnable(0), 0) << "preview mode: the preview keeps its own";

    // Port 15 is the lowest that keeps the background, and 14 the highest that removes it.
    setPgmSafeSignal(SAFE_NOTHING, 15);
    EXPECT_EQ(Media_GetBackgroundEnable(1), 1) << "port 15 and above keep the background";
    setPgmSafeSignal(SAFE_NOTHING, 14);
    EXPECT_EQ(Media_GetBackgroundEnable(1), 0);
    EXPECT_FALSE(LayerOn(15));

    U()->previewMode = 0;
    setPgmSafeSignal(SAFE_BACKGROUND, 4);
    EXPECT_EQ(Media_GetBackgroundEnable(0), 1) << "direct mode: the preview's flag too";
}
