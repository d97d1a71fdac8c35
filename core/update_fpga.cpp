/*
 * The FPGA image writer, its flash sink and the packed-stream unpacker; see
 * update_fpga.h.
 *
 * Packed records run across block boundaries, so the unpacker holds a
 * record that a piece of data ends inside of (at most 2 + 1024 bytes, as no
 * valid record is longer) until the next piece completes it. Each complete
 * record goes to the sink as it is or through the decoder's 1024-byte
 * output buffer, which is reused for every record.
 */
#include "core/update_fpga.h"

#include "core/file.h"
#include "core/flash.h"
#include "core/fpga.h"
#include "core/lzmat.h"
#include "core/sys_time.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

enum { RECORD_MAX = 1024 };

uint32_t s_cursor;    /* next flash offset to write */
uint32_t s_erasedEnd; /* flash offset up to which sectors are erased */

UpdateSink s_sink;
uint8_t s_held[2 + RECORD_MAX];
uint32_t s_heldCount;
uint8_t s_unpacked[RECORD_MAX];

void failImage(const char *why) {
    printf("update: %s, the FPGA image stops\r\n", why);
    Update_SetStatus(UPDATE_WRITE_ERROR);
}

/* One complete record to the sink; false when it does not decode. */
bool emitRecord(const uint8_t *body, uint32_t length) {
    if (length == RECORD_MAX) {
        s_sink(body, RECORD_MAX);
        return true;
    }
    uint32_t n = sizeof s_unpacked;
    uint32_t st = LZMAT_DecodeBlock(s_unpacked, &n, body, length);
    if (st != LZMAT_OK) {
        printf("LZMAT: decode error %d\n", int(st));
        return false;
    }
    s_sink(s_unpacked, n);
    return true;
}

int refuseLongRecord(uint32_t length) {
    printf("packed record of %u bytes refused: at most %d\r\n", unsigned(length), RECORD_MAX);
    return -6;
}

/* Payload of the current image: raw to the flash, packed through the
 * unpacker. Nothing once the image has failed. */
void feedPayload(const uint8_t *data, uint32_t n) {
    if (Update_GetStatus() != UPDATE_OK || n == 0) return;
    if (Update_GetDeviceId() == UPDATE_FPGA_RAW) {
        Update_FlashSink(data, n);
        return;
    }
    if (Update_UnpackStream(data, n) < 0) failImage("the packed stream is broken");
}

void fpgaStart(const uint8_t *block, uint32_t length) {
    Update_SetStatus(UPDATE_OK);
    uint8_t id = Update_GetDeviceId();
    printf("start fpga devId = %d\r\n", int(id));
    if (id != UPDATE_FPGA_RAW && id != UPDATE_FPGA_PACKED) {
        Update_SetStatus(UPDATE_NO_WRITER);
        printf("no devId = %d\r\n", int(id));
        return;
    }
    Update_OpenFlash();
    s_cursor = s_erasedEnd = 0;
    Sys_DelayMs(50);
    if (id == UPDATE_FPGA_PACKED) Update_SetUnpackSink(Update_FlashSink);
    feedPayload(block + UPDATE_HEADER, length - UPDATE_HEADER);
}

void fpgaEnd() {
    /* A packed image that ends inside a record lost that record. */
    if (Update_GetStatus() == UPDATE_OK && Update_GetDeviceId() == UPDATE_FPGA_PACKED &&
        s_heldCount) {
        s_heldCount = 0;
        failImage("the packed stream ends inside a record");
    }
}

const UpdateWriter kFpgaWriter = {fpgaStart, feedPayload, fpgaEnd};

} // namespace

const UpdateWriter *UpdateFpga_Writer() {
    return &kFpgaWriter;
}

/* The update cannot go on without the flash (Flash_Open ends the program);
 * the read-back, asked for by a peer, must go on without it (Flash_TryOpen). */
static int openFlashWith(int (*open)()) {
    FPGA_FlashAccessOn();
    Sys_DelayMs(50);
    int result = open();
    Sys_DelayMs(50);
    return result;
}

static int openFlashOrEnd() {
    Flash_Open();
    return 0;
}

void Update_OpenFlash() {
    openFlashWith(openFlashOrEnd);
}

void Update_FlashSink(const uint8_t *data, uint32_t n) {
    if (Update_GetStatus() != UPDATE_OK) return;
    while (uint64_t(s_cursor) + n > s_erasedEnd) {
        if (Flash_Erase(s_erasedEnd) != 0) {
            failImage("a sector erase failed");
            return;
        }
        s_erasedEnd += FLASH_SECTOR;
    }
    if (Flash_Write(data, s_cursor, uint16_t(n)) != 0) {
        failImage("a flash write failed");
        return;
    }
    s_cursor += n;
}

void Update_SetUnpackSink(UpdateSink sink) {
    s_sink = sink;
    s_heldCount = 0;
}

int Update_UnpackStream(const uint8_t *data, uint32_t length) {
    while (length > 0) {
        if (s_heldCount > 0) {
            if (s_heldCount == 1) {
                s_held[s_heldCount++] = *data++;
                length--;
            }
            uint32_t record = s_held[0] | s_held[1] << 8;
            if (record > RECORD_MAX) {
                s_heldCount = 0;
                return refuseLongRecord(record);
            }
            uint32_t total = 2 + record;
            if (s_heldCount >= total) {
                printf("error 1\r\n");
                s_heldCount = 0;
                return -2;
            }
            uint32_t n = std::min(total - s_heldCount, length);
            memcpy(s_held + s_heldCount, data, n);
            s_heldCount += n;
            data += n;
            length -= n;
            if (s_heldCount < total) return 2;
            s_heldCount = 0;
            if (!emitRecord(s_held + 2, record)) return -5;
            continue;
        }
        if (length == 1) {
            s_held[0] = *data;
            s_heldCount = 1;
            return 4;
        }
        uint32_t record = data[0] | data[1] << 8;
        if (record == 0) {
            printf("buf[0-1]: 0x%x, 0x%x\r\n", data[0], data[1]);
            return -3;
        }
        if (record > RECORD_MAX) return refuseLongRecord(record);
        if (2 + record > length) {
            memcpy(s_held, data, length);
            s_heldCount = length;
            return 1;
        }
        if (!emitRecord(data + 2, record)) return -4;
        data += 2 + record;
        length -= 2 + record;
    }
    return 0;
}

void FPGA_ReadBackFile() {
    if (openFlashWith(Flash_TryOpen) != 0) {
        Update_SetStatus(UPDATE_WRITE_ERROR);
        return;
    }
    FileHandle file = {nullptr};
    int result = File_OpenData(&file, "FPGA.bin", FILE_MODE_WRITE | FILE_MODE_CREATE_ALWAYS);
    Update_SetStatus(uint8_t(result));
    if (result != FILE_OK) {
        printf("Open File Error = %d\r\n", result);
        return;
    }
    Sys_DelayMs(100);
    printf("FPGA_ReadBackFile start\r");
    uint8_t piece[1024];
    for (uint32_t off = 0; off < FLASH_SIZE; off += sizeof piece) {
        if (Flash_TryRead(piece, off, sizeof piece) != 0) {
            /* The file keeps what was read; the status tells it is not all. */
            Update_SetStatus(UPDATE_WRITE_ERROR);
            break;
        }
        uint32_t written = 0;
        File_Write(&file, piece, sizeof piece, &written);
        if (written != sizeof piece) {
            /* The storage is full or failing: the rest would not land either. */
            printf("f_write error\r");
            Update_SetStatus(uint8_t(Update_GetStatus() | 1));
            break;
        }
    }
    File_Close(&file);
    printf("FPGA_ReadBackFile finish\r");
}

void UpdateFpga_ResetState() {
    s_cursor = s_erasedEnd = 0;
    s_sink = nullptr;
    s_heldCount = 0;
}
