/*
 * The key LEDs: the runtime table of every panel LED (brightness, and per
 * LED a state and R, G, B), the map from logical key codes to LED indexes,
 * the palette, and the frames that carry single LEDs and whole blocks of
 * the table to the panel controller.
 *
 * Two panels exist: main board 1 has 83 LEDs reached through a key map;
 * any other board 37 LEDs numbered like the keys. Everything that takes a
 * key code ignores a key without an LED on this panel (nothing stored,
 * nothing sent; getters give 0), so callers light keys without asking
 * which panel is fitted.
 *
 * The table starts from the stored KeyLedSetting at every LED start and
 * is otherwise changed only here, so colours set by commands last until
 * the next power-on. Main thread only.
 */
#pragma once

#include "core/records.h"

#include <cstdint>

enum : uint32_t {
    KEY_LED_COUNT_V1 = 83,
    KEY_LED_COUNT_OTHER = 37,
    KEY_LED_NONE = 83,           /* the LED index of a key without one */
    KEY_LED_ALL = 255,           /* b4 of the all-LEDs transfer */
    KEY_LED_ALL_BUT_AUDIO = 254, /* host load: LEDs 7..18 stay as shown */
    KEY_LED_RANGE_MAX = 83,
};

/* Palette colours (ledColorToRgb); any other number is black. */
enum : uint8_t {
    LED_RED = 1,
    LED_ORANGE = 2,
    LED_YELLOW = 3,
    LED_GREEN = 4,
    LED_CYAN = 5,
    LED_BLUE = 6,
    LED_VIOLET = 7,
    LED_MAGENTA = 8,
    LED_WHITE = 9,
    LED_OFF = 10,
};

/* LED states; 3 marks a key whose take or plane change is running. */
enum : uint8_t { LED_STATE_DARK = 0, LED_STATE_LIT = 1, LED_STATE_BUSY = 3 };

uint32_t keyLedCount(); /* 83 on main board 1, else 37 */
/* KEY_LED_NONE for a key without an LED on main board 1; the key code
 * itself on other boards (which may be at or above the count). */
uint32_t keyToLedIndex(uint32_t key);
void ledColorToRgb(uint8_t colour, uint8_t *r, uint8_t *g, uint8_t *b);
/* The key's LED when this panel has one, else -1. */
int KeyLed_Index(uint32_t key);

KeyLedTable *KeyLed_GetTable();
/* Table := the stored record's LED bytes. */
void KeyLed_LoadStored();

/* Single LEDs, by key code. The send forms go out at once, waiting only
 * while the link's window is full. */
void setKeyLedColor(uint32_t key, uint8_t colour);                /* table only */
void sendKeyLedColor(uint32_t key, uint8_t colour);               /* and command 0x24 */
void sendKeyLedColor2(uint32_t key, uint8_t colour);              /* and command 0x27 */
void setKeyLedRgb(uint32_t key, uint8_t r, uint8_t g, uint8_t b); /* and 0x24 */
void storeKeyLedRgb(uint32_t key, uint8_t r, uint8_t g, uint8_t b);
void getKeyLedRgb(uint32_t key, uint8_t *r, uint8_t *g, uint8_t *b);
void setKeyLedState(uint32_t key, uint8_t state);  /* and 0x26 sub 3 */
void setKeyLedState2(uint32_t key, uint8_t state); /* and 0x28 sub 3 */
void storeKeyLedState(uint32_t key, uint8_t state);
uint8_t getKeyLedState(uint32_t key);
void setLedBrightness(uint8_t level); /* and 0x26 sub 1 */
uint8_t getLedBrightness();

/* Bulk transfers (0xF0), sent without waiting. The whole table; the table
 * entries of the keys' LED range (nothing when the last LED is below the
 * first, or either key has none). */
void sendKeyLedAll();
void sendKeyLedRange(uint32_t first_key, uint32_t last_key);

/* A host's LED payload of `len` bytes, its sum byte last (long write 36 and
 * 37). Index 255: brightness and every LED; 254: the same, but LEDs 7..18
 * go to the panel as the table has them and the table keeps all but the
 * brightness; any other index below the count: that one LED. A range
 * payload names its first and last LED (the last clipped to the count).
 * Each is forwarded to the panel. 0 and nothing changed when the index or
 * range is refused, or the payload is shorter than the LEDs it names. */
int loadKeyLedsFromHost(uint8_t index, const uint8_t *payload, uint32_t len);
int loadKeyLedRangeFromHost(uint8_t b4, const uint8_t *payload, uint32_t len);

/* A fresh table (tests). */
void KeyLed_ResetState();
