/*
 * Video formats by index: the getters over the format table, the custom
 * output timing (index 124), the lookups that turn a measured input timing
 * into an index, and the class tests other modules ask.
 *
 * Index 125 (follows the input) reads as row 0; 126, 127 and 128-255 read
 * as the 1024x768 at 60 Hz row, except for their names. Index 124 reads the
 * custom timing record and the custom words stored in UserSetting.
 *
 * The lookups and the table getters read only constant data and may be
 * called from the HDMI service thread; the custom timing is main thread.
 */
#pragma once

#include "core/records.h"
#include "core/format_table.h"

#include <cstddef>
#include <cstdint>

/* Width in the low half, height in the high half. */
uint32_t Format_GetSize(uint8_t f);
uint16_t Format_GetWidth(uint8_t f);
uint16_t Format_GetHeight(uint8_t f); /* frame height for interlaced rows */
uint16_t Format_GetFieldHeight(uint8_t f);
uint16_t Format_GetHTotal(uint8_t f);
uint16_t Format_GetVTotal(uint8_t f);
uint16_t Format_GetHStart(uint8_t f);
uint16_t Format_GetVStart(uint8_t f);
uint16_t Format_GetHSyncWidth(uint8_t f);
uint16_t Format_GetVSyncWidth(uint8_t f);
uint8_t Format_GetHSyncPolarity(uint8_t f); /* 1 negative */
uint8_t Format_GetVSyncPolarity(uint8_t f); /* 1 negative */
uint8_t Format_GetSyncFlags(uint8_t f);
uint8_t Format_GetRate(uint8_t f);
uint32_t Format_GetPixelClock(uint8_t f);
uint32_t Format_GetSizeIndex(uint8_t f);
/* The display name. The custom format's "C:<w>x<h>x<rate>" goes into buf
 * when one is given, else into a static buffer (main thread). */
const char *Format_GetName(uint8_t f, char *buf = nullptr, size_t len = 0);

/* The format an output that follows the input resolves to. */
uint8_t Format_CurrentInputFormat();

/* The custom format words (stored in UserSetting). */
void Format_SetCustomWidth(uint32_t w);
void Format_SetCustomHeight(uint32_t h);
void Format_SetCustomRate(uint32_t r);
uint16_t Format_GetCustomWidth();
uint16_t Format_GetCustomHeight();
uint8_t Format_GetCustomRate();
/* Reduced-blanking timing for W x H at R Hz into the custom timing record,
 * and the three words stored. 0 refused (nothing changed): W, H or R out
 * of 320..4096, 240..2160, 1..240, vertical blanking under 4 lines, or a
 * pixel clock above 180 MHz. */
int Format_BuildCustomTiming(int32_t width, int32_t height, int32_t rate);
/* The custom timing record; its host bytes and rate are set by callers. */
VideoFormatRecord *Format_GetCustomTiming();
/* Fills the width, totals, starts and sync widths of a record from format f;
 * the format byte, sync flags, height, rate and host bytes differ between
 * input and output records and are the caller's. */
void Format_FillTiming(VideoFormatRecord *r, uint8_t f);

/* Measured input timing -> index: 127 when any value is 0, else the first
 * row within 1 in size and 4 in rate and totals, else an interlaced centre,
 * else 126. */
uint8_t Format_FindByTiming(uint32_t width, uint32_t height, uint32_t hTotal, uint32_t vTotal,
                            uint32_t rate);
uint8_t matchInterlacedTiming(uint32_t width, uint32_t fieldLines, uint32_t hTotal, uint32_t vTotal,
                              uint32_t rate);
/* The first row of exactly that size, else 126. */
uint8_t Format_FindBySize(uint32_t width, uint32_t height);
/* The first row of exactly that size with a rate within 4, else 126. */
uint8_t Format_FindBySizeAndRate(uint32_t width, uint32_t height, uint32_t rate);

int Format_IsInterlaced(uint8_t f);
int Format_IsSdInterlaced(uint8_t f);
int Format_IsUhd(uint8_t f);
int Format_Is3840x2160(uint8_t f);
int Format_Is4096x2160(uint8_t f);
int Format_Is2160Class(uint8_t f);
int Format_IsWide1080Class(uint8_t f);
int Format_IsLargeClass(uint8_t f);
/* A 960- or 1024-wide 2160-line row -> the full-width row of its rate;
 * any other index unchanged. */
uint8_t Format_MapToFullUhd(uint8_t f);

/* Clears the custom timing record (start-up state for tests). */
void Format_ResetState();
