/*
 * Audio registers of the FPGA. Every write prints the trace lines the
 * device's service tools look for.
 */
#include "audio/audio_fpga.h"

#include "core/fpga.h"
#include "core/fpga_regs.h"
#include "core/sys.h"

#include <cstdio>

namespace {

enum {
    kFirstBusUnit = 10,
    kUnits = 11,
};

/* Bit position of each output port's 2-bit bus field in the routing register. */
const uint8_t kPortShift[AUDIO_OUTPUT_PORTS] = {2, 0, 8, 10, 4, 6};

/* Unit numbers go out as their low byte: the block field is 8 bits. */
FpgaRegAddr unitReg(int n, uint8_t reg) {
    return FPGA_AudioUnitReg(uint8_t(n), reg);
}

} // namespace

void Audio_SetChannelFactor(int n, uint32_t factor) {
    FPGA_WriteReg(unitReg(n, FPGA_AUDIO_GAIN), factor);
    printf("--%s--output=0x%x,Volume=%d\r\n", "Audio_SetChannelFactor", unsigned(n << 8),
           int(factor));
}

void Audio_SetChannelFactorOf(int ch, uint32_t factor) {
    Audio_SetChannelFactor(ch + 1, factor);
}

void Audio_SetBusFactor(int b, uint32_t factor) {
    Audio_SetChannelFactor(b + kFirstBusUnit, factor);
}

void Audio_MixChannels(int bus, uint16_t mask) {
    if (bus < 0 || bus > 2) return;
    int shift = bus * AUDIO_MIX_MASK_BITS;
    uint32_t value = FPGA_ReadReg(FPGA_REG_AUDIO_MIX);
    printf("--%s--output111=%04x,Mix=0x%x_%d\r\n", "Audio_MixChannels", unsigned(bus), value,
           int(value));
    value &= ~(uint32_t(AUDIO_MIX_MASK_ALL) << shift);
    value |= uint32_t(mask & AUDIO_MIX_MASK_ALL) << shift;
    FPGA_WriteReg(FPGA_REG_AUDIO_MIX, value);
    printf("--%s--output222=%04x,Mix=0x%x_%d\r\n", "Audio_MixChannels", unsigned(bus), value,
           int(value));
}

void Audio_RoutePort(int port, int bus) {
    if (port < 0 || port >= AUDIO_OUTPUT_PORTS) return;
    int shift = kPortShift[port];
    uint32_t value = FPGA_ReadReg(FPGA_REG_AUDIO_ROUTING);
    value &= ~(3u << shift);
    value |= uint32_t(bus & 3) << shift;
    FPGA_WriteReg(FPGA_REG_AUDIO_ROUTING, value);
}

void Audio_EnableChannels(int on) {
    for (int n = 1; n <= kUnits; n++) FPGA_WriteReg(unitReg(n, FPGA_AUDIO_ENABLE), on ? 1 : 0);
    FPGA_WriteReg(unitReg(GetMainBoardVersion() == 1 ? 10 : 5, FPGA_AUDIO_ENABLE), 0);
}

uint32_t Audio_ReadLevel(uint8_t n) {
    return FPGA_ReadReg(unitReg(n, FPGA_AUDIO_METER));
}
