/*
 * The two delay ports of the FPGA: each takes one source channel and runs
 * either a plain delay (up to 340 ms) or a six-tap echo, never both. Their
 * settings live in channel records 0 and 1 of the AudioBlock.
 */
#pragma once

#include <cstdint>

enum {
    AUDIO_DELAY_PORTS = 2,
    AUDIO_DELAY_MAX_MS = 340,
    AUDIO_SAMPLES_PER_MS = 48,
    AUDIO_ECHO_TAPS = 6,
};

/* Source channel 0..8 of delay port p 0/1. The getter gives 255 for p
 * above 1. */
void Audio_SetDelaySource(int p, int ch);
int Audio_GetDelaySource(int p);

/* Delay of port p, clamped to 0..340 ms; the delay is on for 1 ms and more,
 * which switches the echo off. Deferred save. */
void Audio_SetAudioDelay(int p, uint32_t ms);
uint32_t Audio_GetAudioDelay(int p);

/* Echo of port p with t ms between taps; t 0 switches the echo (and the
 * delay) off. */
void Audio_SetEcho(int p, uint32_t t);
uint32_t Audio_GetEcho(int p);

/* The value of echo tap k 0..5 for echo time t: tap gain << 16 | tap delay
 * in samples. */
uint32_t Audio_EchoTap(uint32_t t, int k);
