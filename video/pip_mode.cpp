/*
 * PIP-mode switching (see pip_mode.h). Until it is built a request leaves
 * the preview as it is.
 */
#include "video/pip_mode.h"

static void unchanged(uint8_t) {}

static void (*s_entry)(uint8_t) = unchanged;

void Live_SetPipModeEntry(void (*entry)(uint8_t code)) {
    s_entry = entry ? entry : unchanged;
}

void Live_SetPipMode(uint8_t code) {
    s_entry(code);
}
