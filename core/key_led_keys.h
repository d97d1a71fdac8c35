/*
 * What particular keys show: the factory colours, and the keys that the
 * take engine, fade to black, the audio mixer and the picture planes light
 * at the moment they change (the periodic refresh of the rest is in
 * control/key_led_refresh.h). Keys the fitted panel lacks are ignored, so
 * the callers need not ask which panel is fitted; the Parts that call them
 * on main board 1 only still say so where they call.
 */
#pragma once

#include "core/records.h"

#include <cstdint>

/* Logical key codes (after the raw-to-logical map) that have an action or
 * a lit LED. */
enum : uint32_t {
    KEY_AUDIO_FIRST = 7, /* 7..10 sources, 11 and 12 buses 0 and 1 */
    KEY_AUDIO_LAST = 12,
    KEY_BUS0_MIX_FIRST = 13,
    KEY_BUS0_MIX_LAST = 16,
    KEY_HDMI_AUDIO_BUS0 = 17,
    KEY_HDMI_AUDIO_BUS1 = 18,
    KEY_AFV_FIRST = 61, /* audio follows video of channels 0..3 */
    KEY_AFV_LAST = 64,
    KEY_PIP_FIRST = 75, /* PIP presets 1..5; 6 is KEY_PIP_SIX */
    KEY_PIP_LAST = 79,
    KEY_FULL_SCREEN = 80,
    KEY_PIP_SIX = 81,
    KEY_CHROMA = 82,
    KEY_LAYER_A = 83,
    KEY_LAYER_B = 84,
    KEY_PGM_SOURCE_FIRST = 95,
    KEY_PGM_SOURCE_LAST = 99,
    KEY_PGM_BACKGROUND = 100, /* then logo 101, still 102 */
    KEY_PGM_STILL = 102,
    KEY_FTB_OUT1 = 103,
    KEY_CUT = 104,
    KEY_PVW_SOURCE_FIRST = 105,
    KEY_PVW_SOURCE_LAST = 109,
    KEY_PVW_BACKGROUND = 110, /* then logo 111, still 112 */
    KEY_PVW_STILL = 112,
    KEY_TEMP_VIEW = 113,
    KEY_AUTO = 114,
    KEY_TIME_FIRST = 115, /* 500, 1000, 1500, 2000 ms */
    KEY_TIME_LAST = 118,
    KEY_EFFECT_FIRST = 119, /* the four effect keys */
    KEY_EFFECT_LAST = 122,
};

/* Each listed key of the factory set: state 1 and its colour. */
void setFactoryKeyColors(KeyLedTable *t);
/* The stored record: brightness 100, every LED lit and black, then the
 * factory colours; the table takes it, and the panel is told to reset its
 * own (0x68 sub 6, without waiting). The caller saves the record. */
void keyLedFactoryReset();

/* The time keys: the one of ms (500..2000 in steps of 500) white, the rest
 * off. Send: one range transfer of the four. */
void setTimeKeyLed(uint32_t ms, int send);
/* The effect keys: white where the key's effect is `mode`. */
void setEffectKeyLed(uint8_t mode, int send);
/* The audio-follows-video key of channel ch (mod 4): white while on. */
void updateAfvKeyLed(int ch, int on, int send);
/* Instance 1: the fade key of output 1, red while on; instance 0: the
 * temporary-view key, green while on. Send: at once. */
void setFtbKeyLed(uint8_t instance, int on, int send);

/* The plane keys of a bus (0 the preview, 1 the programme): their state,
 * sent at once (the second state command). */
void setLogoKeyLedState(uint8_t bus, uint8_t state);
void setStillKeyLedState(uint8_t bus, uint8_t state);
void setBackgroundKeyLedState(uint8_t bus, uint8_t state);
