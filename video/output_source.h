/*
 * What each HDMI output shows: outputs 0 and 1 by a source mode (the
 * multiview, the programme, the test pattern, or an input shown directly)
 * or the generator's fill colour; outputs 2 and 3 by a source code only.
 * Also the quad view, the output holds and the host-controlled bit 24 of
 * the output control register. Main thread only.
 */
#pragma once

#include <cstdint>

/* Source modes of outputs 0 and 1 (stored as mode & 7). */
enum : uint8_t {
    OUT_SOURCE_MULTIVIEW = 0,
    OUT_SOURCE_PROGRAMME = 1,
    OUT_SOURCE_PATTERN = 2,
    OUT_SOURCE_INPUT_FIRST = 3, /* 3..7: input mode - 3 */
};

/* Source codes of the routing register's output fields. */
enum : uint8_t {
    OUT_CODE_PROGRAMME = 1,
    OUT_CODE_MULTIVIEW = 2,
    OUT_CODE_GENERATOR = 3,
};

/* Fill-colour modes. */
enum : uint8_t {
    OUT_COLOR_OFF = 0, /* back to the source mode */
    OUT_COLOR_PATTERN = 1,
    OUT_COLOR_SOLID = 2,
};

void Output_SetSourceOut0(uint8_t mode);
void Output_SetSourceOut1(uint8_t mode);
uint8_t Output_GetSourceOut0();
uint8_t Output_GetSourceOut1();
/* Outputs 2 and 3: the routing field only; the getters answer the stored
 * bytes, which these do not change. */
void Output_SetSourceOut2(uint8_t code);
void Output_SetSourceOut3(uint8_t code);
uint8_t Output_GetSourceOut2();
uint8_t Output_GetSourceOut3();

/* Output o & 1 takes the mode and becomes the current fill-colour output.
 * Modes other than 0..2 are stored only. */
void Output_SetColorMode(uint8_t o, uint8_t mode);
/* Also makes o & 1 the current fill-colour output. */
uint8_t Output_GetColorMode(uint8_t o);
/* The current output's colour: byte 0 red, 1 green, 2 blue. */
void Output_SetColor(uint32_t colour);
uint32_t Output_GetColor();
/* The colour as the fill-colour register holds it: each component the top
 * 8 bits of a 10-bit field at bits 20, 10 and 0. */
uint32_t Output_PackColor(uint32_t colour);

/* Holds output o (0..3; others are ignored) while its picture is rebuilt. */
void Output_SetHold(uint8_t o, uint8_t on);

/* Quad view; switching it on lays the preview out in four quarters. */
void Output_SetQuadView(uint8_t on);
uint8_t Output_GetQuadView();
void Output_SetCtrlBit24(uint8_t on);
uint8_t Output_GetCtrlBit24();

void OutputSource_ResetState();
