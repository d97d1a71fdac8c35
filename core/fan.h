/*
 * The cooling fan and the SoC temperature. The fan follows a curve of the
 * temperature (automatic), a manual level, or a fixed percent; it speeds up
 * slowly and slows down at once, and one shell command per change drives
 * the single PWM output.
 */
#pragma once

#include <cstdint>

enum {
    FAN_COUNT = 2,         /* both fan numbers drive the one PWM output */
    FAN_STEP_MS = 3000,    /* the fan is touched at most once per step */
    FAN_RAMP_PERCENT = 10, /* the most the speed rises per step */
    FAN_CURVE_ROWS = 13,
};

struct FanCurveRow {
    uint8_t above; /* whole degrees the smoothed temperature must exceed */
    uint8_t percent;
};
extern const FanCurveRow kFanCurve[FAN_CURVE_ROWS];

/* The periodic step (every main-loop turn; acts every 3000 ms). */
void Fan_Process();
/* When percent differs from the current one: take it and apply it to fan 0. */
void Fan_UpdateSpeed(uint8_t percent);
void Fan_SetSpeed(uint8_t fan, uint8_t percent);
uint8_t Fan_GetSpeed(uint8_t fan);
void Fan_WritePwm(uint8_t fan, uint8_t percent);
uint8_t Fan_LevelToPercent(uint8_t level);
uint8_t Fan_PercentToLevel(uint8_t percent);
/* The curve percent for a smoothed temperature in whole degrees. */
uint8_t Fan_CurvePercent(int degrees);

/* Whole degrees in bits 0-15, tenths in bits 16-31. */
uint32_t Fan_ReadTemperature(int index);
inline int Fan_TemperatureWhole(uint32_t reading) {
    return int(reading & 0xFFFF);
}
inline int Fan_TemperatureTenths(uint32_t reading) {
    return int(reading >> 16);
}

/* Back to the state of a fresh process (tests). */
void Fan_ResetState();
