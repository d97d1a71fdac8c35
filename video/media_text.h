/*
 * The text plane of each bus: a one-bit-per-pixel bitmap (leftmost pixel
 * in bit 0) in a foreground colour over a background colour, which the
 * FPGA can scroll. Its bitmaps are TXT files without a header, sized by
 * their index: 4 is 640 x 51, 5 is 1024 x 100, any other 504 x 30.
 *
 * Every bitmap of a bus goes to the same memory (its copy's own), so a bus
 * shows a bitmap again without streaming it only when it is the one that
 * bus loaded last. The captions draw on the same planes and memory.
 * Main thread only.
 */
#pragma once

#include "video/media_store.h"

#include <cstdint>

/* TXT file `index` into the bus's text plane; upload 0: registers only.
 * The layer is left off. 1 / 0 (no file). */
int Media_LoadText(uint8_t bus, uint8_t index, uint8_t upload);
/* Per the on flag: the bitmap of the stored index streamed unless it is
 * the one the bus holds, then the layer faded in; off: faded out. */
int showText(uint8_t bus);
/* Load with upload, the layer per the on flag; a preview change in direct
 * mode is taken. */
int Media_ReloadText(uint8_t bus, uint8_t index);

/* Bit 0 of `on` counts. */
void Media_SetTextEnable(uint8_t bus, uint8_t on);
uint8_t Media_GetTextEnable(uint8_t bus);
uint8_t Media_GetTextIndex(uint8_t bus);
void Media_StoreTextIndex(uint8_t bus, uint8_t index);
void Media_SetTextX(uint8_t bus, int16_t x);
void Media_SetTextY(uint8_t bus, int16_t y);
int16_t Media_GetTextX(uint8_t bus);
int16_t Media_GetTextY(uint8_t bus);
/* Stored and reported only. */
void Media_SetTextAttribute(uint8_t bus, uint16_t value);
uint16_t Media_GetTextAttribute(uint8_t bus);

/* For the captions as well: the bus's text layer (22 or 18), its copy,
 * and its fade. */
uint8_t Media_GetTextLayer(uint8_t bus);
LayerRamRecord Media_GetTextRamRecord(uint8_t bus);
void Media_FadeTextLayer(uint8_t bus, uint8_t on);
/* A caption upload wrote into the bus's text memory: no TXT bitmap is held
 * there any more. */
void Media_TextMemoryOverwritten(uint8_t bus);

/* Width and height of TXT file `index`. */
uint16_t Media_TextWidth(uint8_t index);
uint16_t Media_TextHeight(uint8_t index);
