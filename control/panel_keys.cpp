/*
 * The raw-to-logical key maps; see panel_keys.h.
 */
#include "control/panel_keys.h"

#include "core/sys.h"

// Translates raw key numbers to logical codes through a function pointer chosen from the
// main-board version. Panel_InitKeyMap sets the pointer, Panel_MapKey calls through it and
// Panel_ResetKeyMap clears it. While it is null, raw numbers pass unchanged, so a version 1 board
// needs the init before its first key event.
static const uint8_t kKeyMap[PANEL_KEYMAP_SIZE] = {
    0,                                                /* 0 */
    61,  62,  63,  64,                                /* 1-4 */
    7,   8,   9,   10,  11,  12,                      /* 5-10 */
    65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  /* 11-20 */
    75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  /* 21-30 */
    85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  /* 31-40 */
    95,  96,  97,  98,  99,  100, 101, 102, 103, 104, /* 41-50 */
    105, 106, 107, 108, 109, 110, 111, 112, 113, 114, /* 51-60 */
    115, 116,                                         /* 61, 62 */
    119, 120,                                         /* 63, 64 */
    117, 118,                                         /* 65, 66 */
    121, 122, 123,                                    /* 67-69 */
    30,  29,                                          /* 70, 71 */
    124, 125,                                         /* 72, 73 */
    51,  40,  41,                                     /* 74-76 */
};

static PanelKeyMapFunc s_map;

uint32_t Panel_KeyMapTable(uint32_t raw) {
    // Raw 5 becomes 7. Numbers past the table must pass unchanged, as PANEL_KEY_COMPOSITE (160)
    // comes through here too and would otherwise read beyond the array.
    return raw < PANEL_KEYMAP_SIZE ? kKeyMap[raw] : raw;
}

uint32_t Panel_KeyMapIdentity(uint32_t raw) {
    return raw;
}

void Panel_InitKeyMap() {
    s_map = GetMainBoardVersion() == 1 ? Panel_KeyMapTable : Panel_KeyMapIdentity;
}

uint32_t Panel_MapKey(uint32_t raw) {
    return s_map ? s_map(raw) : raw;
}

void Panel_ResetKeyMap() {
    s_map = nullptr;
}
