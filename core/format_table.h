/*
 * The video format table: the read-only timings behind every video format
 * index 0-123, the table of active sizes they refer to, and the display
 * names. The rows are data the device has always used; several do not match
 * their names (see format_table.cpp) and are kept exactly as they are,
 * because stored records, peers and the FPGA set-up all speak these indexes.
 */
#pragma once

#include <array>
#include <cstdint>

enum {
    FORMAT_ROWS = 124,   /* indexes 0-123 */
    FORMAT_CUSTOM = 124, /* computed from a width, height and rate */
    FORMAT_FOLLOW_INPUT = 125,
    FORMAT_UNDEFINED = 126, /* a measured timing that matches no row */
    FORMAT_NO_INPUT = 127,
    FORMAT_SIZE_ENTRIES = 44,
    FORMAT_NAME_ENTRIES = 129,
};

/* One row. A pixel clock of 0 stands for h total x v total x rate. */
struct FormatTimingRow {
    const char *name;
    uint32_t sizeIndex;  /* entry of FormatSizeTable */
    uint16_t hTotal;     /* pixels per line with blanking */
    uint16_t vTotal;     /* lines per frame (the frame total for interlaced rows) */
    uint16_t hStart;     /* h sync + back porch, pixels */
    uint16_t vStart;     /* v sync + back porch, lines */
    uint8_t rate;        /* vertical rate, whole Hz */
    uint8_t hSyncWidth;  /* pixels */
    uint8_t vSyncWidth;  /* lines */
    uint8_t syncFlags;   /* bit 0 h sync negative, bit 1 v sync negative */
    uint32_t pixelClock; /* Hz */
};

/* Active width and height; interlaced rows give the frame height. */
struct FormatSize {
    uint16_t width;
    uint16_t height;
};

extern const FormatTimingRow FormatTimingTable[FORMAT_ROWS];
extern const FormatSize FormatSizeTable[FORMAT_SIZE_ENTRIES];
/* The row names, then "0x0x0", "MD_CUSTOM", "INPUT FORMAT", "UNDEFINE" and
 * "NO INPUT" at 124-128. */
extern const std::array<const char *, FORMAT_NAME_ENTRIES> FormatNameTable;
