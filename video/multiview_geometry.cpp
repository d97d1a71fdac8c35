/*
 * Multiview positions (see multiview_geometry.h). The alternative layout
 * gives the bus tiles more height; the input tiles keep the four-per-row
 * rule in both, so in the alternative layout the fifth input's tile starts
 * at line 1080, below the picture, as it always has.
 */
#include "video/multiview_geometry.h"

// Turns a layout number into tile sizes, from which the tile, frame-box and label functions derive
// positions; the lone-picture rectangles need only a picture size and output format. Nothing is
// stored, and divisions drop the fraction. Zero initialisation leaves busOffset at 0, so the bus
// row starts at the top. The normal sizes fill the picture exactly: 2 x 960 or 4 x 480 across, 540
// + 2 x 270 down.
MultiviewGeometry Multiview_ComputeGeometry(uint8_t layout) {
    MultiviewGeometry g{};
    g.busWidth = 960;
    if (layout == MV_LAYOUT_ALTERNATIVE) {
        g.busHeight = 720;
        g.inputWidth = 384;
        g.inputHeight = 360;
    } else {
        g.busHeight = 540;
        g.inputWidth = 480;
        g.inputHeight = 270;
    }
    return g;
}

MultiviewGeometry Multiview_SingleGeometry() {
    MultiviewGeometry g{};
    g.busWidth = g.inputWidth = MV_PICTURE_WIDTH;
    g.busHeight = g.inputHeight = MV_PICTURE_HEIGHT;
    return g;
}

MvRect Multiview_InputTileRect(const MultiviewGeometry &g, uint8_t input) {
    MvRect r;
    // Remainder and quotient by 4 give column and row: in the normal layout input 4 lands at x 0,
    // y 540 + 270 = 810.
    r.x = (input % 4) * g.inputWidth;
    r.y = g.busHeight + (input / 4) * g.inputHeight;
    r.w = g.inputWidth;
    r.h = g.inputHeight;
    return r;
}

MvRect Multiview_BusTileRect(const MultiviewGeometry &g, uint8_t t, uint8_t outputFormat) {
    MvRect r{int32_t(t) * g.busWidth, g.busOffset, g.busWidth, g.busHeight};
    if (outputFormat == MV_PORTRAIT_FORMAT) {
        /* A portrait programme keeps its shape: a column as tall as the tile. */
        r.w = int32_t(g.busHeight) * 1080 / 1920;
        // The spare width is split evenly: a 540-line tile gives a 303-pixel column, at x 328 for
        // PVW and 1288 for PGM.
        r.x = int32_t(t) * g.busWidth + (g.busWidth - r.w) / 2;
    }
    return r;
}

MvRect Multiview_SingleInputRect(uint16_t w, uint16_t h) {
    if (w >= MV_PICTURE_WIDTH && h >= MV_PICTURE_HEIGHT)
        return MvRect{0, 0, MV_PICTURE_WIDTH, MV_PICTURE_HEIGHT};
    // Each side is limited on its own, with no scaling to keep the shape: 2560x720 becomes
    // 1920x720 at y 180.
    int32_t sw = w > MV_PICTURE_WIDTH ? int32_t(MV_PICTURE_WIDTH) : int32_t(w);
    int32_t sh = h > MV_PICTURE_HEIGHT ? int32_t(MV_PICTURE_HEIGHT) : int32_t(h);
    return MvRect{(MV_PICTURE_WIDTH - sw) / 2, (MV_PICTURE_HEIGHT - sh) / 2, sw, sh};
}

MvRect Multiview_SingleBusRect(uint16_t w, uint16_t h, uint8_t outputFormat) {
    // The source size plays no part here: 1080 * 1080 / 1920 gives 607, and (1920 - 607) / 2 gives
    // 656.
    if (outputFormat == MV_PORTRAIT_FORMAT) return MvRect{656, 0, 607, 1080};
    return Multiview_SingleInputRect(w, h);
}

// Boxes 0-1 and 2-3 are the outer and inner corners of two outlines 2 pixels thick; 4-7 are
// 20-pixel ticks centred across the second outline's left, right, top and bottom edges. On a
// 960x540 landscape tile a is 872, so that outline starts at x 44 and its left tick spans 34 to
// 54.
void Multiview_FrameBoxes(const MultiviewGeometry &g, uint8_t outputFormat,
                          MvBox boxes[MV_FRAME_BOXES]) {
    const int32_t W = g.busWidth, H = g.busHeight, o = g.busOffset;
    int32_t x0, y0, w, h, a, b;
    if (outputFormat == MV_PORTRAIT_FORMAT) {
        x0 = 0;
        y0 = o;
        w = W;
        h = H;
        // Taken from the portrait column, not the tile: 303 - 80 = 223 keeps the second outline 40
        // pixels inside the column.
        a = H * 1080 / 1920 - 80;
        b = H - 80;
    } else {
        x0 = 4;
        y0 = o + 4;
        w = W - 8;
        h = H - 8;
        a = W - 88;
        b = H - 88;
    }
    const int32_t cx = (W - a) / 2, cy = (H - b) / 2;
    const int32_t px = (W - a - 20) / 2, py = H / 2 + o;
    const int32_t vx = (W - 2) / 2, vy = (H - b - 20) / 2;
    boxes[0] = {x0, y0, x0 + w, y0 + h};
    boxes[1] = {x0 + 2, y0 + 2, x0 + w - 2, y0 + h - 2};
    boxes[2] = {cx, cy, cx + a, cy + b};
    boxes[3] = {cx + 2, cy + 2, cx + a - 2, cy + b - 2};
    boxes[4] = {px, py, px + 20, py + 2};
    boxes[5] = {px + a, py, px + a + 20, py + 2};
    boxes[6] = {vx, vy, vx + 2, vy + 20};
    boxes[7] = {vx, vy + b, vx + 2, vy + b + 20};
}

void Multiview_AnchorPos(const MultiviewGeometry &g, uint8_t v, uint32_t mainBoard, int32_t *x,
                         int32_t *y) {
    const int32_t iw = g.inputWidth, ih = g.inputHeight, bw = g.busWidth, bh = g.busHeight;
    const bool wide = iw > 320;
    // Must precede the general input case, which would also match v 4. The spot is the same as
    // anchor 9's.
    if (v == 4 && mainBoard == 1) {
        *x = wide ? iw + 150 : iw + 92;
        *y = wide ? bh + ih + 60 : bh + ih + 36;
    } else if (v <= 4) {
        *x = (v % 4) * iw + 5;
        *y = (v / 4) * ih + bh + 5;
    } else if (v <= 6) {
        *x = (v - 5) * bw + 5;
        *y = g.busOffset + 5;
    } else {
        // In the normal layout anchors 7 to 10 get x 850, 520, 630 and 740. The mask keeps larger
        // v inside the table.
        static const int32_t kColumn[4] = {3, 0, 1, 2}; /* v = 7..10 */
        int32_t k = kColumn[(v - 7) & 3];
        *x = wide ? k * 110 + iw + 40 : k * 82 + iw + 10;
        *y = wide ? bh + ih + 60 : bh + ih + 36;
    }
}

int32_t Multiview_InputLabelPos(const MultiviewGeometry &g, uint8_t layout, uint8_t column,
                                uint8_t wantY) {
    // Column 1 therefore yields the tile width itself.
    if (!wantY) return int32_t(column) * g.inputWidth;
    // The normal value is the bottom of the first input row, 810, whatever the column.
    return layout == MV_LAYOUT_ALTERNATIVE ? 1022 : g.busHeight + g.inputHeight;
}

int32_t Multiview_BusLabelPos(const MultiviewGeometry &g, uint8_t layout, uint8_t column,
                              uint8_t wantY) {
    if (!wantY) return int32_t(column) * g.busWidth;
    return layout == MV_LAYOUT_ALTERNATIVE ? g.busHeight - 34 : g.busHeight + g.busOffset;
}
