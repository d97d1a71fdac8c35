/*
 * The firmware update container: the stream of images that a host sends in
 * numbered 1024-byte blocks, cut into images by their 128-byte headers and
 * handed, piece by piece, to the writer of each image's target (the panel
 * controller, the FPGA's configuration flash).
 *
 * The machine keeps one 1024-byte buffer: an image's first block (its
 * header and first 896 payload bytes) goes to the writer's start, every
 * later full buffer to its write, the rest of the image to a last write
 * and its end; the bytes after an image's end start the next header. A
 * writer that fails sets the status, and the image is not written further.
 *
 * Main thread only, except Update_IsBusy, which the HDMI service thread
 * reads too.
 */
#pragma once

#include <cstddef>
#include <cstdint>

enum : uint32_t {
    UPDATE_BLOCK = 1024,
    UPDATE_HEADER = 128,
    UPDATE_FIRST_PAYLOAD = UPDATE_BLOCK - UPDATE_HEADER, /* 896 */
    UPDATE_BUSY_MS = 10000,
};

/* Image types, by the identifier in the header's first 16 bytes. */
enum : uint8_t {
    UPDATE_TYPE_PANEL = 0,   /* the panel controller (input board) */
    UPDATE_TYPE_REFUSED = 1, /* read and dropped, status 255 */
    UPDATE_TYPE_FPGA = 2,    /* the FPGA's configuration flash */
    UPDATE_TYPE_SKIP3 = 3,   /* skipped silently */
    UPDATE_TYPE_SKIP4 = 4,
    UPDATE_TYPE_COUNT = 5,
    UPDATE_TYPE_NONE = 255,
};

/* Container states. */
enum : uint8_t {
    UPDATE_STATE_HEADER = 0,
    UPDATE_STATE_FIRST = 1,
    UPDATE_STATE_FPGA = 2,
    UPDATE_STATE_PANEL = 3,
    UPDATE_STATE_REFUSED = 5,
    UPDATE_STATE_SKIP = 128,
};

/* The status byte: blocks are answered ACK only while it is 0. */
enum : uint8_t {
    UPDATE_OK = 0,
    UPDATE_NOT_CONFIRMED = 1, /* the panel controller did not confirm a block */
    UPDATE_WRITE_ERROR = 2,   /* the flash or the packed stream failed */
    UPDATE_NO_WRITER = 255,   /* no writer for this type or device id */
};

struct __attribute__((packed)) UpdateImageHeader {
    uint8_t type[16];
    uint8_t unused16[32];
    uint8_t size[4]; /* big-endian, the payload without the header */
    uint8_t deviceId;
    uint8_t unused53[27];
    uint8_t firstWord[2]; /* big-endian; not used */
    uint8_t unused82[46];
};
static_assert(sizeof(UpdateImageHeader) == UPDATE_HEADER, "128-byte image header");
static_assert(offsetof(UpdateImageHeader, size) == 48, "payload size at 48");
static_assert(offsetof(UpdateImageHeader, deviceId) == 52, "device id at 52");
static_assert(offsetof(UpdateImageHeader, firstWord) == 80, "first word at 80");

/* The writer of one target. start gets the image's first block, header
 * included (1024 bytes, or the header and the whole payload of an image
 * shorter than 896 bytes); write gets each later piece of payload (1024
 * bytes, the last one shorter); end follows the last piece. */
struct UpdateWriter {
    void (*start)(const uint8_t *block, uint32_t length);
    void (*write)(const uint8_t *data, uint32_t length);
    void (*end)();
};

/* The panel controller's writer lives with the panel link; it is installed
 * at start-up. Without one, panel images are refused like type 1. */
void Update_SetPanelWriter(const UpdateWriter *writer);

/* A new container: the machine to its header state, the buffer empty, the
 * status 0. */
void Update_Reset();
/* Appends container bytes and runs the machine as each 1024 fill. */
void Update_Feed(const uint8_t *data, uint32_t length);
void Update_Process();

/* 1 while the machine ran within the last UPDATE_BUSY_MS; 0 before it
 * ever ran. Any thread. */
int Update_IsBusy();
uint8_t Update_GetStatus();
void Update_SetStatus(uint8_t status);
/* The current image's device id (header byte 52), for the writers. */
uint8_t Update_GetDeviceId();
uint8_t Update_GetState();

/* UPDATE_TYPE_* of a 16-byte identifier, or UPDATE_TYPE_NONE. */
uint8_t Update_FindImageType(const uint8_t *identifier);
void Update_ParseHeader(const uint8_t *header, uint32_t *size, uint8_t *deviceId);

/* Back to the state of a fresh process (tests). */
void Update_ResetState();
