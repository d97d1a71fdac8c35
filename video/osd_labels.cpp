/*
 * Input labels and bus titles (see osd_labels.h).
 *
 * A two-line label is one window: its row width is that of the wider line,
 * and both lines are uploaded padded to it, so the FPGA reads one bitmap of
 * 44 rows. Titles come from the settings record, whose text a peer may
 * leave unterminated, so they are read only up to the field's length.
 */
#include "video/osd_labels.h"

#include "core/format.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/sys.h"
#include "video/input_detect.h"
#include "video/multiview.h"
#include "video/osd.h"

#include <cstdio>
#include <cstring>

// Draws the texts over the input and bus tiles. A refresh picks the stored custom title or a
// default name for a label, centres it near its tile's lower edge and uploads it between
// osdOpenWindow and osdCloseWindow. Two-line input labels add the line kept in s_format, which
// OSD_UpdateFormatText rewrites before redrawing. Both text drawers reuse one buffer, so a drawn
// line must be uploaded before the next is drawn. Inputs use window input + 1, buses window 6 +
// bus.
enum {
    LABEL_GAP = 6, /* between a label's bottom and its tile's edge */
    PVW_TITLE_COLOUR = 0,
    PGM_TITLE_COLOUR = 2,
    IFACE_HDMI = 1,
    FIFTH_INPUT = 4,
};

#define FORMAT_AT_START "No Input"

// Kept between redraws, so a title change can redraw both lines without asking for the input's
// format again.
static char s_format[INPUT_COUNT][OSD_FORMAT_TEXT_MAX + 1] = {
    FORMAT_AT_START, FORMAT_AT_START, FORMAT_AT_START, FORMAT_AT_START, FORMAT_AT_START,
};

void OSD_ResetState() {
    for (auto &line : s_format) snprintf(line, sizeof line, "%s", FORMAT_AT_START);
}

const char *OSD_GetInterfaceName(uint8_t code) {
    static const char *const names[] = {"",    "HDMI", "SDI", "VGA",   "CVBS",
                                        "DVI", "DP",   "USB", "YPbPr", "DVI-D"};
    // Code 0 and codes past the table give empty text, never null, so the result can go straight
    // into a format string.
    return code < sizeof names / sizeof names[0] ? names[code] : "";
}

// Returns the live line, not a copy: its text changes with the next OSD_UpdateFormatText or
// OSD_ResetState.
const char *OSD_GetFormatText(uint8_t input) {
    return input < INPUT_COUNT ? s_format[input] : "";
}

// Recomputed on each call, so no cached sizes can go stale when the layout changes.
static MultiviewGeometry geometry() {
    return Multiview_ComputeGeometry(Multiview_GetLayout());
}

/* x, y of an input label w pixels wide and h rows high. */
static void inputLabelPos(uint8_t input, int32_t w, int32_t *x, int32_t *y) {
    // Column 1's left edge serves as the tile width. With 480-pixel tiles, a 96-pixel label on
    // input 2 gets x = (480 - 96) / 2 + 2 * 480 = 1152.
    const int32_t k = Multiview_GetInputLabelPos(1, 0);
    *y = Multiview_GetInputLabelPos(input, 1) + (input / 4) * int32_t(geometry().inputHeight) -
         OSD_INPUT_LABEL_HEIGHT - LABEL_GAP;
    *x = (k - w) / 2 + k * (input % 4);
}

void OSD_ShowInputLabel(uint8_t input, const char *name) {
    if (input >= INPUT_COUNT) return;
    const uint8_t window = uint8_t(input + 1);
    const char *format = s_format[input];
    const uint16_t n = uint16_t(strnlen(name, OSD_LABEL_NAME_MAX));
    const uint16_t m = uint16_t(strlen(format));
    // A name character takes 2 bytes per row and a format character 1. "CAM" over "1920x1080x60"
    // compares 6 with 12, so the window is 12 bytes, or 96 pixels, wide.
    const uint16_t rowBytes = uint16_t(2 * n > m ? 2 * n : m);
    int32_t x, y;
    inputLabelPos(input, 8 * rowBytes, &x, &y);
    osdOpenWindow(window, int16_t(x), int16_t(y), uint16_t(8 * rowBytes), OSD_INPUT_LABEL_HEIGHT);
    FPGA_OsdWinSetLevel(window, OSD_LEVEL);
    printf("\r\ntitle=%.*s\r\n", int(n), name);
    // The name goes out before the format line is drawn, as that drawing clears the shared buffer.
    // The upload order also puts the name on top.
    OSD_UploadBitmapPadded(window, osdDrawText16x24(name, n), uint16_t(2 * n), OSD_LARGE_CELL_ROWS,
                           rowBytes);
    OSD_UploadBitmapPadded(window, osdDrawText8x16(format, m), m, OSD_SMALL_CELL_ROWS, rowBytes);
    osdCloseWindow(window);
}

void OSD_ShowInputLabelSingle(uint8_t input, const char *text) {
    if (input >= INPUT_COUNT) return;
    const uint8_t window = uint8_t(input + 1);
    const uint16_t n = uint16_t(strnlen(text, OSD_LABEL_NAME_MAX));
    int32_t x, y;
    // The height used for y is still that of a two-line label, so one-line labels start level with
    // the names of their neighbours.
    inputLabelPos(input, 16 * n, &x, &y);
    osdOpenWindow(window, int16_t(x), int16_t(y), uint16_t(16 * n), OSD_LARGE_CELL_ROWS);
    FPGA_OsdWinSetLevel(window, OSD_LEVEL);
    printf("\r\ntitle=%.*s\r\n", int(n), text);
    OSD_UploadBitmap(window, osdDrawText16x24(text, n), uint16_t(2 * n), OSD_LARGE_CELL_ROWS);
    osdCloseWindow(window);
}

void OSD_ShowBusTitle(uint8_t bus, const char *text) {
    if (bus > 1) return;
    const uint8_t window = uint8_t(OSD_WIN_PVW_TITLE + bus);
    const uint16_t n = uint16_t(strnlen(text, OSD_MAX_TEXT));
    const int32_t t = Multiview_GetBusLabelPos(1, 0);
    const int32_t y = Multiview_GetBusLabelPos(1, 1) - OSD_LARGE_CELL_ROWS - LABEL_GAP;
    // Centres the text in its own bus tile: with 960-pixel tiles the nine characters of " PROGRAM
    // " are 144 pixels wide, giving x 408 + 960 = 1368.
    const int32_t x = (t - 16 * n) / 2 + t * bus;
    printf("title win=%d,str=%.*s\r\n", window, int(n), text);
    printf("title x=%d,y=%d,width=%d,height=%d\r\n", int(x), int(y), 16 * n, OSD_LARGE_CELL_ROWS);
    osdOpenWindow(window, int16_t(x), int16_t(y), uint16_t(16 * n), OSD_LARGE_CELL_ROWS);
    FPGA_OsdWinSetLevel(window, OSD_LEVEL);
    FPGA_OsdWinSetColor(window, bus ? PGM_TITLE_COLOUR : PVW_TITLE_COLOUR);
    OSD_UploadBitmap(window, osdDrawText16x24(text, n), uint16_t(2 * n), OSD_LARGE_CELL_ROWS);
    osdCloseWindow(window);
}

void OSD_ShowDefaultBusTitle(uint8_t bus) {
    OSD_ShowBusTitle(bus, bus ? " PROGRAM " : " PREVIEW ");
}

void OSD_ShowInputName(uint8_t input, uint8_t type) {
    // Numbers wrap at 8, so 8 means input 0; 5 to 7 remain and are dropped by the label functions.
    input %= 8;
    const uint8_t iface = uint8_t(type >> 4), port = uint8_t(type & 15);
    if (iface == 0) return; /* "NA": no interface, nothing to draw */
    // For this input the type only decides whether anything is drawn; its interface and port are
    // not shown.
    if (input == FIFTH_INPUT) {
        OSD_ShowInputLabelSingle(input, GetMainBoardVersion() == 1 ? " WEBCAM" : " MEDIA ");
        return;
    }
    char name[OSD_LABEL_NAME_MAX + 1];
    snprintf(name, sizeof name, "%s%c%d", OSD_GetInterfaceName(iface), ' ', port + 1);
    OSD_ShowInputLabel(input, name);
}

// Points into the settings record itself, so writes through it change the stored title; null past
// the last title.
static TitleSetting *title(uint8_t label) {
    return label < TITLE_COUNT ? &GetUserSetting()->titles[label] : nullptr;
}

void OSD_ShowCustomTitle(uint8_t label) {
    if (label > OSD_LABEL_LAST) return;
    char text[TITLE_TEXT_LEN + 1];
    // The copy is terminated even when the stored field is full. The title pointer is used
    // unchecked, which relies on OSD_LABEL_LAST being below TITLE_COUNT.
    snprintf(text, sizeof text, "%.*s", int(TITLE_TEXT_LEN), title(label)->text);
    if (label < INPUT_COUNT)
        OSD_ShowInputLabel(label, text);
    else
        OSD_ShowBusTitle(uint8_t(label - OSD_LABEL_PVW), text);
}

void OSD_RefreshLabel(uint8_t label) {
    if (label > OSD_LABEL_LAST) return;
    if (title(label)->customOn)
        OSD_ShowCustomTitle(label);
    else if (label < INPUT_COUNT)
        OSD_ShowInputName(label, uint8_t(IFACE_HDMI << 4 | label));
    else
        OSD_ShowDefaultBusTitle(uint8_t(label - OSD_LABEL_PVW));
}

void OSD_RefreshLabels() {
    OSD_SetGlobalLevel(OSD_GLOBAL_LEVEL);
    for (uint8_t label = 0; label <= OSD_LABEL_LAST; label++) OSD_RefreshLabel(label);
}

void OSD_SetCustomTitleOn(uint8_t label, uint8_t on) {
    TitleSetting *t = title(label);
    if (!t) return;
    // Stored before the redraw, because OSD_RefreshLabel reads this switch to choose the text.
    t->customOn = on ? 1 : 0;
    OSD_RefreshLabel(label);
}

uint8_t OSD_GetCustomTitleOn(uint8_t label) {
    const TitleSetting *t = title(label);
    return t ? t->customOn : 0;
}

// Rebuilds the line from the detected format; snprintf cuts a text that is too long. A format
// number past the name table leaves the line empty.
void OSD_UpdateFormatText(uint8_t input) {
    if (input >= INPUT_COUNT) return;
    char *line = s_format[input];
    const uint8_t f = Input_GetFormat(input);
    if (f == INPUT_NO_SIGNAL)
        snprintf(line, OSD_FORMAT_TEXT_MAX + 1, "  %s", "NO INPUT");
    else if (f == INPUT_MEASURED)
        snprintf(line, OSD_FORMAT_TEXT_MAX + 1, "%dx%dx%d", Input_GetWidth(input),
                 Input_GetHeight(input), Input_GetFrameRate(input));
    else
        snprintf(line, OSD_FORMAT_TEXT_MAX + 1, "%s",
                 f < FORMAT_NAME_ENTRIES ? FormatNameTable[f] : "");
    // In single view the new text is only stored, and the next label redraw picks it up.
    if (!Multiview_GetSingleViewMode()) OSD_RefreshLabel(input);
}
