/*
 * Preview apply, source selection and programme-safe pictures; see
 * pvw_pgm.h.
 *
 * A host byte can name any input; only the five inputs have records, so a
 * source is always taken modulo 5 before it reaches a window.
 */
#include "video/pvw_pgm.h"

#include "audio/audio_mix.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "video/keys.h"
#include "video/layers.h"
#include "video/layout.h"
#include "video/media.h"
#include "video/media_planes.h"
#include "video/media_text.h"
#include "video/multiview.h"
#include "video/output_format.h"
#include "video/output_source.h"
#include "video/take.h"
#include "video/views.h"
#include "video/windows.h"

#include <cstdio>

static bool previewMode() {
    return GetUserSetting()->previewMode != 0;
}

// An input counts as present only when both measured sizes are non-zero; the source setters switch
// a window off otherwise.
static bool hasSignal(uint8_t input) {
    return Layer_InputWidth(input) != 0 && Layer_InputHeight(input) != 0;
}

// The shared path of each preview apply. The routing comes after the window update, and
// setApplyRouting itself first waits a bounded time for the mixing layers to read idle, then
// writes the routing even if they did not.
void reloadPreviewLayers() {
    View_StoreToUserSetting();
    updatePvwWindows();
    setApplyRouting();
    Live_UpdateSourceBorders();
}

// A non-zero refreshMedia refreshes logo and still before the layers are re-programmed, and is
// passed on to the key re-apply.
int applyPreview(uint8_t refreshMedia) {
    if (refreshMedia) {
        Media_RefreshLogo();
        Media_RefreshStill();
    }
    reloadPreviewLayers();
    reapplyPvwKeys(refreshMedia);
    /* The temporary view keeps the last preview that was not cleared. */
    if (!View_IsPreviewCleared()) View_SaveTempView();
    refreshPipState();
    Audio_SetDirty();
    return 1;
}

int applyPreviewAll() {
    return applyPreview(1);
}

void Live_SetPvwSource(uint8_t w, uint8_t port) {
    Sys_SetBusy(1);
    // Port 7, for example, selects input 2 (7 % 5).
    uint8_t input = port % INPUT_COUNT;
    printf("--laye=%d,port=%d\r\n", w, input);
    LayerSetting *window = &GetViewSetting()->pvwLayer[w];
    // The on flag needs both a signal and a place for this window in the preview's PIP mode. The
    // source is stored either way, so the choice survives while the window is off.
    window->on = hasSignal(input) && Live_IsWindowInPipMode(BUS_PVW, w) ? 1 : 0;
    window->source = input;
    applyPreviewAll();
    if (!previewMode()) {
        // TAKE_AUTO runs the transition and does not come back through applyPreviewAll, so the
        // preview has to be applied before this call.
        Live_Take(TAKE_AUTO);
        Media_ClipBackground(BUS_PVW, 1);
    }
    Live_UpdateSourceBorders();
    Sys_SetBusy(0);
}

// w indexes the layer records unchecked, so the caller must pass 0 or 1.
void Live_SetPgmSource(uint8_t w, uint8_t input) {
    input %= INPUT_COUNT;
    LayerSetting *window = &GetUserSetting()->pgmLayer[w];
    window->on = hasSignal(input) && Live_IsWindowInPipMode(BUS_PGM, w) ? 1 : 0;
    window->source = input;
    updatePgmWindow(w, 0);
    // Only the source is copied; the preview window's on flag stays as it was and the preview is
    // not applied here.
    if (!previewMode()) GetViewSetting()->pvwLayer[w].source = input;
    Live_UpdateSourceBorders();
}

static void pgmWindowsOff() {
    UserSetting *u = GetUserSetting();
    for (uint8_t w = 0; w < 2; w++) {
        u->pgmLayer[w].on = 0;
        updatePgmWindow(w, 0);
    }
}

/* The programme's still, logo and text off, and its background unless
 * kept. */
static void pgmPlanesOff(bool keepBackground) {
    if (!keepBackground) Media_SetBackgroundEnable(BUS_PGM, 0);
    Media_SetStillEnable(BUS_PGM, 0);
    Media_SetLogoEnable(BUS_PGM, 0);
    Media_SetTextEnable(BUS_PGM, 0);
}

/* Output 0 back on the programme, unless it shows it already. */
static void outputZeroToProgramme() {
    if (Output_GetSourceOut0() != OUT_SOURCE_PROGRAMME) Output_SetSourceOut0(OUT_SOURCE_PROGRAMME);
}

void setPgmSafeSignal(uint8_t type, uint8_t port) {
    printf("setPgmSafeSignal type =%d,port=%d\r\n", type, port);
    UserSetting *u = GetUserSetting();
    switch (type) {
    case SAFE_BACKGROUND: {
        // A rejected port returns before anything is switched, so the programme keeps its picture.
        if (port >= 9) return;
        outputZeroToProgramme();
        // Port 255 passes the port >= 15 test below, so this nested call clears windows, still,
        // logo and text but leaves the background plane alone. It must come before the new
        // background is set up.
        setPgmSafeSignal(SAFE_NOTHING, 255);
        Media_StoreBackgroundIndex(BUS_PGM, port);
        u->pgmMix.plane[PLANE_BACKGROUND].on = 1;
        showBackground(BUS_PGM, port);
        // In direct mode the preview's background is marked on as well, in both the current view
        // and the user setting's view.
        if (!previewMode()) {
            GetViewSetting()->pvwMix.plane[PLANE_BACKGROUND].on = 1;
            u->userView.pvwMix.plane[PLANE_BACKGROUND].on = 1;
        }
        break;
    }
    case SAFE_INPUT: {
        if (port >= INPUT_COUNT) return;
        pgmPlanesOff(false);
        outputZeroToProgramme();
        u->pgmSelectedLayer = 0;
        u->pgmMix.pipMode = PIP_A_ONLY;
        LayerSetting *a = &u->pgmLayer[0];
        a->source = port;
        // The window is switched on whether or not the input has a signal, unlike in
        // Live_SetPgmSource.
        a->on = 1;
        Live_SetWindowFullScreen(0, 0, 1, a);
        updatePgmWindow(0, 0);
        u->pgmLayer[1].on = 0;
        updatePgmWindow(1, 0);
        break;
    }
    case SAFE_NOTHING:
        // Ports 0 to 14 switch the background off too; 15 and above keep it.
        pgmPlanesOff(port >= 15);
        outputZeroToProgramme();
        u->pgmMix.pipMode = PIP_NONE;
        pgmWindowsOff();
        break;
    case SAFE_PATTERN: Output_SetSourceOut0(OUT_SOURCE_PATTERN); break;
    default: break;
    }
}

uint8_t Live_GetPreviewMode() {
    return GetUserSetting()->previewMode;
}

void Live_SetPreviewMode(uint8_t v) {
    // Stored first, because the routing chosen during the apply and the test below both read it.
    GetUserSetting()->previewMode = v;
    applyPreviewAll();
    if (!previewMode()) {
        Live_Take(TAKE_AUTO);
        Media_ClipBackground(BUS_PVW, 1);
    }
}

enum : uint32_t { RETAKE_DELAY_MS = 50 };

/* The re-takes after the input command's option byte. */
void retakePulses() {
    // In preview mode a take exchanges the buses, so an extra pair runs first and the second take
    // exchanges them back. In direct mode one pair is enough.
    if (previewMode()) {
        Live_QuickTake(TAKE_APPLY);
        Live_QuickTake(TAKE_AUTO);
        Sys_DelayMs(RETAKE_DELAY_MS);
    }
    Live_QuickTake(TAKE_APPLY);
    Live_QuickTake(TAKE_AUTO);
}

void Live_SetInputOptionByte(uint8_t v) {
    GetUserSetting()->inputOption = v;
    Timer_Start(retakePulses, RETAKE_DELAY_MS);
}

uint8_t Live_GetInputOptionByte() {
    return GetUserSetting()->inputOption;
}
