/*
 * The planes by kind (see media.h). The engine's seven calls go through a
 * table that holds this module's own functions unless a test installed
 * stand-ins.
 */
#include "video/media.h"

#include "video/media_background.h"
#include "video/media_picture.h"
#include "video/media_planes.h"
#include "video/media_store.h"
#include "video/media_text.h"

#include <cstdio>

namespace {

// Guards the lookups by kind number, so an out-of-range kind returns a fixed value (0, 0xFFFFFFFF
// or MEDIA_NONE) and never reaches the plane records.
bool knownKind(uint8_t kind) {
    return kind < MEDIA_KINDS;
}

uint8_t enableOf(uint8_t bus, uint8_t kind) {
    return knownKind(kind) ? mediaPlane(bus, kind)->on : 0;
}

// Opens the picture file for its size on each call, except for text, so it costs more than
// Media_GetPosition. If the file is missing the size half is 0, but the position is still valid.
uint64_t placementOf(uint8_t bus, uint8_t kind) {
    if (!knownKind(kind)) return 0;
    const MediaPlaneSetting *p = mediaPlane(bus, kind);
    const uint64_t size = Media_ReadImageSize(kind, p->picture);
    printf("media posx=%d,posy=%d,sizex=%d,sizey=%d\r\n", p->x, p->y, int(size >> 32 & 0xFFFF),
           int(size >> 48));
    // The size already sits in bits 32 to 63 and can be joined directly. The 16-bit casts stop a
    // negative x from spilling over: x = -2, y = 10 gives a low word of 0x000AFFFE.
    return uint64_t(uint16_t(p->x)) | uint64_t(uint16_t(p->y)) << 16 | size;
}

// Text planes are left out along with unknown kinds. Coordinate 0 is x and 1 is y, each turned
// back into a signed value.
void placeAt(uint8_t bus, uint8_t kind, uint32_t position) {
    if (kind > MEDIA_BACKGROUND) return;
    mediaSetCoordinate(kind, bus, 0, int16_t(position));
    mediaSetCoordinate(kind, bus, 1, int16_t(position >> 16));
}

/* The buses are exchanged in preview mode and copied in direct mode; a
 * text bitmap lives in its copy's own memory, which every take hands to
 * the other bus. */
void swapLoaded() {
    for (uint8_t kind = 0; kind < MEDIA_KINDS; kind++) {
        // In direct mode only text gets past this line, so the other kinds keep their loaded index
        // on each bus.
        if (kind != MEDIA_TEXT && mediaDirectMode()) continue;
        const int32_t pvw = mediaLoaded(kind, 0);
        mediaSetLoaded(kind, 0, mediaLoaded(kind, 1));
        mediaSetLoaded(kind, 1, pvw);
    }
}

// The entries are matched to the fields of MediaPlanes by position. Three neighbours take no
// arguments and return nothing, so exchanging them would compile without an error.
const MediaPlanes kOwnPlanes = {
    mediaClipBackground,
    mediaCopyBackgroundClip,
    mediaSwapBackgroundClip,
    swapLoaded,
    enableOf,
    placementOf,
    placeAt,
};

MediaPlanes s_planes = kOwnPlanes;

} // namespace

// A table passed in must fill all seven entries, because the calls below use them without a null
// check.
void Media_SetPlanes(const MediaPlanes *planes) {
    s_planes = planes ? *planes : kOwnPlanes;
}

void Media_ClipBackground(uint8_t bus, uint8_t force) {
    s_planes.clipBackground(bus, force);
}
void Media_CopyBackgroundClip() {
    s_planes.copyBackgroundClip();
}
void Media_SwapBackgroundClip() {
    s_planes.swapBackgroundClip();
}
void Media_SwapLoadedIndexes() {
    s_planes.swapLoadedIndexes();
}
uint8_t Media_GetEnable(uint8_t bus, uint8_t kind) {
    return s_planes.getEnable(bus, kind);
}
uint64_t Media_GetPlacement(uint8_t bus, uint8_t kind) {
    return s_planes.getPlacement(bus, kind);
}
void Media_SetPosition(uint8_t bus, uint8_t kind, uint32_t position) {
    s_planes.setPosition(bus, kind, position);
}

uint32_t Media_GetIndex(uint8_t bus, uint8_t kind) {
    return knownKind(kind) ? mediaPlane(bus, kind)->picture : 0xFFFFFFFFu;
}

uint32_t Media_GetPosition(uint8_t bus, uint8_t kind) {
    if (!knownKind(kind)) return 0;
    const MediaPlaneSetting *p = mediaPlane(bus, kind);
    printf("media posx=%d,posy=%d\r\n", p->x, p->y);
    return uint32_t(uint16_t(p->x)) | uint32_t(uint16_t(p->y)) << 16;
}

// The values are widened before the shift, which would otherwise exceed their type. 1920x1080
// becomes 0x0438078000000000.
static uint64_t packSize(uint16_t width, uint16_t height) {
    return uint64_t(width) << 32 | uint64_t(height) << 48;
}

uint64_t Media_ReadImageSize(uint8_t kind, uint8_t index) {
    if (!knownKind(kind)) return 0;
    char path[FILE_PATH_MAX];
    mediaPath(kind, index, path);
    printf("load media= %s\r\n", path);
    // Text is checked for its file too, although its size then comes from the index alone.
    if (!mediaFileThere(path)) return 0;
    /* A TXT file is all bitmap: its first bytes are no size. */
    if (kind == MEDIA_TEXT) return packSize(Media_TextWidth(index), Media_TextHeight(index));
    FileHandle f{};
    MediaFileHeader h;
    uint32_t got = 0;
    int rc = File_Open(&f, path, FILE_MODE_READ);
    if (rc == FILE_OK) rc = File_Read(&f, &h, sizeof h, &got);
    File_Close(&f);
    // A file shorter than the header can leave rc at FILE_OK, so the byte count is checked as
    // well.
    if (rc != FILE_OK || got != sizeof h) {
        printf("can't open file:%s, error=%d\r\n", path, rc);
        return 0;
    }
    return packSize(mediaHeaderWidth(h), mediaHeaderHeight(h));
}

int32_t Media_GetLoadedIndex(uint8_t bus, uint8_t kind) {
    return knownKind(kind) ? mediaLoaded(kind, bus) : MEDIA_NONE;
}

// Text is reset by hand here, while the other three kinds have reset functions of their own. An
// installed table stays in place.
void Media_ResetState() {
    for (uint8_t bus = 0; bus < 2; bus++) mediaSetLoaded(MEDIA_TEXT, bus, MEDIA_NONE);
    mediaClearInRam(MEDIA_TEXT);
    resetBgState();
    resetStillState();
    resetLogoState();
}

// Goes further than the power-on reset: it restores the module's own table first, then clears the
// loaded index, the memory marks and the file marks of each kind.
void Media_ResetProcessState() {
    Media_SetPlanes(nullptr);
    for (uint8_t kind = 0; kind < MEDIA_KINDS; kind++) {
        mediaSetLoaded(kind, 0, MEDIA_NONE);
        mediaSetLoaded(kind, 1, MEDIA_NONE);
        mediaClearInRam(kind);
        mediaClearFilesPresent(kind);
    }
    mediaResetClips();
    mediaResetLogoSize();
}
