/*
 * The key actions; see panel_actions.h.
 */
#include "control/panel_actions.h"

#include "core/sys.h"

#include <cstdio>

PanelLayerChange Panel_DecideLayerKey(int w, int a_on, int b_on, uint32_t selected) {
    int on[2] = {a_on ? 1 : 0, b_on ? 1 : 0};
    int other = w ? 0 : 1;
    PanelLayerChange c{};
    c.selected = selected;
    if (!on[w]) {
        on[w] = 1;
        c.selected = uint32_t(w);
        c.changed = 1;
    } else if (selected == uint32_t(w)) {
        on[w] = 0;
        if (on[other]) c.selected = uint32_t(other);
        c.changed = 1;
    } else {
        c.selected = uint32_t(w);
    }
    c.a_on = uint8_t(on[0]);
    c.b_on = uint8_t(on[1]);
    return c;
}

int Panel_DecideMediaKey(int plane_on, int plane_selected, int *select_plane) {
    int on = !plane_on ? 1 : !plane_selected;
    *select_plane = on;
    return on;
}

int Panel_PgmSourceWindow(uint32_t m, uint32_t selected, int *pgm_selected, int *full_screen) {
    *pgm_selected = -1;
    *full_screen = 0;
    if ((m >= 1 && m <= 9) || m == 18) {
        if (selected > 1) {
            *pgm_selected = 1;
            return 1;
        }
        return int(selected);
    }
    if (m == 16) return 0;
    if (m == 17) return 1;
    *pgm_selected = 0;
    *full_screen = 1;
    return 0;
}

void Panel_DispatchKey(LogicalKey key) {
    Sys_MarkActivity();
    switch (key) {
    default: break;
    }
}
