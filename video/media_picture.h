/*
 * Picture files into FPGA memory: the file format, the loader of the
 * logo, still and background planes with its modes, and the programming
 * of a plane's layer from a window-shaped rectangle (with the capture of
 * the live picture into its memory).
 *
 * A picture file is a 20-byte header (16 bytes not interpreted, then width
 * and height as u16, little-endian) and height rows of width pixels, 3
 * bytes each (alpha, RGB565 little-endian), no padding between rows. The
 * rows go to the FPGA as stored, one upload frame per row, with 63 bytes
 * of padding after the last one. Loads hold the device lock from before
 * the file is opened until it is closed, so HDMI chip service never
 * overlaps a stream of rows. Main thread only.
 */
#pragma once

#include "core/records.h"
#include "video/media_store.h"

#include <cstdint>

struct __attribute__((packed)) MediaFileHeader {
    uint8_t reserved[16];
    uint8_t width[2]; /* u16, little-endian */
    uint8_t height[2];
};
static_assert(sizeof(MediaFileHeader) == 20, "the rows start at byte 20");

enum {
    MEDIA_MAX_WIDTH = 2560,  /* pixels; a wider file is refused */
    MEDIA_LAST_ROW_PAD = 63, /* bytes after a file picture's last row */
    MEDIA_PIXEL_BYTES = 3,
};

/* Load modes. */
enum : uint8_t {
    MEDIA_MODE_UPLOAD = 0,      /* fade out, program, stream the rows */
    MEDIA_MODE_FADE_ONLY = 1,   /* fade out, program; no rows */
    MEDIA_MODE_REGISTERS = 2,   /* program only: the picture is in memory */
    MEDIA_MODE_UPLOAD_LIVE = 3, /* still only: stream without fading out */
};

/* Width and height of a header. */
uint16_t mediaHeaderWidth(const MediaFileHeader &h);
uint16_t mediaHeaderHeight(const MediaFileHeader &h);

/* File `index` of a logo, still or background into the bus's plane.
 * 1 loaded; 0 refused (index above 8, no file, short header, too wide). */
int Media_LoadLogo(uint8_t bus, uint8_t index, uint8_t mode);
int Media_LoadStill(uint8_t bus, uint8_t index, uint8_t mode);
int Media_LoadBackground(uint8_t bus, uint8_t index, uint8_t mode);
/* Width and height of the last logo file whose header was accepted. */
uint16_t Media_GetLogoWidth();
uint16_t Media_GetLogoHeight();

/* Capture mode of Layer_ProgramPicture: the live picture into the memory. */
enum : uint8_t { MEDIA_PICTURE_CAPTURE = 2 };
/* The layer of `rec` shows memory at base (+ the record's slot) through a
 * window record: output rectangle and source rectangle (the crop fields). */
void Layer_ProgramPicture(const LayerSetting *rect, const LayerRamRecord *rec, uint32_t base,
                          uint8_t mode);

/* Streams rows 0..height-1 of `pixels` (width x 3 bytes each) to the
 * record's memory, one frame each, under the device lock. */
void mediaUploadPixels(const LayerRamRecord &rec, uint16_t width, uint16_t height,
                       const uint8_t *pixels);

/* The last logo size forgotten (fresh process). */
void mediaResetLogoSize();
