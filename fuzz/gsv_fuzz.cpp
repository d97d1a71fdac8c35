/*
 * Fuzz harness of what the HDMI chips answer: an input is register values
 * as the seven chips behind the bridge would return them; the HDMI service
 * passes read them, and the main thread's input detection reads what the
 * stack made of them. This reaches as deep as the chip layer reads: each
 * routine it gains reads these registers too.
 *
 * The chips are brought up once, as at power-on; bringing them up again
 * costs more than a whole input. Before each input the answers the last
 * one set are taken back and the ports' state machines start over, as at
 * the end of the bring-up; what mixcore wrote into the chips stays, as on
 * a running device.
 *
 * An input is a sequence of five-byte records: chip (bits 0-2, modulo 7),
 * page, offset, mask, value. The chip answers `value` in the bits of `mask`
 * from then on, whatever mixcore writes there. Chip bit 7 runs that chip's
 * service pass and an input detection after the record; at the end every
 * chip the input set answers for gets its pass, then a detection.
 */
#include "core/sys.h"
#include "fuzz/fuzz_board.h"
#include "hdmi/av_kernel.h"
#include "hdmi/gsv_board.h"
#include "sim/gsv_model.h"
#include "sim/sim.h"
#include "video/input_detect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/* A register's driven bits before the input changed them. */
struct Driven {
    uint8_t chip;
    uint16_t reg;
    uint8_t mask, value;
};
static std::vector<Driven> s_before;

static void takeBack() {
    for (size_t k = s_before.size(); k-- > 0;) {
        const Driven &d = s_before[k];
        gsv_model_release(d.chip, d.reg, 0xFF);
        gsv_model_drive(d.chip, d.reg, d.mask, d.value);
    }
    s_before.clear();
}

static void answer(uint8_t chip, uint16_t reg, uint8_t mask, uint8_t value) {
    Driven d{chip, reg, 0, 0};
    gsv_model_driven(chip, reg, &d.mask, &d.value);
    s_before.push_back(d);
    gsv_model_drive(chip, reg, mask, value);
}

static void servicePass(uint8_t chip) {
    Sys_LockDeviceAccess();
    if (chip < GsvInputChips)
        GsvServiceInput(chip);
    else
        GsvServiceOutput(uint8_t(chip - GsvInputChips));
    Sys_UnlockDeviceAccess();
    sim_advance_us(500);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    FuzzBoard_PowerOnOnce();
    s_before.reserve(1024);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzBoard_ResetInput();
    takeBack();
    Sys_LockDeviceAccess();
    AvKernelResetAll();
    Sys_UnlockDeviceAccess();
    bool answered[GsvModelChipCount] = {};
    for (size_t i = 0; i + 5 <= size; i += 5) {
        uint8_t chip = uint8_t((data[i] & 7) % GsvModelChipCount);
        answer(chip, uint16_t(data[i + 1] << 8 | data[i + 2]), data[i + 3], data[i + 4]);
        answered[chip] = true;
        if (data[i] & 0x80) {
            servicePass(chip);
            Input_PollDetection();
        }
    }
    for (uint8_t c = 0; c < GsvModelChipCount; c++) {
        if (answered[c]) servicePass(c);
    }
    Input_PollDetection();
    return 0;
}
