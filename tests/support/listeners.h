/*
 * mixcore's UDP socket and the two loopback listeners (ports 1001 and
 * 1002) for unit tests that watch the notifications: real sockets inside
 * the test binary's private network (netns.h). Opening fails the test when
 * that network cannot be had; the caller checks HasFatalFailure().
 */
#pragma once

#include "tests/e2e/udp_peer.h"

#include <memory>

struct LoopbackListeners {
    void Open();
    void Close();
    std::unique_ptr<UdpPeer> l1001, l1002;
};
