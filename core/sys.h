/*
 * The spine of mixcore: start-up, power state and the power-on sequence,
 * the board versions read from GPIO, the busy flag and panel activity, the
 * periodic tasks of each main-loop turn, and the global device lock.
 */
#pragma once

#include <cstdint>

void Sys_Init();
/* One turn of the main loop (main runs it for ever). */
void Sys_MainLoopTurn();

void Sys_PowerOn();
void Sys_PowerOff();
int Sys_IsPowerOn();
int Sys_IsPowerOnFor(uint32_t ms);
void Sys_StartPowerOn();
void PowerOnSetup();

void Sys_FactoryReset();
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

void Sys_PeriodicTasks();
/* The fifth input's receiver plug state machine starts over. */
void Sys_ReplugInput5();

void Sys_LockDeviceAccess();
void Sys_UnlockDeviceAccess();

/* Back to the state of a fresh process (tests). */
void Sys_ResetState();
/* The power state as a power-on finishing now leaves it, without running
 * the sequence (a test board whose devices are already up). */
void Sys_MarkPoweredOn();
