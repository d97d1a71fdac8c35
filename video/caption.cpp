/*
 * Caption configurations: the two records, their files, and the caption
 * plane's registers; see caption.h. The bitmaps are caption_bitmap.cpp's.
 *
 * Register r of a caption's text layer L is FPGA register L << 8 | r. The
 * shown window is the configured one cut to the output, which the layer
 * cannot draw past; a window that starts beyond the output shows nothing.
 */
#include "video/caption.h"

#include "core/byte_order.h"
#include "core/file.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "video/media_text.h"

#include <cstdio>
#include <cstring>

namespace {

// Keeps one record per caption in memory and moves it between the host, a file and the text
// layer's registers. The host functions and setters change the record, OSD_ApplyCaption writes it
// to the registers, and the save and load functions use slot 0 of the caption's files. The records
// are filled with defaults on the first OSD_GetCaptionConfig, so code must go through that call
// before it touches s_config. Storing from the host changes memory only; applying and saving are
// separate calls.
enum : uint8_t {
    REG_POSITION = 4,
    REG_SHOWN_SIZE = 5,
    REG_WINDOW_SIZE = 22,
    REG_RAM_ADDRESS = 30,
    REG_BITMAP_SIZE = 129,
    REG_COMMIT = 130,
    REG_SCROLL_MODE = 131,
    REG_SCROLL_STEP = 132,
    REG_SCROLL_ON = 133,
    REG_BURSTS = 135,
    REG_FOREGROUND = 136,
    REG_BACKGROUND = 137,
};
enum : uint8_t { CONFIG_SLOTS = 10, DEFAULT_HEIGHT = 80 };
enum : uint32_t { SCROLL_MODE_VALUE = 2, BURST_PIXELS = 504 };

CaptionConfig s_config[CAPTION_COUNT];
bool s_initialised;

void configName(uint8_t caption, uint8_t slot, char out[FILE_PATH_MAX]) {
    snprintf(out, FILE_PATH_MAX, "text/_osd%d_%d.sav", caption, slot);
}

void setCaptionDefaults(uint8_t caption) {
    CaptionConfig &c = s_config[caption];
    memset(&c, 0, sizeof c);
    const uint16_t width = GetOutputWidth();
    // loadCaptionConfig refuses a file whose record lacks this value, so it must be set before any
    // save.
    c.capMagic = CAPTION_MAGIC;
    c.scrollSpeed = 1;
    c.winWidth = width;
    c.winHeight = DEFAULT_HEIGHT;
    c.bmpWidth = width;
    c.bmpHeight = DEFAULT_HEIGHT;
    const uint8_t white[4] = {255, 255, 255, 128}, black[4] = {0, 0, 0, 128};
    memcpy(c.fgColor, white, 4);
    memcpy(c.bgColor, black, 4);
}

void writeReg(uint16_t block, uint8_t reg, uint32_t value) {
    FPGA_WriteReg(FpgaRegAddr(block + reg), value);
}

// Packs red, green and blue into bits 23 to 0; any non-zero fourth byte sets bit 24. The default
// white, 255 255 255 128, becomes 0x01FFFFFF.
uint32_t colourWord(const uint8_t rgbFlag[4]) {
    return uint32_t(rgbFlag[0]) << 16 | uint32_t(rgbFlag[1]) << 8 | rgbFlag[2] |
           (rgbFlag[3] ? 1u << 24 : 0);
}

/* The part of [start, start + size) that lies on an output of `limit`. */
uint16_t shownSpan(uint16_t start, uint16_t size, uint16_t limit) {
    if (start >= limit) return 0;
    // The sum is taken in 32 bits so that it cannot wrap at 65536. With a limit of 1920, start
    // 1800 and size 300 give 120.
    return uint32_t(start) + size > limit ? uint16_t(limit - start) : size;
}

void writeCaptionScroll(uint16_t block, uint8_t mode, uint8_t speed) {
    // The step is speed * 65536 / 6, rounded down: speed 1 gives 10922, speed 6 gives 65536.
    writeReg(block, REG_SCROLL_STEP, (uint32_t(speed) << 16) / 6);
    writeReg(block, REG_SCROLL_MODE, SCROLL_MODE_VALUE);
    // Mode 0 replaces the step just written with zero; any other mode keeps it and turns scrolling
    // on.
    if (mode == 0)
        writeReg(block, REG_SCROLL_STEP, 0);
    else
        writeReg(block, REG_SCROLL_ON, 1);
    // Writing 0, 1, 0 makes the register rise once whatever it held before, and leaves it at 0 for
    // the next change.
    writeReg(block, REG_COMMIT, 0);
    writeReg(block, REG_COMMIT, 1);
    writeReg(block, REG_COMMIT, 0);
}

int saveCaptionConfig(uint8_t caption) {
    captionCloseBitmapFile();
    char name[FILE_PATH_MAX];
    configName(caption, 0, name);
    File_MakeDirs(FILE_DATA_DIR "text/");
    // The record is stored as raw bytes, so a change to the layout of CaptionConfig also changes
    // the file format.
    return File_WriteData(name, &s_config[caption], sizeof(CaptionConfig));
}

/* A file that is missing, unreadable, short or not a caption's leaves the
 * defaults in the record; the file itself is not rewritten. */
void loadCaptionConfig(uint8_t caption) {
    // Called for its side effect. Without it, the first OSD_GetCaptionConfig inside
    // OSD_ApplyCaption could overwrite the record just loaded with defaults.
    OSD_GetCaptionConfig(caption);
    char name[FILE_PATH_MAX];
    configName(caption, 0, name);
    FileHandle f{};
    if (File_OpenData(&f, name, FILE_MODE_READ) != FILE_OK) {
        printf("open file %s fail\r\n", name);
        setCaptionDefaults(caption);
        OSD_ApplyCaption(caption);
        return;
    }
    // Reading into a local copy keeps a short or foreign file from leaving the live record half
    // replaced.
    CaptionConfig read{};
    uint32_t got = 0;
    const int rc = File_Read(&f, &read, sizeof read, &got);
    File_Close(&f);
    if (rc != FILE_OK) {
        printf("read file %s fail\r\n", name);
        setCaptionDefaults(caption);
    } else if (got < sizeof read || read.capMagic != CAPTION_MAGIC) {
        setCaptionDefaults(caption);
    } else {
        s_config[caption] = read;
    }
    OSD_ApplyCaption(caption);
}

/* Caption 0, 1 or both, one after the other. */
template <typename F> void forCaptions(uint8_t caption, F fn) {
    if (caption == CAPTION_BOTH) {
        fn(uint8_t(0));
        fn(uint8_t(1));
    } else if (captionValid(caption)) {
        fn(caption);
    }
}

} // namespace

int captionValid(uint8_t caption) {
    return caption < CAPTION_COUNT;
}
int captionValidOrBoth(uint8_t caption) {
    return caption < CAPTION_COUNT || caption == CAPTION_BOTH;
}

// Never returns null: a number out of range gets the record of caption 0, so callers that must not
// touch caption 0 check the number first.
CaptionConfig *OSD_GetCaptionConfig(uint8_t caption) {
    if (!s_initialised) {
        setCaptionDefaults(0);
        setCaptionDefaults(1);
        s_initialised = true;
    }
    return &s_config[captionValid(caption) ? caption : 0];
}

// A disabled caption is only faded out and its other registers stay untouched. An enabled one has
// its registers rewritten from the record, and is faded in last.
void OSD_ApplyCaption(uint8_t caption) {
    if (!captionValid(caption)) return;
    const CaptionConfig &c = *OSD_GetCaptionConfig(caption);
    if (!c.capEnable) {
        Media_FadeTextLayer(caption, 0);
        return;
    }
    captionRefreshRecord(caption);
    const LayerRamRecord &rec = captionRecord(caption);
    const uint16_t block = rec.regBlock;
    writeReg(block, REG_WINDOW_SIZE, uint32_t(c.winWidth) << 16 | c.winHeight);
    writeReg(block, REG_POSITION, uint32_t(c.winX) << 16 | c.winY);
    const uint16_t w = shownSpan(c.winX, c.winWidth, GetOutputWidth());
    const uint16_t h = shownSpan(c.winY, c.winHeight, GetOutputHeight());
    writeReg(block, REG_SHOWN_SIZE, uint32_t(w) << 16 | h);
    writeReg(block, REG_RAM_ADDRESS, mediaRamAddress(rec));
    writeCaptionScroll(block, c.scrollMode, c.scrollSpeed);
    writeReg(block, REG_FOREGROUND, colourWord(c.fgColor));
    writeReg(block, REG_BACKGROUND, colourWord(c.bgColor));
    // Rounds up to whole bursts: a bitmap 1920 pixels wide needs (1920 + 503) / 504 = 4.
    writeReg(block, REG_BURSTS, (uint32_t(c.bmpWidth) + BURST_PIXELS - 1) / BURST_PIXELS);
    writeReg(block, REG_BITMAP_SIZE, uint32_t(c.bmpWidth) << 16 | c.bmpHeight);
    /* The layer's registers now describe the caption: a TXT file shown on
     * this plane later must be loaded in full again. */
    Media_TextMemoryOverwritten(caption);
    Media_FadeTextLayer(caption, 1);
}

// Only bit 0 of flags counts. The layer is touched only when the state changes, but the record is
// saved either way.
int OSD_SetCaptionEnable(uint8_t caption, uint8_t flags) {
    if (!captionValid(caption)) return 0;
    CaptionConfig &c = *OSD_GetCaptionConfig(caption);
    const uint8_t on = flags & 1;
    if (on != (c.capEnable ? 1 : 0)) {
        c.capEnable = on;
        OSD_ApplyCaption(caption);
    }
    saveCaptionConfig(caption);
    return 1;
}

int OSD_GetCaptionEnable(uint8_t caption) {
    if (!captionValid(caption)) return 0;
    return OSD_GetCaptionConfig(caption)->capEnable ? 1 : 0;
}

// Unlike OSD_SetCaptionEnable, this does not save, so the stored file keeps its enable state.
void OSD_DisableCaption(uint8_t caption) {
    if (!captionValid(caption)) return;
    OSD_GetCaptionConfig(caption)->capEnable = 0;
    OSD_ApplyCaption(caption);
}

// Writes just the scroll registers, even for a disabled caption, and leaves saving to the caller.
void OSD_SetCaptionScroll(uint8_t caption, uint8_t mode, uint8_t speed) {
    forCaptions(caption, [mode, speed](uint8_t c) {
        CaptionConfig &cfg = *OSD_GetCaptionConfig(c);
        cfg.scrollMode = mode;
        cfg.scrollSpeed = speed;
        writeCaptionScroll(Media_GetTextRamRecord(c).regBlock, mode, speed);
    });
}

void OSD_SetCaptionSlot(uint8_t) {}

int OSD_SaveCaption(uint8_t caption) {
    if (!captionValidOrBoth(caption)) return 0;
    int ok = 1;
    forCaptions(caption, [caption, &ok](uint8_t c) {
        // Records in each file whether the two captions were saved together. The second is still
        // saved when the first fails.
        OSD_GetCaptionConfig(c)->bothMarker = caption == CAPTION_BOTH ? CAPTION_BOTH : 0;
        ok &= saveCaptionConfig(c);
    });
    return ok;
}

void OSD_LoadCaption(uint8_t caption) {
    forCaptions(caption, [](uint8_t c) {
        // The configuration is loaded and applied before the bitmap is loaded.
        loadCaptionConfig(c);
        OSD_LoadCaptionBitmap(c);
    });
}

void OSD_DeleteCaptionFiles(uint8_t caption) {
    forCaptions(caption, [](uint8_t c) {
        char name[FILE_PATH_MAX];
        // Removes all ten slot names, although saving here uses slot 0 only.
        for (uint8_t slot = 0; slot < CONFIG_SLOTS; slot++) {
            configName(c, slot, name);
            File_RemoveData(name);
        }
    });
}

void OSD_ResetCaptions() {
    OSD_GetCaptionConfig(0);
    setCaptionDefaults(0);
    setCaptionDefaults(1);
    OSD_DeleteCaptionFiles(CAPTION_BOTH);
    // The defaults leave capEnable at 0, so these calls fade both layers out.
    OSD_ApplyCaption(0);
    OSD_ApplyCaption(1);
}

// Accepts three lengths: 17 bytes for window and colours, 19 with scrolling, 27 with the bitmap's
// size and position. Fields beyond the received length keep their values. Returns the caption
// stored to, which is 0 for a number out of range, or -1 when the message is too short.
int OSD_StoreCaptionFromHost(uint8_t caption, const uint8_t *p, uint32_t n) {
    if (n < 17) return -1;
    caption = captionValid(caption) ? caption : 0;
    CaptionConfig &c = *OSD_GetCaptionConfig(caption);
    c.capEnable = p[0];
    c.winWidth = getLe16(p + 1);
    c.winHeight = getLe16(p + 3);
    // Rounds the left edge down to a multiple of 4, so 10 becomes 8.
    c.winX = uint16_t(getLe16(p + 5) & ~3u);
    c.winY = getLe16(p + 7);
    memcpy(c.fgColor, p + 9, 4);
    memcpy(c.bgColor, p + 13, 4);
    if (n >= 19) {
        c.scrollMode = p[17];
        c.scrollSpeed = p[18];
    }
    if (n >= 27) {
        c.bmpWidth = getLe16(p + 19);
        c.bmpHeight = getLe16(p + 21);
        c.bmpX = getLe16(p + 23);
        c.bmpY = getLe16(p + 25);
    }
    return caption;
}

// Fills 27 bytes in the layout OSD_StoreCaptionFromHost reads, so the two must change together.
void OSD_ReadCaptionForHost(uint8_t caption, uint8_t out[CAPTION_HOST_BYTES]) {
    const CaptionConfig &c = *OSD_GetCaptionConfig(caption);
    out[0] = c.capEnable;
    putLe16(out + 1, c.winWidth);
    putLe16(out + 3, c.winHeight);
    putLe16(out + 5, c.winX);
    putLe16(out + 7, c.winY);
    memcpy(out + 9, c.fgColor, 4);
    memcpy(out + 13, c.bgColor, 4);
    out[17] = c.scrollMode;
    out[18] = c.scrollSpeed;
    putLe16(out + 19, c.bmpWidth);
    putLe16(out + 21, c.bmpHeight);
    putLe16(out + 23, c.bmpX);
    putLe16(out + 25, c.bmpY);
}

int OSD_WriteCaptionRowsFromHost(uint8_t caption, const uint8_t *p, uint32_t n) {
    if (n < 8 || !captionValidOrBoth(caption)) return 0;
    const uint16_t x = getLe16(p), first = getLe16(p + 2);
    // A block at column 0, row 0 marks the start of a bitmap and opens its file; later blocks do
    // not open it again.
    if (x == 0 && first == 0) OSD_OpenCaptionBitmapFile(caption);
    OSD_WriteBuffer(caption, x, first, getLe16(p + 4), getLe16(p + 6), p + 8, n - 8);
    return 1;
}

void Caption_ResetState() {
    // The records keep their contents until the next OSD_GetCaptionConfig, which fills both with
    // defaults.
    s_initialised = false;
    captionCloseBitmapFile();
}
