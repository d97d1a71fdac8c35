/*
 * The multiview's labels: under each input tile a two-line label, the
 * input's name in the 16 x 24 font over its format line in the 8 x 16 font
 * (windows 1-5); over the bus tiles the PVW and PGM titles (windows 6, 7).
 * A label shows its custom title (the TitleSetting records 0-6 of the
 * settings) when that is switched on, else its default text. The format
 * line of each input follows the input's signal.
 *
 * Labels: 0-4 the inputs, 5 PVW, 6 PGM. Title records 7-19 are stored and
 * read back but have no overlay; numbers from 20 have no record and are
 * ignored. Main thread only.
 */
#pragma once

#include <cstdint>

enum {
    OSD_LABEL_PVW = 5,
    OSD_LABEL_PGM = 6,
    OSD_LABEL_LAST = 6,
    OSD_LABEL_NAME_MAX = 20, /* characters of an input label's name */
    OSD_FORMAT_TEXT_MAX = 20,
    OSD_INPUT_LABEL_HEIGHT = 44, /* name 24 rows over format line 20 rows */
};

/* Global overlay level 160, then labels 0-6. */
void OSD_RefreshLabels();
void OSD_RefreshLabel(uint8_t label);

/* Stores the custom-title switch (any non-zero on stores 1) and redraws
 * the label. */
void OSD_SetCustomTitleOn(uint8_t label, uint8_t on);
uint8_t OSD_GetCustomTitleOn(uint8_t label); /* 0 for labels without a record */

/* Rebuilds input's format line from its format and, unless the multiview
 * shows a single source, redraws its label. */
void OSD_UpdateFormatText(uint8_t input);
const char *OSD_GetFormatText(uint8_t input);

/* Default label of input; type = interface << 4 | port (16 + input is
 * HDMI input + 1). */
void OSD_ShowInputName(uint8_t input, uint8_t type);
void OSD_ShowCustomTitle(uint8_t label);
/* Bus 0 PVW, 1 PGM: text (cut to 15 characters) centred over the tile. */
void OSD_ShowBusTitle(uint8_t bus, const char *text);
void OSD_ShowDefaultBusTitle(uint8_t bus);
/* Name (cut to 20 characters) over the input's format line. */
void OSD_ShowInputLabel(uint8_t input, const char *name);
/* The name line alone. */
void OSD_ShowInputLabelSingle(uint8_t input, const char *text);

/* Interface code 1-9 ("HDMI", "SDI", ...); "" for any other. */
const char *OSD_GetInterfaceName(uint8_t code);

/* Format lines back to "No Input" (start-up state). */
void OSD_ResetState();
