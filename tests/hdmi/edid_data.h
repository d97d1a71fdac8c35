/*
 * Small helpers the EDID tests share (the input EDID itself is in
 * tests/support/input_edid.h).
 */
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/input_edid.h"

/* A file of the test data folder; empty when it cannot be read. */
inline std::vector<uint8_t> ReadTestData(const std::string &name) {
    std::string path = std::string(MIXCORE_TEST_DATA) + "/" + name;
    std::vector<uint8_t> v;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return v;
    uint8_t buf[1024];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) v.insert(v.end(), buf, buf + n);
    fclose(f);
    return v;
}
