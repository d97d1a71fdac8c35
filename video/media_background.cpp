/*
 * The background clip and window; see media_background.h.
 *
 * The clip is checked against the layer of the window it follows on the
 * bus it clips: a programme clip follows the programme's windows.
 */
#include "video/media_background.h"

#include "core/fpga.h"
#include "core/fpga_layer.h"
#include "core/sys_time.h"
#include "video/input_detect.h"
#include "video/keys.h"
#include "video/layers.h"
#include "video/media.h"
#include "video/media_picture.h"
#include "video/media_store.h"
#include "video/windows.h"

#include <cstdio>

namespace {

// The REG_ values are offsets added to a layer record's regBlock; BACKGROUND_WINDOW is an index
// into the bus's window array.
enum : uint8_t {
    REG_CTRL = 0,
    REG_CLIP_POS = 26,
    REG_CLIP_SIZE = 27,
    BACKGROUND_WINDOW = 2,
};
// Marks a remembered position or size as void, so that the next computed clip counts as changed
// and gets written.
constexpr uint32_t CLIP_NOTHING = 0xFFFF;
constexpr uint8_t CLIP_UNSET = 0xFF;
constexpr uint32_t WINDOW_SETTLE_MS = 20;

struct Clip {
    uint32_t pos, size;
    uint8_t window;
};
// The clip last written, by bus: 0 is the preview, 1 the programme.
Clip s_clip[2] = {{CLIP_NOTHING, CLIP_NOTHING, CLIP_UNSET},
                  {CLIP_NOTHING, CLIP_NOTHING, CLIP_UNSET}};

ClipCandidate candidate(const LayerSetting &w) {
    return ClipCandidate{w.on, uint8_t(Input_GetFormat(w.source) != INPUT_NO_SIGNAL),
                         uint32_t(w.width) * w.height};
}

// Width and height go in as their last index, width in the upper half: 1920 x 1080 gives 1919 <<
// 16 | 1079 = 0x077F0437.
uint32_t clipSize(const LayerSetting &w) {
    return uint32_t(uint16_t(w.width - 1)) << 16 | uint16_t(w.height - 1);
}

} // namespace

uint8_t Media_ChooseClipWindow(ClipCandidate a, ClipCandidate b, uint8_t keyOn) {
    const bool aShows = a.on && a.signal, bShows = b.on && b.signal && !keyOn;
    // With both windows showing, the larger area wins and a tie goes to B. For A at 1920 x 1080
    // (2073600) and B at 960 x 540 (518400) the answer is A; with the key on it is A whatever the
    // areas.
    if (a.on && b.on && a.signal && b.signal)
        return a.area > b.area || keyOn ? CLIP_WINDOW_A : CLIP_WINDOW_B;
    if (aShows) return CLIP_WINDOW_A;
    // With the key on, B does not count even when it is the sole window showing, so the result is
    // then CLIP_NONE.
    if (bShows) return CLIP_WINDOW_B;
    return CLIP_NONE;
}

void mediaClipBackground(uint8_t bus, uint8_t force) {
    if (bus > 1) return;
    Clip &remembered = s_clip[bus];
    // With the plane off nothing is written, but the remembered clip is voided so that switching
    // on again writes a new one.
    if (!mediaPlane(bus, MEDIA_BACKGROUND)->on) {
        remembered.pos = remembered.size = CLIP_NOTHING;
        return;
    }
    BusState b = Live_GetBus(bus);
    const uint8_t win = Media_ChooseClipWindow(candidate(b.window[0]), candidate(b.window[1]),
                                               Live_GetChromaKeyOn(bus));
    // CLIP_NONE keeps position and size 0, and these zeros are written like any other clip.
    Clip clip{0, 0, win};
    if (win != CLIP_NONE) {
        clip.pos = mediaPackPosition(b.window[win].posX, b.window[win].posY);
        clip.size = clipSize(b.window[win]);
    }
    if (!force && clip.pos == remembered.pos && clip.size == remembered.size &&
        clip.window == remembered.window)
        return;
    if (win != CLIP_NONE) {
        uint8_t layer = bus ? Layer_GetPgmFpgaLayer(win) : Layer_GetPvwFpgaLayer(win);
        int on = FPGA_LayerGetEnable(layer);
        // While the followed window's layer is off, the clip is neither written nor remembered,
        // even when forced. A later call therefore still sees a change and tries again.
        if (!on) {
            printf("clip video layer=%x,on_off=%d\r\n", layer, on);
            return;
        }
    }
    remembered = clip;
    const LayerRamRecord rec = mediaRecord(MEDIA_BACKGROUND, bus);
    Layer_WaitIdle(rec.layer);
    // Position and size are both written between setting and clearing the layer's update hold, so
    // they belong to one update.
    FPGA_LayerSetUpdateHold(rec.layer, 1);
    FPGA_WriteReg(FpgaRegAddr(rec.regBlock + REG_CLIP_POS), clip.pos);
    FPGA_WriteReg(FpgaRegAddr(rec.regBlock + REG_CLIP_SIZE), clip.size);
    FPGA_LayerSetUpdateHold(rec.layer, 0);
}

// Copies the preview's remembered clip to the programme; no register is written, so this suits a
// caller that has moved the layers' contents itself.
void mediaCopyBackgroundClip() {
    s_clip[1] = s_clip[0];
}

void mediaSwapBackgroundClip() {
    Clip t = s_clip[0];
    s_clip[0] = s_clip[1];
    s_clip[1] = t;
}

void mediaResetClips() {
    for (Clip &c : s_clip) c = Clip{CLIP_NOTHING, CLIP_NOTHING, CLIP_UNSET};
}

void Media_SetBackgroundLayer(uint8_t bus, uint8_t on) {
    const uint8_t layer = mediaRecord(MEDIA_BACKGROUND, bus).layer;
    FPGA_LayerSetEnable(layer, on ? 1 : 0);
    // The clip is forced because an unchanged window would otherwise make the write be skipped.
    if (on) Media_ClipBackground(bus ? 1 : 0, 1);
}

void Media_SetBackgroundWindow(uint8_t bus, uint8_t mode) {
    if (bus > 1) return;
    const LayerRamRecord rec = mediaRecord(MEDIA_BACKGROUND, bus);
    const FpgaRegAddr ctrl = FpgaRegAddr(rec.regBlock + REG_CTRL);
    MediaPlaneSetting *plane = mediaPlane(bus, MEDIA_BACKGROUND);
    plane->on = mode ? 1 : 0;
    mediaPlaneChanged(bus, MEDIA_BACKGROUND);
    // The layer's control register stays 0 while its registers and memory are rewritten; mode 0
    // leaves it so. It is set again as the last step, after the settling time.
    FPGA_WriteReg(ctrl, 0);
    if (!mode) return;
    const LayerSetting *window = &Live_GetBus(bus).window[BACKGROUND_WINDOW];
    Layer_ProgramPicture(window, &rec, rec.ramBase, mode);
    /* The capture wrote over a file picture's place. */
    if (mode == MEDIA_PICTURE_CAPTURE) mediaPlaceOverwritten(MEDIA_BACKGROUND, rec.ramBase, 0);
    Sys_DelayMs(WINDOW_SETTLE_MS);
    if (mode == MEDIA_PICTURE_CAPTURE) Media_ClipBackground(bus, 1);
    FPGA_WriteReg(ctrl, window->on ? 1 : 0);
}
