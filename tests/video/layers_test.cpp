/*
 * Mixing layers against the FPGA model's write log: the ping-pong map and
 * the crosspoint, switching layers on and off with and without fades, and
 * the bounded wait for a layer to become idle.
 */
#include "tests/video/engine_fixture.h"

#include "core/settings.h"
#include "core/sys_time.h"
#include "video/layers.h"
#include "video/windows.h"

#include <gtest/gtest.h>

using WriteList = std::vector<std::pair<uint16_t, uint32_t>>;

// Checks how a window and a bus are turned into an FPGA layer and a crosspoint field, and how a
// layer is then switched, faded, held and bordered. The ping-pong state links these: layers 8 and
// 9 carry the preview and 10 and 11 the programme until a transition swaps the pairs. Most tests
// compare the exact write sequence since Mark(). Values placed with fpga_model_world_write() serve
// as a starting state and do not appear in that sequence.
class LayersTest : public EngineTest {};

// Each field is four bits wide, and field n selects the input of layer 8 + n.
static uint32_t field(uint32_t crosspoint, int n) {
    return (crosspoint >> (4 * n)) & 0xF;
}

TEST_F(LayersTest, PingPongToggleMovesWindowBToLayer11WithItsCrosspointField) {
    LayerSetting &b = GetViewSetting()->pvwLayer[1];
    b.source = 3;
    updatePvwWindow(1, 0);
    EXPECT_EQ(1u, fpga_model_peek(LayerAddr(9, 0)) & 1);
    EXPECT_EQ(3u, field(fpga_model_peek(0x00C), 1)); /* bits 4-7 */
    EXPECT_EQ(0u, fpga_model_peek(LayerAddr(11, 0)) & 1);
    EXPECT_EQ(9, Layer_GetPvwFpgaLayer(1));
    EXPECT_EQ(11, Layer_GetPgmFpgaLayer(1));

    // The transition swaps the pairs, so preview window B moves from layer 9 to 11 and its input
    // from field 1 to field 3. Marking afterwards keeps the transition's own writes out of the
    // check on layer 9.
    RunTransition();
    Mark();
    b.source = 2;
    updatePvwWindow(1, 0);

    EXPECT_EQ(1, GetUserSetting()->pingPong);
    EXPECT_EQ(1u, fpga_model_peek(LayerAddr(11, 0)) & 1);
    EXPECT_EQ(2u, field(fpga_model_peek(0x00C), 3)); /* bits 12-15 */
    EXPECT_EQ(3u, field(fpga_model_peek(0x00C), 1)); /* the programme's field is left alone */
    for (const auto &p : Pairs(9))
        EXPECT_EQ(LayerAddr(9, 9), p.first) << "layer 9 is on programme now; only its border "
                                               "is cleared";
    EXPECT_EQ(11, Layer_GetPvwFpgaLayer(1));
    EXPECT_EQ(9, Layer_GetPgmFpgaLayer(1));
    EXPECT_EQ(10, Layer_GetPvwFpgaLayer(0));
    EXPECT_EQ(8, Layer_GetPgmFpgaLayer(0));
}

TEST_F(LayersTest, PgmWindowsUseTheOtherFieldsOfTheMap) {
    GetUserSetting()->pgmLayer[0].source = 4;
    updatePgmWindow(0, 0);
    EXPECT_EQ(4u, field(fpga_model_peek(0x00C), 2));
    EXPECT_EQ(1u, fpga_model_peek(LayerAddr(10, 0)) & 1);

    // After the swap programme window A is on layer 8, so its input now goes to field 0 instead of
    // field 2.
    RunTransition();
    GetUserSetting()->pgmLayer[0].source = 1;
    updatePgmWindow(0, 0);
    EXPECT_EQ(1u, field(fpga_model_peek(0x00C), 0));
    EXPECT_EQ(1u, fpga_model_peek(LayerAddr(8, 0)) & 1);
}

TEST_F(LayersTest, CrosspointFieldTakesTheInputModuloFiveAndKeepsTheOthers) {
    fpga_model_world_write(0x00C, 0x00543210);
    // 7 modulo 5 is 2, so only the second hex digit from the right changes, from 1 to 2.
    Layer_SetMixInput(1, 7);
    EXPECT_EQ(0x00543220u, fpga_model_peek(0x00C));
    Layer_SetMixInput(6, 4); /* field 6 & 3 = 2 */
    EXPECT_EQ(0x00543420u, fpga_model_peek(0x00C));
    EXPECT_EQ(4, Layer_GetMixInput(2));
}

TEST_F(LayersTest, UnchangedOnOffWritesNothingAndRunsNoFade) {
    for (uint8_t fade : {0, 1}) {
        Mark();
        EXPECT_EQ(0, Layer_SetMixLayerOnOff(0, 0, fade));
        EXPECT_TRUE(Writes().empty());
    }
    // The layer has to be on for the second half, where asking for on again is the unchanged case.
    ASSERT_EQ(1, Layer_SetMixLayerOnOff(0, 1, 0));
    uint32_t t0 = Sys_GetTickMs();
    Mark();
    EXPECT_EQ(0, Layer_SetMixLayerOnOff(0, 1, 1));
    EXPECT_TRUE(Writes().empty());
    // A real fade takes at least 85 ms, so staying under 5 ms shows that none was run.
    EXPECT_LT(Sys_GetTickMs() - t0, 5u);
}

TEST_F(LayersTest, SwitchOnWithoutFadeMakesTheLayerOpaqueBeforeEnabling) {
    fpga_model_world_write(LayerAddr(9, 10), 0); /* faded out earlier */
    // Alpha is written before the on bit; the other way round, the layer would come on still
    // transparent from the earlier fade.
    EXPECT_EQ(1, Layer_SetMixLayerOnOff(1, 1, 0));
    EXPECT_EQ((WriteList{{LayerAddr(9, 10), 256}, {LayerAddr(9, 0), 1}}), Pairs());

    Mark();
    EXPECT_EQ(1, Layer_SetMixLayerOnOff(1, 0, 0));
    EXPECT_EQ((WriteList{{LayerAddr(9, 0), 0}}), Pairs());
}

TEST_F(LayersTest, FadesRampAlphaInStepsOfThreeAroundTheEnableBit) {
    uint32_t t0 = Sys_GetTickMs();
    EXPECT_EQ(1, Layer_SetMixLayerOnOff(2, 1, 1)); /* layer 10 */
    WriteList on = Pairs();
    // One enable, 85 steps from 3 to 255, and a closing 256, because steps of 3 never land on 256.
    // The enable comes first so that the ramp is visible.
    ASSERT_EQ(87u, on.size());
    EXPECT_EQ((std::pair<uint16_t, uint32_t>{LayerAddr(10, 0), 1}), on.front());
    for (size_t i = 1; i < 86; i++)
        EXPECT_EQ((std::pair<uint16_t, uint32_t>{LayerAddr(10, 10), uint32_t(3 * i)}), on[i]);
    EXPECT_EQ((std::pair<uint16_t, uint32_t>{LayerAddr(10, 10), 256}), on.back());
    EXPECT_GE(Sys_GetTickMs() - t0, 85u);

    Mark();
    EXPECT_EQ(1, Layer_SetMixLayerOnOff(2, 0, 1));
    WriteList off = Pairs();
    // The mirror image: 85 steps from 253 to 1, then 0, and the on bit is cleared last so that the
    // layer does not vanish in mid-fade.
    ASSERT_EQ(87u, off.size());
    EXPECT_EQ(253u, off.front().second);
    EXPECT_EQ(1u, off[84].second);
    EXPECT_EQ((std::pair<uint16_t, uint32_t>{LayerAddr(10, 10), 0}), off[85]);
    EXPECT_EQ((std::pair<uint16_t, uint32_t>{LayerAddr(10, 0), 0}), off.back());
}

TEST_F(LayersTest, EnableKeepsTheOtherControlBits) {
    fpga_model_world_write(LayerAddr(8, 0), 0x102); /* interlaced, held */
    Layer_SetMixLayerOnOff(0, 1, 0);
    EXPECT_EQ(0x103u, fpga_model_peek(LayerAddr(8, 0)));
}

TEST_F(LayersTest, IdleWaitIsBoundedAndProgrammingGoesOnRegardless) {
    struct Case {
        int busyReads;
        uint32_t polls;
        uint32_t waitedMs;
    };
    // Five busy reads need a sixth poll to find the layer idle, with five waits of 2 ms in
    // between. With -1 the layer never becomes idle, and the wait gives up after 100 polls, or 200
    // ms.
    const Case cases[] = {{0, 1, 0}, {5, 6, 10}, {-1, 100, 200}};
    for (const Case &c : cases) {
        fpga_model_set_busy(8, c.busyReads);
        LayerSetting w = GetViewSetting()->pvwLayer[0];
        uint32_t reads0 = fpga_model_read_count(LayerAddr(8, 15));
        uint32_t t0 = Sys_GetTickMs();
        Mark();
        Layer_ProgramWindow(8, &w);
        uint32_t waited = Sys_GetTickMs() - t0;
        EXPECT_EQ(c.polls, fpga_model_read_count(LayerAddr(8, 15)) - reads0 - 2)
            << "busy reads " << c.busyReads; /* the hold set and clear read it too */
        EXPECT_GE(waited, c.waitedMs);
        EXPECT_LT(waited, c.waitedMs + 5);
        EXPECT_FALSE(ValuesOf(LayerAddr(8, 4)).empty()) << "programmed anyway";
        // Clears the busy state so that it does not carry over into the next row.
        fpga_model_set_busy(8, 0);
    }
}

TEST_F(LayersTest, BordersAndTiles) {
    // Colour keeps four bits and width two, so 0x1A becomes 0xA and 0x0B becomes 3. Together with
    // the on bit the register reads 0xA7.
    Layer_SetBorder(9, 1, 0x1A, 0x0B); /* colour and width are masked */
    EXPECT_EQ(1u | 3u << 1 | 0xAu << 4, fpga_model_peek(LayerAddr(9, 9)));
    // Clears window B's border on both layers of its pair, 9 and 11, so the result does not depend
    // on the ping-pong state.
    Layer_ClearWindowBorders(1);
    EXPECT_EQ((WriteList{{LayerAddr(9, 9), 1u | 3u << 1 | 0xAu << 4},
                         {LayerAddr(9, 9), 0},
                         {LayerAddr(11, 9), 0}}),
              Pairs());

    Mark();
    Layer_SetTileOn(2, 1);
    // The repeated call must add no write. Tile n sits on layer n + 1, so tile 2 is found at layer
    // 3 and tile 6 at layer 7.
    Layer_SetTileOn(2, 1);
    EXPECT_EQ((WriteList{{LayerAddr(3, 0), 1}}), Pairs());
    EXPECT_EQ(1, Layer_GetTileOn(2));
    Layer_SetTileRamBase(6, 0x123400);
    EXPECT_EQ(0x123400u, fpga_model_peek(LayerAddr(7, 30)));
}
