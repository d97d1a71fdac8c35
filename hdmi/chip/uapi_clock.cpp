/*
 * The clock-difference check. Each clock path has its counter pair and its
 * PLL reset register, chosen by the port's number on the chip.
 */
#include "hdmi/chip/uapi_clock.h"

#include "hdmi/chip/uapi_reg.h"

namespace {

struct ClockPath {
    uint8_t counter_page; /* the two 18-bit counters at 0x?3 and 0x?6 */
    uint8_t counter_reg;
    uint8_t reset_page; /* bit 6 of this register resets the PLL */
    uint8_t reset_reg;
};
const ClockPath kInput = {0x02, 0x33, 0x05, 0x62};
const ClockPath kOutput = {0x02, 0x93, 0x05, 0x52};
const ClockPath kParallel = {0x06, 0x93, 0x06, 0x52};

const ClockPath *pathOf(uint16_t index) {
    switch (index) {
    case 0: return &kInput;
    case 4:
    case 5: return &kOutput;
    case 30:
    case 32: return &kParallel;
    default: return nullptr;
    }
}

} // namespace

AvStatus AvUapiCheckClockDiff(AvPort *port) {
    const ClockPath *p = pathOf(port->Index);
    if (!p) return AvOk;
    uint32_t c = AvUapiChipOf(port);
    uint32_t a = AvUapiRegField(c, p->counter_page, p->counter_reg, 3, 18);
    uint32_t b = AvUapiRegField(c, p->counter_page, uint8_t(p->counter_reg + 3), 3, 18);
    uint32_t diff = a > b ? a - b : b - a;
    if (diff >= AvUapiClockDiffLimit) AvUapiRegPulse(c, p->reset_page, p->reset_reg, 6);
    return AvOk;
}
