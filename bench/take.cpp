/*
 * What a take costs.
 *
 * In-process, on the simulated board: the SPI transfers a take, a cut and
 * a window update make, their time on the real wire at 48 MHz (wire_us),
 * and how long each holds the main loop on the board clock (board_ms) -
 * for a take that is the transition itself, which is the point of it.
 *
 * Real process: a cut timed from the peer's request to its answer over UDP
 * against mixcore-sim, median, 90th percentile and worst.
 */
#include "bench/bench_root.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "tests/e2e/harness.h"
#include "video/take.h"
#include "video/windows.h"

/* Benchmark binaries are one source file each: the harness comes along. */
#include "tests/e2e/harness.cpp"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kWireHz = 48e6;
constexpr double kFrameBytes = 8; /* every register transfer */

/* mixcore's log lines are not what is measured: off the report. */
class QuietStdout {
  public:
    QuietStdout() {
        fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~QuietStdout() {
        fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

  private:
    int saved_;
};

/* A fresh board after start-up: the link up, factory settings, every
 * input with a 1080p60 picture, both windows of each bus shown. */
void bringUp() {
    QuietStdout quiet;
    sim_start_test(BenchRoot("take"));
    FPGA_ResetState();
    Settings_ResetState();
    FPGA_Init();
    LoadAllSettings();
    for (VideoFormatRecord &in : GetUserSetting()->inputFormat) {
        in.format = 10; /* 1920x1080 at 60 Hz */
        in.width = 1920;
        in.height = 1080;
    }
    GetViewSetting()->pvwMix.pipMode = 18;
    GetUserSetting()->pgmMix.pipMode = 18;
    for (uint8_t w = 0; w < 2; w++) {
        GetViewSetting()->pvwLayer[w].on = 1;
        GetUserSetting()->pgmLayer[w].on = 1;
        updatePvwWindow(w, 0);
        updatePgmWindow(w, 0);
    }
}

/* Runs `op` per iteration and reports transfers, wire time and board time
 * per operation. */
template <typename Op> void measure(benchmark::State &state, Op op) {
    bringUp();
    uint64_t transfers = 0;
    uint64_t boardUs = 0;
    {
        QuietStdout quiet;
        for (auto _ : state) {
            uint64_t t0 = fpga_model_link().transfers, b0 = sim_now_us();
            op();
            transfers += fpga_model_link().transfers - t0;
            boardUs += sim_now_us() - b0;
        }
    }
    double n = double(state.iterations());
    state.counters["spi_transfers"] = double(transfers) / n;
    state.counters["wire_us"] = double(transfers) / n * kFrameBytes * 8.0 / kWireHz * 1e6;
    state.counters["board_ms"] = double(boardUs) / n / 1000.0;
}

void BM_TakeMix1000ms(benchmark::State &state) {
    measure(state, [] { Live_Take(TAKE_AUTO); });
}
BENCHMARK(BM_TakeMix1000ms)->Unit(benchmark::kMicrosecond);

void BM_Cut(benchmark::State &state) {
    measure(state, [] { Live_Take(TAKE_CUT); });
}
BENCHMARK(BM_Cut)->Unit(benchmark::kMicrosecond);

void BM_WindowUpdate(benchmark::State &state) {
    measure(state, [] {
        GetViewSetting()->pvwLayer[1].posX ^= 2;
        Live_ApplyWindow(BUS_PVW, 1);
    });
}
BENCHMARK(BM_WindowUpdate)->Unit(benchmark::kMicrosecond);

void BM_CutRequestToAnswer(benchmark::State &state) {
    const int kCuts = int(state.range(0));
    std::string why;
    SimProcess sim;
    if (!StartInFreshNetwork(&sim, &why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    UdpPeer peer, l1001(1001), l1002(1002);
    std::vector<double> ms;
    ms.reserve(size_t(kCuts));
    for (auto _ : state) {
        for (int k = 0; k < kCuts; k++) {
            std::string want = Answer(0, uint8_t(k), 120, 0, 3, 0, 0);
            auto t0 = std::chrono::steady_clock::now();
            peer.Send(Request(0, uint8_t(k), 120, 0, 3, 0, 0));
            std::string got = peer.Recv(3000);
            auto t1 = std::chrono::steady_clock::now();
            if (got != want) {
                state.SkipWithError(("a cut was answered with " + got).c_str());
                return;
            }
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            l1001.Drain(0);
            l1002.Drain(0);
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p90_ms"] = ms[ms.size() * 90 / 100];
    state.counters["max_ms"] = ms.back();
    state.counters["cuts"] = double(ms.size());
}
BENCHMARK(BM_CutRequestToAnswer)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
