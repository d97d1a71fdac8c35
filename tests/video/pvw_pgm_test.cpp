/*
 * Source selection on both buses and the programme-safe pictures.
 */
#include "tests/video/engine_fixture.h"

#include "core/fpga_regs.h"
#include "core/settings.h"
#include "core/sys.h"

#include <cstring>
#include "video/layers.h"
#include "video/layout.h"
#include "video/output_source.h"
#include "video/pvw_pgm.h"
#include "video/take.h"
#include "video/windows.h"

class PvwPgmTest : public EngineTest {
  protected:
    UserSetting *U() { return GetUserSetting(); }
    ViewSetting *V() { return GetViewSetting(); }
    // Bit 0 of the layer's control register, on the page given by the layer number. Programme
    // windows must first be translated with Layer_PgmLayerFromMirror(), because a window's index
    // is not itself a layer number.
    bool LayerShown(uint8_t layer) {
        return (fpga_model_peek(uint16_t(layer << 8 | FPGA_LAYER_CTRL)) & 1) != 0;
    }
};

// The port is reduced first: 7 becomes 2 and 255 becomes 0. The window is then on only if that
// input has a signal and the PIP mode shows the window. The source is stored even when the window
// stays off.
TEST_F(PvwPgmTest, PreviewSourceIsTakenModuloFiveAndSwitchesTheWindowBySignalAndPip) {
    struct Case {
        const char *what;
        uint8_t w, port, pip;
        bool signal;
        uint8_t source, on;
    } cases[] = {
        {"input 2 on A, A shown", 0, 2, PIP_A_ONLY, true, 2, 1},
        {"port 7 is input 2", 0, 7, PIP_A_ONLY, true, 2, 1},
        {"port 255 is input 0", 1, 255, PIP_BOTH, true, 0, 1},
        {"B not shown by the PIP mode", 1, 3, PIP_A_ONLY, true, 3, 0},
        {"no signal", 0, 4, PIP_BOTH, false, 4, 0},
    };
    for (const Case &c : cases) {
        // Gives all the inputs a signal again before one is removed, so a case without signal
        // cannot affect the next.
        AllInputs1080p();
        if (!c.signal) SetInput(c.source, InputDouble{});
        V()->pvwMix.pipMode = c.pip;
        // The log keeps growing over the cases. Cutting it at its earlier length leaves this
        // call's lines, which the search for a missing take depends on.
        std::string before = Output();
        Mark();
        Live_SetPvwSource(c.w, c.port);
        std::string out = Output().substr(before.size());
        EXPECT_EQ(V()->pvwLayer[c.w].source, c.source) << c.what;
        EXPECT_EQ(V()->pvwLayer[c.w].on, c.on) << c.what;
        char line[40];
        snprintf(line, sizeof line, "--laye=%d,port=%d\r\n", c.w, c.source);
        EXPECT_NE(out.find(line), std::string::npos) << c.what;
        EXPECT_EQ(Sys_IsBusy(), 0u) << c.what;
        /* Preview mode: applied, not taken. */
        EXPECT_EQ(out.find(">>TakePreviewToProgram>>"), std::string::npos) << c.what;
        EXPECT_EQ(U()->userView.pvwLayer[c.w].source, c.source) << c.what << ": view stored";
    }
}

TEST_F(PvwPgmTest, InDirectModeAPreviewSourceGoesOnAirAtOnce) {
    // With previewMode at 0 there is no separate preview step: choosing the source applies and
    // takes it in the same call.
    U()->previewMode = 0;
    Live_SetPvwSource(0, 3);
    EXPECT_NE(Output().find(">>TakePreviewToProgram>>"), std::string::npos);
    EXPECT_EQ(U()->pgmLayer[0].source, 3);
    EXPECT_TRUE(CalledWith("clip 0 1"));
    EXPECT_EQ(Sys_IsBusy(), 0u);
}

TEST_F(PvwPgmTest, ProgrammeSourceIsTakenModuloFiveAndDirectModeCarriesItToPreview) {
    U()->pgmMix.pipMode = PIP_A_ONLY;
    // A source other than the one about to be chosen, so an unwanted copy to the preview would
    // show.
    V()->pvwLayer[0].source = 1;
    Live_SetPgmSource(0, 9);
    EXPECT_EQ(U()->pgmLayer[0].source, 4);
    EXPECT_EQ(U()->pgmLayer[0].on, 1);
    EXPECT_EQ(V()->pvwLayer[0].source, 1) << "preview mode: the preview keeps its source";
    EXPECT_TRUE(LayerShown(Layer_PgmLayerFromMirror(0)));

    // In direct mode the programme's choice is copied to the preview as well. Window 1 gets its
    // source on both buses, although the PIP mode keeps it off on the programme.
    U()->previewMode = 0;
    Live_SetPgmSource(1, 2);
    EXPECT_EQ(U()->pgmLayer[1].source, 2);
    EXPECT_EQ(U()->pgmLayer[1].on, 0) << "B is not shown by the programme PIP mode";
    EXPECT_EQ(V()->pvwLayer[1].source, 2);
}

TEST_F(PvwPgmTest, SafeInputShowsOneInputFullScreenOnProgramme) {
    // Each setting made here is the opposite of what the safe picture needs: a moved and narrowed
    // window A, B on, and B selected. All of it has to be undone, not just the source.
    U()->pgmLayer[0].posX = 100;
    U()->pgmLayer[0].width = 640;
    U()->pgmLayer[1].on = 1;
    U()->pgmSelectedLayer = 1;
    U()->pgmMix.pipMode = PIP_BOTH;
    setPgmSafeSignal(SAFE_INPUT, 3);
    const LayerSetting &a = U()->pgmLayer[0];
    EXPECT_EQ(a.source, 3);
    EXPECT_EQ(a.on, 1);
    EXPECT_EQ(a.posX, 0);
    EXPECT_EQ(a.width, 1920);
    EXPECT_EQ(a.height, 1080);
    EXPECT_EQ(U()->pgmLayer[1].on, 0);
    EXPECT_EQ(U()->pgmMix.pipMode, PIP_A_ONLY);
    EXPECT_EQ(U()->pgmSelectedLayer, 0);
    EXPECT_TRUE(LayerShown(Layer_PgmLayerFromMirror(0)));
    EXPECT_FALSE(LayerShown(Layer_PgmLayerFromMirror(1)));
    EXPECT_NE(Output().find("setPgmSafeSignal type =2,port=3\r\n"), std::string::npos);
}

TEST_F(PvwPgmTest, SafeNothingSwitchesTheProgrammeWindowsOff) {
    U()->pgmMix.pipMode = PIP_BOTH;
    U()->pgmLayer[0].on = U()->pgmLayer[1].on = 1;
    // Brings the windows onto the FPGA first. Otherwise the layers could be off from the start,
    // and the checks after the call would prove nothing.
    updatePgmWindow(0, 0);
    updatePgmWindow(1, 0);
    ASSERT_TRUE(LayerShown(Layer_PgmLayerFromMirror(0)));
    setPgmSafeSignal(SAFE_NOTHING, 0);
    EXPECT_EQ(U()->pgmMix.pipMode, PIP_NONE);
    EXPECT_EQ(U()->pgmLayer[0].on, 0);
    EXPECT_EQ(U()->pgmLayer[1].on, 0);
    EXPECT_FALSE(LayerShown(Layer_PgmLayerFromMirror(0)));
    EXPECT_FALSE(LayerShown(Layer_PgmLayerFromMirror(1)));
}

TEST_F(PvwPgmTest, SafePicturesOutOfRangeChangeNothing) {
    // Unlike the source setters, the safe picture does not wrap the port: input 5 is refused
    // rather than treated as input 0. The types 0, 5 and 255 are refused as well.
    struct Case {
        uint8_t type, port;
    } cases[] = {{SAFE_INPUT, 5}, {SAFE_INPUT, 255}, {SAFE_BACKGROUND, 9}, {0, 0},
                 {5, 1},          {255, 1}};
    U()->pgmMix.pipMode = PIP_BOTH;
    for (const Case &c : cases) {
        // A copy of the whole settings block, so a change to any field counts, not just to the
        // windows.
        UserSetting before = *U();
        Mark();
        setPgmSafeSignal(c.type, c.port);
        EXPECT_EQ(memcmp(&before, U(), sizeof before), 0) << int(c.type) << "/" << int(c.port);
        EXPECT_TRUE(Writes().empty()) << int(c.type) << "/" << int(c.port);
    }
}

TEST_F(PvwPgmTest, SafePicturesPutOutputZeroOnTheProgrammeOrThePattern) {
    // Changing output 0's source takes two routing writes. If it already shows the programme, as
    // in the second SAFE_NOTHING case, the routing must not be written at all.
    struct Case {
        uint8_t type, port;
        uint8_t sourceBefore, sourceAfter;
        size_t routingWrites;
    } cases[] = {
        {SAFE_BACKGROUND, 2, 0, 1, 2}, {SAFE_INPUT, 1, 3, 1, 2},   {SAFE_NOTHING, 0, 0, 1, 2},
        {SAFE_NOTHING, 0, 1, 1, 0},    {SAFE_PATTERN, 0, 1, 2, 2},
    };
    for (const Case &c : cases) {
        Output_SetSourceOut0(c.sourceBefore);
        Mark();
        setPgmSafeSignal(c.type, c.port);
        EXPECT_EQ(Output_GetSourceOut0(), c.sourceAfter) << int(c.type);
        EXPECT_EQ(ValuesOf(FPGA_REG_OUT_ROUTING).size(), c.routingWrites) << int(c.type);
        EXPECT_EQ(fpga_model_peek(FPGA_REG_OUT_ROUTING) & 3, c.sourceAfter == 1 ? 1u : 3u)
            << int(c.type);
    }
    // Relies on SAFE_PATTERN being the last case, since the register keeps what the final switch
    // wrote.
    EXPECT_EQ(fpga_model_peek(FPGA_REG_GENERATOR), 0u) << "the test pattern";
}
