/*
 * The public entry of PIP-mode switching and the selected layer. A PIP
 * request gives the preview PIP code `code` (layout.h) with its windows,
 * applies it, and stores the mode detected afterwards. The selected layer
 * is the selection id that the panel and the hosts edit: preview window A
 * 0, window B 1, background 2, logo 3, still 4, text 5; the programme's
 * ids are 6 higher. Main thread only.
 */
#pragma once

#include <cstdint>

enum : uint8_t {
    SEL_WINDOW_A = 0,
    SEL_WINDOW_B = 1,
    SEL_BACKGROUND = 2,
    SEL_LOGO = 3,
    SEL_STILL = 4,
    SEL_TEXT = 5,
    SEL_PGM_OFFSET = 6,
};

/* Holds the busy flag while it runs: serial bytes that arrive meanwhile
 * are dropped. */
void Live_SetPipMode(uint8_t code);
uint8_t Live_GetPvwPipMode();
uint8_t Live_GetPgmPipMode();

uint8_t Live_GetSelectedLayer();
/* Stores the id and redraws the multiview borders. */
void Live_SetSelectedLayer(uint8_t id);
/* Selection ids of a bus's planes: bus 0 the preview, any other the
 * programme. */
uint8_t Live_GetBackgroundLayerId(uint8_t bus);
uint8_t Live_GetLogoLayerId(uint8_t bus);
uint8_t Live_GetStillLayerId(uint8_t bus);
uint8_t Live_GetTextLayerId(uint8_t bus);
