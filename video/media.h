/*
 * The picture planes of each bus (kinds: 0 logo, 1 still, 2 background,
 * 3 text) as the window and layout engine reaches them: the background clip
 * that follows the windows, the loaded indexes and clips that follow a
 * take, and a plane's placement and position for the media layouts.
 *
 * The planes are not built yet: every plane reads as off and without a
 * picture, and the calls change nothing. Tests that watch the engine's
 * calls put a table of their own in their place, as the input detection's
 * tests do for the HDMI receivers. Main thread only.
 */
#pragma once

#include <cstdint>

/* The background of `bus`, drawn behind its windows A and B, clipped to
 * what they leave visible. */
void Media_ClipBackground(uint8_t bus, uint8_t force);
/* Bus 0's remembered clip to bus 1 (the preview copied to the programme). */
void Media_CopyBackgroundClip();
/* The two buses' remembered clips exchanged (the buses exchanged). */
void Media_SwapBackgroundClip();
/* After a take's bus exchange or copy. */
void Media_SwapLoadedIndexes();
/* The plane's on flag. */
uint8_t Media_GetEnable(uint8_t bus, uint8_t kind);
/* x (i16) in bits 0-15, y (i16) in bits 16-31, width in bits 32-47 and
 * height in bits 48-63. */
uint64_t Media_GetPlacement(uint8_t bus, uint8_t kind);
/* x in bits 0-15 and y in bits 16-31, each an i16. */
void Media_SetPosition(uint8_t bus, uint8_t kind, uint32_t position);

/* The calls above, for a test's stand-in. */
struct MediaPlanes {
    void (*clipBackground)(uint8_t bus, uint8_t force);
    void (*copyBackgroundClip)();
    void (*swapBackgroundClip)();
    void (*swapLoadedIndexes)();
    uint8_t (*getEnable)(uint8_t bus, uint8_t kind);
    uint64_t (*getPlacement)(uint8_t bus, uint8_t kind);
    void (*setPosition)(uint8_t bus, uint8_t kind, uint32_t position);
};
/* Null: the planes of this module. The table is copied. */
void Media_SetPlanes(const MediaPlanes *planes);
