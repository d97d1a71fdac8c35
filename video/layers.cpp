/*
 * The mixing layers and their programming; see layers.h.
 *
 * The scaler arithmetic is the FPGA's contract and is kept exactly: 32-bit
 * unsigned shifts and divisions, a quotient with a zero divisor written as
 * 0. Crop values reach the layer in its own units: an interlaced input is
 * programmed in field lines, a 2160-line input at half scale.
 */
#include "video/layers.h"

#include "core/fpga_layer.h"
#include "core/fpga_regs.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/format.h"
#include "video/input_detect.h"

#include <cstdio>

/* x << 16 plus y, y taken as a signed 16-bit number. */
static uint32_t packPos(uint32_t x, int16_t y) {
    // The sum lets a negative y borrow from the x half: x 100 and y -1 give 0x0063FFFF, not
    // 0x0064FFFF. Replacing it with an OR would change the register value.
    return (x << 16) + static_cast<uint32_t>(static_cast<int32_t>(y));
}
static uint32_t packSize(uint32_t w, uint32_t h) {
    return (w << 16) + h;
}
static uint32_t divOrZero(uint32_t a, uint32_t b) {
    return b ? a / b : 0;
}

uint8_t Live_ReadPingPong() {
    // Refreshes the mirror on each read, so the FromMirror functions that follow agree with the
    // FPGA until its next toggle.
    uint8_t bit = (FPGA_ReadReg(FPGA_REG_TRANS_STATUS) & FPGA_STATUS_PINGPONG) ? 1 : 0;
    GetUserSetting()->pingPong = bit;
    return bit;
}

static bool mirror() {
    return GetUserSetting()->pingPong != 0;
}

uint8_t Layer_PvwLayerFromMirror(uint8_t w) {
    // With the bit clear, preview windows A and B are layers 8 and 9 and programme has 10 and 11;
    // with it set the two pairs swap. The programme function must stay the exact opposite.
    return static_cast<uint8_t>(w + (mirror() ? 10 : 8));
}
uint8_t Layer_PgmLayerFromMirror(uint8_t w) {
    return static_cast<uint8_t>(w + (mirror() ? 8 : 10));
}
uint8_t Layer_PvwFieldFromMirror(uint8_t w) {
    // The crosspoint field is the layer number minus 8, so this must follow the same swap as the
    // layer functions.
    return static_cast<uint8_t>(w + (mirror() ? 2 : 0));
}
uint8_t Layer_PgmFieldFromMirror(uint8_t w) {
    return static_cast<uint8_t>(w + (mirror() ? 0 : 2));
}

uint8_t Layer_GetPvwFpgaLayer(uint8_t w) {
    Live_ReadPingPong();
    return Layer_PvwLayerFromMirror(w);
}

uint8_t Layer_GetPgmFpgaLayer(uint8_t w) {
    Live_ReadPingPong();
    return Layer_PgmLayerFromMirror(w);
}

/* ---- alpha, on/off, crosspoint ---- */

void Layer_SetAlpha(uint8_t layer, uint32_t alpha) {
    FPGA_LayerSetAlpha(layer, alpha);
}

void Layer_RampAlpha(uint8_t layer, uint32_t from, uint32_t to) {
    // Signed values let the downward ramp step past 0 and end; unsigned ones would wrap. From 0 to
    // 256 the loop writes 3, 6 up to 255, then 256 follows, which blocks the caller for about 85
    // ms. Equal ends write the target once.
    int32_t a = static_cast<int32_t>(from), b = static_cast<int32_t>(to);
    int32_t step = a < b ? 3 : -3;
    for (int32_t v = a + step; step > 0 ? v < b : v > b; v += step) {
        Layer_SetAlpha(layer, static_cast<uint32_t>(v));
        Sys_DelayMs(1);
    }
    Layer_SetAlpha(layer, to);
}

int Layer_FadeOnOff(uint8_t layer, uint8_t on) {
    on = on ? 1 : 0;
    if (FPGA_LayerGetEnable(layer) == on) return 0;
    if (on) {
        // Enabled before the ramp up and disabled only after the ramp down, since the fade can be
        // seen only while the layer is on.
        FPGA_LayerSetEnable(layer, 1);
        Layer_RampAlpha(layer, 0, LAYER_ALPHA_OPAQUE);
    } else {
        Layer_RampAlpha(layer, LAYER_ALPHA_OPAQUE, 0);
        FPGA_LayerSetEnable(layer, 0);
    }
    return 1;
}

int Layer_SetMixLayerOnOff(uint8_t v, uint8_t on, uint8_t fade) {
    uint8_t layer = static_cast<uint8_t>(8 + v % 6);
    if (fade) return Layer_FadeOnOff(layer, on);
    on = on ? 1 : 0;
    if (FPGA_LayerGetEnable(layer) == on) return 0;
    // A layer that was faded out still has alpha 0, so without this it would be enabled but
    // invisible.
    if (on) Layer_SetAlpha(layer, LAYER_ALPHA_OPAQUE);
    FPGA_LayerSetEnable(layer, on);
    return 1;
}

void Layer_SetMixInput(uint8_t n, uint8_t input) {
    // Each field is four bits wide. For n 2 and input 6 the shift is 8 and the value 1, and the
    // other three fields keep their inputs.
    unsigned shift = 4u * (n & 3);
    FPGA_ModifyReg(FPGA_REG_CROSSPOINT, 0xFu << shift, static_cast<uint32_t>(input % 5) << shift);
}

uint8_t Layer_GetMixInput(uint8_t n) {
    return (FPGA_ReadReg(FPGA_REG_CROSSPOINT) >> (4u * (n & 3))) & 0xF;
}

void Layer_SetCtrlBit1(uint8_t layer, uint8_t on) {
    FPGA_LayerSetCtrlBit1(layer, on);
}

/* ---- borders and tiles ---- */

void Layer_SetBorder(uint8_t layer, uint8_t on, uint8_t colour, uint8_t width) {
    // Bit 0 enables, bits 1 to 3 hold the width and bits 4 to 7 the colour: width 2 and colour 5
    // give 0x55. Larger values are cut to their field.
    FPGA_LayerSetBorder(layer, on ? (1u | (width & 7u) << 1 | (colour & 15u) << 4) : 0);
}

void Layer_ClearWindowBorders(uint8_t w) {
    // Clears both copies of the window, so the result does not depend on the ping-pong bit.
    Layer_SetBorder(static_cast<uint8_t>(w + 8), 0, 0, 0);
    Layer_SetBorder(static_cast<uint8_t>(w + 10), 0, 0, 0);
}

void Layer_SetTileOn(uint8_t v, uint8_t on) {
    uint8_t page = static_cast<uint8_t>(v % 8 + 1);
    on = on ? 1 : 0;
    if (FPGA_LayerGetEnable(page) != on) FPGA_LayerSetEnable(page, on);
}

uint8_t Layer_GetTileOn(uint8_t v) {
    return static_cast<uint8_t>(FPGA_LayerGetEnable(static_cast<uint8_t>(v % 8 + 1)));
}

void Layer_SetTileRamBase(uint8_t v, uint32_t base) {
    FPGA_WriteReg(FPGA_LayerReg(static_cast<uint8_t>(v + 1), LAYER_REG_TILE_RAM_BASE), base);
}

/* ---- programming ---- */

uint16_t Layer_InputWidth(uint8_t source) {
    return source < INPUT_COUNT ? Input_GetWidth(source) : 0;
}

uint16_t Layer_InputHeight(uint8_t source) {
    return source < INPUT_COUNT ? Input_GetHeight(source) : 0;
}

int Layer_WaitIdle(uint8_t layer) {
    // A layer that stays busy costs about 200 ms of the main thread.
    for (int i = 0; i < LAYER_IDLE_POLLS; i++) {
        if (FPGA_LayerGetStable(layer)) return 1;
        Sys_DelayMs(2);
    }
    return 0;
}

static void writeOutput(uint8_t layer, const LayerSetting *w) {
    // The position keeps its sign here, unlike in the scaler registers, where a negative x becomes
    // 0.
    FPGA_LayerSetOutPos(layer, packPos(static_cast<uint16_t>(w->posX), w->posY));
    FPGA_LayerSetOutSize(layer, packSize(w->width, w->height));
}

static void writeCrop(uint8_t layer, const LayerSetting *w) {
    FPGA_LayerSetCropPos(layer, packPos(static_cast<uint16_t>(w->cropX), w->cropY));
    FPGA_LayerSetCropSize(layer, packSize(w->cropWidth, w->cropHeight));
}

static void halveVertical(LayerSetting *c) {
    c->cropHeight = static_cast<uint16_t>(c->cropHeight >> 1);
    // Division rounds a negative offset toward zero, so -3 becomes -1; a shift would give -2.
    c->cropY = static_cast<int16_t>(c->cropY / 2);
}

/* Format classes of an input: 1 interlaced, 2 3840x2160, 3 4096x2160. */
static void scaleToLayer(LayerSetting *c, uint8_t formatClass) {
    switch (formatClass) {
    case 1: halveVertical(c); break;
    case 2:
        halveVertical(c);
        c->cropWidth = static_cast<uint16_t>(c->cropWidth >> 1);
        c->cropX = static_cast<int16_t>(c->cropX / 2);
        break;
    case 3: /* 4096 wide onto the 1920 of the layer */
        halveVertical(c);
        // The divisor lies just below 4096/1920, so a full width of 4096 comes out slightly above
        // 1920 and truncates to exactly 1920.
        c->cropWidth = static_cast<uint16_t>(static_cast<double>(c->cropWidth) / 2.13333);
        c->cropX = static_cast<int16_t>(static_cast<double>(c->cropX) / 2.13333);
        break;
    default: break;
    }
}

void Layer_ProgramWindow(uint8_t layer, LayerSetting *window) {
    uint16_t inW = Layer_InputWidth(window->source);
    uint16_t inH = Layer_InputHeight(window->source);
    // A width of 0 means no signal and leaves the crop alone. A 4096x2160 crop on a 1920x1080
    // input becomes 1920x1080 at 0,0.
    if (inW && inW < window->cropWidth) {
        window->cropWidth = inW;
        window->cropX = 0;
    }
    if (inH && inH < window->cropHeight) {
        window->cropHeight = inH;
        window->cropY = 0;
    }
    // Only the copy is scaled to layer units. The caller's window stays in input pixels, so
    // programming it again does not halve the crop twice.
    LayerSetting copy = *window;
    if (window->source < INPUT_COUNT) scaleToLayer(&copy, getInputFormatClass(window->source));

    Layer_WaitIdle(layer);
    printf("layer=%d, fpga_layer=%d\r\n", layer, layer);
    // Held until the scaler is written, so that position, crop and scaling take effect together.
    FPGA_LayerSetUpdateHold(layer, 1);
    writeOutput(layer, &copy);
    writeCrop(layer, &copy);
    Layer_SetScaler(layer, &copy);
    FPGA_LayerSetUpdateHold(layer, 0);
}

static void writeScaler(uint8_t layer, const LayerSetting *w, bool interlaced) {
    uint32_t cx = w->cropX > 0 ? static_cast<uint32_t>(w->cropX) : 0;
    uint32_t cy = w->cropY > 0 ? static_cast<uint32_t>(w->cropY) : 0;
    uint32_t cw = w->cropWidth, ch = w->cropHeight;
    uint32_t ox = w->posX > 0 ? static_cast<uint32_t>(w->posX) : 0;
    int16_t oy = w->posY;
    uint32_t ow = w->width, oh = w->height;
    // The scaled size is the smaller of crop and output, so the step registers only shrink and the
    // ratio registers only enlarge. A 1920 crop shown 960 wide gives step 0x20000 and ratio
    // 0x10000; 960 shown 1920 wide gives 0x10000 and 0x8000.
    uint32_t sw = cw < ow ? cw : ow;
    // An interlaced crop is in field lines, so its limit is half the output height.
    uint32_t shLimit = interlaced ? oh / 2 : oh;
    uint32_t sh = ch < shLimit ? ch : shLimit;
    auto reg = [layer](uint8_t r) { return FPGA_LayerReg(layer, r); };

    FPGA_WriteReg(reg(LAYER_REG_SCALER_CROP_POS), packPos(cx, static_cast<int16_t>(cy)));
    FPGA_WriteReg(reg(LAYER_REG_SCALER_CROP_SIZE), packSize(cw, ch));
    FPGA_WriteReg(reg(LAYER_REG_SCALER_OUT_POS), packPos(ox, oy));
    FPGA_WriteReg(reg(LAYER_REG_SCALER_OUT_SIZE), packSize(ow, oh));
    FPGA_WriteReg(reg(LAYER_REG_SCALER_SIZE), packSize(sw, sh));
    FPGA_WriteReg(reg(LAYER_REG_SCALER_STEP_V), divOrZero(ch << 16, sh));
    FPGA_WriteReg(reg(LAYER_REG_SCALER_STEP_H), divOrZero(cw << 16, sw));
    // The extra shift makes up for field lines: 540 lines on an output of 1080 give 0x10000. The
    // scaled height is at most half the output height, so the shift by 17 still fits 32 bits.
    FPGA_WriteReg(reg(LAYER_REG_SCALER_RATIO_V), divOrZero(interlaced ? sh << 17 : sh << 16, oh));
    FPGA_WriteReg(reg(LAYER_REG_SCALER_RATIO_H), divOrZero(sw << 16, ow));
    // Rounds up to whole units: a width of 1920 gives 92 progressive and 96 interlaced.
    FPGA_WriteReg(reg(LAYER_REG_SCALER_WIDTH_CODE), interlaced ? (sw + 19) / 20 : (sw + 20) / 21);
}

void Layer_SetScaler(uint8_t layer, const LayerSetting *window) {
    bool interlaced =
        window->source < INPUT_COUNT && Format_IsInterlaced(Input_GetFormat(window->source));
    FPGA_LayerSetInterlaced(layer, interlaced);
    writeScaler(layer, window, interlaced);
}

void Layer_SetScalerProgressive(uint8_t layer, const LayerSetting *window) {
    FPGA_LayerSetInterlaced(layer, 0);
    writeScaler(layer, window, false);
}

void Layer_ProgramTile(uint8_t layer, LayerSetting *window) {
    Layer_WaitIdle(layer);
    FPGA_LayerSetUpdateHold(layer, 1);
    writeOutput(layer, window);
    // Done before the crop and scaler writes so both use the same width. The change stays in the
    // caller's window: 3840 becomes 1920, which a second call leaves as it is.
    if (window->cropWidth > 2048) window->cropWidth = static_cast<uint16_t>(window->cropWidth / 2);
    writeCrop(layer, window);
    Layer_SetScalerProgressive(layer, window);
    FPGA_LayerSetUpdateHold(layer, 0);
}
