/*
 * The settings autosave: UserSetting is written to save0.sav some time
 * after it changed, never while the operator works the front panel, so a
 * burst of changes costs one write. It starts 15000 ms after power-on and
 * then looks once per UserPref autosavePeriod (ms; 0 switches it off) of
 * panel idleness.
 *
 * Main thread only.
 */
#pragma once

#include <cstdint>

enum : uint8_t {
    AUTOSAVE_WAIT_POWER = 0,
    AUTOSAVE_WAIT_START = 1,
    AUTOSAVE_RUNNING = 2,
};

enum { AUTOSAVE_START_DELAY_MS = 15000 };

/* One step; a periodic task of every main-loop turn. */
void Sys_AutoSave();
uint8_t AutoSave_GetState();

/* Back to the start-up state (tests). */
void AutoSave_ResetState();
