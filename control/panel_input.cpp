/*
 * Panel input; see panel_input.h.
 *
 * One slot holds the last key event, not a queue: the controller reports a
 * press and its release at least one main-loop turn apart, and a key is
 * acted on at its release, so only the newest event matters.
 */
#include "control/panel_input.h"

#include "core/notify.h"
#include "control/panel_actions.h"
#include "control/panel_fader.h"
#include "control/panel_keys.h"
#include "core/sys.h"

#include <cstdio>

// Turns controller events into stored state, listener notifications and actions. A key event goes
// through the raw-to-logical map into a single slot; Panel_ProcessKeys later empties the slot and
// uses the two pending flags to decide, at the release, whether to dispatch. Fader events go
// straight on to Audio_OnFader, while encoder and sub 3 events are only reported to the listeners.
// A non-zero key inhibit stops key actions and fader volumes, but not the notifications.
static PanelKeyEvent s_last_key;
static uint32_t s_short_pending;
static uint32_t s_long_pending;
static uint32_t s_key_inhibit;
static uint32_t s_led_inhibit;
static uint8_t s_a2_byte;
static uint16_t s_a2_value;

/* Both loopback listeners hear every panel event. */
static void notifyListeners(uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6) {
    notifyLocal(3, b2, b3, b4, b5, b6);
}

void Panel_ResetInput() {
    s_last_key = PanelKeyEvent{0, 0, 0};
    s_short_pending = 0;
    s_long_pending = 0;
    s_key_inhibit = 0;
    s_led_inhibit = 0;
    s_a2_byte = 0;
    s_a2_value = 0;
    Panel_ResetKeyMap();
    Panel_ResetFaders();
}

void Panel_OnKeyEvent(uint8_t raw, uint8_t state, uint8_t step) {
    LogicalKey key = Panel_MapKey(raw);
    s_last_key = PanelKeyEvent{key, state, step};
    notifyListeners(0x22, 1, uint8_t(key), state, step);
    printf("recv origin_key_value =%d_0x%x, key_value =%d_0x%x,key_state=%d,key_step=%d\r\n", raw,
           raw, int(key), key, state, step);
}

PanelKeyEvent Panel_TakeKeyEvent() {
    PanelKeyEvent ev = s_last_key;
    s_last_key = PanelKeyEvent{0, 0, 0};
    return ev;
}

void Panel_ProcessKeys() {
    // The event is taken before the inhibit test, so one that arrives while keys are inhibited is
    // dropped, not acted on later. An empty slot reads as state 0, which matches no branch and
    // leaves the pending flags as they are between press and release.
    PanelKeyEvent ev = Panel_TakeKeyEvent();
    if (s_key_inhibit) return;
    if (ev.state == PANEL_KEY_PRESSED) {
        s_short_pending = 1;
        s_long_pending = 0;
    } else if (ev.state >= PANEL_KEY_LONG_MIN) {
        // Clearing the short flag is what makes the coming release do nothing.
        s_short_pending = 0;
        s_long_pending = 1;
    } else if (ev.state == PANEL_KEY_RELEASED) {
        printf("shortpress=%d,longpress=%d\r\n", int(s_short_pending), int(s_long_pending));
        if (s_short_pending) Panel_DispatchKey(ev.key);
        s_short_pending = 0;
        s_long_pending = 0;
    }
}

void Panel_OnAdcEvent(uint8_t channel, uint8_t low, uint8_t high) {
    // The high byte is widened before the shift: high 2 and low 5 give 517.
    uint32_t value = uint32_t(high) << 8 | low;
    notifyListeners(0x22, 2, channel, low, high);
    if (s_key_inhibit) return;
    Audio_OnFader(channel, value);
    printf("recv Adc[%d] = %d\r\n", channel, int(value));
}

void Panel_OnSub3Event(uint8_t a, uint8_t b, uint8_t c) {
    notifyListeners(0x22, 3, a, b, c);
}

void Panel_OnEncoderEvent(uint8_t encoder, uint8_t a, uint16_t value) {
    printf("recv rotraty encoder[%d] = %d_%d\r\n", encoder, a, value);
    notifyListeners(0x22, uint8_t(4 + encoder), a, uint8_t(value), 0);
}

void Panel_OnA2Event(uint8_t a, uint8_t b, uint8_t c) {
    s_a2_byte = a;
    s_a2_value = uint16_t(b | c << 8);
    notifyListeners(0xA2, 0x18, a, b, c);
}

uint8_t Panel_GetA2Byte() {
    return s_a2_byte;
}
uint16_t Panel_GetA2Value() {
    return s_a2_value;
}

void Panel_SetKeyInhibit(uint32_t flag) {
    s_key_inhibit = flag;
}
uint32_t Panel_GetKeyInhibit() {
    return s_key_inhibit;
}
void Panel_SetLedInhibit(uint32_t flag) {
    s_led_inhibit = flag;
}
uint32_t Panel_GetLedInhibit() {
    return s_led_inhibit;
}
