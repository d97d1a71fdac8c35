/*
 * Status overlays (see osd_status.h). Everything is placed from the input
 * tile size of the stored multiview layout: the REC column sits under the
 * third input tile's column, the ON AIR column under the fourth's.
 */
#include "video/osd_status.h"

#include "core/counter_state.h"
#include "core/sys.h"
#include "video/multiview.h"
#include "video/osd.h"
#include "video/osd_font.h"

#include <cstdio>
#include <cstring>

// Draws the REC and ON AIR banners, their times and the audio source labels into overlay windows.
// A banner or audio label call first passes skipDrawing, then computes the tile geometry afresh,
// opens its window at that place, sets level and colour, uploads the bitmap and closes the window;
// times take the same route through osdDrawTime. No state is kept here, so a new layout shows only
// after another draw. OSD_RefreshStatus redraws the whole strip from the two elapsed counters.
enum {
    REC_COLUMN = 2, /* in input tile widths */
    ON_AIR_COLUMN = 3,
    BANNER_BOTTOM = 1032, /* banner y = this - tile height / 2 */
    TIME_BOTTOM = 1080,   /* time y = this - tile height / 2 */
    AUDIO_BOTTOM = 1090,  /* audio labels y = this - tile height */
    NARROW_TILE = 320,    /* tiles this wide or narrower: one audio line */
};

static MultiviewGeometry geometry() {
    return Multiview_ComputeGeometry(Multiview_GetLayout());
}

/* 1 when there is nothing to draw: a single view (the strip is not on
 * screen), or the overlay switched off, which only clears its show bit. */
static int skipDrawing(uint8_t window, uint8_t on) {
    // Tested before the switch, so in a single view even an "off" call leaves the show bit as it
    // is.
    if (Multiview_GetSingleViewMode()) return 1;
    if (on) return 0;
    FPGA_OsdWinSetEnable(window, 0);
    return 1;
}

static void showBanner(uint8_t window, const uint8_t *bitmap, int32_t column, uint8_t on,
                       uint8_t colour) {
    if (skipDrawing(window, on)) return;
    const MultiviewGeometry g = geometry();
    // Centred in its column: with 480-pixel tiles the REC column spans 960 to 1439 and the banner
    // sits midway in it.
    const int32_t x = column * g.inputWidth + (g.inputWidth - OSD_BANNER_WIDTH) / 2;
    // With 270-row tiles this gives 1032 - 135 = 897; the time's anchor is 48 rows lower, at 945.
    const int32_t y = BANNER_BOTTOM - g.inputHeight / 2;
    osdOpenWindow(window, int16_t(x), int16_t(y), OSD_BANNER_WIDTH, OSD_BANNER_HEIGHT);
    FPGA_OsdWinSetColor(window, colour);
    FPGA_OsdWinSetLevel(window, OSD_LEVEL);
    OSD_UploadBitmap(window, bitmap, OSD_BANNER_ROW_BYTES, OSD_BANNER_HEIGHT);
    osdCloseWindow(window);
}

void OSD_ShowRecBanner(uint8_t on, uint8_t colour) {
    showBanner(OSD_WIN_REC_BANNER, OSD_RecBannerBitmap, REC_COLUMN, on, colour);
}

void OSD_ShowOnAirBanner(uint8_t on, uint8_t colour) {
    showBanner(OSD_WIN_ON_AIR_BANNER, OSD_OnAirBannerBitmap, ON_AIR_COLUMN, on, colour);
}

void OSD_SetRecBannerColor(uint8_t colour) {
    OSD_SetWindowColor(OSD_WIN_REC_BANNER, colour);
}

void OSD_SetOnAirColor(uint8_t colour) {
    OSD_SetWindowColor(OSD_WIN_ON_AIR_BANNER, colour);
}

static void showTime(uint8_t window, int32_t column, uint8_t on, uint16_t hours, uint8_t minutes,
                     uint8_t seconds) {
    if (skipDrawing(window, on)) return;
    const MultiviewGeometry g = geometry();
    // Passes the column's left edge and full width rather than a finished x, unlike showBanner,
    // which centres its bitmap itself.
    osdDrawTime(window, column * g.inputWidth, g.inputWidth, TIME_BOTTOM - g.inputHeight / 2, hours,
                minutes, seconds);
}

void OSD_ShowRecTime(uint8_t on, uint16_t hours, uint8_t minutes, uint8_t seconds) {
    showTime(OSD_WIN_REC_TIME, REC_COLUMN, on, hours, minutes, seconds);
}

void OSD_ShowStreamTime(uint8_t on, uint16_t hours, uint8_t minutes, uint8_t seconds) {
    showTime(OSD_WIN_STREAM_TIME, ON_AIR_COLUMN, on, hours, minutes, seconds);
}

void OSD_SetRecTimeColor(uint8_t colour) {
    OSD_SetWindowColor(OSD_WIN_REC_TIME, colour);
}

void OSD_SetStreamTimeColor(uint8_t colour) {
    OSD_SetWindowColor(OSD_WIN_STREAM_TIME, colour);
}

void OSD_ShowAudioLabels(uint8_t group, uint8_t on) {
    // Two groups exist, in consecutive windows; a larger number would address a window beyond
    // them.
    if (group > 1) return;
    const uint8_t window = uint8_t(OSD_WIN_AUDIO_LABELS + group);
    if (skipDrawing(window, on)) return;
    const MultiviewGeometry g = geometry();
    // Both names are four characters, blanks included, so the text width is the same on either
    // board.
    const char *second = GetMainBoardVersion() == 1 ? "UAC " : "MIC2";
    char text[32];
    int32_t x = g.inputWidth + 6, y = AUDIO_BOTTOM - g.inputHeight;
    // Both groups build the same 19-character line at the same place: 304 pixels, from x = 326 to
    // 630 with 320-pixel tiles.
    if (g.inputWidth <= NARROW_TILE) {
        snprintf(text, sizeof text, "%s %s %s %s", "MIC1", second, "LINE", " BT ");
    } else {
        if (group == 0)
            snprintf(text, sizeof text, "%s   %s", "MIC1", second);
        else
            snprintf(text, sizeof text, "%s   %s", "LINE", " BT ");
        // Wide tiles give each group its own 11-character, 176-pixel text. With 480-pixel tiles
        // group 0 covers x 516 to 691 and group 1 736 to 911, so they do not overlap and end
        // before the REC column at 960.
        y += 10;
        x += group == 0 ? 30 : 250;
    }
    const uint16_t n = uint16_t(strlen(text));
    osdOpenWindow(window, int16_t(x), int16_t(y), uint16_t(16 * n), OSD_LARGE_CELL_ROWS);
    FPGA_OsdWinSetLevel(window, OSD_LEVEL);
    FPGA_OsdWinSetColor(window, OSD_AUDIO_LABEL_COLOUR);
    // A character is 16 pixels wide at one bit per pixel, hence 2 * n bytes per row; this must
    // match the window width of 16 * n.
    OSD_UploadBitmap(window, osdDrawText16x24(text, n), uint16_t(2 * n), OSD_LARGE_CELL_ROWS);
    osdCloseWindow(window);
}

// Serves both counters through function pointers, so recording and streaming keep the same look.
static void refreshCounter(const ElapsedCounter &c, void (*banner)(uint8_t, uint8_t),
                           void (*time)(uint8_t, uint16_t, uint8_t, uint8_t),
                           void (*timeColour)(uint8_t)) {
    if (c.state) {
        banner(1, OSD_BANNER_ON_COLOUR);
        time(1, c.hours, c.minutes, c.seconds);
        timeColour(OSD_TIME_RUNNING_COLOUR);
    } else {
        // A stopped counter stays visible in the off colour with its time shown as zero, whatever
        // hours, minutes and seconds it still holds.
        banner(1, OSD_BANNER_OFF_COLOUR);
        time(1, 0, 0, 0);
        timeColour(OSD_TIME_STOPPED_COLOUR);
    }
}

void OSD_RefreshStatus() {
    refreshCounter(*Counter_Record(), OSD_ShowRecBanner, OSD_ShowRecTime, OSD_SetRecTimeColor);
    refreshCounter(*Counter_Stream(), OSD_ShowOnAirBanner, OSD_ShowStreamTime,
                   OSD_SetStreamTimeColor);
    OSD_ShowAudioLabels(0, 1);
    OSD_ShowAudioLabels(1, 1);
}
