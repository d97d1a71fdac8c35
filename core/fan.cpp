/*
 * Fan control. Every 3000 ms the target speed is worked out from the
 * settings: a fixed percent, a manual level, or the temperature curve. The
 * temperature is smoothed by ignoring changes of 2 degrees or less, so the
 * fan does not hunt around a row boundary. A higher target is approached in
 * 10 % steps (the fan stays quiet through short peaks), a lower one is taken
 * at once. While the power is off the fan is held stopped without touching
 * the current percent, so the next power-on ramps up from 0 again.
 */
#include "core/fan.h"

#include "board/board.h"
#include "core/file.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"

#include <cstdio>
#include <cstdlib>

const FanCurveRow kFanCurve[FAN_CURVE_ROWS] = {
    {71, 100}, {68, 95}, {65, 88}, {62, 80}, {59, 72}, {56, 64}, {53, 58},
    {50, 54},  {46, 50}, {43, 46}, {40, 42}, {36, 35}, {30, 30},
};

enum { FAN_SMOOTH_BAND = 2, FAN_START_DEGREES = 30 };

static uint8_t s_current;
static uint8_t s_applied[FAN_COUNT];
static int s_smoothed = FAN_START_DEGREES;
static uint32_t s_last_step;
/* What a failed read gives: the last good reading, so the smoothed
 * temperature stays where it was. */
static uint32_t s_last_reading = FAN_START_DEGREES;
static bool s_read_failing;

void Fan_ResetState() {
    s_current = 0;
    for (uint8_t &a : s_applied) a = 0;
    s_smoothed = FAN_START_DEGREES;
    s_last_step = 0;
    s_last_reading = FAN_START_DEGREES;
    s_read_failing = false;
}

void Fan_WritePwm(uint8_t fan, uint8_t percent) {
    (void)fan;
    if (percent > 100) percent = 100;
    int pwm = (100 - percent) * 255 / 100;
    char cmd[64];
    snprintf(cmd, sizeof cmd, "echo %d > /sys/class/hwmon/hwmon0/pwm1", pwm);
    board_system(cmd);
}

void Fan_SetSpeed(uint8_t fan, uint8_t percent) {
    if (fan >= FAN_COUNT) return;
    Fan_WritePwm(fan, percent);
    s_applied[fan] = percent;
}

uint8_t Fan_GetSpeed(uint8_t fan) {
    return fan < FAN_COUNT ? s_applied[fan] : 0;
}

void Fan_UpdateSpeed(uint8_t percent) {
    if (percent == s_current) return;
    s_current = percent;
    Fan_SetSpeed(0, s_current);
}

uint8_t Fan_LevelToPercent(uint8_t level) {
    static const uint8_t kLevels[] = {0, 40, 60, 80, 100};
    return level < sizeof kLevels ? kLevels[level] : 40;
}

uint8_t Fan_PercentToLevel(uint8_t percent) {
    if (percent > 80) return 4;
    if (percent > 60) return 3;
    if (percent > 40) return 2;
    if (percent > 0) return 1;
    return 0;
}

uint8_t Fan_CurvePercent(int degrees) {
    for (const FanCurveRow &r : kFanCurve) {
        if (degrees > r.above) return r.percent;
    }
    return kFanCurve[FAN_CURVE_ROWS - 1].percent;
}

uint32_t Fan_ReadTemperature(int index) {
    (void)index;
    int milli = 0;
    bool ok = false;
    /* A FIFO in the zone's place would stall the main loop. */
    FILE *f = File_OpenRegularStream("/sys/class/thermal/thermal_zone0/temp", "r");
    if (f) {
        ok = fscanf(f, "%d", &milli) == 1;
        board_fclose(f);
    }
    if (!ok) {
        if (!s_read_failing) printf("read temperature fail\r\n");
        s_read_failing = true;
        return s_last_reading;
    }
    s_read_failing = false;
    if (milli < 0) milli = 0; /* below freezing: the lowest curve row anyway */
    uint32_t whole = uint32_t(milli / 1000) & 0xFFFF;
    uint32_t tenths = uint32_t((milli % 1000) / 100);
    s_last_reading = whole | (tenths << 16);
    return s_last_reading;
}

/* Takes `target` at once when fan 0 is not already running it. */
static void takeTarget(uint8_t target) {
    if (Fan_GetSpeed(0) == target) return;
    s_current = target;
    Fan_SetSpeed(0, s_current);
}

void Fan_Process() {
    if (!Sys_IsElapsed(s_last_step, FAN_STEP_MS)) return;
    s_last_step = Sys_GetTickMs();
    if (!Sys_IsPowerOn()) {
        Fan_SetSpeed(0, 0);
        return;
    }
    const UserPref *pref = GetUserPref();
    const UserSetting *us = GetUserSetting();
    if (us->fanFixedOn) {
        takeTarget(us->fanFixedPercent);
        return;
    }
    uint8_t target;
    if (pref->fanAuto) {
        int whole = Fan_TemperatureWhole(Fan_ReadTemperature(0));
        if (abs(whole - s_smoothed) > FAN_SMOOTH_BAND) s_smoothed = whole;
        target = Fan_CurvePercent(s_smoothed);
    } else {
        target = Fan_LevelToPercent(pref->fanLevel);
    }
    if (target <= s_current) {
        takeTarget(target);
        return;
    }
    int next = s_current + FAN_RAMP_PERCENT;
    s_current = uint8_t(next > target ? target : next);
    Fan_SetSpeed(0, s_current);
}
