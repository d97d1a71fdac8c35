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
#include "video/layers.h"
#include "video/layout.h"
#include "video/media.h"
#include "video/multiview.h"
#include "video/output_format.h"
#include "video/take.h"
#include "video/windows.h"

#include <cstdio>

static bool previewMode() {
    return GetUserSetting()->previewMode != 0;
}

static bool hasSignal(uint8_t input) {
    return Layer_InputWidth(input) != 0 && Layer_InputHeight(input) != 0;
}

void reloadPreviewLayers() {
    View_StoreToUserSetting();
    updatePvwWindows();
    setApplyRouting();
    Live_UpdateSourceBorders();
}

/* The refresh of the preview logo and still, the re-apply of the preview
 * keys and the copy kept as the temporary view join with the media, key
 * and view modules. */
int applyPreview(uint8_t refreshMedia) {
    reloadPreviewLayers();
    refreshPipState();
    Audio_SetDirty();
    return 1;
}

int applyPreviewAll() {
    return applyPreview(1);
}

void Live_SetPvwSource(uint8_t w, uint8_t port) {
    Sys_SetBusy(1);
    uint8_t input = port % INPUT_COUNT;
    printf("--laye=%d,port=%d\r\n", w, input);
    LayerSetting *window = &GetViewSetting()->pvwLayer[w];
    window->on = hasSignal(input) && Live_IsWindowInPipMode(BUS_PVW, w) ? 1 : 0;
    window->source = input;
    applyPreviewAll();
    if (!previewMode()) {
        Live_Take(TAKE_AUTO);
        Media_ClipBackground(BUS_PVW, 1);
    }
    Live_UpdateSourceBorders();
    Sys_SetBusy(0);
}

void Live_SetPgmSource(uint8_t w, uint8_t input) {
    input %= INPUT_COUNT;
    LayerSetting *window = &GetUserSetting()->pgmLayer[w];
    window->on = hasSignal(input) && Live_IsWindowInPipMode(BUS_PGM, w) ? 1 : 0;
    window->source = input;
    updatePgmWindow(w, 0);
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

/* The output-source switch of output 0 and the media planes of the
 * programme bus (background picture, still, logo, text) join with their
 * modules; until then a background picture only clears the programme and
 * the test pattern changes nothing. */
void setPgmSafeSignal(uint8_t type, uint8_t port) {
    printf("setPgmSafeSignal type =%d,port=%d\r\n", type, port);
    UserSetting *u = GetUserSetting();
    switch (type) {
    case SAFE_BACKGROUND:
        if (port >= 9) return;
        setPgmSafeSignal(SAFE_NOTHING, 255);
        break;
    case SAFE_INPUT: {
        if (port >= INPUT_COUNT) return;
        u->pgmSelectedLayer = 0;
        u->pgmMix.pipMode = PIP_A_ONLY;
        LayerSetting *a = &u->pgmLayer[0];
        a->source = port;
        a->on = 1;
        Live_SetWindowFullScreen(0, 0, 1, a);
        updatePgmWindow(0, 0);
        u->pgmLayer[1].on = 0;
        updatePgmWindow(1, 0);
        break;
    }
    case SAFE_NOTHING:
        u->pgmMix.pipMode = PIP_NONE;
        pgmWindowsOff();
        break;
    default: break;
    }
}
