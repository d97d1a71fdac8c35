/*
 * Bus windows into mixing layers; see windows.h.
 *
 * A window's source byte reaches us from host writes and view files as it
 * was sent, so a source outside the five inputs is treated as an input
 * without signal: validation switches the window off, and no per-input
 * record (size, format, remembered crop) is read or written for it.
 */
#include "video/windows.h"

#include "audio/audio_mix.h"
#include "core/notify.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "video/layers.h"
#include "video/layout.h"
#include "video/media.h"
#include "video/pip_mode.h"

#include <cstdio>

// Carries window records of the preview and programme buses into the FPGA's mixing layers. An
// update re-reads the ping-pong bit, validates the record against its input, then sets crosspoint,
// geometry and on/off state on the layer that the mirror names. The helpers that map a window to a
// layer rely on that mirror, so a caller has to refresh it with Live_ReadPingPong first. Crops
// also flow back: an applied edit lands in the input's picture record, from which later
// validations reload it. The records are shared and edited in place, since Live_GetBus hands out
// pointers and not copies.
BusState Live_GetBus(uint8_t bus) {
    if (bus == BUS_PVW) {
        ViewSetting *v = GetViewSetting();
        return BusState{v->pvwLayer, &v->pvwMix};
    }
    UserSetting *u = GetUserSetting();
    return BusState{u->pgmLayer, &u->pgmMix};
}

// w is used as an index unchecked, so callers must keep it within the bus's six windows.
static LayerSetting *pvwWindow(uint8_t w) {
    return &GetViewSetting()->pvwLayer[w];
}
static LayerSetting *pgmWindow(uint8_t w) {
    return &GetUserSetting()->pgmLayer[w];
}

uint8_t Live_GetPvwSource(uint8_t w) {
    return pvwWindow(w)->source;
}
uint8_t Live_GetPgmSource(uint8_t w) {
    return pgmWindow(w)->source;
}
uint8_t Live_GetPvwWindowOn(uint8_t w) {
    return pvwWindow(w)->on;
}
uint8_t Live_GetPgmWindowOn(uint8_t w) {
    return pgmWindow(w)->on;
}

int setPvwLayerOnOff(uint8_t w, uint8_t on, uint8_t fade) {
    return Layer_SetMixLayerOnOff(Layer_PvwFieldFromMirror(w), on, fade);
}

int setPgmLayerOnOff(uint8_t w, uint8_t on, uint8_t fade) {
    return Layer_SetMixLayerOnOff(Layer_PgmFieldFromMirror(w), on, fade);
}

int setFpgaLayerOnOff_PST(uint8_t w, uint8_t on, uint8_t fade) {
    Live_ReadPingPong();
    if (!on) Media_ClipBackground(BUS_PVW, 0);
    int res = setPvwLayerOnOff(w, on, fade);
    printf("setFpgaLayerOnOff_PST window[%d]=%d,res=%d\r\n", w, on, res);
    return res;
}

int setFpgaLayerOnOff_PGM(uint8_t w, uint8_t on, uint8_t fade) {
    Live_ReadPingPong();
    if (!on) Media_ClipBackground(BUS_PGM, 0);
    return setPgmLayerOnOff(w, on, fade);
}

void setPvwLayerInput(uint8_t w, uint8_t input) {
    uint8_t field = Layer_PvwFieldFromMirror(w);
    if (Layer_GetMixInput(field) != input) Layer_SetMixInput(field, input);
}

void setPgmLayerInput(uint8_t w, uint8_t input, uint8_t fade) {
    uint8_t field = Layer_PgmFieldFromMirror(w);
    // Leaving early keeps a layer that already shows this input from blinking off. After a real
    // change the layer is left off, and the caller has to switch it on again, as updatePgmWindow
    // does.
    if (Layer_GetMixInput(field) == input) return;
    Layer_SetMixLayerOnOff(field, 0, fade);
    Layer_SetMixInput(field, input);
}

void setPvwLayerCtrlBit1(uint8_t w, uint8_t on) {
    Layer_SetCtrlBit1(Layer_PvwLayerFromMirror(w), on);
}
void setPgmLayerCtrlBit1(uint8_t w, uint8_t on) {
    Layer_SetCtrlBit1(Layer_PgmLayerFromMirror(w), on);
}

void programPvwLayer(uint8_t w) {
    Layer_ProgramWindow(Layer_PvwLayerFromMirror(w), pvwWindow(w));
}
void programPgmLayer(uint8_t w) {
    Layer_ProgramWindow(Layer_PgmLayerFromMirror(w), pgmWindow(w));
}

void Live_SetPvwWindowOn(uint8_t w, uint8_t on, uint8_t fade) {
    // Only bit 0 counts: 3 switches on, 2 switches off.
    on &= 1;
    pvwWindow(w)->on = on;
    View_StoreToUserSetting();
    setFpgaLayerOnOff_PST(w, on, fade);
    Audio_SetDirty();
}

static void setCrop(LayerSetting *window, int16_t x, int16_t y, uint16_t w, uint16_t h) {
    window->cropX = x;
    window->cropY = y;
    window->cropWidth = w;
    window->cropHeight = h;
}

void validateWindow(LayerSetting *window, uint8_t keepCrop) {
    uint8_t src = window->source;
    // With keepCrop set the window's own crop stays, but it still has to pass the fit test below.
    if (!keepCrop && src < INPUT_COUNT) {
        const InputPictureRecord *pic = &GetUserSetting()->inputPicture[src];
        setCrop(window, static_cast<int16_t>(pic->crop[0]), static_cast<int16_t>(pic->crop[1]),
                pic->crop[2], pic->crop[3]);
    }
    uint16_t inW = Layer_InputWidth(src), inH = Layer_InputHeight(src);
    if (inW && inH) {
        // One axis that does not fit resets both. On a 1920x1080 input, cropX 1000 with width 1000
        // reaches 2000, so the crop becomes 0, 0, 1920, 1080, and the height test then passes. The
        // sums are done in int, so they cannot wrap at 16 bits.
        if (window->cropX + window->cropWidth > inW) setCrop(window, 0, 0, inW, inH);
        if (window->cropY + window->cropHeight > inH) setCrop(window, 0, 0, inW, inH);
    }
    // Validation only ever clears the flag; a returning signal does not switch the window on again
    // here.
    if (!inW || !inH) window->on = 0;
}

void updatePvwWindow(uint8_t w, uint8_t keepCrop) {
    Live_ReadPingPong();
    LayerSetting *window = pvwWindow(w);
    validateWindow(window, keepCrop);
    if (window->on) {
        // Control bit 1 stays set while input, geometry and on state change, and for 60 ms after.
        // The delay blocks the caller, so updating two shown windows takes at least 120 ms.
        setPvwLayerCtrlBit1(w, 1);
        setPvwLayerInput(w, window->source);
        programPvwLayer(w);
        setPvwLayerOnOff(w, 1, 0);
        Sys_DelayMs(60);
        setPvwLayerCtrlBit1(w, 0);
    } else {
        setFpgaLayerOnOff_PST(w, 0, 0);
    }
    Layer_ClearWindowBorders(w);
    Audio_SetDirty();
}

void updatePgmWindow(uint8_t w, uint8_t keepCrop) {
    Live_ReadPingPong();
    LayerSetting *window = pgmWindow(w);
    validateWindow(window, keepCrop);
    if (window->on) {
        setPgmLayerCtrlBit1(w, 1);
        // If the input differs this switches the layer off without fade, so the new geometry is
        // programmed before the layer comes back on.
        setPgmLayerInput(w, window->source, 0);
        programPgmLayer(w);
        setPgmLayerOnOff(w, 1, 0);
        Sys_DelayMs(60);
        setPgmLayerCtrlBit1(w, 0);
    } else {
        setFpgaLayerOnOff_PGM(w, 0, 1);
    }
    Audio_SetDirty();
}

void updatePvwWindows() {
    updatePvwWindow(0, 0);
    updatePvwWindow(1, 0);
    // A window that is on does not recompute the clip in its own update, so it is done once here,
    // after both records are final.
    Media_ClipBackground(BUS_PVW, 0);
}

void reapplyBusWindow(uint8_t bus, uint8_t w) {
    Live_ReadPingPong();
    if (bus == BUS_PVW) {
        // Validation comes before the store, so that the corrected crop is what gets stored.
        validateWindow(pvwWindow(w), 0);
        View_StoreToUserSetting();
        programPvwLayer(w);
    } else {
        validateWindow(pgmWindow(w), 0);
        programPgmLayer(w);
    }
}

void Live_ApplyWindow(uint8_t bus, uint8_t w) {
    Live_ReadPingPong();
    uint8_t clipBus;
    if (bus == BUS_PGM) {
        programPgmLayer(w);
        clipBus = BUS_PGM;
    } else {
        View_StoreToUserSetting();
        if (GetUserSetting()->previewMode == 1) {
            programPvwLayer(w);
            clipBus = BUS_PVW;
        } else {
            // Outside preview mode an edit goes straight to the programme: the preview records are
            // copied over first, because programPgmLayer reads the programme record.
            copyPvwToPgm();
            programPgmLayer(w);
            clipBus = BUS_PGM;
        }
    }
    Media_ClipBackground(clipBus, 0);
    const LayerSetting *window = pvwWindow(w);
    // The crop is remembered for the input; otherwise the next validation without keepCrop would
    // bring back the older one.
    if (window->source < INPUT_COUNT) {
        InputPictureRecord *pic = &GetUserSetting()->inputPicture[window->source];
        pic->crop[0] = static_cast<uint16_t>(window->cropX);
        pic->crop[1] = static_cast<uint16_t>(window->cropY);
        pic->crop[2] = window->cropWidth;
        pic->crop[3] = window->cropHeight;
    }
    refreshPipState();
}

uint8_t Live_PickShownWindow(uint8_t preferred) {
    // With preferred 1 and only window 0 shown the answer is 0; with neither shown it stays 1. A
    // value above 1 gives the first shown window, or 0.
    if (preferred <= 1) {
        if (Live_IsWindowInPipMode(BUS_PVW, preferred)) return preferred;
        uint8_t other = static_cast<uint8_t>(preferred ^ 1);
        return Live_IsWindowInPipMode(BUS_PVW, other) ? other : preferred;
    }
    for (uint8_t w = 0; w < 2; w++)
        if (Live_IsWindowInPipMode(BUS_PVW, w)) return w;
    return 0;
}

uint8_t Live_IsLayerSelected(uint8_t id) {
    return Live_GetSelectedLayer() == id ? 1 : 0;
}

uint8_t Live_GetPgmLayerSelected(uint8_t) {
    return 0;
}

void report_layer_selected(uint8_t layer) {
    printf("--report_layer_selected =%d\r\n", layer);
    // Drops a pending delayed report, which would otherwise repeat this one.
    Timer_Cancel(reportLayerSelectedTimer);
    notifyLocal(3, 117, 27, 0, layer, 0);
}

void reportLayerSelectedTimer() {
    // The selection is read when the timer fires, so changes made during the wait are reported
    // with their latest value.
    report_layer_selected(GetViewSetting()->selectedLayer);
}
