/*
 * The text plane; see media_text.h.
 *
 * A row of B = (width + 7) / 8 bytes travels padded to whole 63-byte
 * bursts (P bytes, zeros after the bitmap), and its frame's row length
 * counts P / 3. The frame buffer is static, sized for the widest bitmap.
 */
#include "video/media_text.h"

#include "core/file.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "core/sys_time.h"

#include <cstdio>
#include <cstring>

namespace {

// Register numbers within the layer's block. For layer 22 the block is 0x1600, so REG_TEXT_SIZE is
// logged as 0x1681.
enum : uint8_t {
    REG_SIZE = 5,
    REG_SOURCE_SIZE = 22,
    REG_RAM_ADDRESS = 30,
    REG_TEXT_SIZE = 129,
    REG_COMMIT = 130,
    REG_SCROLL_MODE = 131,
    REG_SCROLL_STEP = 132,
    REG_SCROLL_START = 133,
    REG_BURSTS = 135,
    REG_FOREGROUND = 136,
    REG_BACKGROUND = 137,
};
constexpr uint32_t BURST = 63;
constexpr uint32_t WIDEST = 1024;
constexpr uint32_t FADE_SETTLE_MS = 25;

// Room for the header and the longest padded row: 1024 pixels are 128 bytes, rounded up to three
// bursts, 189 bytes.
uint8_t s_frame[sizeof(FpgaRamUploadFrame) + (WIDEST / 8 + BURST - 1) / BURST * BURST];

void writeText(const LayerRamRecord &rec, uint8_t reg, uint32_t value) {
    FPGA_WriteReg(FpgaRegAddr(rec.regBlock + reg), value);
    printf("write[0x%x]=%x\r\n", rec.regBlock + reg, value);
}

/* Rows of the open file; the count sent. A short read ends them. */
uint32_t uploadRows(FileHandle *f, const LayerRamRecord &rec, uint16_t width, uint16_t height) {
    // At 640 pixels b is 80 and p is 126, so the row length sent is 42. At 504 pixels the 63 bytes
    // fill one burst exactly and nothing is padded.
    const uint32_t b = (uint32_t(width) + 7) / 8, p = (b + BURST - 1) / BURST * BURST;
    printf("fpga hsize=%d,vsize=%d\r\n", int(p / 3), height);
    printf("start write ram = %ld\r\n", long(Sys_GetTickMs()));
    uint8_t *row = s_frame + sizeof(FpgaRamUploadFrame);
    // Clearing once is enough: the reads below fill just the first b bytes, so the padding stays
    // zero from row to row.
    memset(row, 0, p);
    uint32_t sent = 0;
    for (; sent < height; sent++) {
        uint32_t got = 0;
        int rc = File_Read(f, row, b, &got);
        // The byte count decides, not the return code, which is merely logged. An incomplete row
        // is not sent.
        if (got != b) {
            printf("readSize err= %d,readsize=%d\r\n", rc, int(got));
            break;
        }
        // The header is built again for each row because it carries the row number, counted from
        // 0.
        FPGA_InitUploadFrame(reinterpret_cast<FpgaRamUploadFrame *>(s_frame), rec.slot,
                             rec.ramTarget, uint16_t(p / 3), uint16_t(sent));
        FPGA_WriteBulk(s_frame, sizeof(FpgaRamUploadFrame) + p);
    }
    printf("line number=%d\r\n", int(sent));
    return sent;
}

// Runs with the file open and the device lock held by Media_LoadText. The layer is faded out
// before its registers and memory change, and stays off; fading it in again is left to the
// callers. Returns 0 after a registers-only load, so the bus's loaded index is then left as it
// was.
int loadOpened(uint8_t bus, uint8_t index, uint8_t upload, FileHandle *f) {
    MediaPlaneSetting *plane = mediaPlane(bus, MEDIA_TEXT);
    Media_FadeTextLayer(bus, 0);
    plane->picture = index;
    mediaPlaneChanged(bus, MEDIA_TEXT);
    // Gives the fade-out time to finish before the picture under it is replaced. A plane that was
    // off has nothing to fade, so no time is lost on it.
    if (plane->on) Sys_DelayMs(FADE_SETTLE_MS);
    printf("test_%d x0=%d,y0=%d\r\n", bus, plane->x, plane->y);
    // This also overwrites the stored x, so an earlier horizontal position does not survive a
    // load. For bus 0 in direct mode the programme's x becomes 0 as well.
    Media_SetTextX(bus, 0);
    const uint16_t width = Media_TextWidth(index), height = Media_TextHeight(index);
    printf("hsize=%d,vsize=%d\r\n", width, height);
    const LayerRamRecord rec = Media_GetTextRamRecord(bus);
    const uint32_t size = mediaPackSize(width, height);
    writeText(rec, REG_SIZE, size);
    writeText(rec, REG_SOURCE_SIZE, size);
    writeText(rec, REG_TEXT_SIZE, size);
    // Text records do not pass through mediaPlaceOfIndex, so the address is the base of the copy
    // with slot 0, whatever the index.
    writeText(rec, REG_RAM_ADDRESS, mediaRamAddress(rec));
    // Rounded up, as 504 pixels are one 63-byte burst: widths 504, 640 and 1024 give 1, 2 and 3,
    // matching the padded rows of uploadRows.
    writeText(rec, REG_BURSTS, (uint32_t(width) + 503) / 504);
    writeText(rec, REG_FOREGROUND, 0xFFFFFFFF);
    writeText(rec, REG_BACKGROUND, 0x80000000);
    if (!upload) return 0;
    uploadRows(f, rec, width, height);
    mediaUploaded(MEDIA_TEXT, index);
    return 1;
}

void scrollSetUp(uint8_t bus) {
    const LayerRamRecord rec = Media_GetTextRamRecord(bus);
    auto reg = [&rec](uint8_t r) { return FpgaRegAddr(rec.regBlock + r); };
    FPGA_WriteReg(reg(REG_SCROLL_STEP), 109226);
    FPGA_WriteReg(reg(REG_SCROLL_MODE), 2);
    FPGA_WriteReg(reg(REG_SCROLL_START), 0);
    // The commit register goes 0, 1, 0 after step, mode and start have been written, so the pulse
    // comes once they are in place.
    FPGA_WriteReg(reg(REG_COMMIT), 0);
    FPGA_WriteReg(reg(REG_COMMIT), 1);
    FPGA_WriteReg(reg(REG_COMMIT), 0);
}

void storeOn(uint8_t bus, uint8_t on) {
    mediaPlane(bus, MEDIA_TEXT)->on = on;
    mediaPlaneChanged(bus, MEDIA_TEXT);
}

} // namespace

// A size wider than 1024 would also need WIDEST raised, because uploadRows fills s_frame without
// checking the width.
uint16_t Media_TextWidth(uint8_t index) {
    return index == 4 ? 640 : index == 5 ? 1024 : 504;
}
uint16_t Media_TextHeight(uint8_t index) {
    return index == 4 ? 51 : index == 5 ? 100 : 30;
}

/* The bitmap counts as the bus's only once its rows went out: a
 * registers-only load points the layer at whatever the memory holds. */
int Media_LoadText(uint8_t bus, uint8_t index, uint8_t upload) {
    bus = bus ? 1 : 0;
    char path[FILE_PATH_MAX];
    mediaPath(MEDIA_TEXT, index, path);
    printf("load text= %s\r\n", path);
    FileHandle f{};
    // Both tests come before anything is changed, so a file that is missing or cannot be opened
    // leaves the layer, the settings and the loaded index as they were.
    if (!mediaFileThere(path) || !mediaOpenLocked(&f, path)) return 0;
    const int uploaded = loadOpened(bus, index, upload, &f);
    mediaCloseLocked(&f);
    Media_StoreTextIndex(bus, index);
    if (uploaded) mediaSetLoaded(MEDIA_TEXT, bus, index);
    printf("end write ram = %ld\r\n", long(Sys_GetTickMs()));
    scrollSetUp(bus);
    return 1;
}

int showText(uint8_t bus) {
    bus = bus ? 1 : 0;
    const MediaPlaneSetting *plane = mediaPlane(bus, MEDIA_TEXT);
    if (!plane->on) {
        Media_FadeTextLayer(bus, 0);
        return 1;
    }
    // Starts at 1 so that a bitmap the bus already holds counts as success. A failed load makes it
    // 0, and the fade below then switches the layer off.
    int r = 1;
    // MEDIA_NONE is -1 and cannot equal the 8-bit picture index, so the first show after a reset
    // or a caption upload streams the file.
    if (mediaLoaded(MEDIA_TEXT, bus) != plane->picture) r = Media_LoadText(bus, plane->picture, 1);
    Media_FadeTextLayer(bus, uint8_t(r));
    printf("1111set enable text ch[%d]=%d\r\n", bus, r);
    return r;
}

int Media_ReloadText(uint8_t bus, uint8_t index) {
    bus = bus ? 1 : 0;
    int r = Media_LoadText(bus, index, 1);
    Media_FadeTextLayer(bus, mediaPlane(bus, MEDIA_TEXT)->on ? uint8_t(r) : 0);
    // A failed load is not pushed, so the programme keeps what it shows.
    if (r == 1 && bus == 0 && mediaDirectMode()) mediaPushPreview();
    return r;
}

void Media_SetTextEnable(uint8_t bus, uint8_t on) {
    on &= 1;
    bus = bus ? 1 : 0;
    storeOn(bus, on);
    showText(bus);
    if (bus || !mediaDirectMode()) return;
    // The index has to be stored before showText(1), which loads whatever index bus 1 holds. The
    // programme may stream the file a second time, since the two buses have separate text memory.
    Media_StoreTextIndex(1, Media_GetTextIndex(0));
    storeOn(1, on);
    showText(1);
}

uint8_t Media_GetTextEnable(uint8_t bus) {
    return mediaPlane(bus, MEDIA_TEXT)->on;
}
uint8_t Media_GetTextIndex(uint8_t bus) {
    return mediaPlane(bus, MEDIA_TEXT)->picture;
}
void Media_StoreTextIndex(uint8_t bus, uint8_t index) {
    mediaPlane(bus, MEDIA_TEXT)->picture = index;
    mediaPlaneChanged(bus, MEDIA_TEXT);
}
void Media_SetTextX(uint8_t bus, int16_t x) {
    mediaSetCoordinate(MEDIA_TEXT, bus, 0, x);
}
void Media_SetTextY(uint8_t bus, int16_t y) {
    mediaSetCoordinate(MEDIA_TEXT, bus, 1, y);
}
int16_t Media_GetTextX(uint8_t bus) {
    return mediaPlane(bus, MEDIA_TEXT)->x;
}
int16_t Media_GetTextY(uint8_t bus) {
    return mediaPlane(bus, MEDIA_TEXT)->y;
}

void Media_SetTextAttribute(uint8_t bus, uint16_t value) {
    // Higher bus numbers are ignored here, whereas the getter reads the programme for any bus but
    // 0.
    if (bus > 1) return;
    if (bus) {
        GetUserSetting()->pgmMix.textAttr = value;
        return;
    }
    GetViewSetting()->pvwMix.textAttr = value;
    GetUserSetting()->userView.pvwMix.textAttr = value;
}

uint16_t Media_GetTextAttribute(uint8_t bus) {
    return bus ? GetUserSetting()->pgmMix.textAttr : GetViewSetting()->pvwMix.textAttr;
}

uint8_t Media_GetTextLayer(uint8_t bus) {
    return Media_GetTextRamRecord(bus).layer;
}
LayerRamRecord Media_GetTextRamRecord(uint8_t bus) {
    return mediaRecord(MEDIA_TEXT, bus);
}
void Media_FadeTextLayer(uint8_t bus, uint8_t on) {
    mediaFadeLayer(MEDIA_TEXT, bus, on);
}

// Forgetting the loaded index is what makes the next showText stream the file again. The in-memory
// flags are not kept per bus, so they are cleared for the whole kind.
void Media_TextMemoryOverwritten(uint8_t bus) {
    mediaSetLoaded(MEDIA_TEXT, bus, MEDIA_NONE);
    mediaClearInRam(MEDIA_TEXT);
}
