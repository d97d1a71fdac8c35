/*
 * Fuzz harness of the update container machine: the input is a container,
 * fed in 1024-byte blocks (the last one padded) after a reset, as command
 * 154 feeds it. FPGA images go through the real writer and unpacker into
 * the flash model on the simulated board's virtual clock. Panel images have
 * no writer here and are refused, which keeps a run free of the panel
 * link's long waits.
 */
#include "core/flash.h"
#include "core/update.h"
#include "fuzz/fuzz_board.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

static void closeDevices() {
    Flash_ResetState();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_Start();
    atexit(closeDevices);
    if (!freopen("/dev/null", "w", stdout)) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Update_ResetState();
    uint8_t block[UPDATE_BLOCK];
    for (size_t at = 0; at < size; at += UPDATE_BLOCK) {
        size_t n = size - at < size_t(UPDATE_BLOCK) ? size - at : size_t(UPDATE_BLOCK);
        memcpy(block, data + at, n);
        memset(block + n, 0, UPDATE_BLOCK - n);
        Update_Feed(block, UPDATE_BLOCK);
    }
    return 0;
}
