/*
 * What the overlays cost on the FPGA link, in-process on the simulated
 * board: the SPI transfers of the labels refresh (every input label and
 * both titles), of the status refresh (banners, times, audio labels), of
 * one input label redrawn after a format change and of the one-second
 * time redraw, with their time on the real wire at 48 MHz (wire_us). Each
 * bitmap word is one register write, so the cost grows with the text.
 */
#include "bench/bench_root.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "video/osd_labels.h"
#include "video/osd_status.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr double kWireHz = 48e6;
constexpr double kFrameBytes = 8; /* every register transfer */

/* A fresh board with the link up and factory settings. */
void bringUp() {
    sim_start_test(BenchRoot("osd"));
    FPGA_ResetState();
    Settings_ResetState();
    FPGA_Init();
    LoadAllSettings();
}

template <typename Op> void measure(benchmark::State &state, Op op) {
    /* mixcore's log lines are not what is measured: off the report. */
    fflush(stdout);
    int saved = dup(STDOUT_FILENO), null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    bringUp();
    uint64_t transfers = 0;
    for (auto _ : state) {
        const uint64_t t0 = fpga_model_link().transfers;
        op();
        transfers += fpga_model_link().transfers - t0;
    }
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(null);
    const double n = double(state.iterations());
    state.counters["spi_transfers"] = double(transfers) / n;
    state.counters["wire_us"] = double(transfers) / n * kFrameBytes * 8.0 / kWireHz * 1e6;
}

void BM_RefreshLabels(benchmark::State &state) {
    measure(state, [] { OSD_RefreshLabels(); });
}
BENCHMARK(BM_RefreshLabels)->Unit(benchmark::kMicrosecond);

void BM_RefreshStatus(benchmark::State &state) {
    measure(state, [] { OSD_RefreshStatus(); });
}
BENCHMARK(BM_RefreshStatus)->Unit(benchmark::kMicrosecond);

void BM_InputLabelAfterFormatChange(benchmark::State &state) {
    measure(state, [] { OSD_UpdateFormatText(0); });
}
BENCHMARK(BM_InputLabelAfterFormatChange)->Unit(benchmark::kMicrosecond);

void BM_RecordTimeTick(benchmark::State &state) {
    measure(state, [] { OSD_ShowRecTime(1, 1, 2, 3); });
}
BENCHMARK(BM_RecordTimeTick)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
