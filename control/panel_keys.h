/*
 * Raw panel key numbers to logical key codes. The two panel models number
 * their keys differently; everything past this map (key actions, key LEDs,
 * the notifications) speaks logical codes only.
 */
#pragma once

#include <cstdint>

enum { PANEL_KEYMAP_SIZE = 77 }; /* raw keys the version-1 table covers */

using PanelKeyMapFunc = uint32_t (*)(uint32_t raw);

/* Main-board version 1: raw 0..76 through the table, above it unchanged. */
uint32_t Panel_KeyMapTable(uint32_t raw);
/* Other versions: logical = raw. */
uint32_t Panel_KeyMapIdentity(uint32_t raw);
/* Chooses the map from the main-board version (start-up, after the board
 * version is read). */
void Panel_InitKeyMap();
/* Through the chosen map (identity until one is chosen). */
uint32_t Panel_MapKey(uint32_t raw);
void Panel_ResetKeyMap();
