/*
 * The transmitter's audio registers (page 0x40). Each call programs the
 * whole set from the port's audio block; the callers decide when the
 * block has changed, so an unchanged stream costs no register traffic.
 */
#include "hdmi/chip/uapi_tx_audio.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_audio_rate.h"
#include "hdmi/chip/uapi_reg.h"
#include "hdmi/chip/uapi_tx_packet.h"

namespace {

// Values of AudioInterface; they select the layout in AvUapiTxSetAudioFormat and, except for
// kNoStream, are also passed to the chip as the stream type.
enum : uint32_t {
    kSamples = 0,
    kSamplesAlt = 1,
    kHbr = 2,
    kOneBit = 3,
    kDst = 4,
    kSamplesWide = 16,
    kNoStream = 255,
};
// Made of 0x1000, 0x0800 and 0x0002, so it includes kSamplePacket.
const uint16_t kAudioPacketsOff = 0x1802; /* stream packets and the audio InfoFrame */
const uint16_t kSamplePacket = 0x0800;
const uint32_t kCapsCompressed = 1u << 28; /* the sink takes compressed audio */
const uint32_t kPcm = 1;

// Accepts null. A true result also guarantees an audio block, which the callers then use without
// another check.
bool attachedOutput(const AvPort *p) {
    return p && p->Type == AvPortHdmiTx && p->HwUnit == 0 && p->Audio;
}

/* The audio clock takes a new setting once register 0x64 of page 0x42
 * has been stepped and put back. */
void nudgeAudioClock(uint32_t c) {
    uint8_t v = AvUapiRegGet(c, 0x42, 0x64);
    // The cast wraps 255 to 0, so the step is a real change for every starting value.
    AvUapiRegPut(c, 0x42, 0x64, uint8_t(v + 1));
    AvUapiRegPut(c, 0x42, 0x64, v);
}

// One bit per channel from bit 0 up, so 6 channels give 0x3F. A count not listed gets all eight.
uint8_t channelMaskOf(uint8_t channels) {
    switch (channels) {
    case 2: return 0x03;
    case 4: return 0x0F;
    case 6: return 0x3F;
    default: return 0xFF;
    }
}

} // namespace

AvStatus AvUapiTxSetAudioFormat(AvPort *port) {
    if (!port || !port->Audio) return AvInvalid;
    const AvAudioInfo *a = port->Audio;
    uint32_t c = AvUapiChipOf(port);
    AvUapiRegSetBits(c, 0x40, 0x00, 1, 2, uint8_t(a->AudioMode));
    // Defaults for every stream type but kHbr: eight channels as four groups of two, the group
    // field holding the number of groups less one.
    uint8_t layout = 0, flag = 0, channels = 8, group = 3, per_group = 2;
    uint32_t mask = 0;
    switch (a->AudioInterface) {
    case kSamples:
    case kSamplesWide: layout = 15; break;
    case kSamplesAlt: flag = 1; break;
    case kHbr:
        channels = a->Channels;
        // Four groups when CsByte5 is 1, otherwise two. Eight channels then give 8 / 4 = 2 or 8 /
        // 2 = 4 per group, with mask 0xFF in both cases.
        group = a->CsByte5 == 1 ? 3 : 1;
        per_group = uint8_t(channels / (group + 1));
        mask = channelMaskOf(channels);
        break;
    case kOneBit:
        layout = 15;
        AvUapiRegSetBits(c, 0x40, 0x02, 0, 1, 0);
        // Low then high gives an edge even when the bit was already set.
        AvUapiRegSetBit(c, 0x40, 0x10, 6, 0);
        AvUapiRegSetBit(c, 0x40, 0x10, 6, 1);
        break;
    case kDst: mask = 0; break;
    default: break;
    }
    AvUapiRegSetBits(c, 0x40, 0x02, 2, 5, layout);
    AvUapiRegSetBit(c, 0x40, 0x01, 7, flag);
    AvUapiRegSetBits(c, 0x40, 0xB0, 2, 3, group);
    AvUapiRegSetBits(c, 0x40, 0xB3, 0, 5, per_group);
    AvUapiRegSetBits(c, 0x40, 0xB4, 0, 5, channels);
    // Most significant byte first: mask 0x3F is sent as 00 00 00 3F. Types other than kHbr send
    // zeros, which removes a mask left by an earlier stream.
    const uint8_t be[4] = {uint8_t(mask >> 24), uint8_t(mask >> 16), uint8_t(mask >> 8),
                           uint8_t(mask)};
    AvUapiRegWrite(c, 0x40, 0xDA, be, sizeof be);
    AvUapiRegSetBits(c, 0x40, 0x00, 3, 4, 0);
    return AvOk;
}

AvStatus AvUapiTxSetN(AvPort *port) {
    if (!attachedOutput(port) || port->Index != AvIndexHdmiTx) return AvOk;
    uint32_t n = port->Audio->NValue;
    uint32_t c = AvUapiChipOf(port);
    // N is split low byte first, with its top four bits in 0x07. For 6144 (0x1800) the writes are
    // 0x00, 0x18 and 0. The nudge has to follow all three, or the clock could take a mixture of
    // old and new N.
    AvUapiRegPut(c, 0x40, 0x05, uint8_t(n));
    AvUapiRegPut(c, 0x40, 0x06, uint8_t(n >> 8));
    AvUapiRegSetBits(c, 0x40, 0x07, 0, 3, uint8_t((n >> 16) & 0x0F));
    nudgeAudioClock(c);
    return AvOk;
}

AvStatus AvUapiTxSetAudio(AvPort *port) {
    if (!port || !port->Audio || !port->TxStatus) return AvInvalid;
    AvAudioInfo *a = port->Audio;
    const AvTxStatus *t = port->TxStatus;
    // The port's packet bits are dropped along with the chip's, so AvUapiTxAudioRecover skips its
    // FIFO check while audio is off. This comes before the Index test, so it applies to any port
    // with both blocks.
    if (t->HpdState != 1 || t->VideoLocked == 0 || t->AudioEnable == 0) {
        a->PacketValid = uint16_t(a->PacketValid & ~kAudioPacketsOff);
        AvUapiTxEnablePackets(port, kAudioPacketsOff, AvTxPacketsOff);
        return AvAlreadyDone;
    }
    if (port->Index != AvIndexHdmiTx) return AvAlreadyDone;
    uint32_t c = AvUapiChipOf(port);
    AvUapiRegSetBit(c, 0x40, 0x01, 6, a->AudioInterface != kSamplesAlt ? 1 : 0);
    // 255 does not fit the three-bit field, so no stream is sent as 0.
    uint32_t iface = a->AudioInterface == kNoStream ? 0 : a->AudioInterface;
    AvUapiRegSetBits(c, 0x40, 0x00, 5, 7, uint8_t(iface));
    AvUapiTxSetAudioFormat(port);
    AvUapiTxSetSampleRate(port);
    AvUapiTxSetN(port);
    // Packets are enabled last, once format, rate and N are in place, so they do not go out
    // describing the previous stream.
    AvUapiTxEnablePackets(port, AvTxAudioPackets, AvTxPacketsOn);
    return AvOk;
}

AvStatus AvUapiTxAudioRecover(AvPort *port) {
    if (!attachedOutput(port)) return AvOk;
    AvAudioInfo *a = port->Audio;
    uint32_t c = AvUapiChipOf(port);
    const AvPort *src = port->AudioSource;
    // Only a stable HDMI input is followed, and only a different AudioInterface triggers the copy;
    // a new rate or N alone does not.
    if (src && src->Type == AvPortHdmiRx && src->RxStatus && src->Audio &&
        src->RxStatus->Stable == 1 && src->Audio->AudioInterface != a->AudioInterface) {
        a->SampleRate = src->Audio->SampleRate;
        a->AudioInterface = src->Audio->AudioInterface;
        a->NValue = src->Audio->NValue;
        AvUapiTxSetAudio(port);
    }
    // Without TxStatus the capabilities count as zero, so only PCM gets past the next test.
    uint32_t caps = port->TxStatus ? port->TxStatus->SinkCaps : 0;
    if (a->CodingType != kPcm && !(caps & kCapsCompressed)) {
        // Reading first means the bit is written only while still set, so repeated passes add no
        // writes. The return also skips the FIFO check for the stopped stream.
        if (AvUapiRegBit(c, 0x40, 0x51, 1) == 1) AvUapiRegSetBit(c, 0x40, 0x51, 1, 0);
        return AvOk;
    }
    if ((a->PacketValid & kSamplePacket) && AvUapiRegBit(c, 0x03, 0xE0, 1) == 1) {
        nudgeAudioClock(c);
        AvUapiPrintf("Port%d: Audio Recover From Fifo Full", port->Index);
        AvUapiRegSetBit(c, 0x03, 0xE0, 2, 1);
    }
    return AvOk;
}
