/*
 * The multiview monitor (see multiview.h). The tiles are programmed with
 * the window machinery of the mixing layers; everything else is a handful
 * of FPGA registers. The geometry is recomputed from the stored layout
 * before every use, so a layout change needs nothing but a refresh.
 */
#include "video/multiview.h"

#include "audio/audio_fpga.h"
#include "core/fpga.h"
#include "core/fpga_layer.h"
#include "core/fpga_osd.h"
#include "core/fpga_regs.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "video/input_detect.h"
#include "video/layers.h"
#include "video/layout.h"
#include "video/osd_labels.h"
#include "video/osd_status.h"
#include "video/output_format.h"
#include "video/output_source.h"
#include "video/pip_mode.h"
#include "video/windows.h"

#include <cstdio>

enum {
    TILE_RAM_STEP = 30000, /* picture memory of one tile in the grid */
    FRAME_PAGE_INPUTS = 12,
    FRAME_PAGE_FIFTH = 19,
    OSD_WINDOWS = 16,
    LABEL_ANCHOR_REG = 37,
    BORDER_COLOUR_IDLE = 4,
    BORDER_COLOUR_PVW = 0,
    BORDER_COLOUR_PGM = 2,
};

static uint8_t s_single_mode;
static uint8_t s_single_source;
// Holds the result of the last Multiview_UpdateGeometry. The frame lines, overlay frames and label
// anchors read it as it stands, so after a layout change it must be updated before they are drawn.
// Until the first update it describes the normal layout.
static MultiviewGeometry s_geo = Multiview_ComputeGeometry(MV_LAYOUT_NORMAL);

void Multiview_ResetState() {
    s_single_mode = 0;
    s_single_source = 0;
    s_geo = Multiview_ComputeGeometry(MV_LAYOUT_NORMAL);
}

static uint8_t outputFormat() {
    return Output_GetFormat(0);
}

// Tile v is programmed on layer page v + 1, while Layer_SetTileOn and Layer_SetTileRamBase take
// the tile number itself. Mixing the two up addresses the neighbouring tile.
static uint8_t pageOf(uint8_t tile) {
    return uint8_t(tile + 1);
}

// The mask keeps a negative second value out of the upper half: (1, -2) gives 0x0001FFFE.
static uint32_t packPair(int32_t a, int32_t b) {
    return uint32_t(a) << 16 | (uint32_t(b) & 0xFFFFu);
}

uint8_t Multiview_GetLayout() {
    return GetUserSetting()->multiviewLayout;
}

void Multiview_UpdateGeometry() {
    s_geo = Multiview_ComputeGeometry(Multiview_GetLayout());
    printf("pvw pst h=%d,v=%d\r\n", int(s_geo.busWidth), int(s_geo.busHeight));
    printf("pvw in h=%d,v=%d\r\n", int(s_geo.inputWidth), int(s_geo.inputHeight));
}

MultiviewGeometry Multiview_GetGeometry() {
    return s_geo;
}

static void fillTile(LayerSetting *rec, uint8_t source, uint16_t cropW, uint16_t cropH,
                     const MvRect &r) {
    *rec = LayerSetting{};
    rec->source = source;
    rec->cropWidth = cropW;
    rec->cropHeight = cropH;
    rec->posX = int16_t(r.x);
    rec->posY = int16_t(r.y);
    rec->width = uint16_t(r.w);
    rec->height = uint16_t(r.h);
}

// Tile numbers below INPUT_COUNT are inputs, the rest up to MV_TILE_LAST are the bus tiles. An
// input is cropped to its own detected size, a bus tile to the output size. Numbers beyond the
// last tile are ignored.
void Multiview_SetTile(uint8_t v) {
    if (v > MV_TILE_LAST) return;
    Multiview_UpdateGeometry();
    LayerSetting rec;
    if (v < INPUT_COUNT) {
        /* The enable bit is left alone: the input reaction switches it. */
        fillTile(&rec, v, Input_GetWidth(v), Input_GetHeight(v), Multiview_InputTileRect(s_geo, v));
        Layer_ProgramWindow(pageOf(v), &rec);
        return;
    }
    const uint8_t t = uint8_t(v - MV_TILE_PVW);
    fillTile(&rec, v, GetOutputWidth(), GetOutputHeight(),
             Multiview_BusTileRect(s_geo, t, outputFormat()));
    Layer_ProgramTile(pageOf(v), &rec);
    // The input reaction does not cover the bus tiles, so they are switched on here.
    Layer_SetTileOn(v, 1);
}

void Multiview_RefreshTile(uint8_t v) {
    Multiview_SetTile(v);
}

// Programs a tile for the single view. The rectangle follows from the picture size and, for a bus
// tile, the output format; the grid geometry plays no part. Switching the tile on is left to
// Multiview_SetSingleView.
void Multiview_SetSingleTile(uint8_t v) {
    if (v > MV_TILE_LAST) return;
    LayerSetting rec;
    if (v < INPUT_COUNT) {
        if (Input_GetFormat(v) == INPUT_NO_SIGNAL) Layer_SetTileOn(v, 0);
        const uint16_t w = Input_GetWidth(v), h = Input_GetHeight(v);
        fillTile(&rec, v, w, h, Multiview_SingleInputRect(w, h));
        Layer_ProgramWindow(pageOf(v), &rec);
        return;
    }
    const uint16_t w = GetOutputWidth(), h = GetOutputHeight();
    fillTile(&rec, v, w, h, Multiview_SingleBusRect(w, h, outputFormat()));
    Layer_ProgramTile(pageOf(v), &rec);
}

void Multiview_SetLabelAnchor(uint8_t v) {
    if (v > MV_ANCHOR_LAST) return;
    int32_t x, y;
    Multiview_AnchorPos(s_geo, v, GetMainBoardVersion(), &x, &y);
    // The register sits in the block of page v + 1: for v = 0 the address is 0x100 | 37 = 0x125.
    FPGA_WriteReg(FpgaRegAddr((v + 1) << 8 | LABEL_ANCHOR_REG), packPair(x, y));
}

void Multiview_DrawFrameLines(uint8_t on) {
    if (!on) {
        for (int k = 0; k < MV_FRAME_BOXES; k++) FPGA_WriteReg(FPGA_REG_MV_LINES, 0);
        return;
    }
    MvBox boxes[MV_FRAME_BOXES];
    Multiview_FrameBoxes(s_geo, outputFormat(), boxes);
    for (int k = 0; k < MV_FRAME_BOXES; k++) {
        // The box number goes in from bit 8 upwards, so box 2 is announced with 0x241. Its two
        // corners follow in the next two registers, which are shared by the boxes, hence one box
        // after the other.
        FPGA_WriteReg(FPGA_REG_MV_LINES, 0x41u + (uint32_t(k) << 8));
        FPGA_WriteReg(FPGA_REG_MV_LINES + 1, packPair(boxes[k].x1, boxes[k].y1));
        FPGA_WriteReg(FPGA_REG_MV_LINES + 2, packPair(boxes[k].x2, boxes[k].y2));
        /* The FPGA takes the first two boxes (the outer frame) slowly. */
        if (k == 1) Sys_DelayMs(20);
    }
}

void Multiview_SetFrameLinesOn(uint8_t on) {
    GetUserSetting()->multiviewFrameLines = on;
    Multiview_DrawFrameLines(on);
}

uint8_t Multiview_GetFrameLinesOn() {
    return GetUserSetting()->multiviewFrameLines;
}

void Multiview_SetOverlayFrames(uint8_t on) {
    if (!on) {
        Layer_SetBorder(FRAME_PAGE_FIFTH, 0, 0, 0);
        Layer_SetBorder(FRAME_PAGE_INPUTS, 0, 0, 0);
        return;
    }
    const int32_t w = s_geo.inputWidth, h = s_geo.inputHeight;
    // Meant to sit two pixels outside the area it frames. With 480 x 270 input tiles it starts at
    // 958, 808 and measures 484 x 274, around the 480 x 270 area at 960, 810.
    FPGA_LayerSetOutPos(FRAME_PAGE_FIFTH, packPair((w - 1) * 2, 1078 - h));
    FPGA_LayerSetOutSize(FRAME_PAGE_FIFTH, packPair(w + 4, h + 4));
    Layer_SetBorder(FRAME_PAGE_FIFTH, 1, BORDER_COLOUR_IDLE, 4);
    Layer_SetBorder(FRAME_PAGE_INPUTS, 1, BORDER_COLOUR_IDLE, 2);
    FPGA_LayerSetOutPos(FRAME_PAGE_INPUTS, packPair(w, 1080 - h));
    FPGA_LayerSetOutSize(FRAME_PAGE_INPUTS, packPair(3 * w, h));
}

// A nonzero all ignores v and spreads the tiles through memory, 30000 apart: tile 3 starts at
// 90000. Multiview_Init relies on this to undo the base of 0 that the single view gives its tile.
void Multiview_SetTileRamBase(uint8_t v, uint8_t all) {
    if (all) {
        for (uint8_t t = 0; t <= MV_TILE_LAST; t++) Layer_SetTileRamBase(t, t * TILE_RAM_STEP);
        return;
    }
    if (v > MV_TILE_LAST) return;
    Layer_SetTileRamBase(v, v * TILE_RAM_STEP);
}

// The geometry comes first because the lines, overlay frames and anchors below read the cached
// copy. This also brings back the lines, audio channels, overlay frames and borders that the
// single view switched off. Input tiles are placed but not switched on.
void Multiview_RefreshAll() {
    Multiview_UpdateGeometry();
    Multiview_DrawFrameLines(GetUserSetting()->multiviewFrameLines);
    OSD_RefreshLabels();
    OSD_RefreshStatus();
    Multiview_SetOverlayFrames(1);
    Audio_EnableChannels(GetUserSetting()->audioChannelsOn);
    Live_UpdateSourceBorders();
    for (uint8_t v = 0; v <= MV_ANCHOR_LAST; v++) Multiview_SetLabelAnchor(v);
    for (uint8_t v = 0; v <= MV_TILE_LAST; v++) Multiview_SetTile(v);
}

void Multiview_Init() {
    // Tiles go off before their memory bases move. The refresh switches just the bus tiles on
    // again, so a caller that wants the inputs visible has to enable them itself.
    for (uint8_t v = 0; v <= MV_TILE_LAST; v++) Layer_SetTileOn(v, 0);
    Multiview_SetTileRamBase(0, 1);
    Multiview_RefreshAll();
}

// The argument has no effect. The layout is read from the settings, so it must be stored there
// before the call.
void Multiview_ApplyLayout(uint8_t any) {
    (void)any;
    Multiview_RefreshAll();
}

void Multiview_SetBusTilesOn(uint8_t on) {
    Layer_SetTileOn(MV_TILE_PVW, on);
    Layer_SetTileOn(MV_TILE_PGM, on);
}

void Multiview_ShowBusTiles() {
    Multiview_SetBusTilesOn(1);
}

void Multiview_HideBusTiles() {
    Multiview_SetBusTilesOn(0);
}

void Multiview_SetSingleView(uint8_t mode, uint8_t source) {
    if (mode) {
        // Checked before anything is stored or held, so a bad source leaves the current view as it
        // is.
        if (source > MV_TILE_LAST) return; /* no such tile */
        // Set before the rebuild: while it is nonzero, Live_UpdateSourceBorders returns at once
        // and draws no borders over the single picture.
        s_single_mode = mode;
        s_single_source = source;
        /* Hold the monitor output while its layers are rebuilt. */
        Output_SetHold(0, 1);
        Multiview_DrawFrameLines(0);
        Audio_EnableChannels(0);
        Multiview_SetOverlayFrames(0);
        for (uint8_t w = 1; w <= OSD_WINDOWS; w++) FPGA_OsdWinSetEnable(w, 0);
        for (uint8_t v = 0; v <= MV_TILE_LAST; v++) {
            Layer_SetBorder(pageOf(v), 0, 0, 0);
            Layer_SetTileOn(v, 0);
        }
        // The grid would place this tile at source * 30000. With the other tiles off it can start
        // at 0 and run on through their shares.
        Layer_SetTileRamBase(source, 0);
        Multiview_SetSingleTile(source);
        Layer_SetTileOn(source, 1);
        // The new picture gets 50 ms to settle before the output is released. The call blocks for
        // that time.
        Sys_DelayMs(50);
        Output_SetHold(0, 0);
        return;
    }
    // Leaving a view that is not active does nothing, which spares the grid a needless rebuild.
    if (!s_single_mode) return;
    Output_SetHold(0, 1);
    // Must be cleared before Multiview_Init, whose refresh calls Live_UpdateSourceBorders. With
    // the mode still set that would return early and leave the tiles without borders.
    s_single_mode = 0;
    Multiview_Init();
    // Multiview_Init has left the input tiles off, so those with a signal are switched on here,
    // still under the output hold.
    for (uint8_t i = 0; i < INPUT_COUNT; i++)
        if (Input_GetFormat(i) != INPUT_NO_SIGNAL) Layer_SetTileOn(i, 1);
    Sys_DelayMs(50);
    Output_SetHold(0, 0);
}

uint8_t Multiview_GetSingleViewMode() {
    return s_single_mode;
}

uint8_t Multiview_GetSingleViewSource() {
    return s_single_source;
}

// Computes a fresh geometry from the stored layout, so the answer is current even if the cached
// one has not been updated yet.
int32_t Multiview_GetInputLabelPos(uint8_t column, uint8_t wantY) {
    const uint8_t layout = Multiview_GetLayout();
    return Multiview_InputLabelPos(Multiview_ComputeGeometry(layout), layout, column, wantY);
}

int32_t Multiview_GetBusLabelPos(uint8_t column, uint8_t wantY) {
    const uint8_t layout = Multiview_GetLayout();
    return Multiview_BusLabelPos(Multiview_ComputeGeometry(layout), layout, column, wantY);
}

/* The tile of an input that a window shows; windows without an input mark nothing. */
static void markSource(uint8_t source, uint8_t colour) {
    if (source < INPUT_COUNT) Layer_SetBorder(pageOf(source), 1, colour, 4);
}

// Each tile first gets the idle border, then preview and programme marks are laid over it, the
// later call winning. Starting from idle is what removes marks of sources no longer in use.
void Live_UpdateSourceBorders() {
    if (s_single_mode) return;
    for (uint8_t v = 0; v <= MV_TILE_LAST; v++)
        Layer_SetBorder(pageOf(v), 1, BORDER_COLOUR_IDLE, 2);
    const uint8_t selected = Live_GetSelectedLayer();
    // A selected layer above 1 gets no preview mark, nor does a window that is not in PIP mode.
    if (selected <= 1 && Live_IsWindowInPipMode(BUS_PVW, selected))
        markSource(Live_GetPvwSource(selected), BORDER_COLOUR_PVW);
    /* Programme after preview: a source on both buses shows as programme. */
    for (int w = 1; w >= 0; w--)
        if (Live_IsWindowInPipMode(BUS_PGM, uint8_t(w)))
            markSource(Live_GetPgmSource(uint8_t(w)), BORDER_COLOUR_PGM);
    Layer_ClearWindowBorders(selected & 1);
    // Cancelling first restarts the wait, so a quick series of changes puts the report off until
    // after the last one.
    Timer_Cancel(reportLayerSelectedTimer);
    Timer_Start(reportLayerSelectedTimer, 50);
}
