/*
 * Throughput of the receive ring with one producer thread and one consumer,
 * the shape the serial and UDP receive threads use.
 */
#include "core/pipe.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <thread>

static void BM_RingTwoThreads(benchmark::State &state) {
    static uint8_t buf[4096];
    const uint64_t per_iter = 1u << 20;
    for (auto _ : state) {
        PipeRing r;
        pipe_init(&r, buf, sizeof buf);
        std::atomic<uint64_t> consumed{0};
        /* The producer hands over blocks, as a receive thread does with what
         * one read gave it, and never writes into a full ring (that prints a
         * line per refused byte). */
        std::thread producer([&] {
            const uint64_t block = 1024;
            for (uint64_t i = 0; i < per_iter;) {
                if (i + block - consumed.load(std::memory_order_acquire) > 4095) continue;
                for (uint64_t end = i + block; i < end; i++) pipe_write(&r, uint8_t(i));
            }
        });
        uint64_t got = 0;
        uint8_t b;
        /* The consumer drains what is there and, like the main loop between
         * its turns, steps aside when the ring is empty. */
        while (got < per_iter) {
            if (pipe_read(&r, &b)) {
                got++;
                if ((got & 255) == 0) consumed.store(got, std::memory_order_release);
            } else {
                consumed.store(got, std::memory_order_release);
                std::this_thread::yield();
            }
        }
        consumed.store(got, std::memory_order_relaxed);
        producer.join();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * per_iter));
}
BENCHMARK(BM_RingTwoThreads)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
