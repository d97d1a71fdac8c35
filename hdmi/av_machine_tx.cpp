/*
 * The PlugTx machine of an HDMI output. A plugged sink goes Reset,
 * HpdAntiDither, EnableTxCore, Edid, DefaultEdid (or EdidManage with a
 * read sink EDID), EdidManage, TransmitVideo and, after five synchronised
 * passes, Stable; the transmitter reset mutes the output and entering
 * Stable lifts the mute. The transmitter routine, run by the pre-step
 * before each step, supplies HpdState, VideoLocked and EdidState.
 */
#include "hdmi/av_machine.h"

#include "hdmi/av_action.h"
#include "hdmi/av_edid_sink.h"
#include "hdmi/av_pool.h"
#include "hdmi/av_relay.h"

namespace {

const uint8_t kStablePasses = 5;

const char *const kNames[] = {
    "PlugTxDefault",       "PlugTxDefault",    "PlugTxDefaultEdid",  "PlugTxEdid",
    "PlugTxEdidError",     "PlugTxEdidManage", "PlugTxEnableTxCore", "PlugTxVideoUnlocked",
    "PlugTxHpdAntiDither", "PlugTxReset",      "PlugTxStable",       "PlugTxTransmitVideo",
    "PlugTxVideoUnlocked",
};

/* The row a state value runs as: values outside the table as the last. */
uint8_t row(uint8_t state) {
    return state >= PlugTxDefault && state <= PlugTxVideoUnlocked && state != 7
               ? state
               : PlugTxVideoUnlocked;
}

struct Step {
    AvPort *port;
    uint8_t to;

    void txReset() {
        to = PlugTxReset;
        AvActTxStatusReset(port);
        AvActTxPortReset(port);
        AvActTxMuteOn(port);
    }
    void unplug() {
        AvActTxUnplug(port);
        txReset();
    }
    void unlock() {
        to = PlugTxVideoUnlocked;
        AvActVideoUnlock(port);
    }
    void sync() {
        AvActTxVideoSync(port);
        AvActTxAudioSync(port);
    }
    /* TransmitVideo, Stable and VideoUnlocked share their last rows: a
     * renegotiation request is taken and the video starts over; a sink
     * gone resets the output. */
    void hpdRows(uint32_t hpd) {
        AvTxStatus *t = port->TxStatus;
        if (hpd == 1) {
            sync();
        } else if (hpd == 2) {
            t->HpdState = 1;
            unlock();
        } else {
            unplug();
        }
    }
};

} // namespace

AvStatus AvKernelPlugTxMachine(AvPort *port) {
    AvTxStatus *t = port->TxStatus;
    if (!port->PlugTxState || !t) return AvInvalid;
    uint8_t from = AvMachineState(port->PlugTxState);
    Step s = {port, from};
    uint32_t hpd = t->HpdState;
    switch (row(from)) {
    case PlugTxDefault: s.txReset(); break;
    case PlugTxDefaultEdid: s.to = PlugTxEdidManage; break;
    case PlugTxEdid:
        if (hpd != 1) {
            s.txReset();
        } else if (t->EdidState == 2 && t->UseDefaultCaps == 0) {
            s.to = PlugTxEdidError;
            AvActEdidError(port);
        } else if (t->EdidState != 0 && t->UseDefaultCaps == 1) {
            s.to = PlugTxDefaultEdid;
            AvActDefaultEdid(port);
        } else if (t->EdidState != 0 && t->UseDefaultCaps == 0) {
            s.to = PlugTxEdidManage;
        }
        break;
    case PlugTxEdidError:
        if (hpd != 1) s.txReset();
        break;
    case PlugTxEdidManage:
        if (hpd != 1)
            s.unplug();
        else if (t->VideoLocked == 1 && t->EdidState == 5)
            s.to = PlugTxTransmitVideo;
        else
            AvActSinkEdidRead(port);
        break;
    case PlugTxEnableTxCore: s.to = PlugTxEdid; break;
    case PlugTxHpdAntiDither:
        if (t->AntiDitherDone == 1) {
            s.to = PlugTxEnableTxCore;
            AvActTxEnterCore(port);
        } else if (hpd != 1) {
            s.txReset();
        }
        break;
    case PlugTxReset:
        if (hpd == 1) {
            s.to = PlugTxHpdAntiDither;
            AvActAntiDither(port);
        } else {
            t->HpdState = 0;
        }
        break;
    case PlugTxStable:
        if (hpd == 1 && t->VideoLocked == 0)
            s.unlock();
        else
            s.hpdRows(hpd);
        break;
    case PlugTxTransmitVideo:
        if (hpd == 1 && t->StableCount >= kStablePasses) {
            s.to = PlugTxStable;
            AvActTxMuteOff(port);
        } else if (hpd == 1 && t->VideoLocked == 0) {
            s.unlock();
        } else {
            s.hpdRows(hpd);
        }
        break;
    default: /* VideoUnlocked */
        if (t->VideoLocked == 1) {
            AvActTxEnterCore(port);
            s.to = PlugTxTransmitVideo;
        } else if (hpd != 1) {
            s.hpdRows(hpd);
        }
        break;
    }
    AvMachineMove(port->PlugTxState, from, s.to);
    return AvOk;
}

void AvKernelPlugTxTrace(AvPort *port, uint8_t before) {
    uint8_t now = AvMachineState(port->PlugTxState);
    if (now == before) return;
    AvUapiPrintf("Port[%d][%d]: %s", port->Device ? port->Device->Index : 0, port->Index,
                 kNames[row(now)]);
}
