/*
 * The audio sample rates the transmitter knows, by AvAudioInfo SampleRate
 * index: the channel-status sampling-frequency code and the N value of
 * the audio clock regeneration for each, and the code written for a rate.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

struct AvSampleRateRow {
    uint8_t index;
    uint8_t code; /* IEC 60958 channel-status sampling-frequency code */
    uint32_t n;
    uint8_t logic; /* what the audio-to-logic handler writes for the rate */
};
extern const AvSampleRateRow AvSampleRateTable[];
extern const uint8_t AvSampleRateRows;

/* The row of a SampleRate index, or none. */
const AvSampleRateRow *AvUapiSampleRateRow(uint32_t index);
/* The transmitter's channel-status sampling-frequency code from the
 * port's SampleRate; nothing for an index without a row. */
AvStatus AvUapiTxSetSampleRate(AvPort *port);
