/*
 * Audio delay-port accessors. A port runs either a plain delay or an echo,
 * never both: the two enables share bits 8-9 of the port's control
 * register, and each setter clears both before it sets its own.
 */
#include "core/fpga_audio.h"

#include "core/fpga_regs.h"

#include <cstdio>

static const uint32_t kDelayOn = 1u << 8, kEchoOn = 1u << 9;

static int portOk(const char *who, uint8_t port) {
    if (port <= 1) return 1;
    printf("%s: no port %d\r\n", who, int(port));
    return 0;
}

void FPGA_AudioSetPortSource(uint8_t port, uint8_t source) {
    if (!portOk("FPGA_AudioSetPortSource", port)) return;
    unsigned shift = 8u * port;
    FPGA_ModifyReg(FPGA_REG_AUDIO_SOURCE, 0xFFu << shift, uint32_t(source) << shift);
}

void FPGA_AudioSetDelayEnable(uint8_t port, int on) {
    if (!portOk("FPGA_AudioSetDelayEnable", port)) return;
    FPGA_ModifyReg(FPGA_AudioPortReg(port, FPGA_AUDIO_PORT_CTRL), kDelayOn | kEchoOn,
                   on ? kDelayOn : 0);
}

void FPGA_AudioSetDelay(uint8_t port, uint32_t samples) {
    if (!portOk("FPGA_AudioSetDelay", port)) return;
    FPGA_WriteReg(FPGA_AudioPortReg(port, FPGA_AUDIO_PORT_DELAY), samples);
}

void FPGA_AudioSetEchoEnable(uint8_t port, int on) {
    if (!portOk("FPGA_AudioSetEchoEnable", port)) return;
    FPGA_ModifyReg(FPGA_AudioPortReg(port, FPGA_AUDIO_PORT_CTRL), kDelayOn | kEchoOn,
                   on ? kEchoOn : 0);
}
