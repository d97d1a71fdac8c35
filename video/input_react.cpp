/*
 * The input-change reaction (see input_react.h). A window keeps its `on`
 * flag in step with what can be shown: an input that loses its signal
 * switches its windows off, and they come back by themselves when it
 * returns, as long as the PIP mode still shows them.
 */
#include "video/input_react.h"

#include "audio/audio_mix.h"
#include "core/notify.h"
#include "core/records.h"
#include "video/layers.h"
#include "video/input_detect.h"
#include "video/layout.h"
#include "video/media.h"
#include "video/multiview.h"
#include "video/osd_labels.h"
#include "video/windows.h"

enum { NOTIFY_BOTH = 3, CMD_INPUT = 115, SUB_FORMAT = 1 };

void reportInputFormat(uint8_t i, uint8_t code) {
    notifyLocal(NOTIFY_BOTH, CMD_INPUT, SUB_FORMAT, i, code, 0);
}

/* Brings the windows of one bus that show input i in line; 1 when an `on`
 * flag changed. */
static int setBusWindowsOn(uint8_t bus, uint8_t i, uint8_t hasSignal) {
    BusState b = Live_GetBus(bus);
    int changed = 0;
    for (uint8_t w = 0; w < 2; w++) {
        LayerSetting *win = &b.window[w];
        if (win->source != i) continue;
        const uint8_t shown = hasSignal && Live_IsWindowInPipMode(bus, w) ? 1 : 0;
        if (shown != win->on) {
            win->on = shown;
            changed = 1;
            if (bus == BUS_PVW) {
                if (shown)
                    updatePvwWindow(w, 0);
                else
                    Live_SetPvwWindowOn(w, 0, 0);
            } else {
                if (shown)
                    updatePgmWindow(w, 0);
                else
                    setFpgaLayerOnOff_PGM(w, 0, 0);
            }
        } else if (bus == BUS_PVW) {
            Live_SetPvwWindowOn(w, shown, 0);
        } else {
            setFpgaLayerOnOff_PGM(w, shown, 0);
        }
    }
    return changed;
}

void Live_SetInputWindowsOn(uint8_t i, uint8_t hasSignal) {
    if (i >= INPUT_COUNT) return;
    if (!Multiview_GetSingleViewMode() || Multiview_GetSingleViewSource() == i)
        Layer_SetTileOn(i, hasSignal);
    const int pvwChanged = setBusWindowsOn(BUS_PVW, i, hasSignal);
    const int pgmChanged = setBusWindowsOn(BUS_PGM, i, hasSignal);
    if (!pvwChanged && !pgmChanged) return;
    refreshPipState();
    if (pvwChanged) Media_ClipBackground(BUS_PVW, 0);
    if (pgmChanged) Media_ClipBackground(BUS_PGM, 0);
}

void Live_OnInputChanged(uint8_t i) {
    if (i >= INPUT_COUNT) return;
    const uint8_t code = Input_GetFormat(i);
    if (code != INPUT_NO_SIGNAL) {
        for (uint8_t bus = BUS_PVW; bus <= BUS_PGM; bus++) {
            BusState b = Live_GetBus(bus);
            for (uint8_t w = 0; w < 2; w++)
                if (b.window[w].source == i) reapplyBusWindow(bus, w);
        }
        if (!Multiview_GetSingleViewMode()) Multiview_RefreshTile(i);
        Live_SetInputWindowsOn(i, 1);
    } else {
        Live_SetInputWindowsOn(i, 0);
    }
    reportInputFormat(i, code);
    OSD_UpdateFormatText(i);
    Audio_RefreshMix();
}
