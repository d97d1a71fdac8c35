/*
 * What the picture planes share: where each plane lives in the FPGA (the
 * two copies of every plane and their picture memory, the place of a file
 * picture by its index), the per-bus settings of a plane, and the
 * bookkeeping that lets a plane be shown again without streaming its
 * picture a second time: which files exist, which index each bus loaded
 * last, which pictures are in FPGA memory.
 *
 * The bookkeeping is not persisted: after power-on nothing is in memory.
 * Main thread only.
 */
#pragma once

#include "core/file.h"
#include "core/records.h"
#include "video/media.h"

#include <cstdint>

enum {
    MEDIA_FILES = 9,     /* file indexes 0..8 of each kind */
    MEDIA_INDEX_MAX = 8, /* the last file index with a place in memory */
    MEDIA_NONE = -1,     /* no index loaded */
};

/* One FPGA copy of a plane. The slot is the upload frames' RAM selector and
 * bits 30-31 of the memory address; the RAM target id is their RAM page. */
struct __attribute__((packed)) LayerRamRecord {
    uint8_t slot;
    uint8_t ramTarget;
    uint8_t layer;
    uint16_t regBlock; /* layer << 8: register r of the layer is regBlock + r */
    uint32_t ramBase;
};
static_assert(sizeof(LayerRamRecord) == 9, "slot, target, layer, block, base");
static_assert(offsetof(LayerRamRecord, regBlock) == 3, "");
static_assert(offsetof(LayerRamRecord, ramBase) == 5, "");

/* The copy a bus shows, after reading the ping-pong bit: bus 0 takes the
 * first copy while the bit is 0, bus 1 the other. */
LayerRamRecord mediaRecord(uint8_t kind, uint8_t bus);
/* Replaces the record's slot and base by the memory place of a file
 * picture (logo, still, background): indexes 1-4 in region A, slots 0-3;
 * 5-8 in region B, slots 0-3; index 0 shares index 4's place. */
void mediaPlaceOfIndex(uint8_t kind, uint8_t index, LayerRamRecord *rec);
/* The memory address register value of a record: base + (slot << 30). */
uint32_t mediaRamAddress(const LayerRamRecord &rec);

/* "<prefix>%03d.bin": /usr/sddata/LOGO/LOGO_, Still/STILL_, Background/BKG_
 * or text/TXT_. Three digits of a u8 keep the name inside its folder. */
void mediaPath(uint8_t kind, uint8_t index, char out[FILE_PATH_MAX]);
/* 1 when the file is there; else "no file:" is logged. */
bool mediaFileThere(const char *path);
/* The device lock taken and the file opened for reading; on failure the
 * lock is released again, the failure logged, and false returned. */
bool mediaOpenLocked(FileHandle *f, const char *path);
/* The file closed and the lock released. */
void mediaCloseLocked(FileHandle *f);
/* "logo", "still", "bg", "text", as the log lines name a kind. */
const char *mediaName(uint8_t kind);

/* The plane's settings on a bus (bus 0: the working preview; any other
 * bus: the programme). */
MediaPlaneSetting *mediaPlane(uint8_t bus, uint8_t kind);
/* After a change of a bus-0 plane: the view image takes it too. */
void mediaPlaneChanged(uint8_t bus, uint8_t kind);
/* Preview mode 0: what is set on the preview goes on air at once. */
bool mediaDirectMode();

/* Presence of file n (n above 8: absent; marks and clears ignored). */
bool mediaFilePresent(uint8_t kind, uint8_t n);
void mediaSetFilePresent(uint8_t kind, uint8_t n, bool present);
void mediaClearFilesPresent(uint8_t kind);
/* The index last loaded on a bus; setting one also marks its file. */
int32_t mediaLoaded(uint8_t kind, uint8_t bus);
void mediaSetLoaded(uint8_t kind, uint8_t bus, int32_t index);
/* Picture `index` is in FPGA memory (above 8: never). */
bool mediaInRam(uint8_t kind, uint8_t index);
/* After an upload of `index`: it is in memory, and a picture that shared
 * its place is not any more. */
void mediaUploaded(uint8_t kind, uint8_t index);
/* Memory at (base, slot) was written with something else (a composed
 * picture, a capture): no file picture of the kind is there any more. */
void mediaPlaceOverwritten(uint8_t kind, uint32_t base, uint8_t slot);
void mediaClearInRam(uint8_t kind);

/* Layer register words: x << 16 plus y (y taken as a signed 16-bit
 * number), and width << 16 plus height. */
uint32_t mediaPackPosition(int16_t x, int16_t y);
uint32_t mediaPackSize(uint16_t width, uint16_t height);

/* The plane's layer on or off with the alpha fade (logo, still, text). */
void mediaFadeLayer(uint8_t kind, uint8_t bus, uint8_t on);
/* Register 4 of the bus's layer from the stored position. */
void mediaWritePosition(uint8_t kind, uint8_t bus);
/* A coordinate (0 x, 1 y) stored and written on the bus; a preview
 * change in direct mode goes to the programme too. */
void mediaSetCoordinate(uint8_t kind, uint8_t bus, uint8_t axis, int16_t value);
/* The preview pushed to the programme (direct mode). */
void mediaPushPreview();
