/*
 * Output sources and the fill colour; see output_source.h.
 *
 * Outputs 0 and 1 share one generator for the test pattern and the fill
 * colour, so the fill-colour functions address the output named last
 * (the current fill-colour output). The source mode and the fill colour
 * call each other: the test pattern is a fill-colour mode, and switching
 * the fill colour off restores the output's source mode.
 */
#include "video/output_source.h"

#include "core/fpga_output.h"
#include "core/fpga_regs.h"
#include "core/settings.h"
#include "video/layout.h"

enum : uint32_t {
    GENERATOR_PATTERN = 0,
    GENERATOR_FILL = 4,
};

/* Not persisted: the FPGA keeps its own bits. */
static uint8_t s_colorOutput;
static uint8_t s_quadView;
static uint8_t s_ctrlBit24;

void OutputSource_ResetState() {
    s_colorOutput = 0;
    s_quadView = 0;
    s_ctrlBit24 = 0;
}

/* Output 0's direct input path is unit 1, output 1's unit 0. */
static uint8_t directUnit(uint8_t o) {
    return o == 0 ? 1 : 0;
}

static void setSourceMode(uint8_t o, uint8_t mode, uint8_t *stored) {
    mode &= 7;
    *stored = mode;
    FPGA_SetDirectInput(directUnit(o), 0, 0);
    switch (mode) {
    case OUT_SOURCE_MULTIVIEW: FPGA_SetOutputSource(o, OUT_CODE_MULTIVIEW); break;
    case OUT_SOURCE_PROGRAMME: FPGA_SetOutputSource(o, OUT_CODE_PROGRAMME); break;
    case OUT_SOURCE_PATTERN: Output_SetColorMode(o, OUT_COLOR_PATTERN); return;
    default: FPGA_SetDirectInput(directUnit(o), 1, uint8_t(mode - OUT_SOURCE_INPUT_FIRST)); break;
    }
    FPGA_WriteReg(FPGA_REG_FILL_COLOR, 0);
}

void Output_SetSourceOut0(uint8_t mode) {
    setSourceMode(0, mode, &GetUserSetting()->out0SourceMode);
}
void Output_SetSourceOut1(uint8_t mode) {
    setSourceMode(1, mode, &GetUserSetting()->out1SourceMode);
}
uint8_t Output_GetSourceOut0() {
    return GetUserSetting()->out0SourceMode;
}
uint8_t Output_GetSourceOut1() {
    return GetUserSetting()->out1SourceMode;
}

void Output_SetSourceOut2(uint8_t code) {
    FPGA_SetOutputSource(2, code);
}
void Output_SetSourceOut3(uint8_t code) {
    FPGA_SetOutputSource(3, code);
}
uint8_t Output_GetSourceOut2() {
    return GetUserSetting()->out2Source;
}
uint8_t Output_GetSourceOut3() {
    return GetUserSetting()->out3Source;
}

void Output_SetColorMode(uint8_t o, uint8_t mode) {
    UserSetting *u = GetUserSetting();
    o &= 1;
    s_colorOutput = o;
    u->outColorMode[o] = mode;
    switch (mode) {
    case OUT_COLOR_SOLID:
        FPGA_SetOutputSource(o, OUT_CODE_GENERATOR);
        FPGA_WriteReg(FPGA_REG_GENERATOR, GENERATOR_FILL);
        Output_SetColor(u->outColor[o]);
        break;
    case OUT_COLOR_PATTERN:
        FPGA_SetOutputSource(o, OUT_CODE_GENERATOR);
        FPGA_WriteReg(FPGA_REG_GENERATOR, GENERATOR_PATTERN);
        break;
    case OUT_COLOR_OFF:
        if (o == 1)
            Output_SetSourceOut1(u->out1SourceMode);
        else
            Output_SetSourceOut0(u->out0SourceMode);
        FPGA_WriteReg(FPGA_REG_FILL_COLOR, 0);
        break;
    default: break;
    }
}

uint8_t Output_GetColorMode(uint8_t o) {
    s_colorOutput = o & 1;
    return GetUserSetting()->outColorMode[s_colorOutput];
}

uint32_t Output_PackColor(uint32_t c) {
    return (c & 0xFF) << 22 | ((c >> 8) & 0xFF) << 12 | ((c >> 16) & 0xFF) << 2;
}

void Output_SetColor(uint32_t colour) {
    GetUserSetting()->outColor[s_colorOutput] = colour;
    FPGA_WriteReg(FPGA_REG_FILL_COLOR, Output_PackColor(colour));
}

uint32_t Output_GetColor() {
    return GetUserSetting()->outColor[s_colorOutput];
}

/* An output number beyond the four would reach the direct-input bits or
 * shift past the register: the accessor refuses it. */
void Output_SetHold(uint8_t o, uint8_t on) {
    FPGA_SetOutputHold(o, on);
}

void Output_SetQuadView(uint8_t on) {
    s_quadView = on;
    FPGA_SetQuadView(on);
    if (on) Live_SetQuadLayout();
}
uint8_t Output_GetQuadView() {
    return s_quadView;
}

void Output_SetCtrlBit24(uint8_t on) {
    s_ctrlBit24 = on;
    FPGA_SetOutputCtrlBit24(on);
}
uint8_t Output_GetCtrlBit24() {
    return s_ctrlBit24;
}
