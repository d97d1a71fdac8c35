/*
 * PipeRing: the byte ring through which a receive thread hands bytes to the
 * main thread. One producer, one consumer, no lock: only the producer moves
 * the write position and only the consumer the read position; each side
 * publishes its position with release order and reads the other's with
 * acquire order. It holds one byte less than its buffer. A full ring drops
 * the new byte, not old ones.
 */
#pragma once

#include <atomic>
#include <cstdint>

/* Each side also keeps its last sight of the other side's position, so a
 * byte costs one shared cache line only when the ring looks full or empty;
 * the fields of each side share a line of their own. */
struct PipeRing {
    uint8_t *start;
    alignas(64) std::atomic<uint8_t *> write;
    uint8_t *read_seen; /* producer's */
    alignas(64) std::atomic<uint8_t *> read;
    uint8_t *write_seen;      /* consumer's */
    alignas(64) uint8_t *end; /* one past the last byte */
};

void pipe_init(PipeRing *ring, uint8_t *buffer, uint16_t size);
/* 1 and the oldest byte; 0 and 255 when empty. */
int pipe_read(PipeRing *ring, uint8_t *out);
/* 1 stored; 0 full (the byte is dropped, and "pipe_write error N" says
 * where the ring found itself full). */
int pipe_write(PipeRing *ring, uint8_t byte);
/* pipe_write without its line, for a producer that logs a whole burst at
 * once: 0 stored, else the N of the line pipe_write would print. */
int pipe_write_quiet(PipeRing *ring, uint8_t byte);
