/*
 * Where things sit in the 1920x1080 multiview picture: the tile sizes of
 * the two layouts, the rectangle of each tile, the single-source view, the
 * frame-line boxes of the preview tile and the label anchors. Pure
 * arithmetic, kept apart from the register traffic so that every position
 * the multiview programs can be checked on its own.
 */
#pragma once

#include <cstdint>

enum {
    MV_PICTURE_WIDTH = 1920,
    MV_PICTURE_HEIGHT = 1080,
    MV_TILE_PVW = 5, /* tile numbers: 0..4 the inputs, 5 PVW, 6 PGM */
    MV_TILE_PGM = 6,
    MV_TILE_LAST = 6,
    MV_LAYOUT_NORMAL = 0,
    MV_LAYOUT_ALTERNATIVE = 1,
    MV_FRAME_BOXES = 8,
    MV_ANCHOR_LAST = 10,
    MV_PORTRAIT_FORMAT = 70, /* 1080x1920 output */
};

struct MultiviewGeometry {
    uint16_t busWidth, busHeight;     /* PVW and PGM tiles */
    uint16_t inputWidth, inputHeight; /* the five input tiles */
    uint16_t busOffset;               /* vertical offset of the bus row */
    uint16_t secondOffset;
};

struct MvRect {
    int32_t x, y, w, h;
};

/* Any layout other than 1 is the normal one. */
MultiviewGeometry Multiview_ComputeGeometry(uint8_t layout);
/* The single-source view's sizes: every tile the whole picture. */
MultiviewGeometry Multiview_SingleGeometry();

/* Input tile 0..4: four to a row below the bus tiles. */
MvRect Multiview_InputTileRect(const MultiviewGeometry &g, uint8_t input);
/* Bus tile t (0 PVW, 1 PGM); a portrait output is narrowed and centred. */
MvRect Multiview_BusTileRect(const MultiviewGeometry &g, uint8_t t, uint8_t outputFormat);
/* A w x h picture alone: full picture from 1920x1080 up, else at its own
 * size (limited to the picture) centred. A portrait bus keeps its fixed
 * column. */
MvRect Multiview_SingleInputRect(uint16_t w, uint16_t h);
MvRect Multiview_SingleBusRect(uint16_t w, uint16_t h, uint8_t outputFormat);

/* Box k of the frame lines: corners as the FPGA takes them. */
struct MvBox {
    int32_t x1, y1, x2, y2;
};
void Multiview_FrameBoxes(const MultiviewGeometry &g, uint8_t outputFormat,
                          MvBox boxes[MV_FRAME_BOXES]);

/* Anchor v (0..10) of the on-screen labels; mainBoard is the main-board
 * version (version 1 places the fifth input's label its own way). */
void Multiview_AnchorPos(const MultiviewGeometry &g, uint8_t v, uint32_t mainBoard, int32_t *x,
                         int32_t *y);
int32_t Multiview_InputLabelPos(const MultiviewGeometry &g, uint8_t layout, uint8_t column,
                                uint8_t wantY);
int32_t Multiview_BusLabelPos(const MultiviewGeometry &g, uint8_t layout, uint8_t column,
                              uint8_t wantY);
