/*
 * The picture planes as the engine reaches them (see media.h). Until the
 * planes are built each call answers "plane off": nothing is enabled,
 * nothing is placed, and the clips and indexes have nothing to follow.
 */
#include "video/media.h"

static void clipNothing(uint8_t, uint8_t) {}
static void nothing() {}
static uint8_t planeOff(uint8_t, uint8_t) {
    return 0;
}
static uint64_t noPlacement(uint8_t, uint8_t) {
    return 0;
}
static void placeNothing(uint8_t, uint8_t, uint32_t) {}

static const MediaPlanes kPlanesOff = {
    clipNothing, nothing, nothing, nothing, planeOff, noPlacement, placeNothing,
};

static MediaPlanes s_planes = kPlanesOff;

void Media_SetPlanes(const MediaPlanes *planes) {
    s_planes = planes ? *planes : kPlanesOff;
}

void Media_ClipBackground(uint8_t bus, uint8_t force) {
    s_planes.clipBackground(bus, force);
}
void Media_CopyBackgroundClip() {
    s_planes.copyBackgroundClip();
}
void Media_SwapBackgroundClip() {
    s_planes.swapBackgroundClip();
}
void Media_SwapLoadedIndexes() {
    s_planes.swapLoadedIndexes();
}
uint8_t Media_GetEnable(uint8_t bus, uint8_t kind) {
    return s_planes.getEnable(bus, kind);
}
uint64_t Media_GetPlacement(uint8_t bus, uint8_t kind) {
    return s_planes.getPlacement(bus, kind);
}
void Media_SetPosition(uint8_t bus, uint8_t kind, uint32_t position) {
    s_planes.setPosition(bus, kind, position);
}
