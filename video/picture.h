/*
 * Picture adjustment of the five inputs: each input's colour block in the
 * FPGA converts its picture with a 3 x 3 matrix, a brightness value and
 * three offsets, and can be switched on or off. The values follow the
 * input's stored brightness, contrast, saturation and red, green and blue
 * gains (its InputPictureRecord); nothing is cached.
 *
 * Inputs are 0 to 4; any other number is ignored (getters give 0), since
 * it would reach records and register pages that belong to something else.
 * Main thread only.
 */
#pragma once

#include <cstdint>

/* Brightness, offsets and matrix of the input from its record. */
void Picture_ApplyInput(uint8_t input);
/* The record's adjustment-on byte stored and the colour block switched. */
void Picture_SetEnable(uint8_t input, uint8_t on);
uint8_t Picture_GetEnable(uint8_t input);
/* Every input applied and switched as stored (power-on). */
void Picture_ApplyAll();
/* Non-zero flag: the record's colour fields to their defaults, applied. */
void Picture_ResetInput(uint8_t input, uint8_t flag);

/* One field each (0-100; gains 0-255, 128 = x1.0). A setter stores its
 * field and writes what depends on it. */
uint8_t Picture_GetBrightness(uint8_t input);
uint8_t Picture_GetContrast(uint8_t input);
uint8_t Picture_GetSaturation(uint8_t input);
uint8_t Picture_GetRedGain(uint8_t input);
uint8_t Picture_GetGreenGain(uint8_t input);
uint8_t Picture_GetBlueGain(uint8_t input);
void Picture_SetBrightness(uint8_t input, uint8_t value);
void Picture_SetContrast(uint8_t input, uint8_t value);
void Picture_SetSaturation(uint8_t input, uint8_t value);
void Picture_SetRedGain(uint8_t input, uint8_t value);
void Picture_SetGreenGain(uint8_t input, uint8_t value);
void Picture_SetBlueGain(uint8_t input, uint8_t value);

/* ---- The colour block's writers ---- */

/* Contrast 0-100 to the matrix's scale 25-67 (50 stays 50). */
uint8_t mapContrast(uint8_t contrast);
/* Coefficients 0-8 from the gains, the mapped contrast and the
 * saturation, row by row (R, G, B; luma, Cb, Cr), each 0-4095. */
void Color_SetMatrix(uint8_t input, uint8_t redGain, uint8_t greenGain, uint8_t blueGain,
                     uint8_t contrast, uint8_t saturation);
/* The matrix's coefficients without writing them. */
void Color_ComputeMatrix(uint8_t redGain, uint8_t greenGain, uint8_t blueGain, uint8_t contrast,
                         uint8_t saturation, uint16_t coef[9]);
/* Brightness 0-100 as (b x 1024 + 50) / 100. */
void Color_SetBrightness(uint8_t input, uint8_t brightness);
/* Offsets from bytes as (v x 1024 + 128) >> 8. */
void Color_SetOffsets(uint8_t input, uint8_t r, uint8_t g, uint8_t b);
void Color_WriteCoef(uint8_t input, uint8_t n, uint32_t value);

/* ---- The host's layout (long write and long read) ----
 * Bytes p16-p28 of the payload: +2, +3, +1, then +20..+28 (bytes 20 and
 * 21, brightness, contrast, fourth colour value, saturation, red, green
 * and blue gain), then +33 (adjustment on) of the input's record; p0-p15
 * hold the record's eight u16 rectangle fields, which only the read
 * fills. */
enum : uint32_t { PICTURE_HOST_BYTES = 29 };
/* The long write: 1 stored, 0 (nothing stored) for an input above 4 or
 * fewer than 29 bytes. The caller answers, then calls
 * Picture_ApplyFromHost. */
int Picture_StoreFromHost(uint8_t input, const uint8_t *data, uint32_t n);
/* What the host's store asks for: adjustment off, or applied and on. */
void Picture_ApplyFromHost(uint8_t input);
/* The long read: 1 filled, 0 for an input above 4. */
int Picture_ReadForHost(uint8_t input, uint8_t out[PICTURE_HOST_BYTES]);
