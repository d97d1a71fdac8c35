/*
 * The on-chip multiplexer behind a link between two ports of one chip:
 * which unit feeds the HDMI output, the audio to the FPGA, the processing
 * block and the parallel output. Linking a Scaler or Color port makes it
 * the chip's processing port and cuts the other one out of the video
 * links, since the chip has one processing block for both.
 */
#pragma once

#include "hdmi/av_types.h"

#include <cstdint>

/* Sets the chip's paths for a link from source to sink (kind 0 video,
 * 1 audio, 2 both), already made in the port trees. */
AvStatus AvUapiConnectPorts(AvPort *source, AvPort *sink, uint32_t kind);
