/*
 * Factory colours and the keys lit at once; see key_led_keys.h.
 *
 * The factory colours are written into whichever table is given: the
 * stored record at a factory reset, the runtime table at every LED start.
 */
#include "core/key_led_keys.h"

#include "core/key_led.h"
#include "core/panel_tx.h"
#include "core/settings.h"
#include "core/sys.h"

#include <cstdio>

namespace {

enum : uint8_t { FACTORY_BRIGHTNESS = 100 };

// One row of the factory list: a logical key code, not an LED index, and the colour it gets.
struct FactoryKey {
    uint8_t key, r, g, b;
};

/* Main board 1. */
const FactoryKey kFactoryV1[] = {
    {126, 216, 104, 60}, {127, 182, 216, 60}, {128, 104, 60, 216}, {129, 46, 150, 216},
    {130, 216, 60, 200}, {131, 60, 216, 172}, {132, 60, 112, 216}, {133, 216, 174, 60},
    {134, 0, 181, 120},  {135, 2, 230, 255},  {114, 255, 0, 0},    {104, 0, 0, 0},
    {75, 0, 0, 0},       {76, 0, 0, 0},       {77, 0, 0, 0},       {78, 0, 0, 0},
    {79, 0, 0, 0},       {80, 0, 0, 0},       {81, 0, 0, 0},       {65, 0, 0, 0},
    {66, 0, 0, 0},       {67, 0, 0, 0},       {68, 0, 0, 0},       {69, 0, 0, 0},
    {70, 0, 0, 0},       {71, 0, 0, 0},       {72, 0, 0, 0},       {73, 0, 0, 0},
    {74, 0, 0, 0},       {85, 0, 0, 0},       {86, 0, 0, 0},       {87, 0, 0, 0},
    {88, 0, 0, 0},       {89, 0, 0, 0},       {90, 0, 0, 0},       {91, 0, 0, 0},
    {92, 0, 0, 0},       {93, 0, 0, 0},       {94, 0, 0, 0},       {30, 0, 0, 0},
    {123, 0, 0, 0},      {29, 0, 0, 0},
};

/* Palette colours of four keys: 126..129 on main board 1 (after the table
 * above), 33..36 on the other panel. */
const uint8_t kFactoryPalette[4] = {LED_MAGENTA, LED_GREEN, LED_BLUE, LED_YELLOW};

// Writes only to the table passed in and sends nothing, so the same code serves the stored record
// and the runtime table. The key is mapped first: on main board 1, key 126 lands in entry 73.
void factoryKey(KeyLedTable *t, uint32_t key, uint8_t r, uint8_t g, uint8_t b) {
    int led = KeyLed_Index(key);
    if (led < 0) return;
    t->state[led] = LED_STATE_LIT;
    t->red[led] = r;
    t->green[led] = g;
    t->blue[led] = b;
}

void factoryPaletteKeys(KeyLedTable *t, uint32_t first_key) {
    for (uint32_t i = 0; i < 4; i++) {
        uint8_t r, g, b;
        ledColorToRgb(kFactoryPalette[i], &r, &g, &b);
        factoryKey(t, first_key + i, r, g, b);
    }
}

// The programme keys lie 10 codes below their preview twins (110 - 100), so preview key 111
// becomes 101 for a nonzero bus.
void planeKeyState(uint32_t pvw_key, uint8_t bus, uint8_t state) {
    setKeyLedState2(bus == 0 ? pvw_key : pvw_key - (KEY_PVW_BACKGROUND - KEY_PGM_BACKGROUND),
                    state);
}

} // namespace

void setFactoryKeyColors(KeyLedTable *t) {
    if (GetMainBoardVersion() != 1) {
        factoryPaletteKeys(t, 33);
        return;
    }
    for (const FactoryKey &k : kFactoryV1) factoryKey(t, k.key, k.r, k.g, k.b);
    // Has to follow the loop, since it overwrites the colours the list gave keys 126 to 129; 130
    // to 135 keep theirs.
    factoryPaletteKeys(t, 126);
    // The list has just marked this key lit and red. Only its state goes back to dark, so the red
    // stays in the table for when the state is raised.
    int led = KeyLed_Index(KEY_AUTO);
    if (led >= 0) t->state[led] = LED_STATE_DARK;
}

void keyLedFactoryReset() {
    KeyLedTable *t = &GetKeyLedSetting()->leds;
    t->brightness = FACTORY_BRIGHTNESS;
    // Only entries below the fitted panel's count are reset; with 37 LEDs the rest of the record
    // keeps its old bytes.
    for (uint32_t i = 0; i < keyLedCount(); i++) {
        t->state[i] = LED_STATE_LIT;
        t->red[i] = t->green[i] = t->blue[i] = 0;
    }
    setFactoryKeyColors(t);
    // Copies the whole record, so it must come after the last change to it; runtime colours set
    // since the last load are lost.
    KeyLed_LoadStored();
    Panel_SendCommandNoWait(0, 0x68, 6, 0, 0, 0);
}

void setTimeKeyLed(uint32_t ms, int send) {
    for (uint32_t key = KEY_TIME_FIRST; key <= KEY_TIME_LAST; key++) setKeyLedColor(key, LED_OFF);
    // Whole division: 1500 gives step 3 and key 117, and 700 counts as 500. Below 500, or from
    // 2500 up, no key matches and all four stay off.
    const uint32_t step = ms / 500;
    if (step >= 1 && step <= 4) setKeyLedColor(KEY_TIME_FIRST - 1 + step, LED_WHITE);
    if (send) sendKeyLedRange(KEY_TIME_FIRST, KEY_TIME_LAST);
}

void setEffectKeyLed(uint8_t mode, int send) {
    const UserSetting *u = GetUserSetting();
    // Each key is compared on its own, so keys assigned the same effect light together, and none
    // lights if no key has the mode.
    for (uint32_t k = 0; k < 4; k++)
        setKeyLedColor(KEY_EFFECT_FIRST + k, u->keyEffect[k] == mode ? LED_WHITE : LED_OFF);
    if (send) sendKeyLedRange(KEY_EFFECT_FIRST, KEY_EFFECT_LAST);
}

void updateAfvKeyLed(int ch, int on, int send) {
    printf("updateAfvKeyLed ch=%d,onoff=%d\r\n", ch, on);
    // The cast comes before the remainder, so a negative channel still yields a key in range: 5
    // gives key 62, -1 gives 64.
    const uint32_t key = KEY_AFV_FIRST + uint32_t(ch) % 4;
    const uint8_t colour = on ? LED_WHITE : LED_OFF;
    if (send)
        sendKeyLedColor(key, colour);
    else
        setKeyLedColor(key, colour);
}

void setFtbKeyLed(uint8_t instance, int on, int send) {
    uint32_t key;
    uint8_t colour;
    if (instance == 1) {
        key = KEY_FTB_OUT1;
        colour = on ? LED_RED : LED_OFF;
    } else if (instance == 0) {
        key = KEY_TEMP_VIEW;
        colour = on ? LED_GREEN : LED_OFF;
    } else {
        // Other instances have no key here, so neither table nor panel changes.
        return;
    }
    if (send)
        sendKeyLedColor(key, colour);
    else
        setKeyLedColor(key, colour);
}

void setBackgroundKeyLedState(uint8_t bus, uint8_t state) {
    planeKeyState(KEY_PVW_BACKGROUND, bus, state);
}

void setLogoKeyLedState(uint8_t bus, uint8_t state) {
    planeKeyState(KEY_PVW_BACKGROUND + 1, bus, state);
}

// Still is two codes above background: 112 on bus 0, otherwise 102.
void setStillKeyLedState(uint8_t bus, uint8_t state) {
    planeKeyState(KEY_PVW_BACKGROUND + 2, bus, state);
}
