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
        std::thread producer([&] {
            for (uint64_t i = 0; i < per_iter;) {
                if (i - consumed.load(std::memory_order_relaxed) >= 4000) continue;
                pipe_write(&r, uint8_t(i));
                i++;
            }
        });
        uint64_t got = 0;
        uint8_t b;
        while (got < per_iter) {
            if (pipe_read(&r, &b)) {
                got++;
                if ((got & 255) == 0) consumed.store(got, std::memory_order_relaxed);
            }
        }
        consumed.store(got, std::memory_order_relaxed);
        producer.join();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * per_iter));
}
BENCHMARK(BM_RingTwoThreads)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
