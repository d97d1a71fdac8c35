/*
 * The overlays' built-in fonts and banners: read-only one-bit tables, bit 0
 * of each byte (or of each u16 row) the leftmost pixel. The glyphs cover
 * the printable ASCII codes 32-126; any other code draws as a blank, so a
 * stray byte in a stored title can never index past a table.
 *
 * The tables are data generated once from a freely licensed bitmap font
 * (fonts/osd_font_data.cpp, tools/osd_fontgen.cpp); the build needs no font.
 */
#pragma once

#include <cstdint>

enum {
    FONT_FIRST_CODE = 32,
    FONT_LAST_CODE = 126,
    FONT_GLYPHS = FONT_LAST_CODE - FONT_FIRST_CODE + 1,
    FONT_LARGE_ROWS = 24, /* 16 pixels wide: one u16 per row */
    FONT_SMALL_ROWS = 16, /* 8 pixels wide: one byte per row */
    OSD_BANNER_WIDTH = 160,
    OSD_BANNER_HEIGHT = 36,
    OSD_BANNER_ROW_BYTES = OSD_BANNER_WIDTH / 8,
    OSD_BANNER_BYTES = OSD_BANNER_ROW_BYTES * OSD_BANNER_HEIGHT,
};

/* 24 rows of the glyph of c. */
const uint16_t *Font_GetGlyph16x24(uint8_t c);
const uint16_t *Font_GetGlyph16x24Bold(uint8_t c);
/* 16 rows of the glyph of c. */
const uint8_t *Font_GetGlyph8x16(uint8_t c);

/* The generated tables. */
extern const uint16_t Font_Data16x24[FONT_GLYPHS][FONT_LARGE_ROWS];
extern const uint16_t Font_Data16x24Bold[FONT_GLYPHS][FONT_LARGE_ROWS];
extern const uint8_t Font_Data8x16[FONT_GLYPHS][FONT_SMALL_ROWS];
/* 160 x 36 banners, 20 bytes a row, top row first. */
extern const uint8_t OSD_RecBannerBitmap[OSD_BANNER_BYTES];
extern const uint8_t OSD_OnAirBannerBitmap[OSD_BANNER_BYTES];
