/*
 * What mixcore sends on the panel link, captured frame by frame: link 0's
 * send function is wrapped (and still called, so a panel line or model
 * behind it keeps working). Each bulk or firmware frame comes with the
 * payload written after it.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PanelSent {
    uint8_t b[8];
    std::vector<uint8_t> payload;
    /* "cmd b3 b4 b5 b6", the command in hex, the rest decimal. */
    std::string Text() const;
};

/* Wraps link 0's current send function; Stop puts it back. */
void PanelCapture_Start();
void PanelCapture_Stop();
/* The frames sent since the last call. */
std::vector<PanelSent> PanelCapture_Take();
/* Their Text() forms. */
std::vector<std::string> PanelCapture_TakeText();
