/*
 * Captions: a one-bit bitmap sent by a control peer, shown in a window on
 * a bus's text plane in a foreground colour over a background colour,
 * scrolling or still. Caption 0 lives on the preview's text plane and
 * caption 1 on the programme's; they take over the layers and memory that
 * show TXT files (media_text.h). Each caption has a 36-byte configuration
 * and a bitmap file, both under /usr/sddata/text.
 *
 * Indexes: 0 and 1, and 255 for both where an operation says so. A record
 * looked up with any other index is caption 0's; operations that would
 * change a caption or its registers ignore any other index, so that no
 * other unit's registers and no file named after a stray index are
 * touched. Main thread only.
 */
#pragma once

#include "video/media_store.h"

#include <cstddef>
#include <cstdint>

enum : uint8_t { CAPTION_COUNT = 2, CAPTION_BOTH = 255 };
enum : uint32_t { CAPTION_MAGIC = 0x20150327 };

/* The caption's configuration, also the bytes of its file. Colours are
 * red, green, blue and a flag byte. */
struct __attribute__((packed)) CaptionConfig {
    uint32_t capMagic;
    uint8_t capEnable;
    uint8_t scrollMode; /* 0 still, any other value scrolls */
    uint8_t scrollSpeed;
    uint8_t reserved7;
    uint16_t winWidth, winHeight, winX, winY;
    uint16_t bmpWidth, bmpHeight;
    uint16_t bmpX, bmpY; /* stored and saved only */
    uint8_t fgColor[4];
    uint8_t bgColor[4];
    uint8_t bothMarker; /* 255: last written for both captions */
    uint8_t reserved33[3];
};
static_assert(sizeof(CaptionConfig) == 36, "the configuration file is 36 bytes");
static_assert(offsetof(CaptionConfig, winWidth) == 8, "");
static_assert(offsetof(CaptionConfig, bmpWidth) == 16, "");
static_assert(offsetof(CaptionConfig, bmpX) == 20, "");
static_assert(offsetof(CaptionConfig, fgColor) == 24, "");
static_assert(offsetof(CaptionConfig, bgColor) == 28, "");
static_assert(offsetof(CaptionConfig, bothMarker) == 32, "");

/* The caption's record (any index above 1: caption 0's). The first call
 * of the run sets both records to their defaults. */
CaptionConfig *OSD_GetCaptionConfig(uint8_t caption);
/* The caption plane programmed from its record: off, or window, scroll,
 * colours and bitmap size, then faded in. */
void OSD_ApplyCaption(uint8_t caption);
/* Bit 0 of flags switches the caption (applied only when it changes);
 * the configuration is saved either way. 1, or 0 for an index above 1. */
int OSD_SetCaptionEnable(uint8_t caption, uint8_t flags);
/* 1 when caption 0 or 1 is on; 0 for any other index. */
int OSD_GetCaptionEnable(uint8_t caption);
void OSD_DisableCaption(uint8_t caption);
/* Caption or both: the mode and speed stored and their registers written. */
void OSD_SetCaptionScroll(uint8_t caption, uint8_t mode, uint8_t speed);
/* The file names always use slot 0: nothing to do. */
void OSD_SetCaptionSlot(uint8_t slot);
/* Caption or both: the marker set and the configuration file(s) saved.
 * 1 when every file was written. */
int OSD_SaveCaption(uint8_t caption);
/* Caption or both: the configuration file(s) loaded (defaults when a file
 * is missing, short or not a caption's) and applied, then the bitmap
 * file(s) shown again. */
void OSD_LoadCaption(uint8_t caption);
/* Caption or both: the bitmap file(s) streamed into FPGA memory again. */
void OSD_LoadCaptionBitmap(uint8_t caption);
/* Caption or both: the configuration files of slots 0-9 removed; the
 * bitmap files stay. */
void OSD_DeleteCaptionFiles(uint8_t caption);
/* Both records to their defaults, their files removed, both applied. */
void OSD_ResetCaptions();

/* Caption or both: a new, empty bitmap file, open for the rows that
 * follow. Rows for both captions go into both captions' files, so that
 * either one shows them again; no other file stays open meanwhile. */
void OSD_OpenCaptionBitmapFile(uint8_t caption);
/* Caption or both: `length` bytes of rows of `width` pixels, the first at
 * row `firstRow`, appended to the open bitmap file and streamed into the
 * caption plane(s). The file closes 3000 ms after the last call. x is not
 * used. */
void OSD_WriteBuffer(uint8_t caption, uint16_t x, uint16_t firstRow, uint16_t width, uint16_t rows,
                     const uint8_t *data, uint32_t length);
/* Service test: a built-in 504 x 30 bitmap scrolling green on red. */
void OSD_ShowCaptionTest(uint8_t caption);

/* ---- The host's layouts (long write and long read) ----
 * `data` holds the payload's n data bytes, its sum byte not counted. */

/* Long write of a configuration: p0 on; p1-p8 window width, height, x
 * (rounded down to a multiple of 4), y; p9-p16 the colours; from 19 bytes
 * p17 scroll mode, p18 speed; from 27 bytes p19-p26 bitmap width, height,
 * x, y. Any index above 1 is caption 0. The caption stored, or -1 (nothing
 * stored) for fewer than 17 bytes. The caller then applies it and shows
 * its bitmap again. */
int OSD_StoreCaptionFromHost(uint8_t caption, const uint8_t *data, uint32_t n);
enum : uint32_t { CAPTION_HOST_BYTES = 27 };
/* Long read of a configuration: the 27 bytes of the long write's layout,
 * unrounded. */
void OSD_ReadCaptionForHost(uint8_t caption, uint8_t out[CAPTION_HOST_BYTES]);
/* Long write of rows: p0-p1 x, p2-p3 first row, p4-p5 width in pixels,
 * p6-p7 rows, then the rows. Row 0 at x 0 starts a new bitmap file. 0
 * (nothing done) for fewer than 8 bytes or an index other than 0, 1, 255. */
int OSD_WriteCaptionRowsFromHost(uint8_t caption, const uint8_t *data, uint32_t n);

/* Back to the state of a fresh process (tests): records uninitialised,
 * the bitmap file closed. */
void Caption_ResetState();

/* ---- For the caption modules ---- */

/* "text/dat%x_%d.sav" of caption 0 or 1. */
void captionBitmapName(uint8_t caption, char out[FILE_PATH_MAX]);
/* The plane's memory as the last window set-up, file creation or reload
 * found it. */
const LayerRamRecord &captionRecord(uint8_t caption);
void captionRefreshRecord(uint8_t caption);
void captionCloseBitmapFile();
int captionValid(uint8_t caption);
int captionValidOrBoth(uint8_t caption);
