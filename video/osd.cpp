/*
 * Overlay drawing and upload (see osd.h).
 *
 * The FPGA reads a window's bitmap as whole 32-bit words per row, so every
 * row is padded to a multiple of 4 bytes on its way out. The padding is
 * produced word by word from the source rows rather than in a padded copy:
 * the words on the wire are the same, and no bitmap size can overrun a
 * copy buffer. Everything drawn goes through one static drawing buffer of
 * 1024 bytes, which bounds what a window can hold: a 20-character label
 * name (40 bytes by 24 rows) is the widest thing the overlays draw.
 */
#include "video/osd.h"

#include "core/fpga.h"
#include "core/fpga_regs.h"
#include "core/settings.h"
#include "video/osd_font.h"

#include <cstdio>
#include <cstring>

static uint8_t s_draw[OSD_BUFFER_BYTES];

int osdValidWindow(uint8_t window) {
    return window >= OSD_WINDOW_FIRST && window <= OSD_WINDOW_LAST;
}

void OSD_SetGlobalLevel(uint8_t level) {
    FPGA_WriteReg(FPGA_REG_OSD_LEVEL, level);
}

static uint16_t roundUp4(uint32_t n) {
    return uint16_t((n + 3) & ~3u);
}

static void sendRows(uint8_t window, const uint8_t *bitmap, uint16_t rowBytes, uint16_t rows,
                     uint16_t padded) {
    if (!osdValidWindow(window) || !bitmap) return;
    FPGA_OsdWinSetLoad(window, 1);
    for (uint16_t r = 0; r < rows; r++) {
        const uint8_t *row = bitmap + size_t(r) * rowBytes;
        for (uint16_t j = 0; j < padded; j += 4) {
            uint32_t word = 0;
            for (uint16_t b = 0; b < 4; b++)
                if (j + b < rowBytes) word |= uint32_t(row[j + b]) << (8 * b);
            FPGA_OsdWinWriteData(window, word);
        }
    }
}

void OSD_UploadBitmap(uint8_t window, const uint8_t *bitmap, uint16_t rowBytes, uint16_t rows) {
    sendRows(window, bitmap, rowBytes, rows, roundUp4(rowBytes));
}

void OSD_UploadBitmapPadded(uint8_t window, const uint8_t *bitmap, uint16_t rowBytes, uint16_t rows,
                            uint16_t paddedRowBytes) {
    /* A padded width below the rows' own would cut pixels off. */
    const uint16_t width = paddedRowBytes > rowBytes ? paddedRowBytes : rowBytes;
    sendRows(window, bitmap, rowBytes, rows, roundUp4(width));
}

void OSD_DrawGlyph16x24(uint8_t *bitmap, uint16_t x, uint16_t stride, uint8_t c) {
    const uint16_t *glyph = Font_GetGlyph16x24(c);
    for (int r = 0; r < OSD_LARGE_CELL_ROWS; r++) {
        /* Two blank rows above; the glyph's last two rows are not drawn. */
        const uint16_t bits = r < 2 ? 0 : glyph[r - 2];
        uint8_t *p = bitmap + size_t(r) * stride + x;
        p[0] = uint8_t(bits);
        p[1] = uint8_t(bits >> 8);
    }
}

void OSD_DrawGlyph8x16(uint8_t *bitmap, uint16_t x, uint16_t stride, uint8_t c) {
    const uint8_t *glyph = Font_GetGlyph8x16(c);
    for (int r = 0; r < OSD_SMALL_CELL_ROWS; r++)
        bitmap[size_t(r) * stride + x] = r >= 2 && r < 2 + FONT_SMALL_ROWS ? glyph[r - 2] : 0;
}

uint8_t *osdDrawText16x24(const char *text, uint16_t n) {
    const uint16_t stride = uint16_t(2 * n);
    if (size_t(stride) * OSD_LARGE_CELL_ROWS > sizeof s_draw) return nullptr;
    memset(s_draw, 0, sizeof s_draw);
    for (uint16_t i = 0; i < n; i++)
        OSD_DrawGlyph16x24(s_draw, uint16_t(2 * i), stride, uint8_t(text[i]));
    return s_draw;
}

uint8_t *osdDrawText8x16(const char *text, uint16_t n) {
    if (size_t(n) * OSD_SMALL_CELL_ROWS > sizeof s_draw) return nullptr;
    memset(s_draw, 0, sizeof s_draw);
    for (uint16_t i = 0; i < n; i++) OSD_DrawGlyph8x16(s_draw, i, n, uint8_t(text[i]));
    return s_draw;
}

void rotateBitmap90(const uint8_t *src, uint8_t *dst, uint16_t rowBytes, uint16_t rows) {
    /* Whole bytes per destination row: a height that is no multiple of 8
     * must not spill its last pixels into the next row. */
    const uint32_t width = 8u * rowBytes, dstStride = (rows + 7u) / 8u;
    for (uint32_t y = 0; y < rows; y++) {
        for (uint32_t x = 0; x < width; x++) {
            const int on = src[y * rowBytes + x / 8] >> (x % 8) & 1;
            uint8_t *d = &dst[(width - 1 - x) * dstStride + y / 8];
            const uint8_t bit = uint8_t(1u << (y % 8));
            *d = on ? uint8_t(*d | bit) : uint8_t(*d & ~bit);
        }
    }
}

void osdOpenWindow(uint8_t window, int16_t x, int16_t y, uint16_t w, uint16_t h) {
    FPGA_OsdWinSetEnable(window, 0);
    const FpgaOsdRect rect = {x, y, w, h};
    FPGA_OsdWinSetRect(window, &rect);
    FPGA_OsdWinSetLoad(window, 1);
}

void osdCloseWindow(uint8_t window) {
    FPGA_OsdWinSetLoad(window, 0);
    FPGA_OsdWinSetEnable(window, 1);
}

void OSD_SetWindowColor(uint8_t window, uint8_t colour) {
    if (osdValidWindow(window)) FPGA_OsdWinSetColor(window, colour);
}

void osdDrawTime(uint8_t window, int32_t x0, int32_t span, int32_t y, uint16_t hours,
                 uint8_t minutes, uint8_t seconds) {
    if (!osdValidWindow(window)) return;
    char text[OSD_MAX_TEXT + 1];
    snprintf(text, sizeof text, "%03d:%02d:%02d", hours, minutes, seconds);
    const uint16_t n = uint16_t(strlen(text));
    const uint8_t *bitmap = osdDrawText16x24(text, n);
    const FpgaOsdRect rect = {int16_t(x0 + (span - 16 * n) / 2), int16_t(y), uint16_t(16 * n),
                              OSD_LARGE_CELL_ROWS};
    /* Redrawn in place every second: hiding it first would flicker. */
    FPGA_OsdWinSetRect(window, &rect);
    FPGA_OsdWinSetLoad(window, 1);
    FPGA_OsdWinSetLevel(window, OSD_LEVEL);
    OSD_UploadBitmap(window, bitmap, uint16_t(2 * n), OSD_LARGE_CELL_ROWS);
    FPGA_OsdWinSetLoad(window, 0);
    if (!FPGA_OsdWinGetEnable(window)) FPGA_OsdWinSetEnable(window, 1);
}

void OSD_ShowTimer(uint8_t on, uint8_t window, uint16_t hours, uint8_t minutes, uint8_t seconds) {
    if (!osdValidWindow(window)) return;
    if (!on) {
        FPGA_OsdWinSetEnable(window, 0);
        return;
    }
    osdDrawTime(window, 0, GetOutputWidth(), (int32_t(GetOutputHeight()) - OSD_LARGE_CELL_ROWS) / 2,
                hours, minutes, seconds);
}

void OSD_ShowTestTimer(uint8_t value) {
    OSD_ShowTimer(value, 1, 1, 20, 39);
    OSD_SetWindowColor(value, 1);
}

void OSD_ShowRotatedTitle(const char *text) {
    const uint16_t n = uint16_t(strnlen(text, OSD_MAX_TEXT));
    const uint16_t rowBytes = uint16_t(2 * n), turnedRowBytes = OSD_LARGE_CELL_ROWS / 8;
    const uint16_t turnedRows = uint16_t(16 * n);
    static uint8_t turned[OSD_BUFFER_BYTES];
    memset(turned, 0, sizeof turned);
    rotateBitmap90(osdDrawText16x24(text, n), turned, rowBytes, OSD_LARGE_CELL_ROWS);
    printf("width=%d,height=%d,width_r=%d,height_r=%d,\r\n", 16 * n, OSD_LARGE_CELL_ROWS,
           OSD_LARGE_CELL_ROWS, turnedRows);
    const uint8_t window = OSD_WIN_PVW_TITLE;
    osdOpenWindow(window, int16_t((GetOutputWidth() / 2 - OSD_LARGE_CELL_ROWS) / 2),
                  int16_t(GetOutputHeight() / 2 - 200), OSD_LARGE_CELL_ROWS, turnedRows);
    FPGA_OsdWinSetLevel(window, OSD_LEVEL);
    OSD_UploadBitmap(window, turned, turnedRowBytes, turnedRows);
    osdCloseWindow(window);
}
