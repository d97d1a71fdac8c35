/*
 * The InfoFrame and packet relay: an HDMI input keeps the packets it
 * receives, an HDMI output sends its own, and the relay carries them from
 * the one to the other along the video and audio trees. While an input
 * receives, its receiving steps act on the receiver's events and pass
 * every changed packet to the HDMI outputs below it; while an output
 * transmits, its synchronisation steps bring its packets in line with
 * those of its topmost source and count its stable passes. An outgoing
 * AVI InfoFrame takes the VIC, colour space and colorimetry of a Scaler
 * or Color port between source and output.
 *
 * Service thread only, inside the pass of the port's chip.
 */
#pragma once

#include "hdmi/av_types.h"
#include "hdmi/chip/uapi_irq.h"

#include <cstdint>

enum : uint8_t { AvRelayVideo = 0, AvRelayAudio = 1 };

/* The receiving steps of an input (Rx Receiving): nothing until the input
 * is stable (and, for audio, carries audio); the receiver's events are
 * collected, cleared and acted on. */
AvStatus AvActRxVideoStep(AvPort *port);
AvStatus AvActRxAudioStep(AvPort *port);
/* What the steps do with events once collected. A channel-mode event
 * also marks the audio InfoFrame, the CTS threshold and the channel
 * status, in *flags, for the chip's follow-up. */
void AvActRxVideoEvents(AvPort *port, const AvVideoInterrupt *flags);
void AvActRxAudioEvents(AvPort *port, AvAudioInterrupt *flags);

/* The synchronisation steps of an output (PlugTx TransmitVideo, Stable).
 * The video step counts the stable passes (at most 51). AvNotFound
 * without a root. */
AvStatus AvActTxVideoSync(AvPort *port);
AvStatus AvActTxAudioSync(AvPort *port);

/* A packet of the port changed (or went): it is read into the port, then
 * forwarded to every HDMI output leaf below it. */
AvStatus AvActSourceChange(AvPort *port, uint16_t mask, uint32_t type, uint8_t kind);
/* One packet from source to sink: switched off on the sink when the source
 * no longer has it (unless forced), else read, completed from the ports
 * between them, parsed into the sink and sent. buf: AvPacketBytes. */
AvStatus AvActForward(AvPort *source, AvPort *sink, uint8_t *buf, uint16_t mask, uint32_t type,
                      uint8_t kind, uint8_t forced);
/* An AVI InfoFrame (other types pass unchanged) takes the VIC, colour
 * space and colorimetry of the Scaler and Color ports above the sink. */
AvStatus AvActCollectUpstream(AvPort *sink, uint32_t type, uint8_t *buf);
