/*
 * The receiving steps of an HDMI input: its events and changed packets
 * passed on to the HDMI outputs below it. An event that means the signal
 * itself is changing (lost DE lock, a new or bad TMDS clock) makes the
 * video step wait for the next pass, since what it would read belongs to
 * neither the old signal nor the new.
 */
#include "hdmi/av_relay.h"

#include "hdmi/av_action.h"
#include "hdmi/av_packet.h"
#include "hdmi/av_pool.h"
#include "hdmi/av_tree.h"
#include "hdmi/chip/uapi_tx_audio.h"
#include "hdmi/chip/uapi_rx_audio.h"
#include "hdmi/chip/uapi_rx_packet.h"
#include "hdmi/chip/uapi_rx_timing.h"
#include "hdmi/chip/uapi_tx.h"
#include "hdmi/chip/uapi_tx_packet.h"

namespace {

// The general control packet has its own bit here, because it is handled apart from the packets in
// the table below.
const uint16_t kGcpBit = 1u << AvPktGcp;
const uint8_t kModeFollowsBelow = 6; /* an output past this count renegotiates instead */

/* The video packets an input hands on, in order, with their event. */
struct VideoPacket {
    // A pointer to member lets one loop test a different event flag for each row.
    uint8_t AvVideoInterrupt::*flag;
    uint32_t type;
};
const VideoPacket kVideoPackets[] = {
    {&AvVideoInterrupt::AvIfValid, AvPktAvi},    {&AvVideoInterrupt::SpdValid, AvPktSpd},
    {&AvVideoInterrupt::HdrValid, AvPktHdr},     {&AvVideoInterrupt::EmpValid, AvPktEmp},
    {&AvVideoInterrupt::MsValid, AvPktMpeg},     {&AvVideoInterrupt::VsValid, AvPktVendor},
    {&AvVideoInterrupt::Isrc1Valid, AvPktIsrc1}, {&AvVideoInterrupt::Isrc2Valid, AvPktIsrc2},
    {&AvVideoInterrupt::GamutValid, AvPktGamut},
};
struct AudioPacket {
    uint8_t AvAudioInterrupt::*flag;
    uint32_t type;
};
// The channel status comes before the audio InfoFrame. Both set the coding type and can set the
// channel count, so when both arrive in one pass the InfoFrame's values stand.
const AudioPacket kAudioPackets[] = {
    {&AvAudioInterrupt::AcpValid, AvPktAcp},
    {&AvAudioInterrupt::CsDataValid, AvPktChannelStatus},
    {&AvAudioInterrupt::AudIfValid, AvPktAudioInfo},
};

// No audio block is asked for, since the video events below use only the status and video blocks
// of an output.
bool isHdmiOutput(const AvPort *p) {
    return p->Type == AvPortHdmiTx && p->TxStatus && p->Video;
}

/* Runs fn on every HDMI output leaf of the port's video tree. */
template <typename F> void forOutputs(AvPort *port, F fn) {
    AvPort *leaf = nullptr;
    while (AvNextVideoLeaf(port, leaf, &leaf) == AvOk)
        if (isHdmiOutput(leaf)) fn(leaf);
}
/* ... and on every leaf of its audio tree that has an audio block. */
template <typename F> void forAudioLeaves(AvPort *port, F fn) {
    AvPort *leaf = nullptr;
    while (AvNextAudioLeaf(port, leaf, &leaf) == AvOk)
        if (leaf->Audio) fn(leaf);
}

// The packet goes out with a zeroed buffer; mute and colour depth reach the output through their
// own calls, made before this one.
void writeGcp(AvPort *out) {
    uint8_t buf[AvPacketBytes] = {};
    AvUapiTxWritePacket(out, AvPktGcp, buf, 1);
}

void setGcpBit(AvPort *out, bool on) {
    uint16_t &m = out->Video->PacketValid;
    m = on ? uint16_t(m | kGcpBit) : uint16_t(m & ~kGcpBit);
}

} // namespace

void AvActRxVideoEvents(AvPort *port, const AvVideoInterrupt *f) {
    AvRxStatus *r = port->RxStatus;
    AvVideoInfo *v = port->Video;
    // Returning here leaves the pending bits set, so packets already waiting are taken up by a
    // later pass.
    if (!r || !v || f->DeRegenLck || f->NewTmds || f->BadTmdsClk) return;
    if (f->AvMute) {
        // The receiver is asked once and the result copied to the outputs, so they all get the
        // same mute state.
        AvUapiRxGetAvMute(port);
        forOutputs(port, [&](AvPort *out) {
            out->Video->AvMute = v->AvMute;
            AvUapiPrintf("from Intpt.AvMute-->");
            AvUapiTxSetAvMute(out);
            setGcpBit(out, true);
            writeGcp(out);
        });
    }
    if (f->HdmiModeChg) {
        AvUapiRxGetHdmiMode(port);
        forOutputs(port, [&](AvPort *out) {
            AvTxStatus *t = out->TxStatus;
            // At a count of 5 the new mode is still written directly. From 6 on the output gets
            // HpdState 2, which the PlugTx machine takes in TransmitVideo or Stable as a
            // renegotiation: it sets the state back to 1 and unlocks the video.
            if (t->StableCount < kModeFollowsBelow) {
                t->HdmiMode = r->HdmiMode;
                AvUapiTxSetHdmiMode(out);
            } else {
                t->HpdState = 2;
            }
        });
    }
    if (f->Vid3dDet) AvUapiRxGetTiming(port);
    if (f->DeepClrChg) {
        AvUapiRxGetColorDepth(port);
        forOutputs(port, [&](AvPort *out) {
            // The depth is worked out for the pair of input and output before the transmitter is
            // programmed with it.
            AvActDeepColor(port, out);
            AvUapiTxSetColorDepth(out);
        });
    }
    for (const VideoPacket &p : kVideoPackets) {
        uint16_t mask = AvPacketMask(p.type);
        // A packet goes on when its event fired or when it was left pending; AvActSourceChange
        // clears the pending bit, so one cause leads to one forward.
        if (f->*p.flag || (r->PendingVideo & mask))
            AvActSourceChange(port, mask, p.type, AvRelayVideo);
    }
    if (f->GcValid || (r->PendingVideo & kGcpBit)) {
        r->PendingVideo = uint16_t(r->PendingVideo & ~kGcpBit);
        // The input's own mask tells whether the packet arrived or went. When it went, the outputs
        // lose their bit and keep the mute and depth they last had.
        bool gcp = v->PacketValid & kGcpBit;
        if (gcp) {
            AvUapiRxGetAvMute(port);
            AvUapiRxGetColorDepth(port);
        }
        forOutputs(port, [&](AvPort *out) {
            if (gcp) {
                AvActDeepColor(port, out);
                AvUapiTxSetColorDepth(out);
                out->Video->AvMute = v->AvMute;
                AvUapiPrintf("from Intpt.GcValid-->");
                AvUapiTxSetAvMute(out);
            }
            setGcpBit(out, gcp);
            writeGcp(out);
        });
    }
}

AvStatus AvActRxVideoStep(AvPort *port) {
    if (!port->RxStatus || port->RxStatus->Stable != 1) return AvOk;
    AvVideoInterrupt flags = {};
    AvStatus st = AvUapiRxGetVideoInt(port, &flags);
    // Clearing comes before the events are acted on, so one raised during the handling is not
    // wiped with them and shows up in the next pass. It also runs after a failed read, whose flags
    // are not acted on.
    AvUapiRxClearVideoInt(port, &flags);
    if (st == AvOk) AvActRxVideoEvents(port, &flags);
    AvUapiRxNoOp3(port, &flags);
    return AvOk;
}

void AvActRxAudioEvents(AvPort *port, AvAudioInterrupt *f) {
    AvRxStatus *r = port->RxStatus;
    AvAudioInfo *a = port->Audio;
    if (!r || !a) return;
    /* A new channel layout changes what all three describe. */
    if (f->AudChanMode) f->AudIfValid = f->CtsThresh = f->CsDataValid = 1;
    if (f->InternMute) {
        AvUapiRxAudioMute(port);
        AvUapiRxNoOp(port);
    }
    // This also runs for a channel layout change, which has just set CtsThresh above.
    if (f->CtsThresh) AvUapiRxReadN(port);
    bool changed = false;
    if (f->AudModeChg) {
        changed = true;
        AvUapiRxDetectAudioType(port);
        // The leaves need the interface before the packets are forwarded: parsing an audio
        // InfoFrame without a channel count may derive the audio format from it, interface 2
        // giving format 7 and 4 giving 9.
        forAudioLeaves(port, [&](AvPort *l) { l->Audio->AudioInterface = a->AudioInterface; });
    }
    if (f->AudSampChg) {
        changed = true;
        AvUapiRxReadN(port);
        // Only the stored value is updated here; the transmitters are programmed with N under
        // NChange below.
        forAudioLeaves(port, [&](AvPort *l) { l->Audio->NValue = a->NValue; });
    }
    for (const AudioPacket &p : kAudioPackets) {
        uint16_t mask = AvPacketMask(p.type);
        if (f->*p.flag || (r->PendingAudio & mask))
            AvActSourceChange(port, mask, p.type, AvRelayAudio);
    }
    if (f->NChange) {
        AvUapiRxReadN(port);
        forAudioLeaves(port, [&](AvPort *l) {
            l->Audio->NValue = a->NValue;
            AvUapiTxSetN(l);
        });
    }
    // This has to come last, because the forwards above set bits in the same masks. After a change
    // of audio type or sample rate the leaves end the pass with no audio packet marked as sent.
    if (changed) forAudioLeaves(port, [](AvPort *l) { l->Audio->PacketValid = 0; });
}

AvStatus AvActRxAudioStep(AvPort *port) {
    AvRxStatus *r = port->RxStatus;
    // Without audio the events are neither read nor cleared.
    if (!r || r->Stable != 1 || r->AudioPresent != 1) return AvOk;
    AvAudioInterrupt flags = {};
    AvStatus st = AvUapiRxGetAudioInt(port, &flags);
    AvUapiRxClearAudioInt(port, &flags);
    // The handler may add flags for a new channel layout, and the follow-up call below receives
    // them in the same structure.
    if (st == AvOk) AvActRxAudioEvents(port, &flags);
    AvUapiRxAudioIntAction(port, &flags);
    return AvOk;
}
