/*
 * The synchronisation steps of an HDMI output: on every pass in which it
 * transmits, the packets its topmost source has and it has not (or the
 * other way round) are forwarded or switched off. An AVI InfoFrame is
 * sent again when the source's colour space changes, or when a Scaler or
 * Color port in between marks a change for this output's unit.
 */
#include "hdmi/av_relay.h"

#include "hdmi/av_action.h"
#include "hdmi/av_packet.h"
#include "hdmi/av_tree.h"
#include "hdmi/chip/uapi_tx_audio.h"
#include "hdmi/chip/uapi_csc.h"
#include "hdmi/chip/uapi_tx_packet.h"
#include "hdmi/chip/uapi_rx_timing.h"
#include "hdmi/chip/uapi_tx.h"

namespace {

const uint8_t kStableCountMax = 51;
const uint16_t kAviBit = 1u << AvPktAvi;
const uint16_t kGcpBit = 1u << AvPktGcp;
const uint32_t kRgbFull = 128;
const uint32_t kYcc709Limited = 66;

/* The video packets an output follows after the AVI, in order. */
const uint32_t kVideoTypes[] = {AvPktSpd,    AvPktHdr,   AvPktEmp,   AvPktMpeg,
                                AvPktVendor, AvPktIsrc1, AvPktIsrc2, AvPktGamut};
const uint32_t kAudioTypes[] = {AvPktChannelStatus, AvPktAudioInfo, AvPktAcp};

/* The change mark of a processing port for the output's unit, taken. */
bool takeUpdateMark(AvPort *proc, const AvPort *out) {
    uint8_t sel = out->HwUnit == 0 ? 1 : out->HwUnit == 1 ? 2 : 0;
    uint8_t *update = proc->Type == AvPortScaler && proc->Scaler ? &proc->Scaler->Update
                      : proc->Type == AvPortColor && proc->Color ? &proc->Color->Update
                                                                 : nullptr;
    if (!update || !(*update & sel)) return false;
    *update = uint8_t(*update & ~sel);
    return true;
}

/* A DVI source sends RGB without an AVI InfoFrame: what the output and a
 * processing port in between convert from. */
void followDviSource(AvPort *out, AvPort *src) {
    AvVideoInfo *v = out->Video;
    if (src && src->Type == AvPortScaler && src->Scaler) {
        src->Scaler->InColorSpace = 0;
        v->ColorSpace = 0;
        v->InColorimetry = kRgbFull;
    } else if (src && src->Type == AvPortColor && src->Color) {
        src->Color->InColorSpace = 0;
        src->Color->InColorimetry = kRgbFull;
        v->ColorSpace = 3;
        v->InColorimetry = kYcc709Limited;
    } else {
        v->ColorSpace = 0;
        v->InColorimetry = kRgbFull;
    }
}

} // namespace

AvStatus AvActTxVideoSync(AvPort *port) {
    AvTxStatus *t = port->TxStatus;
    AvVideoInfo *v = port->Video;
    AvPort *root = nullptr;
    if (!t || !v) return AvInvalid;
    if (AvVideoRoot(port, &root) != AvOk) return AvNotFound;
    if (t->StableCount < kStableCountMax) t->StableCount++;

    uint16_t have = root->Video ? root->Video->PacketValid : 0;
    uint16_t diff = uint16_t(have ^ v->PacketValid);
    AvPort *src = port->VideoSource;
    bool forced = false;
    if (src == root) {
        if ((have & kAviBit) && root->Video->ColorSpace != v->ColorSpace) {
            v->ColorSpace = root->Video->ColorSpace;
            v->InColorimetry = root->Video->InColorimetry;
            diff = uint16_t(diff | kAviBit);
        }
    } else if (src) {
        forced = takeUpdateMark(src, port);
    }

    uint8_t buf[AvPacketBytes];
    if (diff & kAviBit)
        AvActForward(root, port, buf, kAviBit, AvPktAvi, AvRelayVideo, 0);
    else if (forced)
        AvActForward(root, port, buf, kAviBit, AvPktAvi, AvRelayVideo, 1);
    for (uint32_t type : kVideoTypes) {
        uint16_t mask = AvPacketMask(type);
        if (diff & mask) AvActForward(root, port, buf, mask, type, AvRelayVideo, 0);
    }
    if (diff & kGcpBit) {
        if (have & kGcpBit) {
            AvUapiRxGetColorDepth(root);
            AvActDeepColor(root, port);
            AvUapiTxSetColorDepth(port);
            v->PacketValid = uint16_t(v->PacketValid | kGcpBit);
        } else {
            v->PacketValid = uint16_t(v->PacketValid & ~kGcpBit);
        }
        uint8_t gcp[AvPacketBytes] = {};
        AvUapiTxWritePacket(port, AvPktGcp, gcp, 1);
    }
    if (root->Type == AvPortHdmiRx && root->RxStatus && root->RxStatus->HdmiMode == 0)
        followDviSource(port, src);
    AvUapiTxSetDviCsc(port);
    return AvOk;
}

AvStatus AvActTxAudioSync(AvPort *port) {
    AvTxStatus *t = port->TxStatus;
    AvAudioInfo *a = port->Audio;
    if (!t || !a) return AvInvalid;
    if (t->HdmiMode == 0) {
        a->PacketValid = 0; /* a DVI sink takes no audio */
        return AvOk;
    }
    AvPort *root = nullptr;
    if (AvAudioRoot(port, &root) != AvOk) return AvNotFound;
    /* The FPGA's audio reaches the output through its own port's handler. */
    if (root->Type == AvPortLogicAudioRx || !root->Audio) return AvOk;
    uint16_t diff = uint16_t(root->Audio->PacketValid ^ a->PacketValid);
    uint8_t buf[AvPacketBytes];
    for (uint32_t type : kAudioTypes) {
        uint16_t mask = AvPacketMask(type);
        if (diff & mask) AvActForward(root, port, buf, mask, type, AvRelayAudio, 0);
    }
    if (diff) {
        uint8_t mute = a->Mute;
        *a = *root->Audio;
        a->Mute = mute;
        AvUapiTxSetAudio(port);
    }
    AvUapiTxAudioRecover(port);
    return AvOk;
}
