/*
 * The state-driven key LEDs; see key_led_refresh.h.
 *
 * Every group computes what each of its keys should show and compares it
 * with what it last showed (one cache per key code, colours of the palette
 * for main board 1, states for the other board's mix keys). The caches
 * start at "nothing shown", so the first pass after an LED start writes
 * every key of the group: the start reloads the table from the stored
 * record, which knows nothing of the state.
 *
 * The groups change only the table; each update form then sends its keys
 * as one range transfer, so one refresh costs at most three frames.
 */
#include "control/key_led_refresh.h"

#include "audio/audio.h"
#include "control/panel_actions.h"
#include "control/panel_input.h"
#include "core/key_led.h"
#include "core/key_led_keys.h"
#include "core/panel_tx.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "video/fade_to_black.h"
#include "video/input_detect.h"
#include "video/keys.h"
#include "video/layout.h"
#include "video/media.h"
#include "video/media_planes.h"
#include "video/pip_mode.h"
#include "video/views.h"
#include "video/windows.h"

#include <cstdio>
#include <cstring>

namespace {

enum : uint32_t {
    REFRESH_PERIOD_MS = 300,
    REFRESH_START_MS = 10000,
    NOTHING_SHOWN = 0xFFFFFFFFu,
    KEY_CODES = 136, /* logical keys 0..135 can have an LED */
    AFV_KEYS = 4,
};

enum RefreshState : uint8_t { REFRESH_WAIT = 0, REFRESH_RUN = 1, REFRESH_STOPPED = 2 };

uint32_t s_shown[KEY_CODES];
uint32_t s_shownAfv[AFV_KEYS];
uint32_t s_shownChroma;
RefreshState s_state;
uint32_t s_stateTick; /* 0 until the wait ends */
uint32_t s_mixTick;

/* A log line that ends in a carriage return only: out at once, since the
 * line-buffered log would hold it until the next newline. */
void logNow(const char *text) {
    fputs(text, stdout);
    fflush(stdout);
}

void forgetShown() {
    for (uint32_t &v : s_shown) v = NOTHING_SHOWN;
    for (uint32_t &v : s_shownAfv) v = NOTHING_SHOWN;
    s_shownChroma = NOTHING_SHOWN;
}

/* Key colour into the table when it differs from what the key showed; 1
 * when it did. The source and plane keys are also lit. */
int showColour(uint32_t key, uint8_t colour, int lit = 0) {
    if (s_shown[key] == colour) return 0;
    s_shown[key] = colour;
    setKeyLedColor(key, colour);
    if (lit) storeKeyLedState(key, LED_STATE_LIT);
    return 1;
}

/* ---- sources and planes ---- */

uint8_t signalColour(uint8_t input) {
    return Input_GetFormat(input) == INPUT_NO_SIGNAL ? LED_OFF : LED_WHITE;
}

/* The preview keys: shown windows' sources green, the selected window's
 * blue (no source is selected while a plane is). */
int updatePvwSourceKeys() {
    uint8_t colour[5];
    for (uint8_t i = 0; i < 5; i++) colour[i] = signalColour(i);
    const uint8_t sel = Live_GetSelectedLayer();
    const int selSource = sel <= 1 ? Live_GetPvwSource(sel) : -1;
    for (uint8_t w = 0; w < 2; w++) {
        if (!Live_IsWindowInPipMode(BUS_PVW, w)) continue;
        const uint8_t src = Live_GetPvwSource(w);
        if (src < 5) colour[src] = src == selSource ? LED_BLUE : LED_GREEN;
    }
    int changed = 0;
    for (uint8_t i = 0; i < 5; i++) changed |= showColour(KEY_PVW_SOURCE_FIRST + i, colour[i], 1);
    return changed;
}

/* The programme keys: shown windows' sources red. */
int updatePgmSourceKeys() {
    uint8_t colour[5];
    for (uint8_t i = 0; i < 5; i++) colour[i] = signalColour(i);
    for (uint8_t w = 0; w < 2; w++) {
        if (!Live_IsWindowInPipMode(BUS_PGM, w)) continue;
        const uint8_t src = Live_GetPgmSource(w);
        if (src < 5) colour[src] = LED_RED;
    }
    int changed = 0;
    for (uint8_t i = 0; i < 5; i++) changed |= showColour(KEY_PGM_SOURCE_FIRST + i, colour[i], 1);
    return changed;
}

struct PlaneKey {
    uint8_t kind;
    uint8_t (*layerId)(uint8_t bus);
    uint8_t (*fileExists)(uint8_t bus);
};

/* In key order from the bus's background key. */
const PlaneKey kPlaneKeys[3] = {
    {MEDIA_BACKGROUND, Live_GetBackgroundLayerId, Media_BackgroundFileExists},
    {MEDIA_LOGO, Live_GetLogoLayerId, Media_LogoFileExists},
    {MEDIA_STILL, Live_GetStillLayerId, Media_StillFileExists},
};

/* A plane on: blue when selected, else red on the programme and green on
 * the preview; off: white when its file is there, else dark. */
int updatePlaneKeys() {
    int changed = 0;
    for (uint8_t bus = 0; bus < 2; bus++) {
        const uint32_t first = bus == 0 ? KEY_PVW_BACKGROUND : KEY_PGM_BACKGROUND;
        for (uint32_t i = 0; i < 3; i++) {
            const PlaneKey &p = kPlaneKeys[i];
            uint8_t colour;
            if (Media_GetEnable(bus, p.kind))
                colour = Live_GetSelectedLayer() == p.layerId(bus) ? LED_BLUE
                         : bus == 1                                ? LED_RED
                                                                   : LED_GREEN;
            else
                colour = p.fileExists(bus) ? LED_WHITE : LED_OFF;
            changed |= showColour(first + i, colour, 1);
        }
    }
    return changed;
}

/* ---- layers ---- */

/* The PIP keys of the detected modes 1..6. */
const uint8_t kPipKeys[6] = {KEY_PIP_FIRST,     KEY_PIP_FIRST + 1, KEY_PIP_FIRST + 2,
                             KEY_PIP_FIRST + 3, KEY_PIP_LAST,      KEY_PIP_SIX};

int updatePipKeys() {
    const uint8_t mode = Live_GetCurPipMode();
    int changed = 0;
    for (uint8_t i = 0; i < 6; i++)
        changed |= showColour(kPipKeys[i], mode == i + 1 ? LED_GREEN : LED_OFF);
    return changed;
}

/* The layout key: green while the selected window is shown full screen. */
int updateFullScreenKey() {
    const uint8_t sel = Live_GetSelectedLayer();
    const int full =
        sel <= 1 && Live_GetPvwPipMode() != PIP_NONE && Live_IsWindowFullScreen(sel) != 0;
    return showColour(KEY_FULL_SCREEN, full ? LED_GREEN : LED_OFF);
}

/* ---- audio ---- */

uint8_t audioOn(int n) {
    return uint8_t(Audio_GetOn(n) & 1);
}

/* The mix keys of the other board, in key order 7..18. */
uint8_t mixKeyState(uint32_t key) {
    static const uint8_t kMixBit[4] = {6, 7, 8, 5};
    if (key >= KEY_BUS0_MIX_FIRST && key <= KEY_BUS0_MIX_LAST)
        return uint8_t(Audio_GetBusMask(0) >> kMixBit[key - KEY_BUS0_MIX_FIRST] & 1);
    if (key == KEY_HDMI_AUDIO_BUS0 || key == KEY_HDMI_AUDIO_BUS1)
        return Audio_GetHdmiAudio(int(key - KEY_HDMI_AUDIO_BUS0)) ? 1 : 0;
    if (key >= KEY_AUDIO_FIRST && key < KEY_AUDIO_FIRST + 4)
        return uint8_t(!(Audio_GetBusMask(1) >> kMixBit[key - KEY_AUDIO_FIRST] & 1));
    return audioOn(AUDIO_CHANNELS + int(key - KEY_AUDIO_FIRST - 4)) ? 0 : 1; /* 11, 12 */
}

void keyLedRefreshTask() {
    switch (s_state) {
    case REFRESH_WAIT:
        if (Sys_IsElapsed(s_stateTick, REFRESH_START_MS)) {
            s_state = REFRESH_RUN;
            s_stateTick = Sys_GetTickMs();
        }
        break;
    case REFRESH_RUN:
        if (!Sys_IsElapsed(s_stateTick, REFRESH_PERIOD_MS)) break;
        s_stateTick = Sys_GetTickMs();
        /* A factory reset holds the refresh until the next start. */
        if (Sys_IsFactoryResetDone()) {
            s_state = REFRESH_STOPPED;
            break;
        }
        updateInputKeyLed();
        updateLayerKeyLed();
        updateAudioKeyLed();
        break;
    case REFRESH_STOPPED:
        if (!Sys_IsFactoryResetDone()) s_state = REFRESH_RUN;
        break;
    }
}

} // namespace

/* ---- main board 1 ---- */

int refreshAfvKeyLeds() {
    int changed = 0;
    for (int ch = 0; ch < int(AFV_KEYS); ch++) {
        const uint32_t on = Audio_GetAfv(ch) ? 1 : 0;
        if (s_shownAfv[ch] == on) continue;
        s_shownAfv[ch] = on;
        updateAfvKeyLed(ch, int(on), 0);
        changed = 1;
    }
    return changed;
}

/* The audio keys are white while their target is off. */
int refreshAudioKeyLeds() {
    int changed = 0;
    for (int i = 0; i < 6; i++)
        changed |= showColour(KEY_AUDIO_FIRST + uint32_t(i),
                              audioOn(Panel_AudioKeyTarget(i)) ? LED_OFF : LED_WHITE);
    return changed;
}

void updateAudioKeyLed() {
    if (!refreshAudioKeyLeds()) return;
    logNow("updateAudioKeyLed\r");
    sendKeyLedRange(KEY_AUDIO_FIRST, KEY_AUDIO_LAST);
}

int updateFtbKeyLed() {
    return showColour(KEY_FTB_OUT1, Live_GetFadeToBlack(1) ? LED_RED : LED_OFF, 1);
}

int updateTempViewKeyLed() {
    return showColour(KEY_TEMP_VIEW, View_IsPreviewCleared() ? LED_GREEN : LED_OFF, 1);
}

void updateInputKeyLed() {
    int changed = updatePvwSourceKeys();
    changed |= updatePgmSourceKeys();
    changed |= updatePlaneKeys();
    changed |= updateFtbKeyLed();
    changed |= updateTempViewKeyLed();
    if (!changed) return;
    logNow("updateInputKeyLed\r");
    sendKeyLedRange(KEY_PGM_SOURCE_FIRST, KEY_TEMP_VIEW);
}

int updatelayerLed(int send) {
    const uint8_t sel = Live_GetSelectedLayer();
    const uint8_t on[2] = {Live_IsWindowInPipMode(BUS_PVW, 0), Live_IsWindowInPipMode(BUS_PVW, 1)};
    int changed = 0;
    for (uint8_t w = 0; w < 2; w++) {
        const uint8_t colour = !on[w] ? LED_OFF : sel == w ? LED_BLUE : LED_GREEN;
        changed |= showColour(KEY_LAYER_A + w, colour);
    }
    if (changed && send) {
        printf("updatelayerLed layer sel=%d,layer_on_off[a0=%d,[b]=%d\r\n", sel, on[0], on[1]);
        sendKeyLedRange(KEY_LAYER_A, KEY_LAYER_B);
    }
    return changed;
}

int updateChromaKeyLed(int on, int send) {
    uint8_t r = 0, g = 0, b = 0;
    if (on) Live_GetKeyColor(BUS_PVW, &r, &g, &b);
    const uint32_t shown = uint32_t(on ? 1 : 0) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    if (send) {
        s_shownChroma = shown;
        setKeyLedRgb(KEY_CHROMA, r, g, b);
        return 1;
    }
    if (s_shownChroma == shown) return 0;
    s_shownChroma = shown;
    storeKeyLedRgb(KEY_CHROMA, r, g, b);
    return 1;
}

void updateLayerKeyLed() {
    int changed = updatelayerLed(0);
    changed |= updateChromaKeyLed(Live_GetChromaKeyOn(BUS_PVW), 0);
    changed |= updatePipKeys();
    changed |= updateFullScreenKey();
    if (!changed) return;
    logNow("updateLayerKeyLed\r");
    sendKeyLedRange(KEY_PIP_FIRST, KEY_LAYER_B);
}

/* ---- other boards ---- */

void updateMixKeyLed() {
    for (uint32_t key = KEY_AUDIO_FIRST; key <= KEY_HDMI_AUDIO_BUS1; key++) {
        const uint8_t state = mixKeyState(key);
        if (s_shown[key] == state) continue;
        s_shown[key] = state;
        setKeyLedState(key, state);
    }
}

void setMixKeyLed() {
    for (uint32_t key = KEY_AUDIO_FIRST; key <= KEY_HDMI_AUDIO_BUS1; key++) {
        s_shown[key] = mixKeyState(key);
        storeKeyLedState(key, uint8_t(s_shown[key]));
    }
}

/* ---- start and refresh ---- */

void applyBoardKeyLeds() {
    setFactoryKeyColors(KeyLed_GetTable());
    if (GetMainBoardVersion() != 1) {
        setMixKeyLed();
        return;
    }
    refreshAfvKeyLeds();
    refreshAudioKeyLeds();
    const UserSetting *u = GetUserSetting();
    setEffectKeyLed(u->effectMode, 0);
    setTimeKeyLed(u->output[0].transitionTime, 0);
}

void keyLedInit() {
    KeyLed_LoadStored();
    forgetShown();
    applyBoardKeyLeds();
    sendKeyLedAll();
    Panel_SendCommand(0, 0x22, 0, 0, 0, 0);
    logNow("keyLedInit finish!!\r");
}

void keyLedAutoRefresh() {
    if (Panel_GetLedInhibit()) return;
    if (GetMainBoardVersion() == 1) {
        keyLedRefreshTask();
        return;
    }
    if (!Sys_IsElapsed(s_mixTick, REFRESH_PERIOD_MS)) return;
    s_mixTick = Sys_GetTickMs();
    updateMixKeyLed();
}

void KeyLedRefresh_ResetState() {
    forgetShown();
    s_state = REFRESH_WAIT;
    s_stateTick = 0;
    s_mixTick = 0;
}
