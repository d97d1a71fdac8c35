/*
 * Fixture of the control unit tests: a fresh simulated board, the control
 * channels made, mixcore's real UDP socket on port 1000 and the two loopback
 * listeners, all inside a network namespace private to this test binary
 * (tests/support/netns.h); without it the tests fail.
 * Frames are handed in as a receive thread would (IsrReceiveBuffer) and
 * answers are read from real sockets.
 */
#pragma once

#include "control/channels.h"
#include "tests/e2e/frames.h"
#include "tests/e2e/udp_peer.h"
#include "tests/support/listeners.h"
#include "tests/support/sim_fixture.h"

#include <memory>
#include <string>

class ControlTest : public SimTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    /* Bytes from a UDP peer or from serial port 0, as the receive threads
     * hand them over. */
    void Deliver(const UdpPeer &peer, const std::string &bytes);
    void DeliverSerial(const std::string &bytes);
    void Poll();
    /* One poll turn at board tick `tick`. */
    void PollAt(uint32_t tick);

    /* What mixcore printed since the last call. */
    std::string NewOutput();

    UdpPeer &L1001() { return *listeners_.l1001; }
    UdpPeer &L1002() { return *listeners_.l1002; }

    LoopbackListeners listeners_;
    size_t seen_ = 0;
};

/* Number of times `text` occurs in `haystack`. */
size_t CountOf(const std::string &haystack, const std::string &text);
