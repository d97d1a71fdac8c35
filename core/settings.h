/*
 * The settings store: the in-memory records every other module reads and
 * writes in place, their start-up load with validation and fallback to
 * defaults, and their saves to the data directory.
 *
 * Record files and what happens when one fails its check at start-up (a
 * file shorter than its record fails it too):
 *   save0.sav          markers at 0 and 3012, two reads -> defaults, written back
 *   UserPref.sav       identifier at 0, one read        -> defaults, written back
 *   DevInfo.sav        identifier and check word        -> defaults, not written
 *   KeyLedSetting.sav  markers at 0 and 340, two reads  -> factory table, written back
 * The view files are in view_files.h, the factory defaults of UserSetting
 * in user_defaults.h.
 *
 * Main thread only; the buffers have no lock. The one exception is the
 * HDMI/DVI byte of each output, which the HDMI stack reads from its
 * service thread.
 */
#pragma once

#include "core/records.h"

#include <cstdint>

/* Zero-fills the buffers the first time (start-up). */
void AllocSettingBuffers();

UserSetting *GetUserSetting();
/* The last saved image; the autosave compares against it. Refreshed from
 * UserSetting first when it holds no record yet. */
UserSetting *GetUserSettingBackup();
/* The working preview bus; taken from userView first when its marker is
 * not set. */
ViewSetting *GetViewSetting();
/* Working ViewSetting := the userView image, marker set. */
void ResetViewSetting();
/* The staging buffer of the view files. */
ViewSetting *GetViewBuffer();
UserPref *GetUserPref();
uint8_t GetUserPrefOption();
DevInfo *GetDevInfo();
KeyLedSetting *GetKeyLedSetting();
/* Active size of output 0. */
uint16_t GetOutputWidth();
uint16_t GetOutputHeight();

/* Working ViewSetting -> userView (whole, or only its audio block). */
void View_StoreToUserSetting();
void View_StoreAudioToUserSetting();
/* Window i (0..5; any other i reads window 0) of the programme or the
 * preview bus. */
LayerSetting *Live_GetPgmWindow(int i);
LayerSetting *Live_GetPvwWindow(int i);

/* HDMI (1) or DVI (0) of output o; any o but 1 reads output 0's. Safe from
 * any thread. The store ignores outputs other than 0 and 1; the video
 * engine's Output_SetHdmiMode also restarts the transmitter. */
uint8_t Output_GetHdmiMode(int o);
void Output_StoreHdmiMode(int o, uint8_t mode);

/* Start-up: buffers, UserPref, DevInfo, save0.sav, KeyLedSetting, in order. */
void LoadAllSettings();

void LoadUserSetting(int n);
/* Writes "save<n>.sav"; the backup takes the image only when the write
 * succeeded, so a failed save is retried by the autosave. 1 / 0. */
int SaveUserSetting(int n);
/* "save %s", then the whole record to "save<n>.sav". 1 / 0. */
int WriteUserSettingFile(int n);

void LoadUserPref();
int SaveUserPref(); /* 1 ok, 0 failure */
/* Factory values; the MAC address and the spare bytes are kept. */
void ResetUserPref();

void LoadDevInfo();
void ResetDevInfo();

void LoadKeyLedSetting();
int SaveKeyLedSetting(); /* 1 / 0 */
void ResetKeyLedSetting();

/* The service test file test_0.txt in the data directory. */
int WriteTestFile(const uint8_t *buf, uint32_t length);                     /* 1 / 0 */
uint32_t ReadTestFile(uint8_t *buf, uint32_t length);                       /* bytes read */
int WriteTestFileRange(const uint8_t *buf, uint32_t offset, uint32_t size); /* 1 / 0 */

/* Back to the start-up state (tests). */
void Settings_ResetState();
