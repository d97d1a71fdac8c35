/*
 * The public entry of PIP-mode switching: the preview takes PIP code
 * `code` (layout.h) with its windows, is applied, and the mode detected
 * afterwards is stored. Main thread only.
 *
 * The entry is not built yet: a request changes nothing. Tests that watch
 * who asks for a mode put a stand-in in its place.
 */
#pragma once

#include <cstdint>

void Live_SetPipMode(uint8_t code);

/* Null: this module's entry. */
void Live_SetPipModeEntry(void (*entry)(uint8_t code));
