/*
 * Fuzz harness of the control receive path: arbitrary bytes from seven UDP
 * peers and serial port 0 go through IsrReceiveBuffer, the receive state
 * machine, the poll and the dispatcher, with the simulated board underneath
 * (on its virtual clock, so handlers that wait cost nothing).
 *
 * An input is a sequence of records: a selector byte, a length byte, then
 * that many bytes for one peer. Selector bits 0-2 pick the peer (7 is the
 * serial port), bit 7 runs a poll after the delivery, bit 6 lets
 * 8 x (bits 3-5) ms pass so records age and change hands.
 */
#include "control/channels.h"
#include "control/update_command.h"
#include "core/clock_gen.h"
#include "core/counter_state.h"
#include "core/fpga.h"
#include "core/network.h"
#include "core/service_thread.h"
#include "core/sys.h"
#include "core/timer.h"
#include "core/update.h"
#include "fuzz/fuzz_board.h"
#include "sim/sim.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>

/* The devices a power-on opened, closed before the board goes. */
static void closeDevices() {
    Clock_ResetState();
    FPGA_ResetState();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_Start();
    FPGA_SpiInit(); /* up since start-up on the device; a power-on programs the output */
    atexit(closeDevices);
    /* mixcore's log lines would drown the fuzzer's. */
    if (!freopen("/dev/null", "w", stdout)) abort();
    return 0;
}

/* A power-on request starts the HDMI service thread; it is stopped after
 * each poll, as the virtual clock is advanced by one thread at a time. */
static void poll() {
    sim_cost_us(1);
    pollControlChannels();
    ServiceThread_Stop();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Timer_Reset();
    Sys_ResetState();
    Control_ResetState();
    Net_ResetState();
    Counter_ResetState();
    Update_ResetState();
    Update_ResetCommandState();
    initControlChannels();
    size_t i = 0;
    while (i < size) {
        uint8_t sel = data[i++];
        size_t len = i < size ? data[i++] : 0;
        if (len > size - i) len = size - i;
        uint32_t peer = sel & 7;
        if (peer == 7) {
            IsrReceiveBuffer(CHANNEL_SERIAL, 0, data + i, uint32_t(len));
        } else {
            uint64_t handle = uint64_t(40000 + peer) << 32 | 0x0100007Fu;
            IsrReceiveBuffer(CHANNEL_UDP, handle, data + i, uint32_t(len));
        }
        i += len;
        if (sel & 0x40) sim_advance_us(8000u * ((sel >> 3) & 7));
        if (sel & 0x80) poll();
    }
    poll();
    poll();
    return 0;
}
