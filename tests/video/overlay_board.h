/*
 * The board the overlay tests draw on: the FPGA up, factory settings, main
 * board 1, a 1920x1080 output and every input without a signal, so the
 * multiview has its usual layout and every label its "NO INPUT" text.
 */
#pragma once

#include "core/fpga.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/sys.h"
#include "video/input_detect.h"

inline void SetUpOverlayBoard() {
    FPGA_Init();
    LoadAllSettings();
    SetMainBoardVersion(1);
    VideoFormatRecord &o = GetUserSetting()->output[0].timing;
    o.format = 10;
    o.width = 1920;
    o.height = 1080;
    for (uint8_t i = 0; i < INPUT_COUNT; i++) Input_UpdateFormatRecord(i, INPUT_NO_SIGNAL);
}
