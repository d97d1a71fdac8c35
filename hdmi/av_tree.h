/*
 * Walks over the video and audio trees of the ports: the leaves below a
 * port, every port below it, and the topmost source above it. Iterators
 * take a cursor that the caller starts empty and then sets to the last
 * result; they answer AvOk with the next port or AvNotFound at the end.
 */
#pragma once

#include "hdmi/av_types.h"

/* Ports without sinks below `port`, depth first in sink-list order. */
AvStatus AvNextVideoLeaf(AvPort *port, AvPort *cursor, AvPort **out);
AvStatus AvNextAudioLeaf(AvPort *port, AvPort *cursor, AvPort **out);
/* Every port below `port`, a port before its own sinks. */
AvStatus AvNextVideoSink(AvPort *port, AvPort *cursor, AvPort **out);
AvStatus AvNextAudioSink(AvPort *port, AvPort *cursor, AvPort **out);
/* The topmost source; AvNotFound when the port has no source. */
AvStatus AvVideoRoot(AvPort *port, AvPort **out);
AvStatus AvAudioRoot(AvPort *port, AvPort **out);
