/*
 * Control protocol benchmarks.
 *
 * In-process: frames per second through the hand-over, the receive state
 * machine, the poll and the dispatcher, (a) for frames that nothing answers
 * (command 119: the path alone) and (b) for a query answered on UDP with its
 * two listener copies (three real sends per frame).
 *
 * Real process: the answer latency of a UDP request to mixcore-sim, median,
 * 99th percentile and worst over a few thousand requests, beside the bound
 * the main loop's 5 ms sleep sets (a request waits for the sleep to end, on
 * average half of it).
 */
#include "control/channels.h"
#include "control/udp_server.h"
#include "sim/sim.h"
#include "tests/e2e/harness.h"

/* Benchmark binaries are one source file each: the harness comes along. */
#include "tests/e2e/harness.cpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

char s_root[] = "/tmp/mixcore-bench-XXXXXX";

int removeBenchEntry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

void removeBenchRoot() {
    nftw(s_root, removeBenchEntry, 16, FTW_DEPTH | FTW_PHYS);
}

/* A fresh simulated board and private network, once for the process. */
bool setUpInProcess() {
    static bool done = false, ok = false;
    if (done) return ok;
    done = true;
    std::string why;
    ok = EnterFreshNetwork(&why);
    if (!ok) fprintf(stderr, "no private network: %s\n", why.c_str());
    if (!mkdtemp(s_root)) return ok = false;
    atexit(removeBenchRoot);
    sim_start_test(s_root);
    initControlChannels();
    if (ok) udp_server_open();
    return ok;
}

/* As many frames as one ring holds. */
std::string batchOf(const std::string &frame) {
    std::string batch;
    while (batch.size() + frame.size() <= CONTROL_RING_SIZE - 1) batch += frame;
    return batch;
}

void runBatches(benchmark::State &state, const std::string &frame, uint64_t handle) {
    const std::string batch = batchOf(frame);
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(batch.data());
    const int64_t frames = int64_t(batch.size() / frame.size());
    for (auto _ : state) {
        IsrReceiveBuffer(CHANNEL_UDP, handle, bytes, uint32_t(batch.size()));
        sim_cost_us(1); /* the virtual clock must not stand still */
        pollControlChannels();
    }
    state.SetItemsProcessed(state.iterations() * frames);
    state.counters["frames_per_s"] =
        benchmark::Counter(double(state.iterations() * frames), benchmark::Counter::kIsRate);
}

void BM_ParseDispatchUnanswered(benchmark::State &state) {
    setUpInProcess();
    runBatches(state, Request(0, 1, 119, 0), uint64_t(40000) << 32 | 0x0100007Fu);
}
BENCHMARK(BM_ParseDispatchUnanswered);

void BM_ParseDispatchAnsweredOnUdp(benchmark::State &state) {
    if (!setUpInProcess()) {
        state.SkipWithError("needs a private network namespace");
        return;
    }
    /* Answers and copies pile up and are dropped by the kernel; listeners are
     * bound so the copies cost what they cost on the device. */
    UdpPeer peer, l1001(1001), l1002(1002);
    runBatches(state, Request(0, 1, 0x6a, 3), peer.handle());
}
BENCHMARK(BM_ParseDispatchAnsweredOnUdp);

void BM_UdpAnswerLatency(benchmark::State &state) {
    const int kRequests = int(state.range(0));
    std::string why;
    SimProcess sim;
    if (!StartInFreshNetwork(&sim, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    UdpPeer peer, l1001(1001), l1002(1002);
    uint32_t seed = 12345;
    std::vector<double> ms;
    ms.reserve(size_t(kRequests));
    for (auto _ : state) {
        for (int k = 0; k < kRequests; k++) {
            std::string request = Request(0, uint8_t(k), 0x6a, 3);
            std::string want = Answer(0, uint8_t(k), 0x6a, 3, 2, 29, 0);
            auto t0 = std::chrono::steady_clock::now();
            peer.Send(request);
            std::string got;
            while (got != want) {
                got = peer.Recv(1000);
                if (got.empty()) break;
            }
            auto t1 = std::chrono::steady_clock::now();
            if (got != want) {
                state.SkipWithError("a request was not answered");
                return;
            }
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            /* Peers do not know the main loop's phase: the next request comes
             * at an even spread of points across one turn. */
            seed = seed * 1103515245u + 12345u;
            std::this_thread::sleep_for(std::chrono::microseconds((seed >> 8) % 5100));
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 90 / 100];
    state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["max_ms"] = ms.back();
    state.counters["turn_sleep_ms"] = 5.0;
    state.counters["requests"] = double(ms.size());
}
BENCHMARK(BM_UdpAnswerLatency)->Arg(3000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
