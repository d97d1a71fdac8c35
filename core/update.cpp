/*
 * The update container machine; see update.h.
 *
 * Images follow each other without alignment, so an image's end falls
 * anywhere in a block and the rest of that block is the next image's start:
 * those bytes move to the front of the buffer and the machine goes on with
 * them at once. An image whose payload fits its first block (shorter than
 * 896 bytes) gets only its own bytes; whatever follows stays for the next
 * header.
 *
 * The busy test is read by the HDMI service thread as well, so the flag, the
 * state and the time stamp it looks at are atomics.
 */
#include "core/update.h"

#include "core/sys_time.h"
#include "core/update_fpga.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

const uint8_t kTypeIds[UPDATE_TYPE_COUNT][16] = {
    {0x57, 0x59, 0xad, 0xa8, 0x5c, 0xbb, 0x40, 0x77, 0x92, 0xd9, 0x8d, 0xfb, 0x63, 0x14, 0x5a,
     0xe7},
    {0x85, 0xf7, 0x7b, 0x73, 0x36, 0x7b, 0x24, 0xc9, 0xb9, 0xda, 0x73, 0x2a, 0xdf, 0x4a, 0x23,
     0xae},
    {0x62, 0x05, 0x7f, 0x97, 0x28, 0x63, 0x45, 0xec, 0x8a, 0x7b, 0xd2, 0xb3, 0x8d, 0x90, 0x14,
     0xec},
    {0x14, 0xdf, 0xfe, 0x0b, 0xc3, 0xca, 0x4d, 0xce, 0xb7, 0xd2, 0xab, 0xa0, 0x38, 0x53, 0x9e,
     0x14},
    {0x63, 0x05, 0x7f, 0x97, 0x28, 0x63, 0x45, 0xec, 0x8a, 0x7b, 0xd2, 0xb3, 0x8d, 0x90, 0x14,
     0xed},
};

uint8_t s_buffer[UPDATE_BLOCK];
uint32_t s_fill;
uint8_t s_type = UPDATE_TYPE_NONE;
uint8_t s_deviceId;
uint32_t s_size;   /* payload bytes of the current image */
uint32_t s_offset; /* payload bytes of it handed on so far */
uint8_t s_status;
const UpdateWriter *s_panelWriter;

std::atomic<uint8_t> s_state{UPDATE_STATE_HEADER};
std::atomic<bool> s_hasRun{false};
std::atomic<uint32_t> s_lastRun{0};

/* Type 1, and panel images without a panel writer. */
void refusedStart(const uint8_t *, uint32_t) {
    s_status = UPDATE_NO_WRITER;
    printf("no devId = %d\r\n", int(s_deviceId));
}
void refusedWrite(const uint8_t *, uint32_t) {}
void refusedEnd() {}
const UpdateWriter kRefusedWriter = {refusedStart, refusedWrite, refusedEnd};

const UpdateWriter *writerOf(uint8_t type) {
    if (type == UPDATE_TYPE_FPGA) return UpdateFpga_Writer();
    if (type == UPDATE_TYPE_PANEL && s_panelWriter) return s_panelWriter;
    return &kRefusedWriter;
}

void setState(uint8_t state) {
    s_state.store(state, std::memory_order_release);
}

void noteRun() {
    s_lastRun.store(Sys_GetTickMs(), std::memory_order_release);
    s_hasRun.store(true, std::memory_order_release);
}

/* Drops the first n buffered bytes; the rest moves to the front. */
void drop(uint32_t n) {
    memmove(s_buffer, s_buffer + n, s_fill - n);
    s_fill -= n;
}

/* The image has been handed on whole: the bytes after it are the next
 * image's. FPGA and refused images say how many. */
void endImage(const UpdateWriter *w, uint32_t used) {
    w->end();
    drop(used);
    if (s_type == UPDATE_TYPE_FPGA || s_type == UPDATE_TYPE_REFUSED)
        printf("updateSize = %d\r\n", int(s_fill));
    setState(UPDATE_STATE_HEADER);
}

/* One step; true when the machine should look at the buffer again. */
bool step() {
    uint8_t state = s_state.load(std::memory_order_relaxed);
    switch (state) {
    case UPDATE_STATE_HEADER:
        if (s_fill < UPDATE_HEADER) return false;
        s_type = Update_FindImageType(s_buffer);
        if (s_type == UPDATE_TYPE_NONE) {
            s_fill = 0;
            return false;
        }
        Update_ParseHeader(s_buffer, &s_size, &s_deviceId);
        s_offset = 0;
        setState(UPDATE_STATE_FIRST);
        return true;

    case UPDATE_STATE_FIRST: {
        if (s_type == UPDATE_TYPE_SKIP3 || s_type == UPDATE_TYPE_SKIP4) {
            drop(UPDATE_HEADER);
            setState(UPDATE_STATE_SKIP);
            return true;
        }
        bool whole = s_size <= UPDATE_FIRST_PAYLOAD;
        uint32_t need = whole ? UPDATE_HEADER + s_size : UPDATE_BLOCK;
        if (s_fill < need) return false;
        const UpdateWriter *w = writerOf(s_type);
        w->start(s_buffer, need);
        if (whole) {
            s_offset = s_size;
            endImage(w, need);
            return true;
        }
        s_offset = UPDATE_FIRST_PAYLOAD;
        s_fill = 0;
        setState(s_type == UPDATE_TYPE_PANEL  ? UPDATE_STATE_PANEL
                 : s_type == UPDATE_TYPE_FPGA ? UPDATE_STATE_FPGA
                                              : UPDATE_STATE_REFUSED);
        return false;
    }

    case UPDATE_STATE_FPGA:
    case UPDATE_STATE_PANEL:
    case UPDATE_STATE_REFUSED: {
        const UpdateWriter *w = writerOf(s_type);
        if (uint64_t(s_offset) + s_fill >= s_size) {
            uint32_t rest = s_size - s_offset;
            if (rest) w->write(s_buffer, rest);
            s_offset = s_size;
            endImage(w, rest);
            return true;
        }
        if (s_fill == UPDATE_BLOCK) {
            w->write(s_buffer, UPDATE_BLOCK);
            s_offset += UPDATE_BLOCK;
            s_fill = 0;
        }
        return false;
    }

    case UPDATE_STATE_SKIP:
        if (uint64_t(s_offset) + s_fill >= s_size) {
            drop(s_size - s_offset);
            s_offset = s_size;
            setState(UPDATE_STATE_HEADER);
            return true;
        }
        s_offset += s_fill;
        s_fill = 0;
        return false;

    default: setState(UPDATE_STATE_HEADER); return true;
    }
}

} // namespace

void Update_SetPanelWriter(const UpdateWriter *writer) {
    s_panelWriter = writer;
}

void Update_Reset() {
    setState(UPDATE_STATE_HEADER);
    s_type = UPDATE_TYPE_NONE;
    s_deviceId = 0;
    s_fill = 0;
    s_size = s_offset = 0;
    /* A new container starts clean: a failure of the last one must not
     * refuse this one's blocks. */
    s_status = UPDATE_OK;
}

void Update_Feed(const uint8_t *data, uint32_t length) {
    while (length > 0) {
        uint32_t n = std::min(length, UPDATE_BLOCK - s_fill);
        memcpy(s_buffer + s_fill, data, n);
        s_fill += n;
        data += n;
        length -= n;
        Update_Process();
    }
}

void Update_Process() {
    noteRun();
    while (step()) {
    }
    noteRun(); /* a writer may have waited long */
}

int Update_IsBusy() {
    if (!s_hasRun.load(std::memory_order_acquire)) return 0;
    return !Sys_IsElapsed(s_lastRun.load(std::memory_order_acquire), UPDATE_BUSY_MS);
}

uint8_t Update_GetStatus() {
    return s_status;
}

void Update_SetStatus(uint8_t status) {
    s_status = status;
}

uint8_t Update_GetDeviceId() {
    return s_deviceId;
}

uint8_t Update_GetState() {
    return s_state.load(std::memory_order_acquire);
}

uint8_t Update_FindImageType(const uint8_t *identifier) {
    for (uint8_t t = 0; t < UPDATE_TYPE_COUNT; t++) {
        if (memcmp(identifier, kTypeIds[t], 16) == 0) return t;
    }
    return UPDATE_TYPE_NONE;
}

void Update_ParseHeader(const uint8_t *header, uint32_t *size, uint8_t *deviceId) {
    const UpdateImageHeader *h = reinterpret_cast<const UpdateImageHeader *>(header);
    *size = uint32_t(h->size[0]) << 24 | uint32_t(h->size[1]) << 16 | uint32_t(h->size[2]) << 8 |
            h->size[3];
    *deviceId = h->deviceId;
}

void Update_ResetState() {
    Update_Reset();
    s_hasRun.store(false, std::memory_order_release);
    s_lastRun.store(0, std::memory_order_release);
    UpdateFpga_ResetState();
}
