/*
 * The engine's forwarders; see engine_hooks.h. Each is a test for a double
 * and a call, so the engine code reads as if it called the module itself.
 */
#include "video/engine_hooks.h"

#include "core/notify.h"
#include "audio/audio_mix.h"
#include "core/settings.h"
#include "video/input_detect.h"
#include "video/multiview.h"
#include "video/output_format.h"
#include "video/pvw_pgm.h"
#include "video/take.h"

// Routes the engine's outward calls through one static table of function pointers, which starts
// zeroed and so holds no doubles. Each forwarder tests just its own entry at the moment of the
// call, so a partly filled table diverts some calls and leaves the others as they were. An empty
// entry leads either to the real function or, where there is no fallback, to nothing or a 0.
static EngineHooks s_hooks;

// Replaces the whole table and merges nothing: an entry left null in the new table drops the
// double that an earlier one had set.
void EngineHooks_Install(const EngineHooks *hooks) {
    s_hooks = hooks ? *hooks : EngineHooks{};
}

// The unqualified name is the global function and the one behind s_hooks is the double. Both must
// keep the same signature, so a change to one means changing the table, the forwarder and its
// declaration too.
uint16_t hook_Input_GetWidth(uint8_t input) {
    return s_hooks.Input_GetWidth ? s_hooks.Input_GetWidth(input) : Input_GetWidth(input);
}
uint16_t hook_Input_GetHeight(uint8_t input) {
    return s_hooks.Input_GetHeight ? s_hooks.Input_GetHeight(input) : Input_GetHeight(input);
}
uint8_t hook_Input_GetFormat(uint8_t input) {
    return s_hooks.Input_GetFormat ? s_hooks.Input_GetFormat(input) : Input_GetFormat(input);
}
uint8_t hook_getInputFormatClass(uint8_t input) {
    return s_hooks.getInputFormatClass ? s_hooks.getInputFormatClass(input)
                                       : getInputFormatClass(input);
}
// Without a double the call is dropped silently, as with the three clip and index calls that
// follow.
void hook_Media_ClipBackground(uint8_t bus, uint8_t arg) {
    if (s_hooks.Media_ClipBackground) s_hooks.Media_ClipBackground(bus, arg);
}
void hook_Media_CopyBackgroundClip() {
    if (s_hooks.Media_CopyBackgroundClip) s_hooks.Media_CopyBackgroundClip();
}
void hook_Media_SwapBackgroundClip() {
    if (s_hooks.Media_SwapBackgroundClip) s_hooks.Media_SwapBackgroundClip();
}
void hook_Media_SwapLoadedIndexes() {
    if (s_hooks.Media_SwapLoadedIndexes) s_hooks.Media_SwapLoadedIndexes();
}
uint8_t hook_Media_GetEnable(uint8_t bus, uint8_t kind) {
    return s_hooks.Media_GetEnable ? s_hooks.Media_GetEnable(bus, kind) : 0;
}
// Callers must set x, y, w and h beforehand, since without a double they read back whatever they
// held.
void hook_Media_GetPlacement(uint8_t bus, uint8_t kind, int16_t *x, int16_t *y, uint16_t *w,
                             uint16_t *h) {
    if (s_hooks.Media_GetPlacement) s_hooks.Media_GetPlacement(bus, kind, x, y, w, h);
}
void hook_Media_SetPosition(uint8_t bus, uint8_t kind, int16_t x, int16_t y) {
    if (s_hooks.Media_SetPosition) s_hooks.Media_SetPosition(bus, kind, x, y);
}
/* The take engine is built: without a double these are its own calls. */
int hook_applyPreview(uint8_t refreshMedia) {
    return s_hooks.applyPreview ? s_hooks.applyPreview(refreshMedia) : applyPreview(refreshMedia);
}
int hook_Live_Take(uint8_t type) {
    return s_hooks.Live_Take ? s_hooks.Live_Take(type) : Live_Take(type);
}
int hook_Live_QuickTake(uint8_t type) {
    return s_hooks.Live_QuickTake ? s_hooks.Live_QuickTake(type) : Live_QuickTake(type);
}
// Unlike the take calls above, this one has no fallback, so the code goes nowhere unless a double
// is installed.
void hook_Live_SetPipMode(uint8_t code) {
    if (s_hooks.Live_SetPipMode) s_hooks.Live_SetPipMode(code);
}
void hook_View_StoreToUserSetting() {
    if (s_hooks.View_StoreToUserSetting)
        s_hooks.View_StoreToUserSetting();
    else
        View_StoreToUserSetting();
}
void hook_Live_UpdateSourceBorders() {
    if (s_hooks.Live_UpdateSourceBorders)
        s_hooks.Live_UpdateSourceBorders();
    else
        Live_UpdateSourceBorders();
}
void hook_Audio_SetDirty() {
    if (s_hooks.Audio_SetDirty)
        s_hooks.Audio_SetDirty();
    else
        Audio_SetDirty();
}
// The five byte arguments share one type, so the compiler would not catch two of them passed in
// the wrong order.
void hook_notifyLocal(uint32_t dest, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6) {
    /* The control answers are built: without a double, the real one. */
    if (s_hooks.notifyLocal)
        s_hooks.notifyLocal(dest, b2, b3, b4, b5, b6);
    else
        notifyLocal(dest, b2, b3, b4, b5, b6);
}
