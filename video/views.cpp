/*
 * View presets; see views.h.
 *
 * Views move as whole 816-byte images, so windows, media planes, split,
 * PIP mode, keys and the selected layer travel together. The audio is the
 * exception: a recall keeps what is heard now. The empty flags live in
 * memory only and are refreshed from the files at power-on; the files
 * themselves are the settings store's (core/view_files.h).
 */
#include "video/views.h"

#include "core/records.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/view_files.h"
#include "video/input_detect.h"
#include "video/keys.h"
#include "video/layout.h"
#include "video/media.h"
#include "video/media_planes.h"
#include "video/media_text.h"
#include "video/multiview.h"
#include "video/pip_mode.h"
#include "video/take.h"
#include "video/windows.h"

#include <cstdio>
#include <cstring>

enum : uint32_t {
    SCAN_PAUSE_MS = 5,
    STARTUP_TAKE_GAP_MS = 100,
    RECALL_TAKE_GAP_MS = 10,
};

/* The crop a recalled input gets when its size changed since the save;
 * window validation cuts it to the input. */
enum : uint16_t { FULL_CROP_WIDTH = 4096, FULL_CROP_HEIGHT = 2160 };

/* 1 where the slot's file is valid; all 0 (empty) until the first scan. */
static uint8_t s_present[VIEW_COUNT];
static ViewSetting s_temp;
static bool s_tempSaved;

void Views_ResetState() {
    memset(s_present, 0, sizeof s_present);
    memset(&s_temp, 0, sizeof s_temp);
    s_tempSaved = false;
}

static bool validSlot(uint8_t n) {
    return n < VIEW_COUNT;
}

static bool previewMode() {
    return GetUserSetting()->previewMode != 0;
}

/* ---- Slots --------------------------------------------------------- */

static void restoreInputCrop(const ViewSetting *view, uint8_t i) {
    const InputCropMemory &mem = view->inputCrop[i];
    InputPictureRecord &pic = GetUserSetting()->inputPicture[i];
    const uint16_t w = Input_GetWidth(i), h = Input_GetHeight(i);
    if (mem.inputWidth == w && mem.inputHeight == h) {
        const uint16_t crop[4] = {mem.cropX, mem.cropY, mem.cropWidth, mem.cropHeight};
        memcpy(pic.crop, crop, sizeof pic.crop);
    } else if (Input_GetFormat(i) != INPUT_NO_SIGNAL && w && h) {
        const uint16_t crop[4] = {0, 0, FULL_CROP_WIDTH, FULL_CROP_HEIGHT};
        memcpy(pic.crop, crop, sizeof pic.crop);
    }
}

void View_Recall(uint8_t n) {
    if (!validSlot(n)) return;
    GetUserSetting()->currentView = n;
    /* n is the current view now, so a slot that cannot be read falls back
     * to a copy of the working view: the preview stays as it is. */
    LoadViewSetting(n);
    ViewSetting *buf = GetViewBuffer();
    ViewSetting *view = GetViewSetting();
    buf->audio = view->audio;
    *view = *buf;
    for (uint8_t w = 0; w < 2; w++) {
        const LayerSetting &window = view->pvwLayer[w];
        if (window.source < INPUT_COUNT && window.on) restoreInputCrop(view, window.source);
    }
}

int View_Save(uint8_t n) {
    if (!validSlot(n)) return 0;
    GetUserSetting()->currentView = n;
    ViewSetting *view = GetViewSetting();
    for (uint8_t i = 0; i < INPUT_COUNT; i++) {
        uint16_t crop[4];
        memcpy(crop, GetUserSetting()->inputPicture[i].crop, sizeof crop);
        InputCropMemory &mem = view->inputCrop[i];
        mem.cropX = crop[0];
        mem.cropY = crop[1];
        mem.cropWidth = crop[2];
        mem.cropHeight = crop[3];
        mem.inputWidth = Input_GetWidth(i);
        mem.inputHeight = Input_GetHeight(i);
    }
    *GetViewBuffer() = *view;
    /* The flag tells what is on disk: a slot whose write failed stays as
     * the files say. */
    const int written = SaveViewSetting(n);
    if (written) s_present[n] = 1;
    return written;
}

int View_SaveCurrent() {
    return View_Save(GetUserSetting()->currentView);
}

/* The preview applied; in direct mode taken as well. */
static void applyRecalledView(bool clipBackground) {
    Live_QuickTake(TAKE_APPLY);
    if (previewMode()) return;
    Sys_DelayMs(RECALL_TAKE_GAP_MS);
    Live_Take(TAKE_AUTO);
    if (clipBackground) Media_ClipBackground(BUS_PVW, 1);
}

void View_RecallAndApply(uint8_t n) {
    View_Recall(n);
    applyRecalledView(true);
}

uint8_t View_IsEmpty(uint8_t n) {
    return validSlot(n) && s_present[n] ? 0 : 1;
}

uint8_t View_GetValidMask(uint8_t g) {
    return GetViewSettingMask(g);
}

void View_ScanFiles() {
    for (uint8_t n = 0; n < VIEW_COUNT; n++) {
        s_present[n] = IsViewSettingEmpty(n) ? 0 : 1;
        Sys_DelayMs(SCAN_PAUSE_MS);
    }
}

void View_MarkAllEmpty() {
    memset(s_present, 0, sizeof s_present);
}

void View_RunStartupTakes() {
    for (int pass = 0; pass < 2; pass++) {
        Live_QuickTake(TAKE_APPLY);
        Sys_DelayMs(STARTUP_TAKE_GAP_MS);
        Live_QuickTake(TAKE_AUTO);
        Sys_DelayMs(STARTUP_TAKE_GAP_MS);
    }
    Live_QuickTake(TAKE_APPLY);
    Sys_DelayMs(STARTUP_TAKE_GAP_MS);
}

/* ---- Temporary view ------------------------------------------------ */

/* The picture planes of a bus each switched on or off. */
static void setPlanes(uint8_t bus, const uint8_t on[PLANE_COUNT]) {
    Media_SetBackgroundEnable(bus, on[PLANE_BACKGROUND]);
    Media_SetStillEnable(bus, on[PLANE_STILL]);
    Media_SetLogoEnable(bus, on[PLANE_LOGO]);
    Media_SetTextEnable(bus, on[PLANE_TEXT]);
}

void View_SaveTempView() {
    s_temp = *GetViewSetting();
    s_tempSaved = true;
}

uint8_t View_IsPreviewCleared() {
    if (Live_GetPvwPipMode() != PIP_NONE) return 0;
    for (uint8_t k = 0; k < PLANE_COUNT; k++)
        if (Media_GetEnable(BUS_PVW, k)) return 0;
    return 1;
}

void View_ClearTempView() {
    const uint8_t off[PLANE_COUNT] = {};
    setPlanes(BUS_PVW, off);
    Live_SetPipMode(PIP_NONE);
    printf("clear temp view!!!!\r\n");
}

void View_RecallTempView() {
    if (!s_tempSaved) return;
    printf("recall temp view!!!!\r\n");
    s_tempSaved = false;
    *GetViewSetting() = s_temp;
    applyRecalledView(false);
}

/* ---- Programme snapshot -------------------------------------------- */

int View_SaveProgramSnapshot() {
    const UserSetting *u = GetUserSetting();
    ViewSetting *buf = GetViewBuffer();
    const ViewSetting aside = *buf;
    memset(buf, 0, sizeof *buf);
    buf->audio = u->pgmAudio;
    buf->selectedLayer = u->pgmSelectedLayer;
    buf->pvwMix = u->pgmMix;
    memcpy(buf->pvwLayer, u->pgmLayer, sizeof buf->pvwLayer);
    const int written = SaveViewSetting(VIEW_SNAPSHOT_SLOT);
    if (written) s_present[VIEW_SNAPSHOT_SLOT] = 1;
    *buf = aside;
    return written;
}

int View_LoadProgramSnapshot() {
    ViewSetting *buf = GetViewBuffer();
    const ViewSetting aside = *buf;
    const int loaded = TryLoadViewSetting(VIEW_SNAPSHOT_SLOT);
    if (loaded) {
        UserSetting *u = GetUserSetting();
        u->pgmAudio = buf->audio;
        u->pgmSelectedLayer = buf->selectedLayer;
        u->pgmMix = buf->pvwMix;
        memcpy(u->pgmLayer, buf->pvwLayer, sizeof u->pgmLayer);
        updatePgmWindow(0, 0);
        updatePgmWindow(1, 0);
        applyPgmChromaKey();
        uint8_t on[PLANE_COUNT];
        for (int k = 0; k < PLANE_COUNT; k++) on[k] = u->pgmMix.plane[k].on;
        setPlanes(BUS_PGM, on);
        Live_UpdateSourceBorders();
    }
    *buf = aside;
    return loaded;
}

/* ---- View cycle ---------------------------------------------------- */

void View_SetCycleEnable(uint8_t on) {
    GetUserSetting()->viewCycleOn = on;
}

uint8_t View_GetCycleEnable() {
    return GetUserSetting()->viewCycleOn;
}

void View_SetCyclePeriod(uint32_t seconds) {
    GetUserSetting()->viewCyclePeriod = seconds;
}

uint32_t View_GetCyclePeriod() {
    return GetUserSetting()->viewCyclePeriod;
}
