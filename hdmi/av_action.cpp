/*
 * The port actions. Fields that the program's getters read without the
 * lock (an input's timing, clock, colour space, lock, rate) and the plug
 * fields that the program's controls write (HpdState, EdidState of an
 * input) are stored as single atomic accesses; everything else belongs to
 * the service thread.
 */
#include "hdmi/av_action.h"

#include "hdmi/av_edid_sink.h"
#include "hdmi/av_tree.h"
#include "hdmi/chip/uapi_csc.h"
#include "hdmi/chip/uapi_port.h"
#include "hdmi/chip/uapi_rx.h"
#include "hdmi/chip/uapi_rx_timing.h"
#include "hdmi/chip/uapi_tx.h"
#include "hdmi/gsv_event.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace {

const uint8_t kHpdPassesBeforeRaise = 14;
// The two 5s belong to different fields: this one is compared with EdidState, the next with
// HpdState.
const uint32_t kEdidWritten = 5;
const uint32_t kHpdCycleRequested = 5;
const uint16_t kAviBit = 1u << AvPktAvi;

/* Zeroes bytes [from, to) of a record. */
template <typename T> void zero(T *rec, size_t from, size_t to) {
    // Works on raw bytes, so T has to be a plain record without constructors or virtual functions.
    // The end is exclusive: equal bounds clear nothing.
    memset(reinterpret_cast<uint8_t *>(rec) + from, 0, to - from);
}

// Clears the record in stretches: memset for the service thread's own fields, one atomic store for
// each field that getters read without the lock. The bounds come from offsetof and so depend on
// declaration order. No memset covers the stretch from HPolarity up to HBack, so a field added
// there needs its own line here; a shared field added elsewhere has to be cut out of its memset.
void clearVideo(AvVideoInfo *v) {
    zero(v, 0, offsetof(AvVideoInfo, ColorSpace));
    AvSetShared<uint32_t>(&v->ColorSpace, 0);
    zero(v, offsetof(AvVideoInfo, InColorimetry), offsetof(AvVideoInfo, TmdsFreq));
    AvSetShared<uint16_t>(&v->TmdsFreq, 0);
    zero(v, offsetof(AvVideoInfo, TmdsMeasured), offsetof(AvVideoInfo, HPolarity));
    AvSetShared<uint8_t>(&v->HPolarity, 0);
    AvSetShared<uint8_t>(&v->VPolarity, 0);
    AvSetShared<uint8_t>(&v->Interlace, 0);
    for (uint16_t *f :
         {&v->Hactive, &v->Vactive, &v->Htotal, &v->Vtotal, &v->FrameRate, &v->Vsync, &v->Hsync})
        AvSetShared<uint16_t>(f, 0);
    v->VBack = 0;
    zero(v, offsetof(AvVideoInfo, HBack), sizeof *v);
}

void clearAudio(AvAudioInfo *a) {
    zero(a, 0, offsetof(AvAudioInfo, SampleRate));
    AvSetShared<uint32_t>(&a->SampleRate, 0);
    zero(a, offsetof(AvAudioInfo, CsClock), sizeof *a);
}

// Also serves as the null check: after a true result, callers use TxStatus and Video without
// testing them again. Audio is not covered.
bool isHdmiOutput(const AvPort *p) {
    return p->Type == AvPortHdmiTx && p->TxStatus && p->Video;
}

} // namespace

/* ---- HDMI inputs ---- */

AvStatus AvActRxReset(AvPort *port) {
    AvUapiRxPortInit(port);
    if (port->Video) clearVideo(port->Video);
    if (port->Audio) clearAudio(port->Audio);
    return AvOk;
}

AvStatus AvActRxFreerunOn(AvPort *port) {
    return AvUapiRxSetOption(port, 1);
}

AvStatus AvActRxFreerunOff(AvPort *port) {
    return AvUapiRxSetOption(port, 0);
}

AvStatus AvActRxReceiveEnter(AvPort *port) {
    return AvUapiRxResetPacketStatus(port);
}

AvStatus AvActRxStatusReset(AvPort *port) {
    AvRxStatus *r = port->RxStatus;
    if (!r) return AvInvalid;
    r->Detached = 1;
    r->FreerunEnable = 1;
    r->FreerunForce = 0;
    r->Stable = 0;
    AvSetShared<uint8_t>(&r->InputLock, 0);
    r->Chip5 = 0;
    // With EdidState at 0 the hot-plug line cannot be raised: AvActPlugRxDetect waits for 5, and
    // AvActRxEdidCheck raises its event as long as the value differs.
    AvSetShared<uint32_t>(&r->EdidState, 0);
    AvSetShared<uint32_t>(&r->HpdState, 0);
    r->HpdCount = 0;
    r->DeLock = r->ClockLock = r->VsyncLock = 0;
    r->AudioPresent = 0;
    r->HdmiMode = 0;
    return AvOk;
}

AvStatus AvActRxPortReset(AvPort *port) {
    return AvUapiResetPort(port);
}

AvStatus AvActRxPowerDown(AvPort *port) {
    if (!port->RxStatus) return AvInvalid;
    AvUapiRxPowerDown(port);
    AvSetShared<uint32_t>(&port->RxStatus->HpdState, 0);
    // The count restarts with each drop of the line, so the low time AvActPlugRxDetect demands is
    // measured from the latest one.
    port->RxStatus->HpdCount = 0;
    return AvOk;
}

AvStatus AvActRxPowerUp(AvPort *port) {
    if (!port->RxStatus) return AvInvalid;
    AvUapiRxPowerUp(port);
    AvSetShared<uint32_t>(&port->RxStatus->HpdState, 1);
    port->RxStatus->HpdCount = 0;
    return AvOk;
}

// Example with EdidState 5: HpdState 5 asks for a cycle, the power-down makes it 0 with HpdCount
// 0, and this call ends without raising the line. Once the count is past the limit, a later call
// powers up and HpdState becomes 1.
AvStatus AvActPlugRxDetect(AvPort *port) {
    AvRxStatus *r = port->RxStatus;
    if (!r) return AvInvalid;
    if (AvGetShared(&r->HpdState) == kHpdCycleRequested) AvActRxPowerDown(port);
    // Without a written EDID the line must stay low, or a source would see the plug and read
    // capabilities that are not there yet. A line already up is dropped, and the wait starts over.
    if (AvGetShared(&r->EdidState) != kEdidWritten) {
        if (AvGetShared(&r->HpdState) == 1) AvActRxPowerDown(port);
        return AvOk;
    }
    /* The line comes up only after it has been low long enough for the
     * source to see the unplug. */
    if (AvGetShared(&r->HpdState) == 0 && r->HpdCount > kHpdPassesBeforeRaise) {
        AvActRxPowerUp(port);
        AvSetShared<uint32_t>(&r->EdidState, kEdidWritten);
    }
    return AvOk;
}

AvStatus AvActRxEdidCheck(AvPort *port) {
    if (!port->RxStatus) return AvInvalid;
    if (AvGetShared(&port->RxStatus->EdidState) != kEdidWritten)
        GsvHandleEvent(port, AvEventRxEdidMissing, 0, 0);
    return AvOk;
}

AvStatus AvActInfoUpdate(AvPort *port) {
    if (!port->Video) return AvInvalid;
    // Both reads come before the loop, since the copy and the depth choice below take their values
    // from this port's record.
    AvUapiRxGetTiming(port);
    AvUapiRxGetColorDepth(port);
    AvPort *out = nullptr;
    // The cursor starts at null and is passed back in as the position to continue from; any status
    // other than AvOk ends the walk.
    while (AvNextVideoSink(port, out, &out) == AvOk) {
        if (!isHdmiOutput(out)) continue;
        memcpy(reinterpret_cast<uint8_t *>(out->Video) + AvTimingCopyOffset,
               reinterpret_cast<const uint8_t *>(port->Video) + AvTimingCopyOffset,
               AvTimingCopyBytes);
        // Runs after the copy, so the depth chosen for this sink cannot be overwritten by the
        // source's timing block.
        AvActDeepColor(port, out);
        AvUapiTxSetSyncPolarity(out);
    }
    return AvOk;
}

AvStatus AvActSinkReset(AvPort *port) {
    AvPort *leaf = nullptr;
    while (AvNextVideoLeaf(port, leaf, &leaf) == AvOk) {
        if (!isHdmiOutput(leaf)) continue;
        leaf->Video->PacketValid = 0;
        if (leaf->Audio) leaf->Audio->PacketValid = 0;
    }
    return AvOk;
}

/* ---- HDMI outputs ---- */

AvStatus AvActTxStatusReset(AvPort *port) {
    AvTxStatus *t = port->TxStatus;
    if (!t) return AvInvalid;
    /* HdmiMode, SinkCaps and the EDID checksums outlive a reset. */
    t->VideoLocked = t->AudioEnable = t->Chip1 = t->Chip3 = 0;
    t->StableCount = t->EdidRetry = 0;
    t->EdidState = 0;
    t->UseDefaultCaps = 0;
    t->HpdState = 0;
    t->AntiDitherDone = 0;
    if (port->Video) port->Video->PacketValid = 0;
    if (port->Audio) port->Audio->PacketValid = 0;
    // Raised last, so its handler finds the status already cleared.
    GsvHandleEvent(port, AvEventTxStatusReset, 0, 0);
    return AvOk;
}

AvStatus AvActTxPortReset(AvPort *port) {
    AvTxStatus *t = port->TxStatus;
    if (!t) return AvInvalid;
    // Unlike AvActTxStatusReset, which clears it, a port reset leaves audio enabled.
    t->AudioEnable = 1;
    t->EdidRetry = 0;
    t->EdidState = 0;
    t->HpdState = 0;
    t->StableCount = 0;
    return AvUapiResetPort(port);
}

AvStatus AvActTxEnterCore(AvPort *port) {
    AvUapiTxPowerUp(port);
    AvPort *root = nullptr;
    // A root that is no HDMI input has no RxStatus and is skipped. Without a locked input the
    // polarity is left alone here; AvActInfoUpdate sets it when it hands over the timing.
    if (AvVideoRoot(port, &root) == AvOk && root->RxStatus &&
        AvGetShared(&root->RxStatus->InputLock) == 1)
        AvUapiTxSetSyncPolarity(port);
    return AvOk;
}

AvStatus AvActAntiDither(AvPort *port) {
    if (!port->TxStatus) return AvInvalid;
    port->TxStatus->AntiDitherDone = 1;
    return AvOk;
}

AvStatus AvActVideoUnlock(AvPort *port) {
    if (!port->TxStatus) return AvInvalid;
    if (port->Video) port->Video->PacketValid = 0;
    if (port->Audio) port->Audio->PacketValid = 0;
    port->TxStatus->StableCount = 0;
    // The core is reset first and powered up afterwards, with the packet flags and the count
    // already at 0.
    AvUapiTxCoreReset(port);
    AvUapiTxPowerUp(port);
    return AvOk;
}

/* A DVI sink takes no general control packet, so only HDMI mutes. */
static AvStatus setMute(AvPort *port, uint8_t on) {
    // Having nothing to mute counts as success, so a DVI output or a port without status does not
    // report an error.
    if (!port->TxStatus || !port->Video || port->TxStatus->HdmiMode != 1) return AvOk;
    port->Video->AvMute = on;
    AvUapiTxSetAvMute(port);
    port->Video->MuteState = on;
    AvUapiTxSetYccFlag(port);
    return AvOk;
}

AvStatus AvActTxMuteOn(AvPort *port) {
    return setMute(port, 1);
}

AvStatus AvActTxMuteOff(AvPort *port) {
    return setMute(port, 0);
}

AvStatus AvActTxUnplug(AvPort *port) {
    return GsvHandleEvent(port, AvEventTxUnplug, 0, 0);
}

AvStatus AvActDefaultEdid(AvPort *port) {
    if (!port->TxStatus) return AvInvalid;
    GsvHandleEvent(port, AvEventTxDefaultEdid, 0, 0);
    // Set after the event, so HDMI holds whatever mode the handler left, and before the chip call
    // that applies it.
    port->TxStatus->HdmiMode = 1;
    return AvUapiTxSetHdmiMode(port);
}

AvStatus AvActEdidError(AvPort *port) {
    return GsvHandleEvent(port, AvEventTxEdidError, 0, 0);
}

AvStatus AvActHdmiModeApply(AvPort *port) {
    if (!isHdmiOutput(port)) return AvOk;
    AvUapiTxSetHdmiMode(port);
    // Only the AVI bit is dropped; the other packets stay marked valid and are not affected by a
    // mode change.
    port->Video->PacketValid = uint16_t(port->Video->PacketValid & ~kAviBit);
    return AvOk;
}

/* ---- deep colour ---- */

AvStatus AvActDeepColor(AvPort *source, AvPort *output) {
    if (!source->Video || !output->Video) return AvInvalid;
    const AvVideoInfo &s = *source->Video;
    // An output without a status record counts as having every capability bit, so its depth is
    // never reduced.
    uint32_t caps = output->TxStatus ? output->TxStatus->SinkCaps : 0xFFFFFFFFu;
    bool y420 = s.ColorSpace == 3;
    bool slow = s.TmdsFreq < 276; /* the clock a sink must take grows with depth */
    uint32_t depth = s.ColorDepth;
    if (depth == 36) {
        // The rate and 4:2:0 bits matter only from 276 upward; below that the plain depth bit
        // decides alone, even for ColorSpace 3.
        bool fits = (caps & AvSinkMAbove449) && (!y420 || (caps & AvSinkDc36bit420));
        if (!(caps & AvSinkDc36bit) || (!slow && !fits)) depth = 24;
    } else if (depth == 30) {
        bool fits = (caps & AvSinkMAbove369) && (!y420 || (caps & AvSinkDc30bit420));
        if (!((caps & AvSinkDc30bit) && (slow || fits))) depth = 24;
    }
    output->Video->ColorDepth = depth;
    return AvOk;
}
