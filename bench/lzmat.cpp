/*
 * Unpacking speed of a packed FPGA image: the LZMAT decoder over the
 * records of a packed stream (each to at most 1024 bytes, as the update
 * unpacks them), beside zlib's inflate of the same data compressed as one
 * stream, in one run on the same machine. Bytes are counted on the
 * unpacked side, so the two MB/s figures compare directly.
 */
#include "core/lzmat.h"
#include "tests/support/lzmat_pack.h"
#include "tests/support/sample_data.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include <zlib.h>

namespace {

enum { IMAGE_BYTES = 900000 };

struct Sample {
    std::vector<uint8_t> data;
    std::vector<uint8_t> packed;   /* LZMAT records */
    std::vector<uint8_t> deflated; /* one zlib stream, level 9 */
};

std::vector<uint8_t> SampleOf(int which) {
    switch (which) {
    case 0: return SampleBitstream(IMAGE_BYTES);
    case 1: return SampleText(IMAGE_BYTES);
    case 2: return SampleFile("/proc/self/exe", IMAGE_BYTES);
    default: return SampleRandom(IMAGE_BYTES);
    }
}

const char *const kNames[] = {"configuration image", "text", "this binary", "random"};

const Sample &Get(int which) {
    static Sample s[4];
    Sample &x = s[which];
    if (x.data.empty()) {
        x.data = SampleOf(which);
        x.packed = LzmatPack_Stream(x.data.data(), x.data.size());
        uLongf n = compressBound(uLong(x.data.size()));
        x.deflated.resize(n);
        compress2(x.deflated.data(), &n, x.data.data(), uLong(x.data.size()), 9);
        x.deflated.resize(n);
    }
    return x;
}

void BM_LzmatDecode(benchmark::State &state) {
    const Sample &s = Get(int(state.range(0)));
    std::vector<uint8_t> out(s.data.size());
    uint8_t record[1024];
    for (auto _ : state) {
        size_t at = 0, o = 0;
        while (at + 2 <= s.packed.size()) {
            uint32_t l = s.packed[at] | s.packed[at + 1] << 8;
            const uint8_t *body = s.packed.data() + at + 2;
            at += 2 + l;
            if (l == 1024) {
                memcpy(out.data() + o, body, 1024);
                o += 1024;
                continue;
            }
            uint32_t n = sizeof record;
            if (LZMAT_DecodeBlock(record, &n, body, l) != LZMAT_OK) {
                state.SkipWithError("decode error");
                return;
            }
            memcpy(out.data() + o, record, n);
            o += n;
        }
        benchmark::DoNotOptimize(out.data());
        if (o != s.data.size()) state.SkipWithError("short output");
    }
    if (out != s.data) state.SkipWithError("wrong output");
    state.SetLabel(kNames[state.range(0)]);
    state.counters["packed %"] = 100.0 * double(s.packed.size()) / double(s.data.size());
    state.SetBytesProcessed(int64_t(state.iterations() * s.data.size()));
}

void BM_ZlibInflate(benchmark::State &state) {
    const Sample &s = Get(int(state.range(0)));
    std::vector<uint8_t> out(s.data.size());
    for (auto _ : state) {
        uLongf n = uLongf(out.size());
        if (uncompress(out.data(), &n, s.deflated.data(), uLong(s.deflated.size())) != Z_OK) {
            state.SkipWithError("inflate error");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    if (out != s.data) state.SkipWithError("wrong output");
    state.SetLabel(kNames[state.range(0)]);
    state.counters["packed %"] = 100.0 * double(s.deflated.size()) / double(s.data.size());
    state.SetBytesProcessed(int64_t(state.iterations() * s.data.size()));
}

} // namespace

BENCHMARK(BM_LzmatDecode)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibInflate)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
