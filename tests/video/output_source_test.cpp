/*
 * What the outputs show, against the FPGA model: the source modes of
 * outputs 0 and 1, the fill colour and its packing, the holds, quad view,
 * the host's format selection with its re-takes, the HDMI/DVI setting and
 * the power-on order; and fade to black.
 */
#include "tests/video/engine_fixture.h"

#include "app/power_on.h"
#include "core/fpga_regs.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "hdmi/gsv_board.h"
#include "hdmi/gsv_event.h"
#include "tests/support/sim_fixture.h"
#include "video/fade_to_black.h"
#include "video/output_format.h"
#include "video/output_source.h"

// The helpers read the FPGA model's registers directly, so the tests compare the routing bits with
// the stored settings instead of trusting the getters alone.
class OutputSourceTest : public EngineTest {
  protected:
    UserSetting *U() { return GetUserSetting(); }
    ViewSetting *V() { return GetViewSetting(); }
    uint32_t Routing() { return fpga_model_peek(FPGA_REG_OUT_ROUTING); }
    // Each output has two bits in the routing register, output 0 lowest. For output 2, a routing
    // value of 0x20 gives (0x20 >> 4) & 3 = 2.
    uint32_t Field(uint8_t o) { return (Routing() >> (2 * o)) & 3; }
    // The wider signed type leaves room for -1 as "not written", which no 32-bit register value
    // can equal.
    int64_t Last(uint16_t addr) {
        std::vector<uint32_t> v = ValuesOf(addr);
        return v.empty() ? -1 : int64_t(v.back());
    }
};

// Modes 3 to 7 send inputs 1 to 5 straight to the output, so the crosspoint value is the mode less
// 3. Larger modes wrap: 9 is stored as 1 and 10 as 2.
TEST_F(OutputSourceTest, SourceModesOfOutputsZeroAndOne) {
    struct Case {
        const char *what;
        uint8_t output, mode;
        uint8_t stored;
        int field;       /* -1: left as it was (3) */
        int directInput; /* -1: the direct path off */
        int generator;   /* register 127, -1 not written */
    } cases[] = {
        {"0: multiview", 0, 0, 0, 2, -1, -1},        {"0: programme", 0, 1, 1, 1, -1, -1},
        {"0: test pattern", 0, 2, 2, 3, -1, 0},      {"0: input 1 directly", 0, 3, 3, -1, 0, -1},
        {"0: input 5 directly", 0, 7, 7, -1, 4, -1}, {"0: mode 9 is 1", 0, 9, 1, 1, -1, -1},
        {"1: multiview", 1, 0, 0, 2, -1, -1},        {"1: input 2 directly", 1, 4, 4, -1, 1, -1},
        {"1: test pattern", 1, 10, 2, 3, -1, 0},
    };
    for (const Case &c : cases) {
        /* Both direct paths on, every source field 3, no input selected. */
        fpga_model_world_write(FPGA_REG_OUT_ROUTING, 0xFFu | 1u << 16 | 1u << 17);
        // With the crosspoint cleared, a selection found afterwards in either output's four bits
        // was made by the call under test.
        fpga_model_world_write(FPGA_REG_CROSSPOINT, 0);
        // Marked after the preparation, so Last() sees the writes of this one call and reports -1
        // for a register it left alone.
        Mark();
        if (c.output == 0)
            Output_SetSourceOut0(c.mode);
        else
            Output_SetSourceOut1(c.mode);
        EXPECT_EQ(c.output == 0 ? Output_GetSourceOut0() : Output_GetSourceOut1(), c.stored)
            << c.what;
        EXPECT_EQ(Field(c.output), uint32_t(c.field < 0 ? 3 : c.field)) << c.what;
        EXPECT_EQ(Field(c.output ^ 1), 3u) << c.what << ": the other output keeps its source";
        // The path bits are crossed: output 0 uses bit 17 and output 1 uses bit 16.
        const uint32_t ownPath = c.output == 0 ? 1u << 17 : 1u << 16;
        const uint32_t otherPath = c.output == 0 ? 1u << 16 : 1u << 17;
        EXPECT_EQ((Routing() & ownPath) != 0, c.directInput >= 0) << c.what;
        EXPECT_NE(Routing() & otherPath, 0u) << c.what;
        // Output 0 selects its direct input in bits 20 to 23 and output 1 in bits 16 to 19. Input
        // 5 on output 0 is 4 << 20. Input 1 is 0, the same as no selection, so there the path bit
        // is what tells the two apart.
        const unsigned shift = c.output == 0 ? 20 : 16;
        EXPECT_EQ((fpga_model_peek(FPGA_REG_CROSSPOINT) >> shift) & 15,
                  uint32_t(c.directInput < 0 ? 0 : c.directInput))
            << c.what;
        EXPECT_EQ(Last(FPGA_REG_GENERATOR), c.generator) << c.what;
        // Sources other than the test pattern must set the fill colour to black, so no earlier
        // colour is left in the register.
        if (c.generator < 0) {
            EXPECT_EQ(Last(FPGA_REG_FILL_COLOR), 0) << c.what << ": no fill colour";
        }
    }
}

TEST_F(OutputSourceTest, ADirectInputPathIsEnabledBeforeItsInputIsSet) {
    // There is no Mark() here, so the list is exact only while the fixture's own set-up leaves no
    // write to these two registers in view.
    Output_SetSourceOut1(4);
    std::vector<uint16_t> order;
    for (const FpgaWrite &w : Writes())
        if (w.addr == FPGA_REG_OUT_ROUTING || w.addr == FPGA_REG_CROSSPOINT)
            order.push_back(w.addr);
    /* Path off, path on, then the input. */
    EXPECT_EQ(order, (std::vector<uint16_t>{FPGA_REG_OUT_ROUTING, FPGA_REG_OUT_ROUTING,
                                            FPGA_REG_CROSSPOINT}));
}

TEST_F(OutputSourceTest, OutputsTwoAndThreeWriteTheirFieldOnly) {
    // The values differ from the stored defaults, 1 and 0, so a setter that also stored its
    // argument would be noticed below.
    Output_SetSourceOut2(2);
    Output_SetSourceOut3(1);
    EXPECT_EQ(Field(2), 2u);
    EXPECT_EQ(Field(3), 1u);
    EXPECT_EQ(Output_GetSourceOut2(), 1) << "the stored byte keeps its default";
    EXPECT_EQ(Output_GetSourceOut3(), 0);
}

TEST_F(OutputSourceTest, FillColourModesAndPacking) {
    // The lowest byte lands at bit 22, the middle one at bit 12 and the top one at bit 2. Each
    // fills the upper eight bits of a ten-bit field.
    EXPECT_EQ(Output_PackColor(0x8000FF), 255u << 22 | 0u << 12 | 128u << 2);
    EXPECT_EQ(Output_PackColor(0xFFFFFFFF), 0x3FCFF3FCu) << "byte 3 is not used";

    // Packs to 0x10 << 22 | 0x20 << 12 | 0x30 << 2, which is 0x040200C0. Three different bytes
    // make a swapped channel visible.
    U()->outColor[1] = 0x302010;
    Output_SetColorMode(1, 2); /* solid colour */
    EXPECT_EQ(Field(1), 3u);
    // The generator register takes 4 for the solid colour and 0 for the test pattern; the routing
    // field is 3 for both.
    EXPECT_EQ(Last(FPGA_REG_GENERATOR), 4);
    EXPECT_EQ(Last(FPGA_REG_FILL_COLOR), Output_PackColor(0x302010));
    EXPECT_EQ(U()->outColorMode[1], 2);

    /* Output 1 is now the current one. */
    Output_SetColor(0x0000FF);
    EXPECT_EQ(U()->outColor[1], 0x0000FFu);
    EXPECT_EQ(Output_GetColor(), 0x0000FFu);
    EXPECT_EQ(Last(FPGA_REG_FILL_COLOR), 255 << 22);
    EXPECT_EQ(Output_GetColorMode(2), U()->outColorMode[0]) << "output 2 is output 0";
    // Reading the mode of output 2 above has also made output 0 the current one. This call names
    // no output, so its colour goes to output 0 and output 1 keeps its own.
    Output_SetColor(0x00FF00);
    EXPECT_EQ(U()->outColor[0], 0x00FF00u);
    EXPECT_EQ(U()->outColor[1], 0x0000FFu);

    Mark();
    Output_SetColorMode(3, 1); /* output 1, test pattern */
    EXPECT_EQ(Field(1), 3u);
    EXPECT_EQ(Last(FPGA_REG_GENERATOR), 0);
    EXPECT_EQ(Output_GetColor(), 0x0000FFu) << "output 3 made output 1 current";

    // Colour mode 0 returns the output to its stored source mode, so that mode is set first; 0 is
    // the multiview, routing value 2.
    U()->out1SourceMode = 0;
    Mark();
    Output_SetColorMode(1, 0); /* back to the multiview */
    EXPECT_EQ(Field(1), 2u);
    EXPECT_EQ(Last(FPGA_REG_FILL_COLOR), 0);

    Mark();
    Output_SetColorMode(0, 7);
    EXPECT_EQ(U()->outColorMode[0], 7);
    EXPECT_TRUE(Writes().empty()) << "other modes are stored only";
}

TEST_F(OutputSourceTest, HoldsReachOnlyTheFourOutputs) {
    for (uint8_t o = 0; o < 4; o++) {
        // Starting from zero lets the whole register be compared, so a hold that touched a
        // neighbouring bit would fail too.
        fpga_model_world_write(FPGA_REG_OUT_ROUTING, 0);
        Output_SetHold(o, 1);
        EXPECT_EQ(Routing(), 1u << (9 + o)) << int(o);
        Output_SetHold(o, 0);
        EXPECT_EQ(Routing(), 0u) << int(o);
    }
    Mark();
    // Hold bits start at 9, so output 7 would reach bit 16, output 1's direct path. For 40 and 255
    // the shift would exceed the register's width. The range must be checked before the bit is
    // formed.
    for (uint8_t o : {4, 7, 40, 255}) Output_SetHold(o, 1);
    EXPECT_TRUE(Writes().empty()) << "output 7 would be the direct input bit";
    EXPECT_EQ(Routing(), 0u);
}

TEST_F(OutputSourceTest, QuadViewSplitsProgrammeAndPreviewIntoQuarters) {
    // The two halves need both buses: the top pair is laid out on the preview and taken, and then
    // the bottom pair is laid out on the preview and left there. Hence one take strobe.
    Output_SetQuadView(1);
    EXPECT_EQ(Output_GetQuadView(), 1);
    EXPECT_NE(Routing() & 1u << 8, 0u);
    EXPECT_EQ(TakeStrobes(), 1);
    // Gathers position, size and the on flag, so one comparison covers a whole window.
    auto rect = [](const LayerSetting &w) {
        return std::vector<int>{w.posX, w.posY, w.width, w.height, w.on};
    };
    /* The take put the top half on programme; the preview holds the bottom. */
    EXPECT_EQ(rect(U()->pgmLayer[0]), (std::vector<int>{0, 0, 960, 540, 1}));
    EXPECT_EQ(rect(U()->pgmLayer[1]), (std::vector<int>{960, 0, 960, 540, 1}));
    EXPECT_EQ(rect(V()->pvwLayer[0]), (std::vector<int>{0, 540, 960, 540, 1}));
    EXPECT_EQ(rect(V()->pvwLayer[1]), (std::vector<int>{960, 540, 960, 540, 1}));

    Mark();
    Output_SetQuadView(0);
    EXPECT_EQ(Output_GetQuadView(), 0);
    EXPECT_EQ(Routing() & 1u << 8, 0u);
    EXPECT_EQ(TakeStrobes(), 0) << "switching it off lays nothing out";

    Output_SetCtrlBit24(1);
    EXPECT_EQ(Output_GetCtrlBit24(), 1);
    EXPECT_NE(Routing() & 1u << 24, 0u);
    Output_SetCtrlBit24(0);
    EXPECT_EQ(Routing() & 1u << 24, 0u);
}

TEST_F(OutputSourceTest, SelectingAFormatSwitchesThenAppliesAndTakesAtTheNewTiming) {
    uint32_t start = Sys_GetTickMs();
    // Choosing the current format keeps the re-layout's own takes out of the log. The events below
    // therefore come from the selection itself, which applies and takes twice and then applies
    // once more.
    Output_SelectFormat(Output_GetFormat(0)); /* the same format: no re-layout */
    EXPECT_EQ(Takes(), (std::vector<std::string>{"apply", "take 5", "apply", "take 5", "apply"}));
    EXPECT_TRUE(Heard("notify 3 116 1 0 10 1")) << "the switch reports the format";
    EXPECT_GE(Sys_GetTickMs() - start, 200u + 4 * 20u);
    /* 200 ms after the timing, the first apply; the multiview last. */
    uint32_t timing = 0, firstApply = 0;
    uint64_t lastTake = 0, lastLines = 0;
    // Keeps the tick of the last timing write and of the first transition write for the delay. The
    // order against the multiview refresh uses sequence numbers, which also separate writes made
    // in the same millisecond.
    for (const FpgaWrite &w : Writes()) {
        if (w.addr == FPGA_REG_TIMING_CTRL) timing = w.tick_ms;
        if (w.addr == FPGA_REG_TRANS_CTRL) {
            if (!firstApply) firstApply = w.tick_ms;
            lastTake = w.seq;
        }
        if (w.addr == FPGA_REG_MV_LINES) lastLines = w.seq;
    }
    EXPECT_GE(firstApply - timing, 200u);
    EXPECT_GT(lastLines, lastTake) << "the multiview is refreshed after the takes";
}

TEST_F(OutputSourceTest, AnHdmiDviChangeRestartsThatOutputsTransmitter) {
    ASSERT_EQ(GsvInit(), AvOk);
    // Ports 5 and 6 carry the transmitters of outputs 0 and 1. Both states are then set to 10, so
    // a restart shows as a change to 1.
    AvPort *tx0 = GsvGetPort(5, GsvSlotHdmiTx), *tx1 = GsvGetPort(6, GsvSlotHdmiTx);
    *tx0->PlugTxState = 10;
    *tx1->PlugTxState = 10;
    Output_SetHdmiMode(1, 0);
    EXPECT_EQ(U()->outputPort[1].hdmiMode, 0);
    EXPECT_EQ(*tx1->PlugTxState, 1) << "output 1 renegotiates";
    EXPECT_EQ(*tx0->PlugTxState, 10);
    // Neither number is an output with a transmitter setting, so output 0's state and stored mode
    // must stay as they are.
    for (uint8_t o : {2, 255}) Output_SetHdmiMode(o, 0);
    EXPECT_EQ(*tx0->PlugTxState, 10);
    EXPECT_EQ(U()->outputPort[0].hdmiMode, 1);

    /* What the stack reads: output 0's byte for anything but output 1. */
    EXPECT_EQ(Output_GetHdmiMode(1), 0);
    for (int o : {0, 5, -5}) EXPECT_EQ(Output_GetHdmiMode(o), 1) << o;
    // Both events carry the same arguments, yet the ports end with different modes. The value
    // comes from each output's stored setting, not from the event.
    GsvHandleEvent(tx1, AvEventTxSetHdmiMode, 0, 0);
    GsvHandleEvent(tx0, AvEventTxSetHdmiMode, 0, 0);
    EXPECT_EQ(tx1->TxStatus->HdmiMode, 0);
    EXPECT_EQ(tx0->TxStatus->HdmiMode, 1);
}

TEST_F(OutputSourceTest, PowerOnSetsTheSourcesThenLetsTheFormatSettle) {
    // These are source modes, not routing values: mode 1 becomes field 1, but mode 0 becomes field
    // 2. Outputs 2 and 3 keep their stored defaults. Together the low byte is 0x99.
    U()->out0SourceMode = 1;
    U()->out1SourceMode = 0;
    PowerOnWithoutServiceThread();
    /* Output 0 programme, 1 multiview, 2 programme, 3 multiview. */
    EXPECT_EQ(Routing() & 0xFF, 1u | 2u << 2 | 1u << 4 | 2u << 6);
    std::vector<FpgaWrite> w = Writes();
    size_t timing = 0;
    // Keeps the position of the last timing control write, since a format change writes that
    // register more than once. The pause is measured from there to the very next write.
    for (size_t i = 0; i < w.size(); i++)
        if (w[i].addr == FPGA_REG_TIMING_CTRL) timing = i;
    ASSERT_LT(timing + 1, w.size());
    EXPECT_GE(w[timing + 1].tick_ms - w[timing].tick_ms, 1000u)
        << "the multiview set-up waits a second after the format";
}

TEST_F(OutputSourceTest, FadeToBlackRampsInStepsOfFive) {
    struct Case {
        uint8_t output, on;
        uint32_t first, last;
    } cases[] = {{0, 1, 5, 256}, {0, 0, 251, 0}, {1, 1, 5, 256}, {1, 0, 251, 0}};
    for (const Case &c : cases) {
        Mark();
        uint32_t start = Sys_GetTickMs();
        Live_SetFadeToBlack(c.output, c.on);
        EXPECT_EQ(Live_GetFadeToBlack(c.output), c.on);
        std::vector<uint32_t> v = ValuesOf(uint16_t(FPGA_REG_FTB_LEVEL + c.output));
        // 51 steps of five reach 255 going up, or 1 going down, and one shorter step then lands
        // exactly on 256 or 0: 52 writes in all.
        ASSERT_EQ(v.size(), 52u) << int(c.output) << "/" << int(c.on);
        EXPECT_EQ(v.front(), c.first);
        EXPECT_EQ(v[50], c.on ? 255u : 1u);
        EXPECT_EQ(v.back(), c.last);
        // The last write is left out because its step is 1, not 5.
        for (size_t i = 1; i + 1 < v.size(); i++)
            EXPECT_EQ(int(v[i]) - int(v[i - 1]), c.on ? 5 : -5) << i;
        EXPECT_TRUE(ValuesOf(uint16_t(FPGA_REG_FTB_LEVEL + (c.output ^ 1))).empty());
        EXPECT_GE(Sys_GetTickMs() - start, 102u);
    }
    EXPECT_NE(Output().find("ftb on cur alpha=0\r\n"), std::string::npos);
    EXPECT_NE(Output().find("ftb off cur alpha=256\r\n"), std::string::npos);

    Mark();
    for (uint8_t o : {2, 9, 255}) {
        Live_SetFadeToBlack(o, 1);
        EXPECT_EQ(Live_GetFadeToBlack(o), 0) << int(o);
    }
    EXPECT_TRUE(Writes().empty()) << "register 9 + o would be another register";
}
