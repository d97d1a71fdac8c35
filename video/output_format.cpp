/*
 * Output format changes. The clock generator and the FPGA timing must agree
 * on the new format before the preview is laid out again for its size, so
 * the steps run in a fixed order: clock and VIC, stored index and timing
 * record, then (only when the format really changed, or when forced) the
 * logo back home and the re-layout; the full switch then writes the FPGA
 * timing, reports to the local listeners and rewrites the two small format
 * files that other programs on the device read.
 *
 * The VIC is the one value the HDMI service thread reads; it is kept below
 * both (core/output_vic.h).
 */
#include "video/output_format.h"

#include "board/board.h"
#include "core/notify.h"
#include "core/clock_gen.h"
#include "core/file.h"
#include "core/fpga.h"
#include "core/fpga_regs.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "core/format.h"
#include "hdmi/gsv_api.h"
#include "video/layout.h"
#include "video/multiview.h"
#include "video/take.h"

#include <cstdio>
#include <cstring>

const OutputFormatRow OutputFormatTable[OUTPUT_FORMAT_ROWS] = {
    {10, 0, 148500000, 16, 16, {}}, {29, 0, 65000000, 0, 152, {}},  {4, 0, 74250000, 19, 19, {}},
    {2, 0, 74250000, 4, 4, {}},     {41, 0, 79672320, 0, 160, {}},  {32, 0, 107964480, 0, 168, {}},
    {44, 0, 85478400, 0, 172, {}},  {21, 0, 74175824, 32, 32, {}},  {19, 0, 74250000, 32, 32, {}},
    {17, 0, 74250000, 33, 33, {}},  {13, 0, 74250000, 34, 34, {}},  {15, 0, 74175824, 34, 34, {}},
    {12, 0, 148500000, 31, 31, {}}, {11, 0, 148326750, 16, 16, {}}, {70, 0, 158006160, 16, 16, {}},
    {91, 0, 148500000, 0, 0, {}},   {48, 0, 156988800, 0, 0, {}},   {90, 0, 120849600, 0, 0, {}},
};
static const OutputFormatRow kMissRow = {10, 0, 148500000, 16, 16, {}};

enum { OUTPUT_SETTINGS = 5, OUTPUT_TIMING_SETTLE_MS = 10 };

/* Output timing registers: block 0, from 0x080 (control) to 0x08A. */
enum : FpgaRegAddr {
    REG_OUT_CTRL = FPGA_REG_OUT_TIMING,
    REG_H_TOTAL,
    REG_H_ACTIVE,
    REG_H_FRONT,
    REG_H_BACK,
    REG_H_SYNC,
    REG_V_TOTAL,
    REG_V_ACTIVE,
    REG_V_FRONT,
    REG_V_BACK,
    REG_V_SYNC,
};
static_assert(REG_V_SYNC == 0x08A, "output timing registers 128..138");

static const uint32_t kTimingApply = 8; /* global register 3: take the new timing */
static const uint8_t kPvwFormat = 10;   /* the preview always runs 1080p60 */

void Output_ResetState() {
    Output_SetVic(OUTPUT_VIC_DEFAULT);
}

const OutputFormatRow *findOutputFormatRow(uint8_t format, int *row_number) {
    for (int i = 0; i < OUTPUT_FORMAT_ROWS; i++) {
        if (OutputFormatTable[i].format == format) {
            if (row_number) *row_number = i;
            return &OutputFormatTable[i];
        }
    }
    if (row_number) *row_number = -1;
    return &kMissRow;
}

uint8_t Output_GetFormat(int k) {
    if (k < 0 || k >= OUTPUT_SETTINGS) k = 0;
    return GetUserSetting()->output[k].timing.format;
}

void Output_ApplyClock(uint8_t format) {
    const OutputFormatRow *row = findOutputFormatRow(format);
    Clock_SetFrequencies(0, row->pixelClock, row->pixelClock);
    Output_SetVic(row->vic);
}

void Output_InitClock(int flag) {
    if (flag)
        Output_ApplyClock(Output_GetFormat(0));
    else
        Clock_Open();
}

void Output_RefreshTimingRecord() {
    VideoFormatRecord &r = GetUserSetting()->output[0].timing;
    uint8_t f = r.format;
    Format_FillTiming(&r, f);
    r.syncFlags = Format_GetSyncFlags(f);
    r.height = Format_GetHeight(f);
    r.host[0] = r.host[1] = 0;
    r.rate = Format_GetRate(f);
}

/* Done twice in a row: the PIP preset places its windows from the sizes
 * just set, and the quick takes bring the new layout to the programme. */
static void relayoutAfterFormatChange() {
    for (int pass = 0; pass < 2; pass++) {
        ViewSetting *view = GetViewSetting();
        for (LayerSetting &w : view->pvwLayer) {
            w.posX = 0;
            w.posY = 0;
            w.width = GetOutputWidth();
            w.height = GetOutputHeight();
            memset(w.spare1, 0, sizeof w.spare1);
        }
        applyPipPreset(view->pvwMix.pipMode);
        Live_QuickTake(1); /* apply the preview */
        Live_QuickTake(0); /* take */
    }
}

void Output_SetFormat(int output, uint8_t format, int force) {
    (void)output;
    UserSetting *us = GetUserSetting();
    if (format == FORMAT_CUSTOM)
        Format_BuildCustomTiming(int32_t(us->customWidth), int32_t(us->customHeight),
                                 int32_t(us->customRate));
    bool changed = force || format != us->output[0].timing.format;
    Output_ApplyClock(format);
    us->output[0].timing.format = format;
    Output_RefreshTimingRecord();
    if (!changed) return;
    us->pgmMix.plane[PLANE_LOGO].x = 0;
    us->pgmMix.plane[PLANE_LOGO].y = 0;
    us->userView.pvwMix.plane[PLANE_LOGO].x = 0;
    us->userView.pvwMix.plane[PLANE_LOGO].y = 0;
    GetViewSetting()->pvwMix = us->userView.pvwMix;
    relayoutAfterFormatChange();
}

void Output_WriteTiming() {
    uint8_t f = Output_GetFormat(0);
    uint32_t h_total = Format_GetHTotal(f), width = Format_GetWidth(f);
    uint32_t h_start = Format_GetHStart(f), h_sync = Format_GetHSyncWidth(f);
    uint32_t v_total = Format_GetVTotal(f), height = Format_GetHeight(f);
    uint32_t v_start = Format_GetVStart(f), v_sync = Format_GetVSyncWidth(f);
    FPGA_WriteReg(REG_OUT_CTRL, 0);
    FPGA_WriteReg(REG_H_TOTAL, h_total);
    FPGA_WriteReg(REG_H_ACTIVE, width);
    FPGA_WriteReg(REG_H_SYNC, h_sync);
    FPGA_WriteReg(REG_H_BACK, h_start - h_sync);
    FPGA_WriteReg(REG_H_FRONT, h_total - width - h_start);
    FPGA_WriteReg(REG_V_TOTAL, v_total);
    FPGA_WriteReg(REG_V_ACTIVE, height);
    FPGA_WriteReg(REG_V_SYNC, v_sync);
    FPGA_WriteReg(REG_V_BACK, v_start - v_sync);
    FPGA_WriteReg(REG_V_FRONT, v_total - height - v_start);
    FPGA_WriteReg(REG_OUT_CTRL, uint32_t(Format_GetSyncFlags(f)) << 8);
    FPGA_WriteReg(FPGA_REG_TIMING_CTRL, kTimingApply);
    Sys_DelayMs(OUTPUT_TIMING_SETTLE_MS);
}

/* The index as decimal text in exactly 3 bytes, NUL-padded. */
static void writeFormatFile(const char *name, uint8_t format) {
    char text[4] = {};
    snprintf(text, sizeof text, "%d", int(format));
    File_WriteData(name, text, 3);
}

void Output_SaveFormatFiles() {
    board_system("echo 1 > /sys/devices/platform/fe5d0000.i2c/i2c-4/4-002d/reset");
    printf("%s\r\n", "out_format.sav");
    writeFormatFile("out_format.sav", Output_GetFormat(0));
    writeFormatFile("pvw_format.sav", kPvwFormat);
}

void Output_ReportFormat() {
    notifyLocal(3, 116, 1, 0, Output_GetFormat(0), 1);
    Output_SaveFormatFiles();
}

void Output_SwitchFormat(int output, uint8_t format) {
    Multiview_HideBusTiles();
    Output_SetFormat(output, format, 0);
    Output_WriteTiming();
    Output_ReportFormat();
    /* The bus tiles come back once the new timing has settled. */
    Timer_Start(Multiview_ShowBusTiles, 3000);
}

enum : uint32_t {
    SELECT_SETTLE_MS = 200,
    SELECT_TAKE_GAP_MS = 20,
};

/* The layers need a few applies and takes at the new timing before both
 * buses show it. */
void Output_SelectFormat(uint8_t format) {
    Output_SwitchFormat(0, format);
    Sys_DelayMs(SELECT_SETTLE_MS);
    for (int pass = 0; pass < 2; pass++) {
        Live_QuickTake(TAKE_APPLY);
        Sys_DelayMs(SELECT_TAKE_GAP_MS);
        Live_QuickTake(TAKE_AUTO);
        Sys_DelayMs(SELECT_TAKE_GAP_MS);
    }
    Live_QuickTake(TAKE_APPLY);
    Multiview_RefreshAll();
}

void Output_SetHdmiMode(uint8_t o, uint8_t mode) {
    if (o > 1) return;
    Output_StoreHdmiMode(o, mode);
    GsvResetTxPlug(o);
}
