/*
 * Key LEDs lit at the moment something changes: the panel keys' own LEDs,
 * the take engine's time and effect keys, fade to black, audio follows
 * video, the plane keys of command 146; and commands 36-41, a peer's
 * access to the LEDs. Each case is checked by the frames on the panel link
 * and, for the commands, by the answers.
 */
#include "audio/audio.h"
#include "control/panel_actions.h"
#include "core/key_led.h"
#include "core/key_led_keys.h"
#include "core/settings.h"
#include "core/sys.h"
#include "sim/panel_model.h"
#include "tests/control/panel_line.h"
#include "tests/support/panel_capture.h"
#include "video/fade_to_black.h"
#include "video/keys.h"
#include "video/layout.h"
#include "video/take.h"

#include <functional>
#include <string>
#include <vector>

using V = std::vector<std::string>;

// Calls the key and engine functions directly, with no peer involved, and judges them by the
// frames captured on the panel link.
class KeyLedKeysTest : public PanelTest {
  protected:
    void SetUp() override {
        PanelTest::SetUp();
        SetMainBoardVersion(1);
        GetUserSetting()->previewMode = 1;
        // Capture starts once the board version and preview mode are in place; TearDown stops it
        // before the base fixture is taken down.
        PanelCapture_Start();
    }
    void TearDown() override {
        PanelCapture_Stop();
        PanelTest::TearDown();
    }
};

// The cases share one board and depend on their order: chroma off needs the key switched on just
// before, and the recalled temporary view needs the one that was cleared.
TEST_F(KeyLedKeysTest, KeysLightAsTheyAct) {
    ViewSetting *view = GetViewSetting();
    struct Case {
        const char *what;
        uint32_t board;
        std::function<void()> act;
        // A frame is written as its command byte in hex, then four data bytes in decimal. For f0
        // the last two are the length, low byte first. A range takes 4 bytes plus 4 for each key:
        // keys 83..84 give 12, keys 115..118 give 20.
        V frames;
    };
    const Case cases[] = {
        {"CUT: red while it runs (LED 50)",
         1,
         [] { Panel_DispatchKey(KEY_CUT); },
         {"27 50 255 0 0", "27 50 0 0 0"}},
        {"AUTO: busy while it runs (LED 60)",
         1,
         [] { Panel_DispatchKey(KEY_AUTO); },
         {"28 3 60 3 0", "26 3 60 0 0"}},
        {"preview logo key (LED 57)",
         1,
         [] { Panel_DispatchKey(111); },
         {"28 3 57 3 0", "28 3 57 1 0"}},
        {"programme background key (LED 46)",
         1,
         [] { Panel_DispatchKey(KEY_PGM_BACKGROUND); },
         {"28 3 46 3 0", "28 3 46 1 0"}},
        {"chroma key on: the key colour (LED 28)",
         1,
         [view] {
             // The key toggles, so the flag is cleared first to make this press switch chroma on.
             // The colour set next must appear unchanged in the frame.
             view->pvwMix.chromaOn = 0;
             view->pvwMix.keyColor[0] = 0, view->pvwMix.keyColor[1] = 200,
             view->pvwMix.keyColor[2] = 100;
             Panel_DispatchKey(KEY_CHROMA);
         },
         {"24 28 0 200 100"}},
        {"chroma key off: black", 1, [] { Panel_DispatchKey(KEY_CHROMA); }, {"24 28 0 0 0"}},
        {"layer key A: keys 83..84",
         1,
         [view] {
             // Starts with window B alone and selected, so pressing A concerns both layer keys and
             // one range carries them.
             view->pvwMix.pipMode = PIP_B_ONLY;
             view->selectedLayer = 1;
             Panel_DispatchKey(KEY_LAYER_A);
         },
         {"f0 37 0 12 0"}},
        {"effect key: keys 119..122", 1, [] { Panel_DispatchKey(120); }, {"f0 37 0 20 0"}},
        {"time key: keys 115..118", 1, [] { Panel_DispatchKey(117); }, {"f0 37 0 20 0"}},
        {"fade to black of output 1 (LED 49)",
         1,
         [] { Panel_DispatchKey(KEY_FTB_OUT1); },
         {"24 49 255 0 0"}},
        {"temporary view cleared: key 113 (LED 59) green",
         1,
         [view] {
             // Gives the preview a window, so that the press has something to clear and the next
             // case something to recall.
             view->pvwMix.pipMode = PIP_A_ONLY;
             Panel_DispatchKey(KEY_TEMP_VIEW);
         },
         {"24 59 0 255 0"}},
        {"temporary view recalled: black",
         1,
         [] { Panel_DispatchKey(KEY_TEMP_VIEW); },
         {"24 59 0 0 0"}},
        {"fade to black of output 0: key 113 (LED 59)",
         1,
         [] { Live_SetFadeToBlack(0, 1); },
         {"24 59 0 255 0"}},
        {"audio follows video of channel 1 (LED 2)",
         1,
         [] { Audio_SetAfv(1, 1); },
         {"24 2 255 255 255"}},
        {"other board: no time, effect or follow keys",
         0,
         [] {
             Live_SetEffectTime(1500);
             Panel_DispatchKey(121);
             Audio_SetAfv(0, 1);
         },
         {}},
    };
    for (const Case &c : cases) {
        // The board version decides which keys have LEDs to update, so it is set before the
        // action. The capture is then emptied to leave the case with its own frames.
        SetMainBoardVersion(c.board);
        PanelCapture_Take();
        c.act();
        V frames;
        for (const PanelSent &s : PanelCapture_Take()) {
            /* Only the LED frames (the panel hears nothing else here). */
            if (s.b[2] == 0x24 || s.b[2] == 0x26 || s.b[2] == 0x27 || s.b[2] == 0x28 ||
                s.b[2] == 0xF0)
                frames.push_back(s.Text());
        }
        EXPECT_EQ(frames, c.frames) << c.what;
    }
    // The last case left the board version at 0.
    SetMainBoardVersion(1);
    /* The panel holds what the keys sent. */
    EXPECT_EQ(panel_model_led(49).r, 255);
    // The model remembers which kind of frame set an LED last: a 24 colour frame for LED 49, a 28
    // frame for LED 57.
    EXPECT_EQ(panel_model_led(49).form, 0x24);
    EXPECT_EQ(panel_model_led(60).state, 0);
    EXPECT_EQ(panel_model_led(57).form, 0x28);
}

class KeyLedCommandsTest : public PanelControlTest {
  protected:
    void SetUp() override {
        PanelControlTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the setup would carry on with a broken fixture.
        if (HasFatalFailure()) return;
        SetMainBoardVersion(1);
        PanelCapture_Start();
    }
    void TearDown() override {
        PanelCapture_Stop();
        PanelControlTest::TearDown();
    }
};

TEST_F(KeyLedCommandsTest, CommandsSetAndReadTheLeds) {
    // The length is 78 + 1 * 256 = 334.
    const V restart = {"f0 36 255 78 1", "22 0 0 0 0"}; /* the whole table, L = 334 */
    // A reset sends its own frame first and then the same two frames as a restart.
    V reset = {"68 6 0 0 0"};
    reset.insert(reset.end(), restart.begin(), restart.end());
    struct Case {
        std::string request;
        V answers, frames;
    };
    // Rows run in order. Key 116 drives LED 62, so the requests name the key and the frames the
    // LED. Key 125 has no LED: its write is echoed, sends no frame and reads back as zeros.
    // Brightness 50 set by 38/1 is read by 41/2. Subs 38/9 and 41/6 get no answer at all, and
    // neither does the reset by 38/0, although it takes effect; the reset by 41/0 is answered.
    const Case cases[] = {
        {Request(0, 1, 36, 116, 1, 2, 3), {Answer(0, 1, 36, 116, 1, 2, 3)}, {"24 62 1 2 3"}},
        {Request(0, 2, 37, 116), {Answer(0, 2, 37, 116, 1, 2, 3)}, {}},
        {Request(0, 3, 39, 116, 9, 8, 7), {Answer(0, 3, 39, 116, 9, 8, 7)}, {"24 62 9 8 7"}},
        {Request(0, 4, 40, 116), {Answer(0, 4, 40, 116, 9, 8, 7)}, {}},
        {Request(0, 5, 39, 125, 9, 8, 7), {Answer(0, 5, 39, 125, 9, 8, 7)}, {}}, /* no LED */
        {Request(0, 6, 40, 125, 5, 5, 5), {Answer(0, 6, 40, 125, 0, 0, 0)}, {}},
        {Request(0, 7, 38, 1, 50), {Answer(0, 7, 38, 1, 50)}, {"26 1 50 0 0"}},
        {Request(0, 8, 41, 2, 0, 4, 4), {Answer(0, 8, 41, 2, 50, 4, 4)}, {}},
        {Request(0, 9, 38, 3, 116, 0), {Answer(0, 9, 38, 3, 116, 0)}, {"26 3 62 0 0"}},
        {Request(0, 10, 38, 4, 116, 9), {Answer(0, 10, 38, 4, 116, 0)}, {}},
        {Request(0, 11, 38, 9), {}, {}},
        {Request(0, 12, 38, 0), {}, reset},
        {Request(0, 13, 41, 0), {Answer(0, 13, 41, 0)}, reset},
        {Request(0, 14, 41, 4, 116),
         {Answer(0, 14, 41, 4, 116, 1), Answer(0, 14, 41, 4, 116)},
         restart},
        {Request(0, 15, 41, 5), {Answer(0, 15, 41, 5)}, restart},
        {Request(0, 16, 41, 6), {}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Ask(c.request), c.answers) << c.request;
        // Taking the frames empties the capture, so a row is compared with its own frames alone.
        EXPECT_EQ(PanelCapture_TakeText(), c.frames) << c.request;
    }
    /* The reset brought the factory colours back, and the restart the
     * time key of the transition time (1000 ms). */
    uint8_t r, g, b;
    // Key 116 held 9, 8, 7 from the third row, and the brightness checked below was 50, so both
    // values prove the reset.
    getKeyLedRgb(116, &r, &g, &b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({255, 255, 255}));
    getKeyLedRgb(131, &r, &g, &b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({60, 216, 172}));
    EXPECT_EQ(getLedBrightness(), 100);
}

// A plane change shows its key in state 3 while it runs and in state 1 when done. The plane and
// the bus together choose the LED: the logo on bus 0 is LED 57, the still on bus 1 is LED 48.
TEST_F(KeyLedCommandsTest, PlaneCommandsShowTheKeyBusyWhileThePlaneChanges) {
    struct Case {
        std::string request;
        V frames;
    };
    const Case cases[] = {
        {Request(0, 1, 146, 48, 0, 1, 1), {"28 3 57 3 0", "28 3 57 1 0"}}, /* logo load, pvw */
        {Request(0, 2, 146, 66, 1, 1), {"28 3 48 3 0", "28 3 48 1 0"}},    /* still on, pgm */
        {Request(0, 3, 146, 82, 0, 0), {"28 3 56 3 0", "28 3 56 1 0"}},    /* background off */
        {Request(0, 4, 146, 96, 0, 1), {}},                                /* text: no key */
        {Request(0, 5, 146, 98, 0, 1), {}},
        {Request(0, 6, 146, 48, 2, 1), {}}, /* no bus 2: refused first */
    };
    for (const Case &c : cases) {
        // One answer is expected even where no frame is, so a row without frames still proves that
        // the request was handled.
        EXPECT_EQ(Ask(c.request).size(), 1u) << c.request;
        V frames;
        // Other LED frames are left out, since this test is about the busy display.
        for (const PanelSent &s : PanelCapture_Take())
            if (s.b[2] == 0x28) frames.push_back(s.Text());
        EXPECT_EQ(frames, c.frames) << c.request;
    }
}
