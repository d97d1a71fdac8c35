/*
 * Fuzz harness of the control receive path: arbitrary bytes from seven UDP
 * peers and serial port 0 go through IsrReceiveBuffer, the receive state
 * machine, the poll and the dispatcher, on a board powered on once (on its
 * virtual clock, so handlers that wait cost nothing).
 *
 * An input is a sequence of records: a selector byte, a length byte, then
 * that many bytes for one peer. Selector bits 0-2 pick the peer (7 is the
 * serial port), bit 7 runs a poll after the delivery, bit 6 lets
 * 8 x (bits 3-5) ms pass so records age and change hands.
 */
#include "control/channels.h"
#include "control/cmd_service.h"
#include "fuzz/fuzz_board.h"
#include "sim/sim.h"

#include <cstddef>
#include <cstdint>

static int doNothing(const uint8_t *) {
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_PowerOnOnce();
    /* Service operations that do not belong in a run: the named-pipe
     * link's threads would move the virtual clock beside the input, and the
     * whole-flash erase and read-back cost seconds each. They still answer
     * as they do. */
    for (uint8_t sub : {8, 9, 10}) Service_ReplaceAction(sub, doNothing);
    return 0;
}

/* One HDMI service pass per poll: the chips are served in turn beside the
 * frames, as the thread serves them beside the main loop (a pass costs far
 * more than a frame here, so not a whole round each time). */
static void poll() {
    sim_cost_us(1);
    pollControlChannels();
    FuzzService_RunPasses(1);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzBoard_ResetInput();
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
