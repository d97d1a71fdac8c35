/*
 * The receive rings: capacity, empty reads, wrap-around, and a two-thread
 * run (the sanitizer builds check its publication order).
 */
#include "core/pipe.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <vector>

TEST(PipeRing, HoldsOneLessThanItsBufferAndDropsTheNewByte) {
    static uint8_t buf[4096];
    PipeRing r;
    pipe_init(&r, buf, sizeof buf);
    for (int i = 0; i < 4095; i++) ASSERT_EQ(pipe_write(&r, uint8_t(i)), 1) << i;
    EXPECT_EQ(pipe_write(&r, 0xEE), 0);
    uint8_t b;
    ASSERT_EQ(pipe_read(&r, &b), 1);
    EXPECT_EQ(b, 0) << "the oldest byte survives a refused write";
    EXPECT_EQ(pipe_write(&r, 0xEE), 1);
    EXPECT_EQ(pipe_write(&r, 0xEF), 0);
}

TEST(PipeRing, EmptyReadGivesZeroAnd255) {
    uint8_t buf[8];
    PipeRing r;
    pipe_init(&r, buf, sizeof buf);
    uint8_t b = 0;
    EXPECT_EQ(pipe_read(&r, &b), 0);
    EXPECT_EQ(b, 255);
}

TEST(PipeRing, WrapsAroundInOrder) {
    uint8_t buf[5];
    PipeRing r;
    pipe_init(&r, buf, sizeof buf);
    uint8_t next_in = 0, next_out = 0, b;
    for (int round = 0; round < 20; round++) {
        for (int i = 0; i < 3; i++) ASSERT_EQ(pipe_write(&r, next_in++), 1);
        for (int i = 0; i < 3; i++) {
            ASSERT_EQ(pipe_read(&r, &b), 1);
            ASSERT_EQ(b, next_out++);
        }
    }
    EXPECT_EQ(pipe_read(&r, &b), 0);
}

TEST(PipeRing, OneProducerThreadOneConsumerKeepEveryByteInOrder) {
    static uint8_t buf[4096];
    PipeRing r;
    pipe_init(&r, buf, sizeof buf);
    const uint32_t total = 2000000;
    /* The producer never writes into a full ring (that prints a line per
     * byte). The count is relaxed so it orders nothing: the bytes must reach
     * the consumer through the ring's own release/acquire positions. */
    std::atomic<uint32_t> consumed{0};
    std::thread producer([&] {
        for (uint32_t i = 0; i < total;) {
            if (i - consumed.load(std::memory_order_relaxed) >= 4000) continue;
            ASSERT_EQ(pipe_write(&r, uint8_t(i * 7)), 1);
            i++;
        }
    });
    uint32_t got = 0;
    uint8_t b;
    bool in_order = true;
    while (got < total) {
        if (pipe_read(&r, &b)) {
            if (b != uint8_t(got * 7)) in_order = false;
            got++;
            consumed.store(got, std::memory_order_relaxed);
        }
    }
    producer.join();
    EXPECT_TRUE(in_order);
}
