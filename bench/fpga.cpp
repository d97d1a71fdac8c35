/*
 * Cost of the FPGA link in-process: register writes, reads, read-modify-
 * write accessors and picture rows, each through the whole board seam into
 * the FPGA model. Every benchmark also reports the time the operation takes
 * on the real wire at 48 MHz (wire_us), so SPI cost per take can be counted
 * from the number of operations.
 */
#include "bench/bench_root.h"
#include "core/fpga.h"
#include "core/fpga_layer.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr double kWireHz = 48e6;

double wireUs(double bytes) {
    return bytes * 8.0 / kWireHz * 1e6;
}

/* A fresh board with the link up, as after start-up. */
void bringUp() {
    sim_start_test(BenchRoot("fpga"));
    FPGA_ResetState();
    /* The start-up lines are not what is measured: keep them off the report. */
    fflush(stdout);
    int saved = dup(STDOUT_FILENO), null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    FPGA_Init();
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(null);
}

void BM_FpgaWriteReg(benchmark::State &state) {
    bringUp();
    uint32_t v = 0;
    for (auto _ : state) FPGA_WriteReg(0x0110, v++);
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["wire_us"] = wireUs(sizeof(FpgaSpiFrame));
}
BENCHMARK(BM_FpgaWriteReg);

void BM_FpgaReadReg(benchmark::State &state) {
    bringUp();
    for (auto _ : state) benchmark::DoNotOptimize(FPGA_ReadReg(0x0011));
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["wire_us"] = wireUs(sizeof(FpgaSpiFrame));
}
BENCHMARK(BM_FpgaReadReg);

/* A read-modify-write accessor: two transfers. */
void BM_FpgaLayerSetEnable(benchmark::State &state) {
    bringUp();
    int on = 0;
    for (auto _ : state) FPGA_LayerSetEnable(8, on ^= 1);
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.counters["wire_us"] = wireUs(2 * sizeof(FpgaSpiFrame));
}
BENCHMARK(BM_FpgaLayerSetEnable);

/* One picture row of `width` pixels (3 bytes each). */
void BM_FpgaWriteBulkRow(benchmark::State &state) {
    bringUp();
    const uint16_t width = uint16_t(state.range(0));
    static uint8_t frame[8 + 2560 * 3 + 63];
    FpgaRamUploadFrame *f = reinterpret_cast<FpgaRamUploadFrame *>(frame);
    const uint32_t length = 8 + 3u * width;
    uint16_t row = 0;
    for (auto _ : state) {
        FPGA_InitUploadFrame(f, 0, 3, width, row);
        row = uint16_t((row + 1) % 1080);
        FPGA_WriteBulk(frame, length);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetBytesProcessed(int64_t(state.iterations()) * length);
    state.counters["wire_us"] = wireUs(length);
}
BENCHMARK(BM_FpgaWriteBulkRow)->Arg(1920)->Arg(2560);

} // namespace

BENCHMARK_MAIN();
