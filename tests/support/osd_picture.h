/*
 * Overlay pictures for tests: what a label window should show, built from
 * the font tables alone by the layout rules of the labels (a name line of
 * 16 x 24 characters, two blank rows above each, over an optional format
 * line of 8 x 16 characters in 20-row cells), and a PBM reader, so a
 * window's pixels can be compared with the text it should show. Header
 * only: the end-to-end tests use it without mixcore's library.
 */
#pragma once

#include "video/osd_font.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct OsdPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> px; /* row-major, 0 or 1 */

    OsdPicture() = default;
    OsdPicture(int w, int h) : width(w), height(h), px(size_t(w) * size_t(h)) {}
    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && px[size_t(y) * size_t(width) + x];
    }
    void Set(int x, int y) {
        if (x >= 0 && y >= 0 && x < width && y < height) px[size_t(y) * size_t(width) + x] = 1;
    }
    bool operator==(const OsdPicture &o) const {
        return width == o.width && height == o.height && px == o.px;
    }
    /* '#' for a set pixel, one line per row: readable in a failure message. */
    std::string Ascii() const {
        std::string s = std::to_string(width) + " x " + std::to_string(height) + "\n";
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < width; x++) s += At(x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    }
};

/* Text in the 16 x 24 font at row top: rows 0-1 of each cell blank, then
 * glyph rows 0-21. */
inline void OsdDrawLarge(OsdPicture *p, const std::string &text, int top) {
    for (size_t i = 0; i < text.size(); i++) {
        const uint16_t *g = Font_GetGlyph16x24(uint8_t(text[i]));
        for (int r = 0; r < 22; r++)
            for (int b = 0; b < 16; b++)
                if (g[r] >> b & 1) p->Set(int(16 * i) + b, top + 2 + r);
    }
}

/* Text in the 8 x 16 font at row top: rows 0-1 blank, then glyph rows 0-15. */
inline void OsdDrawSmall(OsdPicture *p, const std::string &text, int top) {
    for (size_t i = 0; i < text.size(); i++) {
        const uint8_t *g = Font_GetGlyph8x16(uint8_t(text[i]));
        for (int r = 0; r < 16; r++)
            for (int b = 0; b < 8; b++)
                if (g[r] >> b & 1) p->Set(int(8 * i) + b, top + 2 + r);
    }
}

/* One line in the large font: titles, times, one-line labels. */
inline OsdPicture OsdExpectLine(const std::string &text) {
    OsdPicture p(int(16 * text.size()), 24);
    OsdDrawLarge(&p, text, 0);
    return p;
}

/* A two-line input label: as wide as the wider line, 44 rows. */
inline OsdPicture OsdExpectLabel(const std::string &name, const std::string &format) {
    const size_t rowBytes = std::max(2 * name.size(), format.size());
    OsdPicture p(int(8 * rowBytes), 44);
    OsdDrawLarge(&p, name, 0);
    OsdDrawSmall(&p, format, 24);
    return p;
}

/* A one-bit picture of rowBytes x rows, bit 0 of each byte leftmost. */
inline OsdPicture OsdFromBitmap(const uint8_t *bits, int rowBytes, int rows) {
    OsdPicture p(8 * rowBytes, rows);
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < 8 * rowBytes; x++)
            if (bits[y * rowBytes + x / 8] >> (x % 8) & 1) p.Set(x, y);
    return p;
}

/* A binary (P4) PBM; an empty picture when it is not one. */
inline OsdPicture OsdFromPbm(const std::string &file) {
    int w = 0, h = 0, consumed = 0;
    if (sscanf(file.c_str(), "P4 %d %d%n", &w, &h, &consumed) != 2 || w < 0 || h < 0)
        return OsdPicture();
    const size_t start = size_t(consumed) + 1, stride = (size_t(w) + 7) / 8;
    if (file.size() < start + stride * size_t(h)) return OsdPicture();
    OsdPicture p(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (uint8_t(file[start + size_t(y) * stride + size_t(x) / 8]) & (0x80 >> (x % 8)))
                p.Set(x, y);
    return p;
}
