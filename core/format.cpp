/*
 * Video formats by index (see format.h).
 *
 * Every getter first resolves the index to a row: 125 through the input it
 * follows, 126 and above to the 1024x768 at 60 Hz row. Only index 124 is
 * different: it reads the custom timing record, which is empty until the
 * first custom timing is built, and the custom words of UserSetting.
 *
 * The custom builder refuses values that its arithmetic cannot take: a zero
 * rate or height divides by zero, and very low rates give fewer blanking
 * lines than the sync and porches need (a negative vertical start).
 */
#include "core/format.h"

#include "core/settings.h"

#include <cstdio>
#include <cstring>

// The custom record starts zeroed like any static, is filled by Format_BuildCustomTiming, and is
// handed out by pointer through Format_GetCustomTiming, so callers can change it too. The width,
// height and rate words in UserSetting are a second copy, which the Format_SetCustom calls change
// without touching this record.
static VideoFormatRecord s_custom;

// Clears only the record. The words in UserSetting stay, so afterwards Format_GetWidth(124) gives
// 0 while Format_GetSize(124) still gives the stored size.
void Format_ResetState() {
    memset(&s_custom, 0, sizeof s_custom);
}

// Both rowOf and resolve turn index 125 into this value, so the getters and the class tests agree
// on what it stands for.
uint8_t Format_CurrentInputFormat() {
    return 0;
}

/* The row an index reads as; null for the custom format. */
static const FormatTimingRow *rowOf(uint8_t f) {
    // Must come before the range test: 125 lies above the table and would otherwise end up at the
    // fallback row.
    if (f == FORMAT_FOLLOW_INPUT) f = Format_CurrentInputFormat();
    if (f < FORMAT_ROWS) return &FormatTimingTable[f];
    if (f == FORMAT_CUSTOM) return nullptr;
    return &FormatTimingTable[29]; /* 1024x768 at 60 Hz */
}

// The row must not be null, so callers deal with the custom format first.
static const FormatSize &sizeOf(const FormatTimingRow *row) {
    return FormatSizeTable[row->sizeIndex];
}

uint32_t Format_GetSize(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    if (!row) return uint32_t(Format_GetCustomWidth()) | uint32_t(Format_GetCustomHeight()) << 16;
    // For 1024x768 this gives 0x03000400: 768 is 0x300 in the high half, 1024 is 0x400 in the low
    // half.
    return uint32_t(sizeOf(row).width) | uint32_t(sizeOf(row).height) << 16;
}

uint16_t Format_GetWidth(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    return row ? sizeOf(row).width : s_custom.width;
}

uint16_t Format_GetHeight(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    return row ? sizeOf(row).height : s_custom.height;
}

uint16_t Format_GetFieldHeight(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    if (!row) return Format_GetCustomHeight();
    // Interlaced rows store the frame height, so a 1080-line row gives 540. The custom format has
    // returned above and is never halved.
    return Format_IsInterlaced(f) ? sizeOf(row).height / 2 : sizeOf(row).height;
}

uint16_t Format_GetHTotal(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    return row ? row->hTotal : s_custom.hTotal;
}

uint16_t Format_GetVTotal(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    return row ? row->vTotal : s_custom.vTotal;
}

uint16_t Format_GetHStart(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    return row ? row->hStart : s_custom.hStart;
}

uint16_t Format_GetVStart(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    return row ? row->vStart : s_custom.vStart;
}

uint16_t Format_GetHSyncWidth(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    return row ? row->hSyncWidth : s_custom.hSyncWidth;
}

uint16_t Format_GetVSyncWidth(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    return row ? row->vSyncWidth : s_custom.vSyncWidth;
}

uint8_t Format_GetSyncFlags(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    return row ? row->syncFlags : s_custom.syncFlags;
}

uint8_t Format_GetHSyncPolarity(uint8_t f) {
    return Format_GetSyncFlags(f) & 1;
}

uint8_t Format_GetVSyncPolarity(uint8_t f) {
    return (Format_GetSyncFlags(f) >> 1) & 1;
}

uint8_t Format_GetRate(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    return row ? row->rate : Format_GetCustomRate();
}

uint32_t Format_GetPixelClock(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    if (!row) return uint32_t(s_custom.hTotal) * s_custom.vTotal * Format_GetCustomRate();
    if (row->pixelClock) return row->pixelClock;
    // The cast keeps the whole product in unsigned 32-bit arithmetic; two 16-bit factors alone
    // would multiply as signed int. Totals of 2200 x 1125 at 60 Hz give 148500000.
    return uint32_t(row->hTotal) * row->vTotal * row->rate;
}

uint32_t Format_GetSizeIndex(uint8_t f) {
    const FormatTimingRow *row = rowOf(f);
    // The custom format has no table row, so it gets a fixed entry that does not follow its width
    // and height. Its size has to come from the size getters.
    return row ? row->sizeIndex : 8;
}

// Tests the raw index instead of using rowOf, so 125 and above get their own names and not those
// of the rows they read as. Only the custom format writes to buf; callers must use the returned
// pointer.
const char *Format_GetName(uint8_t f, char *buf, size_t len) {
    static char custom_name[32];
    if (f < FORMAT_ROWS) return FormatNameTable[f];
    switch (f) {
    case FORMAT_CUSTOM:
        // The longest text, "C:65535x65535x255", takes 18 bytes with its terminator and fits the
        // static buffer. The next call without a buffer overwrites it.
        if (!buf || len == 0) {
            buf = custom_name;
            len = sizeof custom_name;
        }
        snprintf(buf, len, "C:%dx%dx%d", Format_GetCustomWidth(), Format_GetCustomHeight(),
                 Format_GetCustomRate());
        return buf;
    case FORMAT_FOLLOW_INPUT: return "INPUT FORMAT";
    case FORMAT_UNDEFINED: return "UNDEFINE";
    case FORMAT_NO_INPUT: return "NO INPUT";
    default: return "UNKNOWN";
    }
}

/* ---- Custom format ------------------------------------------------- */

void Format_SetCustomWidth(uint32_t w) {
    GetUserSetting()->customWidth = w;
}

void Format_SetCustomHeight(uint32_t h) {
    GetUserSetting()->customHeight = h;
}

void Format_SetCustomRate(uint32_t r) {
    GetUserSetting()->customRate = r;
}

uint16_t Format_GetCustomWidth() {
    return uint16_t(GetUserSetting()->customWidth);
}

uint16_t Format_GetCustomHeight() {
    return uint16_t(GetUserSetting()->customHeight);
}

uint8_t Format_GetCustomRate() {
    // Keeps the low 8 bits: a stored 300 would read as 44. Format_BuildCustomTiming stores at most
    // 240, but Format_SetCustomRate checks nothing.
    return uint8_t(GetUserSetting()->customRate);
}

VideoFormatRecord *Format_GetCustomTiming() {
    return &s_custom;
}

int Format_BuildCustomTiming(int32_t width, int32_t height, int32_t rate) {
    // Besides excluding zero divisors, the 240 Hz limit keeps the frame time (about 4167 us) above
    // the 460 us of blanking, so the line time below stays positive.
    if (width < 320 || width > 4096 || height < 240 || height > 2160 || rate < 1 || rate > 240)
        return 0;
    /* Reduced blanking: 160 pixels of blanking, 32 of sync, at least 460 us
     * of vertical blanking, a 3-line front porch, a 4-line sync, 8-pixel
     * cells. The roundings below are the ones the device has always used. */
    int32_t active = 8 * (width / 8);
    // Only the total uses the width rounded down to 8-pixel cells: 1366 becomes 1360 and the total
    // 1520, while the record keeps 1366.
    int32_t h_total = active + 160;
    // Line time in microseconds: what the frame has left after minimum blanking, shared among the
    // active lines. 1920x1080 at 60 Hz gives (16666.67 - 460) / 1080, about 15.006.
    float line_us = float((1000000.0 / rate - 460.0) / height);
    // In the same example 474.006 / 15.006 is 31.59, cut to 31 lines, so the vertical total is
    // 1111.
    int32_t blank = int32_t((460.0f + line_us - 1.0f) / line_us);
    // 240 lines at 1 Hz give a blank of 1; without this test the vertical start would be -2,
    // stored as 65534.
    if (blank < 4) return 0;
    int32_t v_total = height + blank;
    // Computed in float because the accepted ranges allow products beyond a signed 32-bit integer:
    // 4096x2160 at 240 Hz comes to about 2.48 billion.
    float clock = float(rate) * float(v_total) * float(h_total);
    int64_t mhz = int64_t(clock) / 1000000;
    // The division drops the fraction, so 180.5 MHz still passes. 1080 lines at 60 Hz give 138 and
    // pass; 3840x2160 at 30 Hz gives 262 and is refused.
    if (mhz > 180) return 0;

    // Every refusal lies above this point, so a refused call leaves the previous record and stored
    // words intact.
    s_custom.hTotal = uint16_t(h_total);
    s_custom.vTotal = uint16_t(v_total);
    s_custom.hStart = 112; /* sync 32 + back porch 80 */
    // Taking the 3-line front porch off the blanking leaves sync plus back porch: 31 gives 28.
    s_custom.vStart = uint16_t(blank - 3);
    s_custom.hSyncWidth = 32;
    s_custom.vSyncWidth = 4;
    s_custom.syncFlags = 0;
    s_custom.width = uint16_t(width);
    s_custom.height = uint16_t(height);
    Format_SetCustomWidth(uint32_t(width));
    Format_SetCustomHeight(uint32_t(height));
    Format_SetCustomRate(uint32_t(rate));
    return 1;
}

/* ---- Lookups ------------------------------------------------------- */

static bool within(uint32_t a, uint32_t b, uint32_t tolerance) {
    // Subtracts the smaller from the larger, as an unsigned difference below zero would wrap to a
    // huge value.
    return (a > b ? a - b : b - a) <= tolerance;
}

uint8_t Format_FindByTiming(uint32_t width, uint32_t height, uint32_t hTotal, uint32_t vTotal,
                            uint32_t rate) {
    if (!width || !height || !hTotal || !vTotal || !rate) return FORMAT_NO_INPUT;
    // Rows can lie within each other's tolerances, so table order decides which index a
    // measurement gets.
    for (int i = 0; i < FORMAT_ROWS; i++) {
        const FormatTimingRow &row = FormatTimingTable[i];
        const FormatSize &size = FormatSizeTable[row.sizeIndex];
        if (within(size.width, width, 1) && within(size.height, height, 1) &&
            within(row.rate, rate, 4) && within(row.hTotal, hTotal, 4) &&
            within(row.vTotal, vTotal, 4))
            return uint8_t(i);
    }
    // A field measurement has half the lines of the frame height in the table, so 540 lines cannot
    // match a 1080-line row above and are tried against the field values here.
    return matchInterlacedTiming(width, height, hTotal, vTotal, rate);
}

uint8_t matchInterlacedTiming(uint32_t width, uint32_t fieldLines, uint32_t hTotal, uint32_t vTotal,
                              uint32_t rate) {
    /* Measured per field: lines and v total are half the frame's. */
    static const struct {
        uint16_t width, lines;
        uint8_t rate;
        uint16_t hTotal, vTotal;
        uint8_t format;
    } kCentres[] = {
        {1920, 540, 60, 2200, 562, 38}, {1920, 540, 50, 2640, 562, 39},
        {720, 240, 59, 858, 263, 36},   {720, 288, 49, 864, 313, 37},
        {1440, 240, 59, 1716, 263, 71}, {1440, 288, 49, 1728, 313, 72},
    };
    // For example, 1920x540 with totals 2200 x 563 at 60 Hz matches the first entry and gives 38.
    // At 50 Hz with the same totals neither 1920 entry fits, and the result is 126.
    for (const auto &c : kCentres) {
        if (within(c.width, width, 1) && within(c.lines, fieldLines, 1) &&
            within(c.rate, rate, 4) && within(c.hTotal, hTotal, 4) && within(c.vTotal, vTotal, 4))
            return c.format;
    }
    return FORMAT_UNDEFINED;
}

uint8_t Format_FindBySize(uint32_t width, uint32_t height) {
    // Rate and scan type are ignored, so among rows sharing a size the lowest index wins.
    for (int i = 0; i < FORMAT_ROWS; i++) {
        const FormatSize &size = FormatSizeTable[FormatTimingTable[i].sizeIndex];
        if (size.width == width && size.height == height) return uint8_t(i);
    }
    return FORMAT_UNDEFINED;
}

uint8_t Format_FindBySizeAndRate(uint32_t width, uint32_t height, uint32_t rate) {
    for (int i = 0; i < FORMAT_ROWS; i++) {
        const FormatTimingRow &row = FormatTimingTable[i];
        const FormatSize &size = FormatSizeTable[row.sizeIndex];
        if (size.width == width && size.height == height && within(row.rate, rate, 4))
            return uint8_t(i);
    }
    return FORMAT_UNDEFINED;
}

/* ---- Classes ------------------------------------------------------- */

/* 23.98, 24, 25, 29.97, 30, 50, 59.94, 60 Hz. */
static const uint8_t kUhdRows[16] = {86, 85, 73, 78, 74, 75, 77, 76,  /* 3840x2160 */
                                     88, 87, 79, 84, 80, 81, 83, 82}; /* 4096x2160 */

static bool inList(uint8_t f, const uint8_t *list, int n) {
    for (int i = 0; i < n; i++) {
        if (list[i] == f) return true;
    }
    return false;
}

// Unlike rowOf, this leaves 126 and above alone, so they belong to no class although the timing
// getters read them as a real row.
static uint8_t resolve(uint8_t f) {
    return f == FORMAT_FOLLOW_INPUT ? Format_CurrentInputFormat() : f;
}

int Format_IsInterlaced(uint8_t f) {
    // Holds every index matchInterlacedTiming can return; a format added there belongs here too,
    // or Format_GetFieldHeight will not halve it. The byte size serves as the count because
    // entries are one byte.
    static const uint8_t kRows[] = {36, 37, 38, 39, 63, 71, 72};
    return inList(resolve(f), kRows, int(sizeof kRows));
}

int Format_IsSdInterlaced(uint8_t f) {
    static const uint8_t kRows[] = {36, 37, 71, 72};
    return inList(resolve(f), kRows, int(sizeof kRows));
}

int Format_IsUhd(uint8_t f) {
    return inList(resolve(f), kUhdRows, 16);
}

int Format_Is3840x2160(uint8_t f) {
    return inList(resolve(f), kUhdRows, 8);
}

int Format_Is4096x2160(uint8_t f) {
    return inList(resolve(f), kUhdRows + 8, 8);
}

int Format_Is2160Class(uint8_t f) {
    f = resolve(f);
    // The custom format's class comes from a stored setting, not from its size;
    // Format_BuildCustomTiming does not update it.
    if (f == FORMAT_CUSTOM) return GetUserSetting()->customKind == 1;
    return f >= 73 && f <= 107;
}

int Format_IsWide1080Class(uint8_t f) {
    f = resolve(f);
    if (f == FORMAT_CUSTOM) return GetUserSetting()->customKind == 2;
    return f >= 108 && f <= 123;
}

int Format_IsLargeClass(uint8_t f) {
    f = resolve(f);
    // Any nonzero kind counts, so a value other than 1 or 2 is large without being in either
    // narrower class.
    if (f == FORMAT_CUSTOM) return GetUserSetting()->customKind != 0;
    return f >= 73 && f <= 123;
}

// Compares the raw index, so 125 comes back as 125 and is not resolved first. Row 93, for example,
// becomes 86.
uint8_t Format_MapToFullUhd(uint8_t f) {
    static const uint8_t kPairs[13][2] = {
        {93, 86}, {94, 85},  {95, 73},  {96, 78},  {97, 74},  {98, 75},  {92, 76},
        {99, 77}, {104, 84}, {105, 80}, {106, 81}, {100, 82}, {107, 83},
    };
    for (const auto &p : kPairs) {
        if (p[0] == f) return p[1];
    }
    return f;
}

// Goes through the getters, so 125 fills in row 0, 126 the fallback row, and 124 the custom
// record, which gives zeros before the first build. Fields not assigned here keep what the caller
// had in them.
void Format_FillTiming(VideoFormatRecord *r, uint8_t f) {
    r->width = Format_GetWidth(f);
    r->hTotal = Format_GetHTotal(f);
    r->vTotal = Format_GetVTotal(f);
    r->hStart = Format_GetHStart(f);
    r->vStart = Format_GetVStart(f);
    r->hSyncWidth = Format_GetHSyncWidth(f);
    r->vSyncWidth = Format_GetVSyncWidth(f);
}
