/*
 * Forwarding one packet, and the upstream collection of an AVI InfoFrame.
 * A packet is read into a buffer cleared first, so a read that fills less
 * never hands on what an earlier packet left; one that fails is not sent.
 */
#include "hdmi/av_relay.h"

#include "hdmi/av_kernel.h"
#include "hdmi/av_packet.h"
#include "hdmi/av_tree.h"
#include "hdmi/chip/uapi_rx_packet.h"
#include "hdmi/chip/uapi_tx_packet.h"

#include <cstring>

namespace {

/* More ports than any path between a source and an output holds. */
const int kMaxUpstream = 16;
// Marks a leaf without a colour space of its own; the three Y bits of an AVI InfoFrame cannot
// produce it.
const uint32_t kNoSpace = 15;
// Marks a leaf without a colorimetry. The parser's largest code is 3 * 64 + 7 * 4 + 3 = 223, so it
// does not collide with a parsed one.
const uint32_t kNoColorimetry = 255;
const uint32_t kYcc420 = 3;

// Points at the mask itself so that callers can change it; null when the port lacks the block for
// this kind.
uint16_t *packetMask(AvPort *p, uint8_t kind) {
    if (kind == AvRelayAudio) return p->Audio ? &p->Audio->PacketValid : nullptr;
    return p->Video ? &p->Video->PacketValid : nullptr;
}

bool isHdmiOutput(const AvPort *p) {
    return p->Type == AvPortHdmiTx && p->TxStatus && p->Video && p->Audio;
}

/* Colour space into data byte 1 (Y, bits 5-7). */
void putSpace(uint8_t *b, uint32_t space) {
    b[4] = uint8_t((b[4] & 0x1F) | ((space & 7) << 5));
}

/* A colorimetry code into data bytes 2 and 3: C, EC and the range Q. */
void putColorimetry(uint8_t *b, uint32_t code) {
    // The code is Q * 64 + EC * 4 + C. For example 91 = 64 + 24 + 3 gives C 3, EC 6 and Q 1; the
    // bits around the three fields are kept.
    b[5] = uint8_t((b[5] & 0x3F) | ((code & 3) << 6));
    b[6] = uint8_t((b[6] & 0x8F) | (((code >> 2) & 7) << 4));
    b[6] = uint8_t((b[6] & 0xF3) | (((code >> 6) & 3) << 2));
}

void fromScaler(AvPort *sc, AvPort *sink, uint8_t *b, bool *vic_taken) {
    // The step runs before the block is read, so the values taken below are those it leaves there.
    AvKernelScalerStep(sc);
    const AvScalerBlock *s = sc->Scaler;
    AvVideoInfo *k = sink->Video;
    // The walk starts at the sink, so the scaler or colour port nearest to it that has a VIC
    // decides; vic_taken keeps ports farther up from replacing it.
    if (!*vic_taken && s->OutVic) {
        b[7] = s->OutVic;
        k->Vic = s->OutVic;
        /* The scaler sends these SD VICs without repetition. */
        if (s->OutVic == 2 || s->OutVic == 17) b[8] &= 0xF0;
        *vic_taken = true;
    }
    // A 4:2:0 input settles the colour space as 2 here. The leaves are not asked, and the
    // colorimetry in the buffer stays as received.
    if (s->InColorSpace == kYcc420) {
        k->ColorSpace = 2;
        putSpace(b, 2);
        return;
    }
    AvPort *leaf = nullptr;
    // The leaf doubles as the iterator's cursor. If several logic outputs carry a value, the last
    // one visited stands; the two marker values leave the buffer and the sink untouched.
    while (AvNextVideoLeaf(sc, leaf, &leaf) == AvOk) {
        if (leaf->Type != AvPortLogicVideoTx || !leaf->Video) continue;
        if (leaf->Video->ColorSpace != kNoSpace) {
            putSpace(b, leaf->Video->ColorSpace);
            k->ColorSpace = leaf->Video->ColorSpace;
        }
        if (leaf->Video->InColorimetry != kNoColorimetry) {
            putColorimetry(b, leaf->Video->InColorimetry);
            k->InColorimetry = leaf->Video->InColorimetry;
        }
    }
}

void fromColor(AvPort *cp, AvPort *sink, uint8_t *b, bool *vic_taken) {
    AvKernelColorStep(cp);
    const AvColorBlock *c = cp->Color;
    AvVideoInfo *k = sink->Video;
    if (!*vic_taken && c->Vic) {
        b[7] = c->Vic;
        k->Vic = c->Vic;
        *vic_taken = true;
    }
    // Unlike the scaler's leaves, the colour block has no marker for a missing value, so both
    // fields are written unconditionally.
    putSpace(b, c->OutColorSpace);
    putColorimetry(b, c->OutColorimetry);
    k->ColorSpace = c->OutColorSpace;
    k->InColorimetry = c->OutColorimetry;
}

} // namespace

AvStatus AvActCollectUpstream(AvPort *sink, uint32_t type, uint8_t *buf) {
    if (type != AvPktAvi || !sink->Video) return AvOk;
    bool vic_taken = false;
    AvPort *p = sink->VideoSource;
    // The first port that is neither a Scaler nor a Color port with its block ends the walk; the
    // count bounds it should the source links form a loop.
    for (int n = 0; p && n < kMaxUpstream; n++, p = p->VideoSource) {
        if (p->Type == AvPortScaler && p->Scaler)
            fromScaler(p, sink, buf, &vic_taken);
        else if (p->Type == AvPortColor && p->Color)
            fromColor(p, sink, buf, &vic_taken);
        else
            break;
    }
    return AvOk;
}

AvStatus AvActForward(AvPort *source, AvPort *sink, uint8_t *buf, uint16_t mask, uint32_t type,
                      uint8_t kind, uint8_t forced) {
    uint16_t *have = packetMask(source, kind), *sent = packetMask(sink, kind);
    if (!sent) return AvInvalid;
    // A source without the block counts as not having the packet. With forced set the packet is
    // read and sent even though its bit is missing.
    if (!(have && (*have & mask)) && !forced) {
        AvUapiTxEnablePackets(sink, mask, AvTxPacketsOff);
        *sent = uint16_t(*sent & ~mask);
        return AvOk;
    }
    memset(buf, 0, AvPacketBytes);
    // A failed read returns before the sink's mask is touched, so the sink keeps its earlier
    // packet state.
    if (AvUapiRxReadPacket(source, type, buf) != AvOk) return AvError;
    // The order matters: parsing into the source may correct the buffer (a missing channel count,
    // an impossible 4K VIC), the ports in between then put in their values, and the last parse
    // gives the sink the fields of the packet it is about to send.
    AvActParsePacket(source, type, buf);
    AvActCollectUpstream(sink, type, buf);
    AvActParsePacket(sink, type, buf);
    AvUapiTxWritePacket(sink, type, buf, 1);
    *sent = uint16_t(*sent | mask);
    return AvOk;
}

AvStatus AvActSourceChange(AvPort *port, uint16_t mask, uint32_t type, uint8_t kind) {
    AvRxStatus *r = port->RxStatus;
    // The pending bit goes whether or not the read below succeeds. A port without receiver status
    // has none to clear and carries on.
    if (r) {
        uint16_t *pending = kind == AvRelayAudio ? &r->PendingAudio : &r->PendingVideo;
        *pending = uint16_t(*pending & ~mask);
    }
    uint8_t buf[AvPacketBytes] = {};
    uint16_t *have = packetMask(port, kind);
    // When the packet is gone the read is skipped, but the loop below still runs: AvActForward
    // finds the bit missing and switches the packet off on the outputs.
    if (have && (*have & mask) && AvUapiRxReadPacket(port, type, buf) == AvOk)
        AvActParsePacket(port, type, buf);
    AvPort *leaf = nullptr;
    auto next = kind == AvRelayAudio ? AvNextAudioLeaf : AvNextVideoLeaf;
    while (next(port, leaf, &leaf) == AvOk) {
        // AvActForward clears the buffer and reads the packet again, so changes made for one
        // output do not reach the next.
        if (isHdmiOutput(leaf)) AvActForward(port, leaf, buf, mask, type, kind, 0);
    }
    return AvOk;
}
