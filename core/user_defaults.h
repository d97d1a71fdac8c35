/*
 * The factory defaults of UserSetting. Each step writes only the fields it
 * names, over whatever the record holds: zeros after a fresh start, a
 * damaged file's bytes after a failed load, the running values during a
 * factory reset. Every byte no step names keeps its value, so spare bytes
 * and fields such as customKind or the output colours survive a reset.
 *
 * None of these write the file; their callers do.
 */
#pragma once

#include <cstdint>

/* The whole record, then the working ViewSetting taken from it. */
void SetDefaultUserSetting();

/* Steps of SetDefaultUserSetting, also used on their own. Indexes outside
 * their range are ignored. */
void SetDefaultInputFormat(int input, uint8_t format);   /* input < 5 */
void SetDefaultOutputSetting(int k, uint8_t format);     /* k < 5 */
void SetDefaultLayerSetting(int window, uint8_t source); /* window < 6, source < 16 */
void SetDefaultInputPicture(int input);                  /* input < 5 */
void SetDefaultInputColor(int input);                    /* input < 5 */
void SetDefaultInputExtra(int input);                    /* input < 5 */
void SetDefaultAudioSetting();
void SetDefaultVfaSetting();
void SetDefaultUserView();
void SetDefaultTitles();

/* Run at the end of SetDefaultAudioSetting: the Bluetooth module's restore,
 * which gives the module the default name. Installed at start-up by the
 * floor that drives the module; null (the start) runs nothing. */
using DefaultAudioHook = void (*)();
void SetDefaultAudioHook(DefaultAudioHook fn);
