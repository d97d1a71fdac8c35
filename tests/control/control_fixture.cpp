/*
 * The control test fixture; see control_fixture.h.
 */
#include "tests/control/control_fixture.h"

#include "control/udp_server.h"
#include "core/fpga.h"
#include "sim/sim.h"
#include "tests/support/netns.h"

#include <cstdio>

void ControlTest::SetUp() {
    SimTest::SetUp();
    ASSERT_TRUE(PrivateNetworkReady()) << PrivateNetworkWhy();
    FPGA_SpiInit(); /* up since start-up on the device; a power-on programs the output */
    initControlChannels();
    udp_server_open(); /* once per process, like the device's socket */
    l1001_ = std::make_unique<UdpPeer>(1001);
    l1002_ = std::make_unique<UdpPeer>(1002);
    ASSERT_TRUE(l1001_->ok() && l1002_->ok());
}

void ControlTest::TearDown() {
    l1001_.reset();
    l1002_.reset();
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
