/*
 * The FPGA side of the audio mixer: gain factors, unit enables, level
 * meters, the output-port routing and the mix-mask fields. The routing and
 * mask registers hold several ports or buses each, so they are changed by
 * read-modify-write; only the main thread touches them.
 *
 * Units: n = channel + 1 for channels 0..8, bus + 10 for buses 0..2.
 */
#pragma once

#include <cstdint>

enum {
    AUDIO_OUTPUT_PORTS = 6,
    AUDIO_MIX_MASK_BITS = 10,
    AUDIO_MIX_MASK_ALL = (1 << AUDIO_MIX_MASK_BITS) - 1,
};

/* Gain factor of unit n (256 = unity). */
void Audio_SetChannelFactor(int n, uint32_t factor);
void Audio_SetChannelFactorOf(int ch, uint32_t factor); /* n = ch + 1 */
void Audio_SetBusFactor(int b, uint32_t factor);        /* n = b + 10 */

/* Bus 0..2's 10-bit field of the mix register := mask. */
void Audio_MixChannels(int bus, uint16_t mask);
/* Output port 0..5 := bus (its 2-bit field of the routing register). */
void Audio_RoutePort(int port, int bus);

/* Enables of units 1..11 := on; then the unit that this main board lacks
 * (10 on main board 1, 5 on the others) is switched off. */
void Audio_EnableChannels(int on);

/* Level meter register n. */
uint32_t Audio_ReadLevel(uint8_t n);
