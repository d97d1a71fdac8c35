/*
 * Panel input: the controller's key, fader, encoder and other events turned
 * into actions. A key acts once, at its release, and only when the
 * controller sent no long-press report in between; the decision is taken on
 * the main loop, so a press and its release handled in the same turn (for
 * example inside a wait of the panel link) do nothing. Control command 34
 * feeds the same handlers for tests and remote panels.
 */
#pragma once

#include <cstdint>

enum {
    PANEL_KEY_COMPOSITE = 160, /* the composite key; it has no action */
    PANEL_KEY_PRESSED = 1,
    PANEL_KEY_RELEASED = 2,
    PANEL_KEY_LONG_MIN = 5 /* states above 4: the controller's long press */
};

/* A key code after the raw-to-logical map. */
using LogicalKey = uint32_t;

struct PanelKeyEvent {
    LogicalKey key;
    uint32_t state;
    uint32_t step;
};

/* Maps the raw key, stores the event as the last one (replacing an unread
 * one) and reports it to the loopback listeners. */
void Panel_OnKeyEvent(uint8_t raw, uint8_t state, uint8_t step);
/* The last key event, which is cleared to (0, 0, 0). */
PanelKeyEvent Panel_TakeKeyEvent();
/* Main loop: the short/long press decision. */
void Panel_ProcessKeys();
/* (Panel_DispatchKey, the key actions, are in panel_actions.h.) */

void Panel_OnAdcEvent(uint8_t channel, uint8_t low, uint8_t high);
void Panel_OnSub3Event(uint8_t a, uint8_t b, uint8_t c);
void Panel_OnEncoderEvent(uint8_t encoder, uint8_t a, uint16_t value);
void Panel_OnA2Event(uint8_t a, uint8_t b, uint8_t c);
/* The last 0xA2 sub 0x18 event: its byte and its 16-bit value. */
uint8_t Panel_GetA2Byte();
uint16_t Panel_GetA2Value();

void Panel_SetKeyInhibit(uint32_t flag);
uint32_t Panel_GetKeyInhibit();
void Panel_SetLedInhibit(uint32_t flag);
uint32_t Panel_GetLedInhibit();

/* Back to the start-up state, the key map included (tests). */
void Panel_ResetInput();
