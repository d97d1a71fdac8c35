/*
 * The PlugRx and Rx machines of an HDMI input. A source that plugs in
 * sees Reset, PullDownHpd (where the input EDID is composed and written),
 * Detect (the hot-plug line comes up after its count), Plugged, InputLock,
 * ReadTiming, InfoUpdate and Stable. The receiver routine, run by the
 * pre-step in the states that watch the signal, supplies Power5V,
 * ClockLock and InputLock and counts HpdCount; Rx receives while the input
 * is locked and falls back to free-run when it is not.
 */
#include "hdmi/av_machine.h"

#include "hdmi/av_action.h"
#include "hdmi/av_pool.h"
#include "hdmi/av_relay.h"
#include "hdmi/gsv_event.h"

namespace {

// PullDownHpd waits for this EdidState; finding another value sends Detect, Plugged, InputLock and
// Stable back there, unless an earlier test decides first.
const uint32_t kEdidWritten = 5;

// Indexed by state number, so the order must follow the constants in av_machine.h. Entry 0 is
// padding, as states start at 1.
const char *const kPlugRxNames[] = {
    "PlugRxStable",  "PlugRxDefault",     "PlugRxDetect",     "PlugRxInfoUpdate", "PlugRxInputLock",
    "PlugRxPlugged", "PlugRxPullDownHpd", "PlugRxReadTiming", "PlugRxReset",      "PlugRxStable",
};
const char *const kRxNames[] = {"RxReset",   "RxDefault",   "RxDetect",
                                "RxFreerun", "RxReceiving", "RxReset"};

// Keeps the table index and the switch in range: 0 or 10 both run as Stable, 9.
uint8_t plugRxRow(uint8_t s) {
    return s >= PlugRxDefault && s <= PlugRxStable ? s : PlugRxStable;
}
uint8_t rxRow(uint8_t s) {
    return s >= RxDefault && s <= RxReset ? s : RxReset;
}

// Pairs each target state with its entry actions. `to` starts as the current state and reaches the
// shared cell only at the end of the step.
struct PlugRxStep {
    AvPort *port;
    uint8_t to;

    void restart() {
        to = PlugRxReset;
        AvActRxStatusReset(port);
        AvActRxPortReset(port);
        AvActRxPowerDown(port);
    }
    void detect() {
        to = PlugRxDetect;
        AvActPlugRxDetect(port);
    }
    void pullDown() {
        to = PlugRxPullDownHpd;
        AvActRxPowerDown(port);
    }
};

uint8_t deviceIndex(const AvPort *p) {
    return p->Device ? p->Device->Index : 0;
}

} // namespace

AvStatus AvKernelPlugRxMachine(AvPort *port) {
    AvRxStatus *r = port->RxStatus;
    if (!port->PlugRxState || !r) return AvInvalid;
    // State, EDID, hot-plug and lock are each read once, so all tests in this step agree even if
    // the main thread writes meanwhile.
    uint8_t from = AvMachineState(port->PlugRxState);
    PlugRxStep s = {port, from};
    /* The program may ask for a new EDID or a hot-plug cycle at any time. */
    uint32_t edid = AvGetShared(&r->EdidState);
    uint32_t hpd = AvGetShared(&r->HpdState);
    uint8_t lock = AvGetShared(&r->InputLock);
    bool edid_ready = edid == kEdidWritten && hpd == 1;
    switch (plugRxRow(from)) {
    case PlugRxDefault: s.restart(); break;
    case PlugRxDetect:
        // Lost power is tested before detachment, so it leads to PullDownHpd even when both hold.
        // While neither an exit nor a fault applies, the detect action repeats each pass.
        if (r->Power5V == 0)
            s.pullDown();
        else if (r->Detached == 1)
            s.restart();
        else if (edid != kEdidWritten)
            s.pullDown();
        else if (hpd == 1 && r->ClockLock == 1)
            s.to = PlugRxPlugged;
        else
            AvActPlugRxDetect(port);
        break;
    case PlugRxInfoUpdate:
        // The receiver routine does not run in this state, so ClockLock is the last measured
        // value. Detachment and EDID changes are left for Stable to notice on the next pass.
        if (r->ClockLock == 0) {
            s.detect();
        } else {
            s.to = PlugRxStable;
            r->Stable = 1;
            AvActInfoUpdate(port);
        }
        break;
    case PlugRxInputLock:
        if (r->Detached == 1) {
            AvActSinkReset(port);
            s.restart();
        } else if (r->ClockLock == 0) {
            s.detect();
        } else if (lock == 0) {
            // Losing only the input lock goes back one state; losing the clock goes back to
            // Detect.
            s.to = PlugRxPlugged;
        } else if (edid_ready) {
            s.to = PlugRxReadTiming;
        } else {
            s.pullDown();
        }
        break;
    case PlugRxPlugged:
        // With the EDID ready but no input lock yet, the port simply stays here.
        if (r->ClockLock == 0)
            s.detect();
        else if (edid_ready && lock == 1)
            s.to = PlugRxInputLock;
        else if (!edid_ready)
            s.pullDown();
        break;
    case PlugRxPullDownHpd:
        // The EDID check repeats each pass until both conditions hold, so the hot-plug line is not
        // raised over an unwritten EDID.
        if (r->Power5V == 1 && edid == kEdidWritten)
            s.detect();
        else
            AvActRxEdidCheck(port);
        break;
    case PlugRxReadTiming:
        if (r->ClockLock == 1) {
            s.to = PlugRxInfoUpdate;
            // Runs here and again when InfoUpdate moves to Stable, so the information is refreshed
            // twice per detection.
            AvActInfoUpdate(port);
        } else {
            s.detect();
        }
        break;
    case PlugRxReset:
        // Waits until a hardware unit is assigned.
        if (r->Detached == 0) s.pullDown();
        break;
    default: /* Stable */
        if (r->Detached == 1) {
            AvActSinkReset(port);
            r->Stable = 0;
            s.restart();
        } else if (edid == kEdidWritten && r->Power5V == 1) {
            // Input lock is not tested in Stable; that is left to the Rx machine. A hot-plug
            // request resets the sinks, whereas a lost clock only restarts detection.
            if (hpd != 1) {
                AvActSinkReset(port);
                r->Stable = 0;
                s.detect();
            } else if (r->ClockLock == 0) {
                r->Stable = 0;
                s.detect();
            }
        } else {
            // Reached when power is lost or a new EDID is wanted: the sinks and the port are reset
            // before the line is pulled down.
            AvActSinkReset(port);
            AvActRxPortReset(port);
            r->Stable = 0;
            s.pullDown();
        }
        break;
    }
    // The actions have already run even if this move is refused; the next pass then starts from
    // the state the main thread wrote.
    AvMachineMove(port->PlugRxState, from, s.to);
    return AvOk;
}

AvStatus AvKernelRxMachine(AvPort *port) {
    AvRxStatus *r = port->RxStatus;
    if (!port->RxState || !r) return AvInvalid;
    uint8_t from = AvMachineState(port->RxState);
    uint8_t to = from;
    uint8_t lock = AvGetShared(&r->InputLock);
    auto reset = [&] {
        to = RxReset;
        AvActRxReset(port);
    };
    auto freerun = [&] {
        to = RxFreerun;
        AvActRxFreerunOn(port);
    };
    auto receive = [&] {
        to = RxReceiving;
        AvActRxReceiveEnter(port);
    };
    switch (rxRow(from)) {
    case RxDefault: reset(); break;
    case RxDetect:
        // Forced free-run wins over a locked input. Without lock, force or enable the port waits
        // here.
        if (r->Detached == 1)
            reset();
        else if ((lock == 0 && r->FreerunEnable == 1) || r->FreerunForce == 1)
            freerun();
        else if (lock == 1)
            receive();
        break;
    case RxFreerun:
        if (r->FreerunEnable == 0) {
            AvActRxFreerunOff(port);
            to = RxDetect;
        } else if (r->Detached == 1) {
            // Free-run is switched off before any state that follows it, so the two never overlap.
            AvActRxFreerunOff(port);
            reset();
        } else if (lock == 1 && r->FreerunForce == 0) {
            AvActRxFreerunOff(port);
            receive();
        }
        break;
    case RxReceiving:
        if (r->Detached == 1) {
            reset();
        } else if (r->FreerunForce == 1) {
            freerun();
        } else if (lock == 1) {
            // Video and audio are followed only on locked passes, starting with the pass after
            // entry.
            AvActRxVideoStep(port);
            AvActRxAudioStep(port);
        } else if (r->FreerunEnable == 1) {
            // Lock was lost: free-run covers the gap if enabled, otherwise the receiver is reset.
            freerun();
        } else {
            reset();
        }
        break;
    default: /* Reset */
        if (r->Detached == 0) to = RxDetect;
        break;
    }
    AvMachineMove(port->RxState, from, to);
    return AvOk;
}

void AvKernelPlugRxTrace(AvPort *port, uint8_t before) {
    uint8_t now = AvMachineState(port->PlugRxState);
    if (now == before) return;
    uint8_t row = plugRxRow(now);
    if (row == PlugRxInputLock) GsvHandleEvent(port, AvEventRxInputLock, 0, 0);
    // PullDownHpd is also entered for an EDID rewrite, so the power test keeps that from being
    // reported as missing 5 V.
    if (row == PlugRxPullDownHpd && port->RxStatus && port->RxStatus->Power5V == 0)
        GsvHandleEvent(port, AvEventRxNo5V, 0, 0);
    AvUapiPrintf("Port[%d][%d]: %s", deviceIndex(port), port->Index, kPlugRxNames[row]);
    if (row != PlugRxStable || !port->Video) return;
    const AvVideoInfo &v = *port->Video;
    AvUapiPrintf("Vic:%d", v.Vic);
    AvUapiPrintf("Interlace:%d", v.Interlace);
    AvUapiPrintf("Htotal:%d", v.Htotal);
    AvUapiPrintf("Hactive:%d", v.Hactive);
    AvUapiPrintf("Hsync:%d", v.Hsync);
    AvUapiPrintf("HBack:%d", v.HBack);
    AvUapiPrintf("Vtotal:%d", v.Vtotal);
    AvUapiPrintf("Vactive:%d", v.Vactive);
    AvUapiPrintf("Vsync:%d", v.Vsync);
    AvUapiPrintf("VBack:%d", v.VBack);
    AvUapiPrintf("HPolarity:%d", v.HPolarity);
    AvUapiPrintf("VPolarity:%d", v.VPolarity);
    AvUapiPrintf("Resolution:%dx%dx%d", v.Hactive, v.Vactive, v.FrameRate);
    AvUapiPrintf("TmdsFreq:%d", v.TmdsFreq);
}

void AvKernelRxTrace(AvPort *port, uint8_t before) {
    uint8_t now = AvMachineState(port->RxState);
    if (now == before) return;
    AvUapiPrintf("Port[%d][%d]: %s", deviceIndex(port), port->Index, kRxNames[rxRow(now)]);
}

// Relaxed order is enough for the byte itself, but it says nothing about other fields written
// around the same time.
uint8_t AvMachineState(const uint8_t *cell) {
    return cell ? __atomic_load_n(cell, __ATOMIC_RELAXED) : 0;
}

// If the step read 9 and wants 2 while the main thread has written 1, the comparison fails and 1
// stays. The strong form is used, so a move does not fail without such a change.
void AvMachineMove(uint8_t *cell, uint8_t from, uint8_t to) {
    if (!cell || from == to) return;
    __atomic_compare_exchange_n(cell, &from, to, false, __ATOMIC_RELAXED, __ATOMIC_RELAXED);
}
