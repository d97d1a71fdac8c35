/*
 * The HDMI kernel. The port list and the pool are written only while the
 * main thread builds the topology, before the service thread runs; after
 * that only the tree links change (routing) and the loop reads them, all
 * on the service thread under the device lock.
 */
#include "hdmi/av_kernel.h"

#include "hdmi/av_machine.h"
#include "hdmi/av_parformat.h"
#include "hdmi/av_pool.h"
#include "hdmi/av_tree.h"
#include "hdmi/chip/uapi_connect.h"
#include "hdmi/chip/uapi_dev.h"
#include "hdmi/chip/uapi_logic_audio.h"
#include "hdmi/chip/uapi_par.h"
#include "hdmi/chip/uapi_process.h"
#include "hdmi/chip/uapi_rx_routine.h"
#include "hdmi/chip/uapi_tx_routine.h"
#include "hdmi/gsv_event.h"

#include <cstring>

// Ports are chained through their own Next field in registration order, and the list only borrows
// them. Registration fills the list, connecting links its ports into a video and an audio tree,
// and the loops then walk it, running each port's step by type. Both pointers are null while the
// list is empty; s_tail lets a port be appended without a walk.
static AvPort *s_head;
static AvPort *s_tail;

// Comes before any registration of a new build. The old ports are only forgotten, not changed;
// their links are cleared when they are registered again.
void AvKernelInit() {
    s_head = nullptr;
    s_tail = nullptr;
    AvUapiClearCallbacks();
}

// Unlike AvKernelInit, this leaves the callback table as it is.
void AvKernelResetState() {
    s_head = nullptr;
    s_tail = nullptr;
}

AvPort *AvKernelFirstPort() {
    return s_head;
}

// Only stores what it is given, so the handle word, ports and extension must outlive the device.
// first_port must be the earliest registered port of this chip, because AvKernelLoopDevice starts
// there and follows Next.
AvStatus AvKernelInitDevice(AvDevice *dev, uint32_t kind, uint8_t index, uint32_t *handle_word,
                            AvPort *first_port, void *extension) {
    dev->Kind = kind;
    dev->Index = index;
    dev->HandleWord = handle_word;
    dev->FirstPort = first_port;
    dev->Extension = extension;
    return AvOk;
}

// Type has to be set before AvKernelAllocPort, which chooses the blocks by it. A port whose
// allocation fails still joins the list, with the failure as the return value.
AvStatus AvKernelRegisterPort(AvDevice *dev, AvPort *port, uint16_t index, AvPortType type) {
    if (!s_head) s_head = port;
    port->Device = dev;
    port->Index = index;
    port->Type = type;
    AvStatus st = AvKernelAllocPort(port);
    // Nothing to hook up for the first port, and a port registered twice running must not become
    // its own successor.
    if (s_tail && s_tail != port) s_tail->Next = port;
    s_tail = port;
    port->Next = nullptr;
    return st;
}

AvStatus AvKernelInitChip(AvDevice *dev) {
    AvUapiInitDevice(dev);
    return AvOk;
}

/* Takes one block for *slot; the first failure is kept in *st. */
template <typename T> static void take(T **slot, AvStatus *st) {
    // Stays null unless the pool fills it in, and null is what the steps test for.
    void *p = nullptr;
    AvStatus r = AvUapiStaticAlloc(sizeof(T), &p);
    *slot = static_cast<T *>(p);
    if (r != AvOk && *st == AvOk) *st = r;
}

// Clears every pointer before taking blocks, so whatever the type does not use reads as null. It
// also drops the tree links without repairing the neighbours, so it is meant for a port that is
// not yet connected.
AvStatus AvKernelAllocPort(AvPort *port) {
    // -1 stands for no hardware unit; AvKernelPlugRxPreStep turns it into Detached = 1.
    port->HwUnit = -1;
    port->PlugRxState = port->RxState = port->PlugTxState = nullptr;
    port->RxStatus = nullptr;
    port->TxStatus = nullptr;
    port->Video = nullptr;
    port->Audio = nullptr;
    port->Scaler = nullptr;
    port->Color = nullptr;
    port->ParallelOut = port->ParallelIn = nullptr;
    port->VideoSource = port->NextVideoSibling = port->FirstVideoSink = nullptr;
    port->AudioSource = port->NextAudioSibling = port->FirstAudioSink = nullptr;

    AvStatus st = AvOk;
    switch (port->Type) {
    case AvPortHdmiRx:
    case AvPortHdmiRxVideo:
        take(&port->PlugRxState, &st);
        take(&port->RxState, &st);
        take(&port->RxStatus, &st);
        take(&port->Video, &st);
        // A video-only input keeps Audio null.
        if (port->Type == AvPortHdmiRx) take(&port->Audio, &st);
        break;
    case AvPortParIn:
        take(&port->RxState, &st);
        take(&port->RxStatus, &st);
        take(&port->Video, &st);
        take(&port->Audio, &st);
        break;
    case AvPortLogicVideoRx:
        take(&port->RxState, &st);
        take(&port->RxStatus, &st);
        take(&port->Video, &st);
        take(&port->ParallelIn, &st);
        break;
    case AvPortLogicAudioRx:
    case AvPortLogicAudioTx: take(&port->Audio, &st); break;
    case AvPortHdmiTx:
    case AvPortHdmiTxVideo:
    case AvPortParOut:
        // A parallel output has no plug machine, hence no state cell.
        if (port->Type != AvPortParOut) take(&port->PlugTxState, &st);
        take(&port->TxStatus, &st);
        take(&port->Video, &st);
        take(&port->Audio, &st);
        break;
    case AvPortScaler: take(&port->Scaler, &st); break;
    case AvPortColor: take(&port->Color, &st); break;
    case AvPortLogicVideoTx:
        take(&port->Video, &st);
        take(&port->ParallelOut, &st);
        break;
    // Other types need no block and succeed with all pointers null.
    default: break;
    }
    return st;
}

/* ---- trees ---- */

static int portCount() {
    int n = 0;
    for (AvPort *p = s_head; p; p = p->Next) n++;
    return n;
}

// Member pointers let one link and one unlink serve both trees. A source points to its newest sink
// and the sinks chain through sibling: after connecting B and then C to A, A's first sink is C,
// C's sibling is B and B's sibling is null.
struct TreeLinks {
    AvPort *AvPort::*source;
    AvPort *AvPort::*sibling;
    AvPort *AvPort::*first_sink;
};
static const TreeLinks kVideoLinks = {&AvPort::VideoSource, &AvPort::NextVideoSibling,
                                      &AvPort::FirstVideoSink};
static const TreeLinks kAudioLinks = {&AvPort::AudioSource, &AvPort::NextAudioSibling,
                                      &AvPort::FirstAudioSink};

/* Takes `port` out of whichever sink list holds it. */
static void unlink(AvPort *port, const TreeLinks &l) {
    // Saved before the links change. With A's sinks C then B, removing C makes B the first sink;
    // removing the last sink puts null in its place.
    AvPort *next = port->*l.sibling;
    auto repair = [&](AvPort *p) {
        if (p->*l.first_sink == port) p->*l.first_sink = next;
        if (p->*l.sibling == port) p->*l.sibling = next;
    };
    /* Up the source chain (bounded: a miswired loop must not hang) ... */
    int budget = portCount() + 1;
    // With three ports in the list at most four sources are visited. This walk also repairs a
    // source that is not in the list.
    for (AvPort *a = port->*l.source; a && budget-- > 0; a = a->*l.source) repair(a);
    /* ... and every port of the list, so a sink list that spans chips is
     * repaired as well as one inside the port's own chip. */
    for (AvPort *p = s_head; p; p = p->Next) repair(p);
    // The port's own first sink stays, so everything below it moves along with it.
    port->*l.source = nullptr;
    port->*l.sibling = nullptr;
}

void AvKernelDisconnectVideo(AvPort *port) {
    unlink(port, kVideoLinks);
}
void AvKernelDisconnectAudio(AvPort *port) {
    unlink(port, kAudioLinks);
}

// Unlinking first keeps a port in at most one sink list per tree. The head is read only
// afterwards, since `to` may have been that head. Reconnecting B when A has C then B yields B then
// C.
static void link(AvPort *from, AvPort *to, const TreeLinks &l) {
    unlink(to, l);
    AvPort *first = from->*l.first_sink;
    if (first && first != to) to->*l.sibling = first;
    from->*l.first_sink = to;
    to->*l.source = from;
}

// Only the type of `from` is checked, and AvOk comes back even if that type carries neither signal
// and nothing was linked. Chips are compared by Index, not by address, so each needs its own.
AvStatus AvKernelConnect(AvPort *from, AvPort *to, uint32_t kind) {
    if ((kind == AvConnectVideo || kind == AvConnectBoth) && AvTypeCarriesVideo(from->Type)) {
        link(from, to, kVideoLinks);
        if (to->Type == AvPortHdmiTx) {
            // Packets noted from the earlier source no longer count for the new one.
            if (to->Video) to->Video->PacketValid = 0;
            // The event names the source port, not the output that was just linked.
            GsvHandleEvent(from, AvEventVideoConnect, 0, 0);
        }
    }
    if ((kind == AvConnectAudio || kind == AvConnectBoth) && AvTypeCarriesAudio(from->Type)) {
        link(from, to, kAudioLinks);
        if (to->Type == AvPortHdmiTx && to->Audio) to->Audio->PacketValid = 0;
    }
    /* Ports of one chip also set the chip's own multiplexer. */
    if (from->Device && to->Device && from->Device->Index == to->Device->Index)
        AvUapiConnectPorts(from, to, kind);
    return AvOk;
}

/* ---- resets ---- */

void AvKernelResetPort(AvPort *port) {
    // Only state bytes are written; blocks and tree links stay. A machine step already under way
    // then fails its move, because the cell no longer holds the state it read, and the next pass
    // starts from Default.
    switch (port->Type) {
    case AvPortHdmiRx:
    case AvPortHdmiRxVideo:
        if (port->PlugRxState) *port->PlugRxState = 1;
        if (port->RxState) *port->RxState = 1;
        break;
    case AvPortParIn:
    case AvPortLogicVideoRx:
        if (port->RxState) *port->RxState = 1;
        break;
    case AvPortHdmiTx:
    case AvPortHdmiTxVideo:
        if (port->PlugTxState) *port->PlugTxState = 1;
        break;
    default: break;
    }
}

void AvKernelResetAll() {
    for (AvPort *p = s_head; p; p = p->Next) AvKernelResetPort(p);
}

/* ---- the port loop ---- */

static void stepPort(AvPort *p) {
    // Read ahead of the pre-step and the machine, so the trace also reports a change made by the
    // main thread in between.
    uint8_t before;
    switch (p->Type) {
    case AvPortHdmiRx:
    case AvPortHdmiRxVideo:
        before = AvMachineState(p->PlugRxState);
        AvKernelPlugRxPreStep(p);
        AvKernelPlugRxMachine(p);
        AvKernelPlugRxTrace(p, before);
        // Rx comes after PlugRx so that it works with the lock the receiver routine has just
        // measured.
        before = AvMachineState(p->RxState);
        AvKernelRxPreStep(p);
        AvKernelRxMachine(p);
        AvKernelRxTrace(p, before);
        break;
    case AvPortParIn:
    case AvPortLogicVideoRx: AvKernelParInStep(p); break;
    case AvPortLogicAudioRx: AvKernelAudioFromLogicStep(p); break;
    case AvPortHdmiTx:
        before = AvMachineState(p->PlugTxState);
        AvKernelPlugTxPreStep(p);
        AvKernelPlugTxMachine(p);
        AvKernelPlugTxTrace(p, before);
        break;
    // Same machine as AvPortHdmiTx, but its state changes are not traced.
    case AvPortHdmiTxVideo:
        AvKernelPlugTxPreStep(p);
        AvKernelPlugTxMachine(p);
        break;
    case AvPortParOut:
    case AvPortLogicVideoTx: AvKernelParOutStep(p); break;
    case AvPortScaler: AvKernelScalerStep(p); break;
    case AvPortColor: AvKernelColorStep(p); break;
    case AvPortLogicAudioTx: AvKernelAudioToLogicStep(p); break;
    default: break;
    }
}

void AvKernelLoopDevice(AvDevice *dev) {
    // Stops at the first port of another chip, so the ports of one chip must be registered one
    // after another.
    for (AvPort *p = dev->FirstPort; p && p->Device == dev; p = p->Next) stepPort(p);
}

void AvKernelLoopAll() {
    for (AvPort *p = s_head; p; p = p->Next) stepPort(p);
}

void AvKernelPlugRxPreStep(AvPort *port) {
    if (!port->RxStatus) return;
    // Refreshed on every pass, whatever the state, because both machines of the port test it.
    port->RxStatus->Detached = port->HwUnit == -1 ? 1 : 0;
    /* The states that watch the signal; Default, InfoUpdate and
     * ReadTiming act on what the last pass measured. The main thread may
     * put the machine back to Default at any time. */
    switch (AvMachineState(port->PlugRxState)) {
    // In order: Detect, InputLock, Plugged, PullDownHpd, Reset and Stable.
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9: AvUapiRxRoutine(port); break;
    default: break;
    }
}

void AvKernelRxPreStep(AvPort *port) {
    (void)port; /* no chip work in any Rx state */
}

void AvKernelPlugTxPreStep(AvPort *port) {
    if (!port->PlugTxState || !port->TxStatus) return;
    /* The main thread may send the machine back to Default at any time. */
    switch (AvMachineState(port->PlugTxState)) {
    // In order: Edid, EdidError, EdidManage, HpdAntiDither, Reset, Stable and VideoUnlocked.
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 10:
    case 12: AvUapiTxRoutine(port); break;
    // EnableTxCore raises its event ahead of the routine on every pass spent in this state.
    case 6:
        GsvHandleEvent(port, AvEventTxEnterCore, 0, 0);
        AvUapiTxRoutine(port);
        break;
    case 11:
        // In TransmitVideo the event repeats on each pass that finds the count at zero.
        if (port->TxStatus->StableCount == 0) GsvHandleEvent(port, AvEventTxSetHdmiMode, 0, 0);
        AvUapiTxRoutine(port);
        break;
    default: break; /* Default and DefaultEdid need no routine */
    }
}

void AvKernelParOutStep(AvPort *port) {
    // An output without a source causes no chip work; AvKernelParInStep likewise skips an input
    // nobody uses.
    if (port->VideoSource) AvUapiParOut(port);
}

void AvKernelParInStep(AvPort *port) {
    if (port->FirstVideoSink) AvUapiParIn(port);
}

void AvKernelAudioFromLogicStep(AvPort *port) {
    AvUapiAudioFromLogic(port);
}

void AvKernelAudioToLogicStep(AvPort *port) {
    AvUapiAudioToLogic(port);
}

void AvKernelScalerStep(AvPort *port) {
    AvScalerBlock *s = port->Scaler;
    AvPort *src = port->VideoSource;
    // Without a source the chip layer is not called at all.
    if (!s || !src) return;
    if (port->FirstVideoSink) {
        // From any other kind of source the input fields keep their last values.
        if ((src->Type == AvPortHdmiRx || src->Type == AvPortInternalSource) && src->Video) {
            if (s->InVic != src->Video->Vic) {
                s->InVic = src->Video->Vic;
                s->Update = 3;
            }
            if (s->InColorSpace != src->Video->ColorSpace) {
                s->InColorSpace = src->Video->ColorSpace;
                s->Update = 3;
            }
        }
    } else {
        // With no sink the fields are set to placeholders without marking an update. When a sink
        // returns, a source Vic of 16 differs from 0, so the block is marked then.
        s->InVic = 0;
        s->InColorSpace = 15;
    }
    AvUapiScaler(port);
}

/* Sets *field to v; a change marks the block for the chip layer. */
static void setMarked(uint32_t *field, uint32_t v, uint8_t *update) {
    if (*field != v) {
        *field = v;
        *update = 3;
    }
}

/* The block's fields from the source and what the sinks below take. */
static void followColorSource(AvPort *port, const AvPort *src) {
    // The caller has checked Color and src->Video. Output colorimetry is chosen last because it
    // depends on the output colour space.
    AvColorBlock *c = port->Color;
    const AvVideoInfo &sv = *src->Video;

    // Starts with all bits set and is narrowed to what every sink with a read EDID supports. If no
    // sink takes part, all bits remain and both capability tests below pass.
    uint32_t caps = 0xFFFFFFFFu;
    AvPort *par = nullptr;
    AvPort *leaf = nullptr;
    while (AvNextVideoLeaf(port, leaf, &leaf) == AvOk) {
        if (leaf->Type == AvPortHdmiTx && leaf->TxStatus && leaf->TxStatus->EdidState == 5)
            caps &= leaf->TxStatus->SinkCaps;
        // With several parallel outputs the last one found decides, and the sink capabilities then
        // play no part.
        if (leaf->Type == AvPortLogicVideoTx && leaf->Video && leaf->ParallelOut) par = leaf;
    }

    if (c->Vic != sv.Vic) {
        c->Vic = sv.Vic;
        c->Update = 3;
    }
    setMarked(&c->InColorSpace, sv.ColorSpace, &c->Update);
    setMarked(&c->InColorimetry, sv.InColorimetry, &c->Update);

    uint32_t out_space;
    if (par) {
        const ParallelFormatRow &row = ParallelFormatRowOf(par->ParallelOut->Format);
        // The format row can force 2, as does a port setting of 1. A setting of 15 follows the
        // source, and 0 with source space 3 becomes 2. Otherwise the setting is used: 0 with
        // source space 0 stays 0.
        uint32_t ps = par->Video->ColorSpace;
        if ((row.e1 & 0x04) || (row.e2 & 0x40) || ps == 1)
            out_space = 2;
        else if (ps == 15)
            out_space = sv.ColorSpace;
        else if (ps == 0 && sv.ColorSpace == 3)
            out_space = 2;
        else
            out_space = ps;
    } else {
        // HDMI-only outputs swap 3 for 2 and turn everything else into 3.
        out_space = c->InColorSpace == 3 ? 2 : 3;
    }
    setMarked(&c->OutColorSpace, out_space, &c->Update);

    uint32_t out_cm;
    if (par) {
        if ((sv.InColorimetry == 23 || sv.InColorimetry == 27) && out_space == 0)
            c->InColorimetry = 1;
        // Source space 3 keeps its colorimetry whatever the port asks. Otherwise 255 means choose
        // here: source 0 to output 2 gives 2, source 2 to output 0 gives 64, and with no such
        // crossing the source value passes through.
        uint32_t pc = par->Video->InColorimetry;
        if (sv.ColorSpace == 3)
            out_cm = sv.InColorimetry;
        else if (pc == 255) {
            if (out_space != 0 && sv.ColorSpace == 0)
                out_cm = 2;
            else if (out_space == 0 && sv.ColorSpace != 0)
                out_cm = 64;
            else
                out_cm = sv.InColorimetry;
        } else
            out_cm = pc;
    } else if ((sv.PacketValid & (1u << AvPktHdr)) && sv.ColorSpace != 0) {
        // HDR content outside space 0 keeps its input colorimetry, whatever the sinks report.
        out_cm = c->InColorimetry;
    } else {
        // Both bits have to survive the narrowing above. If one sink has bits 21 and 18 and
        // another only 18, the result is 2.
        bool ext = caps & (1u << 21), wide = caps & (1u << 18);
        out_cm = ext ? (wide ? 66 : 65) : (wide ? 2 : 1);
    }
    setMarked(&c->OutColorimetry, out_cm, &c->Update);
}

void AvKernelColorStep(AvPort *port) {
    AvColorBlock *c = port->Color;
    AvPort *src = port->VideoSource;
    if (!c || !src) return;
    if (!port->FirstVideoSink) {
        // As in the scaler step, values that a real source will differ from, so the block is
        // marked once a sink is back.
        c->Vic = 0;
        c->InColorSpace = 15;
        c->OutColorSpace = 15;
        c->InColorimetry = 255;
        c->OutColorimetry = 255;
    } else if ((src->Type == AvPortHdmiRx || src->Type == AvPortLogicVideoRx ||
                src->Type == AvPortInternalSource) &&
               src->Video) {
        followColorSource(port, src);
    }
    // Called on each pass that has a source, changed or not; Update tells the chip layer about
    // changes.
    AvUapiColor(port);
}
