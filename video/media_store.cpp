/*
 * The planes' shared state; see media_store.h.
 *
 * A file picture's memory is chosen by its index, not by the bus: the two
 * buses' copies of a plane read the same picture from the same place, so
 * the in-memory flags are kept per index. Eight places serve nine
 * indexes; index 0 lands where index 4 does, so an upload of either one
 * makes the other count as not in memory.
 */
#include "video/media_store.h"

#include "core/fpga.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "video/layers.h"
#include "video/take.h"

#include <cstdio>

namespace {

/* The first and second copy of each kind. */
const LayerRamRecord kRecords[MEDIA_KINDS][2] = {
    {{0, 7, 21, 21 << 8, 1670000}, {0, 5, 17, 17 << 8, 1230000}},
    {{0, 2, 14, 14 << 8, 900000}, {0, 4, 16, 16 << 8, 1120000}},
    {{0, 1, 13, 13 << 8, 790000}, {0, 3, 15, 15 << 8, 1010000}},
    {{0, 8, 22, 22 << 8, 1340000}, {0, 6, 18, 18 << 8, 1780000}},
};

/* Regions A (indexes 1-4) and B (5-8) of the file pictures. */
const uint32_t kRegionBase[3][2] = {
    {1230000, 1670000},
    {900000, 1120000},
    {790000, 1010000},
};

// Kept in the same order as kRecords, s_kind and kName, since the kind number indexes them alike:
// logo, still, background, text.
const char *const kPrefix[MEDIA_KINDS] = {
    "/usr/sddata/LOGO/LOGO_",
    "/usr/sddata/Still/STILL_",
    "/usr/sddata/Background/BKG_",
    "/usr/sddata/text/TXT_",
};

const char *const kName[MEDIA_KINDS] = {"logo", "still", "bg", "text"};

// The file and memory flags are per index, while loaded is per bus. A bus's loaded index does not
// prove that its picture is still in memory: another upload can replace the picture without
// touching loaded.
struct KindState {
    uint32_t present; /* bit n: file n exists */
    int32_t loaded[2];
    uint32_t inRam[MEDIA_FILES];
};
KindState s_kind[MEDIA_KINDS] = {
    {0, {MEDIA_NONE, MEDIA_NONE}, {}},
    {0, {MEDIA_NONE, MEDIA_NONE}, {}},
    {0, {MEDIA_NONE, MEDIA_NONE}, {}},
    {0, {MEDIA_NONE, MEDIA_NONE}, {}},
};

uint8_t busOf(uint8_t bus) {
    return bus ? 1 : 0;
}

KindState &kindState(uint8_t kind) {
    return s_kind[kind % MEDIA_KINDS];
}

} // namespace

// The XOR swaps the two copies between the buses. With the ping-pong bit at 1, the logo of bus 0
// is copy 1 (layer 17) and that of bus 1 is copy 0 (layer 21). The answer changes with the bit, so
// a record should not be kept across a take.
LayerRamRecord mediaRecord(uint8_t kind, uint8_t bus) {
    uint8_t copy = uint8_t(busOf(bus) ^ Live_ReadPingPong());
    return kRecords[kind % MEDIA_KINDS][copy];
}

// Text returns with the record untouched, so it keeps the base of its own copy.
void mediaPlaceOfIndex(uint8_t kind, uint8_t index, LayerRamRecord *rec) {
    if (kind > MEDIA_BACKGROUND) return;
    uint8_t region = index >= 5 ? 1 : 0;
    // Index 6 gives (6 - 5) & 3 = slot 1 of region B. For index 0 the mask turns -1 into 3, the
    // slot that index 4 gets from 4 - 1.
    rec->slot = uint8_t((index - (region ? 5 : 1)) & 3);
    rec->ramBase = kRegionBase[kind][region];
}

uint32_t mediaRamAddress(const LayerRamRecord &rec) {
    // The bases lie far below bit 30, so the sum never carries into the slot bits. The cast comes
    // before the shift because slots 2 and 3 would overflow a signed int.
    return rec.ramBase + (uint32_t(rec.slot & 3) << 30);
}

void mediaPath(uint8_t kind, uint8_t index, char out[FILE_PATH_MAX]) {
    snprintf(out, FILE_PATH_MAX, "%s%03d.bin", kPrefix[kind % MEDIA_KINDS], index);
}

bool mediaFileThere(const char *path) {
    if (File_Exists(path)) return true;
    printf("no file:%s\r\n", path);
    return false;
}

// After true the lock stays held while the caller reads, and mediaCloseLocked must follow. After
// false it must not be called, as the lock has already been given back.
bool mediaOpenLocked(FileHandle *f, const char *path) {
    Sys_LockDeviceAccess();
    int rc = File_Open(f, path, FILE_MODE_READ);
    if (rc == FILE_OK) return true;
    Sys_UnlockDeviceAccess();
    printf("can't open file:%s, error=%d\r\n", path, rc);
    return false;
}

void mediaCloseLocked(FileHandle *f) {
    File_Close(f);
    Sys_UnlockDeviceAccess();
}

const char *mediaName(uint8_t kind) {
    return kName[kind % MEDIA_KINDS];
}

// The pointer leads straight into the stored settings. Whoever writes through it for bus 0 must
// call mediaPlaneChanged afterwards, or the view image keeps the old values.
MediaPlaneSetting *mediaPlane(uint8_t bus, uint8_t kind) {
    MixSetting *mix = bus ? &GetUserSetting()->pgmMix : &GetViewSetting()->pvwMix;
    return &mix->plane[kind % MEDIA_KINDS];
}

void mediaPlaneChanged(uint8_t bus, uint8_t kind) {
    if (bus) return;
    GetUserSetting()->userView.pvwMix.plane[kind % MEDIA_KINDS] = *mediaPlane(0, kind);
}

bool mediaDirectMode() {
    return GetUserSetting()->previewMode == 0;
}

bool mediaFilePresent(uint8_t kind, uint8_t n) {
    // The range test comes first and also keeps the shift within the 32-bit mask.
    return n < MEDIA_FILES && (kindState(kind).present >> n & 1u);
}

void mediaSetFilePresent(uint8_t kind, uint8_t n, bool present) {
    if (n >= MEDIA_FILES) return;
    uint32_t &mask = kindState(kind).present;
    mask = present ? mask | 1u << n : mask & ~(1u << n);
}

void mediaClearFilesPresent(uint8_t kind) {
    kindState(kind).present = 0;
}

int32_t mediaLoaded(uint8_t kind, uint8_t bus) {
    return kindState(kind).loaded[busOf(bus)];
}

// MEDIA_NONE is stored like an index but marks no file as present.
void mediaSetLoaded(uint8_t kind, uint8_t bus, int32_t index) {
    kindState(kind).loaded[busOf(bus)] = index;
    if (index >= 0 && index < MEDIA_FILES) mediaSetFilePresent(kind, uint8_t(index), true);
}

bool mediaInRam(uint8_t kind, uint8_t index) {
    return index < MEDIA_FILES && kindState(kind).inRam[index] != 0;
}

void mediaUploaded(uint8_t kind, uint8_t index) {
    if (index >= MEDIA_FILES) return;
    if (kind <= MEDIA_BACKGROUND) {
        LayerRamRecord place{};
        mediaPlaceOfIndex(kind, index, &place);
        // This must come before the flag is set, because it also clears the flag of the index
        // itself. Uploading index 0 clears 0 and 4, then sets 0 again. Text skips it, since
        // showText goes by the last loaded index instead.
        mediaPlaceOverwritten(kind, place.ramBase, place.slot);
    }
    kindState(kind).inRam[index] = 1;
}

void mediaPlaceOverwritten(uint8_t kind, uint32_t base, uint8_t slot) {
    if (kind > MEDIA_BACKGROUND) return;
    // Tries each index instead of reversing the formula, so two indexes with one place are both
    // found. A base outside the kind's two regions clears nothing.
    for (uint8_t n = 0; n < MEDIA_FILES; n++) {
        LayerRamRecord place{};
        mediaPlaceOfIndex(kind, n, &place);
        if (place.ramBase == base && place.slot == slot) kindState(kind).inRam[n] = 0;
    }
}

void mediaClearInRam(uint8_t kind) {
    KindState &k = kindState(kind);
    for (uint32_t &f : k.inRam) f = 0;
}

void mediaFadeLayer(uint8_t kind, uint8_t bus, uint8_t on) {
    Layer_FadeOnOff(mediaRecord(kind, bus).layer, on);
}

uint32_t mediaPackSize(uint16_t width, uint16_t height) {
    return uint32_t(width) << 16 | height;
}

uint32_t mediaPackPosition(int16_t x, int16_t y) {
    // A negative y is sign-extended and so takes one from the x half: x = 100, y = -1 gives
    // 0x0063FFFF, not 0x0064FFFF.
    return (uint32_t(uint16_t(x)) << 16) + uint32_t(int32_t(y));
}

void mediaWritePosition(uint8_t kind, uint8_t bus) {
    const MediaPlaneSetting *p = mediaPlane(bus, kind);
    const LayerRamRecord rec = mediaRecord(kind, bus);
    const uint32_t value = mediaPackPosition(p->x, p->y);
    FPGA_WriteReg(FpgaRegAddr(rec.regBlock + 4), value);
    if (kind == MEDIA_BACKGROUND) {
        printf("ch=%d,red_addr=%x pos=%x__%d\r\n", busOf(bus), rec.regBlock + 4, value,
               int(rec.layer));
        Media_ClipBackground(busOf(bus), 1);
    }
}

// Both coordinates share one register, so the new one is stored first and the pair is then written
// from the settings.
static void setOnBus(uint8_t kind, uint8_t bus, uint8_t axis, int16_t value) {
    MediaPlaneSetting *p = mediaPlane(bus, kind);
    (axis ? p->y : p->x) = value;
    mediaPlaneChanged(bus, kind);
    mediaWritePosition(kind, bus);
}

void mediaSetCoordinate(uint8_t kind, uint8_t bus, uint8_t axis, int16_t value) {
    bus = busOf(bus);
    setOnBus(kind, bus, axis, value);
    // Just the changed axis goes to the programme; its other coordinate keeps its own value.
    if (bus == 0 && mediaDirectMode()) setOnBus(kind, 1, axis, value);
}

void mediaPushPreview() {
    Live_QuickTake(TAKE_APPLY);
    Sys_DelayMs(5);
    Live_QuickTake(TAKE_AUTO);
}
