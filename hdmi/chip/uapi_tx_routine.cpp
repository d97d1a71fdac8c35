/*
 * The transmitter routine. StableCount is counted by the plug machine and
 * only read here (1 resets the PHY, 5 reports the frequency and sets the
 * line rate, SCDC and the lanes, 6 and more tighten the lock test), except
 * that the fifth pass moves it on to 6 so its actions run once.
 *
 * A lock is only trusted while the pixel frequency stays what it was: a
 * changed frequency after the fifth pass counts as unlocked, so the
 * output goes through its video synchronisation again.
 */
#include "hdmi/chip/uapi_tx_routine.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_avi.h"
#include "hdmi/chip/uapi_clock.h"
#include "hdmi/chip/uapi_reg.h"
#include "hdmi/chip/uapi_tx.h"
#include "hdmi/chip/uapi_tx_ddc.h"

namespace {

const uint8_t kEdidRetries = 10;
const uint16_t kChannelStatusPacket = 1u << AvPktChannelStatus;

uint8_t upstreamStable(const AvPort *u) {
    return u && u->RxStatus ? u->RxStatus->Stable : 0;
}

void followHotPlug(AvPort *port, uint32_t c) {
    AvTxStatus *t = port->TxStatus;
    if (t->HpdState == 2) return; /* a renegotiation the plug machine has not taken */
    uint8_t h = AvUapiRegBit(c, 0x70, 0xF1, 0);
    if (port->Index == AvIndexHdmiTx) {
        if (AvUapiRegBit(c, 0x03, 0x95, 4) == 1) {
            AvUapiRegSetBit(c, 0x03, 0x95, 6, 1);
            h = 0; /* a bounce: seen as unplugged for this pass */
        }
        if (h == 1 && t->HpdState == 0) {
            AvUapiRegSetBit(c, 0x00, 0x90, 1, 0);
            h = AvUapiRegBit(c, 0x70, 0xF1, 2);
            AvUapiRegSetBit(c, 0x00, 0x90, 1, 1);
        }
    }
    t->HpdState = h;
}

uint8_t clockPathLocked(AvPort *port, uint32_t c, AvPort *u) {
    AvTxStatus *t = port->TxStatus;
    if (t->HpdState == 0 || !u) return 0;
    if (port->HwUnit == -1) return upstreamStable(u) == 1;
    if (port->HwUnit != 0) return 0;
    uint8_t v;
    if (t->StableCount < 6) {
        v = AvUapiRegBit(c, 0x02, 0x8C, 7);
        if (v == 0 && u->RxStatus && u->RxStatus->ClockLock == 1) AvUapiCheckClockDiff(port);
    } else {
        v = AvUapiRegBit(c, 0x02, 0x9B, 3);
        if (v == 0) AvUapiTxPulsePll(port);
    }
    return v == 1 && upstreamStable(u) == 1;
}

/* The pixel clock in MHz: the chip's count over its divider, multiplier
 * and window, or what the source measured when the port has no unit. */
uint16_t pixelFrequency(AvPort *port, uint32_t c, const AvPort *u) {
    if (port->HwUnit == -1) return u && u->Video ? u->Video->TmdsMeasured : 0;
    if (port->HwUnit != 0) return 0;
    uint32_t n = AvUapiRegField(c, 0x02, 0x90, 3, 18);
    if (AvUapiTxCheckClockCount(port, n)) n = AvUapiRegField(c, 0x02, 0x90, 3, 18);
    n >>= 8;
    uint8_t m = AvUapiRegBits(c, 0x02, 0x8C, 0, 4);
    n = m ? n / m : 0;
    n *= AvUapiRegField(c, 0x02, 0x8D, 2, 11);
    uint8_t k = port->Index == AvIndexHdmiTx ? AvUapiRegBits(c, 0x02, 0xEC, 0, 2) : 0;
    return uint16_t(n / (5u << k));
}

/* Scrambling and the clock ratio in the PHY follow the frequency. */
void setLineScramble(uint32_t c, uint8_t s) {
    if (AvUapiRegBit(c, 0x70, 0xF1, 5) != s) {
        AvUapiRegSetBit(c, 0x70, 0xF1, 4, 1);
        AvUapiRegSetBit(c, 0x70, 0xF1, 5, s);
    }
    if (AvUapiRegBit(c, 0x70, 0xF1, 7) != s) {
        AvUapiRegSetBit(c, 0x70, 0xF1, 7, s);
        AvUapiRegSetBit(c, 0x70, 0xF1, 6, 1);
    }
    if (AvUapiRegBit(c, 0x70, 0x03, 0) == 0) AvUapiRegSetBit(c, 0x70, 0x03, 0, 1);
}

/* The fifth stable pass: the line rate, then the lanes, with the sink's
 * SCDC told about scrambling first when it takes SCDC writes. */
void startLine(AvPort *port, uint32_t c) {
    AvTxStatus *t = port->TxStatus;
    uint16_t f = port->Video->TmdsFreq;
    uint8_t s = f > AvTxScrambleAboveMhz ? 1 : 0;
    AvUapiPrintf("Port %d: Tx Pixel Frequency = %d", port->Index, f);
    t->StableCount = 6;
    AvUapiRegPut(c, 0x70, 0xD4, s ? 0x54 : 0x50);
    AvUapiRegPulse(c, 0x72, 0x28, 0);
    AvUapiRegSetBit(c, 0x70, 0x02, 0, 0);
    if ((t->SinkCaps & 1) == 0) {
        if (AvUapiRegBit(c, 0x70, 0xF2, 7) == 0) AvUapiTxSetTmds(port, 1);
    } else {
        AvUapiTxSetTmds(port, 0);
        AvUapiTxDdcAccess(port, 1, AvDdcScdc, 0x01, 1);         /* source version */
        AvUapiTxDdcAccess(port, 1, AvDdcScdc, 0x20, s ? 3 : 0); /* TMDS configuration */
        AvUapiTxSetTmds(port, 1);
    }
    AvUapiTxPulsePll(port);
}

void followVideo(AvPort *port, uint32_t c, const AvPort *u, uint8_t locked) {
    AvTxStatus *t = port->TxStatus;
    AvVideoInfo *v = port->Video;
    AvAudioInfo *a = port->Audio;
    if (!locked) {
        v->PacketValid = 0;
        if (a) a->PacketValid = 0;
        return;
    }
    /* Pixels are doubled when the clock would fall below 15 MHz. */
    uint16_t r = v->PixelRepeat < 16 ? uint16_t(v->TmdsFreq >> v->PixelRepeat) : 0;
    v->RepeatNeeded = v->PixelRepeat = r >= 1 && r <= 14 ? 1 : 0;
    if (port->HwUnit != 0) return;

    if (t->StableCount == 1 && u && u->Type == AvPortHdmiRx && u->RxStatus &&
        u->RxStatus->Stable == 1 && u->RxStatus->HdmiMode == 0 && t->HdmiMode == 1 &&
        !(v->PacketValid & (1u << AvPktAvi))) {
        /* A DVI source sends no AVI; the HDMI sink gets an empty one. */
        uint8_t avi[31] = {0};
        avi[1] = 2;
        avi[2] = 13;
        AvUapiTxSetAvi(port, avi, 1);
    }
    if (t->StableCount > 4) {
        AvUapiRegUpdateBits(c, 0x40, 0x4E, 3, 3, v->MuteState ? 1 : 0);
        uint8_t mute = 1;
        if (a && a->Mute == 1)
            mute = 1;
        else if (port->AudioSource && port->AudioSource->Type == AvPortLogicAudioRx)
            mute = 0;
        else if (a && (a->AudioInterface == 2 || a->AudioInterface == 4 ||
                       (a->PacketValid & kChannelStatusPacket)))
            mute = 0;
        AvUapiRegUpdateBits(c, 0x40, 0x1A, 5, 5, mute);
    }
}

void followSinkEdid(AvPort *port, uint32_t c) {
    AvTxStatus *t = port->TxStatus;
    uint8_t ready = AvUapiRegBit(c, 0x70, 0xC5, 4);
    if (t->UseDefaultCaps == 1) {
        t->EdidState = 5;
        return;
    }
    if (ready == 1 && t->EdidState != 5) {
        if (t->EdidState == 0) t->EdidState = 1;
        return;
    }
    if (t->HpdState != 1 || t->EdidState != 0) return;
    if (AvUapiRegBits(c, 0x70, 0xC8, 0, 3) != 1 && AvUapiTxDdcFailed(port)) {
        AvUapiPrintf("Port %d: DDC Fail, Abort", port->Index);
        t->EdidRetry = 0;
        AvUapiTxToggleHpd(port);
    }
    if (AvUapiRegBits(c, 0x70, 0xC9, 0, 3) == 0) {
        AvUapiPrintf("Port %d: Edid Fail, Retry", port->Index);
        AvUapiRegSetBit(c, 0x70, 0x97, 7, 1);
        AvUapiTxToggleHpd(port);
        if (t->EdidRetry < 255) t->EdidRetry++;
        if (t->EdidRetry > kEdidRetries) {
            t->EdidRetry = 0;
            t->EdidState = 2;
        }
    }
}

} // namespace

AvStatus AvUapiTxRoutine(AvPort *port) {
    if (!port || !port->TxStatus || !port->Video) return AvInvalid;
    AvTxStatus *t = port->TxStatus;
    AvVideoInfo *v = port->Video;
    uint32_t c = AvUapiChipOf(port);
    AvPort *u = AvUapiFindUpstream(port);

    followHotPlug(port, c);
    uint8_t locked = clockPathLocked(port, c, u);
    if (t->VideoLocked == 1 && !locked) {
        AvUapiTxSetTmds(port, 0);
        AvUapiPrintf("Port %d: PllUnlock", port->Index);
    }
    if (locked) {
        uint16_t f = pixelFrequency(port, c, u);
        if (t->StableCount > 5 && f != v->TmdsFreq) locked = 0;
        v->TmdsFreq = f;
        setLineScramble(c, f > AvTxScrambleAboveMhz ? 1 : 0);
    }
    if (t->StableCount == 1) {
        AvUapiTxPhyReset(port);
        AvUapiTxSetHdmiMode(port);
    }
    if (t->StableCount == 5) startLine(port, c);
    if (t->VideoLocked == 0 && locked) {
        AvUapiRegSetBit(c, 0x70, 0xF4, 4, 0);
        AvUapiRegSetBit(c, 0x70, 0xF4, 4, 1);
    }
    t->VideoLocked = locked;
    followVideo(port, c, u, locked);
    followSinkEdid(port, c);
    return AvOk;
}
