/*
 * Routing inside an input chip: which path the video takes from the HDMI
 * input to the parallel output towards the FPGA (direct, through the
 * colour converter, or through the scaler), chosen from the input's signal
 * and what the sink can take, and relinked only when the choice changes.
 */
#pragma once

#include "hdmi/av_types.h"

enum GsvRouteKind : uint32_t {
    GsvRouteNone = 0,
    GsvRouteRxTx = 1,
    GsvRouteRxColorTx = 2,
    GsvRouteRxScalerTx = 3,
    GsvRouteRxLogic = 4,
    GsvRouteRxColorLogic = 5,
    GsvRouteRxScalerLogic = 6,
    GsvRouteLogicTx = 7,
    GsvRouteLogicColorTx = 8,
    GsvRouteLogicScalerTx = 9,
};

/* The kind wanted for video from `in` to `sink`. */
uint32_t GsvChooseRoute(AvPort *in, AvPort *sink);
/* The kind linked now between them. */
uint32_t GsvGetRoute(AvPort *in, AvPort *sink, AvPort *scaler, AvPort *color);
/* Links the path of `kind`, printing "New Route: ..." when it made a link. */
void GsvApplyRoute(AvPort *in, AvPort *sink, AvPort *color, AvPort *scaler, uint32_t kind);
/* For an input chip (index 0..4) whose HDMI input is locked: relinks to
 * the wanted route when it differs. AvInvalid for any other device. */
AvStatus GsvAutoRoute(AvDevice *dev);
