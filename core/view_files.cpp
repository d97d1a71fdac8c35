/*
 * The stored view files (see view_files.h).
 *
 * A view is read only when the whole 816-byte image arrives and its marker
 * is set; a short file is not a view, even when the buffer still carries a
 * marker from an earlier read. The fallback for a missing view starts from
 * the working view rather than from whatever a failed read left in the
 * buffer, so no stored byte of a damaged file reaches the engine.
 */
#include "core/view_files.h"

#include "core/file.h"
#include "core/settings.h"

#include <cstdio>

static FileHandle s_view_slot;

static bool validView(int n) {
    return n >= 0 && n < VIEW_COUNT;
}

static void viewName(int n, char *name, size_t len) {
    snprintf(name, len, "view%d.sav", n);
}

/* One read of view n into the view buffer; true when it is a view. */
static bool readViewOnce(int n) {
    if (!validView(n)) return false;
    char name[32];
    viewName(n, name, sizeof name);
    if (File_OpenData(&s_view_slot, name, FILE_MODE_READ) != FILE_OK) {
        printf("open file %s fail\r\n", name);
        return false;
    }
    ViewSetting *buf = GetViewBuffer();
    uint32_t got = 0;
    int rc = File_Read(&s_view_slot, buf, sizeof *buf, &got);
    File_Close(&s_view_slot);
    if (rc != FILE_OK || got != sizeof *buf) {
        printf("read file %s fail\r\n", name);
        return false;
    }
    return buf->marker == VIEW_SETTING_MARKER;
}

static bool readView(int n) {
    if (readViewOnce(n)) return true;
    printf("try again _LoadViewSetting_help(%d)\r\n", n);
    return readViewOnce(n);
}

void BuildDefaultViewBuffer() {
    ViewSetting *buf = GetViewBuffer();
    *buf = *GetViewSetting();
    const UserSetting *us = GetUserSetting();
    for (int i = 0; i < WINDOW_COUNT; i++) buf->pvwLayer[i] = us->pgmLayer[i];
    MixSetting &mix = buf->pvwMix;
    mix.spare0[6] = 0;
    mix.plane[PLANE_LOGO].on = 0;
    mix.plane[PLANE_STILL].on = 0;
    mix.plane[PLANE_BACKGROUND].on = 0;
    mix.chromaOn = 0;
    mix.lumaOn = 0;
    buf->marker = VIEW_SETTING_MARKER;
}

int LoadViewSetting(int n) {
    if (readView(n)) return 1;
    if (n == GetUserSetting()->currentView)
        *GetViewBuffer() = *GetViewSetting();
    else
        BuildDefaultViewBuffer();
    return 0;
}

int TryLoadViewSetting(int n) {
    return readView(n) ? 1 : 0;
}

int SaveViewSetting(int n) {
    if (!validView(n)) return 0;
    ViewSetting *buf = GetViewBuffer();
    buf->marker = VIEW_SETTING_MARKER;
    char name[32];
    viewName(n, name, sizeof name);
    return File_WriteData(name, buf, sizeof *buf);
}

int IsViewSettingEmpty(int n) {
    if (!validView(n)) return 1;
    return readView(n) ? 0 : 1;
}

uint8_t GetViewSettingMask(int g) {
    uint8_t mask = 0;
    if (g < 0 || g > (VIEW_COUNT - 1) / 8) return 0;
    for (int k = 0; k < 8; k++) {
        if (!IsViewSettingEmpty(8 * g + k)) mask |= uint8_t(1u << k);
    }
    return mask;
}

void DeleteAllViewSettings() {
    GetViewBuffer()->marker = 0;
    for (int n = 0; n < VIEW_COUNT; n++) {
        char name[32];
        viewName(n, name, sizeof name);
        File_RemoveData(name);
    }
}
