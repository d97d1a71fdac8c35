/*
 * The sample-rate table, searched in index order. A rate taken from the
 * stream has no code of its own in the table but is sent as code 9.
 */
#include "hdmi/chip/uapi_audio_rate.h"

#include "hdmi/chip/uapi_reg.h"

namespace {
const uint8_t kFromStream = 8;
const uint8_t kFromStreamCode = 9;
} // namespace

// clang-format off
const AvSampleRateRow AvSampleRateTable[] = {
    {0, 3,  4096,  1}, /* 32 kHz */
    {1, 0,  6272,  1}, /* 44.1 kHz */
    {2, 2,  6144,  1}, /* 48 kHz */
    {3, 8,  12544, 1}, /* 88.2 kHz */
    {4, 10, 12288, 1}, /* 96 kHz */
    {5, 12, 25088, 1}, /* 176.4 kHz */
    {6, 14, 24576, 1}, /* 192 kHz */
    {7, 9,  98304, 1}, /* high bit rate */
    {8, 0,  4096,  1}, /* taken from the stream */
};
// clang-format on
const uint8_t AvSampleRateRows = sizeof AvSampleRateTable / sizeof AvSampleRateTable[0];

const AvSampleRateRow *AvUapiSampleRateRow(uint32_t index) {
    for (uint8_t k = 0; k < AvSampleRateRows; k++)
        if (AvSampleRateTable[k].index == index) return &AvSampleRateTable[k];
    return nullptr;
}

AvStatus AvUapiTxSetSampleRate(AvPort *port) {
    if (!port || !port->Audio) return AvInvalid;
    const AvSampleRateRow *row = AvUapiSampleRateRow(port->Audio->SampleRate);
    if (!row) return AvOk;
    uint8_t code = row->index == kFromStream ? kFromStreamCode : row->code;
    AvUapiRegSetBits(AvUapiChipOf(port), 0x40, 0x18, 0, 3, code);
    return AvOk;
}
