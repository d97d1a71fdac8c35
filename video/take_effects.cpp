/*
 * Transition effects; see take_effects.h.
 *
 * The FPGA advances a transition by a fixed step each output frame, so the
 * steps are what makes a transition take the transition time: a mix runs
 * 1024 levels, a wipe the travel of its pattern. Both divisions are guarded:
 * a time or rate of 0 counts as 1, and a wipe lasts at least one frame.
 */
#include "video/take_effects.h"

#include "core/fpga_regs.h"
#include "core/fpga_trans.h"
#include "core/settings.h"
#include "core/format.h"
#include "video/output_format.h"

#include <cstdio>

enum : uint32_t {
    DIP_ON = 0x80000000u,
    SOFT_BORDER_ON = 32768,
    STEP_MAX = 1023,
};

static uint32_t clampStep(uint32_t step) {
    return step < 1 ? 1 : step > STEP_MAX ? STEP_MAX : step;
}

/* Vertical rate in whole Hz of the programme output's format. */
static uint32_t outputRate() {
    return Format_GetRate(Output_GetFormat(0));
}

static uint32_t transitionTime() {
    return GetUserSetting()->output[0].transitionTime;
}

static uint32_t isqrt(uint64_t n) {
    uint64_t r = 0, bit = uint64_t(1) << 62;
    while (bit > n) bit >>= 2;
    while (bit) {
        if (n >= r + bit) {
            n -= r + bit;
            r = (r >> 1) + bit;
        } else {
            r >>= 1;
        }
        bit >>= 2;
    }
    return uint32_t(r);
}

WipeTravel getWipeTravel(uint8_t code, uint32_t W, uint32_t H) {
    switch (code) {
    case 1:
    case 7:
    case 10:
    case 11:
    case 12:
    case 14: return WipeTravel{W / 2, H / 2};
    case 13: return WipeTravel{W / 4, H};
    case 15: {
        uint64_t w2 = W / 2, h2 = H / 2;
        uint32_t r = isqrt(w2 * w2 + h2 * h2);
        return WipeTravel{r, r};
    }
    case EFFECT_SOFT_BORDER_A:
    case EFFECT_SOFT_BORDER_B: return WipeTravel{W + H, W + H};
    default: return WipeTravel{W, H};
    }
}

WipeTravel getTbarTravel(uint8_t code, uint32_t W, uint32_t H) {
    if (code == 13) return WipeTravel{W, H};
    if (code == 15) {
        WipeTravel t = getWipeTravel(code, W, H);
        return WipeTravel{t.horizontal + 10, t.vertical + 10};
    }
    return getWipeTravel(code, W, H);
}

void SetupEffectSwitchMode(uint8_t code) {
    printf("SetupEffectSwitchMode=%d\r\n", code);
    UserSetting *u = GetUserSetting();
    if (code == EFFECT_SOFT_BORDER_A || code == EFFECT_SOFT_BORDER_B) {
        FPGA_WriteReg(FPGA_REG_DIP_COLOR, 0);
        FPGA_WriteReg(FPGA_REG_SOFT_BORDER_A, uint32_t(u->softBorder) + SOFT_BORDER_ON);
        FPGA_WriteReg(FPGA_REG_SOFT_BORDER_B, (262144u / (uint32_t(u->softBorder) + 1)) & 0xFFFF);
        FPGA_SetEffectMode(code);
    } else if (u->effectMode == EFFECT_DIP) {
        /* The FPGA has no dip code: a mix through the dip colour. */
        FPGA_SetEffectMode(EFFECT_MIX);
        FPGA_WriteReg(FPGA_REG_DIP_COLOR, u->dipColor | DIP_ON);
        FPGA_WriteReg(FPGA_REG_SOFT_BORDER_A, 0);
    } else {
        FPGA_WriteReg(FPGA_REG_SOFT_BORDER_A, 0);
        FPGA_WriteReg(FPGA_REG_DIP_COLOR, 0);
        FPGA_SetEffectMode(code);
    }
}

void setMixStep() {
    uint32_t R = outputRate(), T = transitionTime();
    if (R < 1) R = 1;
    if (T < 1) T = 1;
    FPGA_SetMixStep(clampStep(1228800u / R / T));
}

/* Steps that cover `distance` / 1024 of the stored effect's travel in
 * `ms`. */
static void writeWipeSteps(uint32_t ms, uint32_t distance) {
    uint64_t frames = uint64_t(ms) * outputRate() / 1000;
    if (frames < 1) frames = 1;
    WipeTravel t = getWipeTravel(GetUserSetting()->effectMode, GetOutputWidth(), GetOutputHeight());
    uint64_t h = uint64_t(distance) * t.horizontal / 1024,
             v = uint64_t(distance) * t.vertical / 1024;
    FPGA_SetWipeStepH(clampStep(uint32_t((h + frames - 1) / frames)));
    FPGA_SetWipeStepV(clampStep(uint32_t((v + frames - 1) / frames)));
}

void setWipeSteps() {
    writeWipeSteps(transitionTime(), 1024);
}

/* A T-bar ramp lasts at least 200 ms. */
void setTbarWipeSteps(uint32_t distance) {
    writeWipeSteps(200, distance);
}

void setEffectWindow() {
    FPGA_SetEffectWindowX(0);
    FPGA_SetEffectWindowY(0);
    FPGA_SetEffectWindowWidth(GetOutputWidth());
    FPGA_SetEffectWindowHeight(GetOutputHeight());
}

void setupTakeEffect() {
    UserSetting *u = GetUserSetting();
    uint32_t T = transitionTime();
    printf("take effectmode=%d,effectTime=%d\r\n", u->effectMode, int(T));
    if (T > 9) {
        SetupEffectSwitchMode(u->effectMode);
        if (u->effectMode == EFFECT_MIX || u->effectMode == EFFECT_DIP)
            setMixStep();
        else
            setWipeSteps();
    } else {
        /* Too short for a wipe to show: always a mix. */
        SetupEffectSwitchMode(EFFECT_MIX);
        setMixStep();
    }
    setEffectWindow();
}
