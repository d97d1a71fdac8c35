/*
 * Transition effects in the FPGA: loading an effect code with its dip
 * colour or soft border, the step rates that make a transition last the
 * transition time and the transition window.
 *
 * Effect codes are the FPGA's (1..20: 4 cut, 5 mix, 19 dip, 17 and 18 soft
 * border, the rest wipes); the control link numbers effects differently
 * (control/effects.h). Main thread only.
 */
#pragma once

#include <cstdint>

enum : uint8_t {
    EFFECT_CUT = 4,
    EFFECT_MIX = 5,
    EFFECT_SOFT_BORDER_A = 17,
    EFFECT_SOFT_BORDER_B = 18,
    EFFECT_DIP = 19,
};

enum { KEY_EFFECT_COUNT = 4 };

/* Pixels a wipe of `code` covers over the whole transition at W x H. */
struct WipeTravel {
    uint32_t horizontal, vertical;
};
WipeTravel getWipeTravel(uint8_t code, uint32_t W, uint32_t H);
/* The same for a T-bar position: code 13 travels W by H, code 15 the
 * radius plus 10. */
WipeTravel getTbarTravel(uint8_t code, uint32_t W, uint32_t H);

/* Loads an effect into the FPGA. A dip is run by the FPGA as a mix with
 * the dip colour set; which of the two is decided by the stored effectMode. */
void SetupEffectSwitchMode(uint8_t code);
/* Register 21 from the transition time and the output frame rate. */
void setMixStep();
/* Registers 19 and 20 from the transition time, the frame rate and the
 * travel of the stored effect. */
void setWipeSteps();
/* Registers 19 and 20 for a T-bar ramp over `distance` positions (of
 * 1024) in the shortest ramp time. */
void setTbarWipeSteps(uint32_t distance);
/* The whole output as transition window. */
void setEffectWindow();
/* The stored effect and its rates; a transition of 9 ms or less is a mix. */
void setupTakeEffect();
