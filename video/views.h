/*
 * View presets: 36 stored preview buses ("view<n>.sav", n 0..35). Saving
 * stores the working view with the crop each input has now; recalling
 * loads a view into the working view (the preview) but keeps the current
 * audio, and gives each shown input back the crop it had, when its size
 * has not changed. A recall does not program the FPGA: the caller applies
 * the preview, or uses View_RecallAndApply.
 *
 * Beside the slots: a temporary copy of the last preview that was not
 * cleared, which the panel's temporary-view key brings back; a snapshot of
 * the programme bus in slot 30; and the view-cycle settings, which are only
 * stored and reported. Main thread only.
 */
#pragma once

#include <cstdint>

enum { VIEW_SNAPSHOT_SLOT = 30 };

/* n outside 0..35 is ignored. */
void View_Recall(uint8_t n);
/* 1 written, 0 not (n outside 0..35, or the file could not be written). */
int View_Save(uint8_t n);
int View_SaveCurrent();
/* Recall, then the preview applied; in direct mode also taken. */
void View_RecallAndApply(uint8_t n);

/* 1 when slot n holds no valid file (and for n outside 0..35). */
uint8_t View_IsEmpty(uint8_t n);
/* Bit k set when view 8g + k has a valid file (read from the files). */
uint8_t View_GetValidMask(uint8_t g);
/* The empty flags from the files (power-on). */
void View_ScanFiles();
/* Every slot empty, after the view files were removed. */
void View_MarkAllEmpty();

/* Power-on: the stored preview applied and taken to the programme. */
void View_RunStartupTakes();

/* The temporary view. */
void View_SaveTempView();
/* Only when a copy was saved; applied, and in direct mode taken. */
void View_RecallTempView();
/* The preview cleared: media planes off, no window shown. The copy stays. */
void View_ClearTempView();
/* 1 when the preview shows no window and no media plane. */
uint8_t View_IsPreviewCleared();

/* The programme bus as view 30, and back. 1 done, 0 not (the slot could
 * not be written / holds no valid view). */
int View_SaveProgramSnapshot();
int View_LoadProgramSnapshot();

/* Stored and reported; nothing runs a cycle from them. */
void View_SetCycleEnable(uint8_t on);
uint8_t View_GetCycleEnable();
void View_SetCyclePeriod(uint32_t seconds);
uint32_t View_GetCyclePeriod();

/* Back to the state of a fresh process (tests). */
void Views_ResetState();
