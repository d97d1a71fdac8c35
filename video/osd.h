/*
 * Drawing into the FPGA's overlay windows: the 16 windows of one-bit
 * pixels that the multiview picture carries over its tiles. Text is drawn
 * with the built-in fonts into one shared drawing buffer and uploaded to a
 * window's data port as 32-bit words, every row padded to whole words.
 * The labels, titles and status overlays (osd_labels.h, osd_status.h) are
 * built on this; the centred timer and the rotated title here are service
 * tests of the same machinery.
 *
 * Windows are numbered 1 to 16; any other number is ignored, since it
 * would address registers that belong to something else. Main thread only.
 */
#pragma once

#include "core/fpga_osd.h"

#include <cstdint>

enum {
    OSD_WINDOW_FIRST = 1,
    OSD_WINDOW_LAST = 16,
    OSD_WIN_PVW_TITLE = 6, /* window 6 + bus */
    OSD_WIN_REC_BANNER = 11,
    OSD_WIN_ON_AIR_BANNER = 12,
    OSD_WIN_AUDIO_LABELS = 13, /* window 13 + group */
    OSD_WIN_REC_TIME = 15,
    OSD_WIN_STREAM_TIME = 16,
    OSD_LEVEL = 128,        /* every window this module draws */
    OSD_GLOBAL_LEVEL = 160, /* written by the labels refresh */
    OSD_BUFFER_BYTES = 1024,
    OSD_MAX_TEXT = 15,        /* titles and times are cut to this */
    OSD_LARGE_CELL_ROWS = 24, /* a 16 x 24 character in the drawing buffer */
    OSD_SMALL_CELL_ROWS = 20, /* an 8 x 16 character with its blank rows */
};

/* Global overlay level (FPGA register 11). */
void OSD_SetGlobalLevel(uint8_t level);

/* Sets the window's load bit and sends rows x rowBytes bytes as words:
 * each row padded with zero bytes to a multiple of 4, word k = bytes 4k to
 * 4k + 3 little-endian. The caller clears the load bit when the bitmap is
 * complete. */
void OSD_UploadBitmap(uint8_t window, const uint8_t *bitmap, uint16_t rowBytes, uint16_t rows);
/* The same with every row padded to paddedRowBytes (rounded up to a
 * multiple of 4), so that lines of different widths share one window. */
void OSD_UploadBitmapPadded(uint8_t window, const uint8_t *bitmap, uint16_t rowBytes, uint16_t rows,
                            uint16_t paddedRowBytes);

/* Character c at byte x of a bitmap whose rows are stride bytes. 16 x 24:
 * two bytes by 24 rows, rows 0-1 blank, then glyph rows 0-21. 8 x 16: one
 * byte by 20 rows, rows 0-1 and 18-19 blank. */
void OSD_DrawGlyph16x24(uint8_t *bitmap, uint16_t x, uint16_t stride, uint8_t c);
void OSD_DrawGlyph8x16(uint8_t *bitmap, uint16_t x, uint16_t stride, uint8_t c);

/* Quarter turn: source pixel (x, y) of a rowBytes x rows bitmap goes to
 * column y, row 8 x rowBytes - 1 - x of the destination, whose rows are
 * rows / 8 bytes (rounded up). Only the destination bits of the turned
 * pixels change. */
void rotateBitmap90(const uint8_t *src, uint8_t *dst, uint16_t rowBytes, uint16_t rows);

void OSD_SetWindowColor(uint8_t window, uint8_t colour);

/* "%03d:%02d:%02d" centred on the output in any window; off: hidden. */
void OSD_ShowTimer(uint8_t on, uint8_t window, uint16_t hours, uint8_t minutes, uint8_t seconds);
/* Service test: the timer 001:20:39 in window 1, then colour 1 on window
 * number value. */
void OSD_ShowTestTimer(uint8_t value);
/* Service test: text turned a quarter, in window 6. */
void OSD_ShowRotatedTitle(const char *text);

/* ---- For the overlay modules ---- */

/* Clears the shared drawing buffer and draws the first n characters of
 * text with the 16 x 24 font (2n bytes by 24 rows) or the 8 x 16 font
 * (n bytes by 20 rows). Null when they would not fit the buffer. */
uint8_t *osdDrawText16x24(const char *text, uint16_t n);
uint8_t *osdDrawText8x16(const char *text, uint16_t n);
/* Show off, rectangle, load on: the start of every full redraw. */
void osdOpenWindow(uint8_t window, int16_t x, int16_t y, uint16_t w, uint16_t h);
/* Load off, show on. */
void osdCloseWindow(uint8_t window);
/* A time "%03d:%02d:%02d" (cut to 15) at y, centred on x0 + span / 2; the
 * show bit is left alone and set at the end only when it is off. */
void osdDrawTime(uint8_t window, int32_t x0, int32_t span, int32_t y, uint16_t hours,
                 uint8_t minutes, uint8_t seconds);
int osdValidWindow(uint8_t window);
