/*
 * The key actions; see panel_actions.h.
 */
#include "control/panel_actions.h"

#include "audio/audio.h"
#include "control/effects.h"
#include "control/key_led_refresh.h"
#include "core/key_led.h"
#include "core/key_led_keys.h"
#include "core/settings.h"
#include "core/sys.h"
#include "video/fade_to_black.h"
#include "video/keys.h"
#include "video/layout.h"
#include "video/media.h"
#include "video/media_planes.h"
#include "video/multiview.h"
#include "video/pip_mode.h"
#include "video/pvw_pgm.h"
#include "video/take.h"
#include "video/take_effects.h"
#include "video/views.h"
#include "video/windows.h"

#include <cstdio>

PanelLayerChange Panel_DecideLayerKey(int w, int a_on, int b_on, uint32_t selected) {
    int on[2] = {a_on ? 1 : 0, b_on ? 1 : 0};
    w = w ? 1 : 0;
    int other = 1 - w;
    PanelLayerChange c{};
    c.selected = selected;
    if (!on[w]) {
        on[w] = 1;
        c.selected = uint32_t(w);
        c.changed = 1;
    } else if (selected == uint32_t(w)) {
        on[w] = 0;
        if (on[other]) c.selected = uint32_t(other);
        c.changed = 1;
    } else {
        c.selected = uint32_t(w);
    }
    c.a_on = uint8_t(on[0]);
    c.b_on = uint8_t(on[1]);
    return c;
}

int Panel_DecideMediaKey(int plane_on, int plane_selected, int *select_plane) {
    int on = !plane_on ? 1 : !plane_selected;
    *select_plane = on;
    return on;
}

int Panel_PgmSourceWindow(uint32_t m, uint32_t selected, int *pgm_selected, int *full_screen) {
    *pgm_selected = -1;
    *full_screen = 0;
    if ((m >= 1 && m <= 9) || m == 18) {
        if (selected > 1) {
            *pgm_selected = 1;
            return 1;
        }
        return int(selected);
    }
    if (m == 16) return 0;
    if (m == 17) return 1;
    *pgm_selected = 0;
    *full_screen = 1;
    return 0;
}

/* The mix bits (source channels) of the four source keys of each bus. */
static const uint8_t kMixKeyChannel[4] = {6, 7, 8, 5};
/* Main board 1: the channels whose on flag the source keys switch. */
static const uint8_t kAudioKeyChannelV1[4] = {6, 4, 8, 5};

int Panel_AudioKeyTarget(int i) {
    if (i >= 0 && i < 4) return kAudioKeyChannelV1[i];
    if (i == 4 || i == 5) return AUDIO_CHANNELS + (i - 4);
    return -1;
}

static void Panel_AudioKey(int i) {
    if (GetMainBoardVersion() == 1) {
        Audio_ToggleChannel(kAudioKeyChannelV1[i]);
    } else {
        Audio_ToggleMixBit(1, kMixKeyChannel[i]);
    }
}

static int isPreviewMode() {
    return GetUserSetting()->previewMode != 0;
}

/* PIP presets 1..6: a media plane selected gives way to window B. */
static void Panel_PipKey(uint8_t n) {
    ViewSetting *view = GetViewSetting();
    if (view->selectedLayer > 1) view->selectedLayer = 1;
    Live_SetPipMode(n);
    report_layer_selected(view->selectedLayer);
}

/* The key's LED shows the switch before the key change runs: the key
 * colour while on, black while off. */
static void Panel_ChromaKey() {
    const uint8_t on = Live_GetChromaKeyOn(BUS_PVW) ? 0 : 1;
    updateChromaKeyLed(on, 1);
    Live_SetChromaKeyOn(on);
}

static void Panel_LayerKey(uint8_t w) {
    ViewSetting *view = GetViewSetting();
    int a = Live_IsWindowInPipMode(0, 0), b = Live_IsWindowInPipMode(0, 1);
    printf("layer on off = %d,%d,sel=%d\r\n", a, b, view->selectedLayer);
    PanelLayerChange c = Panel_DecideLayerKey(w, a, b, view->selectedLayer);
    uint8_t mode = Live_PipModeFromFlags(uint8_t(c.a_on | c.b_on << 1));
    printf("layer on off = %d,%d,sel=%d,pip_mode=%d\r\n", c.a_on, c.b_on, int(c.selected), mode);
    view->selectedLayer = uint8_t(c.selected);
    if (c.changed) {
        Live_SetPipMode(mode);
    } else {
        Live_UpdateSourceBorders();
    }
    updatelayerLed(1);
}

/* With no window shown, a preview source key brings window A up full
 * screen on that input; otherwise it sets the selected window's source (a
 * media plane selected: nothing). */
static void Panel_PvwSourceKey(uint8_t input) {
    ViewSetting *view = GetViewSetting();
    if (view->pvwMix.pipMode == PIP_NONE) {
        view->pvwLayer[0].source = input;
        Live_SetLayout(0, LAYOUT_FULL_SCREEN);
    } else if (view->selectedLayer <= 1) {
        Live_SetPvwSource(view->selectedLayer, input);
    }
}

static void Panel_PgmSourceKey(uint8_t input) {
    UserSetting *u = GetUserSetting();
    int pgm_selected = -1, full_screen = 0;
    int w =
        Panel_PgmSourceWindow(u->pgmMix.pipMode, u->pgmSelectedLayer, &pgm_selected, &full_screen);
    if (pgm_selected >= 0) u->pgmSelectedLayer = uint8_t(pgm_selected);
    if (full_screen) {
        u->pgmMix.pipMode = PIP_A_ONLY;
        Live_SetWindowFullScreen(0, 0, 0, &u->pgmLayer[0]);
    }
    Live_SetPgmSource(uint8_t(w), input);
}

/* The temporary-view key clears the preview, keeping a copy, and brings
 * the copy back once the preview is clear. Its LED shows whether the
 * preview is now clear. */
static void Panel_TempViewKey() {
    if (!View_IsPreviewCleared()) {
        View_SaveTempView();
        View_ClearTempView();
    } else {
        View_RecallTempView();
    }
    setFtbKeyLed(0, View_IsPreviewCleared(), 1);
}

/* The media keys in key order: background, logo, still. */
static const uint8_t kMediaKeyKind[3] = {MEDIA_BACKGROUND, MEDIA_LOGO, MEDIA_STILL};

/* The plane's selection id: background 2, logo 3, still 4 (+6 on the
 * programme). */
static uint8_t mediaSelectionId(uint8_t kind, uint8_t bus) {
    switch (kind) {
    case MEDIA_BACKGROUND: return Live_GetBackgroundLayerId(bus);
    case MEDIA_LOGO: return Live_GetLogoLayerId(bus);
    default: return Live_GetStillLayerId(bus);
    }
}

static void setMediaEnable(uint8_t kind, uint8_t bus, uint8_t on) {
    switch (kind) {
    case MEDIA_BACKGROUND: Media_SetBackgroundEnable(bus, on); break;
    case MEDIA_LOGO: Media_SetLogoEnable(bus, on); break;
    default: Media_SetStillEnable(bus, on); break;
    }
}

static void setMediaKeyLedState(uint8_t kind, uint8_t bus, uint8_t state) {
    switch (kind) {
    case MEDIA_BACKGROUND: setBackgroundKeyLedState(bus, state); break;
    case MEDIA_LOGO: setLogoKeyLedState(bus, state); break;
    default: setStillKeyLedState(bus, state); break;
    }
}

/* A media key switches its plane on, selects it when it is on but not
 * selected, and switches it off when it is on and selected. In direct mode
 * the preview's plane is set, which carries it to the programme. The key
 * shows the busy state while the plane changes. */
static void Panel_MediaKey(uint8_t kind, uint8_t bus) {
    ViewSetting *view = GetViewSetting();
    const uint8_t id = mediaSelectionId(kind, bus);
    int selectPlane = 0;
    const int on =
        Panel_DecideMediaKey(Media_GetEnable(bus, kind), view->selectedLayer == id, &selectPlane);
    setMediaKeyLedState(kind, bus, LED_STATE_BUSY);
    setMediaEnable(kind, isPreviewMode() ? bus : 0, uint8_t(on));
    view->selectedLayer = selectPlane ? id : Live_PickShownWindow(id);
    if (kind == MEDIA_BACKGROUND && !on) printf("cur layer sel=%d\r\n", view->selectedLayer);
    setMediaKeyLedState(kind, bus, LED_STATE_LIT);
    report_layer_selected(view->selectedLayer);
}

/* An effect key makes its effect the current one. */
static void Panel_EffectKey(uint8_t k) {
    UserSetting *u = GetUserSetting();
    u->effectMode = Live_GetKeyEffect(k);
    SetupEffectSwitchMode(u->effectMode);
    if (GetMainBoardVersion() == 1) setEffectKeyLed(u->effectMode, 1);
}

/* CUT and AUTO show their take while it runs. */
static void Panel_CutKey() {
    sendKeyLedColor2(KEY_CUT, LED_RED);
    Live_QuickTake(0);
    sendKeyLedColor2(KEY_CUT, LED_OFF);
}

static void Panel_AutoKey() {
    setKeyLedState2(KEY_AUTO, LED_STATE_BUSY);
    Live_Take(0);
    setKeyLedState(KEY_AUTO, LED_STATE_DARK);
}

void Panel_DispatchKey(LogicalKey key) {
    Sys_MarkActivity();
    if (key >= KEY_AUDIO_FIRST && key < KEY_AUDIO_FIRST + 4) {
        Panel_AudioKey(int(key - KEY_AUDIO_FIRST));
    } else if (key > KEY_AUDIO_FIRST + 3 && key <= KEY_AUDIO_LAST) {
        Audio_ToggleBus(int(key - KEY_AUDIO_FIRST - 4));
    } else if (key >= KEY_BUS0_MIX_FIRST && key <= KEY_BUS0_MIX_LAST) {
        Audio_ToggleMixBit(0, kMixKeyChannel[key - KEY_BUS0_MIX_FIRST]);
    } else if (key == KEY_HDMI_AUDIO_BUS0 || key == KEY_HDMI_AUDIO_BUS1) {
        Audio_ToggleHdmiAudio(int(key - KEY_HDMI_AUDIO_BUS0));
    } else if (key >= KEY_AFV_FIRST && key <= KEY_AFV_LAST) {
        Audio_ToggleAfv(int(key - KEY_AFV_FIRST));
    } else if (key >= KEY_PIP_FIRST && key <= KEY_PIP_LAST) {
        Panel_PipKey(uint8_t(key - KEY_PIP_FIRST + 1));
    } else if (key == KEY_PIP_SIX) {
        Panel_PipKey(6);
    } else if (key == KEY_FULL_SCREEN) {
        uint8_t sel = GetViewSetting()->selectedLayer;
        Live_SetLayout(sel, LAYOUT_FULL_SCREEN);
        report_layer_selected(sel);
    } else if (key == KEY_CHROMA) {
        Panel_ChromaKey();
    } else if (key == KEY_FTB_OUT1) {
        Live_SetFadeToBlack(1, Live_GetFadeToBlack(1) ? 0 : 1);
    } else if (key == KEY_LAYER_A || key == KEY_LAYER_B) {
        Panel_LayerKey(uint8_t(key - KEY_LAYER_A));
    } else if (key >= KEY_PVW_SOURCE_FIRST && key <= KEY_PVW_SOURCE_LAST) {
        Panel_PvwSourceKey(uint8_t(key - KEY_PVW_SOURCE_FIRST));
    } else if (key >= KEY_PGM_SOURCE_FIRST && key <= KEY_PGM_SOURCE_LAST) {
        Panel_PgmSourceKey(uint8_t(key - KEY_PGM_SOURCE_FIRST));
    } else if (key >= KEY_PGM_BACKGROUND && key <= KEY_PGM_STILL) {
        Panel_MediaKey(kMediaKeyKind[key - KEY_PGM_BACKGROUND], BUS_PGM);
    } else if (key >= KEY_PVW_BACKGROUND && key <= KEY_PVW_STILL) {
        Panel_MediaKey(kMediaKeyKind[key - KEY_PVW_BACKGROUND], BUS_PVW);
    } else if (key >= KEY_TIME_FIRST && key <= KEY_TIME_LAST) {
        Live_SetEffectTime(key * 500 - 57000);
    } else if (key >= KEY_EFFECT_FIRST && key <= KEY_EFFECT_LAST) {
        Panel_EffectKey(uint8_t(key - KEY_EFFECT_FIRST));
    } else if (key == KEY_CUT) {
        if (isPreviewMode()) Panel_CutKey();
    } else if (key == KEY_TEMP_VIEW) {
        Panel_TempViewKey();
    } else if (key == KEY_AUTO) {
        if (isPreviewMode()) Panel_AutoKey();
    }
}
