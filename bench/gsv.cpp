/*
 * Cost of the HDMI service over the simulated bridge: one GsvService pass
 * (one chip's turn, as the service thread runs it between its 500 us
 * pauses), and the register transfers that passes are made of, on one chip
 * and with a chip change (which runs the bus-selection shell commands).
 * Also the transmitter routine of an output whose video runs, the pass it
 * makes on every turn of its chip once stable.
 * Counters give bridge requests and shell commands per iteration; the time
 * column is the host CPU time of mixcore's side plus the model.
 *
 * With five 1080p60 sources stable, and then two sinks as well, a round of
 * the seven chips shows what the plug machines with their routines cost:
 * bridge requests per pass and the time they take on the chips' I2C bus at
 * 400 kHz (the bridge's own cost aside).
 */
#include "bench/bench_root.h"
#include "core/clock_gen.h"
#include "hdmi/av_field.h"
#include "hdmi/av_machine.h"
#include "hdmi/chip/uapi_par.h"
#include "hdmi/chip/uapi_rx.h"
#include "hdmi/chip/uapi_tx.h"
#include "hdmi/chip/uapi_tx_routine.h"
#include "hdmi/gsv_board.h"
#include "hdmi/gsv_bridge.h"
#include "sim/fpga_model.h"
#include "sim/gsv_model.h"
#include "sim/sim.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

/* Every shell command of the HDMI stack writes a GPIO value file. */
uint64_t g_gpio_writes;
void countGpioWrite(const char *, const std::string &) {
    g_gpio_writes++;
}
uint64_t shellCount() {
    return g_gpio_writes;
}

/* A fresh simulated board with the seven chips brought up. */
struct Board {
    Board() {
        sim_start_test(BenchRoot("gsv"));
        sim_register_file_watch("/sys/class/gpio/", countGpioWrite);
        GsvResetState();
        if (GsvInit() != AvOk) fprintf(stderr, "bench: HDMI bring-up failed\n");
        fflush(stdout);
    }
};

Board &board() {
    static Board b;
    return b;
}

void report(benchmark::State &state, uint64_t requests0, uint64_t shell0) {
    state.counters["bridge_requests"] = benchmark::Counter(
        double(gsv_model_stats().requests - requests0), benchmark::Counter::kAvgIterations);
    state.counters["shell_cmds"] =
        benchmark::Counter(double(shellCount() - shell0), benchmark::Counter::kAvgIterations);
}

void BM_GsvServicePass(benchmark::State &state) {
    board();
    uint64_t r0 = gsv_model_stats().requests, s0 = shellCount();
    for (auto _ : state) {
        GsvService();
        sim_cost_us(500); /* the thread's pause between passes, on the board clock */
    }
    report(state, r0, s0);
}
BENCHMARK(BM_GsvServicePass)->Unit(benchmark::kMicrosecond);

/* Seven calls: every chip once, as the thread serves them in 3.5 ms. */
void BM_GsvServiceRound(benchmark::State &state) {
    board();
    uint64_t r0 = gsv_model_stats().requests, s0 = shellCount();
    for (auto _ : state) {
        for (int k = 0; k < 7; k++) {
            GsvService();
            sim_cost_us(500);
        }
    }
    report(state, r0, s0);
}
BENCHMARK(BM_GsvServiceRound)->Unit(benchmark::kMicrosecond);

/* Bits on the wire: start, address, two register bytes and the data, then
 * stop; a read adds a repeated start and the address again. Nine bits a
 * byte with its acknowledge. */
double wireBits(const GsvModelStats &a, const GsvModelStats &b) {
    double writes = double(b.writes - a.writes), reads = double(b.reads - a.reads);
    double bytes = double(b.write_bytes - a.write_bytes + b.read_bytes - a.read_bytes);
    return writes * (1 + 27 + 1) + reads * (1 + 27 + 1 + 9 + 1) + bytes * 9;
}
const double kBusHz = 400000;

/* Rounds of the service until every port's plug machine is in `state`
 * (PlugRx for inputs, PlugTx for outputs); false after max rounds. */
bool roundsUntil(uint8_t first, uint8_t last, uint8_t state, int max) {
    for (int round = 0; round < max; round++) {
        bool all = true;
        for (uint8_t c = first; c <= last; c++) {
            AvPort *p = GsvGetPort(c, 0);
            all = all && *(c < GsvInputChips ? p->PlugRxState : p->PlugTxState) == state;
        }
        if (all) return true;
        for (int k = 0; k < 7; k++) GsvService();
    }
    return false;
}

/* Five 1080p60 sources, brought to Stable by their plug machines: every
 * pass runs the receiver routine and the receiving steps. */
void plugFiveSources() {
    static bool done;
    if (done) return;
    done = true;
    board();
    for (uint8_t i = 0; i < GsvInputChips; i++)
        sim_world_command("source " + std::to_string(i) + " plug 10");
    if (!roundsUntil(0, GsvInputChips - 1, PlugRxStable, 100))
        fprintf(stderr, "bench: the inputs did not become stable\n");
    fflush(stdout);
}

/* ... and a sink on each output, the FPGA sending 1080p60, the outputs
 * brought to Stable: every pass runs the transmitter routine and the
 * synchronisation steps. */
void plugTwoSinks() {
    static bool done;
    if (done) return;
    done = true;
    plugFiveSources();
    fpga_model_world_write(0x002, 1);
    fpga_model_world_write(0x002, 0);
    fpga_model_world_write(0x081, 2200);
    Clock_Open();
    Clock_SetFrequencies(0, 148500000, 148500000);
    for (int j = 0; j < GsvOutputChips; j++)
        sim_world_command("sink " + std::to_string(j) + " plug");
    if (!roundsUntil(GsvInputChips, GsvChipCount - 1, PlugTxStable, 100))
        fprintf(stderr, "bench: the outputs did not become stable\n");
    fflush(stdout);
}

/* A measured round of the seven chips. */
void measureRounds(benchmark::State &state) {
    GsvModelStats s0 = gsv_model_stats();
    uint64_t sh0 = shellCount();
    for (auto _ : state) {
        for (int k = 0; k < 7; k++) {
            GsvService();
            sim_cost_us(500);
        }
    }
    GsvModelStats s1 = gsv_model_stats();
    double passes = double(state.iterations()) * 7;
    state.counters["requests_per_pass"] = double(s1.requests - s0.requests) / passes;
    state.counters["wire_us_per_pass"] = wireBits(s0, s1) / kBusHz * 1e6 / passes;
    state.counters["shell_cmds"] =
        benchmark::Counter(double(shellCount() - sh0), benchmark::Counter::kAvgIterations);
}

void BM_GsvServiceRoundFiveSources(benchmark::State &state) {
    plugFiveSources();
    measureRounds(state);
}
BENCHMARK(BM_GsvServiceRoundFiveSources)->Unit(benchmark::kMicrosecond);

void BM_GsvServiceRoundFiveSourcesTwoSinks(benchmark::State &state) {
    plugTwoSinks();
    measureRounds(state);
}
BENCHMARK(BM_GsvServiceRoundFiveSourcesTwoSinks)->Unit(benchmark::kMicrosecond);

/* Output 0 with a sink, the FPGA sending 1080p60, brought to its stable
 * passes as the plug machine would (StableCount counted per locked pass). */
void BM_TxRoutineStable(benchmark::State &state) {
    board();
    fpga_model_world_write(0x002, 1);
    fpga_model_world_write(0x002, 0);
    fpga_model_world_write(0x081, 2200);
    Clock_Open();
    Clock_SetFrequencies(0, 148500000, 148500000);
    sim_world_command("sink 0 plug");
    AvPort *tx = GsvGetPort(5, GsvSlotHdmiTx), *par = GsvGetPort(5, GsvSlotLogicVideoRx);
    AvUapiTxPowerUp(tx);
    for (int k = 0; k < 40 && tx->TxStatus->StableCount < 6; k++) {
        AvUapiParIn(par);
        AvUapiTxRoutine(tx);
        if (tx->TxStatus->VideoLocked) tx->TxStatus->StableCount++;
        uint8_t v = 0; /* another chip's turn: the models count their passes */
        AvUapiReadField(*GsvGetDevice(0)->HandleWord, 0, 0xFF, 0, &v);
    }
    if (!tx->TxStatus->VideoLocked) state.SkipWithError("the output did not lock");
    fflush(stdout);
    GsvModelStats s0 = gsv_model_stats();
    uint64_t sh0 = shellCount();
    for (auto _ : state) AvUapiTxRoutine(tx);
    GsvModelStats s1 = gsv_model_stats();
    report(state, s0.requests, sh0);
    state.counters["wire_us"] =
        wireBits(s0, s1) / kBusHz * 1e6 / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_TxRoutineStable)->Unit(benchmark::kMicrosecond);

void BM_RegisterReadSameChip(benchmark::State &state) {
    board();
    uint32_t h = *GsvGetDevice(0)->HandleWord | 0x20;
    uint8_t v = 0;
    AvUapiReadField(h, 0x0C, 0xFF, 0, &v); /* selected before timing */
    uint64_t r0 = gsv_model_stats().requests, s0 = shellCount();
    for (auto _ : state) {
        AvUapiReadField(h, 0x0C, 0xFF, 0, &v);
        benchmark::DoNotOptimize(v);
    }
    report(state, r0, s0);
}
BENCHMARK(BM_RegisterReadSameChip)->Unit(benchmark::kMicrosecond);

void BM_RegisterReadChipChange(benchmark::State &state) {
    board();
    uint32_t h0 = *GsvGetDevice(0)->HandleWord | 0x20, h2 = *GsvGetDevice(2)->HandleWord | 0x20;
    uint8_t v = 0;
    uint64_t r0 = gsv_model_stats().requests, s0 = shellCount();
    bool odd = false;
    for (auto _ : state) {
        AvUapiReadField(odd ? h2 : h0, 0x0C, 0xFF, 0, &v);
        odd = !odd;
        benchmark::DoNotOptimize(v);
    }
    report(state, r0, s0);
}
BENCHMARK(BM_RegisterReadChipChange)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
