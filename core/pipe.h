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

struct PipeRing {
    uint8_t *start;
    std::atomic<uint8_t *> write;
    std::atomic<uint8_t *> read;
    uint8_t *end; /* one past the last byte */
};

void pipe_init(PipeRing *ring, uint8_t *buffer, uint16_t size);
/* 1 and the oldest byte; 0 and 255 when empty. */
int pipe_read(PipeRing *ring, uint8_t *out);
/* 1 stored; 0 full (the byte is dropped). */
int pipe_write(PipeRing *ring, uint8_t byte);
