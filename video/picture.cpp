/*
 * Picture adjustment; see picture.h.
 *
 * The matrix turns YCbCr into RGB: the luma column carries contrast times
 * the row's gain, the chroma columns contrast times saturation times the
 * magnitudes of the BT.709 coefficients (x 1023; the FPGA knows their
 * signs). Products are taken in single precision, in the order the FPGA's
 * reference values were made in, so that the coefficients match them to
 * the last unit.
 */
#include "video/picture.h"

#include "core/fpga_layer.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/user_defaults.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns each input's stored picture settings into FPGA colour coefficients and exchanges the
// settings with the host. The setters change the record first and write the FPGA from it;
// brightness has a coefficient of its own, while a new contrast, saturation or gain rewrites the
// offsets and the whole matrix. Host data takes two calls: Picture_StoreFromHost fills the record,
// then Picture_ApplyFromHost brings it to the FPGA. Coefficient writes pass through
// Color_WriteCoef, where 0-8 are the matrix row by row, 9 the brightness and 10-12 the offsets.
enum : uint8_t { COEF_MATRIX = 0, COEF_BRIGHTNESS = 9, COEF_OFFSETS = 10 };
enum : uint8_t { GAIN_UNITY = 128 };

// Rows are red, green and blue; columns are luma and the two chroma components.
const uint16_t kYCbCrToRgb[3][3] = {
    {1023, 0, 1611},
    {1023, 191, 478},
    {1023, 1898, 0},
};

// The range check for the record functions: null for an input out of range, which setters ignore
// and getters answer with 0.
InputPictureRecord *record(uint8_t input) {
    return input < INPUT_COUNT ? &GetUserSetting()->inputPicture[input] : nullptr;
}

uint8_t *bytesOf(InputPictureRecord *p) {
    return reinterpret_cast<uint8_t *>(p);
}

// Clamps to 0..4095 and drops the fraction. The clamp is reached in practice: contrast 100 (mapped
// to 67) with saturation 100 takes the 1898 entry to about 7658.
uint16_t coefficient(float v) {
    if (v > 4095.0f) return 4095;
    if (v < 0.0f) return 0;
    return uint16_t(v);
}

// The input must be in range, since the record is used without a null test; callers check it
// first. The offsets do not come from the record: they are the same mid value for all three
// channels.
void writeOffsetsAndMatrix(uint8_t input) {
    const InputPictureRecord &p = *record(input);
    Color_SetOffsets(input, GAIN_UNITY, GAIN_UNITY, GAIN_UNITY);
    Color_SetMatrix(input, p.gain[0], p.gain[1], p.gain[2], mapContrast(p.contrast), p.saturation);
}

/* A colour field stored, then the matrix rewritten. */
void setColourField(uint8_t input, uint8_t InputPictureRecord::*field, uint8_t value) {
    InputPictureRecord *p = record(input);
    if (!p) return;
    p->*field = value;
    writeOffsetsAndMatrix(input);
}

void setGain(uint8_t input, uint8_t channel, uint8_t value) {
    InputPictureRecord *p = record(input);
    if (!p) return;
    p->gain[channel] = value;
    writeOffsetsAndMatrix(input);
}

uint8_t field(uint8_t input, uint8_t InputPictureRecord::*f) {
    const InputPictureRecord *p = record(input);
    return p ? p->*f : 0;
}

uint8_t gain(uint8_t input, uint8_t channel) {
    const InputPictureRecord *p = record(input);
    return p ? p->gain[channel] : 0;
}

} // namespace

// Two slopes that meet in the middle: 0 gives 25, 50 gives 50, 51 gives 51 and 100 gives 67, so
// the upper half acts more gently and contrast 0 still leaves a picture.
uint8_t mapContrast(uint8_t contrast) {
    return contrast <= 50 ? uint8_t(contrast / 2 + 25) : uint8_t((contrast - 50) / 3 + 51);
}

// Expects contrast already passed through mapContrast. Contrast 50 gives c = 1024 / 1024 = 1.0,
// and saturation 50 gives s = 1542 / 1024, about 1.506; with gain 128 the red row becomes 1023, 0,
// 2425.
void Color_ComputeMatrix(uint8_t redGain, uint8_t greenGain, uint8_t blueGain, uint8_t contrast,
                         uint8_t saturation, uint16_t coef[9]) {
    const float c = float(uint16_t((uint32_t(contrast) * 2048 + 50) / 100)) / 1024.0f;
    const float s = float(uint16_t((uint32_t(saturation) * 3084 + 50) / 100)) / 1024.0f;
    const uint8_t gains[3] = {redGain, greenGain, blueGain};
    const float cs = c * s;
    for (int row = 0; row < 3; row++) {
        // The channel gain scales luma only; 128 is 1.0 and 255 just under 2.
        const float g = float(gains[row]) / 128.0f;
        const float luma = c * g;
        coef[3 * row] = coefficient(luma * float(kYCbCrToRgb[row][0]));
        coef[3 * row + 1] = coefficient(cs * float(kYCbCrToRgb[row][1]));
        coef[3 * row + 2] = coefficient(cs * float(kYCbCrToRgb[row][2]));
    }
}

void Color_SetMatrix(uint8_t input, uint8_t redGain, uint8_t greenGain, uint8_t blueGain,
                     uint8_t contrast, uint8_t saturation) {
    if (input >= INPUT_COUNT) return;
    uint16_t coef[9];
    Color_ComputeMatrix(redGain, greenGain, blueGain, contrast, saturation, coef);
    printf("layer=%d,r =%d,g=%d,b=%d,cont=%d,sar=%d\r\n", input, redGain, greenGain, blueGain,
           contrast, saturation);
    printf("fhal r_gain =%f,b_gain =%f,b_gain =%f\r\n", double(redGain) / 128,
           double(greenGain) / 128, double(blueGain) / 128);
    // Repeats the scaling of Color_ComputeMatrix for the log; a change to one must be made in
    // both.
    printf("fhal satuation =%f,contrast =%f\r\n",
           double(uint16_t((uint32_t(saturation) * 3084 + 50) / 100)) / 1024,
           double(uint16_t((uint32_t(contrast) * 2048 + 50) / 100)) / 1024);
    for (int row = 0; row < 3; row++)
        printf("coef%d1 = 0x%x,coef%d2 = 0x%x,coef%d3 = 0x%x\r\n", row + 1, coef[3 * row], row + 1,
               coef[3 * row + 1], row + 1, coef[3 * row + 2]);
    for (uint8_t n = 0; n < 9; n++) Color_WriteCoef(input, uint8_t(COEF_MATRIX + n), coef[n]);
}

void Color_SetBrightness(uint8_t input, uint8_t brightness) {
    if (input >= INPUT_COUNT) return;
    // Percent to a 1024 scale, rounded: 50 gives 512 and 100 gives 1024. Values over 100 are not
    // cut, so 255 gives 2611.
    const uint32_t value = (uint32_t(brightness) * 1024 + 50) / 100;
    printf("layer=%d,fhal bri=%d, brightness = %d\r\n", input, brightness, int(value));
    Color_WriteCoef(input, COEF_BRIGHTNESS, value);
}

void Color_SetOffsets(uint8_t input, uint8_t r, uint8_t g, uint8_t b) {
    if (input >= INPUT_COUNT) return;
    const uint8_t bytes[3] = {r, g, b};
    uint32_t v[3];
    // Amounts to four times the byte: 128 becomes 512 and 255 becomes 1020.
    for (int i = 0; i < 3; i++) v[i] = (uint32_t(bytes[i]) * 1024 + 128) >> 8;
    printf("layer=%d,fhal r_offset = %d,g_offset = %d,b_offset = %d\r\n", input, int(v[0]),
           int(v[1]), int(v[2]));
    for (uint8_t i = 0; i < 3; i++) Color_WriteCoef(input, uint8_t(COEF_OFFSETS + i), v[i]);
}

void Color_WriteCoef(uint8_t input, uint8_t n, uint32_t value) {
    if (input >= INPUT_COUNT) return;
    FPGA_ColorSetCoef(input, n, value);
}

void Picture_ApplyInput(uint8_t input) {
    const InputPictureRecord *p = record(input);
    if (!p) return;
    Color_SetBrightness(input, p->brightness);
    writeOffsetsAndMatrix(input);
}

void Picture_SetEnable(uint8_t input, uint8_t on) {
    InputPictureRecord *p = record(input);
    if (!p) return;
    // Stored as 0 or 1, so the record and the FPGA bit agree for any non-zero argument.
    p->adjustOn = on ? 1 : 0;
    FPGA_ColorSetEnable(input, p->adjustOn);
}

uint8_t Picture_GetEnable(uint8_t input) {
    return field(input, &InputPictureRecord::adjustOn);
}

void Picture_ApplyAll() {
    for (uint8_t i = 0; i < INPUT_COUNT; i++) {
        Picture_ApplyInput(i);
        // Enabled after its coefficients are written, so an input does not come on with old
        // values.
        Picture_SetEnable(i, record(i)->adjustOn ? 1 : 0);
    }
}

// Does nothing when flag is 0. The defaults go into the record first because Picture_ApplyInput
// reads them from there.
void Picture_ResetInput(uint8_t input, uint8_t flag) {
    if (!flag || !record(input)) return;
    SetDefaultInputColor(input);
    Picture_ApplyInput(input);
}

uint8_t Picture_GetBrightness(uint8_t input) {
    return field(input, &InputPictureRecord::brightness);
}
uint8_t Picture_GetContrast(uint8_t input) {
    return field(input, &InputPictureRecord::contrast);
}
uint8_t Picture_GetSaturation(uint8_t input) {
    return field(input, &InputPictureRecord::saturation);
}
uint8_t Picture_GetRedGain(uint8_t input) {
    return gain(input, 0);
}
uint8_t Picture_GetGreenGain(uint8_t input) {
    return gain(input, 1);
}
uint8_t Picture_GetBlueGain(uint8_t input) {
    return gain(input, 2);
}

void Picture_SetBrightness(uint8_t input, uint8_t value) {
    InputPictureRecord *p = record(input);
    if (!p) return;
    p->brightness = value;
    Color_SetBrightness(input, value);
}
void Picture_SetContrast(uint8_t input, uint8_t value) {
    setColourField(input, &InputPictureRecord::contrast, value);
}
void Picture_SetSaturation(uint8_t input, uint8_t value) {
    setColourField(input, &InputPictureRecord::saturation, value);
}
void Picture_SetRedGain(uint8_t input, uint8_t value) {
    setGain(input, 0, value);
}
void Picture_SetGreenGain(uint8_t input, uint8_t value) {
    setGain(input, 1, value);
}
void Picture_SetBlueGain(uint8_t input, uint8_t value) {
    setGain(input, 2, value);
}

// Only fills the record; nothing reaches the FPGA until it is applied. Bytes 0-15, the rectangles,
// are ignored, so the host can read them but not set them here. Returns 0, with the record
// unchanged, for a bad input or a short message.
int Picture_StoreFromHost(uint8_t input, const uint8_t *d, uint32_t n) {
    InputPictureRecord *p = record(input);
    if (!p || n < PICTURE_HOST_BYTES) return 0;
    p->byte2 = d[16];
    p->byte3 = d[17];
    p->byte1 = d[18];
    // Copies a raw run of the record, so the order of the fields at +20 to +28 is part of the host
    // format and must not change.
    memcpy(bytesOf(p) + 20, d + 19, 9); /* +20 .. +28 */
    p->adjustOn = d[28];
    return 1;
}

// A record that is off only clears the enable, and its coefficients are not written. Otherwise
// they go first and the enable last, which also turns a non-zero adjustOn from the host into 1.
void Picture_ApplyFromHost(uint8_t input) {
    const InputPictureRecord *p = record(input);
    if (!p) return;
    if (p->adjustOn == 0) {
        Picture_SetEnable(input, 0);
        return;
    }
    Picture_ApplyInput(input);
    Picture_SetEnable(input, 1);
}

int Picture_ReadForHost(uint8_t input, uint8_t out[PICTURE_HOST_BYTES]) {
    const InputPictureRecord *p = record(input);
    if (!p) return 0;
    const uint8_t *raw = bytesOf(const_cast<InputPictureRecord *>(p));
    memcpy(out, raw + 4, 16); /* the two rectangles, little-endian */
    // From here the layout mirrors Picture_StoreFromHost, except that byte 18 is sent as 0 instead
    // of byte1.
    out[16] = p->byte2;
    out[17] = p->byte3;
    out[18] = 0;
    memcpy(out + 19, raw + 20, 9);
    out[28] = p->adjustOn;
    return 1;
}
