/*
 * Command 160: the caption sub-commands, their answers, and the refusal
 * of sub-commands and captions the operations do not take.
 */
#include "tests/control/command_fixture.h"

#include "core/fpga_regs.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "video/caption.h"

#include <string>

namespace {

constexpr uint8_t kCmd = 160;

// Tests bit 0 of the layer's control register in the FPGA model, so it shows what reached the
// hardware side and not what is stored. Caption 1 is checked on layer 18 and caption 0 on layer
// 22.
bool LayerOn(uint8_t layer) {
    return (fpga_model_peek(FPGA_LayerReg(layer, FPGA_LAYER_CTRL)) & 1) != 0;
}

} // namespace

class CaptionCommandTest : public CommandTest {
  protected:
    /* The sequence byte is the sub-command. */
    std::string Ask160(uint8_t sub, uint8_t b4, uint8_t b5 = 0, uint8_t b6 = 0) {
        return AskOne(Request(0, sub, kCmd, sub, b4, b5, b6));
    }
    // The expected answer under the same sequence rule. Its b5 and b6 are what the command should
    // report, which for reads differs from what was sent.
    static std::string Echo(uint8_t sub, uint8_t b4, uint8_t b5 = 0, uint8_t b6 = 0) {
        return Answer(0, sub, kCmd, sub, b4, b5, b6);
    }
};

TEST_F(CaptionCommandTest, UnlistedSubCommandsAndCaptionsAreRefused) {
    for (uint8_t sub : {5, 9, 10, 100, 255})
        EXPECT_EQ(Ask160(sub, 0), Nak(0, sub, kCmd)) << int(sub);
    struct Case {
        uint8_t sub;
        bool both; /* 255 taken */
    } cases[] = {{0, true}, {1, false}, {2, true}, {3, true}, {4, true}, {6, false}, {7, false}};
    // The order of the rows matters for the speed check at the end: 3 loads the files that 2 has
    // just saved, and 4 deletes them only afterwards.
    for (const Case &c : cases) {
        for (uint8_t caption : {2, 3, 128, 254})
            EXPECT_EQ(Ask160(c.sub, caption, 1, 1), Nak(0, c.sub, kCmd))
                << int(c.sub) << " caption " << int(caption);
        const std::string both = Ask160(c.sub, 255, 0, 0);
        if (c.both)
            EXPECT_EQ(both, Echo(c.sub, 255)) << int(c.sub);
        else
            EXPECT_EQ(both, Nak(0, c.sub, kCmd)) << int(c.sub);
    }
    // Caption 2 would have been saved under this name.
    EXPECT_TRUE(ReadBoardFile("/usr/sddata/text/_osd2_0.sav").empty()) << "no stray file";
    // The default speed is 1, so 0 can only come from the accepted request for 255.
    EXPECT_EQ(OSD_GetCaptionConfig(0)->scrollSpeed, 0) << "set by 160/0 for both only";
}

TEST_F(CaptionCommandTest, ScrollEnableAndTheFiles) {
    /* 0 stores and writes the scroll; 1 answers it. */
    EXPECT_EQ(Ask160(0, 1, 1, 10), Echo(0, 1, 1, 10));
    EXPECT_EQ(fpga_model_peek(FPGA_LayerReg(18, 132)), 109226u);
    // 0xAA and 0xBB are filler; a read has to replace them with the stored values.
    EXPECT_EQ(Ask160(1, 1, 0xAA, 0xBB), Echo(1, 1, 1, 10));
    EXPECT_EQ(Ask160(1, 0, 0xAA, 0xBB), Echo(1, 0, 0, 1)) << "caption 0: the defaults";

    /* 6 switches and saves; 7 answers the state. */
    EXPECT_EQ(Ask160(7, 1, 9, 9), Echo(7, 1, 0, 0));
    EXPECT_EQ(Ask160(6, 1, 1), Echo(6, 1, 1));
    EXPECT_TRUE(LayerOn(18));
    EXPECT_EQ(Ask160(7, 1, 9, 9), Echo(7, 1, 1, 0));
    EXPECT_EQ(ReadBoardFile("/usr/sddata/text/_osd1_0.sav").size(), 36u);

    /* 2 saves both, 4 deletes one, 3 loads it back (defaults, off). */
    EXPECT_EQ(Ask160(2, 255, 7), Echo(2, 255, 7));
    // The cast is needed where char is signed: the byte would otherwise compare as -1, not 255.
    EXPECT_EQ(uint8_t(ReadBoardFile("/usr/sddata/text/_osd0_0.sav")[32]), 255);
    EXPECT_EQ(Ask160(4, 1, 7), Echo(4, 1, 7));
    EXPECT_TRUE(ReadBoardFile("/usr/sddata/text/_osd1_0.sav").empty());
    EXPECT_FALSE(ReadBoardFile("/usr/sddata/text/_osd0_0.sav").empty());
    EXPECT_EQ(Ask160(3, 1, 7), Echo(3, 1, 7));
    EXPECT_FALSE(LayerOn(18));
    EXPECT_EQ(Ask160(1, 1), Echo(1, 1, 0, 1));

    /* 8 resets both, whatever b4. */
    EXPECT_EQ(Ask160(6, 0, 1), Echo(6, 0, 1));
    // Caption 0 is switched on, and so also saved, to give the reset both a layer and a file to
    // undo.
    EXPECT_TRUE(LayerOn(22));
    EXPECT_EQ(Ask160(8, 77), Echo(8, 77));
    EXPECT_FALSE(LayerOn(22));
    EXPECT_TRUE(ReadBoardFile("/usr/sddata/text/_osd0_0.sav").empty());
}
