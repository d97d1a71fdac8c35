/*
 * The audio ports towards the FPGA. Both handlers compare what they would
 * program with what the chip or the sink already holds and write only on
 * a difference, so an unchanged stream costs a comparison per pass.
 */
#include "hdmi/chip/uapi_logic_audio.h"

#include "hdmi/av_tree.h"
#include "hdmi/chip/uapi_audio_rate.h"
#include "hdmi/chip/uapi_packet_map.h"
#include "hdmi/chip/uapi_reg.h"
#include "hdmi/chip/uapi_tx_audio.h"
#include "hdmi/chip/uapi_tx_packet.h"

#include <cstring>

namespace {

const uint16_t kLogicPackets = 0x1C02; /* stream packets, channel status, audio InfoFrame */
const uint32_t kFormatFromChip = 6;    /* the rate is read back from the transmitter */
const uint8_t kPathOff = 0xFF;
const uint8_t kPathFromOutput = 0xEF;
const uint8_t kPathOpen = 0x00;

/* Channel allocation of the audio InfoFrame by channel count. */
uint8_t allocationOf(uint8_t channels) {
    switch (channels) {
    case 3: return 0x01;
    case 4: return 0x03;
    case 5: return 0x07;
    case 6: return 0x0B;
    case 7:
    case 8: return 0x13;
    default: return 0x00;
    }
}

/* The fields whose change means the sink's stream must be programmed
 * again. */
bool streamDiffers(const AvAudioInfo &s, const AvAudioInfo &p) {
    return s.NValue != p.NValue || s.SampleRate != p.SampleRate || s.Channels != p.Channels ||
           s.CsSource != p.CsSource || s.CsWordLength != p.CsWordLength || s.CsMode != p.CsMode ||
           s.CodingType != p.CodingType || s.AudioInterface != p.AudioInterface ||
           s.AudioFormat != p.AudioFormat || s.AudioMode != p.AudioMode || s.CsByte5 != p.CsByte5 ||
           (s.PacketValid & kLogicPackets) != kLogicPackets;
}

void sendInfoFrame(AvPort *s) {
    uint8_t buf[AvPacketBytes] = {0x84, 0x01, 0x0A};
    uint8_t channels = s->Audio->Channels;
    /* A count of 0 would wrap: the field then says "refer to the stream". */
    buf[AvInfoFrameHeader] = channels ? uint8_t((channels - 1) & 7) : 0;
    buf[AvInfoFrameHeader + 3] = allocationOf(channels);
    AvUapiTxWritePacket(s, AvPktAudioInfo, buf, 1);
}

void updateSink(const AvPort *p, AvPort *s) {
    *s->Audio = *p->Audio;
    sendInfoFrame(s);
    AvAudioInfo *a = s->Audio;
    a->CsMode =
        a->CodingType == 0 || a->CodingType == 1 ? uint8_t(a->CsMode & 1) : uint8_t(a->CsMode | 2);
    uint8_t none[AvPacketBytes] = {0};
    AvUapiTxWritePacket(s, AvPktChannelStatus, none, 1);
    AvUapiTxSetAudio(s);
}

} // namespace

AvStatus AvUapiAudioFromLogic(AvPort *port) {
    if (!port || !port->Audio) return AvInvalid;
    AvAudioInfo *p = port->Audio;
    AvPort *s = nullptr;
    while (AvNextAudioLeaf(port, s, &s) == AvOk) {
        if (s->Type != AvPortHdmiTx || !s->Audio || !s->TxStatus) continue;
        uint32_t c = AvUapiChipOf(s);
        if (s->Audio->AudioFormat == kFormatFromChip && s->HwUnit != -1) {
            uint8_t code = AvUapiRegBits(c, 0x40, 0x04, 0, 3);
            for (uint8_t k = 0; k < AvSampleRateRows; k++) {
                if (AvSampleRateTable[k].code == code) {
                    p->SampleRate = AvSampleRateTable[k].index;
                    break;
                }
            }
        }
        const AvSampleRateRow *row = AvUapiSampleRateRow(p->SampleRate);
        if (row) p->NValue = row->n;
        p->PacketValid = kLogicPackets;
        /* A DVI output carries no audio: programming it would only be
         * undone by the output's own audio step on every pass. */
        const AvTxStatus *t = s->TxStatus;
        if (t->StableCount != 0 && t->HdmiMode != 0 && streamDiffers(*s->Audio, *p))
            updateSink(port, s);
        if (s->HwUnit == 0) AvUapiRegSetBit(c, 0x03, 0xE0, 2, 1);
    }
    return AvOk;
}

AvStatus AvUapiAudioToLogic(AvPort *port) {
    if (!port || !port->Audio) return AvInvalid;
    const AvPort *a = port->AudioSource;
    uint8_t v = kPathOff;
    if (a && a->Type == AvPortHdmiTx) {
        v = kPathFromOutput;
    } else if (a && a->Type == AvPortHdmiRx && a->RxStatus && a->Audio) {
        v = a->RxStatus->AudioPresent == 1 && a->Audio->Mute != 1 ? kPathOpen : kPathOff;
    }
    if (port->Audio->Mute == 1) v = kPathOff;
    uint32_t c = AvUapiChipOf(port);
    if (port->Index == AvIndexAudioToLogic && AvUapiRegGet(c, 0x00, 0x9D) != v) {
        AvUapiRegPut(c, 0x00, 0x9D, v);
        uint8_t wl = port->Audio->CsWordLength;
        if (v == kPathOpen && wl != 0) {
            AvUapiRegSetBit(c, 0x22, 0x8A, 6, 1);
            AvUapiRegSetBits(c, 0x22, 0x8A, 0, 5, wl);
        }
    }
    if (v == kPathOpen && a->Type == AvPortHdmiRx) {
        const AvSampleRateRow *row = AvUapiSampleRateRow(a->Audio->SampleRate);
        uint8_t logic = row ? row->logic : 0;
        AvUapiRegUpdateBits(c, 0x20, 0x14, 0, 2, logic);
    }
    return AvOk;
}
