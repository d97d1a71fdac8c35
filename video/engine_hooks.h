/*
 * The window and layout engine's calls into input detection, the media
 * planes, the take engine, the PIP entry, the view image, the multiview
 * borders, the audio mix and the loopback notifications go through these
 * forwarders (each hook_X stands for the call X), so that the engine's tests
 * can put doubles in their place. With no double installed a forwarder makes
 * the real call; the calls whose modules are not built yet (the media planes,
 * the PIP entry) answer "nothing there": the plane off. As those modules
 * arrive their forwarders make the real call too.
 */
#pragma once

#include <cstdint>

struct EngineHooks {
    /* input detection */
    uint16_t (*Input_GetWidth)(uint8_t input);
    uint16_t (*Input_GetHeight)(uint8_t input);
    uint8_t (*Input_GetFormat)(uint8_t input);
    uint8_t (*getInputFormatClass)(uint8_t input);
    /* media planes; kind is a MediaKind (0 logo, 1 still, 2 background, 3 text) */
    void (*Media_ClipBackground)(uint8_t bus, uint8_t arg);
    void (*Media_CopyBackgroundClip)();
    void (*Media_SwapBackgroundClip)();
    void (*Media_SwapLoadedIndexes)();
    uint8_t (*Media_GetEnable)(uint8_t bus, uint8_t kind);
    void (*Media_GetPlacement)(uint8_t bus, uint8_t kind, int16_t *x, int16_t *y, uint16_t *w,
                               uint16_t *h);
    void (*Media_SetPosition)(uint8_t bus, uint8_t kind, int16_t x, int16_t y);
    /* take engine */
    int (*applyPreview)(uint8_t refreshMedia);
    int (*Live_Take)(uint8_t type);
    int (*Live_QuickTake)(uint8_t type);
    /* PIP entry */
    void (*Live_SetPipMode)(uint8_t code);
    /* view image, multiview, audio, notifications */
    void (*View_StoreToUserSetting)();
    void (*Live_UpdateSourceBorders)();
    void (*Audio_SetDirty)();
    void (*notifyLocal)(uint32_t dest, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6);
};

/* Null clears every entry (start-up). The table is copied. */
void EngineHooks_Install(const EngineHooks *hooks);

uint16_t hook_Input_GetWidth(uint8_t input);
uint16_t hook_Input_GetHeight(uint8_t input);
uint8_t hook_Input_GetFormat(uint8_t input);
uint8_t hook_getInputFormatClass(uint8_t input);
void hook_Media_ClipBackground(uint8_t bus, uint8_t arg);
void hook_Media_CopyBackgroundClip();
void hook_Media_SwapBackgroundClip();
void hook_Media_SwapLoadedIndexes();
uint8_t hook_Media_GetEnable(uint8_t bus, uint8_t kind);
/* Leaves the outputs alone without the hook. */
void hook_Media_GetPlacement(uint8_t bus, uint8_t kind, int16_t *x, int16_t *y, uint16_t *w,
                             uint16_t *h);
void hook_Media_SetPosition(uint8_t bus, uint8_t kind, int16_t x, int16_t y);
int hook_applyPreview(uint8_t refreshMedia);
int hook_Live_Take(uint8_t type);
int hook_Live_QuickTake(uint8_t type);
void hook_Live_SetPipMode(uint8_t code);
void hook_View_StoreToUserSetting();
void hook_Live_UpdateSourceBorders();
void hook_Audio_SetDirty();
void hook_notifyLocal(uint32_t dest, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6);
