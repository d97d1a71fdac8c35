/*
 * Caption bitmaps: the rows a peer sends go into FPGA memory and into the
 * caption's bitmap file; a reload streams the file again; see caption.h.
 *
 * A row of B = (width + 7) / 8 bytes travels padded with zeros to whole
 * 63-byte bursts (P bytes), in one upload frame whose row length counts
 * P / 3, under the device lock so that HDMI chip service never runs in
 * the middle. The frame buffer is static and sized for the widest row the
 * FPGA takes; wider rows are not sent.
 *
 * Only rows that arrive from a peer are appended to the bitmap file, and
 * each call's rows reach the file at once, so that a reload in the file's
 * open time reads every row that arrived before it. A
 * reload and the test caption send their rows straight to the plane: had
 * they gone through the file, a reload within the file's open time would
 * have doubled its rows, or put one caption's rows into the other's file.
 */
#include "video/caption.h"

#include "core/file.h"
#include "core/fpga.h"
#include "core/sys.h"
#include "core/timer.h"
#include "video/media_text.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

enum : uint32_t {
    FRAME_BYTES = 4096,
    BURST = 63,
    WIDEST_ROW = (FRAME_BYTES - sizeof(FpgaRamUploadFrame)) / BURST * BURST, /* 4032 */
    CLOSE_AFTER_MS = 3000,
    TEST_WIDTH = 504,
    TEST_HEIGHT = 30,
    TEST_ROW = TEST_WIDTH / 8,
};

uint8_t s_frame[FRAME_BYTES];
uint8_t s_row[WIDEST_ROW];
FileHandle s_file[CAPTION_COUNT];
LayerRamRecord s_record[CAPTION_COUNT];
bool s_recordSet[CAPTION_COUNT];

/* The test bitmap: a two-pixel frame around slanted bars. */
constexpr std::array<uint8_t, TEST_ROW * TEST_HEIGHT> makeTestBitmap() {
    std::array<uint8_t, TEST_ROW * TEST_HEIGHT> bits{};
    for (uint32_t y = 0; y < TEST_HEIGHT; y++) {
        for (uint32_t x = 0; x < TEST_WIDTH; x++) {
            const bool frame = x < 2 || y < 2 || x >= TEST_WIDTH - 2 || y >= TEST_HEIGHT - 2;
            const bool bar = (x + y) % 24 < 8;
            if (frame || bar) bits[y * TEST_ROW + x / 8] |= uint8_t(1u << (x % 8));
        }
    }
    return bits;
}
constexpr std::array<uint8_t, TEST_ROW *TEST_HEIGHT> kTestBitmap = makeTestBitmap();

/* Rows k = 0 .. count - 1 of data (B bytes each) to rows first + k of the
 * caption's memory; a row past the data's end is not sent. The rows sent. */
uint32_t uploadCaptionRows(uint8_t caption, uint16_t first, uint16_t width, uint32_t count,
                           const uint8_t *data, uint32_t length) {
    const uint32_t b = (uint32_t(width) + 7) / 8, p = (b + BURST - 1) / BURST * BURST;
    if (b == 0 || b > WIDEST_ROW) return 0;
    const LayerRamRecord &rec = captionRecord(caption);
    uint8_t *row = s_frame + sizeof(FpgaRamUploadFrame);
    memset(row + b, 0, p - b);
    uint32_t sent = 0;
    for (; sent < count && (sent + 1) * b <= length; sent++) {
        FPGA_InitUploadFrame(reinterpret_cast<FpgaRamUploadFrame *>(s_frame), rec.slot,
                             rec.ramTarget, uint16_t(p / 3), uint16_t(first + sent));
        memcpy(row, data + sent * b, b);
        FPGA_WriteBulk(s_frame, sizeof(FpgaRamUploadFrame) + p);
    }
    if (sent) Media_TextMemoryOverwritten(caption);
    return sent;
}

void uploadLocked(uint8_t caption, uint16_t row, uint16_t width, const uint8_t *data,
                  uint32_t length) {
    Sys_LockDeviceAccess();
    uploadCaptionRows(caption, row, width, 1, data, length);
    Sys_UnlockDeviceAccess();
}

void appendToFiles(uint16_t first, const uint8_t *data, uint32_t length) {
    for (FileHandle &f : s_file) {
        if (!f.stream) continue;
        uint32_t written = 0;
        File_Write(&f, data, length, &written);
        if (written < length || fflush(f.stream) != 0) {
            printf("OSD_WriteBuffer file error, y=%d, len=%d, bw=%d\r\n", first, int(length),
                   int(written));
            captionCloseBitmapFile();
            return;
        }
    }
}

void closeTimer() {
    captionCloseBitmapFile();
}

void reloadCaptionBitmap(uint8_t caption) {
    const CaptionConfig &c = *OSD_GetCaptionConfig(caption);
    char name[FILE_PATH_MAX];
    captionBitmapName(caption, name);
    FileHandle f{};
    if (File_OpenData(&f, name, FILE_MODE_READ) != FILE_OK) {
        printf("open file %s fail\r\n", name);
        return;
    }
    const uint32_t b = (uint32_t(c.bmpWidth) + 7) / 8;
    if (b > sizeof s_row) {
        printf("buffer malloc = null\r\n");
        File_Close(&f);
        return;
    }
    captionRefreshRecord(caption);
    for (uint32_t r = 0; b && r < c.bmpHeight; r++) {
        uint32_t got = 0;
        File_Read(&f, s_row, b, &got);
        if (got != b) {
            printf("read file osd data fail, i=%d, width=%d, readSize=%d\r\n", int(r), int(b),
                   int(got));
            break;
        }
        uploadLocked(caption, uint16_t(r), c.bmpWidth, s_row, b);
    }
    File_Close(&f);
}

} // namespace

void captionBitmapName(uint8_t caption, char out[FILE_PATH_MAX]) {
    snprintf(out, FILE_PATH_MAX, "text/dat%x_%d.sav", caption, 0);
}

const LayerRamRecord &captionRecord(uint8_t caption) {
    caption = captionValid(caption) ? caption : 0;
    if (!s_recordSet[caption]) captionRefreshRecord(caption);
    return s_record[caption];
}

void captionRefreshRecord(uint8_t caption) {
    if (!captionValid(caption)) return;
    s_record[caption] = Media_GetTextRamRecord(caption);
    s_recordSet[caption] = true;
}

void captionCloseBitmapFile() {
    for (FileHandle &f : s_file) File_Close(&f);
    Timer_Cancel(closeTimer);
}

void OSD_OpenCaptionBitmapFile(uint8_t caption) {
    if (!captionValidOrBoth(caption)) return;
    captionCloseBitmapFile();
    File_MakeDirs(FILE_DATA_DIR "text/");
    for (uint8_t c = 0; c < CAPTION_COUNT; c++) {
        if (caption != CAPTION_BOTH && caption != c) continue;
        captionRefreshRecord(c);
        char name[FILE_PATH_MAX];
        captionBitmapName(c, name);
        File_RemoveData(name);
        if (File_OpenData(&s_file[c], name, FILE_MODE_CREATE_ALWAYS) != FILE_OK)
            printf("open file %s fail\r\n", name);
    }
}

void OSD_WriteBuffer(uint8_t caption, uint16_t, uint16_t firstRow, uint16_t width, uint16_t rows,
                     const uint8_t *data, uint32_t length) {
    if (!captionValidOrBoth(caption)) return;
    appendToFiles(firstRow, data, length);
    const uint32_t rowBytes = width / 8;
    uint32_t count = 1;
    if (rowBytes) count = length == uint32_t(rows) * rowBytes ? rows : length / rowBytes;
    if (count == 0) count = 1;

    Sys_LockDeviceAccess();
    for (uint8_t c = 0; c < CAPTION_COUNT; c++) {
        if (caption != CAPTION_BOTH && caption != c) continue;
        OSD_GetCaptionConfig(c)->bothMarker = caption == CAPTION_BOTH ? CAPTION_BOTH : 0;
        uploadCaptionRows(c, firstRow, width, count, data, length);
    }
    Sys_UnlockDeviceAccess();
    Timer_Start(closeTimer, CLOSE_AFTER_MS);
}

void OSD_LoadCaptionBitmap(uint8_t caption) {
    for (uint8_t c = 0; c < CAPTION_COUNT; c++)
        if (caption == CAPTION_BOTH || caption == c) reloadCaptionBitmap(c);
}

void OSD_ShowCaptionTest(uint8_t caption) {
    if (!captionValid(caption)) return;
    CaptionConfig &c = *OSD_GetCaptionConfig(caption);
    c.winWidth = c.bmpWidth = TEST_WIDTH;
    c.winHeight = c.bmpHeight = TEST_HEIGHT;
    c.winX = c.winY = 100;
    c.bmpX = c.bmpY = 0;
    c.scrollMode = 1;
    c.scrollSpeed = 10;
    const uint8_t green[4] = {0, 255, 0, 255}, red[4] = {255, 0, 0, 255};
    memcpy(c.fgColor, green, 4);
    memcpy(c.bgColor, red, 4);
    c.bothMarker = 0;
    c.capEnable = 1;
    OSD_ApplyCaption(caption);
    printf("test buffer size = %d\r\n", int(TEST_ROW));
    for (uint32_t r = 0; r < TEST_HEIGHT; r++) {
        memcpy(s_row, kTestBitmap.data() + r * TEST_ROW, TEST_ROW);
        uploadLocked(caption, uint16_t(r), TEST_WIDTH, s_row, TEST_ROW);
    }
}
