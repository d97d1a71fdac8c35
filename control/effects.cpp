/*
 * Effect tables. The control link numbers the effects in the order of the
 * panel's effect keys (cut first, then mix, then the wipes); the FPGA's
 * effect codes are in another order. The tables are inverse to each other
 * for the numbers 0..19 and the modes 1..20.
 */
#include "control/effects.h"

#include "core/key_led_keys.h"
#include "core/settings.h"
#include "core/sys.h"
#include "video/take_effects.h"

static const uint8_t kEffectModeTable[20] = {4,  5,  1,  2,  3,  6,  7,  8,  9,  10,
                                             11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
static const uint8_t kEffectIndexTable[21] = {0,  2,  3,  4,  0,  1,  5,  6,  7,  8, 9,
                                              10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

uint8_t effectIndexToMode(uint32_t number) {
    return number < 20 ? kEffectModeTable[number] : 4;
}

uint8_t effectModeToNumber(uint32_t mode) {
    if (mode > 20) mode %= 20;
    return kEffectIndexTable[mode];
}

void setEffectByIndex(uint32_t number) {
    UserSetting *u = GetUserSetting();
    u->effectMode = effectIndexToMode(number);
    SetupEffectSwitchMode(u->effectMode);
    if (GetMainBoardVersion() == 1) setEffectKeyLed(u->effectMode, 1);
}

uint8_t effectModeToIndex() {
    return effectModeToNumber(GetUserSetting()->effectMode);
}

uint8_t Live_GetKeyEffect(uint8_t k) {
    return k < KEY_EFFECT_COUNT ? GetUserSetting()->keyEffect[k] : 0;
}

/* The effect keys are lit again once the key holds its new effect. */
int Live_SetKeyEffect(uint8_t k, uint32_t index) {
    /* keyEffect has four entries; the tail marker of the record follows. */
    if (k >= KEY_EFFECT_COUNT) return 0;
    setEffectByIndex(index);
    UserSetting *u = GetUserSetting();
    u->keyEffect[k] = u->effectMode;
    if (GetMainBoardVersion() == 1) setEffectKeyLed(u->effectMode, 1);
    return 1;
}
