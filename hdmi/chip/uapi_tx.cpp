/*
 * The transmitter's settings. Each is a handful of writes to the output's
 * chip; the reset leaves the output dark (lanes off) with its packet,
 * colour and audio-clock state cleared, so that a new link starts from
 * nothing that an earlier source left behind.
 */
#include "hdmi/chip/uapi_tx.h"

#include "hdmi/av_field.h"
#include "hdmi/av_pool.h"
#include "hdmi/av_tree.h"
#include "hdmi/chip/uapi_reg.h"

namespace {

const uint8_t kRgbFull = 128; /* colorimetry code: RGB, full range */

// Goes by the chip port index, not by Type. Other functions here test Type or HwUnit instead, so
// the checks are not interchangeable.
bool isHdmiTx(const AvPort *port) {
    return port->Index == AvIndexHdmiTx;
}

} // namespace

AvStatus AvUapiTxPortInit(AvPort *port) {
    (void)port;
    return AvOk;
}

AvStatus AvUapiTxPowerUp(AvPort *port) {
    if (!isHdmiTx(port)) return AvError;
    uint32_t c = AvUapiChipOf(port);
    AvUapiRegSetBit(c, 0x00, 0x02, 4, 0);
    AvUapiRegSetBit(c, 0x00, 0x02, 5, 0);
    return AvOk;
}

AvStatus AvUapiTxSetTmds(AvPort *port, uint8_t on) {
    uint32_t c = AvUapiChipOf(port);
    uint8_t v = on ? 1 : 0;
    // Bits 4 to 7 of 0xD1 are the four lanes. Any non-zero `on` has been reduced to 1 by now, so
    // each bit gets a clean 0 or 1.
    for (uint8_t lane = 4; lane <= 7; lane++) AvUapiRegSetBit(c, 0x70, 0xD1, lane, v);
    // 0xFF needs both lanes on and an HDMI output type; lanes off, or a port of another type,
    // gives 0x70.
    AvUapiRegPut(c, 0x70, 0xF2, v && port->Type == AvPortHdmiTx ? 0xFF : 0x70);
    AvUapiPrintf("Port %d: Set TMDS to %d...", port->Index, v);
    return AvOk;
}

AvStatus AvUapiTxMuteTmds(AvPort *port, uint8_t mute) {
    AvUapiTxSetTmds(port, mute ? 0 : 1);
    AvUapiPrintf("AvUapiTxMuteTmds");
    return AvOk;
}

AvStatus AvUapiTxSetScramble(AvPort *port) {
    if (!port || !port->TxStatus) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    // Only the sink's capability decides here; the TMDS clock is not looked at, so a caller that
    // cares about the clock limit has to check it itself.
    uint8_t b = port->TxStatus->SinkCaps & 1;
    AvUapiRegSetBit(c, 0x70, 0x01, 0, 0);
    AvUapiRegSetBit(c, 0x70, 0x02, 0, b);
    AvUapiRegSetBit(c, 0x70, 0x01, 1, 1);
    AvUapiRegSetBit(c, 0x70, 0x02, 1, 0);
    return AvOk;
}

AvStatus AvUapiTxSetHdmiMode(AvPort *port) {
    if (!port || !port->TxStatus) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    AvUapiRegSetBit(c, 0x40, 0xA5, 7, 1);
    AvUapiRegSetBit(c, 0x40, 0xA5, 6, port->TxStatus->HdmiMode == 1 ? 1 : 0);
    return AvOk;
}

// Video is required, while TxStatus and Audio are optional: without TxStatus the scramble and HDMI
// mode calls return AvInvalid, which is ignored, and the reset carries on. The lanes go off first
// so that the sink is not sent a signal while the registers change.
AvStatus AvUapiTxCoreReset(AvPort *port) {
    if (!port || !port->Video) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    AvUapiTxSetTmds(port, 0);
    AvUapiTxSetScramble(port);
    // Page 0x40 and the packet hold field are touched only for unit 0; other units get just the
    // writes to pages 0x70 and 0x72 and the cleared port fields.
    if (port->HwUnit == 0) {
        AvUapiTxSetHdmiMode(port);
        // The low four bits hold 4, the same 24-bit code that AvUapiTxSetColorDepth writes to this
        // register.
        AvUapiRegPut(c, 0x40, 0x53, 0x04);
        AvUapiRegPut(c, 0x40, 0x23, 0x80);
        static const uint8_t kCleared[] = {0x20, 0x21, 0x00, 0x50, 0x51};
        for (uint8_t r : kCleared) AvUapiRegPut(c, 0x40, r, 0x00);
        AvUapiRegSetBit(c, 0x40, 0x2B, 7, 0);
        AvUapiRegPut(c, 0x40, 0x1A, 0xB0);
        /* The packet hold field: register 0xFB low byte, 0xFC bits 0-6. */
        AvUapiWriteFieldN(c | 0x42, 0xFB, 0x7F, 0xFF, 0, 0, 2, 0);
    }
    AvUapiRegSetBit(c, 0x72, 0x0B, 6, 1);
    // This is the register AvUapiTxSetScramble wrote above, so a core reset ends with its bits 0
    // and 1 at zero whatever SinkCaps says. A scrambled link needs that call again afterwards.
    AvUapiRegPut(c, 0x70, 0x02, 0x00);
    AvUapiRegPut(c, 0x70, 0x03, 0x00);
    AvUapiRegSetBit(c, 0x72, 0x08, 0, 1);
    AvUapiRegSetBit(c, 0x72, 0x28, 0, 1);
    AvUapiRegSetField(c, 0x72, 0x06, 2, 16, 330);

    AvVideoInfo *v = port->Video;
    v->InColorimetry = kRgbFull;
    v->OutColorimetry = kRgbFull;
    v->ColorSpace = 0;
    v->PacketValid = 0;
    if (port->Audio) {
        port->Audio->PacketValid = 0;
        port->Audio->NValue = 0;
    }
    return AvOk;
}

AvStatus AvUapiTxPhyReset(AvPort *port) {
    uint32_t c = AvUapiChipOf(port);
    AvUapiRegPulse(c, 0x40, 0xA6, 5);
    AvUapiRegPulse(c, 0x40, 0x4F, 0);
    // Driving the bit low and then high gives an edge even if it was already 1, and leaves it at
    // 1.
    AvUapiRegSetBit(c, 0x70, 0xF4, 4, 0);
    AvUapiRegSetBit(c, 0x70, 0xF4, 4, 1);
    return AvOk;
}

AvStatus AvUapiTxSetAvMute(AvPort *port) {
    // A port this does not apply to also gets AvOk, so the result does not tell whether anything
    // was written.
    if (!port || !port->Video || port->Type != AvPortHdmiTx || port->HwUnit != 0) return AvOk;
    uint32_t c = AvUapiChipOf(port);
    // Bits 6 and 7 request mute and unmute. The opposite one is dropped first, so this sequence
    // does not leave both set in between. Any AvMute value other than 1 unmutes.
    if (port->Video->AvMute == 1) {
        AvUapiRegSetBit(c, 0x40, 0x52, 7, 0);
        AvUapiRegSetBit(c, 0x40, 0x52, 6, 1);
        AvUapiPrintf("Port %d: AVMUTE Enable...", port->Index);
    } else {
        AvUapiRegSetBit(c, 0x40, 0x52, 6, 0);
        AvUapiRegSetBit(c, 0x40, 0x52, 7, 1);
        AvUapiPrintf("Port %d: AVMUTE Disable...", port->Index);
    }
    return AvOk;
}

AvStatus AvUapiTxSetSyncPolarity(AvPort *port) {
    if (!port || !port->Video) return AvInvalid;
    AvPort *root = nullptr;
    // Polarity measured on an unlocked input means nothing, so the old setting stays. If no root
    // is found, or the root has no RxStatus, the port's own values are written.
    if (AvVideoRoot(port, &root) == AvOk && root->RxStatus && root->RxStatus->InputLock == 0)
        return AvOk;
    uint32_t c = AvUapiChipOf(port);
    /* The chip's bits are set for negative sync. */
    AvUapiRegSetBit(c, 0x40, 0x1F, 1, port->Video->HPolarity ? 0 : 1);
    AvUapiRegSetBit(c, 0x40, 0x1F, 0, port->Video->VPolarity ? 0 : 1);
    return AvOk;
}

AvStatus AvUapiTxSetColorDepth(AvPort *port) {
    if (!port || !port->TxStatus || !port->Video) return AvInvalid;
    uint8_t code = 4; /* 24 bits */
    const AvPort *src = port->VideoSource;
    // The order of the tests matters. DVI gets code 4 before the source is considered, and a
    // scaler or colour block gets 4 whatever ColorDepth says. With HDMI mode on and ColorDepth 36,
    // a direct input gives 6 but the same picture through a scaler gives 4. Depths other than 30
    // and 36 keep the initial 4.
    if (port->TxStatus->HdmiMode == 0)
        code = 4;
    else if (!src)
        code = 0;
    else if (src->Type == AvPortScaler || src->Type == AvPortColor)
        code = 4;
    else if (port->Video->ColorDepth == 30)
        code = 5;
    else if (port->Video->ColorDepth == 36)
        code = 6;
    AvUapiRegSetBits(AvUapiChipOf(port), 0x40, 0x53, 0, 3, code);
    return AvOk;
}

AvStatus AvUapiTxAudioOutEnable(AvPort *port, uint8_t on) {
    if (!port || port->Type != AvPortHdmiTx) return AvOk;
    // The bit is a disable: 0 lets audio out, 1 stops it.
    AvUapiRegSetBit(AvUapiChipOf(port), 0x00, 0x8F, 1, on ? 0 : 1);
    return AvOk;
}

AvPort *AvUapiFindUpstream(AvPort *port) {
    /* Bounded: a miswired loop of links must not hang the service. */
    int budget = 64;
    // The walk starts at the port's source, so the port itself is not a candidate, even if it is
    // an input. At most 64 ports are examined before the answer is null.
    for (AvPort *p = port ? port->VideoSource : nullptr; p && budget-- > 0; p = p->VideoSource) {
        if (p->Type == AvPortHdmiRx || p->Type == AvPortInternalSource ||
            p->Type == AvPortLogicVideoRx)
            return p;
    }
    return nullptr;
}

void AvUapiTxPulsePll(AvPort *port) {
    AvUapiRegPulse(AvUapiChipOf(port), 0x02, 0x86, 0);
}

uint8_t AvUapiTxCheckClockCount(AvPort *port, uint32_t count) {
    if (count >= 1 && count <= 254) return 0;
    uint32_t c = AvUapiChipOf(port);
    // The setting alternates between 0 and 15, and any other non-zero value goes to 0. With 0 in
    // the register, a count of 255 writes 15 and answers 1; a second bad count puts 0 back.
    AvUapiRegPut(c, 0x02, 0x01, AvUapiRegGet(c, 0x02, 0x01) == 0 ? 15 : 0);
    return 1;
}
