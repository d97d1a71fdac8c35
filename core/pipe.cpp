/*
 * The receive threads' byte rings. Lock-free so a receive thread never
 * waits for the main thread; see pipe.h for the publication rules.
 */
#include "core/pipe.h"

#include <cstdio>

// Both threads may touch the ring only after this has run, as the seen copies are plain fields.
// Equal positions mean empty, and size must be at least 2 for a byte to fit.
void pipe_init(PipeRing *ring, uint8_t *buffer, uint16_t size) {
    ring->start = buffer;
    ring->end = buffer + size;
    ring->read_seen = buffer;
    ring->write_seen = buffer;
    ring->write.store(buffer, std::memory_order_relaxed);
    ring->read.store(buffer, std::memory_order_release);
}

int pipe_read(PipeRing *ring, uint8_t *out) {
    uint8_t *rd = ring->read.load(std::memory_order_relaxed);
    uint8_t *wr = ring->write_seen;
    // A stale copy can only lag behind the producer, so it may hide new bytes but never invent
    // them; the shared position is loaded only when the copy shows none left.
    if (wr == rd) wr = ring->write_seen = ring->write.load(std::memory_order_acquire);
    if (wr == rd) {
        *out = 255;
        return 0;
    }
    if (wr >= ring->end) {
        printf("pipe_read error\r\n");
        *out = 255;
        return 0;
    }
    *out = *rd;
    rd++;
    if (rd >= ring->end) rd = ring->start;
    ring->read.store(rd, std::memory_order_release);
    return 1;
}

int pipe_write_quiet(PipeRing *ring, uint8_t byte) {
    uint8_t *wr = ring->write.load(std::memory_order_relaxed);
    uint8_t *rd = ring->read_seen;
    if (wr + 1 == rd || (wr == ring->end - 1 && rd == ring->start)) {
        rd = ring->read_seen = ring->read.load(std::memory_order_acquire);
    }
    if (wr + 1 == rd) return 2;
    // Full at the buffer's end: with size 4 and nothing read, three bytes bring the write position
    // to start + 3 and the fourth is refused with 1.
    if (wr == ring->end - 1 && rd == ring->start) return 1;
    *wr = byte;
    wr++;
    if (wr >= ring->end) wr = ring->start;
    ring->write.store(wr, std::memory_order_release);
    return 0;
}

int pipe_write(PipeRing *ring, uint8_t byte) {
    int full = pipe_write_quiet(ring, byte);
    if (full) printf("pipe_write error %d\r\n", full);
    return full ? 0 : 1;
}
