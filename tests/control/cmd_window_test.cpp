/*
 * Command 117: the preview windows' fields, source selection on both
 * buses, layouts, the feathered split, the quick take, and the refusals.
 */
#include "tests/control/command_fixture.h"

#include "core/fpga_regs.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "video/layers.h"
#include "video/layout.h"

#include <cstring>

// Drives command 117 through the real channel poll and checks each request twice over: the answer
// frame the peer receives, and the state left behind. That state is read from the live settings,
// the FPGA model's write log or the printed output. Cases inside one test run in order and build
// on each other, since a read sub-command must return what an earlier set stored. Requests often
// carry junk such as 9 in bytes the command should ignore, so the answer shows whether they are
// echoed, replaced or cleared.
class WindowCommandTest : public CommandTest {
  protected:
    // Points into the live settings, so a test can both seed a field before a request and inspect
    // it afterwards.
    LayerSetting *Pvw(int w) { return &GetViewSetting()->pvwLayer[w]; }
    /* Register writes to `addr` since `since`. */
    size_t WritesTo(uint16_t addr, uint64_t since) {
        // The caller takes the mark from sim_log_seq just before its request, which keeps register
        // writes from set-up or earlier requests out of the count.
        size_t n = 0;
        for (const FpgaWrite &w : fpga_model_writes_since(since))
            if (w.addr == addr) n++;
        return n;
    }
};

constexpr uint8_t kCmd = 117;

TEST_F(WindowCommandTest, RectangleFieldsAreStoredAppliedAndReadBack) {
    /* Crop width 1920 in window 1: sub 8 applies it, sub 40 only stores. */
    uint16_t cropSize = FPGA_LayerReg(Layer_PvwLayerFromMirror(1), FPGA_LAYER_CROP_SIZE);
    // Seeding 100 makes the store visible. The value travels low byte first: 0x80 + 0x07 * 256 =
    // 1920.
    Pvw(1)->cropWidth = 100;
    uint64_t mark = sim_log_seq();
    EXPECT_EQ(AskOne(Request(0, 1, kCmd, 8, 1, 0x80, 0x07)), Answer(0, 1, kCmd, 8, 1, 0x80, 0x07));
    EXPECT_EQ(Pvw(1)->cropWidth, 1920);
    EXPECT_GT(WritesTo(cropSize, mark), 0u) << "re-applied";

    // Back to 100 with a new mark, or the 1920 and the register writes left by sub 8 would hide
    // what sub 40 does.
    Pvw(1)->cropWidth = 100;
    mark = sim_log_seq();
    EXPECT_EQ(AskOne(Request(0, 2, kCmd, 40, 1, 0x80, 0x07)),
              Answer(0, 2, kCmd, 40, 1, 0x80, 0x07));
    EXPECT_EQ(Pvw(1)->cropWidth, 1920);
    EXPECT_EQ(WritesTo(cropSize, mark), 0u) << "stored only";

    /* Each of the eight fields, set-and-apply, set-only and both reads. */
    struct Field {
        // Exactly one of the two member pointers is set, matching the signedness of the field.
        // `set` is the set-and-apply sub; adding 32 gives the store-only one, and the sub after
        // either is its read. Crop width has 8 and 9, then 40 and 41.
        const char *name;
        uint8_t set;
        uint16_t LayerSetting::*u16;
        int16_t LayerSetting::*i16;
    } fields[] = {
        {"crop x", 4, nullptr, &LayerSetting::cropX},
        {"crop y", 6, nullptr, &LayerSetting::cropY},
        {"crop width", 8, &LayerSetting::cropWidth, nullptr},
        {"crop height", 10, &LayerSetting::cropHeight, nullptr},
        {"output x", 12, nullptr, &LayerSetting::posX},
        {"output y", 14, nullptr, &LayerSetting::posY},
        {"output width", 16, &LayerSetting::width, nullptr},
        {"output height", 18, &LayerSetting::height, nullptr},
    };
    /* Small values inside the input, so the apply keeps them. */
    Pvw(0)->cropWidth = 960;
    Pvw(0)->cropHeight = 540;
    uint8_t seq = 10;
    for (const Field &f : fields) {
        for (uint8_t base : {0, 32}) {
            uint8_t set = uint8_t(f.set + base);
            // The values run from 24 (sub 4) to 70 (sub 50), different for each set, so a value
            // left by an earlier pass cannot satisfy the check. They fit in one byte, hence the
            // high byte of 0.
            uint16_t v = uint16_t(20 + set);
            seq++;
            // Fatal on failure, because the stored value and the read below depend on this set
            // having worked.
            ASSERT_EQ(AskOne(Request(0, seq, kCmd, set, 0, uint8_t(v), 0)),
                      Answer(0, seq, kCmd, set, 0, uint8_t(v), 0))
                << f.name << " sub " << int(set);
            uint16_t stored = f.u16 ? Pvw(0)->*f.u16 : uint16_t(Pvw(0)->*f.i16);
            EXPECT_EQ(stored, v) << f.name << " sub " << int(set);
            seq++;
            // The 9, 9 must not come back: a read fills both bytes from the stored field.
            EXPECT_EQ(AskOne(Request(0, seq, kCmd, uint8_t(set + 1), 0, 9, 9)),
                      Answer(0, seq, kCmd, uint8_t(set + 1), 0, uint8_t(v), 0))
                << f.name << " read " << int(set + 1);
        }
    }
}

TEST_F(WindowCommandTest, StoredBytesSourcesAndOnFlags) {
    // The order matters. Case 9 has 1 in its last byte, which sends source 4 to the programme
    // window, and case 10 then shows that the preview window still has source 1. Window on keeps
    // only bit 0 of b5: 3 is echoed as 3 but reads back as 1, and 2 reads back as 0.
    struct Case {
        const char *what;
        std::string request, answer;
    } cases[] = {
        {"byte 1 set", Request(0, 1, kCmd, 0, 1, 0x5A, 7), Answer(0, 1, kCmd, 0, 1, 0x5A, 0)},
        {"byte 1 read", Request(0, 2, kCmd, 1, 1, 0, 7), Answer(0, 2, kCmd, 1, 1, 0x5A, 0)},
        {"byte 2 set", Request(0, 3, kCmd, 20, 0, 0x11), Answer(0, 3, kCmd, 20, 0, 0x11, 0)},
        {"byte 2 read", Request(0, 4, kCmd, 21, 0), Answer(0, 4, kCmd, 21, 0, 0x11, 0)},
        {"byte 3 set", Request(0, 5, kCmd, 22, 0, 0x22), Answer(0, 5, kCmd, 22, 0, 0x22, 0)},
        {"byte 3 read", Request(0, 6, kCmd, 23, 0), Answer(0, 6, kCmd, 23, 0, 0x22, 0)},
        {"preview source 7 is input 2", Request(0, 7, kCmd, 2, 0, 7, 0),
         Answer(0, 7, kCmd, 2, 0, 2, 0)},
        {"preview source read", Request(0, 8, kCmd, 3, 0, 9, 9), Answer(0, 8, kCmd, 3, 0, 2, 0)},
        {"programme source answers the programme window", Request(0, 9, kCmd, 2, 1, 4, 1),
         Answer(0, 9, kCmd, 2, 1, 4, 0)},
        {"the preview kept its source", Request(0, 10, kCmd, 3, 1),
         Answer(0, 10, kCmd, 3, 1, 1, 0)},
        {"window on (b5 & 1)", Request(0, 11, kCmd, 28, 0, 3, 9), Answer(0, 11, kCmd, 28, 0, 3, 9)},
        {"window on read", Request(0, 12, kCmd, 29, 0, 0, 9), Answer(0, 12, kCmd, 29, 0, 1, 9)},
        {"window off", Request(0, 13, kCmd, 28, 0, 2, 0), Answer(0, 13, kCmd, 28, 0, 2, 0)},
        {"window off read", Request(0, 14, kCmd, 29, 0, 7, 0), Answer(0, 14, kCmd, 29, 0, 0, 0)},
        {"24 stores nothing", Request(0, 15, kCmd, 24, 0, 9, 9), Answer(0, 15, kCmd, 24, 0, 0, 0)},
        {"25", Request(0, 16, kCmd, 25, 1, 9, 9), Answer(0, 16, kCmd, 25, 1, 0, 0)},
        {"64", Request(0, 17, kCmd, 64, 0, 9, 9), Answer(0, 17, kCmd, 64, 0, 0, 0)},
        {"65", Request(0, 18, kCmd, 65, 0, 9, 9), Answer(0, 18, kCmd, 65, 0, 0, 0)},
        {"52 acknowledged", Request(0, 19, kCmd, 52, 0, 9, 9), Answer(0, 19, kCmd, 52, 0, 9, 9)},
        {"67", Request(0, 20, kCmd, 67, 1, 9, 9), Answer(0, 20, kCmd, 67, 1, 0, 0)},
        {"68 keeps b5", Request(0, 21, kCmd, 68, 0, 9, 9), Answer(0, 21, kCmd, 68, 0, 9, 0)},
        {"69 keeps b5", Request(0, 22, kCmd, 69, 1, 8, 9), Answer(0, 22, kCmd, 69, 1, 8, 0)},
    };
    // Comparing the whole answer list also fails on a missing or a second answer.
    for (const Case &c : cases) EXPECT_EQ(Ask(c.request), Answers{c.answer}) << c.what;
    EXPECT_EQ(Pvw(1)->spare1[0], 0x5A);
    EXPECT_EQ(Pvw(0)->spare1[1], 0x11);
    EXPECT_EQ(Pvw(0)->spare1[2], 0x22);
    EXPECT_EQ(GetUserSetting()->pgmLayer[1].source, 4);
    EXPECT_EQ(Pvw(1)->source, 1);
}

TEST_F(WindowCommandTest, FullScreenLayoutAndFeatherSplit) {
    // A window 960 wide is not full screen, so sub 33 first answers 0; after sub 32 has widened
    // it, the same read answers 1.
    Pvw(1)->posX = 60;
    Pvw(1)->width = 960;
    EXPECT_EQ(AskOne(Request(0, 1, kCmd, 33, 1, 9, 9)), Answer(0, 1, kCmd, 33, 1, 0, 9));
    EXPECT_EQ(AskOne(Request(0, 2, kCmd, 32, 1, 9, 9)), Answer(0, 2, kCmd, 32, 1, 1, 9));
    EXPECT_EQ(Pvw(1)->width, 1920);
    EXPECT_EQ(AskOne(Request(0, 3, kCmd, 33, 1, 9, 9)), Answer(0, 3, kCmd, 33, 1, 1, 9));

    // 700 is 0x02BC, sent as 0xBC then 0x02. The position is set with window byte 0 and read with
    // 1, so it belongs to the bus and not to a window. Direction and split take their value from
    // b4, where other subs carry the window.
    struct Case {
        const char *what;
        std::string request, answer;
    } cases[] = {
        {"width 700", Request(0, 4, kCmd, 84, 0, 0xBC, 0x02),
         Answer(0, 4, kCmd, 84, 0, 0xBC, 0x02)},
        {"width read", Request(0, 5, kCmd, 85, 0), Answer(0, 5, kCmd, 85, 0, 0xBC, 0x02)},
        {"position 30 %", Request(0, 6, kCmd, 86, 0, 30, 0), Answer(0, 6, kCmd, 86, 0, 30, 0)},
        {"position read", Request(0, 7, kCmd, 87, 1), Answer(0, 7, kCmd, 87, 1, 30, 0)},
        {"direction 1 (from b4)", Request(0, 8, kCmd, 82, 1, 9, 9),
         Answer(0, 8, kCmd, 82, 1, 9, 9)},
        {"direction read into b4", Request(0, 9, kCmd, 83, 0, 9, 9),
         Answer(0, 9, kCmd, 83, 1, 0, 0)},
        {"split on (from b4)", Request(0, 10, kCmd, 80, 1), Answer(0, 10, kCmd, 80, 1)},
        {"split read into b4", Request(0, 11, kCmd, 81, 0, 9, 9), Answer(0, 11, kCmd, 81, 1, 0, 0)},
    };
    for (const Case &c : cases) EXPECT_EQ(Ask(c.request), Answers{c.answer}) << c.what;
    EXPECT_EQ(Live_GetFeatherWidth(), 700);
    EXPECT_EQ(GetViewSetting()->pvwMix.pipMode, PIP_BOTH);
}

TEST_F(WindowCommandTest, QuickTakeAppliesFirstOnlyWhenAsked) {
    for (uint8_t applyFirst : {0, 1}) {
        GetUserSetting()->applyBeforeTake = applyFirst;
        // Discards what was printed so far, so that the counts below cover this one request.
        NewOutput();
        uint32_t start = Sys_GetTickMs();
        EXPECT_EQ(AskOne(Request(0, 1, kCmd, 66, 0, 9, 9)), Answer(0, 1, kCmd, 66, 0, 9, 9));
        std::string out = NewOutput();
        EXPECT_EQ(CountOf(out, ">>TakePreviewToProgram>>"), 1u) << int(applyFirst);
        /* Each apply and each take checks the layers once. */
        EXPECT_EQ(CountOf(out, "checkFpgaLayerStable="), 1u + applyFirst) << out;
        EXPECT_NE(out.find("take effectmode=5,effectTime=5\r\n"), std::string::npos);
        EXPECT_LT(Sys_GetTickMs() - start, 500u);
        // The take prints effectTime=5, but the stored transition time must stay at 1000.
        EXPECT_EQ(GetUserSetting()->output[0].transitionTime, 1000u);
    }
}

TEST_F(WindowCommandTest, WindowsAboveOneAndUnassignedSubsAreRefused) {
    // A copy of the whole preview block, compared byte for byte at the end, so a refusal that
    // still stored something is caught.
    ViewSetting before = *GetViewSetting();
    uint8_t seq = 0;
    /* Window 2 is refused for every sub-command, the bus-wide ones too. */
    auto refused = [&](uint8_t sub, uint8_t w) {
        // A new sequence number for each request ties every refusal to the request that caused it.
        seq++;
        return Ask(Request(0, seq, kCmd, sub, w, 1, 1)) == Answers{Nak(0, seq, kCmd)};
    };
    for (uint8_t sub : {0, 2, 3, 8, 28, 32, 66, 80, 84, 87})
        EXPECT_TRUE(refused(sub, 2)) << int(sub);
    for (uint8_t w : {3, 255}) EXPECT_TRUE(refused(1, w)) << int(w);
    // Window 0 is valid, so the refusal can only come from the sub-command. The values sit at the
    // edges of the gaps: 34 follows 33, 53 follows 52, 63 precedes 64, 70 follows 69, 79 precedes
    // 80 and 88 follows 87.
    for (uint8_t sub : {34, 35, 53, 63, 70, 79, 88, 255}) EXPECT_TRUE(refused(sub, 0)) << int(sub);
    EXPECT_EQ(memcmp(&before, GetViewSetting(), sizeof before), 0);
}

TEST_F(WindowCommandTest, SelectedLayerAndPipMode) {
    EXPECT_EQ(Ask(Request(0, 1, kCmd, 26, 1, 4, 9)), Answers{Answer(0, 1, kCmd, 26, 1, 4, 0)});
    EXPECT_EQ(GetViewSetting()->selectedLayer, 4);
    // Set with window byte 1 and read with 0: both windows share one selected layer.
    EXPECT_EQ(Ask(Request(0, 2, kCmd, 27, 0, 0, 9)), Answers{Answer(0, 2, kCmd, 27, 0, 4, 0)});

    NewOutput();
    EXPECT_EQ(Ask(Request(0, 3, kCmd, 30, 0, 17, 9)), Answers{Answer(0, 3, kCmd, 30, 0, 17, 9)});
    std::string out = NewOutput();
    EXPECT_NE(out.find("----WrLayerSetting----call Live_SetPipMode\r\n"), std::string::npos);
    EXPECT_NE(out.find("-----finish Live_SetPipMode =0x11\r\n"), std::string::npos);
    // Mode 17 (0x11) leaves window 0 off and window 1 on.
    EXPECT_EQ(Pvw(0)->on, 0);
    EXPECT_EQ(Pvw(1)->on, 1);
    EXPECT_EQ(Ask(Request(0, 4, kCmd, 31, 1, 0, 6)), Answers{Answer(0, 4, kCmd, 31, 1, 17, 6)});

    /* Presets 0-9 and the codes 16-19 are PIP modes; other codes are
     * refused and change nothing. */
    uint8_t seq = 4;
    // Code 19 has to stay last: it leaves the mode at PIP_NONE, which the refused codes below must
    // not disturb.
    for (uint8_t code : {0, 9, 16, 19}) {
        seq++;
        EXPECT_EQ(AskOne(Request(0, seq, kCmd, 30, 0, code, 0)),
                  Answer(0, seq, kCmd, 30, 0, code, 0))
            << int(code);
    }
    for (uint8_t code : {10, 15, 20, 200, 255}) {
        seq++;
        EXPECT_EQ(AskOne(Request(0, seq, kCmd, 30, 0, code, 0)), Nak(0, seq, kCmd)) << int(code);
        EXPECT_EQ(GetViewSetting()->pvwMix.pipMode, PIP_NONE) << int(code);
    }
}
