/*
 * What each logical panel key does. The decisions that depend only on the
 * state they are given (which layer a key selects, which programme window a
 * source key drives) are separate functions, so they can be checked without
 * a running video engine.
 */
#pragma once

#include "control/panel_input.h"

#include <cstdint>

/* Runs a logical key's action; every key marks panel activity. */
void Panel_DispatchKey(LogicalKey key);

/* The volume/on index (0..11) that audio key i (0..5: keys 7..12) switches
 * on main board 1; -1 for other i. */
int Panel_AudioKeyTarget(int i);

/* Layer keys A (w 0) and B (w 1) on the preview bus: the windows shown
 * after the key and the selected layer; changed is 0 when only the
 * selection moved. */
struct PanelLayerChange {
    uint8_t a_on, b_on;
    uint32_t selected;
    int changed;
};
PanelLayerChange Panel_DecideLayerKey(int w, int a_on, int b_on, uint32_t selected);

/* Media keys (background, logo, still): the plane's on flag after the key;
 * *select_plane says whether the plane becomes the selected layer (else a
 * shown window is selected). */
int Panel_DecideMediaKey(int plane_on, int plane_selected, int *select_plane);

/* Programme source keys: the programme window that takes the source under
 * programme PIP mode m. *pgm_selected is what the programme selected layer
 * becomes (-1: unchanged); *full_screen is 1 when window 0 must first be
 * made the only, full-screen programme window. */
int Panel_PgmSourceWindow(uint32_t m, uint32_t selected, int *pgm_selected, int *full_screen);
