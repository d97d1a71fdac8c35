/*
 * The logo, still and background planes; see media_planes.h.
 *
 * The three kinds share every algorithm, written once over the kind; the
 * named members of each family below only pick the kind. The background
 * differs in one place: its layer switches without a fade and is clipped
 * when it comes on.
 */
#include "video/media_planes.h"

#include "core/file.h"
#include "core/sys_time.h"
#include "video/media.h"
#include "video/media_picture.h"
#include "video/media_store.h"

#include <cstdio>

namespace {

int loadPlane(uint8_t kind, uint8_t bus, uint8_t index, uint8_t mode) {
    switch (kind) {
    case MEDIA_LOGO: return Media_LoadLogo(bus, index, mode);
    case MEDIA_STILL: return Media_LoadStill(bus, index, mode);
    default: return Media_LoadBackground(bus, index, mode);
    }
}

// The one place where the kinds part: the background goes on or off at once and is clipped when
// on, while logo and still fade.
void switchLayer(uint8_t kind, uint8_t bus, uint8_t on) {
    if (kind == MEDIA_BACKGROUND)
        Media_SetBackgroundLayer(bus, on);
    else
        mediaFadeLayer(kind, bus, on);
}

/* The layer follows a load's result, and so does the on flag. */
void showResult(uint8_t kind, uint8_t bus, int result) {
    switchLayer(kind, bus, uint8_t(result));
    mediaPlane(bus, kind)->on = uint8_t(result);
    mediaPlaneChanged(bus, kind);
}

// Brings one bus's layer in line with its on flag, loading the picture if the plane is on. The
// flag must be set before the call, since it decides everything here.
int showPlane(uint8_t kind, uint8_t bus, uint8_t index) {
    bus = bus ? 1 : 0;
    // A plane that is off counts as success: its layer goes off, and the index is neither loaded
    // nor stored.
    if (!mediaPlane(bus, kind)->on) {
        switchLayer(kind, bus, 0);
        return 1;
    }
    const bool inRam = mediaInRam(kind, index);
    if (inRam) printf("1111set enable %s ch[%d]=%d\r\n", mediaName(kind), bus, index);
    // A picture already in memory needs only the layer's registers, which spares both the fade and
    // the stream.
    int r = loadPlane(kind, bus, index, inRam ? MEDIA_MODE_REGISTERS : MEDIA_MODE_UPLOAD);
    showResult(kind, bus, r);
    return r;
}

bool refused(uint8_t kind, uint8_t index) {
    if (index <= MEDIA_INDEX_MAX) return false;
    printf("%s index %d out of range\r\n", mediaName(kind), index);
    return true;
}

// In direct mode a preview change goes on to the programme, but only after it succeeded; a change
// on the programme bus itself is not pushed.
void pushWhenDirect(uint8_t bus, int result) {
    if (result == 1 && bus == 0 && mediaDirectMode()) mediaPushPreview();
}

int selectPlane(uint8_t kind, uint8_t bus, uint8_t index) {
    if (refused(kind, index)) return 0;
    int r = showPlane(kind, bus, index);
    pushWhenDirect(bus, r);
    return r;
}

// Streams the file again even if it is already in memory, for a file whose contents have changed.
// Both buses read a picture from the same place, so a bus showing the same index is taken along.
int reloadPlane(uint8_t kind, uint8_t bus, uint8_t index) {
    if (refused(kind, index)) return 0;
    bus = bus ? 1 : 0;
    const uint8_t other = uint8_t(1 - bus);
    const bool shared = mediaPlane(other, kind)->picture == index;
    // The other bus's layer goes off before the rows are overwritten, so that it does not show a
    // half-written picture.
    if (shared) switchLayer(kind, other, 0);
    int r = loadPlane(kind, bus, index, MEDIA_MODE_UPLOAD);
    // The picture is loaded even while the plane is off, but then its layer stays dark.
    if (mediaPlane(bus, kind)->on)
        showResult(kind, bus, r);
    else
        switchLayer(kind, bus, 0);
    if (shared) {
        // After a good first load the rows are in memory and the other bus needs only its
        // registers; after a failed one it tries the whole upload itself. Reloading picture 3 on
        // the preview while the programme also has 3 thus streams the file once.
        int r2 = loadPlane(kind, other, index, r ? MEDIA_MODE_REGISTERS : MEDIA_MODE_UPLOAD);
        if (mediaPlane(other, kind)->on) showResult(kind, other, r2);
    }
    pushWhenDirect(bus, r);
    return r;
}

void setEnable(uint8_t kind, uint8_t bus, uint8_t on) {
    // Only bit 0 counts, so 1 and 3 switch on while 2 switches off.
    on &= 1;
    MediaPlaneSetting *p = mediaPlane(bus, kind);
    // Stored before showPlane runs, because showPlane reads the flag to choose between loading and
    // switching off.
    p->on = on;
    mediaPlaneChanged(bus, kind);
    if (bus) {
        showPlane(kind, 1, p->picture);
        if (kind == MEDIA_BACKGROUND && mediaDirectMode()) {
            // Copies the flag as showPlane left it, not the one asked for: if the load failed, the
            // preview is marked off too. Just the setting changes here; the preview's layer is not
            // touched.
            mediaPlane(0, kind)->on = p->on;
            mediaPlaneChanged(0, kind);
        }
        return;
    }
    showPlane(kind, 0, p->picture);
    if (!mediaDirectMode()) return;
    MediaPlaneSetting *pgm = mediaPlane(1, kind);
    // In direct mode the programme takes over the preview's picture and the requested flag, then
    // makes its own attempt to show it. Both are set first because showPlane works from them.
    pgm->picture = p->picture;
    pgm->on = on;
    showPlane(kind, 1, pgm->picture);
}

// Shows the preview's picture again from its settings. In direct mode the programme is shown with
// the preview's index, not its own, though still by its own on flag.
void refreshPlane(uint8_t kind) {
    const uint8_t index = mediaPlane(0, kind)->picture;
    showPlane(kind, 0, index);
    if (mediaDirectMode()) showPlane(kind, 1, index);
}

// Changes the setting alone: no file is read and no layer switched until a later show, enable or
// refresh uses the index.
void storeIndex(uint8_t kind, uint8_t bus, uint8_t index) {
    mediaPlane(bus, kind)->picture = index;
    mediaPlaneChanged(bus, kind);
}

// Answers from the presence marks for the bus's selected picture, without looking at the disk. The
// marks come from the scan in resetKind and from deleteFile and markFile.
uint8_t fileExists(uint8_t kind, uint8_t bus) {
    return mediaFilePresent(kind, mediaPlane(bus, kind)->picture) ? 1 : 0;
}

// Removes the file and its mark; no layer is switched here, so a picture on screen is not taken
// off by this call.
void deleteFile(uint8_t kind, uint8_t n) {
    if (refused(kind, n)) return;
    char path[FILE_PATH_MAX];
    mediaPath(kind, n, path);
    File_Remove(path);
    mediaSetFilePresent(kind, n, false);
}

void markFile(uint8_t kind, uint8_t n) {
    if (!refused(kind, n)) mediaSetFilePresent(kind, n, true);
}

// Indexed by kind, so the order has to follow the values of MEDIA_LOGO, MEDIA_STILL and
// MEDIA_BACKGROUND.
const char *const kFoundFormat[3] = {"logo file:%s exit\r\n", "Still file:%s exit\r\n",
                                     "Bg file:%s exit\r\n"};

// Forgets what is loaded and in memory, so the next show of a picture uploads it from its file,
// then looks for the files anew.
void resetKind(uint8_t kind) {
    mediaSetLoaded(kind, 0, MEDIA_NONE);
    mediaSetLoaded(kind, 1, MEDIA_NONE);
    mediaClearInRam(kind);
    // Cleared before the scan, because the scan only sets marks; a file that has gone would
    // otherwise stay marked.
    mediaClearFilesPresent(kind);
    for (uint8_t n = 0; n < MEDIA_FILES; n++) {
        char path[FILE_PATH_MAX];
        mediaPath(kind, n, path);
        printf("check %s exist= %s\r\n", mediaName(kind), path);
        if (File_Exists(path)) {
            mediaSetFilePresent(kind, n, true);
            printf(kFoundFormat[kind], path);
        }
        // A short pause after each file, which makes the whole scan take at least MEDIA_FILES
        // milliseconds.
        Sys_DelayMs(1);
    }
}

} // namespace

// The show functions leave out what the Media_Select ones add: the range check up front and the
// push to the programme in direct mode.
int showLogo(uint8_t bus, uint8_t index) {
    return showPlane(MEDIA_LOGO, bus, index);
}
int showStill(uint8_t bus, uint8_t index) {
    return showPlane(MEDIA_STILL, bus, index);
}
int showBackground(uint8_t bus, uint8_t index) {
    return showPlane(MEDIA_BACKGROUND, bus, index);
}

int Media_SelectLogo(uint8_t bus, uint8_t index) {
    return selectPlane(MEDIA_LOGO, bus, index);
}
int Media_SelectStill(uint8_t bus, uint8_t index) {
    return selectPlane(MEDIA_STILL, bus, index);
}
int Media_SelectBackground(uint8_t bus, uint8_t index) {
    return selectPlane(MEDIA_BACKGROUND, bus, index);
}

int Media_ReloadLogo(uint8_t bus, uint8_t index) {
    return reloadPlane(MEDIA_LOGO, bus, index);
}
int Media_ReloadStill(uint8_t bus, uint8_t index) {
    return reloadPlane(MEDIA_STILL, bus, index);
}
int Media_ReloadBackground(uint8_t bus, uint8_t index) {
    return reloadPlane(MEDIA_BACKGROUND, bus, index);
}

// Puts one still on both buses without fading out first: the rows are streamed for the given bus,
// and the other then needs only its registers.
int Media_ReloadStillBoth(uint8_t bus, uint8_t index) {
    if (refused(MEDIA_STILL, index)) return 0;
    bus = bus ? 1 : 0;
    const uint8_t other = uint8_t(1 - bus);
    int r = Media_LoadStill(bus, index, MEDIA_MODE_UPLOAD_LIVE);
    const bool on = mediaPlane(bus, MEDIA_STILL)->on != 0;
    // A failed load fades this bus's layer out but leaves its on flag as it was; the other bus's
    // flag does follow its result.
    mediaFadeLayer(MEDIA_STILL, bus, on ? uint8_t(r) : 0);
    int r2 = Media_LoadStill(other, index, r ? MEDIA_MODE_REGISTERS : MEDIA_MODE_UPLOAD_LIVE);
    // It is the given bus's flag that decides here, so the other bus comes on with it even if it
    // was off before.
    if (on) showResult(MEDIA_STILL, other, r2);
    return r;
}

void Media_SetLogoEnable(uint8_t bus, uint8_t on) {
    setEnable(MEDIA_LOGO, bus, on);
}
void Media_SetStillEnable(uint8_t bus, uint8_t on) {
    setEnable(MEDIA_STILL, bus, on);
}
void Media_SetBackgroundEnable(uint8_t bus, uint8_t on) {
    setEnable(MEDIA_BACKGROUND, bus, on);
}
// Tells the flag as the last show left it: a plane switched on whose file could not be loaded
// reads 0.
uint8_t Media_GetLogoEnable(uint8_t bus) {
    return mediaPlane(bus, MEDIA_LOGO)->on;
}
uint8_t Media_GetStillEnable(uint8_t bus) {
    return mediaPlane(bus, MEDIA_STILL)->on;
}
uint8_t Media_GetBackgroundEnable(uint8_t bus) {
    return mediaPlane(bus, MEDIA_BACKGROUND)->on;
}

uint8_t Media_GetLogoIndex(uint8_t bus) {
    return mediaPlane(bus, MEDIA_LOGO)->picture;
}
uint8_t Media_GetStillIndex(uint8_t bus) {
    return mediaPlane(bus, MEDIA_STILL)->picture;
}
uint8_t Media_GetBackgroundIndex(uint8_t bus) {
    return mediaPlane(bus, MEDIA_BACKGROUND)->picture;
}
void Media_StoreLogoIndex(uint8_t bus, uint8_t index) {
    storeIndex(MEDIA_LOGO, bus, index);
}
void Media_StoreStillIndex(uint8_t bus, uint8_t index) {
    storeIndex(MEDIA_STILL, bus, index);
}
void Media_StoreBackgroundIndex(uint8_t bus, uint8_t index) {
    storeIndex(MEDIA_BACKGROUND, bus, index);
}

int16_t Media_GetLogoX(uint8_t bus) {
    return mediaPlane(bus, MEDIA_LOGO)->x;
}
int16_t Media_GetLogoY(uint8_t bus) {
    return mediaPlane(bus, MEDIA_LOGO)->y;
}
int16_t Media_GetStillX(uint8_t bus) {
    return mediaPlane(bus, MEDIA_STILL)->x;
}
int16_t Media_GetStillY(uint8_t bus) {
    return mediaPlane(bus, MEDIA_STILL)->y;
}
int16_t Media_GetBackgroundX(uint8_t bus) {
    return mediaPlane(bus, MEDIA_BACKGROUND)->x;
}
int16_t Media_GetBackgroundY(uint8_t bus) {
    return mediaPlane(bus, MEDIA_BACKGROUND)->y;
}
// In the setters below, the third argument of mediaSetCoordinate picks the axis: 0 is x, 1 is y.
void Media_SetLogoX(uint8_t bus, int16_t x) {
    mediaSetCoordinate(MEDIA_LOGO, bus, 0, x);
}
void Media_SetLogoY(uint8_t bus, int16_t y) {
    mediaSetCoordinate(MEDIA_LOGO, bus, 1, y);
}
void Media_SetStillX(uint8_t bus, int16_t x) {
    mediaSetCoordinate(MEDIA_STILL, bus, 0, x);
}
void Media_SetStillY(uint8_t bus, int16_t y) {
    mediaSetCoordinate(MEDIA_STILL, bus, 1, y);
}
void Media_SetBackgroundX(uint8_t bus, int16_t x) {
    mediaSetCoordinate(MEDIA_BACKGROUND, bus, 0, x);
}
void Media_SetBackgroundY(uint8_t bus, int16_t y) {
    mediaSetCoordinate(MEDIA_BACKGROUND, bus, 1, y);
}

uint8_t Media_LogoFileExists(uint8_t bus) {
    return fileExists(MEDIA_LOGO, bus);
}
uint8_t Media_StillFileExists(uint8_t bus) {
    return fileExists(MEDIA_STILL, bus);
}
uint8_t Media_BackgroundFileExists(uint8_t bus) {
    return fileExists(MEDIA_BACKGROUND, bus);
}
void Media_DeleteLogoFile(uint8_t n) {
    deleteFile(MEDIA_LOGO, n);
}
void Media_DeleteStillFile(uint8_t n) {
    deleteFile(MEDIA_STILL, n);
}
void Media_DeleteBackgroundFile(uint8_t n) {
    deleteFile(MEDIA_BACKGROUND, n);
}
void Media_MarkLogoFile(uint8_t n) {
    markFile(MEDIA_LOGO, n);
}
void Media_MarkStillFile(uint8_t n) {
    markFile(MEDIA_STILL, n);
}
void Media_MarkBackgroundFile(uint8_t n) {
    markFile(MEDIA_BACKGROUND, n);
}

/* Nothing is written here: the file is closed at once, so a create costs
 * no stream. */
int Media_CreateLogoFile(uint8_t n) {
    if (refused(MEDIA_LOGO, n)) return 0;
    char path[FILE_PATH_MAX];
    mediaPath(MEDIA_LOGO, n, path);
    FileHandle f{};
    // A new file is not marked as present here; Media_MarkLogoFile does that.
    int rc = File_Open(&f, path, FILE_MODE_CREATE_ALWAYS);
    if (rc != FILE_OK) {
        printf("can't open file:%s, error=%d\r\n", path, rc);
        return 0;
    }
    File_Close(&f);
    return 1;
}

void Media_RefreshLogo() {
    refreshPlane(MEDIA_LOGO);
}
void Media_RefreshStill() {
    refreshPlane(MEDIA_STILL);
}
void Media_RefreshBackground() {
    refreshPlane(MEDIA_BACKGROUND);
}

// Moves the layer without loading a picture. There is no such call for the background, whose layer
// switches without a fade.
void Media_FadeLogoLayer(uint8_t bus, uint8_t on) {
    mediaFadeLayer(MEDIA_LOGO, bus, on);
}
void Media_FadeStillLayer(uint8_t bus, uint8_t on) {
    mediaFadeLayer(MEDIA_STILL, bus, on);
}

void resetLogoState() {
    resetKind(MEDIA_LOGO);
}
void resetStillState() {
    resetKind(MEDIA_STILL);
}
void resetBgState() {
    resetKind(MEDIA_BACKGROUND);
}
