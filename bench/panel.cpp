/*
 * Cost of the panel link's receive path: ring plus parser per "<F" frame,
 * as the main loop takes them.
 */
#include "control/panel_link.h"

#include <benchmark/benchmark.h>

static int s_frames;

static void countFrame(PanelLink *, const uint8_t *) {
    s_frames++;
}

static void BM_PanelParseFrames(benchmark::State &state) {
    static PanelLink link;
    static uint8_t buf[PANEL_RING_SIZE];
    PanelLink_Init(&link, countFrame, nullptr, buf, sizeof buf);
    const char frame[] = "<F0001220105010000>";
    for (auto _ : state) {
        for (int f = 0; f < 100; f++) {
            for (int i = 0; i < PANEL_FRAME_LEN; i++) pipe_write(&link.ring, uint8_t(frame[i]));
        }
        while (PanelLink_Poll(&link)) {
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
    benchmark::DoNotOptimize(s_frames);
}
BENCHMARK(BM_PanelParseFrames);

BENCHMARK_MAIN();
