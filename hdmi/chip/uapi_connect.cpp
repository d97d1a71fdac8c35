/*
 * On-chip links. The kernel has linked the ports already; here the chip
 * follows: a new video source for an HDMI output resets the transmitter
 * (or, once its video is synchronised, asks for a renegotiation), and each
 * sink's multiplexer field is set for its source. All writes go to the
 * source's chip.
 */
#include "hdmi/chip/uapi_connect.h"

#include "hdmi/av_kernel.h"
#include "hdmi/chip/uapi_dev.h"
#include "hdmi/chip/uapi_reg.h"
#include "hdmi/chip/uapi_tx.h"
#include "hdmi/chip/uapi_tx_packet.h"

#include <cstring>

namespace {

bool isProcessing(uint16_t index) {
    return index == AvIndexScaler || index == AvIndexColor;
}

AvPort *chipPort(AvDevice *dev, uint16_t index) {
    for (AvPort *p = dev->FirstPort; p && p->Device == dev; p = p->Next)
        if (p->Index == index) return p;
    return nullptr;
}

/* Takes `other` out of every video link of its chip. A sink list that it
 * heads or sits in keeps the sinks behind it. */
void cutOut(AvDevice *dev, AvPort *other) {
    for (AvPort *p = dev->FirstPort; p && p->Device == dev; p = p->Next) {
        if (p->VideoSource == other) p->VideoSource = nullptr;
        if (p->FirstVideoSink == other) p->FirstVideoSink = other->NextVideoSibling;
        if (p->NextVideoSibling == other) p->NextVideoSibling = other->NextVideoSibling;
    }
    other->VideoSource = nullptr;
    other->NextVideoSibling = nullptr;
    other->FirstVideoSink = nullptr;
}

/* A new source for an HDMI output: its video starts over. */
void resetOutput(AvPort *sink) {
    if (AvTxStatus *t = sink->TxStatus) {
        if (t->StableCount < 6)
            t->StableCount = 0;
        else
            t->HpdState = 2;
    }
    if (sink->HwUnit != -1) AvUapiTxCoreReset(sink);
}

void attachOutput(AvPort *sink, uint32_t kind) {
    sink->HwUnit = 0;
    if (kind == AvConnectAudio) {
        if (sink->Audio) sink->Audio->PacketValid = 0;
        AvUapiTxEnablePackets(sink, AvTxAudioPackets, AvTxPacketsOff);
        return;
    }
    if (sink->TxStatus) sink->TxStatus->VideoLocked = 0;
    if (sink->Video) sink->Video->PacketValid = 0;
    if (sink->Audio) sink->Audio->PacketValid = 0;
    AvUapiTxEnablePackets(sink, AvTxAllPackets, AvTxPacketsOff);
}

/* The HDMI output's video and audio selects. */
void muxOutput(uint32_t c, uint16_t src, uint32_t kind) {
    AvUapiRegSetBits(c, 0x01, 0x09, 0, 1, 0);
    AvUapiRegSetBits(c, 0x01, 0x09, 4, 5, 0);
    int video = -1;
    if (src == AvIndexParIn)
        video = 3;
    else if (src == AvIndexInternalSource)
        video = 4;
    else if (isProcessing(src))
        video = 2;
    else if (src == AvIndexHdmiRx && kind != AvConnectAudio)
        video = 0;
    if (video >= 0) AvUapiRegSetBits(c, 0x01, 0x05, 0, 2, uint8_t(video));

    uint8_t audio = AvUapiRegBits(c, 0x00, 0x08, 4, 6);
    if (src == AvIndexHdmiRx) {
        if (kind != AvConnectVideo) AvUapiRegSetBits(c, 0x00, 0x08, 4, 6, 1);
    } else if (src == AvIndexAudioFromLogic) {
        AvUapiRegPut(c, 0x00, 0x9D, 0xFF);
        AvUapiRegSetBits(c, 0x00, 0x0A, 4, 6, 0);
        AvUapiRegSetBits(c, 0x00, 0x08, 4, 6, 5);
    } else if (audio != 5) {
        AvUapiRegSetBits(c, 0x00, 0x08, 4, 6, 1);
    }
}

void muxSink(AvPort *source, AvPort *sink, uint32_t c, uint32_t kind) {
    uint16_t src = source->Index;
    switch (sink->Index) {
    case AvIndexHdmiTx: muxOutput(c, src, kind); break;
    case AvIndexAudioToLogic:
        AvUapiRegPut(c, 0x00, 0x9D, 0xFF);
        if (src == AvIndexHdmiRx) {
            AvUapiRegSetBits(c, 0x00, 0x0A, 4, 6, 1);
        } else if (src == AvIndexHdmiTx) {
            AvUapiTxAudioOutEnable(source, 1);
            AvUapiRegSetBits(c, 0x00, 0x0A, 4, 6, 4);
        } else {
            AvUapiRegSetBits(c, 0x00, 0x0A, 4, 6, 0);
        }
        break;
    case AvIndexAudioFromLogic: AvUapiRegPut(c, 0x00, 0x9D, 0xFF); break;
    case AvIndexScaler:
    case AvIndexColor:
        if (src == AvIndexHdmiRx)
            AvUapiRegSetBits(c, 0x01, 0x04, 0, 1, 0);
        else if (src == AvIndexInternalSource)
            AvUapiRegSetBits(c, 0x01, 0x04, 0, 1, 3);
        else if (src == AvIndexParIn)
            AvUapiRegSetBits(c, 0x01, 0x04, 0, 1, 2);
        AvUapiRegPut(c, 0x12, 0x66, 0x00);
        break;
    case AvIndexParOut:
        if (src == AvIndexHdmiRx)
            AvUapiRegSetBits(c, 0x01, 0x04, 4, 6, 0);
        else if (isProcessing(src))
            AvUapiRegSetBits(c, 0x01, 0x04, 4, 6, 2);
        else if (src == AvIndexInternalSource)
            AvUapiRegSetBits(c, 0x01, 0x04, 4, 6, 4);
        break;
    default: break;
    }
}

} // namespace

AvStatus AvUapiConnectPorts(AvPort *source, AvPort *sink, uint32_t kind) {
    if (!source || !sink || !source->Device || !sink->Device) return AvInvalid;
    uint32_t c = AvUapiChipOf(source);

    if (sink->Type == AvPortHdmiTx && kind != AvConnectAudio) resetOutput(sink);
    if (isProcessing(sink->Index)) {
        AvPort *other =
            chipPort(sink->Device, sink->Index == AvIndexScaler ? AvIndexColor : AvIndexScaler);
        if (other) cutOut(sink->Device, other);
    }
    if (sink->Index == AvIndexHdmiTx) attachOutput(sink, kind);
    muxSink(source, sink, c, kind);

    if (sink->Scaler) memset(sink->Scaler->Timing, 0, sizeof sink->Scaler->Timing);
    if (sink->Color) memset(sink->Color->Timing, 0, sizeof sink->Color->Timing);
    if (isProcessing(sink->Index)) {
        AvPort *held = AvUapiGetProcessingSlot(sink->Device);
        AvUapiSetProcessingSlot(sink->Device, sink);
        /* The port that held the slot has lost its links above; the sink
         * itself keeps the source it was just given. */
        if (held && held != sink) held->VideoSource = nullptr;
    }
    return AvOk;
}
