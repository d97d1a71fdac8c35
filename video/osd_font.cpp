/*
 * Glyph lookup over the generated font tables (see osd_font.h).
 */
#include "video/osd_font.h"

// Maps a code to one index shared by three glyph tables: 'A' (65) reads entry 33, and codes
// outside 32 to 126 read entry 0.
static unsigned glyphIndex(uint8_t c) {
    return c >= FONT_FIRST_CODE && c <= FONT_LAST_CODE ? unsigned(c - FONT_FIRST_CODE) : 0u;
}

const uint16_t *Font_GetGlyph16x24(uint8_t c) {
    return Font_Data16x24[glyphIndex(c)];
}

const uint16_t *Font_GetGlyph16x24Bold(uint8_t c) {
    return Font_Data16x24Bold[glyphIndex(c)];
}

const uint8_t *Font_GetGlyph8x16(uint8_t c) {
    return Font_Data8x16[glyphIndex(c)];
}
