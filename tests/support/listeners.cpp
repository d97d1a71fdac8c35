/*
 * The loopback listeners; see listeners.h.
 */
#include "tests/support/listeners.h"

#include "core/udp_socket.h"
#include "tests/support/netns.h"

#include <gtest/gtest.h>

void LoopbackListeners::Open() {
    ASSERT_TRUE(PrivateNetworkReady()) << PrivateNetworkWhy();
    udp_server_open(); /* once per process, like the device's socket */
    l1001 = std::make_unique<UdpPeer>(1001);
    l1002 = std::make_unique<UdpPeer>(1002);
    ASSERT_TRUE(l1001->ok() && l1002->ok()) << "cannot bind 1001/1002";
}

void LoopbackListeners::Close() {
    l1001.reset();
    l1002.reset();
}
