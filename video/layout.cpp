/*
 * Window and plane geometry of a bus; see layout.h.
 *
 * Preset rectangles are computed from the output size at the time of use,
 * never stored as numbers, so a format change keeps the layouts in
 * proportion. Products are taken before the integer division.
 */
#include "video/layout.h"

#include "core/fpga.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "video/layers.h"
#include "video/media.h"
#include "video/multiview.h"
#include "video/pip_mode.h"
#include "video/pvw_pgm.h"
#include "video/take.h"
#include "video/windows.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

// Keeps the geometry of the two video windows in the preview records and brings those records in
// line with the hardware. A layout or PIP call edits the preview windows, applies them, and in
// direct mode takes them to programme as well. After a take, finishTake copies or exchanges the
// bus records and then detects again which PIP preset the windows match. That result and the two
// full-screen flags are cached here, so the getters return the state of the last refresh, not of
// the last edit.
static uint8_t s_curPipMode;
static uint8_t s_fullScreen[2];

void Layout_ResetState() {
    s_curPipMode = 0;
    s_fullScreen[0] = s_fullScreen[1] = 0;
}

/* The six layout bytes of a MixSetting (selection ids 0..5) start at +50. */
static_assert(offsetof(MixSetting, layout) == 50 && offsetof(MixSetting, keyRecord) >= 56, "");
// Gives byte access by selection id: entries 0 and 1 belong to windows A and B, 2 to 4 to
// background, logo and still. Programme ids 8 to 10 must be reduced by 6 before they index it.
static uint8_t *layoutPreset(MixSetting *mix) {
    return reinterpret_cast<uint8_t *>(mix) + offsetof(MixSetting, layout);
}

// Decides how edits reach the programme: nonzero means the buses are separate and a take exchanges
// them, zero is direct mode, where a take copies preview over programme.
static bool previewMode() {
    return GetUserSetting()->previewMode != 0;
}
static MixSetting *pvwMix() {
    return &GetViewSetting()->pvwMix;
}
static MixSetting *pgmMix() {
    return &GetUserSetting()->pgmMix;
}
static LayerSetting *pvwWindow(uint8_t w) {
    return &GetViewSetting()->pvwLayer[w];
}

// Callers calculate in int, so products do not overflow 16 bits; the casts then narrow, and a
// negative width or height would wrap to a large one.
static LayoutRect rect(int x, int y, int w, int h) {
    return LayoutRect{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(w),
                      static_cast<uint16_t>(h)};
}

// Changes the record only. Crop and on flag keep their values, and nothing shows until a caller
// applies the window.
static void setOutput(LayerSetting *window, LayoutRect r) {
    window->posX = r.x;
    window->posY = r.y;
    window->width = r.w;
    window->height = r.h;
}

// Compares exactly: a window moved by a single pixel no longer counts as lying on a preset or as
// full screen.
static bool outputIs(const LayerSetting *window, LayoutRect r) {
    return window->posX == r.x && window->posY == r.y && window->width == r.w &&
           window->height == r.h;
}

/* ---- PIP presets and modes ---- */

bool Layout_GetPipPresetRects(uint8_t code, uint16_t W, uint16_t H, LayoutRect *a, LayoutRect *b) {
    int w = W, h = H, w2 = W / 2, h2 = H / 2;
    LayoutRect full = rect(0, 0, w, h);
    switch (code) {
    case 1: *a = full, *b = rect(60, 60, w2, h2); return true;
    case 2: *a = full, *b = rect(w - w2 - 60, 60, w2, h2); return true;
    case 3: *a = full, *b = rect(60, h - h2 - 60, w2, h2); return true;
    case 4: *a = full, *b = rect(w - w2 - 60, h - h2 - 60, w2, h2); return true;
    case 5: *a = full, *b = rect((w - w2) / 2, (h - h2) / 2, w2, h2); return true;
    case 6:
    case 7: {
        // Side-by-side pair scaled from a 1920x1080 design. At 1280x720 the left window becomes
        // (26, 190, 600, 337) and the right one starts at x = 653; the right window reuses the
        // left one's size, so rounding cannot make them differ. Code 7 is the same pair with A and
        // B exchanged.
        LayoutRect left = rect(w / 48, 286 * h / 1080, 900 * w / 1920, 506 * h / 1080);
        LayoutRect right = rect(980 * w / 1920, 286 * h / 1080, left.w, left.h);
        *a = code == 6 ? left : right;
        *b = code == 6 ? right : left;
        return true;
    }
    case 8: *a = full, *b = rect(0, (h - h2) / 2, w2, h2); return true;
    case 9: *a = full, *b = rect(w - w2, (h - h2) / 2, w2, h2); return true;
    default: return false;
    }
}

// Corner windows keep a fixed 320x180 size with a 60 pixel margin, so only their origin follows
// the output: at 1920 wide, preset 1 starts at 1920 - 380 = 1540. Presets 7 and 8 are the halves
// used by sideBySide; codes without a case, 5 among them, give the whole output.
LayoutRect getPresetRect(uint8_t preset) {
    int w = GetOutputWidth(), h = GetOutputHeight();
    switch (preset) {
    case 0: return rect(60, 60, 320, 180);
    case 1: return rect(w - 380, 60, 320, 180);
    case 2: return rect(60, h - 240, 320, 180);
    case 3: return rect(w - 380, h - 240, 320, 180);
    case 4: return rect((w - 320) / 2, (h - 180) / 2, 320, 180);
    case 7: return rect(0, h / 4, w / 2, h / 2);
    case 8: return rect(w / 2, h / 4, w / 2, h / 2);
    default: return rect(0, 0, w, h);
    }
}

// Answers from the stored PIP code, not from the windows' on flags. The window number is reduced
// modulo 2, so ids 0, 2, 4 mean A and odd ones B.
uint8_t Live_IsWindowInPipMode(uint8_t bus, uint8_t w) {
    uint8_t code = (bus == BUS_PVW ? pvwMix() : pgmMix())->pipMode;
    w %= 2;
    switch (code) {
    case 0:
    case PIP_A_ONLY: return w == 0;
    case PIP_B_ONLY: return w == 1;
    case PIP_NONE: return 0;
    default: return 1;
    }
}

// Must agree with Live_IsWindowInPipMode: code 0 shows A alone, just as 16 does, and a code
// without its own case turns both windows on.
void setWindowsOnForPipMode(uint8_t code) {
    uint8_t a = 1, b = 1;
    switch (code) {
    case 0:
    case PIP_A_ONLY: b = 0; break;
    case PIP_B_ONLY: a = 0; break;
    case PIP_NONE: a = b = 0; break;
    default: break;
    }
    pvwWindow(0)->on = a;
    pvwWindow(1)->on = b;
}

uint8_t Live_PipModeFromFlags(uint8_t flags) {
    switch (flags & 3) {
    case 3: return PIP_BOTH;
    case 1: return PIP_A_ONLY;
    case 2: return PIP_B_ONLY;
    default: return PIP_NONE;
    }
}

// The on flags are set even when the code has no rectangles, so codes 0 and 16 to 19 switch
// windows on or off and leave their positions alone.
void applyPipPreset(uint8_t code) {
    setWindowsOnForPipMode(code);
    LayoutRect a{}, b{};
    if (!Layout_GetPipPresetRects(code, GetOutputWidth(), GetOutputHeight(), &a, &b)) return;
    setOutput(pvwWindow(0), a);
    setOutput(pvwWindow(1), b);
}

void applyPipMode(uint8_t code) {
    applyPipPreset(code);
    applyPreview(0);
    // Direct mode has no separate take by the operator, so the change is passed on at once; the
    // background is then clipped again to the new window positions, with force set.
    if (!previewMode()) {
        Live_QuickTake(0);
        Media_ClipBackground(BUS_PVW, 1);
    }
}

/* ---- detection ---- */

static bool presetMatches(uint8_t code) {
    // The result of the lookup is ignored, so callers must pass only codes 1 to 9; with another
    // code both rectangles stay zero.
    LayoutRect a{}, b{};
    Layout_GetPipPresetRects(code, GetOutputWidth(), GetOutputHeight(), &a, &b);
    return outputIs(pvwWindow(0), a) && outputIs(pvwWindow(1), b);
}

// Checks a stored code against the real rectangles. A preset from 1 to 6 falls back to 18 once a
// window has moved, and 18 is raised to the first preset that fits. Both do not happen in one
// call: with code 1 and windows lying on preset 2, the first call gives 18 and the next gives 2.
// Other codes, 7 to 9 included, pass through unchecked.
uint8_t checkLayerPipMode(uint8_t code) {
    if (code >= 1 && code <= 6) return presetMatches(code) ? code : PIP_BOTH;
    if (code != PIP_BOTH) return code;
    uint8_t found = PIP_BOTH;
    for (uint8_t c = 1; c <= 6; c++) {
        if (presetMatches(c)) {
            found = c;
            break;
        }
    }
    printf("-----mode_temp=0x%x\r\n", found);
    return found;
}

// Writes the detected code back into the preview mix, so the next call starts from this result
// rather than from the code first requested.
void updateCurPipMode() {
    MixSetting *mix = pvwMix();
    mix->pipMode = checkLayerPipMode(mix->pipMode);
    s_curPipMode = mix->pipMode;
}

static uint8_t windowIsFullScreen(const LayerSetting *window) {
    // The source number is checked before it is used to look up an input size; a window without a
    // valid input is never full screen.
    if (window->source >= INPUT_COUNT) return 0;
    return outputIs(window, rect(0, 0, GetOutputWidth(), GetOutputHeight())) &&
           window->cropX == 0 && window->cropY == 0 &&
           window->cropWidth == Layer_InputWidth(window->source) &&
           window->cropHeight == Layer_InputHeight(window->source);
}

// Has to run after the bus records were copied or exchanged, since it reads the preview windows as
// they are now.
void refreshPipState() {
    updateCurPipMode();
    s_fullScreen[0] = windowIsFullScreen(pvwWindow(0));
    s_fullScreen[1] = windowIsFullScreen(pvwWindow(1));
}

uint8_t Live_GetCurPipMode() {
    return s_curPipMode;
}
void Live_SetCurPipMode(uint8_t code) {
    s_curPipMode = code;
}
uint8_t Live_IsWindowFullScreen(uint8_t w) {
    return w <= 1 ? s_fullScreen[w] : 0;
}

/* ---- layouts ---- */

static void sideBySide() {
    setOutput(pvwWindow(0), getPresetRect(7));
    setOutput(pvwWindow(1), getPresetRect(8));
    pvwWindow(0)->on = 1;
    pvwWindow(1)->on = 1;
}

// Without force, a window that already fills the output with its whole input is left untouched.
void Live_SetWindowFullScreen(uint8_t w, uint8_t, uint8_t force, LayerSetting *window) {
    if (!window) window = pvwWindow(w);
    uint16_t inW = Layer_InputWidth(window->source), inH = Layer_InputHeight(window->source);
    LayoutRect full = rect(0, 0, GetOutputWidth(), GetOutputHeight());
    bool fullInput = window->cropX == 0 && window->cropY == 0 && window->cropWidth == inW &&
                     window->cropHeight == inH;
    if (!force && outputIs(window, full) && fullInput) return;
    setOutput(window, full);
    window->cropX = 0;
    window->cropY = 0;
    // An input that reports no size keeps its old crop size, which avoids a crop of zero width or
    // height; the crop origin is reset all the same.
    if (inW && inH) {
        window->cropWidth = inW;
        window->cropHeight = inH;
    }
}

void Live_SetLayout(uint8_t sel, uint8_t mode) {
    printf("layout mode=%d,sel layer=%d\r\n", mode, sel);
    // Ids 2 to 10 are handed on here, and setMediaLayout drops 5 to 7, which name no plane. Ids
    // above 10 fall through and act on window A.
    if (sel >= 2 && sel <= 10) {
        if (mode <= MEDIA_LAYOUT_LAST) setMediaLayout(sel, mode);
        return;
    }
    uint8_t w = sel <= 1 ? sel : 0;
    MixSetting *mix = pvwMix();
    uint8_t p = mix->pipMode;
    uint8_t code;
    layoutPreset(mix)[w] = mode;
    if (p != PIP_NONE) {
        // Side by side needs both windows, so it forces code 18; other layouts move one window and
        // keep the PIP code.
        code = mode == LAYOUT_SIDE_BY_SIDE ? PIP_BOTH : p;
        if (mode == LAYOUT_SIDE_BY_SIDE)
            sideBySide();
        else if (mode == LAYOUT_FULL_SCREEN)
            Live_SetWindowFullScreen(w, 0, 0, pvwWindow(w));
        else
            setOutput(pvwWindow(w), getPresetRect(mode));
    } else {
        if (mode == LAYOUT_SIDE_BY_SIDE) {
            code = PIP_BOTH;
            sideBySide();
        } else if (mode == LAYOUT_FULL_SCREEN) {
            code = PIP_A_ONLY;
            Live_SetWindowFullScreen(w, 0, 1, pvwWindow(w));
        } else {
            code = PIP_A_ONLY;
            setOutput(pvwWindow(0), getPresetRect(mode));
        }
        // Coming from a state with no window shown, A is part of what appears, so it becomes the
        // selected layer.
        GetViewSetting()->selectedLayer = 0;
        w = 0;
    }
    // A changed PIP code goes through the full mode change. Only with an unchanged code are the
    // moved windows applied one by one below.
    if (code != p) {
        Live_SetPipMode(code);
        return;
    }
    if (mode == LAYOUT_SIDE_BY_SIDE) {
        Live_ApplyWindow(BUS_PVW, 0);
        Live_ApplyWindow(BUS_PVW, 1);
        // Both windows were moved, so both remember the layout, not just the one that was
        // selected.
        layoutPreset(mix)[0] = LAYOUT_SIDE_BY_SIDE;
        layoutPreset(mix)[1] = LAYOUT_SIDE_BY_SIDE;
    } else {
        Live_ApplyWindow(BUS_PVW, w);
    }
}

// A plane that reaches the output size in either direction is placed at the origin. Otherwise dx
// and dy are the free space: a 400x200 plane at 1920x1080 leaves 1520 and 880, so mode 3 gives
// (1460, 820). With less than 60 pixels free, for example 40, the margin shrinks and the plane
// still ends at the output's edge. An unknown mode keeps the position.
LayoutRect computeMediaRect(uint8_t mode, LayoutRect plane, uint16_t W, uint16_t H) {
    if (plane.w >= W || plane.h >= H) return rect(0, 0, W, H);
    int dx = W - plane.w, dy = H - plane.h;
    int x = plane.x, y = plane.y;
    auto less60 = [](int v) { return v > 60 ? v - 60 : v; };
    auto upTo60 = [](int v) { return v < 60 ? v : 60; };
    switch (mode) {
    case 0: x = upTo60(dx), y = upTo60(dy); break;
    case 1: x = less60(dx), y = upTo60(dy); break;
    case 2: x = upTo60(dx), y = less60(dy); break;
    case 3: x = less60(dx), y = less60(dy); break;
    case 4: x = dx / 2, y = dy / 2; break;
    default: break;
    }
    return rect(x, y, plane.w, plane.h);
}

void setMediaLayout(uint8_t sel, uint8_t mode) {
    printf("media layout mode=%d,sel layer=%d\r\n", mode, sel);
    /* Selection ids 2, 3, 4 (+6 on PGM): background, logo, still. */
    static const uint8_t kKindOfSel[3] = {2, 0, 1};
    uint8_t bus, local;
    if (sel >= 2 && sel <= 4)
        bus = BUS_PVW, local = sel;
    else if (sel >= 8 && sel <= 10)
        bus = BUS_PGM, local = static_cast<uint8_t>(sel - 6);
    else
        return;
    uint8_t kind = kKindOfSel[local - 2];
    printf("media layout ch=%d,type=%d\r\n", bus, kind);
    // A plane that is off is neither moved nor given a new layout byte.
    if (!Media_GetEnable(bus, kind)) return;
    const uint64_t placed = Media_GetPlacement(bus, kind);
    LayoutRect plane = rect(int16_t(placed), int16_t(placed >> 16), uint16_t(placed >> 32),
                            uint16_t(placed >> 48));
    LayoutRect r = computeMediaRect(mode, plane, GetOutputWidth(), GetOutputHeight());
    // Each coordinate is cut to 16 bits before widening; otherwise the sign bits of a negative x
    // would overwrite y.
    const uint32_t position = uint32_t(uint16_t(r.x)) | uint32_t(uint16_t(r.y)) << 16;
    if (bus == BUS_PVW) {
        Media_SetPosition(BUS_PVW, kind, position);
        layoutPreset(pvwMix())[local] = mode;
        if (!previewMode()) layoutPreset(pgmMix())[local] = mode;
    } else {
        layoutPreset(pgmMix())[local] = mode;
        if (previewMode()) {
            Media_SetPosition(BUS_PGM, kind, position);
        } else {
            // In direct mode both mixes record the layout, and the position goes in through the
            // preview bus even when a programme id was selected.
            layoutPreset(pvwMix())[local] = mode;
            Media_SetPosition(BUS_PVW, kind, position);
        }
    }
}

// Two buses of two windows make up the four quarters: the upper pair is prepared on preview and
// taken, then the lower pair is prepared on preview and stays there.
void Live_SetQuadLayout() {
    int w2 = GetOutputWidth() / 2, h2 = GetOutputHeight() / 2;
    setWindowsOnForPipMode(PIP_BOTH);
    setOutput(pvwWindow(0), rect(0, 0, w2, h2));
    setOutput(pvwWindow(1), rect(w2, 0, w2, h2));
    applyPreview(0);
    Live_QuickTake(0);
    Sys_DelayMs(50);
    // The take may have exchanged the bus records, so the on flags are set again before the second
    // pair is placed.
    setWindowsOnForPipMode(PIP_BOTH);
    setOutput(pvwWindow(0), rect(0, h2, w2, h2));
    setOutput(pvwWindow(1), rect(w2, h2, w2, h2));
    applyPreview(0);
}

/* ---- feathered split of window B ---- */

void setFeatherRegs(uint8_t bus) {
    // Settings come from the preview mix for either bus; only the layer addressed depends on
    // `bus`.
    const MixSetting *mix = pvwMix();
    uint8_t layer = bus == BUS_PVW ? Layer_GetPvwFpgaLayer(1) : Layer_GetPgmFpgaLayer(1);
    uint16_t width = mix->splitWidth;
    // The position is a percentage of width plus height. At 1920x1080 that sum is 3000, so 50
    // percent starts the blend at 1500, and a width of 64 ends it at 1564 with a slope of 262144 /
    // 64 = 4096. Width 0 gives slope 0 instead of a division by zero.
    uint16_t s = static_cast<uint16_t>(GetOutputWidth() + GetOutputHeight());
    uint16_t p = static_cast<uint16_t>(static_cast<uint32_t>(s) * mix->splitPos[0] / 100);
    uint16_t e = static_cast<uint16_t>(p + width);
    uint32_t soft = (width ? 262144u / width : 0) & 0xFFFF;
    uint32_t reg6 = (mix->splitDirection ? 0xC0000000u : 0x80000000u) + soft;
    uint32_t reg7 = static_cast<uint32_t>(e) << 16 | p;
    FpgaRegAddr a6 = static_cast<FpgaRegAddr>(layer << 8 | LAYER_REG_SPLIT);
    FpgaRegAddr a7 = static_cast<FpgaRegAddr>(layer << 8 | LAYER_REG_SPLIT_POS);
    const char *tag6 = mix->splitDirection ? "11" : "33";
    const char *tag7 = mix->splitDirection ? "22" : "44";
    printf("feather width=0x%x,pos1=0x%x,pos2=0x%x\r\n", width, p, e);
    FPGA_WriteReg(a6, reg6);
    printf("%sfeather reg=0x%x,reg_data=0x%x\r\n", tag6, a6, reg6);
    FPGA_WriteReg(a7, reg7);
    printf("%sfeather reg=0x%x,reg_data=0x%x\r\n", tag7, a7, reg7);
}

void Live_SetFeatherOn(uint8_t on) {
    MixSetting *mix = pvwMix();
    mix->splitOn = on;
    if (on) {
        // The old code has to be tested before the next line overwrites it with 18.
        if (mix->pipMode == 0) mix->pipOn = 1;
        mix->pipMode = PIP_BOTH;
        LayoutRect full = rect(0, 0, GetOutputWidth(), GetOutputHeight());
        pvwWindow(1)->on = 1;
        pvwWindow(0)->on = 1;
        setOutput(pvwWindow(1), full);
        setOutput(pvwWindow(0), full);
        setFeatherRegs(BUS_PVW);
    } else {
        // Switching off clears only the split register; the windows stay full size and the PIP
        // code stays 18.
        FPGA_WriteReg(static_cast<FpgaRegAddr>(Layer_GetPvwFpgaLayer(1) << 8 | LAYER_REG_SPLIT), 0);
    }
    Live_Take(1);
    if (!previewMode()) Live_Take(0);
}

// While the split is off, a new setting is only stored and is used when Live_SetFeatherOn runs. In
// direct mode the preview records are copied first, so that the programme records agree with the
// registers written next.
static void reapplyFeather() {
    if (!pvwMix()->splitOn) return;
    if (previewMode()) {
        setFeatherRegs(BUS_PVW);
    } else {
        copyPvwToPgm();
        setFeatherRegs(BUS_PGM);
    }
}

void Live_SetFeatherDirection(uint8_t d) {
    pvwMix()->splitDirection = d;
    reapplyFeather();
}

void Live_SetFeatherWidth(uint16_t px) {
    pvwMix()->splitWidth = px;
    reapplyFeather();
}

void Live_SetFeatherPosition(uint16_t percent) {
    // Both entries get the same value, but the registers and the getter use entry 0; the far edge
    // comes from the width.
    pvwMix()->splitPos[0] = percent;
    pvwMix()->splitPos[1] = percent;
    reapplyFeather();
}

uint8_t Live_GetFeatherOn() {
    return pvwMix()->splitOn;
}
uint8_t Live_GetFeatherDirection() {
    return pvwMix()->splitDirection;
}
uint16_t Live_GetFeatherWidth() {
    return pvwMix()->splitWidth;
}
uint16_t Live_GetFeatherPosition() {
    return pvwMix()->splitPos[0];
}

/* ---- bus copy and exchange ---- */

void copyPvwToPgm() {
    ViewSetting *v = GetViewSetting();
    UserSetting *u = GetUserSetting();
    memcpy(u->pgmLayer, v->pvwLayer, sizeof(u->pgmLayer));
    memcpy(&u->pgmMix, &v->pvwMix, sizeof(u->pgmMix));
    u->pgmSelectedLayer = v->selectedLayer;
    Media_SwapLoadedIndexes();
    Media_CopyBackgroundClip();
}

// Exchanges byte by byte, so whole layer arrays need no second buffer. Both areas must hold at
// least n bytes.
static void swapBytes(void *a, void *b, size_t n) {
    uint8_t *x = static_cast<uint8_t *>(a), *y = static_cast<uint8_t *>(b);
    for (size_t i = 0; i < n; i++) {
        uint8_t t = x[i];
        x[i] = y[i];
        y[i] = t;
    }
}

void swapPvwPgm() {
    ViewSetting *v = GetViewSetting();
    UserSetting *u = GetUserSetting();
    swapBytes(u->pgmLayer, v->pvwLayer, sizeof(u->pgmLayer));
    swapBytes(&u->pgmMix, &v->pvwMix, sizeof(u->pgmMix));
    // Both views lie in the user setting, while the layers, mix and selection are exchanged
    // between the user and the view setting.
    swapBytes(&u->currentView, &u->otherView, 1);
    swapBytes(&u->pgmSelectedLayer, &v->selectedLayer, 1);
    Media_SwapLoadedIndexes();
    Media_SwapBackgroundClip();
}

// The order matters: the bus records are settled first, because the storing, the border update and
// the PIP detection that follow are meant to see the state after the take.
void finishTake() {
    if (previewMode())
        swapPvwPgm();
    else
        copyPvwToPgm();
    View_StoreToUserSetting();
    Live_UpdateSourceBorders();
    refreshPipState();
    Live_ReadPingPong();
}
