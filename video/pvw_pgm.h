/*
 * The other ways the preview reaches the FPGA besides a take: applying the
 * preview bus without a transition, selecting a window's source on either
 * bus, the programme-safe pictures a host can force onto programme, the
 * switch between preview mode and direct mode, and the re-takes after the
 * input command's option byte. Main thread only.
 */
#pragma once

#include <cstdint>

/* The preview bus into the FPGA without a take. 1. */
int applyPreview(uint8_t refreshMedia);
int applyPreviewAll(); /* applyPreview(1) */
/* The preview layers re-programmed with the apply routing. */
void reloadPreviewLayers();

/* Preview window w (0, 1) shows input port mod 5; in direct mode it is
 * taken at once. Holds the busy flag while it runs. */
void Live_SetPvwSource(uint8_t w, uint8_t port);
/* Programme window w (0, 1) shows input mod 5; in direct mode the preview
 * window follows. */
void Live_SetPgmSource(uint8_t w, uint8_t input);

enum : uint8_t {
    SAFE_BACKGROUND = 1, /* a background picture */
    SAFE_INPUT = 2,      /* one input full screen */
    SAFE_NOTHING = 3,    /* everything off */
    SAFE_PATTERN = 4,    /* the test pattern */
};
void setPgmSafeSignal(uint8_t type, uint8_t port);

/* 1 preview mode (a take exchanges the buses), 0 direct mode (the preview
 * is taken as it changes). Switching applies the preview, and in direct
 * mode takes it. */
uint8_t Live_GetPreviewMode();
void Live_SetPreviewMode(uint8_t v);

/* Stores the byte; 50 ms later the preview is applied and taken again
 * (twice in preview mode, 50 ms apart). */
void Live_SetInputOptionByte(uint8_t v);
uint8_t Live_GetInputOptionByte();
/* The timer of those re-takes. */
void retakePulses();
