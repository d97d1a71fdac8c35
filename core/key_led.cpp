/*
 * The key-LED table and its transfers; see key_led.h.
 *
 * The LED index decides everything: a key code is mapped once, and an
 * index at or above the panel's count ends the operation, which is how a
 * key without an LED is ignored on either panel.
 *
 * Bulk payloads are built in one static buffer large enough for the whole
 * table; a host's payload is checked against the LEDs it names before any
 * byte of it is used, since a short one would otherwise fill LEDs with
 * whatever an earlier payload left in the buffer.
 */
#include "core/key_led.h"

#include "core/control_frame.h"
#include "core/panel_tx.h"
#include "core/settings.h"
#include "core/sys.h"

#include <cstdio>
#include <cstring>

namespace {

enum : uint8_t {
    PANEL_LED_COLOR = 0x24,
    PANEL_LED_STATE = 0x26, /* sub 1 brightness, sub 3 state */
    PANEL_LED_COLOR2 = 0x27,
    PANEL_LED_STATE2 = 0x28,
    PANEL_LED_BULK = 0xF0, /* sub 0x24 all or one LED, sub 0x25 a range */
    BULK_ALL_OR_ONE = 0x24,
    BULK_RANGE = 0x25,
    SUB_BRIGHTNESS = 1,
    SUB_STATE = 3,
};

/* Payload sizes, the sum byte included. */
constexpr uint32_t allLen(uint32_t count) {
    return 4 * count + 2;
}
constexpr uint32_t rangeLen(uint32_t n) {
    return 4 * (n + 1);
}
constexpr uint32_t kOneLen = 6;
constexpr uint32_t kBulkMax = rangeLen(KEY_LED_RANGE_MAX); /* the largest of the three */
static_assert(kBulkMax >= allLen(KEY_LED_COUNT_V1), "");

/* LEDs a host's 254 load leaves as the table has them. */
constexpr uint32_t kKeepFirst = 7, kKeepLast = 18;

KeyLedTable s_table;
uint8_t s_bulk[kBulkMax];

void putLed(int led, uint8_t r, uint8_t g, uint8_t b) {
    s_table.red[led] = r;
    s_table.green[led] = g;
    s_table.blue[led] = b;
}

/* One LED's four bytes (state, R, G, B) from or to a payload. */
void ledToBytes(uint32_t led, uint8_t *p) {
    p[0] = s_table.state[led];
    p[1] = s_table.red[led];
    p[2] = s_table.green[led];
    p[3] = s_table.blue[led];
}
void ledFromBytes(uint32_t led, const uint8_t *p) {
    s_table.state[led] = p[0];
    putLed(int(led), p[1], p[2], p[3]);
}

/* The frame, then s_bulk's first len bytes with their sum. */
void sendBulk(uint8_t sub, uint8_t b4, uint32_t len) {
    Panel_SendCommandDataNoWait(0, PANEL_LED_BULK, sub, b4, uint8_t(len), uint8_t(len >> 8), s_bulk,
                                int(len));
}

void sendColor(uint8_t cmd, int led) {
    Panel_SendCommand(0, cmd, uint8_t(led), s_table.red[led], s_table.green[led],
                      s_table.blue[led]);
}

void sendState(uint8_t cmd, int led) {
    Panel_SendCommand(0, cmd, SUB_STATE, uint8_t(led), s_table.state[led], 0);
}

} // namespace

uint32_t keyLedCount() {
    return GetMainBoardVersion() == 1 ? KEY_LED_COUNT_V1 : KEY_LED_COUNT_OTHER;
}

uint32_t keyToLedIndex(uint32_t key) {
    if (GetMainBoardVersion() != 1) return key;
    if (key >= 7 && key <= 12) return key - 2;
    if (key == 29) return 71;
    if (key == 30) return 70;
    if (key >= 61 && key <= 64) return key - 60;
    if (key >= 65 && key <= 124) return key - 54;
    if (key >= 126 && key <= 135) return key - 53;
    return KEY_LED_NONE;
}

void ledColorToRgb(uint8_t colour, uint8_t *r, uint8_t *g, uint8_t *b) {
    static const uint8_t kPalette[14][3] = {
        {0, 0, 0},     {255, 0, 0}, {255, 127, 0}, {255, 255, 0},   {0, 255, 0},
        {0, 255, 255}, {0, 0, 255}, {127, 0, 255}, {255, 0, 255},   {255, 255, 255},
        {0, 0, 0},     {0, 0, 0},   {0, 0, 0},     {255, 255, 255},
    };
    const uint8_t *c = colour < 14 ? kPalette[colour] : kPalette[0];
    *r = c[0];
    *g = c[1];
    *b = c[2];
}

int KeyLed_Index(uint32_t key) {
    uint32_t led = keyToLedIndex(key);
    return led < keyLedCount() ? int(led) : -1;
}

KeyLedTable *KeyLed_GetTable() {
    return &s_table;
}

void KeyLed_LoadStored() {
    s_table = GetKeyLedSetting()->leds;
}

void KeyLed_ResetState() {
    memset(&s_table, 0, sizeof s_table);
    memset(s_bulk, 0, sizeof s_bulk);
}

/* ---- single LEDs ---- */

void setKeyLedColor(uint32_t key, uint8_t colour) {
    uint8_t r, g, b;
    ledColorToRgb(colour, &r, &g, &b);
    storeKeyLedRgb(key, r, g, b);
}

void sendKeyLedColor(uint32_t key, uint8_t colour) {
    int led = KeyLed_Index(key);
    if (led < 0) return;
    setKeyLedColor(key, colour);
    sendColor(PANEL_LED_COLOR, led);
}

void sendKeyLedColor2(uint32_t key, uint8_t colour) {
    int led = KeyLed_Index(key);
    if (led < 0) return;
    setKeyLedColor(key, colour);
    sendColor(PANEL_LED_COLOR2, led);
}

void setKeyLedRgb(uint32_t key, uint8_t r, uint8_t g, uint8_t b) {
    int led = KeyLed_Index(key);
    if (led < 0) return;
    putLed(led, r, g, b);
    sendColor(PANEL_LED_COLOR, led);
}

void storeKeyLedRgb(uint32_t key, uint8_t r, uint8_t g, uint8_t b) {
    int led = KeyLed_Index(key);
    if (led >= 0) putLed(led, r, g, b);
}

void getKeyLedRgb(uint32_t key, uint8_t *r, uint8_t *g, uint8_t *b) {
    int led = KeyLed_Index(key);
    *r = led < 0 ? 0 : s_table.red[led];
    *g = led < 0 ? 0 : s_table.green[led];
    *b = led < 0 ? 0 : s_table.blue[led];
}

void setKeyLedState(uint32_t key, uint8_t state) {
    int led = KeyLed_Index(key);
    if (led < 0) return;
    s_table.state[led] = state;
    sendState(PANEL_LED_STATE, led);
}

void setKeyLedState2(uint32_t key, uint8_t state) {
    int led = KeyLed_Index(key);
    if (led < 0) return;
    s_table.state[led] = state;
    sendState(PANEL_LED_STATE2, led);
}

void storeKeyLedState(uint32_t key, uint8_t state) {
    int led = KeyLed_Index(key);
    if (led >= 0) s_table.state[led] = state;
}

uint8_t getKeyLedState(uint32_t key) {
    int led = KeyLed_Index(key);
    return led < 0 ? 0 : s_table.state[led];
}

void setLedBrightness(uint8_t level) {
    s_table.brightness = level;
    Panel_SendCommand(0, PANEL_LED_STATE, SUB_BRIGHTNESS, level, 0, 0);
}

uint8_t getLedBrightness() {
    return s_table.brightness;
}

/* ---- bulk transfers ---- */

void sendKeyLedAll() {
    const uint32_t count = keyLedCount();
    s_bulk[0] = s_table.brightness;
    for (uint32_t i = 0; i < count; i++) ledToBytes(i, &s_bulk[1 + 4 * i]);
    sendBulk(BULK_ALL_OR_ONE, KEY_LED_ALL, allLen(count));
}

void sendKeyLedRange(uint32_t first_key, uint32_t last_key) {
    int first = KeyLed_Index(first_key), last = KeyLed_Index(last_key);
    if (first < 0 || last < 0 || last < first) return;
    const uint32_t n = uint32_t(last - first + 1);
    s_bulk[0] = s_table.brightness;
    s_bulk[1] = uint8_t(first);
    s_bulk[2] = uint8_t(last);
    for (uint32_t k = 0; k < n; k++) ledToBytes(uint32_t(first) + k, &s_bulk[3 + 4 * k]);
    sendBulk(BULK_RANGE, 0, rangeLen(n));
}

int loadKeyLedsFromHost(uint8_t index, const uint8_t *payload, uint32_t len) {
    const uint32_t count = keyLedCount();
    const bool all = index == KEY_LED_ALL || index == KEY_LED_ALL_BUT_AUDIO;
    if (!all && index >= count) return 0;
    const uint32_t need = all ? allLen(count) : kOneLen;
    if (len < need) {
        printf("key led payload too short: %u of %u bytes\r\n", len, need);
        return 0;
    }
    memcpy(s_bulk, payload, need);
    s_table.brightness = payload[0];
    if (index == KEY_LED_ALL) {
        for (uint32_t i = 0; i < count; i++) ledFromBytes(i, &payload[1 + 4 * i]);
    } else if (index == KEY_LED_ALL_BUT_AUDIO) {
        for (uint32_t i = kKeepFirst; i <= kKeepLast; i++) ledToBytes(i, &s_bulk[1 + 4 * i]);
    } else {
        ledFromBytes(index, &payload[1]);
    }
    sendBulk(BULK_ALL_OR_ONE, all ? uint8_t(KEY_LED_ALL) : index, need);
    return 1;
}

int loadKeyLedRangeFromHost(uint8_t b4, const uint8_t *payload, uint32_t len) {
    const uint32_t count = keyLedCount();
    if (len < 3) return 0;
    uint32_t first = payload[1], last = payload[2];
    if (last < first || first >= count) return 0;
    if (last >= count) last = count - 1;
    const uint32_t n = last - first + 1;
    if (len < rangeLen(n)) {
        printf("key led payload too short: %u of %u bytes\r\n", len, rangeLen(n));
        return 0;
    }
    printf("set key led range size=%d,key min=%d,0x%x,key max=%d,0x%x\r\n", int(n), int(first),
           first, int(last), last);
    s_table.brightness = payload[0];
    for (uint32_t k = 0; k < n; k++) ledFromBytes(first + k, &payload[3 + 4 * k]);
    memcpy(s_bulk, payload, rangeLen(n));
    sendBulk(BULK_RANGE, b4, rangeLen(n));
    return 1;
}
