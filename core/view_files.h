/*
 * The 36 stored views: "view0.sav" to "view35.sav", each a ViewSetting
 * image judged by its marker at 812. They are read into and written from
 * the view file buffer (GetViewBuffer); a view that cannot be read falls
 * back to the working view (the current view) or to one built from the
 * program windows.
 */
#pragma once

#include <cstdint>

/* 1 loaded into the view buffer; 0 when it could not be read (one retry),
 * and the buffer holds the fallback. */
int LoadViewSetting(int n);
/* 1 loaded, 0 not (one retry, no fallback). */
int TryLoadViewSetting(int n);
/* Marker set, then the buffer to "view<n>.sav" (crash-safe). 1 / 0. */
int SaveViewSetting(int n);
/* Clears the buffer's marker and removes every view file. */
void DeleteAllViewSettings();
/* 1 when view n cannot be loaded (or n is outside 0..35), else 0. Leaves
 * what it read in the view buffer. */
int IsViewSettingEmpty(int n);
/* Bit k set when view 8g + k is present. */
uint8_t GetViewSettingMask(int g);
/* The fallback for a view other than the current one: the working view
 * with the program windows and with the media planes and keys off. */
void BuildDefaultViewBuffer();
