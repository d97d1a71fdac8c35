/*
 * The composed logo: the preview's still and logo files blended into one
 * output-sized picture in memory, which then goes into the preview's logo
 * plane. Pixels are those of the picture files (alpha, RGB565 little-
 * endian); alpha 255 is an empty pixel, and the canvas starts empty.
 * Main thread only.
 */
#pragma once

#include <cstdint>

enum {
    MEDIA_CANVAS_MAX_WIDTH = 1920, /* the logo plane shows no wider picture */
    MEDIA_CANVAS_MAX_HEIGHT = 2160,
};

/* Where a file's picture goes on the canvas. */
struct MediaPlacement {
    int16_t x, y;
    uint16_t width, height;
};

/* Mask bit 0: the preview still, bit 1: the preview logo, each at its own
 * placement; the canvas is uploaded into the preview logo plane and the
 * preview logo switched on. 1 / 0. */
int Media_ComposeStillLogo(uint8_t mask);
/* One pixel of a file (s) over a canvas pixel (d), 3 bytes each. */
void Media_BlendPixel(uint8_t d[3], const uint8_t s[3]);
/* The rows of the picture file at `path` blended into the canvas of
 * canvasWidth x canvasHeight pixels; what falls outside is skipped. 1 / 0. */
int blendMediaFile(const char *path, uint8_t *canvas, uint16_t canvasWidth, uint16_t canvasHeight,
                   MediaPlacement placement);
/* A picture in memory into the bus's logo plane, over the plane's own
 * memory. 1 / 0 (wider than 1920). */
int uploadLogoCanvas(uint8_t bus, uint16_t width, uint16_t height, const uint8_t *pixels,
                     uint8_t upload);
