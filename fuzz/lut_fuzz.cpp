/*
 * Fuzz harness of the 3D LUT check: the input is a LUT file under the
 * board's data directory. The check must answer 0 or 1, and 1 only for a
 * file that names its size.
 */
#include "fuzz/fuzz_board.h"
#include "sim/sim.h"
#include "video/lut_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_Start();
    if (!freopen("/dev/null", "w", stdout)) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    /* A load reads the clock and costs the board nothing: without a step the
     * virtual clock would stand still across inputs until the board's
     * stand-still guard aborts. */
    sim_cost_us(1);
    const std::string file(reinterpret_cast<const char *>(data), size);
    if (!sim_file_write("/usr/sddata/lutfiles/lutfile_001.bin", file)) abort();
    const int r = LUT_LoadFile(1);
    if (r != 0 && r != 1) abort();
    if (r == 1 && file.find("LUT_3D_SIZE") == std::string::npos) abort();
    return 0;
}
