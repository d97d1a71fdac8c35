/*
 * Fuzz harness of what the HDMI chips answer: an input is register values
 * as the seven chips behind the bridge would return them; the HDMI service
 * passes read them, and the main thread's input detection reads what the
 * stack made of them. The chips are brought up again before each input, so
 * every input starts from their power-on registers. This reaches as deep as
 * the chip layer reads: each routine it gains reads these registers too.
 *
 * An input is a sequence of five-byte records: chip (bits 0-2, modulo 7),
 * page, offset, mask, value. The chip answers `value` in the bits of `mask`
 * from then on, whatever mixcore writes there. Chip bit 7 runs a round of
 * service passes (one per chip) and an input detection after the record.
 */
#include "core/sys.h"
#include "fuzz/fuzz_board.h"
#include "hdmi/gsv_board.h"
#include "sim/gsv_model.h"
#include "sim/sim.h"
#include "video/input_detect.h"

#include <cstddef>
#include <cstdint>

static void serviceRound() {
    FuzzService_RunPasses(GsvModelChipCount);
    sim_advance_us(3500);
    Input_PollDetection();
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_PowerOnOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzBoard_ResetInput();
    GsvInit();
    for (size_t i = 0; i + 5 <= size; i += 5) {
        int chip = (data[i] & 7) % GsvModelChipCount;
        uint16_t reg = uint16_t(data[i + 1] << 8 | data[i + 2]);
        gsv_model_drive(chip, reg, data[i + 3], data[i + 4]);
        if (data[i] & 0x80) serviceRound();
    }
    serviceRound();
    serviceRound();
    return 0;
}
