/*
 * What a picture costs on the FPGA link, in-process on the simulated
 * board: a full-screen still (1920 x 1080 file) streamed into the preview's
 * still plane, the same still shown again from memory (registers only),
 * the largest text bitmap (1024 x 100), and a caption of the output's
 * width (1920 x 80) shown again from its bitmap file. Each reports its SPI transfers
 * and bytes with their time on the real 48 MHz wire (wire_ms), beside the
 * host time the benchmark measures per load: reading the file, building
 * the frames and the simulated FPGA storing the rows (an upper bound on
 * what the device spends besides the wire).
 */
#include "bench/bench_root.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"
#include "video/media.h"
#include "video/media_picture.h"
#include "video/caption.h"
#include "video/media_text.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

constexpr double kWireHz = 48e6;
constexpr double kRegisterFrameBytes = 8;

/* A fresh board with the link up, factory settings and the pictures. */
void bringUp() {
    sim_start_test(BenchRoot("picture"));
    FPGA_ResetState();
    Settings_ResetState();
    Media_ResetProcessState();
    Caption_ResetState();
    FPGA_Init();
    LoadAllSettings();
    const uint16_t w = 1920, h = 1080;
    std::string still(16, 'h');
    still += char(w & 0xFF);
    still += char(w >> 8);
    still += char(h & 0xFF);
    still += char(h >> 8);
    still.resize(20 + size_t(w) * h * 3, '\x42');
    sim_file_write("/usr/sddata/Still/STILL_001.bin", still);
    sim_file_write("/usr/sddata/text/TXT_005.bin", std::string(128 * 100, '\x5A'));
    sim_file_write("/usr/sddata/text/dat0_0.sav", std::string(240 * 80, '\x3C'));
}

template <typename Op> void measure(benchmark::State &state, Op op) {
    /* mixcore's log lines are not what is measured: off the report. */
    fflush(stdout);
    int saved = dup(STDOUT_FILENO), null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    bringUp();
    op(); /* the first load may find the layer on */
    uint64_t transfers = 0, uploadBytes = 0, uploads = 0;
    for (auto _ : state) {
        const uint64_t t0 = fpga_model_link().transfers;
        const uint64_t seq = sim_log_seq();
        op();
        transfers += fpga_model_link().transfers - t0;
        state.PauseTiming();
        for (const SimLogEntry &e : fpga_model_log_since(seq)) {
            unsigned sel, page, row, units, padding;
            if (sscanf(e.text.c_str(), "upload selector %u page %u row %u: %u units, %u padding",
                       &sel, &page, &row, &units, &padding) == 5) {
                uploads++;
                uploadBytes += 8 + 3 * units + padding;
            }
        }
        state.ResumeTiming();
    }
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(null);
    const double n = double(state.iterations());
    const double registerFrames = double(transfers - uploads) / n;
    const double bytes = double(uploadBytes) / n + registerFrames * kRegisterFrameBytes;
    state.counters["spi_transfers"] = double(transfers) / n;
    state.counters["spi_bytes"] = bytes;
    state.counters["wire_ms"] = bytes * 8.0 / kWireHz * 1e3;
}

void BM_FullScreenStillUpload(benchmark::State &state) {
    measure(state, [] { Media_LoadStill(0, 1, MEDIA_MODE_UPLOAD); });
}
BENCHMARK(BM_FullScreenStillUpload)->Unit(benchmark::kMillisecond);

void BM_StillShownAgainFromMemory(benchmark::State &state) {
    measure(state, [] { Media_LoadStill(0, 1, MEDIA_MODE_REGISTERS); });
}
BENCHMARK(BM_StillShownAgainFromMemory)->Unit(benchmark::kMicrosecond);

void BM_LargestTextUpload(benchmark::State &state) {
    measure(state, [] { Media_LoadText(0, 5, 1); });
}
BENCHMARK(BM_LargestTextUpload)->Unit(benchmark::kMicrosecond);

/* The default caption record: a bitmap as wide as the output, 80 rows. */
void BM_FullWidthCaptionReload(benchmark::State &state) {
    measure(state, [] { OSD_LoadCaptionBitmap(0); });
}
BENCHMARK(BM_FullWidthCaptionReload)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
