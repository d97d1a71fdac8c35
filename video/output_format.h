/*
 * The programme output's format: one video format index stored in output
 * 0's VideoFormatRecord. A change programs the clock generator with the
 * format's pixel clock, remembers the HDMI VIC for the transmitter, refills
 * the timing record and the FPGA output timing, lays the preview windows
 * out for the new size, and tells the local listeners and the two format
 * files.
 *
 * Main thread. The VIC that the HDMI service thread reads is in
 * core/output_vic.h, the HDMI/DVI setting in core/settings.h.
 */
#pragma once

#include "core/output_vic.h"
#include "core/records.h"

#include <cstddef>
#include <cstdint>

struct __attribute__((packed)) OutputFormatRow {
    uint32_t format; /* video format index */
    uint32_t zero;
    uint64_t pixelClock; /* Hz */
    uint8_t vic;         /* HDMI VIC; 0 for formats without one */
    uint8_t secondCode;  /* not read */
    uint8_t pad[6];
};
static_assert(sizeof(OutputFormatRow) == 24, "OutputFormatRow is 24 bytes");
static_assert(offsetof(OutputFormatRow, pixelClock) == 8 && offsetof(OutputFormatRow, vic) == 16,
              "OutputFormatRow layout");

enum {
    OUTPUT_FORMAT_ROWS = 18,
};

extern const OutputFormatRow OutputFormatTable[OUTPUT_FORMAT_ROWS];

/* The row serving `format`; a format not in the table (the custom 124
 * among them) gets the 1080p60 miss row, row number -1. */
const OutputFormatRow *findOutputFormatRow(uint8_t format, int *row_number = nullptr);

/* Format index of output k (0..4; any other k reads output 0). */
uint8_t Output_GetFormat(int k);

/* Both video clocks := the row's pixel clock; VIC := the row's VIC. */
void Output_ApplyClock(uint8_t format);
/* Non-zero: re-apply the current format's clock; 0: open the generator. */
void Output_InitClock(int flag);
/* Output 0 takes the format (the output argument has no effect). With
 * force, or a format that differs from the stored one, the logo goes home
 * and the preview windows are laid out again. */
void Output_SetFormat(int output, uint8_t format, int force);
/* The full change: format, timing registers, report, format files. */
void Output_SwitchFormat(int output, uint8_t format);
void Output_WriteTiming();
void Output_RefreshTimingRecord();
void Output_ReportFormat();
void Output_SaveFormatFiles();

/* The host's format command and the factory reset: the full change, then
 * the preview applied and taken at the new timing, and the multiview
 * refreshed. */
void Output_SelectFormat(uint8_t format);

/* HDMI (1) or DVI (0) on output o (0, 1; others ignored): stored, and the
 * output's transmitter renegotiates. Output_GetHdmiMode is in
 * core/settings.h, for the HDMI stack's thread. */
void Output_SetHdmiMode(uint8_t o, uint8_t mode);

/* Back to the state of a fresh process (tests). */
void Output_ResetState();
