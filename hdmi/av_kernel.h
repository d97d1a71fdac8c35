/*
 * The HDMI kernel: chips and their ports registered into one global list,
 * the video and audio trees that say which port feeds which, and the port
 * loop that serves one chip per call by running each port's pre-step and
 * state machine or the kernel step of its type.
 */
#pragma once

#include "hdmi/av_types.h"

enum : uint32_t { AvConnectVideo = 0, AvConnectAudio = 1, AvConnectBoth = 2 };

/* Empties the port list and clears the callback table (so the pool
 * restarts with the next build). */
void AvKernelInit();
AvStatus AvKernelInitDevice(AvDevice *dev, uint32_t kind, uint8_t index, uint32_t *handle_word,
                            AvPort *first_port, void *extension);
/* Appends the port to the list and takes its cells and blocks from the pool. */
AvStatus AvKernelRegisterPort(AvDevice *dev, AvPort *port, uint16_t index, AvPortType type);
AvStatus AvKernelInitChip(AvDevice *dev);
AvStatus AvKernelAllocPort(AvPort *port);

/* Links `to` as the newest sink of `from`, leaving its earlier source. */
AvStatus AvKernelConnect(AvPort *from, AvPort *to, uint32_t kind);
void AvKernelDisconnectVideo(AvPort *port);
void AvKernelDisconnectAudio(AvPort *port);

/* The port's machines back to Default (state 1). */
void AvKernelResetPort(AvPort *port);
void AvKernelResetAll();

/* One pass over the ports of one chip, or over the whole list. */
void AvKernelLoopDevice(AvDevice *dev);
void AvKernelLoopAll();

/* Steps of the port loop. */
void AvKernelPlugRxPreStep(AvPort *port);
void AvKernelRxPreStep(AvPort *port);
void AvKernelPlugTxPreStep(AvPort *port);
void AvKernelParOutStep(AvPort *port);
void AvKernelParInStep(AvPort *port);
void AvKernelAudioFromLogicStep(AvPort *port);
void AvKernelAudioToLogicStep(AvPort *port);
void AvKernelScalerStep(AvPort *port);
void AvKernelColorStep(AvPort *port);

AvPort *AvKernelFirstPort();

/* Back to the state of a fresh process (tests). */
void AvKernelResetState();
