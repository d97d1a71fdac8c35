/*
 * The picture-file loader and the picture programming of a plane's layer;
 * see media_picture.h.
 *
 * The three planes share one loader; what differs is spelled out where it
 * differs: the background never fades and is programmed like a window,
 * the still may stream without fading out first, only the logo remembers
 * its size. The frame buffer is static, sized for the widest file picture
 * with its padding, so a load takes nothing from the heap.
 */
#include "video/media_picture.h"

#include "core/file.h"
#include "core/fpga.h"
#include "core/fpga_regs.h"
#include "core/sys.h"
#include "core/sys_time.h"

#include <cstdio>
#include <cstring>

namespace {

enum : uint8_t {
    REG_POSITION = 4,
    REG_SIZE = 5,
    REG_SOURCE_POS = 21,
    REG_SOURCE_SIZE = 22,
    REG_SOURCE_SIZE_FILE = 24, /* file-loaded logo and still */
    REG_SOURCE_SIZE_WINDOW = 25,
    REG_RAM_ADDRESS = 30,
    REG_BURSTS = 31, /* 63-byte bursts per row */
    CAPTURE_LAYER = 20,
};

constexpr uint32_t CAPTURE_START = 0x10000;
constexpr uint32_t CAPTURE_MS = 100;
constexpr uint32_t FADE_SETTLE_MS = 25;

// One upload frame: its header, the widest row and the closing padding. The file loader and
// mediaUploadPixels both build their rows here, so the two must not overlap.
uint8_t
    s_frame[sizeof(FpgaRamUploadFrame) + MEDIA_MAX_WIDTH * MEDIA_PIXEL_BYTES + MEDIA_LAST_ROW_PAD];
// One size for both buses: a logo load for either one replaces it.
uint16_t s_logoWidth, s_logoHeight;

void writeLayer(const LayerRamRecord &rec, uint8_t reg, uint32_t value) {
    FPGA_WriteReg(FpgaRegAddr(rec.regBlock + reg), value);
}

/* Rows of an open picture file, the last one with its padding. A short
 * read ends the picture there: the missing bytes go out as zeros, since
 * the FPGA still needs the closing frame. A picture without pixels (width
 * or height 0) sends nothing. */
void uploadFileRows(FileHandle *f, const LayerRamRecord &rec, uint16_t width, uint16_t height,
                    const char *shortReadFormat) {
    if (width == 0) return;
    const uint32_t rowBytes = uint32_t(width) * MEDIA_PIXEL_BYTES;
    // The file is read straight into the frame behind its header, which saves a copy per row.
    uint8_t *row = s_frame + sizeof(FpgaRamUploadFrame);
    for (uint32_t r = 0; r < height; r++) {
        uint32_t got = 0;
        int rc = File_Read(f, row, rowBytes, &got);
        bool last = r + 1 == height;
        if (got < rowBytes) {
            printf(shortReadFormat, rc, int(got));
            memset(row + got, 0, rowBytes - got);
            last = true;
        }
        uint32_t length = sizeof(FpgaRamUploadFrame) + rowBytes;
        // Either the picture's true last row or the row of a short read. The padding fits because
        // s_frame has MEDIA_LAST_ROW_PAD bytes beyond the widest row.
        if (last) {
            memset(row + rowBytes, 0, MEDIA_LAST_ROW_PAD);
            length += MEDIA_LAST_ROW_PAD;
        }
        // The frame header is made anew for each row, as it carries the row number.
        FPGA_InitUploadFrame(reinterpret_cast<FpgaRamUploadFrame *>(s_frame), rec.slot,
                             rec.ramTarget, width, uint16_t(r));
        FPGA_WriteBulk(s_frame, length);
        if (last) return;
    }
}

/* The file is open and the lock held. */
int loadOpened(uint8_t kind, uint8_t bus, uint8_t index, uint8_t mode, FileHandle *f) {
    MediaPlaneSetting *plane = mediaPlane(bus, kind);
    const bool background = kind == MEDIA_BACKGROUND;
    // A logo or still takes its new index before the header is checked, so a file refused below
    // stays selected. The background takes its index only once the header is accepted.
    if (!background) {
        plane->picture = index;
        mediaPlaneChanged(bus, kind);
        // Modes 0 and 1 fade the layer out first; 2 and 3 leave it showing. The settling time is
        // spent only if the plane was on.
        if (mode < MEDIA_MODE_REGISTERS) {
            mediaFadeLayer(kind, bus, 0);
            if (plane->on) Sys_DelayMs(FADE_SETTLE_MS);
        }
        if (kind == MEDIA_STILL) mediaSetCoordinate(kind, bus, 0, plane->x);
    }
    MediaFileHeader h;
    uint32_t got = 0;
    File_Read(f, &h, sizeof h, &got);
    if (got != sizeof h) {
        printf("%s header too short: %d bytes\r\n", mediaName(kind), int(got));
        return 0;
    }
    const uint16_t width = mediaHeaderWidth(h), height = mediaHeaderHeight(h);
    // The row buffer is sized for this width, so a wider picture must be refused before any row is
    // read.
    if (width > MEDIA_MAX_WIDTH) {
        printf("%s width size too large\r\n", mediaName(kind));
        return 0;
    }
    if (kind == MEDIA_LOGO) {
        s_logoWidth = width;
        s_logoHeight = height;
    }
    printf("hsize=%d,vsize=%d\r\n", width, height);
    LayerRamRecord rec = mediaRecord(kind, bus);
    // Points the record at the memory place of this picture. It has to come before the registers
    // are written and the rows streamed, as both use the record.
    mediaPlaceOfIndex(kind, index, &rec);
    if (background) {
        plane->picture = index;
        mediaPlaneChanged(bus, kind);
        // Position and crop stay 0: the background is shown whole from the top left.
        LayerSetting rect{};
        rect.cropWidth = rect.width = width;
        rect.cropHeight = rect.height = height;
        Layer_ProgramPicture(&rect, &rec, rec.ramBase, 0);
    } else {
        if (kind == MEDIA_LOGO) mediaSetCoordinate(kind, bus, 0, plane->x);
        writeLayer(rec, REG_SIZE, mediaPackSize(width, height));
        writeLayer(rec, REG_SOURCE_SIZE, mediaPackSize(width, height));
        writeLayer(rec, REG_SOURCE_SIZE_FILE, mediaPackSize(width, height));
        writeLayer(rec, REG_RAM_ADDRESS, mediaRamAddress(rec));
    }
    // Rounds up to whole bursts of 21 pixels (63 bytes): a width of 1920 gives 1940 / 21 = 92
    // bursts, room for 1932 pixels, where 91 would hold only 1911.
    writeLayer(rec, REG_BURSTS, (uint32_t(width) + 20) / 21);
    // Mode 3 streams rows for the still alone; for a logo or background it programs the registers
    // and sends no rows.
    const bool upload =
        mode == MEDIA_MODE_UPLOAD || (kind == MEDIA_STILL && mode == MEDIA_MODE_UPLOAD_LIVE);
    if (upload) {
        printf("start write ram = %ld\r\n", long(Sys_GetTickMs()));
        uploadFileRows(f, rec, width, height,
                       background ? "readSize err=%d,readSize= %d\r\n"
                                  : "readSize err= %d,readsize=%d\r\n");
    }
    if (upload || background) mediaUploaded(kind, index);
    return 1;
}

int loadPicture(uint8_t kind, uint8_t bus, uint8_t index, uint8_t mode) {
    // Refused before a path is made or any setting touched.
    if (index > MEDIA_INDEX_MAX) {
        printf("%s index %d out of range\r\n", mediaName(kind), index);
        return 0;
    }
    bus = bus ? 1 : 0;
    char path[FILE_PATH_MAX];
    mediaPath(kind, index, path);
    if (kind == MEDIA_LOGO) printf("load logo= %s\r\n", path);
    if (kind == MEDIA_STILL) printf("load still= %s\r\n", path);
    // A missing file returns before the plane's index changes or its layer fades, so what is
    // showing stays.
    if (!mediaFileThere(path)) return 0;
    if (kind == MEDIA_BACKGROUND) printf("load BKG= %s\r\n", path);
    FileHandle f{};
    if (!mediaOpenLocked(&f, path)) return 0;
    // loadOpened has several ways out; closing here, after each of them, is what releases the
    // device lock.
    int r = loadOpened(kind, bus, index, mode, &f);
    mediaCloseLocked(&f);
    if (!r) return 0;
    // Recorded only after success, so a refused file does not count as the bus's loaded picture.
    mediaSetLoaded(kind, bus, index);
    printf("end write ram = %ld\r\n", long(Sys_GetTickMs()));
    return 1;
}

} // namespace

// Put together byte by byte, which makes it independent of the host's byte order: 0x80, 0x07 gives
// 0x0780 = 1920.
uint16_t mediaHeaderWidth(const MediaFileHeader &h) {
    return uint16_t(h.width[0] | h.width[1] << 8);
}
uint16_t mediaHeaderHeight(const MediaFileHeader &h) {
    return uint16_t(h.height[0] | h.height[1] << 8);
}

int Media_LoadLogo(uint8_t bus, uint8_t index, uint8_t mode) {
    return loadPicture(MEDIA_LOGO, bus, index, mode);
}
int Media_LoadStill(uint8_t bus, uint8_t index, uint8_t mode) {
    return loadPicture(MEDIA_STILL, bus, index, mode);
}
int Media_LoadBackground(uint8_t bus, uint8_t index, uint8_t mode) {
    return loadPicture(MEDIA_BACKGROUND, bus, index, mode);
}

uint16_t Media_GetLogoWidth() {
    return s_logoWidth;
}
uint16_t Media_GetLogoHeight() {
    return s_logoHeight;
}
void mediaResetLogoSize() {
    s_logoWidth = s_logoHeight = 0;
}

void Layer_ProgramPicture(const LayerSetting *rect, const LayerRamRecord *rec, uint32_t base,
                          uint8_t mode) {
    const uint32_t sourceSize = mediaPackSize(rect->cropWidth, rect->cropHeight);
    // The slot's low two bits become bits 30 and 31 of the address, so slot 2 adds 0x80000000. The
    // base has to stay below 0x40000000 to leave these bits to the slot.
    writeLayer(*rec, REG_RAM_ADDRESS, base + (uint32_t(rec->slot & 3) << 30));
    writeLayer(*rec, REG_POSITION, mediaPackPosition(rect->posX, rect->posY));
    writeLayer(*rec, REG_SIZE, mediaPackSize(rect->width, rect->height));
    writeLayer(*rec, REG_SOURCE_POS, mediaPackPosition(rect->cropX, rect->cropY));
    writeLayer(*rec, REG_SOURCE_SIZE, sourceSize);
    writeLayer(*rec, REG_SOURCE_SIZE_WINDOW, sourceSize);
    printf("media pic posx=%d,posy=%d, hsize=%d,vsize=%d\r\n", rect->posX, rect->posY, rect->width,
           rect->height);
    // The rest runs only for a capture; other modes just show what the memory already holds.
    if (mode != MEDIA_PICTURE_CAPTURE) return;
    auto capture = [](uint8_t reg) { return FPGA_LayerReg(CAPTURE_LAYER, reg); };
    // The capture layer gets its size and target address before the start is written. The captured
    // size is the source rectangle's, so it matches what the layer above reads back.
    FPGA_WriteReg(capture(2), 0);
    FPGA_WriteReg(capture(3), sourceSize);
    FPGA_WriteReg(capture(21), 0);
    FPGA_WriteReg(capture(22), sourceSize);
    FPGA_WriteReg(capture(23), 0);
    FPGA_WriteReg(capture(24), sourceSize);
    FPGA_WriteReg(capture(30), base);
    FPGA_WriteReg(FPGA_REG_PICTURE_MEM, CAPTURE_START);
    // The capture runs for this long before it is stopped, and the caller is blocked meanwhile.
    Sys_DelayMs(CAPTURE_MS);
    FPGA_WriteReg(FPGA_REG_PICTURE_MEM, 0);
}

void mediaUploadPixels(const LayerRamRecord &rec, uint16_t width, uint16_t height,
                       const uint8_t *pixels) {
    const uint32_t rowBytes = uint32_t(width) * MEDIA_PIXEL_BYTES;
    // The row would not fit s_frame. The check stands before the lock is taken, so returning here
    // leaves nothing to unlock.
    if (width > MEDIA_MAX_WIDTH) return;
    Sys_LockDeviceAccess();
    for (uint32_t r = 0; r < height; r++) {
        FPGA_InitUploadFrame(reinterpret_cast<FpgaRamUploadFrame *>(s_frame), rec.slot,
                             rec.ramTarget, width, uint16_t(r));
        // Source rows are packed without gaps: at width 1920, row 2 starts at byte 2 * 5760 =
        // 11520. Unlike a file's last row, the last one here is sent without padding.
        memcpy(s_frame + sizeof(FpgaRamUploadFrame), pixels + r * rowBytes, rowBytes);
        FPGA_WriteBulk(s_frame, sizeof(FpgaRamUploadFrame) + rowBytes);
    }
    Sys_UnlockDeviceAccess();
}
