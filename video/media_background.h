/*
 * The background plane's clip and window: the background of a bus is drawn
 * behind its windows A and B, clipped to the window that fills most of the
 * picture; and the background picture window, a window-shaped background
 * placed by window 2 of the bus, optionally captured from the live picture.
 *
 * The clip last written per bus is remembered, so a clip that did not
 * change is not written again. The clip entries the engine calls are in
 * media.h. Main thread only.
 */
#pragma once

#include <cstdint>

/* The window the background is clipped to. */
enum : uint8_t { CLIP_WINDOW_A = 0, CLIP_WINDOW_B = 1, CLIP_NONE = 6 };

/* What a window of the bus offers to the clip. */
struct ClipCandidate {
    uint8_t on;
    uint8_t signal;
    uint32_t area; /* output width x height */
};
/* The clip window for windows A and B and the bus's chroma key: a window
 * the key cuts through (B) is not clipped to. */
uint8_t Media_ChooseClipWindow(ClipCandidate a, ClipCandidate b, uint8_t keyOn);

/* On: the layer on and clipped again; off: the layer off. No fade. */
void Media_SetBackgroundLayer(uint8_t bus, uint8_t on);
/* Mode 0: the plane off. Others: the plane on, its layer programmed from
 * window 2 of the bus over its own memory (mode 2: the live picture is
 * captured into it first), shown per window 2's on flag. */
void Media_SetBackgroundWindow(uint8_t bus, uint8_t mode);

/* The real clip entries behind media.h. */
void mediaClipBackground(uint8_t bus, uint8_t force);
void mediaCopyBackgroundClip();
void mediaSwapBackgroundClip();
/* No clip remembered (fresh process). */
void mediaResetClips();
