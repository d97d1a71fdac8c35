/*
 * Route choice and application. The board always pairs an input chip's
 * HDMI input with its parallel output, so kinds 4 to 6 are the ones in
 * use; the HDMI-output kinds are kept for the same rules on other chips.
 */
#include "hdmi/gsv_route.h"

#include "hdmi/av_kernel.h"
#include "hdmi/av_parformat.h"
#include "hdmi/av_pool.h"
#include "hdmi/gsv_board.h"

// Picks the path video takes inside a chip and links its ports to match. GsvAutoRoute finds the
// ports, gets the wanted kind from GsvChooseRoute, compares it with what GsvGetRoute reads from
// the present links, and calls GsvApplyRoute only when they differ. Choosing and reading change
// nothing; links are made only in linkOnce. The current route is not stored anywhere else: it is
// derived from the VideoSource pointers each time.
static bool bit(uint32_t caps, int n) {
    return (caps >> n) & 1;
}

/* Colorimetry codes of a 4:2:0 input that the direct path can carry. */
static bool isDirect420Colorimetry(uint32_t c) {
    static const uint8_t kCodes[] = {1, 2, 3, 7, 11, 15, 23, 27, 65, 66, 67, 71, 75, 79, 87, 91};
    for (uint8_t k : kCodes) {
        if (c == k) return true;
    }
    return false;
}

/* The 4:2:0 capability bit of the sink for a 4K VIC; -1 for other VICs. */
static int caps420Bit(uint32_t vic) {
    switch (vic) {
    case 96:
    case 106: return 13;
    case 97:
    case 107: return 14;
    case 101: return 15;
    case 102: return 16;
    default: return -1;
    }
}

// The tests run from the most capable sink to the least certain case and the first match decides,
// so their order is part of the rule.
static uint32_t chooseHdmiToHdmi(const AvPort *in, const AvPort *sink) {
    const AvTxStatus *t = sink->TxStatus;
    const AvVideoInfo *v = in->Video;
    if (!t || !v) return GsvRouteNone;
    if (t->EdidState != 5 || t->HpdState != 1) return GsvRouteNone;
    uint32_t caps = t->SinkCaps;
    uint32_t clock = v->TmdsFreq;
    // A sink with both bits takes the direct path at any clock. Capabilities of 0xFFFFFFFF, as the
    // default EDID event sets them, end here.
    if (bit(caps, 0) && bit(caps, 5)) return GsvRouteRxTx;
    // Without bit 8 the scaler is used only when bit 10 is set and the clock is above 289: with
    // bit 10, 297 is scaled and 289 goes direct.
    if (!bit(caps, 8)) return bit(caps, 10) && clock > 289 ? GsvRouteRxScalerTx : GsvRouteRxTx;
    int b = caps420Bit(v->Vic);
    if (clock >= 580) {
        if (v->Vic == 0) return GsvRouteNone;
        // Sinks that get this far have bit 8. For VIC 97 the bit is 14: if the sink has it, the
        // colour converter is enough, otherwise the picture is scaled.
        return b >= 0 && bit(caps, b) ? GsvRouteRxColorTx : GsvRouteRxScalerTx;
    }
    if (clock >= 290 && v->ColorSpace == 3 && isDirect420Colorimetry(v->InColorimetry)) {
        if (v->Vic == 0) return GsvRouteNone;
        // The same capability bit now allows the direct path, because the input is already 4:2:0
        // and needs no conversion. VIC 97 at clock 297 goes direct with bit 14 and to the scaler
        // without it.
        return b >= 0 && bit(caps, b) ? GsvRouteRxTx : GsvRouteRxScalerTx;
    }
    return GsvRouteRxTx;
}

static uint32_t chooseHdmiToLogic(const AvPort *in, const AvPort *sink) {
    const AvVideoInfo *v = in->Video;
    const AvVideoInfo *s = sink->Video;
    if (!v || !s || !sink->ParallelOut) return GsvRouteNone;
    const ParallelFormatRow &row = ParallelFormatRowOf(sink->ParallelOut->Format);
    uint32_t clock = v->TmdsFreq;
    if (row.e2 & 0x20) return GsvRouteRxLogic;
    // Has to come before the clock comparison below: an interlaced input at clock 27 goes direct
    // even when the sink's own clock is lower.
    if (v->Interlace && clock < 45) return GsvRouteRxLogic;
    if (v->ColorSpace == 3 && clock > 340 && !(row.e0 & 0x30)) return GsvRouteRxScalerLogic;
    // An input faster than the sink is scaled, for example 297 into 148. Equal clocks pass on to
    // the colour tests.
    if (s->TmdsFreq < clock) return GsvRouteRxScalerLogic;
    if (!(row.e1 & 0x04) && !(row.e2 & 0x40) && s->ColorSpace != 1) {
        // In the sink's data, colour space 15 and colorimetry 255 match any input; other values
        // must equal the input's.
        bool space_ok = s->ColorSpace == 15 || s->ColorSpace == v->ColorSpace;
        bool cm_ok = s->InColorimetry == 255 || s->InColorimetry == v->InColorimetry;
        if (space_ok && cm_ok) return GsvRouteRxLogic;
        // A mismatch normally goes to the colour converter, but colour space 3 goes to the scaler.
        return v->ColorSpace == 3 ? GsvRouteRxScalerLogic : GsvRouteRxColorLogic;
    }
    // Reached when a format flag ruled out the comparison above or the sink's colour space is 1.
    // Colour spaces 1 and 2 go direct only if the sink leaves colorimetry open with 255.
    if ((v->ColorSpace == 1 || v->ColorSpace == 2) && s->InColorimetry == 255)
        return GsvRouteRxLogic;
    return GsvRouteRxColorLogic;
}

uint32_t GsvChooseRoute(AvPort *in, AvPort *sink) {
    if (!in || !sink) return GsvRouteNone;
    if (in->Type == AvPortHdmiRx && sink->Type == AvPortHdmiTx) return chooseHdmiToHdmi(in, sink);
    if (in->Type == AvPortHdmiRx && sink->Type == AvPortLogicVideoTx)
        return chooseHdmiToLogic(in, sink);
    // Video from the parallel input is always wanted direct; GsvGetRoute and GsvApplyRoute also
    // know the Color and Scaler variants.
    if (in->Type == AvPortLogicVideoRx && sink->Type == AvPortHdmiTx) return GsvRouteLogicTx;
    return GsvRouteNone;
}

// Works backwards from the sink: its source must be the input itself, or a Color or Scaler port
// that the input feeds in turn. A half-built path, such as Color linked to the sink but fed by
// another port, counts as no route.
uint32_t GsvGetRoute(AvPort *in, AvPort *sink, AvPort *scaler, AvPort *color) {
    if (!in || !sink) return GsvRouteNone;
    /* Offset 0 direct, 1 through Color, 2 through the Scaler. */
    int via;
    AvPort *src = sink->VideoSource;
    if (src && src == in)
        via = 0;
    else if (src && src == color && color->VideoSource == in)
        via = 1;
    else if (src && src == scaler && scaler->VideoSource == in)
        via = 2;
    else
        return GsvRouteNone;
    if (sink->Type == AvPortHdmiTx) {
        // Relies on the enum listing direct, Color and Scaler in a row for each pair of ends:
        // GsvRouteRxTx is 1, so via 2 gives 3, GsvRouteRxScalerTx.
        if (in->Type == AvPortHdmiRx) return uint32_t(GsvRouteRxTx + via);
        if (in->Type == AvPortLogicVideoRx) return uint32_t(GsvRouteLogicTx + via);
        return GsvRouteNone;
    }
    if (sink->Type == AvPortLogicVideoTx) return uint32_t(GsvRouteRxLogic + via);
    return GsvRouteNone;
}

/* Links from -> to for video unless from already feeds to; true when linked. */
static bool linkOnce(AvPort *from, AvPort *to) {
    if (!from || !to || to->VideoSource == from) return false;
    AvKernelConnect(from, to, AvConnectVideo);
    return true;
}

// Takes color before scaler, the reverse of GsvGetRoute. Both are AvPort pointers, so the compiler
// does not notice a swap.
void GsvApplyRoute(AvPort *in, AvPort *sink, AvPort *color, AvPort *scaler, uint32_t kind) {
    bool made = false;
    switch (kind) {
    case GsvRouteRxScalerTx:
    case GsvRouteRxScalerLogic:
    case GsvRouteLogicScalerTx:
        if (!scaler) return;
        made = linkOnce(in, scaler);
        // linkOnce stands left of the || so that it runs even when the first link was new; the
        // other way round, the second link would be skipped.
        made = linkOnce(scaler, sink) || made;
        break;
    case GsvRouteRxColorTx:
    case GsvRouteRxColorLogic:
    case GsvRouteLogicColorTx:
        if (!color) return;
        made = linkOnce(in, color);
        made = linkOnce(color, sink) || made;
        break;
    case GsvRouteRxTx:
    case GsvRouteRxLogic:
    case GsvRouteLogicTx: made = linkOnce(in, sink); break;
    default: return;
    }
    if (!made) return;
    int rx = in->Index + 1;
    int tx = sink->Index - 3;
    switch (kind) {
    case GsvRouteRxTx: AvUapiPrintf("New Route: Rx%d-Tx%d", rx, tx); break;
    case GsvRouteRxColorTx: AvUapiPrintf("New Route: Rx%d-Color-Tx%d", rx, tx); break;
    case GsvRouteRxScalerTx: AvUapiPrintf("New Route: Rx%d-Scaler-Tx%d", rx, tx); break;
    case GsvRouteRxLogic: AvUapiPrintf("New Route: Rx%d-LogicVideoTx", rx); break;
    case GsvRouteRxColorLogic: AvUapiPrintf("New Route: Rx%d-Color-LogicVideoTx", rx); break;
    case GsvRouteRxScalerLogic: AvUapiPrintf("New Route: Rx%d-Scaler-LogicVideoTx", rx); break;
    case GsvRouteLogicTx: AvUapiPrintf("New Route: LogicVideoRx-Tx%d", tx); break;
    case GsvRouteLogicColorTx: AvUapiPrintf("New Route: LogicVideoRx-Color-Tx%d", tx); break;
    case GsvRouteLogicScalerTx: AvUapiPrintf("New Route: LogicVideoRx-Scaler-Tx%d", tx); break;
    default: break;
    }
}

/* The first port of the chip with this type, or none. */
static AvPort *portOfType(AvDevice *dev, AvPortType type) {
    // Next may lead on to ports of another device, so the walk ends where Device changes.
    for (AvPort *p = dev->FirstPort; p && p->Device == dev; p = p->Next) {
        if (p->Type == type) return p;
    }
    return nullptr;
}

AvStatus GsvAutoRoute(AvDevice *dev) {
    /* Only input chips have an HDMI input to route from. */
    if (!dev || dev->Kind != AvDeviceKindGsv || dev->Index >= GsvInputChips) return AvInvalid;
    AvPort *in = portOfType(dev, AvPortHdmiRx);
    AvPort *sink = portOfType(dev, AvPortLogicVideoTx);
    // Missing ports or an input that is not locked is no error: the links stay as they are.
    if (!in || !sink || !in->RxStatus || in->RxStatus->InputLock != 1) return AvOk;
    uint32_t want = GsvChooseRoute(in, sink);
    AvPort *scaler = portOfType(dev, AvPortScaler);
    AvPort *color = portOfType(dev, AvPortColor);
    // No wanted route also keeps the present links.
    if (want != GsvRouteNone && want != GsvGetRoute(in, sink, scaler, color))
        GsvApplyRoute(in, sink, color, scaler, want);
    return AvOk;
}
