/*
 * PIP-mode switching and the selected layer; see pip_mode.h.
 *
 * Applying a mode re-programs the preview layers, which takes long enough
 * for a panel burst to arrive meanwhile; the busy flag has the serial
 * receiver drop it rather than queue key presses behind a half-applied
 * layout. A free layout (18) whose rectangles happen to match a preset is
 * stored as that preset, so the preset keys and LEDs recognise it.
 */
#include "video/pip_mode.h"

#include "core/settings.h"
#include "core/sys.h"
#include "video/layout.h"
#include "video/multiview.h"
#include "video/windows.h"

#include <cstdio>

void Live_SetPipMode(uint8_t code) {
    Sys_SetBusy(1);
    printf("-----start Live_SetPipMode =0x%x\r\n", code);
    MixSetting *mix = &GetViewSetting()->pvwMix;
    mix->pipMode = code;
    applyPipMode(code);
    if (code == PIP_BOTH) {
        mix->pipMode = checkLayerPipMode(PIP_BOTH);
        printf("-----checkLayerPipMode =0x%x\r\n", mix->pipMode);
    }
    Live_SetCurPipMode(mix->pipMode);
    Sys_SetBusy(0);
    printf("-----finish Live_SetPipMode =0x%x\r\n", code);
}

uint8_t Live_GetPvwPipMode() {
    return GetViewSetting()->pvwMix.pipMode;
}

uint8_t Live_GetPgmPipMode() {
    return GetUserSetting()->pgmMix.pipMode;
}

uint8_t Live_GetSelectedLayer() {
    return GetViewSetting()->selectedLayer;
}

void Live_SetSelectedLayer(uint8_t id) {
    GetViewSetting()->selectedLayer = id;
    Live_UpdateSourceBorders();
}

static uint8_t layerId(uint8_t bus, uint8_t pvwId) {
    return bus == BUS_PVW ? pvwId : uint8_t(pvwId + SEL_PGM_OFFSET);
}

uint8_t Live_GetBackgroundLayerId(uint8_t bus) {
    return layerId(bus, SEL_BACKGROUND);
}
uint8_t Live_GetLogoLayerId(uint8_t bus) {
    return layerId(bus, SEL_LOGO);
}
uint8_t Live_GetStillLayerId(uint8_t bus) {
    return layerId(bus, SEL_STILL);
}
uint8_t Live_GetTextLayerId(uint8_t bus) {
    return layerId(bus, SEL_TEXT);
}
