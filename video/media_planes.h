/*
 * The logo, still and background planes of each bus (bus 0 the preview,
 * bus 1 the programme): showing a plane per its on flag, selecting and
 * reloading a picture file by index, the on flags, indexes and positions,
 * and the picture files themselves (which exist, delete, mark, create).
 *
 * A plane shown again whose picture is already in FPGA memory is only
 * reprogrammed, not streamed. In direct mode (preview mode 0) what is set
 * on the preview goes to the programme too. A file index above 8 has no
 * place in memory: every operation that would load, mark, delete or
 * create it refuses it before anything changes. The loaders and the layer
 * programming are media_picture.h, the background clip media_background.h.
 * Main thread only.
 */
#pragma once

#include <cstdint>

/* Load per the bus's on flag: when on, registers only when the picture is
 * in memory, else with upload, and the on flag takes the result; when off
 * the layer goes off. 1 when off. */
int showLogo(uint8_t bus, uint8_t index);
int showStill(uint8_t bus, uint8_t index);
int showBackground(uint8_t bus, uint8_t index);

/* Show with a new index; a preview change in direct mode is taken. */
int Media_SelectLogo(uint8_t bus, uint8_t index);
int Media_SelectStill(uint8_t bus, uint8_t index);
int Media_SelectBackground(uint8_t bus, uint8_t index);

/* Load again with upload; a bus showing the same index follows from the
 * same upload. */
int Media_ReloadLogo(uint8_t bus, uint8_t index);
int Media_ReloadStill(uint8_t bus, uint8_t index);
int Media_ReloadBackground(uint8_t bus, uint8_t index);
/* The still on both buses from one upload. */
int Media_ReloadStillBoth(uint8_t bus, uint8_t index);

/* Bit 0 of `on` counts. */
void Media_SetLogoEnable(uint8_t bus, uint8_t on);
void Media_SetStillEnable(uint8_t bus, uint8_t on);
void Media_SetBackgroundEnable(uint8_t bus, uint8_t on);
uint8_t Media_GetLogoEnable(uint8_t bus);
uint8_t Media_GetStillEnable(uint8_t bus);
uint8_t Media_GetBackgroundEnable(uint8_t bus);

uint8_t Media_GetLogoIndex(uint8_t bus);
uint8_t Media_GetStillIndex(uint8_t bus);
uint8_t Media_GetBackgroundIndex(uint8_t bus);
/* Stored without loading. */
void Media_StoreLogoIndex(uint8_t bus, uint8_t index);
void Media_StoreStillIndex(uint8_t bus, uint8_t index);
void Media_StoreBackgroundIndex(uint8_t bus, uint8_t index);

int16_t Media_GetLogoX(uint8_t bus);
int16_t Media_GetLogoY(uint8_t bus);
int16_t Media_GetStillX(uint8_t bus);
int16_t Media_GetStillY(uint8_t bus);
int16_t Media_GetBackgroundX(uint8_t bus);
int16_t Media_GetBackgroundY(uint8_t bus);
/* Stored and written to the layer; background positions re-clip. */
void Media_SetLogoX(uint8_t bus, int16_t x);
void Media_SetLogoY(uint8_t bus, int16_t y);
void Media_SetStillX(uint8_t bus, int16_t x);
void Media_SetStillY(uint8_t bus, int16_t y);
void Media_SetBackgroundX(uint8_t bus, int16_t x);
void Media_SetBackgroundY(uint8_t bus, int16_t y);

/* The file of the bus's current index is present (key LEDs). */
uint8_t Media_LogoFileExists(uint8_t bus);
uint8_t Media_StillFileExists(uint8_t bus);
uint8_t Media_BackgroundFileExists(uint8_t bus);
/* File n removed and its presence bit cleared. */
void Media_DeleteLogoFile(uint8_t n);
void Media_DeleteStillFile(uint8_t n);
void Media_DeleteBackgroundFile(uint8_t n);
/* File n marked present. */
void Media_MarkLogoFile(uint8_t n);
void Media_MarkStillFile(uint8_t n);
void Media_MarkBackgroundFile(uint8_t n);
/* The logo file of index n created (or truncated) empty, for other
 * software to fill. 1 / 0. */
int Media_CreateLogoFile(uint8_t n);

/* Bus 0's index shown on bus 0 again, and in direct mode on bus 1 too. */
void Media_RefreshLogo();
void Media_RefreshStill();
void Media_RefreshBackground();

/* The layer switched: logo and still fade; the background switches at
 * once and, when on, is clipped again. */
void Media_FadeLogoLayer(uint8_t bus, uint8_t on);
void Media_FadeStillLayer(uint8_t bus, uint8_t on);
void Media_SetBackgroundLayer(uint8_t bus, uint8_t on);

/* Loaded indexes of both buses none, nothing in memory, the files scanned
 * again. */
void resetLogoState();
void resetStillState();
void resetBgState();
