/*
 * The board's state that every floor may ask: the power state, the board
 * versions read from GPIO, the busy flag and panel activity, the factory
 * reset, and the global device lock. The start-up, the main loop and the
 * power-on sequence that drive it are on the top floor (app/).
 */
#pragma once

#include <cstdint>

enum : uint8_t { SYS_POWER_OFF = 0, SYS_POWER_ON = 1 };

void Sys_PowerOff();
int Sys_IsPowerOn();
int Sys_IsPowerOnFor(uint32_t ms);
/* For the power-on sequence (app/power_on.h): the state once it has run,
 * and the tick it ended at (0: none). */
void Sys_SetPowerState(uint8_t state);
void Sys_SetPowerOnTime(uint32_t tick);

/* The factory reset itself re-applies the output format, so it lives with
 * the video engine (video/factory_reset.h); it notes here that it ran. */
void Sys_SetFactoryResetDone();
int Sys_IsFactoryResetDone();

void Sys_SetBusy(uint32_t flag);
uint32_t Sys_IsBusy();

void Sys_MarkActivity();
int Sys_IsIdleFor(uint32_t ms);
/* 1 while the last panel activity is under 2000 ms old; otherwise clears the
 * busy flag and gives 0. */
int Sys_IsUserActive();

void checkBoardVersion();
void SetMainBoardVersion(uint32_t v);
uint32_t GetMainBoardVersion();
void checkAudioBoardVersion();
void SetAudioBoardVersion(uint32_t v);
uint32_t GetAudioBoardVersion();

void Sys_LockDeviceAccess();
void Sys_UnlockDeviceAccess();

/* Back to the state of a fresh process (tests). */
void Sys_ResetState();
