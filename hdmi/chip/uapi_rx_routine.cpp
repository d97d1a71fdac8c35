/*
 * The receiver routine. A pass reads what it acts on and little else: the
 * locks and the clock every pass, the audio and packet status only while
 * the input is locked. The fields it keeps (the lock bits, TmdsMeasured,
 * TmdsFreq) are dropped whenever the input is off or its clock jumps, so
 * the input has to lock again from the start.
 */
#include "hdmi/chip/uapi_rx_routine.h"

#include "hdmi/av_pool.h"
#include "hdmi/chip/uapi_clock.h"
#include "hdmi/chip/uapi_eq.h"
#include "hdmi/chip/uapi_reg.h"
#include "hdmi/chip/uapi_rx.h"
#include "hdmi/chip/uapi_rx_audio.h"

namespace {

const uint8_t kHpdCountMax = 16;
const uint8_t kRgbFull = 128; /* colorimetry code: RGB, full range */

/* A status bit of page 0x22 and the packet-mask bit it reports. */
struct PacketStatus {
    uint8_t reg;
    uint8_t bit;
    bool audio; /* the audio mask, else the video mask */
    uint16_t mask;
};
// clang-format off
const PacketStatus kPacketStatus[] = {
    {0x19, 6, false, 0x0001}, /* AVI */
    {0x19, 7, true,  0x0002}, /* audio InfoFrame */
    {0x18, 0, false, 0x0008}, /* SPD */
    {0x18, 1, false, 0x0100}, /* MPEG source */
    {0x18, 2, false, 0x0200}, /* vendor-specific */
    {0x18, 3, true,  0x0004}, /* ACP */
    {0x18, 4, false, 0x0010}, /* ISRC1 */
    {0x18, 5, false, 0x0020}, /* ISRC2 */
    {0x18, 6, false, 0x0040}, /* gamut metadata */
    {0x18, 7, true,  0x1000}, /* audio stream */
    {0x17, 0, false, 0x0080}, /* general control */
    {0x17, 6, false, 0x2000}, /* HDR */
    {0x17, 7, false, 0x4000}, /* extended metadata */
    {0x65, 7, true,  0x0400}, /* channel status */
};
// clang-format on

/* Refreshes one mask bit; a change marks it pending. */
void follow(uint16_t *mask, uint16_t *pending, uint16_t bit, bool set) {
    uint16_t now = set ? uint16_t(*mask | bit) : uint16_t(*mask & ~bit);
    if (now != *mask) *pending = uint16_t(*pending | bit);
    *mask = now;
}

void updatePackets(AvPort *port) {
    uint32_t c = AvUapiChipOf(port);
    AvRxStatus *rx = port->RxStatus;
    AvVideoInfo *v = port->Video;
    AvAudioInfo *a = port->Audio;
    uint8_t st[3]; /* registers 0x17-0x19 */
    AvUapiRegRead(c, 0x22, 0x17, st, 3);
    uint8_t r65 = AvUapiRegGet(c, 0x22, 0x65);
    for (const PacketStatus &p : kPacketStatus) {
        uint8_t r = p.reg == 0x65 ? r65 : st[p.reg - 0x17];
        bool set = (r >> p.bit) & 1;
        if (p.audio) {
            if (a) follow(&a->PacketValid, &rx->PendingAudio, p.mask, set);
        } else {
            follow(&v->PacketValid, &rx->PendingVideo, p.mask, set);
        }
    }
    uint8_t mode[2]; /* page 0x03 registers 0x35 (HDMI mode) and 0x36 (AV mute) */
    AvUapiRegRead(c, 0x03, 0x35, mode, 2);
    v->AvMute = (mode[1] >> 5) & 1;
    rx->HdmiMode = (mode[0] >> 5) & 1;
    if (a && (a->AudioInterface == 255 || rx->AudioPresent == 0)) a->PacketValid = 0;
}

/* The vertical lock may be taken as held for sources that carry the
 * packets of a known kind of signal but report no vertical lock. */
bool verticalLockAssumed(uint32_t c) {
    if (AvUapiRegBit(c, 0x22, 0x17, 7) == 1) return true;  /* extended metadata */
    if (AvUapiRegBit(c, 0x22, 0x18, 0) != 1) return false; /* SPD */
    uint8_t spd[3];
    AvUapiRegRead(c, 0x24, 0x2B, spd, 3);
    return spd[0] == 0x1A && spd[1] == 0x00 && spd[2] == 0x00;
}

} // namespace

AvStatus AvUapiRxCheckLock(AvPort *port) {
    AvRxStatus *rx = port->RxStatus;
    if (!rx) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);
    uint8_t st = AvUapiRegGet(c, 0x20, 0x00);
    rx->ClockLock = (st >> 7) & 1;
    rx->DeLock = (st >> 3) & 1;
    rx->VsyncLock = (st >> 4) & 1;
    if (rx->ClockLock == 0) AvUapiCheckClockDiff(port);

    bool pll_unlock = AvUapiRegBit(c, 0x03, 0x11, 0) == 1;
    if (pll_unlock) {
        AvUapiRegSetBit(c, 0x03, 0x11, 2, 1);
        rx->ClockLock = 0;
        rx->EqDone = 0;
        rx->AudioPresent = 0;
    }

    uint8_t ev = AvUapiRegGet(c, 0x03, 0x38);
    uint8_t de_event = ev & 1, v_event = (ev >> 4) & 1;
    if (((rx->VsyncLock == 0 && rx->DeLock == 1) || (v_event == 1 && de_event == 0)) &&
        verticalLockAssumed(c)) {
        v_event = 0;
        rx->VsyncLock = 1;
    }
    if (de_event || v_event) {
        rx->DeLock = 0;
        rx->VsyncLock = 0;
        AvUapiRegSetBit(c, 0x03, 0x38, 2, 1);
        AvUapiRegSetBit(c, 0x03, 0x38, 6, 1);
    }
    if (pll_unlock) {
        AvUapiPrintf("Port %d: TMDS PLL Unlock ST triggers EQ ReRun", port->Index);
        AvUapiRxAdaptiveEq(port, 1);
    }
    if (!(rx->DeLock && rx->VsyncLock && rx->ClockLock)) AvSetShared<uint8_t>(&rx->InputLock, 0);
    return AvOk;
}

AvStatus AvUapiRxRoutine(AvPort *port) {
    AvRxStatus *rx = port->RxStatus;
    AvVideoInfo *v = port->Video;
    AvAudioInfo *a = port->Audio;
    if (!rx || !v) return AvInvalid;
    uint32_t c = AvUapiChipOf(port);

    /* The main thread may request a hot-plug cycle at any time. */
    uint32_t hpd = __atomic_load_n(&rx->HpdState, __ATOMIC_RELAXED);
    AvUapiRxGet5V(port);
    if (rx->Power5V != 1) {
        if (rx->HpdCount < kHpdCountMax) rx->HpdCount++;
        AvSetShared<uint8_t>(&rx->InputLock, 0);
        v->PacketValid = 0;
        if (a) a->PacketValid = 0;
    } else if (hpd == 0 && rx->HpdCount < kHpdCountMax) {
        rx->HpdCount++;
        AvUapiPrintf("Port Rx %d: Lock Delay = %d", port->Index, rx->HpdCount);
    }

    if (port->HwUnit == -1 || hpd != 1) {
        AvSetShared<uint8_t>(&rx->InputLock, 0);
        rx->Stable = rx->AudioPresent = 0;
        rx->DeLock = rx->ClockLock = rx->VsyncLock = rx->EqDone = rx->HdmiMode = 0;
        v->InColorimetry = kRgbFull;
        v->OutColorimetry = kRgbFull;
        return AvOk;
    }

    /* The clock: a 12-bit count over a window of 5 << k. */
    uint32_t count = AvUapiRegField(c, 0x02, 0x39, 2, 12);
    uint8_t k = AvUapiRegBits(c, 0x02, 0x2F, 0, 2);
    uint16_t measured = uint16_t(count / (5u << k));
    if (measured != v->TmdsMeasured) {
        uint16_t step = measured > v->TmdsMeasured ? uint16_t(measured - v->TmdsMeasured)
                                                   : uint16_t(v->TmdsMeasured - measured);
        v->TmdsMeasured = measured;
        if (step >= 6 || measured <= 10) {
            rx->DeLock = rx->ClockLock = rx->VsyncLock = rx->EqDone = 0;
            AvSetShared<uint16_t>(&v->TmdsFreq, 0);
        }
    }

    AvUapiRxCheckLock(port);
    uint8_t st = AvUapiRegGet(c, 0x20, 0x00);
    rx->HdmiMode = (st >> 5) & 1;
    uint8_t r03 = AvUapiRegGet(c, 0x20, 0x03);
    v->PixelRepeat = r03 & 0x0F;
    uint8_t deep = (r03 >> 4) & 3;

    if (rx->ClockLock == 1) {
        /* Deep colour carries 1.25 or 1.5 TMDS clocks per pixel. */
        AvSetShared<uint16_t>(&v->TmdsFreq, deep == 1   ? uint16_t(measured * 4 / 5)
                                            : deep == 2 ? uint16_t(measured * 2 / 3)
                                                        : measured);
        if (rx->DeLock && rx->EqDone && rx->VsyncLock) {
            if (rx->InputLock == 0) {
                v->PacketValid = 0;
                v->Vic = 0;
                if (a) a->PacketValid = 0;
                AvUapiRegPulse(c, 0x22, 0x5A, 2);
            }
            AvSetShared<uint8_t>(&rx->InputLock, 1);
        } else {
            AvSetShared<uint8_t>(&rx->InputLock, 0);
            AvUapiRxAdaptiveEq(port, 0);
        }
    }

    if (rx->InputLock == 1 && AvUapiRegBit(c, 0x22, 0x18, 7) == 1) AvUapiRxUpdateAudio(port);
    if (rx->InputLock == 1 && rx->HdmiMode == 0) {
        AvSetShared<uint32_t>(&v->ColorSpace, 0);
        v->InColorimetry = kRgbFull;
    }
    if (rx->InputLock == 1 && rx->HdmiMode == 1) updatePackets(port);
    return AvOk;
}
