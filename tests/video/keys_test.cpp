/*
 * Keys and PIP-mode switching against the FPGA model: the chroma and luma
 * keys' PIP changes and the mode they return to, the chroma key's layer
 * registers, the PIP entry with its busy flag and its detection, the
 * selected layer, the preview-mode switch and the re-takes after the
 * input option byte.
 */
#include "tests/video/engine_fixture.h"

#include "core/fpga_regs.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "video/keys.h"
#include "video/layers.h"
#include "video/layout.h"
#include "video/media.h"
#include "video/pip_mode.h"
#include "video/pvw_pgm.h"
#include "video/windows.h"

// Sets the stored user and view settings directly, runs one Live_ entry or apply function, and
// compares what came out of it. The results are read from three places: the settings themselves,
// the key register writes, and the requests and takes recorded by the fixture. Mark() starts a new
// recording period, so it has to come after the set-up and before the call under test.
// PipRequests() shows which mode a key asked for, while Takes() shows whether the preview was only
// applied or also taken to the programme.
class KeysTest : public EngineTest {
  protected:
    UserSetting *U() { return GetUserSetting(); }
    ViewSetting *V() { return GetViewSetting(); }
    // Looked up at each call instead of being fixed, because window B's preview layer is 9 or 11
    // depending on the ping-pong state.
    uint8_t PvwLayerB() { return Layer_PvwLayerFromMirror(1); }
    /* Writes to window B's preview layer's key registers since Mark(). */
    std::vector<std::pair<uint16_t, uint32_t>> KeyWrites() {
        std::vector<std::pair<uint16_t, uint32_t>> out;
        // The low byte of an address is the register number within the layer. The range keeps the
        // key registers and drops the geometry, alpha and border writes that the same apply may
        // cause.
        for (auto &p : Pairs(PvwLayerB()))
            if ((p.first & 0xFF) >= FPGA_LAYER_KEY_CTRL && (p.first & 0xFF) <= 0x14)
                out.push_back(p);
        return out;
    }
};

TEST_F(KeysTest, KeySwitchOnShowsWindowBAndSwitchOffReturnsToTheModeBefore) {
    struct Case {
        const char *what;
        bool first; /* the first chroma key after factory defaults */
        bool luma;
        // A only turns into both and nothing turns into B only, so window B is visible while its
        // key is on; modes that already show B are requested again unchanged. The selection moves
        // to 1 on switching on, and goes back to 0 only where the mode returns to A only.
        uint8_t before, on, off, selAfterOff;
    } cases[] = {
        {"first chroma key: B only", true, false, PIP_A_ONLY, PIP_B_ONLY, PIP_B_ONLY, 1},
        {"A only becomes both", false, false, PIP_A_ONLY, PIP_BOTH, PIP_A_ONLY, 0},
        {"nothing becomes B only", false, false, PIP_NONE, PIP_B_ONLY, PIP_NONE, 1},
        {"a preset stays", false, false, 5, 5, 5, 1},
        {"B only stays", false, false, PIP_B_ONLY, PIP_B_ONLY, PIP_B_ONLY, 1},
        {"luma: A only becomes both", false, true, PIP_A_ONLY, PIP_BOTH, PIP_A_ONLY, 0},
        {"luma: nothing becomes B only", false, true, PIP_NONE, PIP_B_ONLY, PIP_NONE, 1},
    };
    for (const Case &c : cases) {
        // With the flag set, A only becomes B only instead of both, and switching off leaves B
        // only in place instead of going back to A only. The switch-on clears the flag, so each
        // row has to set it again.
        U()->firstChromaAfterReset = c.first ? 1 : 0;
        V()->pvwMix.pipMode = c.before;
        V()->pvwMix.chromaOn = 0;
        V()->pvwMix.lumaOn = 0;
        V()->selectedLayer = 0;
        // The PIP entry stores a preset number when the two rectangles match that preset, which
        // would hide the requested mode. Both windows are therefore made full size in every row.
        for (LayerSetting &w : V()->pvwLayer) { /* no preset's rectangles */
            w.posX = w.posY = 0;
            w.width = 1920;
            w.height = 1080;
        }
        Mark();
        if (c.luma) {
            // Turned on beforehand so that the zero expected below can only come from the luma
            // entry.
            V()->pvwMix.chromaOn = 1;
            Live_SetLumaKeyOn(1);
            EXPECT_EQ(V()->pvwMix.lumaOn, 1) << c.what;
            EXPECT_EQ(V()->pvwMix.chromaOn, 0) << c.what << ": the luma key clears the chroma key";
        } else {
            Live_SetChromaKeyOn(1);
            EXPECT_EQ(Live_GetChromaKeyOn(BUS_PVW), 1) << c.what;
        }
        // Exactly one request is expected, even in the rows where the mode does not change, such
        // as 5 to 5.
        EXPECT_EQ(PipRequests(), std::vector<int>{c.on}) << c.what;
        EXPECT_EQ(V()->pvwMix.pipMode, c.on) << c.what;
        EXPECT_EQ(Live_GetCurPipMode(), c.on) << c.what;
        EXPECT_EQ(Live_GetSelectedLayer(), 1) << c.what;
        EXPECT_EQ(U()->firstChromaAfterReset, 0) << c.what;
        Mark();
        if (c.luma)
            Live_SetLumaKeyOn(0);
        else
            Live_SetChromaKeyOn(0);
        EXPECT_EQ(PipRequests(), std::vector<int>{c.off}) << c.what;
        EXPECT_EQ(V()->pvwMix.pipMode, c.off) << c.what;
        EXPECT_EQ(Live_GetSelectedLayer(), c.selAfterOff) << c.what;
        // In the luma rows the chroma key was on before the luma key replaced it; switching luma
        // off must not bring it back.
        EXPECT_EQ(V()->pvwMix.chromaOn | V()->pvwMix.lumaOn, 0) << c.what;
    }
    EXPECT_NE(Output().find("-------first set chroma key on after factory reset\r\n"),
              std::string::npos);
}

TEST_F(KeysTest, TheChromaKeyReachesWindowBsLayerWithThePreview) {
    U()->firstChromaAfterReset = 0;
    V()->pvwMix.pipMode = PIP_BOTH;
    Mark();
    // Switching on also applies the key, which writes five registers in ascending order. Register
    // 0x12 carries two parameters at once, 1232 in the upper half and 560 in the lower.
    Live_SetChromaKeyOn(1);
    uint8_t L = PvwLayerB();
    using P = std::pair<uint16_t, uint32_t>;
    /* Factory key: select 255, parameters 1232, 560 and 200. */
    EXPECT_EQ(KeyWrites(), (std::vector<P>{{LayerAddr(L, 0x10), 1},
                                           {LayerAddr(L, 0x11), 255},
                                           {LayerAddr(L, 0x12), 1232u << 16 | 560},
                                           {LayerAddr(L, 0x13), 200},
                                           {LayerAddr(L, 0x14), 0}}));
    // This parameter feeds register 0x13, which received 200 above. 65535 has to arrive as 1023.
    V()->pvwMix.chromaParam[5] = 0xFFFF; /* only 10 bits reach the register */
    Mark();
    applyPvwChromaKey();
    EXPECT_EQ(ValuesOf(LayerAddr(L, 0x13)), std::vector<uint32_t>{0x3FF});

    /* The luma key writes no key register of its own; the apply it runs
     * writes the chroma key off. */
    Mark();
    // The chroma key is still on here, so clearing it is a real change. When it is off, only the
    // control register 0x10 is written and the four parameter registers are left alone.
    Live_SetLumaKeyOn(1);
    EXPECT_EQ(KeyWrites(), (std::vector<P>{{LayerAddr(L, 0x10), 0}}));

    /* The programme's key goes to the programme's window B. */
    U()->pgmMix.chromaOn = 1;
    Mark();
    applyPgmChromaKey();
    EXPECT_EQ(ValuesOf(LayerAddr(Layer_PgmLayerFromMirror(1), 0x10)), std::vector<uint32_t>{1});
    uint8_t r = 0, g = 0, b = 0;
    Live_GetKeyColor(BUS_PVW, &r, &g, &b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({0, 255, 0}));
}

namespace {
// Kept outside the test because the plane callbacks are lambdas without captures, which can reach
// a global but not a local of the test.
uint32_t g_busyDuringApply;
}

TEST_F(KeysTest, ThePipEntryHoldsTheBusyFlagAndStoresTheDetectedPreset) {
    /* Serial bytes are dropped while the preview is applied. */
    const MediaPlanes planes = {
        [](uint8_t, uint8_t) { g_busyDuringApply |= Sys_IsBusy(); },
        [] {},
        [] {},
        [] {},
        [](uint8_t, uint8_t) -> uint8_t { return 0; },
        [](uint8_t, uint8_t) -> uint64_t { return 0; },
        [](uint8_t, uint8_t, uint32_t) {},
    };
    Media_SetPlanes(&planes);
    // The callback ORs the busy flag in, so a single busy call during the apply leaves 1 here. If
    // the callback never ran, the value would stay 0 and the check below would fail.
    g_busyDuringApply = 0;
    LayoutRect a{}, b{};
    ASSERT_TRUE(Layout_GetPipPresetRects(3, 1920, 1080, &a, &b));
    V()->pvwLayer[0].posX = a.x, V()->pvwLayer[0].posY = a.y;
    V()->pvwLayer[0].width = a.w, V()->pvwLayer[0].height = a.h;
    V()->pvwLayer[1].posX = b.x, V()->pvwLayer[1].posY = b.y;
    V()->pvwLayer[1].width = b.w, V()->pvwLayer[1].height = b.h;
    // The request is 0x12, but both windows now have the rectangles of preset 3, so 3 is what gets
    // stored. The start and finish lines still print the requested 0x12.
    Live_SetPipMode(PIP_BOTH);
    EXPECT_EQ(g_busyDuringApply, 1u);
    // The flag has to be down again on return, or serial bytes would go on being dropped.
    EXPECT_EQ(Sys_IsBusy(), 0u);
    EXPECT_EQ(Live_GetPvwPipMode(), 3);
    EXPECT_EQ(Live_GetCurPipMode(), 3);
    std::string out = Output();
    EXPECT_NE(out.find("-----start Live_SetPipMode =0x12\r\n"), std::string::npos);
    EXPECT_NE(out.find("-----checkLayerPipMode =0x3\r\n"), std::string::npos);
    EXPECT_NE(out.find("-----finish Live_SetPipMode =0x12\r\n"), std::string::npos);
    EXPECT_EQ(Takes(), std::vector<std::string>{"apply"}) << "preview mode: applied only";

    // With preview mode off the same entry applies and then takes, so the mode reaches the
    // programme as well.
    U()->previewMode = 0;
    Mark();
    Live_SetPipMode(PIP_A_ONLY);
    EXPECT_EQ(Takes(), (std::vector<std::string>{"apply", "take 5"})) << "direct mode takes";
    EXPECT_EQ(Live_GetPgmPipMode(), PIP_A_ONLY);
}

TEST_F(KeysTest, SelectedLayerAndTheIdsOfThePlanes) {
    // 4 is also the id of a still plane in the table below, so a selection is not limited to the
    // two windows.
    Live_SetSelectedLayer(4);
    EXPECT_EQ(Live_GetSelectedLayer(), 4);
    EXPECT_TRUE(BordersRedrawn());
    EXPECT_EQ(Live_IsLayerSelected(4), 1);
    // One row per bus, with the columns in the order background, logo, still, text. The second row
    // is the first plus 6.
    const uint8_t ids[2][4] = {{2, 3, 4, 5}, {8, 9, 10, 11}};
    for (uint8_t bus = 0; bus < 2; bus++) {
        EXPECT_EQ(Live_GetBackgroundLayerId(bus), ids[bus][0]);
        EXPECT_EQ(Live_GetLogoLayerId(bus), ids[bus][1]);
        EXPECT_EQ(Live_GetStillLayerId(bus), ids[bus][2]);
        EXPECT_EQ(Live_GetTextLayerId(bus), ids[bus][3]);
    }
}

TEST_F(KeysTest, SwitchingToDirectModeTakesThePreview) {
    Live_SetPreviewMode(1);
    EXPECT_EQ(Takes(), std::vector<std::string>{"apply"});
    Mark();
    // Leaving preview mode takes with 1000, where the PIP entry takes with 5.
    Live_SetPreviewMode(0);
    EXPECT_EQ(Live_GetPreviewMode(), 0);
    EXPECT_EQ(Takes(), (std::vector<std::string>{"apply", "take 1000"}));
    EXPECT_TRUE(CalledWith("clip 0 1"));
}

TEST_F(KeysTest, TheInputOptionByteRetakesFiftyMsLater) {
    struct Case {
        uint8_t previewMode;
        // With preview mode on, two apply and take pairs are expected from one timer run; in
        // direct mode one pair is enough.
        std::vector<std::string> takes;
    } cases[] = {
        {1, {"apply", "take 5", "apply", "take 5"}},
        {0, {"apply", "take 5"}},
    };
    for (const Case &c : cases) {
        U()->previewMode = c.previewMode;
        Mark();
        // The second row sends the same byte again, so the retake does not depend on the value
        // having changed.
        Live_SetInputOptionByte(0x21);
        EXPECT_EQ(Live_GetInputOptionByte(), 0x21);
        // Stops one millisecond short of the delay, so the poll must find nothing due; the next
        // millisecond makes it due.
        Sys_DelayMs(49);
        Timer_Poll();
        EXPECT_TRUE(Takes().empty()) << int(c.previewMode);
        Sys_DelayMs(1);
        Timer_Poll();
        EXPECT_EQ(Takes(), c.takes) << int(c.previewMode);
    }
}
