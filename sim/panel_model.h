/*
 * The front-panel controller on the far end of ttyS8: it answers mixcore's
 * "<T" frames with "<F" frames, keeps the LED table and the update image it
 * is sent, and injects key, fader, encoder, T-bar, take and control-request
 * frames on request.
 *
 * The model knows nothing of the board: it talks through PanelModelIo, so
 * the same code runs on the simulated board (sim/panel_board.cpp) and as a
 * program of its own on a pty (sim/panel_tool.cpp).
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PanelModelIo {
    void (*send)(const uint8_t *bytes, size_t len); /* to mixcore */
    uint64_t (*now_us)();
    void (*log)(const char *text);
    /* Asks to be pumped (panel_model_pump) at board time at_us. */
    void (*wake_at)(uint64_t at_us);
    /* An armed fault of the model ("query", "noanswer"): true when this
     * operation fails. May be null. */
    bool (*fault)(const char *name);
};

enum { PANEL_MODEL_LEDS = 83, PANEL_MODEL_DEVICE_TYPE = 0x4102, PANEL_MODEL_VERSION = 0x0100 };

struct PanelModelLed {
    uint8_t state, r, g, b;
    uint8_t form; /* command of the last write: 0x24, 0x27, 0x26, 0x28 or 0xF0 */
};

void panel_model_attach(const PanelModelIo *io);
/* A fresh controller: default answers, normal mode, dark LEDs. */
void panel_model_reset();
/* Bytes mixcore wrote to the line. */
void panel_model_rx(const uint8_t *bytes, size_t len);
/* Sends what is due. */
void panel_model_pump();
/* One request of the world verbs key, fader, enc, tbar, take and panel;
 * argv[0] is the noun. Appends "key=value" lines to *out; returns "" or
 * the error text. */
std::string panel_model_command(const std::vector<std::string> &argv, std::string *out);

/* For tests of the model itself. */
PanelModelLed panel_model_led(int index);
uint8_t panel_model_brightness();
