/*
 * The composed logo; see media_compose.h.
 *
 * The canvas and the row buffer are static, sized for the widest picture
 * the logo plane shows, so composing takes nothing from the heap; an output
 * wider than that cannot be uploaded and is not composed. The blend is
 * logged once per file, not per pixel: a full canvas has millions.
 */
#include "video/media_compose.h"

#include "core/file.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "video/media.h"
#include "video/media_picture.h"
#include "video/media_planes.h"
#include "video/media_store.h"

#include <cstdio>
#include <cstring>

namespace {

// Sized for the largest canvas, 1920 x 2160 x 3 = 12441600 bytes. A smaller output uses only the
// start of it, its rows packed at the output's own width.
uint8_t s_canvas[MEDIA_CANVAS_MAX_WIDTH * MEDIA_CANVAS_MAX_HEIGHT * MEDIA_PIXEL_BYTES];
uint8_t s_row[MEDIA_MAX_WIDTH * MEDIA_PIXEL_BYTES];

enum : uint8_t { EMPTY = 255 };

// Unpacks four 16-bit fields, lowest first: x, y, width, height. 0x006400C8FFF6000A gives x 10, y
// -10, width 200 and height 100; the casts to int16_t are what make the position signed.
MediaPlacement placementOf(uint8_t kind) {
    const uint64_t p = Media_GetPlacement(0, kind);
    return MediaPlacement{int16_t(p), int16_t(p >> 16), uint16_t(p >> 32), uint16_t(p >> 48)};
}

// Takes the preview's selected picture. The blend's result is dropped, so a missing file leaves
// the canvas as it was and the composing goes on.
void blendKind(uint8_t kind, uint16_t width, uint16_t height) {
    char path[FILE_PATH_MAX];
    mediaPath(kind, mediaPlane(0, kind)->picture, path);
    printf("load logo= %s\r\n", path);
    blendMediaFile(path, s_canvas, width, height, placementOf(kind));
}

/* Rows of the open file at the placement; the rows and pixels blended. */
void blendRows(FileHandle *f, uint8_t *canvas, uint16_t cw, uint16_t ch, MediaPlacement at) {
    // The row length comes from the placement, not from the file's header, so the placement's
    // width has to be the file's width for the rows to line up.
    const uint32_t rowBytes = uint32_t(at.width) * MEDIA_PIXEL_BYTES;
    uint32_t rows = 0, pixels = 0;
    for (; rows < at.height; rows++) {
        uint32_t got = 0;
        // Each row is read before it is tested against the canvas, because the file is read in
        // sequence: skipping the read of a row above the canvas would shift the rows after it.
        int rc = File_Read(f, s_row, rowBytes, &got);
        // A row that comes up short is not blended and ends the picture; the rows blended before
        // it stay.
        if (got != rowBytes) {
            printf("readSize err= %d,readsize=%d\r\n", rc, int(got));
            break;
        }
        const int32_t y = int32_t(at.y) + int32_t(rows);
        if (y < 0 || y >= ch) continue;
        for (uint32_t i = 0; i < at.width; i++) {
            const int32_t x = int32_t(at.x) + int32_t(i);
            if (x < 0 || x >= cw) continue;
            // The offset counts pixels first, then bytes: on a canvas 1920 wide, x 10 and y 2 give
            // (2 * 1920 + 10) * 3 = 11550.
            Media_BlendPixel(canvas + (uint32_t(y) * cw + uint32_t(x)) * MEDIA_PIXEL_BYTES,
                             s_row + i * MEDIA_PIXEL_BYTES);
            pixels++;
        }
    }
    printf("blend rows=%d,pixels=%d\r\n", int(rows), int(pixels));
}

} // namespace

void Media_BlendPixel(uint8_t d[3], const uint8_t s[3]) {
    // Equal alphas keep the alpha and average the other two bytes. Two empty pixels also land here
    // and stay empty, since their alpha remains 255.
    if (d[0] == s[0]) {
        d[1] = uint8_t((d[1] + s[1]) / 2);
        d[2] = uint8_t((d[2] + s[2]) / 2);
    } else if (d[0] < EMPTY && s[0] < EMPTY) {
        d[0] = uint8_t((d[0] + s[0]) / 2);
        d[1] = uint8_t(d[1] * s[1] / 255);
        d[2] = uint8_t(d[2] * s[2] / 255);
    } else if (s[0] < EMPTY) {
        memcpy(d, s, 3);
    }
}

int blendMediaFile(const char *path, uint8_t *canvas, uint16_t canvasWidth, uint16_t canvasHeight,
                   MediaPlacement placement) {
    if (!mediaFileThere(path)) return 0;
    // s_row holds MEDIA_MAX_WIDTH pixels, so this limit has to be checked before blendRows reads
    // into it.
    if (placement.width > MEDIA_MAX_WIDTH) {
        printf("blend width size too large\r\n");
        return 0;
    }
    FileHandle f{};
    if (!mediaOpenLocked(&f, path)) return 0;
    // The result tells only whether the rows were reached; a picture that ends early still returns
    // 1.
    int r = File_Seek(&f, sizeof(MediaFileHeader)) == FILE_OK;
    if (r) blendRows(&f, canvas, canvasWidth, canvasHeight, placement);
    mediaCloseLocked(&f);
    return r;
}

int uploadLogoCanvas(uint8_t bus, uint16_t width, uint16_t height, const uint8_t *pixels,
                     uint8_t upload) {
    if (width > MEDIA_CANVAS_MAX_WIDTH) {
        printf("logo width size too large\r\n");
        return 0;
    }
    printf("hsize=%d,vsize=%d\r\n", width, height);
    const LayerRamRecord rec = mediaRecord(MEDIA_LOGO, bus);
    // Position and crop stay 0, so the picture sits at the top left and is shown in full size.
    LayerSetting rect{};
    rect.cropWidth = rect.width = width;
    rect.cropHeight = rect.height = height;
    Layer_ProgramPicture(&rect, &rec, rec.ramBase, 0);
    if (upload) {
        mediaUploadPixels(rec, width, height, pixels);
        /* The canvas now fills a file picture's place. */
        mediaPlaceOverwritten(MEDIA_LOGO, rec.ramBase, 0);
    }
    printf("end write ram = %ld\r\n", long(Sys_GetTickMs()));
    return 1;
}

int Media_ComposeStillLogo(uint8_t mask) {
    const uint16_t width = GetOutputWidth(), height = GetOutputHeight();
    // Checked before the canvas is cleared, since the memset below relies on the height fitting.
    if (height > MEDIA_CANVAS_MAX_HEIGHT) {
        printf("buffer == null\r\n");
        return 0;
    }
    int r = 0;
    if (width <= MEDIA_CANVAS_MAX_WIDTH) {
        memset(s_canvas, EMPTY, size_t(width) * height * MEDIA_PIXEL_BYTES);
        // The still goes in first, so the logo is blended over it.
        if (mask & 1) blendKind(MEDIA_STILL, width, height);
        if (mask & 2) blendKind(MEDIA_LOGO, width, height);
    }
    // An output that is too wide skipped the composing above and is refused here, which makes the
    // result 0.
    r = uploadLogoCanvas(0, width, height, s_canvas, 1);
    Media_SetLogoEnable(0, 1);
    return r;
}
