/*
 * The multiview monitor: the five inputs and the two buses as tiles of one
 * 1920x1080 picture (FPGA layers 1-5 the inputs, 6 PVW, 7 PGM), borders
 * that mark what is on preview and on programme, frame lines on the
 * preview tile, two overlay frames and the anchors of the on-screen
 * labels; or a single source over the whole picture.
 *
 * Tile numbers: 0..4 the inputs, 5 PVW, 6 PGM (page = tile + 1). Numbers
 * above 6 have no tile and are ignored. Main thread only.
 */
#pragma once

#include "video/multiview_geometry.h"

#include <cstdint>

/* The geometry of the stored layout, logged. */
void Multiview_UpdateGeometry();
MultiviewGeometry Multiview_GetGeometry();

void Multiview_SetTile(uint8_t v);
void Multiview_RefreshTile(uint8_t v);
void Multiview_SetSingleTile(uint8_t v);
void Multiview_SetLabelAnchor(uint8_t v); /* 0..10 */

void Multiview_DrawFrameLines(uint8_t on);
/* The stored switch of the preview tile's frame lines, drawn or cleared. */
void Multiview_SetFrameLinesOn(uint8_t on);
uint8_t Multiview_GetFrameLinesOn();
void Multiview_SetOverlayFrames(uint8_t on);

void Multiview_RefreshAll();
/* Power-on: every tile off, memory bases, full refresh. */
void Multiview_Init();
/* After the layout flag changed. */
void Multiview_ApplyLayout(uint8_t any);
uint8_t Multiview_GetLayout();

void Multiview_SetBusTilesOn(uint8_t on);
/* The bus tiles come back after an output format change has settled. */
void Multiview_ShowBusTiles();
void Multiview_HideBusTiles();

/* all: every tile its grid memory base; else tile v's. */
void Multiview_SetTileRamBase(uint8_t v, uint8_t all);

/* mode non-zero: source (0..6) alone over the picture; 0: back to the grid. */
void Multiview_SetSingleView(uint8_t mode, uint8_t source);
uint8_t Multiview_GetSingleViewMode();
uint8_t Multiview_GetSingleViewSource();

/* Label positions for the overlay labels. */
int32_t Multiview_GetInputLabelPos(uint8_t column, uint8_t wantY);
int32_t Multiview_GetBusLabelPos(uint8_t column, uint8_t wantY);

/* Borders of the tiles after every take, apply, source or selection change. */
void Live_UpdateSourceBorders();

/* Grid view again (tests). */
void Multiview_ResetState();
