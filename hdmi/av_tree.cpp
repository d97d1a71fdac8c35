/*
 * Tree walks shared by the kernel steps and the port actions. The links are
 * only ever made by connect, which keeps them a forest; the walks are still
 * bounded so that a damaged link cannot hang the service thread.
 */
#include "hdmi/av_tree.h"

namespace {

/* More steps than any tree of the board's ports can take. */
const int kMaxSteps = 1024;

struct Links {
    AvPort *AvPort::*source;
    AvPort *AvPort::*sibling;
    AvPort *AvPort::*first_sink;
};
const Links kVideo = {&AvPort::VideoSource, &AvPort::NextVideoSibling, &AvPort::FirstVideoSink};
const Links kAudio = {&AvPort::AudioSource, &AvPort::NextAudioSibling, &AvPort::FirstAudioSink};

AvPort *firstLeaf(AvPort *p, const Links &l) {
    for (int i = 0; i < kMaxSteps && p->*l.first_sink; i++) p = p->*l.first_sink;
    return p;
}

/* The next port after `cursor` that is a sibling of it or of one of its
 * ancestors below `top`. */
AvPort *nextAcross(AvPort *top, AvPort *cursor, const Links &l) {
    AvPort *p = cursor;
    for (int i = 0; i < kMaxSteps && p && p != top; i++) {
        if (p->*l.sibling) return p->*l.sibling;
        p = p->*l.source;
    }
    return nullptr;
}

AvStatus nextLeaf(AvPort *port, AvPort *cursor, AvPort **out, const Links &l) {
    AvPort *start = cursor ? nextAcross(port, cursor, l) : port->*l.first_sink;
    if (!start) return AvNotFound;
    *out = firstLeaf(start, l);
    return AvOk;
}

AvStatus nextSink(AvPort *port, AvPort *cursor, AvPort **out, const Links &l) {
    AvPort *next;
    if (!cursor)
        next = port->*l.first_sink;
    else if (cursor->*l.first_sink)
        next = cursor->*l.first_sink;
    else
        next = nextAcross(port, cursor, l);
    if (!next) return AvNotFound;
    *out = next;
    return AvOk;
}

AvStatus root(AvPort *port, AvPort **out, const Links &l) {
    AvPort *p = port->*l.source;
    if (!p) return AvNotFound;
    for (int i = 0; i < kMaxSteps && p->*l.source; i++) p = p->*l.source;
    *out = p;
    return AvOk;
}

} // namespace

AvStatus AvNextVideoLeaf(AvPort *port, AvPort *cursor, AvPort **out) {
    return nextLeaf(port, cursor, out, kVideo);
}
AvStatus AvNextAudioLeaf(AvPort *port, AvPort *cursor, AvPort **out) {
    return nextLeaf(port, cursor, out, kAudio);
}
AvStatus AvNextVideoSink(AvPort *port, AvPort *cursor, AvPort **out) {
    return nextSink(port, cursor, out, kVideo);
}
AvStatus AvNextAudioSink(AvPort *port, AvPort *cursor, AvPort **out) {
    return nextSink(port, cursor, out, kAudio);
}
AvStatus AvVideoRoot(AvPort *port, AvPort **out) {
    return root(port, out, kVideo);
}
AvStatus AvAudioRoot(AvPort *port, AvPort **out) {
    return root(port, out, kAudio);
}
