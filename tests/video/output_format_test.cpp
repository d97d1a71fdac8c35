/*
 * Output format changes: the clock request, the VIC, the timing record,
 * the FPGA timing registers in their order, the format files, the
 * re-layout only on a real change, and the clock node kept across
 * power-ons.
 */
#include "core/clock_gen.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "sim/fpga_model.h"
#include "sim/idt5901_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"
#include "tests/support/take_log.h"
#include "core/format.h"
#include "video/layout.h"
#include "video/output_format.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// Each test starts with the FPGA link up and Output_InitClock(0) already called. A switch is then
// judged by what reached the simulated board: the text answer about clock requests, the FPGA
// register writes and the saved files.
class OutputFormatTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        FPGA_SpiInit();
        Output_InitClock(0);
    }
    std::string ClockAnswer() { return sim_world_command("clock"); }
    /* "v1 v2 sys audio" of the last clock request. */
    std::string LastClockRequest() {
        // Searches from the end, so earlier requests in the answer are passed over. The first
        // token, from "write=" to the next space, is dropped and the rest of that line is
        // returned. Without any request the result is an empty string, which matches no Clocks()
        // value.
        std::string a = ClockAnswer();
        size_t p = a.rfind("write=");
        if (p == std::string::npos) return "";
        p = a.find(' ', p) + 1;
        return a.substr(p, a.find('\n', p) - p);
    }
    // The first two outputs of the clock chip are expected at the same pixel clock, while the
    // system and audio clocks stay constant whatever the format.
    static std::string Clocks(uint64_t hz) {
        return std::to_string(hz) + " " + std::to_string(hz) + " 200000000 12288000";
    }
    size_t Count(const std::string &hay, const std::string &needle) {
        size_t n = 0;
        for (size_t p = hay.find(needle); p != std::string::npos; p = hay.find(needle, p + 1)) n++;
        return n;
    }
};

/* The re-layout's quick takes, as mixcore's log shows them. */
class OutputFormatRelayoutTest : public OutputFormatTest {
  protected:
    // seen_ is handed over by address and kept between calls, so each call returns just the events
    // logged since the previous one. That is what lets a test expect an empty list after a switch
    // that lays nothing out.
    std::vector<std::string> Takes() { return NewTakeEvents(Output(), &seen_); }
    size_t seen_ = 0;
};

TEST_F(OutputFormatRelayoutTest, ChangeRelaysOutTwice) {
    /* Each pass applies the preview and takes it in 5 ms. */
    const std::vector<std::string> twice = {"apply", "take 5", "apply", "take 5"};
    // The fixture must start with a stored format other than 10, or this first switch would count
    // as no change and give no takes.
    Output_SwitchFormat(0, 10);
    EXPECT_EQ(Takes(), twice);
    Output_SwitchFormat(0, 10);
    EXPECT_TRUE(Takes().empty()) << "the same format is not laid out again";
    Output_SwitchFormat(0, 4);
    EXPECT_EQ(Takes(), twice);
}

TEST_F(OutputFormatRelayoutTest, PipPresetPlacesItsWindowsAtTheNewSize) {
    UserSetting *us = GetUserSetting();
    // The mode goes into the stored user view, not the live view. The re-layout is expected to
    // carry the stored mix over to the live view before placing the windows.
    us->userView.pvwMix.pipMode = 1;
    Output_SwitchFormat(0, 2); /* 1280x720 */
    LayoutRect a, b;
    // The expected rectangles come from the layout's own preset function, so this checks that the
    // switch passes on the new 1280x720 size, not the preset's arithmetic.
    ASSERT_TRUE(Layout_GetPipPresetRects(1, 1280, 720, &a, &b));
    const LayerSetting *w = GetViewSetting()->pvwLayer;
    EXPECT_EQ(w[0].posX, a.x);
    EXPECT_EQ(w[0].width, a.w);
    EXPECT_EQ(w[1].posX, b.x);
    EXPECT_EQ(w[1].posY, b.y);
    EXPECT_EQ(w[1].width, b.w);
    EXPECT_EQ(w[1].height, b.h);
    EXPECT_EQ(w[2].width, 1280) << "the windows the preset does not place cover the output";
    EXPECT_EQ(w[5].height, 720);
}

// A hit gives the row's index. A miss gives index -1 but still a usable row, with the 148.5 MHz
// clock and VIC 16, so a caller can read the row without testing the index first.
TEST_F(OutputFormatTest, RowLookupWithMissRow) {
    const int cases[][2] = {{10, 0},  {29, 1}, {4, 2},    {11, 13},
                            {90, 17}, {5, -1}, {124, -1}, {255, -1}};
    for (auto &c : cases) {
        // Starts at a value no case expects, so a lookup that leaves the index unwritten fails.
        int row = 99;
        const OutputFormatRow *r = findOutputFormatRow(uint8_t(c[0]), &row);
        EXPECT_EQ(row, c[1]) << c[0];
        if (c[1] < 0) {
            EXPECT_EQ(r->pixelClock, 148500000u) << c[0];
            EXPECT_EQ(r->vic, 16) << c[0];
        } else {
            EXPECT_EQ(r->format, uint32_t(c[0]));
        }
    }
}

// One table drives all the checks: the same numbers are compared with the FPGA registers and with
// the timing record in the settings, so the two cannot drift apart unnoticed.
TEST_F(OutputFormatTest, SwitchProgramsClockTimingFilesAndRecord) {
    struct Case {
        uint8_t format;
        uint64_t clock;
        uint8_t vic;
        // Entry i belongs to address 0x081 + i, and the last entry to 0x080. Each total is the sum
        // of its parts: for format 10, 1920 + 88 + 148 + 44 = 2200 pixels and 1080 + 4 + 36 + 5 =
        // 1125 lines.
        std::vector<uint32_t> regs; /* 129..138 in address order, then 128 */
        const char *file;           /* 3 bytes */
    } cases[] = {
        {10, 148500000, 16, {2200, 1920, 88, 148, 44, 1125, 1080, 4, 36, 5, 0}, "10\0"},
        {4, 74250000, 19, {1980, 1280, 440, 220, 40, 750, 720, 5, 20, 5, 0}, "4\0\0"},
        {29, 65000000, 0, {1344, 1024, 24, 160, 136, 806, 768, 3, 29, 6, 0x300}, "29\0"},
        /* Not in the clock table: the 1080p60 clock and VIC, its own timing. */
        {5, 148500000, 16, {3300, 1280, 1760, 220, 40, 750, 720, 5, 20, 5, 0}, "5\0\0"},
    };
    // Timing control 0x080 appears twice, cleared before the ten timing values and written again
    // after them, and 0x003 closes the sequence. The values themselves do not go out in address
    // order.
    const std::vector<uint16_t> order = {0x080, 0x081, 0x082, 0x085, 0x084, 0x083, 0x086,
                                         0x087, 0x08A, 0x089, 0x088, 0x080, 0x003};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.format));
        // Both marks are taken before the switch, so the register writes, the I2C count and the
        // elapsed time belong to this case alone.
        uint64_t since = sim_log_seq();
        uint32_t t0 = Sys_GetTickMs();
        Output_SwitchFormat(0, c.format);

        EXPECT_EQ(LastClockRequest(), Clocks(c.clock));
        EXPECT_EQ(Output_GetVic(), c.vic);
        EXPECT_EQ(Output_GetFormat(0), c.format);

        /* The timing registers; the relayout's quick takes write the
         * transition and layer registers in between. */
        std::vector<FpgaWrite> w;
        for (const FpgaWrite &x : fpga_model_writes_since(since))
            if (x.addr == 0x003 || (x.addr >= 0x080 && x.addr <= 0x08A)) w.push_back(x);
        std::vector<uint16_t> addrs;
        for (const FpgaWrite &x : w) addrs.push_back(x.addr);
        // An assertion rather than an expectation, because the fixed positions 0, 11 and 12 used
        // below exist only if the whole sequence is there.
        ASSERT_EQ(addrs, order);
        EXPECT_EQ(w[0].value, 0u) << "timing control 0 while the timing is written";
        for (const FpgaWrite &x : w) {
            // The two writes of 0x080 and the one of 0x003 are left out here, since their
            // addresses would give an index outside the ten timing entries. They are checked by
            // position instead.
            if (x.addr >= 0x081 && x.addr <= 0x08A) {
                EXPECT_EQ(x.value, c.regs[x.addr - 0x081]) << std::hex << x.addr;
            }
        }
        // For format 29 the register value 0x300 stands for sync flags of 3; the other cases
        // expect 0.
        EXPECT_EQ(w[11].value, c.regs[10]) << "sync flags << 8";
        EXPECT_EQ(w[12].value, 8u);
        EXPECT_GE(Sys_GetTickMs() - t0, 10u);

        const VideoFormatRecord &r = GetUserSetting()->output[0].timing;
        EXPECT_EQ(r.hTotal, c.regs[0]);
        EXPECT_EQ(r.width, c.regs[1]);
        EXPECT_EQ(r.height, c.regs[6]);
        EXPECT_EQ(r.host[0] | r.host[1], 0);

        // The length is given explicitly because the file is padded with NULs to three bytes:
        // format 4 is the digit and two NULs, and a plain conversion would stop after the digit.
        EXPECT_EQ(ReadBoardFile("/usr/sddata/out_format.sav"), std::string(c.file, 3));
        // The preview's file holds 10 in each case, whatever format the output is switched to.
        EXPECT_EQ(ReadBoardFile("/usr/sddata/pvw_format.sav"), std::string("10\0", 3));
        EXPECT_EQ(sim_log_since(since, "i2c").size(), 1u) << "one reset of the I2C device";
    }
    /* The FPGA's frame rate follows the clock and the timing just written. */
    Output_SwitchFormat(0, 4);
    // 74250000 / (1980 x 750) = 50 frames a second.
    EXPECT_NEAR(fpga_model_rate(), 50.0, 0.01);
    std::string out = Output();
    EXPECT_NE(out.find("out_format.sav\r\n"), std::string::npos);
    EXPECT_EQ(out.find("pvw_format.sav"), std::string::npos) << "only the output's file is named";
}

TEST_F(OutputFormatTest, CustomFormatBuildsItsTiming) {
    UserSetting *us = GetUserSetting();
    // Size and rate are set before the switch, because the switch builds the timing from them.
    us->customWidth = 1024;
    us->customHeight = 768;
    us->customRate = 60;
    Output_SwitchFormat(0, FORMAT_CUSTOM);
    // The custom format has no row in the clock table, so it gets the same 148.5 MHz clock and VIC
    // 16 as any other miss.
    EXPECT_EQ(LastClockRequest(), Clocks(148500000));
    EXPECT_EQ(Output_GetVic(), 16);
    const VideoFormatRecord &r = us->output[0].timing;
    EXPECT_EQ(r.format, FORMAT_CUSTOM);
    EXPECT_EQ(r.width, 1024);
    EXPECT_EQ(r.height, 768);
    // 1024 visible pixels plus 160 make 1184. The record, the custom timing and register 0x081
    // must all agree on it.
    EXPECT_EQ(r.hTotal, 1184) << "reduced blanking: 160 pixels";
    EXPECT_EQ(r.hTotal, Format_GetCustomTiming()->hTotal);
    EXPECT_EQ(fpga_model_peek(0x081), 1184u);
    EXPECT_EQ(ReadBoardFile("/usr/sddata/out_format.sav"), "124") << "three digits, no NUL";
}

TEST_F(OutputFormatTest, RelayoutOnlyWhenTheFormatChangesOrIsForced) {
    UserSetting *us = GetUserSetting();
    ViewSetting *view = GetViewSetting();
    Output_SwitchFormat(0, 10);
    // Puts the windows and logo planes in places a re-layout would not choose. The live PIP mode
    // (3) differs from the stored one (17), so the checks can tell which one was copied over the
    // other.
    auto scatter = [&] {
        for (int i = 0; i < WINDOW_COUNT; i++) {
            LayerSetting &w = view->pvwLayer[i];
            w.posX = int16_t(10 * i);
            w.posY = 20;
            w.width = 640;
            w.height = 360;
            w.spare1[0] = w.spare1[2] = 7;
            w.source = uint8_t(i % 5);
        }
        us->pgmMix.plane[PLANE_LOGO].x = 100;
        us->pgmMix.plane[PLANE_LOGO].y = 50;
        us->userView.pvwMix.plane[PLANE_LOGO].x = 30;
        us->userView.pvwMix.plane[PLANE_LOGO].y = 40;
        us->userView.pvwMix.pipMode = 17;
        view->pvwMix.pipMode = 3;
    };
    scatter();
    uint64_t since = sim_log_seq();
    Output_SwitchFormat(0, 10); /* the stored format, not forced */
    EXPECT_EQ(view->pvwLayer[3].width, 640) << "the windows stay";
    EXPECT_EQ(us->pgmMix.plane[PLANE_LOGO].x, 100);
    EXPECT_EQ(view->pvwMix.pipMode, 3);
    EXPECT_EQ(LastClockRequest(), Clocks(148500000)) << "the clock is still programmed";
    EXPECT_FALSE(fpga_model_writes_since(since).empty());

    // Pass 0 is a real change from 10 to 2. In pass 1 the stored format is already 2, so only the
    // force argument of Output_SetFormat can bring the windows back after scatter().
    for (int forced = 0; forced < 2; forced++) {
        SCOPED_TRACE(forced);
        scatter();
        if (forced)
            Output_SetFormat(0, 2, 1);
        else
            Output_SwitchFormat(0, 2); /* 1280x720 */
        for (int i = 0; i < WINDOW_COUNT; i++) {
            const LayerSetting &w = view->pvwLayer[i];
            EXPECT_EQ(w.posX, 0) << i;
            EXPECT_EQ(w.posY, 0) << i;
            EXPECT_EQ(w.width, 1280) << i;
            EXPECT_EQ(w.height, 720) << i;
            EXPECT_EQ(w.spare1[0] | w.spare1[1] | w.spare1[2], 0) << i;
            EXPECT_EQ(w.source, i % 5) << "the source is kept";
        }
        EXPECT_EQ(us->pgmMix.plane[PLANE_LOGO].x, 0);
        EXPECT_EQ(us->pgmMix.plane[PLANE_LOGO].y, 0);
        EXPECT_EQ(us->userView.pvwMix.plane[PLANE_LOGO].x, 0);
        EXPECT_EQ(us->userView.pvwMix.plane[PLANE_LOGO].y, 0);
        EXPECT_EQ(memcmp(&view->pvwMix, &us->userView.pvwMix, sizeof(MixSetting)), 0);
        // The stored mode 17 wins over the live 3. Unlike mode 1, it leaves all the windows
        // covering the output.
        EXPECT_EQ(view->pvwMix.pipMode, 17);
    }
}

TEST_F(OutputFormatTest, PowerOnsReuseTheClockNode) {
    // Drops the clock state left by SetUp(), so that the first power-on has to open the node
    // itself.
    Clock_ResetState(); /* as at start */
    GetUserSetting()->output[0].timing.format = 4;
    PowerOnWithoutServiceThread();
    Sys_PowerOff();
    PowerOnWithoutServiceThread();
    std::string a = ClockAnswer();
    // The newline in the search text keeps "opens=1" from matching a count such as 10. One open
    // after two power-ons shows that the node stays open across the power-off.
    EXPECT_NE(a.find("opens=1\n"), std::string::npos) << a;
    EXPECT_NE(a.find("writes=2\n"), std::string::npos) << "each power-on applies the format";
    EXPECT_EQ(LastClockRequest(), Clocks(74250000));
    EXPECT_EQ(ReadBoardFile("/usr/sddata/out_format.sav"), std::string("4\0\0", 3));

    Output_InitClock(1); /* the service command: the current format's clock again */
    EXPECT_NE(ClockAnswer().find("writes=3\n"), std::string::npos);
    EXPECT_EQ(LastClockRequest(), Clocks(74250000));
}

TEST_F(OutputFormatTest, ViewHelpersAndBoundedGetters) {
    UserSetting *us = GetUserSetting();
    ViewSetting *view = GetViewSetting();
    // Each output gets a different number, so the value returned tells which record was read.
    // Indexes outside 0 to 4 fall back to output 0, and the window getters fall back to window 0
    // in the same way.
    for (int k = 0; k < 5; k++) us->output[k].timing.format = uint8_t(40 + k);
    EXPECT_EQ(Output_GetFormat(3), 43);
    EXPECT_EQ(Output_GetFormat(5), 40);
    EXPECT_EQ(Output_GetFormat(-1), 40);
    EXPECT_EQ(Live_GetPvwWindow(5), &view->pvwLayer[5]);
    EXPECT_EQ(Live_GetPvwWindow(6), &view->pvwLayer[0]);
    EXPECT_EQ(Live_GetPgmWindow(2), &us->pgmLayer[2]);
    EXPECT_EQ(Live_GetPgmWindow(255), &us->pgmLayer[0]);

    // Marks a field outside the audio block: the audio store must leave it behind, and the full
    // store below must then carry it over.
    view->pvwLayer[1].posX = 321;
    memset(&view->audio, 0x5A, sizeof view->audio);
    View_StoreAudioToUserSetting();
    EXPECT_EQ(memcmp(&us->userView.audio, &view->audio, sizeof view->audio), 0);
    EXPECT_NE(us->userView.pvwLayer[1].posX, 321) << "only the audio block";
    View_StoreToUserSetting();
    EXPECT_EQ(memcmp(&us->userView, view, sizeof(ViewSetting)), 0);
}
