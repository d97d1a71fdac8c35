/*
 * View presets: the slots with their crops and empty flags, recall with
 * a take in both modes, the power-on takes, the temporary view and the
 * programme snapshot in slot 30.
 */
#include "tests/video/engine_fixture.h"

#include "core/fpga_regs.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/view_files.h"
#include "sim/sim.h"
#include "video/factory_reset.h"
#include "video/layers.h"
#include "video/layout.h"
#include "video/pvw_pgm.h"
#include "video/views.h"

#include <array>
#include <cstring>
#include <sys/stat.h>

using Crop = std::array<uint16_t, 4>;

// Saves, recalls and clears views, then compares the live records, the files on the simulated
// board and the takes that were requested. A save writes the working view to a numbered file and
// updates its empty flag; a recall reads it into the preview record, restores the input crops, and
// leaves showing it to a later apply or take. The takes are observed as recorded calls such as
// "apply" or "take 1000". The programme snapshot uses the same file format, with the programme's
// data in the places of the preview's.
class ViewsTest : public EngineTest {
  protected:
    UserSetting *U() { return GetUserSetting(); }
    ViewSetting *V() { return GetViewSetting(); }
    // The four crop values are copied as one block of 8 bytes, so the record's order must match
    // the Crop array: x, y, width, height.
    Crop Remembered(uint8_t input) {
        Crop c;
        memcpy(c.data(), U()->inputPicture[input].crop, sizeof c);
        return c;
    }
    void Remember(uint8_t input, Crop c) { memcpy(U()->inputPicture[input].crop, c.data(), 8); }
    // Reads the crop kept in the preview window, which can differ from the one remembered for the
    // input until the preview is applied.
    Crop WindowCrop(uint8_t w) {
        const LayerSetting &l = V()->pvwLayer[w];
        return Crop{uint16_t(l.cropX), uint16_t(l.cropY), l.cropWidth, l.cropHeight};
    }
    // A layer's registers lie in a block chosen by the upper address byte, with the register
    // number below it. Bit 0 of the control register is what shows the layer.
    bool LayerShown(uint8_t layer) {
        return (fpga_model_peek(uint16_t(layer << 8 | FPGA_LAYER_CTRL)) & 1) != 0;
    }
};

// A saved crop returns only if the input still has the size it was saved with. At 1280x720 the
// remembered crop opens to 4096x2160, and applying the preview cuts it down to the picture.
// Without a signal it stays at 7, 7, 70, 70. With no file in slot 7 the crop memory of the current
// view is used instead, giving 1, 2, 3, 4.
TEST_F(ViewsTest, ARecallBringsTheViewBackWithTheCropsOfItsInputs) {
    const Crop saved{100, 50, 1600, 900};
    struct Case {
        const char *what;
        uint8_t slot;
        InputDouble inputNow;
        Crop remembered; /* input 1's crop after the recall */
        Crop shown;      /* window A's crop once the preview is applied */
        int16_t posX;    /* window A's output x after the recall */
    } cases[] = {
        {"same size: the saved crop", 3, {1920, 1080, 10, 0}, saved, saved, 320},
        {"a smaller picture: the whole of it",
         3,
         {1280, 720, 2, 0},
         {0, 0, 4096, 2160},
         {0, 0, 1280, 720},
         320},
        {"no signal: the crop is left", 3, {0, 0, 127, 0}, {7, 7, 70, 70}, {7, 7, 70, 70}, 320},
        {"a missing slot: the preview as it was, its crops restored",
         7,
         {1920, 1080, 10, 0},
         {1, 2, 3, 4},
         {1, 2, 3, 4},
         640},
    };
    for (const Case &c : cases) {
        // The case before may have left input 1 with another size or no signal, and the crop must
        // be saved against 1920x1080.
        AllInputs1080p();
        V()->pvwMix.pipMode = PIP_A_ONLY;
        // The reference points into the live record, so after the recall `a.posX` shows the
        // recalled value without being fetched again.
        LayerSetting &a = V()->pvwLayer[0];
        a.source = 1;
        a.on = 1;
        a.posX = 320;
        Remember(1, saved);
        V()->audio.channel[0].volume = 10;
        ASSERT_EQ(View_Save(3), 1) << c.what;
        /* What the recall must replace, or keep. */
        a.posX = 640;
        // These values differ from the saved ones, so each later check can tell a restored value
        // from a kept one. The size in the crop memory matches the input of the missing-slot case,
        // which lets its crop count as valid.
        V()->inputCrop[1] = InputCropMemory{1, 2, 3, 4, 1920, 1080};
        V()->audio.channel[0].volume = 77;
        Remember(1, {7, 7, 70, 70});
        SetInput(1, c.inputNow);

        View_Recall(c.slot);
        // The slot becomes the current view even when it holds no file, as the slot 7 case shows.
        EXPECT_EQ(U()->currentView, c.slot) << c.what;
        EXPECT_EQ(a.posX, c.posX) << c.what;
        EXPECT_EQ(Remembered(1), c.remembered) << c.what;
        EXPECT_EQ(V()->audio.channel[0].volume, 77) << c.what << ": the audio is kept";
        EXPECT_EQ(V()->marker, VIEW_SETTING_MARKER) << c.what;
        // The recall changes the crop remembered for the input; the window receives it when the
        // preview is applied.
        applyPreviewAll();
        EXPECT_EQ(WindowCrop(0), c.shown) << c.what;
    }
}

TEST_F(ViewsTest, SavingWritesTheSlotAndClearsItsEmptyFlag) {
    View_ScanFiles();
    EXPECT_EQ(View_IsEmpty(3), 1);
    V()->pvwLayer[1].posY = 99;
    EXPECT_EQ(View_Save(3), 1);
    EXPECT_EQ(View_IsEmpty(3), 0);
    EXPECT_EQ(U()->currentView, 3);
    const std::string file = ReadBoardFile("/usr/sddata/view3.sav");
    // The size is asserted first because the marker is then read at a fixed offset inside the
    // data.
    ASSERT_EQ(file.size(), sizeof(ViewSetting));
    uint32_t marker;
    memcpy(&marker, file.data() + offsetof(ViewSetting, marker), 4);
    EXPECT_EQ(marker, VIEW_SETTING_MARKER);
    EXPECT_EQ(memcmp(file.data(), V(), sizeof(ViewSetting)), 0) << "the working view as it is";

    /* A slot that cannot be written stays empty. */
    ASSERT_EQ(mkdir(sim_host_path("/usr/sddata/view4.sav").c_str(), 0755), 0);
    U()->currentView = 4;
    EXPECT_EQ(View_SaveCurrent(), 0);
    EXPECT_EQ(View_IsEmpty(4), 1);

    /* Slots outside 0..35: nothing is read, written or changed. */
    const ViewSetting before = *V();
    U()->currentView = 3;
    View_Recall(40);
    EXPECT_EQ(View_Save(36), 0);
    EXPECT_EQ(memcmp(&before, V(), sizeof before), 0);
    EXPECT_EQ(U()->currentView, 3);
    EXPECT_EQ(View_IsEmpty(40), 1);

    // The second scan builds the flags from the disk again, and slot 4 must stay empty although a
    // directory has its name. Slot 3 is bit 3 of the first mask.
    View_ScanFiles();
    EXPECT_EQ(View_IsEmpty(3), 0);
    EXPECT_EQ(View_IsEmpty(4), 1);
    EXPECT_EQ(View_GetValidMask(0), 1u << 3);
    EXPECT_EQ(View_GetValidMask(4), 0u) << "views 36..39 do not exist";

    Sys_FactoryReset();
    EXPECT_EQ(View_IsEmpty(3), 1) << "the files are gone";
    EXPECT_EQ(ReadBoardFile("/usr/sddata/view3.sav"), "");
}

// In both modes the recall replaces 600 by the saved 12 and applies it. Direct mode then also
// takes it to the programme with the stored 1000 ms.
TEST_F(ViewsTest, RecallWithTakeAppliesTheViewAndInDirectModeTakesIt) {
    V()->pvwLayer[0].posX = 12;
    ASSERT_EQ(View_Save(5), 1);
    struct Case {
        const char *what;
        uint8_t previewMode;
        std::vector<std::string> takes;
        bool clipped;
    } cases[] = {
        {"preview mode: it waits on preview", 1, {"apply"}, false},
        {"direct mode: taken with the stored time", 0, {"apply", "take 1000"}, true},
    };
    for (const Case &c : cases) {
        U()->previewMode = c.previewMode;
        V()->pvwLayer[0].posX = 600;
        Mark();
        View_RecallAndApply(5);
        EXPECT_EQ(V()->pvwLayer[0].posX, 12) << c.what;
        EXPECT_EQ(Takes(), c.takes) << c.what;
        EXPECT_EQ(CalledWith("clip 0 1"), c.clipped) << c.what;
    }
}

// Each take is preceded by an apply, and a last apply follows so that the preview is programmed
// again after the second take. The takes use 5 ms and not the stored time.
TEST_F(ViewsTest, PowerOnAppliesAndTakesTheStoredPreviewTwice) {
    View_RunStartupTakes();
    EXPECT_EQ(Takes(), (std::vector<std::string>{"apply", "take 5", "apply", "take 5", "apply"}));
}

TEST_F(ViewsTest, TheTemporaryViewBringsBackThePreviewBeforeTheClear) {
    V()->pvwMix.pipMode = PIP_BOTH;
    V()->pvwLayer[1].source = 3;
    V()->pvwMix.plane[PLANE_LOGO].on = 1;
    // This has to come before the clear, since the copy made here is the one the recall brings
    // back. The reference is taken afterwards, so it includes what the apply itself may have
    // adjusted.
    applyPreviewAll(); /* keeps the copy */
    const ViewSetting before = *V();
    EXPECT_EQ(View_IsPreviewCleared(), 0);

    View_ClearTempView();
    EXPECT_EQ(V()->pvwMix.pipMode, PIP_NONE);
    EXPECT_EQ(V()->pvwMix.plane[PLANE_LOGO].on, 0);
    EXPECT_EQ(U()->userView.pvwMix.plane[PLANE_LOGO].on, 0) << "the stored image too";
    EXPECT_EQ(View_IsPreviewCleared(), 1);
    EXPECT_NE(Output().find("clear temp view!!!!\r\n"), std::string::npos);
    // If this apply replaced the copy, the recall below would bring back the empty preview.
    applyPreviewAll(); /* a cleared preview is not kept */

    Mark();
    View_RecallTempView();
    EXPECT_NE(Output().find("recall temp view!!!!\r\n"), std::string::npos);
    EXPECT_EQ(memcmp(V()->pvwLayer, before.pvwLayer, sizeof before.pvwLayer), 0);
    EXPECT_EQ(memcmp(&V()->pvwMix, &before.pvwMix, sizeof before.pvwMix), 0);
    EXPECT_EQ(Takes(), std::vector<std::string>{"apply"}) << "preview mode: applied only";

    /* A media plane shown keeps the preview from counting as cleared. */
    V()->pvwMix.pipMode = PIP_NONE;
    g_doubles.mediaEnabled = 1;
    EXPECT_EQ(View_IsPreviewCleared(), 0);
}

// Without a kept copy the recall must leave the preview whole and must not request an apply.
TEST_F(ViewsTest, NoTemporaryViewSavedMeansNothingToRecall) {
    const ViewSetting before = *V();
    View_RecallTempView();
    EXPECT_EQ(memcmp(&before, V(), sizeof before), 0);
    EXPECT_TRUE(Takes().empty());
}

TEST_F(ViewsTest, TheProgrammeSnapshotGoesToSlotThirtyAndComesBack) {
    UserSetting *u = U();
    u->pgmMix.pipMode = PIP_BOTH;
    u->pgmMix.chromaOn = 1;
    u->pgmLayer[1].source = 2;
    u->pgmLayer[1].on = 1;
    u->pgmLayer[1].posX = 960;
    u->pgmSelectedLayer = 7;
    u->pgmAudio.channel[2].volume = 42;
    // The shared buffer is filled with a pattern because someone else may be using it. Saving and
    // loading the snapshot must leave every byte of it as it was.
    memset(GetViewBuffer(), 0x5A, sizeof(ViewSetting)); /* must survive both */
    const ViewSetting staging = *GetViewBuffer();
    const UserSetting snapshot = *u;

    ASSERT_EQ(View_SaveProgramSnapshot(), 1);
    EXPECT_EQ(View_IsEmpty(VIEW_SNAPSHOT_SLOT), 0);
    EXPECT_EQ(memcmp(GetViewBuffer(), &staging, sizeof staging), 0);
    const std::string file = ReadBoardFile("/usr/sddata/view30.sav");
    ASSERT_EQ(file.size(), sizeof(ViewSetting));
    ViewSetting image;
    memcpy(&image, file.data(), sizeof image);
    // The file has a view's layout, so the programme's windows, selection and audio are looked up
    // under the preview's names.
    EXPECT_EQ(image.pvwLayer[1].posX, 960);
    EXPECT_EQ(image.selectedLayer, 7);
    EXPECT_EQ(image.audio.channel[2].volume, 42);
    const ViewSetting zero{};
    EXPECT_EQ(memcmp(image.inputCrop, zero.inputCrop, sizeof zero.inputCrop), 0)
        << "bytes the programme has not are 0";

    // The values saved are overwritten with different ones, so a load that skips a part is
    // noticed.
    u->pgmMix.pipMode = PIP_A_ONLY;
    u->pgmMix.chromaOn = 0;
    u->pgmLayer[1].posX = 0;
    u->pgmSelectedLayer = 6;
    u->pgmAudio.channel[2].volume = 1;
    Mark();
    ASSERT_EQ(View_LoadProgramSnapshot(), 1);
    EXPECT_EQ(u->pgmLayer[1].posX, 960);
    EXPECT_EQ(u->pgmLayer[1].source, 2);
    EXPECT_EQ(memcmp(&u->pgmMix, &snapshot.pgmMix, sizeof u->pgmMix), 0);
    EXPECT_EQ(memcmp(&u->pgmAudio, &snapshot.pgmAudio, sizeof u->pgmAudio), 0);
    EXPECT_EQ(u->pgmSelectedLayer, 7);
    EXPECT_EQ(memcmp(GetViewBuffer(), &staging, sizeof staging), 0);
    // The layer number is asked for and not fixed, so the register checks follow the mapping of
    // programme windows to layers.
    const uint8_t layerB = Layer_PgmLayerFromMirror(1);
    EXPECT_TRUE(LayerShown(layerB)) << "the programme windows programmed";
    EXPECT_EQ(fpga_model_peek(uint16_t(layerB << 8 | FPGA_LAYER_KEY_CTRL)) & 1, 1u)
        << "the chroma key on window B";
    EXPECT_TRUE(BordersRedrawn());
}

// A failed load returns 0 before it touches the record or the FPGA, so the running programme stays
// on air unchanged.
TEST_F(ViewsTest, WithoutASnapshotLoadingChangesNothing) {
    const UserSetting before = *U();
    Mark();
    EXPECT_EQ(View_LoadProgramSnapshot(), 0);
    EXPECT_EQ(memcmp(&before, U(), sizeof before), 0);
    EXPECT_TRUE(Writes().empty());
}
