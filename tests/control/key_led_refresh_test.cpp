/*
 * The state-driven key LEDs on the simulated board: the panel controller
 * model behind link 0 keeps the table it is sent, so each case checks the
 * colours the rules give, the transfers that carried them, and that the
 * model's table agrees with mixcore's.
 */
#include "audio/audio.h"
#include "control/key_led_refresh.h"
#include "control/panel_input.h"
#include "core/key_led.h"
#include "core/key_led_keys.h"
#include "core/panel_tx.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "sim/panel_model.h"
#include "tests/control/panel_line.h"
#include "tests/support/panel_capture.h"
#include "video/factory_reset.h"
#include "video/fade_to_black.h"
#include "video/layout.h"
#include "video/media.h"
#include "video/media_planes.h"
#include "video/pip_mode.h"

#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

/* The palette colour a key's LED shows (10 for black, 0 for none). */
int colourOf(uint32_t key) {
    // Looks in mixcore's own LED table, not in the panel model; ExpectPanelAgrees ties the two
    // together.
    uint8_t r, g, b;
    getKeyLedRgb(key, &r, &g, &b);
    if (r == 0 && g == 0 && b == 0) return LED_OFF;
    for (uint8_t c = 1; c <= LED_WHITE; c++) {
        uint8_t pr, pg, pb;
        ledColorToRgb(c, &pr, &pg, &pb);
        if (pr == r && pg == g && pb == b) return c;
    }
    // A colour outside the palette, as the chroma key may show, matches nothing and so cannot pass
    // for a palette colour.
    return 0;
}

std::vector<int> coloursOf(uint32_t first, uint32_t last) {
    std::vector<int> c;
    // Both ends are included, so 105 to 109 gives five colours.
    for (uint32_t k = first; k <= last; k++) c.push_back(colourOf(k));
    return c;
}

/* The bulk frames among what was sent: "f0 <sub> <b4> L=<length>". */
V bulkOf(const std::vector<PanelSent> &sent) {
    V out;
    for (const PanelSent &s : sent) {
        // Single-LED frames are dropped here; tests that care about those compare the full text
        // instead.
        if (s.b[2] != 0xF0) continue;
        // The length is split over two bytes, low one first: 78 and 1 make 334.
        out.push_back("f0 " + std::to_string(s.b[3]) + " " + std::to_string(s.b[4]) +
                      " L=" + std::to_string(s.b[5] | s.b[6] << 8));
    }
    return out;
}

const int OFF = LED_OFF, WHITE = LED_WHITE, GREEN = LED_GREEN, BLUE = LED_BLUE, RED = LED_RED;

} // namespace

// Runs the refresh by hand against the panel model. A test changes settings, calls Pass, then
// checks the colours, the frames sent and the model's copy of the table.
class KeyLedRefreshTest : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        SetMainBoardVersion(1);
        PanelCapture_Start();
        ViewSetting *view = GetViewSetting();
        // The common start: the preview shows window A alone, selected and on input 1, the
        // programme shows input 3, and no input has a signal.
        view->pvwMix.pipMode = PIP_A_ONLY;
        view->selectedLayer = 0;
        view->pvwLayer[0].source = 1;
        view->pvwLayer[1].source = 0;
        UserSetting *u = GetUserSetting();
        u->pgmMix.pipMode = PIP_A_ONLY;
        u->pgmLayer[0].source = 3;
        for (VideoFormatRecord &in : u->inputFormat) in.format = INPUT_NO_SIGNAL_FORMAT;
        // The start sends the whole table and the next refresh ends its wait. The first Pass then
        // applies the state above, and since it empties the capture, a test begins with nothing
        // pending.
        keyLedInit();
        keyLedAutoRefresh(); /* the start wait ends at once on the device clock */
        Pass();
    }
    void TearDown() override {
        PanelCapture_Stop();
        PanelTest::TearDown();
    }
    /* One refresh period and its pass; what it sent. */
    std::vector<PanelSent> Pass() {
        // A full period has to go by first, because a refresh called sooner sends nothing.
        // Settling before the capture is taken lets the model catch up with the same frames.
        Sys_DelayMs(300);
        keyLedAutoRefresh();
        Settle();
        return PanelCapture_Take();
    }
    /* Lets the model take what was sent and answer it. */
    void Settle() {
        Sys_DelayMs(5);
        // Polls until the link has nothing more to handle, so the model's answers do not linger
        // into the next step.
        while (PanelLink_Poll(Panel_GetLink(0))) {
        }
    }
    /* The model holds what mixcore's table holds, for every LED. */
    void ExpectPanelAgrees(const char *what) {
        // Compares brightness, state and colour by LED number, not by key. It is meaningful after
        // Settle or Pass; before that the model may still lack frames.
        const KeyLedTable &t = *KeyLed_GetTable();
        EXPECT_EQ(panel_model_brightness(), t.brightness) << what;
        for (uint32_t i = 0; i < keyLedCount(); i++) {
            PanelModelLed l = panel_model_led(int(i));
            EXPECT_EQ(std::vector<int>({l.state, l.r, l.g, l.b}),
                      std::vector<int>({t.state[i], t.red[i], t.green[i], t.blue[i]}))
                << what << ": LED " << i;
        }
    }
    enum : uint8_t { INPUT_NO_SIGNAL_FORMAT = 127, SIGNAL_1080P = 10 };
};

// The colours rank in this order: blue for the source of the selected window, green for another
// window shown, white for an input with a signal, and off otherwise. With both windows on input 3
// and A selected, key 108 is therefore blue, and a shown window on a live input is green, not
// white.
TEST_F(KeyLedRefreshTest, SourceKeysShowSignalWindowsAndTheSelection) {
    ExpectPanelAgrees("after the start");
    struct Case {
        const char *what;
        // The inputs run from 0 to 4, so a signal of 9 means that none has one.
        uint8_t pip, sel, a, b, signal; /* sel: selected layer; signal: input with a signal */
        std::vector<int> pvw;
    };
    const Case cases[] = {
        {"A alone, selected", PIP_A_ONLY, 0, 0, 1, 9, {BLUE, OFF, OFF, OFF, OFF}},
        {"a preview source change", PIP_A_ONLY, 0, 2, 1, 9, {OFF, OFF, BLUE, OFF, OFF}},
        {"both, B selected", PIP_BOTH, 1, 2, 4, 9, {OFF, OFF, GREEN, OFF, BLUE}},
        {"both, a plane selected", PIP_BOTH, 3, 2, 4, 9, {OFF, OFF, GREEN, OFF, GREEN}},
        {"both on one source", PIP_BOTH, 0, 3, 3, 9, {OFF, OFF, OFF, BLUE, OFF}},
        {"none shown, input 1 has a signal", PIP_NONE, 0, 0, 1, 1, {OFF, WHITE, OFF, OFF, OFF}},
        {"a window over a signal", PIP_B_ONLY, 0, 0, 1, 1, {OFF, GREEN, OFF, OFF, OFF}},
    };
    for (const Case &c : cases) {
        ViewSetting *view = GetViewSetting();
        view->pvwMix.pipMode = c.pip;
        view->selectedLayer = c.sel;
        view->pvwLayer[0].source = c.a;
        view->pvwLayer[1].source = c.b;
        for (uint8_t i = 0; i < 5; i++)
            GetUserSetting()->inputFormat[i].format =
                i == c.signal ? SIGNAL_1080P : INPUT_NO_SIGNAL_FORMAT;
        std::vector<PanelSent> sent = Pass();
        EXPECT_EQ(coloursOf(105, 109), c.pvw) << c.what;
        // An unlit source key keeps state 1 and is simply black, so darkness here comes from the
        // colour and not from the state.
        for (uint32_t k = 105; k <= 109; k++) EXPECT_EQ(getKeyLedState(k), 1) << c.what;
        // Stops the test before the first frame is indexed.
        ASSERT_FALSE(sent.empty()) << c.what;
        // Nineteen keys at 4 bytes plus 4 make 80, even when just two of them changed.
        EXPECT_EQ(bulkOf(sent)[0], "f0 37 0 L=80") << c.what << ": keys 95..113 in one range";
        ExpectPanelAgrees(c.what);
    }
    // The refresh sends differences, so a second pass over the same settings has nothing to carry.
    EXPECT_TRUE(Pass().empty()) << "nothing changed, nothing sent";
}

// On the programme side red takes the place that green has in the preview; blue still marks the
// selected layer.
TEST_F(KeyLedRefreshTest, ProgrammePlaneAndFadeKeys) {
    UserSetting *u = GetUserSetting();
    u->pgmMix.pipMode = PIP_BOTH;
    u->pgmLayer[0].source = 0;
    u->pgmLayer[1].source = 4;
    /* The planes' on flags as the buses hold them (no picture files here
     * to switch them on with). */
    MixSetting &pvw = GetViewSetting()->pvwMix, &pgm = u->pgmMix;
    pvw.plane[MEDIA_LOGO].on = 1;       /* not selected */
    pgm.plane[MEDIA_STILL].on = 1;      /* not selected */
    pgm.plane[MEDIA_BACKGROUND].on = 1; /* selected */
    // Selects the programme's background, which turns its key 100 blue, while the still, on but
    // not selected, stays red.
    GetViewSetting()->selectedLayer = Live_GetBackgroundLayerId(1);
    Live_SetFadeToBlack(1, 1);
    Pass();
    // Windows on inputs 0 and 4 light the first and last of the five programme source keys.
    EXPECT_EQ(coloursOf(95, 99), std::vector<int>({RED, OFF, OFF, OFF, RED}));
    /* Background, logo, still of the programme (100..102) and preview. */
    EXPECT_EQ(coloursOf(100, 102), std::vector<int>({BLUE, OFF, RED}));
    EXPECT_EQ(coloursOf(110, 112), std::vector<int>({OFF, GREEN, OFF}));
    EXPECT_EQ(colourOf(103), RED);
    EXPECT_EQ(colourOf(113), OFF);
    ExpectPanelAgrees("programme and planes");

    Live_SetFadeToBlack(1, 0);
    pvw.plane[MEDIA_LOGO].on = 0;
    Pass();
    EXPECT_EQ(colourOf(103), OFF);
    EXPECT_EQ(colourOf(111), OFF) << "off, and no logo file";
    // A plane that is off has two looks: black without a file and white once its file is known.
    // The file is marked for the logo number that bus 0 uses.
    Media_MarkLogoFile(Media_GetLogoIndex(0));
    Pass();
    EXPECT_EQ(colourOf(111), WHITE) << "off, with its file";

    /* The temporary-view key: green while the preview shows no window and
     * no plane. */
    pvw.pipMode = PIP_NONE;
    Pass();
    EXPECT_EQ(colourOf(113), GREEN) << "preview cleared";
    // The text plane has no key of its own, but it still counts as something shown, so key 113
    // goes dark.
    pvw.plane[MEDIA_TEXT].on = 1;
    Pass();
    EXPECT_EQ(colourOf(113), OFF) << "the preview's text shows";
    // The text goes off again before window B is shown, so that the window alone accounts for the
    // dark key.
    pvw.plane[MEDIA_TEXT].on = 0;
    pvw.pipMode = PIP_B_ONLY;
    Pass();
    EXPECT_EQ(colourOf(113), OFF) << "a window shows";
    ExpectPanelAgrees("temporary view");
}

TEST_F(KeyLedRefreshTest, LayerPipChromaAndLayoutKeys) {
    ViewSetting *view = GetViewSetting();
    view->pvwMix.pipMode = PIP_BOTH;
    view->selectedLayer = 1;
    // Mode 6 lights key 81, the seventh of keys 75 to 81.
    Live_SetCurPipMode(6);
    view->pvwMix.chromaOn = 1;
    // The chroma key's LED takes this colour as it is, so it is compared by RGB and not by palette
    // index.
    view->pvwMix.keyColor[0] = 10, view->pvwMix.keyColor[1] = 20, view->pvwMix.keyColor[2] = 30;
    std::vector<PanelSent> sent = Pass();
    ASSERT_FALSE(sent.empty());
    // Taken from the end, as this pass may send more than one range. Ten keys at 4 bytes plus 4
    // make 44.
    EXPECT_EQ(bulkOf(sent).back(), "f0 37 0 L=44") << "keys 75..84 in one range";
    EXPECT_EQ(coloursOf(83, 84), std::vector<int>({GREEN, BLUE}));
    EXPECT_EQ(coloursOf(75, 81), std::vector<int>({OFF, OFF, OFF, OFF, OFF, OFF, GREEN}));
    uint8_t r, g, b;
    getKeyLedRgb(KEY_CHROMA, &r, &g, &b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({10, 20, 30}));
    ExpectPanelAgrees("layers");

    /* The layout key: window A alone, full screen, selected. */
    view->pvwMix.pipMode = PIP_A_ONLY;
    view->selectedLayer = 0;
    view->pvwMix.chromaOn = 0;
    Live_SetCurPipMode(PIP_A_ONLY);
    Live_SetWindowFullScreen(0, 0, 0, nullptr);
    // Called once the mode, selection and window size are all set, and before the pass that shows
    // the layout key.
    refreshPipState();
    Pass();
    EXPECT_EQ(colourOf(KEY_FULL_SCREEN), GREEN);
    EXPECT_EQ(coloursOf(83, 84), std::vector<int>({BLUE, OFF}));
    EXPECT_EQ(colourOf(KEY_CHROMA), OFF);
    EXPECT_EQ(colourOf(KEY_PIP_SIX), OFF);
    ExpectPanelAgrees("layout");
}

TEST_F(KeyLedRefreshTest, AudioKeysAreWhileTheirTargetIsOff) {
    // Channels count from 0 and their keys from 1, so channel 6 is key 7. The two buses follow the
    // channels: AUDIO_CHANNELS is key 11 and the next one key 12.
    Audio_SetOn(6, 0);                  /* key 7 */
    Audio_SetOn(AUDIO_CHANNELS + 1, 0); /* key 12, bus 1 */
    std::vector<PanelSent> sent = Pass();
    // White means switched off. The four keys between the two stay black because their targets are
    // on, yet they travel in the same range.
    EXPECT_EQ(coloursOf(7, 12), std::vector<int>({WHITE, OFF, OFF, OFF, OFF, WHITE}));
    EXPECT_EQ(bulkOf(sent), V({"f0 37 0 L=28"})) << "keys 7..12 in one range";
    ExpectPanelAgrees("audio");
}

TEST_F(KeyLedRefreshTest, RefreshStopsAfterAFactoryResetAndWhileInhibited) {
    Panel_SetLedInhibit(1);
    // Moves window A from input 1 to input 2, whose key is 105 + 2 = 107.
    GetViewSetting()->pvwLayer[0].source = 2;
    EXPECT_TRUE(Pass().empty()) << "inhibited";
    Panel_SetLedInhibit(0);
    // The inhibited pass left the table alone as well, so the difference is still there for the
    // next pass to find and send.
    EXPECT_EQ(colourOf(107), OFF);
    EXPECT_FALSE(Pass().empty());
    EXPECT_EQ(colourOf(107), BLUE);

    Sys_FactoryReset();
    // Throws away what the reset itself sent.
    PanelCapture_Take();
    ViewSetting *view = GetViewSetting();
    view->pvwMix.pipMode = PIP_BOTH;
    view->pvwLayer[0].source = 4;
    // Several periods are tried, so that a refresh that was merely delayed would be caught.
    for (int i = 0; i < 5; i++) EXPECT_TRUE(Pass().empty()) << "pass " << i;
    EXPECT_NE(colourOf(109), BLUE) << "the state is no longer shown";

    /* An LED start still sends the whole table. */
    keyLedInit();
    Settle();
    EXPECT_EQ(PanelCapture_TakeText(), V({"f0 36 255 78 1", "22 0 0 0 0"}));
    ExpectPanelAgrees("after the start");
    EXPECT_TRUE(Pass().empty());
}

TEST_F(KeyLedRefreshTest, AnLedStartShowsTheFactoryTableAndTheBoardsKeys) {
    /* A host changes keys of both kinds; the start brings back the stored
     * table, and the refresh the state over it. */
    setKeyLedRgb(130, 1, 2, 3);
    setKeyLedRgb(106, 4, 5, 6); /* input 1, window A's source */
    // 1500 ms belongs to key 117, the third of keys 115 to 118.
    GetUserSetting()->output[0].transitionTime = 1500;
    // Makes the third effect key, 119 + 2 = 121, match the current effect.
    GetUserSetting()->keyEffect[2] = GetUserSetting()->effectMode;
    Audio_SetAfv(1, 1);
    PanelCapture_Take();
    keyLedInit();
    // No refresh may run yet: key 106 has to be seen black, as in the stored table, before Pass
    // turns it blue.
    Settle();
    std::vector<PanelSent> sent = PanelCapture_Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(bulkOf(sent), V({"f0 36 255 L=334"}));
    uint8_t r, g, b;
    getKeyLedRgb(130, &r, &g, &b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({216, 60, 200})) << "factory colour";
    EXPECT_EQ(coloursOf(115, 118), std::vector<int>({OFF, OFF, WHITE, OFF})) << "1500 ms";
    EXPECT_EQ(colourOf(121), WHITE) << "the effect key of the current effect";
    EXPECT_EQ(coloursOf(61, 64), std::vector<int>({OFF, WHITE, OFF, OFF})) << "follow video";
    ExpectPanelAgrees("start");
    EXPECT_EQ(colourOf(106), OFF) << "the stored table";
    Pass();
    EXPECT_EQ(colourOf(106), BLUE) << "the refresh shows the state again";
}

TEST_F(KeyLedRefreshTest, OtherBoardSendsChangedMixKeysOneByOne) {
    SetMainBoardVersion(0);
    keyLedInit();
    Settle();
    PanelCapture_Take();
    EXPECT_EQ(getKeyLedState(33), 1) << "factory key";
    const uint16_t mask0 = Audio_GetBusMask(0);
    // Flips bit 6, which is key 13, since bit 0 belongs to key 7.
    Audio_SetBusMask(0, uint16_t(mask0 ^ (1u << 6)));                /* key 13 */
    Audio_SetOn(AUDIO_CHANNELS, !(Audio_GetOn(AUDIO_CHANNELS) & 1)); /* key 11 */
    // The expected states are read back after the change, so the test does not depend on the
    // initial mix. Key 13 follows its mask bit, whereas key 11 is lit when bus 0 is off.
    const uint8_t k13 = (Audio_GetBusMask(0) >> 6) & 1,
                  k11 = (Audio_GetOn(AUDIO_CHANNELS) & 1) ? 0 : 1;
    Sys_DelayMs(300);
    keyLedAutoRefresh();
    Settle();
    // One frame per changed key, in key order: 11 comes first although 13 was changed first.
    EXPECT_EQ(PanelCapture_TakeText(), V({"26 3 11 " + std::to_string(k11) + " 0",
                                          "26 3 13 " + std::to_string(k13) + " 0"}));
    // With the 5 ms of Settle, about 105 ms have passed since the last refresh, so the restored
    // mask must wait. Another 200 ms completes the period, and one frame carries it.
    Sys_DelayMs(100);
    Audio_SetBusMask(0, mask0);
    keyLedAutoRefresh();
    EXPECT_TRUE(PanelCapture_Take().empty()) << "every 300 ms";
    Sys_DelayMs(200);
    keyLedAutoRefresh();
    EXPECT_EQ(PanelCapture_TakeText().size(), 1u);
    ExpectPanelAgrees("mix keys");
}
