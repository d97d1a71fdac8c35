/*
 * Key actions and take frames, seen by their effects: the takes and PIP
 * requests in mixcore's log, the notifications the loopback listeners
 * hear, the tile borders and the layer registers in the FPGA.
 */
#include "audio/audio.h"
#include "control/panel_actions.h"
#include "control/panel_input.h"
#include "control/panel_keys.h"
#include "control/panel_link.h"
#include "core/fpga_regs.h"
#include "core/settings.h"
#include "core/sys.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "tests/control/panel_line.h"
#include "tests/e2e/frames.h"
#include "tests/support/listeners.h"
#include "tests/support/take_log.h"
#include "video/fade_to_black.h"
#include "video/layout.h"
#include "video/tbar.h"
#include "video/windows.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_calls;
// Borrowed from the running test: set in SetUp and cleared in TearDown. collectNotices uses it
// without a check, so it may be called only between the two.
const LoopbackListeners *g_listeners;

// Joins a name and its numbers with blanks, so call("pip", {19}) gives "pip 19" and can be
// compared with the literals in the tests.
std::string call(const char *name, std::initializer_list<int> args) {
    std::string s = name;
    for (int a : args) s += " " + std::to_string(a);
    return s;
}

/* What both listeners heard so far, as "notify 3 b2 b3 b4 b5 b6". */
void collectNotices() {
    std::vector<std::string> a = g_listeners->l1001->Drain(0), b = g_listeners->l1002->Drain(0);
    EXPECT_EQ(a, b) << "every notification goes to both listeners";
    // One copy is recorded, so a notification heard by both listeners counts once in the expected
    // lists.
    for (const std::string &frame : b) g_calls.push_back(NoticeText(3, frame));
}

/* Takes as the log shows them: the factory transition time, a cut, a quick
 * take. */
const std::string kTake = "take 1000", kCut = "take 1", kQuickTake = "take 5";

} // namespace

// Each reader here (Calls, Takes, Pips, Borders) reports what is new since its own last use and
// moves its mark on. A test therefore has to read an effect it does not care about, or that effect
// turns up in the next expectation.
class PanelActionsTest : public PanelTest {
  protected:
    // A fatal assertion in a called function leaves only that function, so the failure is tested
    // after each step that may raise one. The closing reads throw away the takes, PIP requests and
    // border writes of the start, so each test begins with nothing pending.
    void SetUp() override {
        PanelTest::SetUp();
        if (HasFatalFailure()) return;
        listeners_.Open();
        if (HasFatalFailure()) return;
        g_listeners = &listeners_;
        g_calls.clear();
        Takes();
        Pips();
        Borders();
    }
    // The borrowed pointer goes first, then the listeners it pointed to, and the base fixture
    // last, in the reverse of the set-up.
    void TearDown() override {
        g_listeners = nullptr;
        listeners_.Close();
        PanelTest::TearDown();
    }
    /* Notifications since the last look. */
    std::vector<std::string> Calls() {
        collectNotices();
        std::vector<std::string> c;
        // The swap hands the list over and leaves g_calls empty for the next look.
        c.swap(g_calls);
        return c;
    }
    /* Takes and applies since the last look. */
    std::vector<std::string> Takes() { return NewTakeEvents(Output(), &seenLog_); }
    /* PIP modes asked of Live_SetPipMode since the last look, as "pip n". */
    std::vector<std::string> Pips() {
        std::string log = Output();
        V out;
        // substr throws when it starts beyond the end, so the mark is held to the length of the
        // log.
        for (int code : PipModeRequests(log.substr(std::min(seenPipLog_, log.size()))))
            out.push_back(call("pip", {code}));
        // The mark is the length of the copy just searched; a length read anew could skip text
        // added in between.
        seenPipLog_ = log.size();
        return out;
    }
    /* Whether the multiview tiles' borders were drawn since the last look. */
    bool Borders() {
        bool drawn = false;
        // Looks for a write to the border register in block 7, address 0x700 combined with the
        // register's offset. Writes flagged as coming from the world are passed over, as they are
        // not the program's own.
        for (const FpgaWrite &w : fpga_model_writes_since(seenWrites_))
            if (!w.world && w.addr == (7u << 8 | FPGA_LAYER_BORDER)) drawn = true;
        seenWrites_ = sim_log_seq();
        return drawn;
    }
    // Hands a frame body straight to the panel's frame handler on link 0. Bytes not given stay
    // zero and those beyond eight are dropped, so the seven values of the tests leave the last
    // byte 0.
    void Frame(std::vector<int> b) {
        uint8_t body[8] = {};
        for (size_t i = 0; i < b.size() && i < 8; i++) body[i] = uint8_t(b[i]);
        Panel_OnFrame(Panel_GetLink(0), body);
    }
    using V = std::vector<std::string>;

    LoopbackListeners listeners_;
    size_t seenLog_ = 0;
    size_t seenPipLog_ = 0;
    uint64_t seenWrites_ = 0;
};

// With byte 3 at 0, byte 4 picks the action: 0 a timed take, 1 an apply, 3 a cut. A 255 in byte 5,
// or a 1 in byte 3, makes the frame do nothing. The takes must come without a notification or a
// PIP request.
TEST_F(PanelActionsTest, TakeFramesRunTakes) {
    struct Case {
        std::vector<int> body;
        V takes;
    } cases[] = {
        {{0, 1, 0x78, 0, 0, 0, 0}, {kTake}}, {{0, 1, 0x78, 0, 1, 0, 0}, {"apply"}},
        {{0, 1, 0x78, 0, 3, 0, 0}, {kCut}},  {{0, 1, 0x78, 0, 3, 1, 0}, {kCut}}, /* a quick cut */
        {{0, 1, 0x78, 0, 0, 255, 0}, {}},    {{0, 1, 0x78, 1, 0, 0, 0}, {}},
    };
    for (const Case &c : cases) {
        Frame(c.body);
        EXPECT_EQ(Takes(), c.takes) << c.body[3] << "/" << c.body[4] << "/" << c.body[5];
        EXPECT_EQ(Calls(), V()) << c.body[3] << "/" << c.body[4] << "/" << c.body[5];
        EXPECT_EQ(Pips(), V()) << c.body[3] << "/" << c.body[4] << "/" << c.body[5];
    }
}

// The same two keys are pressed in both modes. The read in direct mode must be empty, so the two
// takes seen afterwards belong to preview mode alone: key 104 the quick one, key 114 the timed
// one.
TEST_F(PanelActionsTest, CutAndAutoOnlyInPreviewMode) {
    GetUserSetting()->previewMode = 0;
    Panel_DispatchKey(104);
    Panel_DispatchKey(114);
    EXPECT_EQ(Takes(), V());
    GetUserSetting()->previewMode = 1;
    Panel_DispatchKey(104);
    Panel_DispatchKey(114);
    EXPECT_EQ(Takes(), V({kQuickTake, kTake}));
}

// The requested modes are 16 for A alone, 17 for B alone, 18 for both and 19 for none. Key 83
// works on A and key 84 on B: a window that is hidden or not selected is shown or selected, and
// the selected one is hidden. With both shown and A selected, key 83 asks for 17 and the selection
// moves to B.
TEST_F(PanelActionsTest, LayerKeysSetThePreviewPipMode) {
    ViewSetting *view = GetViewSetting();
    struct Case {
        uint8_t pip, sel;
        LogicalKey key;
        V calls;
        uint8_t sel_after;
    } cases[] = {
        {PIP_A_ONLY, 0, 83, {"pip 19"}, 0}, /* A hidden, selection stays A */
        {PIP_A_ONLY, 0, 84, {"pip 18"}, 1}, {PIP_BOTH, 0, 83, {"pip 17"}, 1},
        {PIP_BOTH, 0, 84, {"borders"}, 1},                             /* select B only */
        {PIP_NONE, 3, 84, {"pip 17"}, 1},   {5, 1, 84, {"pip 16"}, 0}, /* a preset shows both */
    };
    for (const Case &c : cases) {
        // Mode and selection are written directly for each case, so no case depends on the one
        // before.
        view->pvwMix.pipMode = c.pip;
        view->selectedLayer = c.sel;
        Panel_DispatchKey(c.key);
        V effects = Pips();
        /* A PIP change redraws the borders as it applies the preview. */
        if (Borders() && effects.empty()) effects.push_back("borders");
        EXPECT_EQ(effects, c.calls) << int(c.pip) << "/" << int(c.sel) << "/" << c.key;
        EXPECT_EQ(view->selectedLayer, c.sel_after) << int(c.pip) << "/" << c.key;
        // A pure selection asks for no mode, so there is nothing to compare with the preview.
        if (effects[0] != "borders") {
            EXPECT_EQ(call("pip", {view->pvwMix.pipMode}), effects[0]) << "the preview took it";
        }
        EXPECT_EQ(Calls(), V());
    }
}

// Selection 3 is no window, so the PIP key moves it to window 1. Selection 0 is a window already
// and stays, yet it is reported again with each key.
TEST_F(PanelActionsTest, PipKeysSelectWindowBOverAMediaPlane) {
    ViewSetting *view = GetViewSetting();
    view->selectedLayer = 3;
    Panel_DispatchKey(75);
    EXPECT_EQ(Pips(), V({"pip 1"}));
    EXPECT_EQ(Calls(), V({"notify 3 117 27 0 1 0"})) << "the selection is reported";
    EXPECT_EQ(view->selectedLayer, 1);
    EXPECT_EQ(view->pvwMix.pipMode, 1);
    view->selectedLayer = 0;
    Panel_DispatchKey(81);
    EXPECT_EQ(view->pvwMix.pipMode, 6);
    Panel_DispatchKey(79);
    EXPECT_EQ(view->pvwMix.pipMode, 5);
    EXPECT_EQ(Pips(), V({"pip 6", "pip 5"}));
    EXPECT_EQ(Calls(), V({"notify 3 117 27 0 0 0", "notify 3 117 27 0 0 0"}));
}

// Key 107 stands for source 2. With both windows hidden it goes to window A, which is then shown
// as mode 16; otherwise the chosen source would not be visible.
TEST_F(PanelActionsTest, PreviewSourceKeyWithNothingShownBringsWindowAUp) {
    ViewSetting *view = GetViewSetting();
    view->pvwMix.pipMode = PIP_NONE;
    Panel_DispatchKey(107);
    EXPECT_EQ(view->pvwLayer[0].source, 2);
    EXPECT_EQ(Pips(), V({"pip 16"}));
    EXPECT_EQ(view->pvwMix.pipMode, PIP_A_ONLY);
}

TEST_F(PanelActionsTest, KeysWithoutAnActionDoNothing) {
    for (LogicalKey key : {0u, 6u, 19u, 60u, 123u, 124u, 160u, 200u, 255u, 1000u}) {
        Panel_DispatchKey(key);
        EXPECT_EQ(Calls(), V()) << key;
        EXPECT_EQ(Pips(), V()) << key;
        EXPECT_EQ(Takes(), V()) << key;
        EXPECT_FALSE(Borders()) << key;
    }
}

// The board version decides what keys 7 to 10 do: with version 1 they switch channels on and off,
// with version 0 they flip bits in the mask of bus 1. Each part therefore sets the version it
// needs.
TEST_F(PanelActionsTest, AudioKeysSwitchChannelsBusesAndMixes) {
    SetMainBoardVersion(1);
    struct Toggle {
        LogicalKey key;
        int on_index; /* -1: none */
    } on_keys[] = {{7, 6}, {8, 4}, {9, 8}, {10, 5}, {11, 9}, {12, 10}};
    for (const Toggle &t : on_keys) {
        int before = Audio_GetOn(t.on_index);
        // Pressed twice, the key must return to the first state, so the test holds whatever the
        // default is.
        Panel_DispatchKey(t.key);
        EXPECT_EQ(Audio_GetOn(t.on_index), !before) << t.key;
        Panel_DispatchKey(t.key);
        EXPECT_EQ(Audio_GetOn(t.on_index), before) << t.key;
    }
    // The lookup has to name the same channels as the keys, in key order, with -1 just past the
    // last.
    for (int i = 0; i < 6; i++) EXPECT_EQ(Panel_AudioKeyTarget(i), on_keys[i].on_index);
    EXPECT_EQ(Panel_AudioKeyTarget(6), -1);

    struct MixBit {
        uint32_t version;
        LogicalKey key;
        int bus, bit;
    } mix_keys[] = {{1, 13, 0, 6}, {1, 14, 0, 7}, {1, 15, 0, 8}, {1, 16, 0, 5},
                    {0, 7, 1, 6},  {0, 8, 1, 7},  {0, 9, 1, 8},  {0, 10, 1, 5}};
    for (const MixBit &m : mix_keys) {
        SetMainBoardVersion(m.version);
        uint16_t before = Audio_GetBusMask(m.bus);
        Panel_DispatchKey(m.key);
        // The exclusive or expects this one bit to change and the others to stay: bit 6 turns a
        // mask of 0x1E0 into 0x1A0.
        EXPECT_EQ(Audio_GetBusMask(m.bus), before ^ (1u << m.bit)) << m.key << " v" << m.version;
    }
    // The last mix case left version 0 behind.
    SetMainBoardVersion(1);
    for (int b = 0; b < 2; b++) {
        int before = Audio_GetHdmiAudio(b);
        Panel_DispatchKey(LogicalKey(17 + b));
        EXPECT_EQ(Audio_GetHdmiAudio(b), !before) << b;
    }
    for (int ch = 0; ch < 4; ch++) {
        int before = Audio_GetAfv(ch);
        Panel_DispatchKey(LogicalKey(61 + ch));
        EXPECT_EQ(Audio_GetAfv(ch), !before) << ch;
    }
}

TEST_F(PanelActionsTest, TimeAndEffectKeys) {
    for (LogicalKey key = 115; key <= 118; key++) {
        Panel_DispatchKey(key);
        // Four keys give steps of 500 ms: key 115 sets 500 and key 118 sets 2000.
        EXPECT_EQ(GetUserSetting()->output[0].transitionTime, (key - 114) * 500u) << key;
    }
    UserSetting *u = GetUserSetting();
    // Four different values, so a key that read its neighbour's entry would be noticed.
    const uint8_t effects[4] = {5, 13, 22, 1};
    for (int k = 0; k < 4; k++) u->keyEffect[k] = effects[k];
    for (int k = 0; k < 4; k++) {
        Panel_DispatchKey(LogicalKey(119 + k));
        EXPECT_EQ(u->effectMode, effects[k]) << k;
    }
}

// Source keys follow the selection while both windows are shown, and the visible window when there
// is only one. Preview and programme keep their own selection, so each half sets its own fields.
TEST_F(PanelActionsTest, SourceKeysPickTheirWindow) {
    ViewSetting *view = GetViewSetting();
    UserSetting *u = GetUserSetting();
    view->pvwMix.pipMode = PIP_BOTH;
    view->selectedLayer = 1;
    Panel_DispatchKey(108);
    EXPECT_EQ(view->pvwLayer[1].source, 3);
    view->selectedLayer = 3; /* a media plane: the source keys leave the windows alone */
    Panel_DispatchKey(105);
    EXPECT_EQ(view->pvwLayer[0].source, Live_GetPvwSource(0));
    EXPECT_EQ(view->pvwLayer[1].source, 3);

    // With B alone, window 1 gets the source although 0 is selected. With both shown and selection
    // 4, window 1 is taken and becomes the selection. With none shown, window 0 is used, shown and
    // selected.
    struct Case {
        uint8_t pip, sel;
        LogicalKey key;
        int window;
        uint8_t pip_after, sel_after;
    } cases[] = {
        {PIP_B_ONLY, 0, 97, 1, PIP_B_ONLY, 0},
        {PIP_A_ONLY, 1, 96, 0, PIP_A_ONLY, 1},
        {PIP_BOTH, 4, 99, 1, PIP_BOTH, 1},
        {PIP_NONE, 1, 98, 0, PIP_A_ONLY, 0},
    };
    for (const Case &c : cases) {
        u->pgmMix.pipMode = c.pip;
        u->pgmSelectedLayer = c.sel;
        Panel_DispatchKey(c.key);
        // Programme keys count from 95, so key 97 gives source 2.
        EXPECT_EQ(u->pgmLayer[c.window].source, c.key - 95) << int(c.pip);
        EXPECT_EQ(u->pgmMix.pipMode, c.pip_after) << int(c.pip);
        EXPECT_EQ(u->pgmSelectedLayer, c.sel_after) << int(c.pip);
    }
}

TEST_F(PanelActionsTest, MediaKeysSwitchTheirPlaneAndTheSelection) {
    /* A background and a logo picture to show. */
    std::string picture(16, 'h');
    // The lengths are spelled out because the text contains zero bytes, at which a plain literal
    // would end. The picture comes to 26 bytes.
    picture += std::string("\x02\x00\x01\x00", 4) + std::string(6, '\0');
    ASSERT_TRUE(sim_file_write("/usr/sddata/Background/BKG_001.bin", picture));
    ASSERT_TRUE(sim_file_write("/usr/sddata/LOGO/LOGO_001.bin", picture));
    ViewSetting *view = GetViewSetting();
    UserSetting *u = GetUserSetting();
    view->pvwMix.pipMode = PIP_B_ONLY;
    view->selectedLayer = 1;
    // The steps build on each other. The first press shows and selects a plane, a press on a plane
    // that is on but not selected only selects it, and a press on the selected one turns it off.
    // The selection then falls back to window 1, the one shown in the preview. Here 2 is the
    // preview background and 9 the programme logo.
    struct Case {
        const char *what;
        LogicalKey key;
        uint8_t on, selected;
    } cases[] = {
        {"preview background off: on and selected", 110, 1, 2},
        {"selected: off, a shown window selected", 110, 0, 1},
        {"programme logo off: on and selected", 101, 1, 9},
        {"preview background on, not selected: selected", 110, 1, 2},
        {"programme logo on, not selected: selected", 101, 1, 9},
        {"selected: off", 101, 0, 1},
    };
    for (const Case &c : cases) {
        Panel_DispatchKey(c.key);
        const MediaPlaneSetting &plane =
            c.key == 110 ? view->pvwMix.plane[PLANE_BACKGROUND] : u->pgmMix.plane[PLANE_LOGO];
        EXPECT_EQ(plane.on, c.on) << c.what;
        EXPECT_EQ(view->selectedLayer, c.selected) << c.what;
        char notice[40];
        // A selection is reported at every step, also when the plane itself does not change.
        snprintf(notice, sizeof notice, "notify 3 117 27 0 %d 0", c.selected);
        EXPECT_EQ(Calls(), V({notice})) << c.what;
    }
    /* In direct mode a programme key sets the preview's plane, which takes the
     * programme along. */
    u->previewMode = 0;
    Panel_DispatchKey(102);
    EXPECT_EQ(view->pvwMix.plane[PLANE_STILL].on, 0) << "no still file: the plane stays off";
    Panel_DispatchKey(100);
    EXPECT_EQ(view->pvwMix.plane[PLANE_BACKGROUND].on, 1);
    EXPECT_EQ(u->pgmMix.plane[PLANE_BACKGROUND].on, 1);
}

// A whole T-bar move: grab, two positions, a frame without effect, release. The sources differ at
// the start, so the preview holding source 3 at the end shows that the programme's old source came
// over.
TEST_F(PanelActionsTest, TbarFramesRunAManualTransition) {
    ViewSetting *view = GetViewSetting();
    view->pvwLayer[0].source = 2;
    GetUserSetting()->pgmLayer[0].source = 3;
    Frame({0, 1, 0x78, 0, 0, 2, 0}); /* grabbed */
    EXPECT_EQ(Live_IsManualTakeActive(), 1);
    // The low byte comes first: 0x00 and 0x02 give 512, and 0x04 in the next frame gives 1024.
    Frame({0, 2, 0x78, 8, 0x00, 0x02, 0}); /* position b4 | b5 << 8 */
    EXPECT_EQ(Live_GetManualAlpha(), 512);
    Frame({0, 3, 0x78, 8, 0x00, 0x04, 0});
    EXPECT_EQ(Live_GetManualAlpha(), 1024);
    // The frame sets the wanted position at once, but the register follows only as the main loop
    // turns.
    Turns(120);
    EXPECT_EQ(fpga_model_peek(FPGA_REG_MANUAL_MIX), 1024u) << "the main loop ran the ramp";
    Frame({0, 4, 0x78, 0, 0, 255, 0}); /* nothing */
    EXPECT_EQ(Live_IsManualTakeActive(), 1);
    Frame({0, 5, 0x78, 0, 0, 9, 0}); /* released */
    EXPECT_EQ(Live_IsManualTakeActive(), 0);
    EXPECT_EQ(view->pvwLayer[0].source, 3);
    EXPECT_EQ(Takes(), V()) << "no take: the T-bar did the transition";
}

TEST_F(PanelActionsTest, ChromaAndFadeKeysToggle) {
    GetUserSetting()->firstChromaAfterReset = 0;
    ViewSetting *view = GetViewSetting();
    view->pvwMix.pipMode = PIP_A_ONLY;
    Panel_DispatchKey(82);
    EXPECT_EQ(view->pvwMix.chromaOn, 1);
    // Chroma needs both windows, so switching it on with A alone asks for 18, and switching it off
    // goes back to 16.
    EXPECT_EQ(Pips(), V({"pip 18"}));
    Panel_DispatchKey(82);
    EXPECT_EQ(view->pvwMix.chromaOn, 0);
    EXPECT_EQ(Pips(), V({"pip 16"}));

    Panel_DispatchKey(103);
    EXPECT_EQ(Live_GetFadeToBlack(1), 1);
    // The level registers are indexed by output: 256 is fully faded, 0 is not faded.
    EXPECT_EQ(fpga_model_peek(FPGA_REG_FTB_LEVEL + 1), 256u);
    Panel_DispatchKey(103);
    EXPECT_EQ(Live_GetFadeToBlack(1), 0);
    EXPECT_EQ(fpga_model_peek(FPGA_REG_FTB_LEVEL + 1), 0u);
    EXPECT_EQ(Live_GetFadeToBlack(0), 0) << "the key fades output 1";
}

// The first press stores the preview and empties it, the second restores it. Preview mode stops at
// the apply, while direct mode goes on to a take.
TEST_F(PanelActionsTest, TheTemporaryViewKeyClearsThePreviewAndBringsItBack) {
    ViewSetting *view = GetViewSetting();
    view->pvwMix.pipMode = PIP_BOTH;
    view->pvwLayer[1].source = 4;
    // A copy, since the pointer leads to the live settings that the key is about to change.
    const ViewSetting before = *view;
    Panel_DispatchKey(113);
    EXPECT_EQ(Pips(), V({"pip 19"}));
    EXPECT_EQ(view->pvwMix.pipMode, PIP_NONE);
    // Drops what clearing the preview logged, so the next read holds the effects of the restore
    // alone.
    Takes();
    Panel_DispatchKey(113);
    EXPECT_EQ(view->pvwMix.pipMode, PIP_BOTH);
    EXPECT_EQ(view->pvwLayer[1].source, 4);
    EXPECT_EQ(memcmp(&view->pvwMix, &before.pvwMix, sizeof before.pvwMix), 0);
    EXPECT_EQ(Takes(), V({"apply"})) << "preview mode: the view waits on preview";

    GetUserSetting()->previewMode = 0;
    Panel_DispatchKey(113);
    Takes();
    Panel_DispatchKey(113);
    EXPECT_EQ(Takes(), V({"apply", kTake})) << "direct mode: taken";
}
