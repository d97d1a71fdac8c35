/*
 * The control test fixture; see control_fixture.h.
 */
#include "tests/control/control_fixture.h"

#include "core/fpga.h"
#include "sim/sim.h"

// Brings up a simulated board for each test, hands frames to the channels the way a receive thread
// would, and runs single poll turns on the test's own thread. Delivering only queues bytes; a poll
// has to follow before a command is served.
void ControlTest::SetUp() {
    SimTest::SetUp();
    listeners_.Open();
    // A fatal failure inside a helper returns from that helper only, so it has to be tested here.
    if (HasFatalFailure()) return;
    FPGA_SpiInit(); /* up since start-up on the device; a power-on programs the output */
    initControlChannels();
}

void ControlTest::TearDown() {
    listeners_.Close();
    SimTest::TearDown();
}

void ControlTest::Deliver(const UdpPeer &peer, const std::string &bytes) {
    IsrReceiveBuffer(CHANNEL_UDP, peer.handle(), reinterpret_cast<const uint8_t *>(bytes.data()),
                     uint32_t(bytes.size()));
}

void ControlTest::DeliverSerial(const std::string &bytes) {
    IsrReceiveBuffer(CHANNEL_SERIAL, 0, reinterpret_cast<const uint8_t *>(bytes.data()),
                     uint32_t(bytes.size()));
}

void ControlTest::Poll() {
    sim_cost_us(1); /* the clock moves, as it does between real turns */
    pollControlChannels();
}

void ControlTest::PollAt(uint32_t tick) {
    sim_set_tick_ms(tick);
    pollControlChannels();
}

std::string ControlTest::NewOutput() {
    std::string all = Output();
    // Output() holds everything printed so far; seen_ marks where the previous call stopped.
    std::string fresh = all.substr(seen_);
    seen_ = all.size();
    return fresh;
}

size_t CountOf(const std::string &haystack, const std::string &text) {
    size_t n = 0;
    for (size_t at = haystack.find(text); at != std::string::npos; at = haystack.find(text, at + 1))
        n++;
    return n;
}
