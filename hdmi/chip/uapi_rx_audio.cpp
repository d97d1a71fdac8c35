/*
 * Received audio. Writes that only mirror what the stream is (the stream
 * type's path bits, the channel layout field) are made only on change.
 */
#include "hdmi/chip/uapi_rx_audio.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_reg.h"

namespace {

struct StreamType {
    uint8_t status_bit; /* of page 0x22 register 0x19 */
    uint8_t format;
    uint8_t interface;
};
/* The first set bit decides. */
const StreamType kStreamTypes[] = {
    {2, 1, 0}, /* audio samples */
    {3, 7, 2}, /* high-bit-rate audio */
    {4, 9, 4}, /* DST */
    {5, 1, 3}, /* one-bit audio */
};
const uint8_t kNoStreamFormat = 12;
const uint32_t kNoStream = 255;

bool isHbrOrDst(uint32_t iface) {
    return iface == 2 || iface == 4;
}

/* Layout field (register 0x87 bits 3-4) of a multi-channel stream. */
uint8_t multiChannelLayout(uint32_t c, uint32_t iface) {
    if (iface == 3 || iface == 4) return 3;
    if (iface == 2) return 2;
    /* A count of 0 would wrap below zero; it means no channel pairs. */
    uint8_t count = AvUapiRegBits(c, 0x22, 0x65, 0, 5);
    return count ? uint8_t((count - 1) / 2) : 0;
}

} // namespace

AvStatus AvUapiRxAudioMute(AvPort *port) {
    AvAudioInfo *a = port->Audio;
    if (!a) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    uint8_t m = AvUapiRegBit(c, 0x03, 0x37, 1);
    if (m == 0) {
        m = AvUapiRegBit(c, 0x03, 0x59, 1);
        if (m == 1) AvUapiRegSetBit(c, 0x03, 0x59, 2, 1);
    }
    if (m != a->Mute) {
        AvUapiRegSetBit(c, 0x22, 0x3F, 4, m);
        a->Mute = m;
        AvUapiPrintf("Port%d: Audio Mute %d", port->Index, m);
    }
    return AvOk;
}

AvStatus AvUapiRxDetectAudioType(AvPort *port) {
    AvAudioInfo *a = port->Audio;
    if (!a) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    uint8_t status = AvUapiRegGet(c, 0x22, 0x19);
    a->AudioFormat = kNoStreamFormat;
    a->AudioInterface = kNoStream;
    for (const StreamType &t : kStreamTypes) {
        if (status & (1u << t.status_bit)) {
            a->AudioFormat = t.format;
            a->AudioInterface = t.interface;
            break;
        }
    }
    AvUapiRegUpdateBits(c, 0x22, 0x64, 6, 6, a->AudioInterface == 3 ? 0 : 1);
    return AvOk;
}

void AvUapiRxUpdateAudio(AvPort *port) {
    AvRxStatus *rx = port->RxStatus;
    AvAudioInfo *a = port->Audio;
    if (!rx || !a) return;
    uint32_t c = AvUapiChipOf(port);
    if (AvUapiRegBit(c, 0x20, 0x7A, 0) == 1) {
        /* An audio restart was requested: acknowledge it and start over. */
        AvUapiRegSetBit(c, 0x20, 0x7A, 1, 0);
        AvUapiRegSetBit(c, 0x20, 0x7A, 0, 0);
        AvUapiRegPulse(c, 0x22, 0x5A, 2);
        rx->AudioPresent = 0;
        return;
    }
    rx->AudioPresent = AvUapiRegBit(c, 0x22, 0x04, 0);
    if (!rx->AudioPresent) return;
    AvUapiRxAudioMute(port);
    if (AvUapiRegBits(c, 0x22, 0x17, 1, 4) != 0) AvUapiRegPulse(c, 0x22, 0x5A, 2);
    AvUapiRxDetectAudioType(port);
    AvUapiRegUpdateBits(c, 0x22, 0x62, 7, 7, isHbrOrDst(a->AudioInterface) ? 0 : 1);
    a->CsByte5 = AvUapiRegBit(c, 0x20, 0x00, 1);
    if (a->CsByte5 == 1) {
        if (AvUapiRegBit(c, 0x22, 0x19, 7) == 1) {
            a->Channels = uint8_t(AvUapiRegBits(c, 0x24, 0x1D, 0, 2) + 1);
            AvUapiRegUpdateBits(c, 0x22, 0x87, 3, 4, multiChannelLayout(c, a->AudioInterface));
        }
    } else {
        a->Channels = 2;
        AvUapiRegUpdateBits(c, 0x22, 0x87, 3, 4, isHbrOrDst(a->AudioInterface) ? 1 : 0);
    }
}
