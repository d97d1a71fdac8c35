/*
 * Sample data for the packing tests and benchmarks: text, zeros, noise, an
 * FPGA-like configuration image and binaries of this machine. Each is
 * deterministic, so a failure repeats. Header-only and free of gtest, for the
 * end-to-end tests and the benchmarks.
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline uint32_t sampleNext(uint32_t *state) {
    /* xorshift32: fast and good enough for test noise. */
    uint32_t x = *state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return *state = x;
}

inline std::vector<uint8_t> SampleRandom(size_t n, uint32_t seed = 0x2545F491) {
    std::vector<uint8_t> v(n);
    for (uint8_t &b : v) b = uint8_t(sampleNext(&seed) >> 24);
    return v;
}

/* Words and line breaks with the uneven frequencies of prose. */
inline std::vector<uint8_t> SampleText(size_t n, uint32_t seed = 7) {
    static const char *const kWords[] = {
        "the",     "switcher", "input",  "output", "preview", "program", "layer",  "window",
        "format",  "signal",   "audio",  "mixer",  "key",     "take",    "fade",   "of",
        "and",     "to",       "a",      "is",     "when",    "frame",   "panel",  "update",
        "flash",   "block",    "stream", "record", "image",   "sector",  "header", "device",
        "channel", "peer",     "answer", "value",  "with",    "every",   "one",    "from"};
    std::string s;
    while (s.size() < n) {
        uint32_t r = sampleNext(&seed);
        uint32_t w = (r % 40) * (r % 40) / 40; /* short words come up more often */
        s += kWords[w];
        s += (r >> 8) % 11 == 0 ? ".\n" : " ";
    }
    return std::vector<uint8_t>(s.begin(), s.begin() + long(n));
}

/* What a configuration image looks like to a packer: frames that are
 * mostly empty, some sparse, some dense, between repeated command words. */
inline std::vector<uint8_t> SampleBitstream(size_t n, uint32_t seed = 99) {
    std::vector<uint8_t> v;
    v.reserve(n + 512);
    while (v.size() < n) {
        uint32_t r = sampleNext(&seed);
        for (int i = 0; i < 4; i++) { /* a command word and its operand */
            v.push_back(0x30);
            v.push_back(uint8_t(0x02 + i));
            v.push_back(0x20);
            v.push_back(uint8_t(r >> (8 * i)));
        }
        uint32_t kind = r % 20;
        for (int i = 0; i < 404; i++) {
            uint32_t x = sampleNext(&seed);
            if (kind < 11)
                v.push_back(0);
            else if (kind < 17)
                v.push_back(x % 9 == 0 ? uint8_t(x >> 24) : 0);
            else
                v.push_back(uint8_t(x >> 24));
        }
    }
    v.resize(n);
    return v;
}

/* Up to max bytes of a file of this machine ("" path: empty). */
inline std::vector<uint8_t> SampleFile(const char *path, size_t max) {
    std::vector<uint8_t> v;
    FILE *f = fopen(path, "rb");
    if (!f) return v;
    v.resize(max);
    v.resize(fread(v.data(), 1, max, f));
    fclose(f);
    return v;
}
