/*
 * Faders to volumes; see panel_fader.h.
 */
#include "control/panel_fader.h"

#include "audio/audio.h"
#include "core/sys.h"

/* Volume index per fader channel 1..10, by panel model. */
static const uint8_t kFaderV1[PANEL_FADER_LAST] = {0, 1, 2, 3, 6, 4, 8, 5, 9, 10};
// Differs from the version 1 table only in the sixth entry: channel 6 drives index 7 here and
// index 4 there.
static const uint8_t kFaderOther[PANEL_FADER_LAST] = {0, 1, 2, 3, 6, 7, 8, 5, 9, 10};
enum { FADER_SHARED_TARGET = 3 }; /* fader 4: channel 3, or 4 when shifted */

static uint8_t s_shift;

void Panel_ResetFaders() {
    s_shift = 0;
}

int Panel_FaderTarget(uint32_t channel, uint32_t main_board_version, uint32_t shift) {
    // The range test must come before the lookup: channel 0 would wrap channel - 1 to a huge
    // index.
    if (channel < PANEL_FADER_FIRST || channel > PANEL_FADER_LAST) return -1;
    const uint8_t *table = main_board_version == 1 ? kFaderV1 : kFaderOther;
    int target = table[channel - 1];
    if (target == FADER_SHARED_TARGET && shift) target = 4;
    return target;
}

uint32_t Panel_FaderVolume(uint32_t value) {
    // Multiplying before the shift keeps the fraction: 512 gives 51200 >> 10 = 50, while shifting
    // first would turn every value below 1024 into 0.
    return value * 100 >> 10;
}

void Audio_OnFader(uint32_t channel, uint32_t value) {
    int target = Panel_FaderTarget(channel, GetMainBoardVersion(), s_shift);
    if (target < 0) return;
    Audio_SetVolume(target, int(Panel_FaderVolume(value)));
}

void Audio_SetFaderShift(uint32_t flag) {
    s_shift = flag ? 1 : 0;
}

uint8_t Audio_GetFaderShift() {
    return s_shift;
}
