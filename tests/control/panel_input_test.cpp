/*
 * Panel input: the key maps, the press decision of the main loop, the fader
 * tables with the shift flag, and the inhibit flags.
 */
#include "audio/audio.h"
#include "control/panel_actions.h"
#include "control/panel_fader.h"
#include "control/panel_input.h"
#include "control/panel_keys.h"
#include "control/panel_link.h"
#include "core/sys.h"
#include "sim/sim.h"
#include "tests/control/panel_line.h"

#include <string>
#include <vector>

// Drives the panel's key and fader code in two ways: by calling the event handlers directly, and
// by frames from the simulated panel line. A key event is stored by Panel_OnKeyEvent and waits
// there until Panel_ProcessKeys, called by hand or by a main-loop turn, takes it and decides
// whether to act. The tests see that decision in the printed output, which Dispatched counts from
// the point where it last stopped. The layer, media and programme-source tests call pure decision
// functions with tables of inputs and need no key step.
class PanelInputTest : public PanelTest {
  protected:
    /* Key actions since the last call: each release prints its press
     * decision; count the ones that acted. */
    int Dispatched() {
        // Output() keeps growing through a test, so mark_ remembers how much has been counted. A
        // call whose result is ignored therefore discards what earlier steps printed.
        std::string out = Output().substr(mark_);
        mark_ += out.size();
        int n = 0;
        // The search resumes one character after each hit; without the at++ it would find the same
        // hit forever.
        for (size_t at = 0; (at = out.find("shortpress=1,longpress=0", at)) != std::string::npos;
             at++)
            n++;
        return n;
    }
    size_t mark_ = 0;
};

TEST_F(PanelInputTest, KeyMapsByBoardVersion) {
    struct Case {
        uint32_t raw, v1;
    } cases[] = {
        {0, 0},    {1, 61},   {4, 64},    {5, 7},     {10, 12},   {11, 65},     {60, 114},
        {61, 115}, {62, 116}, {63, 119},  {64, 120},  {65, 117},  {66, 118},    {67, 121},
        {69, 123}, {70, 30},  {71, 29},   {72, 124},  {73, 125},  {74, 51},     {75, 40},
        {76, 41},  {77, 77},  {160, 160}, {200, 200}, {255, 255}, {1000, 1000},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Panel_KeyMapTable(c.raw), c.v1) << c.raw;
        EXPECT_EQ(Panel_KeyMapIdentity(c.raw), c.raw) << c.raw;
    }
    // The map is chosen again after each version change: raw key 63 becomes 119 on version 1 and
    // stays 63 on version 0.
    SetMainBoardVersion(1);
    Panel_InitKeyMap();
    EXPECT_EQ(Panel_MapKey(63), 119u);
    SetMainBoardVersion(0);
    Panel_InitKeyMap();
    EXPECT_EQ(Panel_MapKey(63), 63u);
}

TEST_F(PanelInputTest, KeyEventIsStoredMappedAndTakenOnce) {
    SetMainBoardVersion(1);
    Panel_InitKeyMap();
    Panel_OnKeyEvent(63, 1, 3);
    EXPECT_NE(Output().find("recv origin_key_value =63_0x3f, key_value =119_0x77,key_state=1,"
                            "key_step=3"),
              std::string::npos);
    PanelKeyEvent ev = Panel_TakeKeyEvent();
    EXPECT_EQ(ev.key, 119u);
    EXPECT_EQ(ev.state, 1u);
    EXPECT_EQ(ev.step, 3u);
    // The first take emptied the store, so key 0 with state 0 is how a caller recognises that no
    // event is waiting.
    ev = Panel_TakeKeyEvent();
    EXPECT_EQ(ev.key, 0u);
    EXPECT_EQ(ev.state, 0u);
}

// State 1 is a press, 2 a release, and 5 or 9 in between cancels the action. The store holds one
// event, so in the {1, 2} step the release replaces the press before the key step sees it, and the
// release then counts as one without a press. A new press clears an earlier long report, which is
// why 5, 1, 2 acts.
TEST_F(PanelInputTest, PressDecisionActsOnceAtAShortRelease) {
    /* Each step is one event followed by one key step of the main loop; a
     * step of two events puts both before the same key step. */
    struct Case {
        const char *what;
        std::vector<std::vector<int>> steps; /* states per key step */
        int acted;
    } cases[] = {
        {"press, release", {{1}, {2}}, 1},
        {"press, long report, release", {{1}, {5}, {2}}, 0},
        {"press, state 9, release", {{1}, {9}, {2}}, 0},
        {"release without a press", {{2}}, 0},
        {"press and release in one turn", {{1, 2}}, 0},
        {"press, release, release", {{1}, {2}, {2}}, 1},
        {"press, states 0 3 4, release", {{1}, {0}, {3}, {4}, {2}}, 1},
        {"press, press, release", {{1}, {1}, {2}}, 1},
        {"long, press, release", {{5}, {1}, {2}}, 1},
        {"two short presses", {{1}, {2}, {1}, {2}}, 2},
    };
    for (const Case &c : cases) {
        // A press left open by the previous case would pair with this case's release, so the input
        // state is reset and the old output discarded first.
        Panel_ResetInput();
        Dispatched();
        for (const std::vector<int> &step : c.steps) {
            // Key 200 is the same in both key maps, so the result doesn't depend on the board
            // version in force.
            for (int state : step) Panel_OnKeyEvent(200, uint8_t(state), 0);
            Panel_ProcessKeys();
        }
        EXPECT_EQ(Dispatched(), c.acted) << c.what;
    }
}

TEST_F(PanelInputTest, KeyActionMarksActivity) {
    // Five seconds of board time make the 3000 ms idle test true beforehand, so a later 0 can come
    // only from the key action.
    sim_advance_us(5000000);
    ASSERT_EQ(Sys_IsIdleFor(3000), 1);
    Panel_OnKeyEvent(200, 1, 0);
    Panel_ProcessKeys();
    EXPECT_EQ(Sys_IsIdleFor(3000), 1) << "a press alone does nothing";
    Panel_OnKeyEvent(200, 2, 0);
    Panel_ProcessKeys();
    EXPECT_EQ(Sys_IsIdleFor(3000), 0);
}

// Both halves of a key stroke have to be seen without the inhibit. First the press is swallowed,
// so the later release has no partner; then the press is seen but its release is swallowed. An
// inhibited key step still empties the store, so nothing is replayed when the flag clears.
TEST_F(PanelInputTest, InhibitedKeysAreLost) {
    Panel_SetKeyInhibit(1);
    Panel_OnKeyEvent(200, 1, 0);
    Panel_ProcessKeys();
    Panel_SetKeyInhibit(0);
    Panel_OnKeyEvent(200, 2, 0);
    Panel_ProcessKeys();
    EXPECT_EQ(Dispatched(), 0) << "the press was lost while inhibited";
    Panel_OnKeyEvent(200, 1, 0);
    Panel_ProcessKeys();
    Panel_SetKeyInhibit(1);
    Panel_OnKeyEvent(200, 2, 0);
    Panel_ProcessKeys();
    EXPECT_EQ(Dispatched(), 0);
    EXPECT_EQ(Panel_TakeKeyEvent().state, 0u) << "the event was taken all the same";
    // The LED flag keeps the value given, 7, and setting it leaves the key flag at 1.
    Panel_SetLedInhibit(7);
    EXPECT_EQ(Panel_GetKeyInhibit(), 1u);
    EXPECT_EQ(Panel_GetLedInhibit(), 7u);
}

// The same decision as in the press table, reached through real frames. A turn handles one frame
// and then runs the key step, so press and release queued together are still seen one after the
// other.
TEST_F(PanelInputTest, KeysFromTheLineActAtTheMainLoopsKeyStep) {
    SetMainBoardVersion(1);
    Panel_InitKeyMap();
    World("key 200");
    Turns(40); /* 200 ms */
    EXPECT_EQ(Dispatched(), 1) << "a press, and its release 100 ms later";
    World("key 200 down");
    World("key 200 up");
    Turns(4);
    EXPECT_EQ(Dispatched(), 1) << "one frame a turn: the press and the release in turn";
    World("key 200 down");
    World("key 200 up");
    // The version query polls the link while it waits, with no key step in between. The release
    // overwrites the stored press, and the following turns find a release alone.
    ASSERT_EQ(Panel_GetVersion(0), 0x0100u); /* its wait handles both frames */
    Turns(4);
    EXPECT_EQ(Dispatched(), 0) << "press and release handled before one key step";
    // Two turns after each request let its frame arrive and pass a key step before the next one,
    // so press, long report and release are all seen.
    World("key 200 down");
    Turns(2);
    World("key 200 long");
    Turns(2);
    World("key 200 up");
    Turns(2);
    EXPECT_EQ(Dispatched(), 0) << "a long press does nothing";
}

// Shift matters for channel 4 alone, which moves from target 3 to 4, and the board version for
// channel 6 alone, 4 on version 1 and 7 otherwise. Channels outside 1 to 10 give -1, meaning no
// target.
TEST_F(PanelInputTest, FaderTablesWithShift) {
    struct Case {
        uint32_t channel;
        int v1, v1_shift, other, other_shift;
    } cases[] = {
        {0, -1, -1, -1, -1},   {1, 0, 0, 0, 0}, {2, 1, 1, 1, 1},      {3, 2, 2, 2, 2},
        {4, 3, 4, 3, 4},       {5, 6, 6, 6, 6}, {6, 4, 4, 7, 7},      {7, 8, 8, 8, 8},
        {8, 5, 5, 5, 5},       {9, 9, 9, 9, 9}, {10, 10, 10, 10, 10}, {11, -1, -1, -1, -1},
        {255, -1, -1, -1, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Panel_FaderTarget(c.channel, 1, 0), c.v1) << c.channel;
        EXPECT_EQ(Panel_FaderTarget(c.channel, 1, 1), c.v1_shift) << c.channel;
        EXPECT_EQ(Panel_FaderTarget(c.channel, 0, 0), c.other) << c.channel;
        EXPECT_EQ(Panel_FaderTarget(c.channel, 0, 1), c.other_shift) << c.channel;
    }
    // The expected volumes fit value * 100 / 1024 rounded down: 10 gives 1000 / 1024 = 0, 11 gives
    // 1100 / 1024 = 1, and 1023 still gives 99.
    struct Vol {
        uint32_t value, volume;
    } vols[] = {{0, 0}, {10, 0}, {11, 1}, {512, 50}, {1023, 99}, {1024, 100}};
    for (const Vol &v : vols) EXPECT_EQ(Panel_FaderVolume(v.value), v.volume) << v.value;

    EXPECT_EQ(Audio_GetFaderShift(), 0);
    Audio_SetFaderShift(2);
    EXPECT_EQ(Audio_GetFaderShift(), 1) << "any non-zero shift is stored as 1";
    Audio_SetFaderShift(0);
    EXPECT_EQ(Audio_GetFaderShift(), 0);
}

TEST_F(PanelInputTest, InhibitedFadersChangeNothing) {
    // The low byte comes first, so 0x00, 0x02 is 0x0200 = 512.
    Panel_OnAdcEvent(4, 0x00, 0x02);
    EXPECT_NE(Output().find("recv Adc[4] = 512"), std::string::npos);
    Panel_SetKeyInhibit(1);
    size_t mark = Output().size();
    Panel_OnAdcEvent(4, 0x00, 0x03);
    EXPECT_EQ(Output().find("recv Adc", mark), std::string::npos);
}

// w names the key, 0 for window A and 1 for B; sel is the current selection, where 0 and 1 are the
// windows. changed is 1 in the rows where a window is shown or hidden and 0 where just the
// selection moves.
TEST_F(PanelInputTest, LayerKeysShowHideAndSelectWindows) {
    struct Case {
        int w, a, b;
        uint32_t sel;
        int a_after, b_after;
        uint32_t sel_after;
        int changed;
    } cases[] = {
        /* hidden window: shown and selected */
        {0, 0, 0, 0, 1, 0, 0, 1},
        {1, 1, 0, 0, 1, 1, 1, 1},
        {0, 0, 1, 1, 1, 1, 0, 1},
        {1, 0, 0, 3, 0, 1, 1, 1}, /* from a media plane */
        /* shown and selected: hidden, the other selected when shown */
        {0, 1, 1, 0, 0, 1, 1, 1},
        {1, 1, 1, 1, 1, 0, 0, 1},
        {0, 1, 0, 0, 0, 0, 0, 1}, /* A alone: none shown, selection stays A */
        {1, 0, 1, 1, 0, 0, 1, 1},
        /* shown, not selected: selected only */
        {0, 1, 1, 1, 1, 1, 0, 0},
        {1, 1, 1, 0, 1, 1, 1, 0},
        {0, 1, 0, 4, 1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        PanelLayerChange r = Panel_DecideLayerKey(c.w, c.a, c.b, c.sel);
        std::string what = "w" + std::to_string(c.w) + " a" + std::to_string(c.a) + " b" +
                           std::to_string(c.b) + " sel" + std::to_string(c.sel);
        EXPECT_EQ(r.a_on, c.a_after) << what;
        EXPECT_EQ(r.b_on, c.b_after) << what;
        EXPECT_EQ(r.selected, c.sel_after) << what;
        EXPECT_EQ(r.changed, c.changed) << what;
    }
}

TEST_F(PanelInputTest, MediaKeysCycleOffOnSelected) {
    // The start value is neither 0 nor 1, so the first check proves that the call wrote it.
    int select = -1;
    EXPECT_EQ(Panel_DecideMediaKey(0, 0, &select), 1);
    EXPECT_EQ(select, 1);
    EXPECT_EQ(Panel_DecideMediaKey(1, 0, &select), 1) << "on, not selected: stays on";
    EXPECT_EQ(select, 1);
    EXPECT_EQ(Panel_DecideMediaKey(1, 1, &select), 0);
    EXPECT_EQ(select, 0) << "turned off: a shown window is selected";
}

// In the rows with m 1, 5, 9 and 18 the window follows the selection, and a selection of 2 or 3
// falls to window 1 and asks for it to be selected (pgm_sel 1). m 16 and 17 fix the window to 0
// and 1 whatever is selected. The remaining rows use window 0 and set full. A pgm_sel of -1 asks
// for no change.
TEST_F(PanelInputTest, ProgrammeSourceKeysPickTheWindowByPipMode) {
    struct Case {
        uint32_t m, sel;
        int window, pgm_sel, full;
    } cases[] = {
        {1, 0, 0, -1, 0},  {9, 1, 1, -1, 0},  {18, 0, 0, -1, 0}, {18, 3, 1, 1, 0}, {5, 2, 1, 1, 0},
        {16, 1, 0, -1, 0}, {17, 0, 1, -1, 0}, {0, 1, 0, 0, 1},   {19, 0, 0, 0, 1}, {10, 1, 0, 0, 1},
        {15, 0, 0, 0, 1},  {20, 1, 0, 0, 1},  {255, 0, 0, 0, 1},
    };
    for (const Case &c : cases) {
        // 99 is no expected result, so an output left unwritten fails the check.
        int pgm_sel = 99, full = 99;
        EXPECT_EQ(Panel_PgmSourceWindow(c.m, c.sel, &pgm_sel, &full), c.window) << c.m;
        EXPECT_EQ(pgm_sel, c.pgm_sel) << c.m << "/" << c.sel;
        EXPECT_EQ(full, c.full) << c.m;
    }
}

TEST_F(PanelInputTest, FadersSetTheVolumesOfTheirChannels) {
    struct Case {
        uint32_t version, shift;
        uint8_t channel;
        uint16_t value;
        int target; /* volume index that changes; -1 none */
        int volume;
    } cases[] = {
        {1, 0, 1, 512, 0, 50},   {1, 0, 4, 1023, 3, 99},  {1, 1, 4, 1024, 4, 100},
        {1, 0, 6, 300, 4, 29},   {0, 0, 6, 300, 7, 29},   {1, 0, 9, 512, 9, 50},
        {1, 0, 10, 512, 10, 50}, {1, 0, 5, 2000, 6, 100}, /* clamped to 100 */
        {1, 0, 0, 512, -1, 0},   {1, 0, 11, 512, -1, 0},  {1, 0, 255, 512, -1, 0},
    };
    for (const Case &c : cases) {
        SetMainBoardVersion(c.version);
        Audio_SetFaderShift(c.shift);
        // Every index starts at 77, which no case expects as a result, so a fader that moves a
        // wrong or second volume shows up.
        for (int n = 0; n < AUDIO_INDEXES; n++) Audio_SetVolume(n, 77);
        // The reading is split as on the line, low byte first: 1023 is 0xFF, 0x03. Version and
        // shift take effect at the next reading, without a new set-up call.
        Panel_OnAdcEvent(c.channel, uint8_t(c.value), uint8_t(c.value >> 8));
        for (int n = 0; n < AUDIO_INDEXES; n++) {
            EXPECT_EQ(Audio_GetVolume(n), n == c.target ? c.volume : 77)
                << "fader " << int(c.channel) << " version " << c.version << " shift " << c.shift
                << ", index " << n;
        }
    }
}

// The key inhibit flag covers the faders as well. Repeating the same reading, 512, after clearing
// it sets 50, which shows that the flag alone held the volume at 10.
TEST_F(PanelInputTest, InhibitedFadersKeepTheVolumes) {
    Audio_SetVolume(0, 10);
    Panel_SetKeyInhibit(1);
    Panel_OnAdcEvent(1, 0x00, 0x02);
    EXPECT_EQ(Audio_GetVolume(0), 10);
    Panel_SetKeyInhibit(0);
    Panel_OnAdcEvent(1, 0x00, 0x02);
    EXPECT_EQ(Audio_GetVolume(0), 50);
}
