/*
 * The picture planes of each bus, by kind: the operations that treat the
 * logo, still, background and text planes alike (index, on flag, position
 * and placement by kind number, the file's picture size, the exchange of
 * the loaded indexes after a take, the reset at power-on).
 *
 * The window and layout engine reaches the planes through seven of these
 * calls (the background clip that follows the windows, the loaded indexes
 * and clips that follow a take, a plane's placement and position for the
 * media layouts). Tests that watch the engine's calls put a table of their
 * own in their place, as the input detection's tests do for the HDMI
 * receivers. Main thread only.
 *
 * The planes of one kind: media_planes.h (logo, still, background),
 * media_text.h, media_background.h (the clip), media_compose.h.
 */
#pragma once

#include "core/records.h"

#include <cstdint>

/* A plane kind; also the plane's entry in MixSetting.plane. */
enum MediaKind : uint8_t {
    MEDIA_LOGO = PLANE_LOGO,
    MEDIA_STILL = PLANE_STILL,
    MEDIA_BACKGROUND = PLANE_BACKGROUND,
    MEDIA_TEXT = PLANE_TEXT,
    MEDIA_KINDS = PLANE_COUNT,
};

/* The background of `bus`, drawn behind its windows A and B, clipped to
 * what they leave visible. */
void Media_ClipBackground(uint8_t bus, uint8_t force);
/* Bus 0's remembered clip to bus 1 (the preview copied to the programme). */
void Media_CopyBackgroundClip();
/* The two buses' remembered clips exchanged (the buses exchanged). */
void Media_SwapBackgroundClip();
/* After a take's bus exchange or copy: the loaded indexes of background,
 * still and logo change buses in preview mode, those of text always. */
void Media_SwapLoadedIndexes();
/* The plane's on flag; 0 for a kind above 3. */
uint8_t Media_GetEnable(uint8_t bus, uint8_t kind);
/* x (i16) in bits 0-15, y (i16) in bits 16-31, and the size of the file of
 * the plane's index: width in bits 32-47, height in bits 48-63. */
uint64_t Media_GetPlacement(uint8_t bus, uint8_t kind);
/* x in bits 0-15 and y in bits 16-31, each an i16: kinds 0-2 only. */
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

/* The plane's file index; 0xFFFFFFFF for a kind above 3. */
uint32_t Media_GetIndex(uint8_t bus, uint8_t kind);
/* x in bits 0-15 and y in bits 16-31; 0 for a kind above 3. */
uint32_t Media_GetPosition(uint8_t bus, uint8_t kind);
/* The picture size of file `index` of a kind: width in bits 32-47, height
 * in bits 48-63; 0 when the file is missing or unreadable. A text bitmap
 * has no header: its size is the one its index gives. */
uint64_t Media_ReadImageSize(uint8_t kind, uint8_t index);
/* The index last loaded on that bus (-1: none). */
int32_t Media_GetLoadedIndex(uint8_t bus, uint8_t kind);

/* Power-on: nothing is in FPGA memory, no index is loaded; the logo, still
 * and background files are scanned again. */
void Media_ResetState();
/* Back to the state of a fresh process (tests): also the remembered clips,
 * the last logo size and the stand-in table. */
void Media_ResetProcessState();
