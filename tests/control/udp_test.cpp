/*
 * The UDP endpoint: a datagram reaches its sender's channel and the answer
 * goes back to it; long datagrams are cut; long messages leave in chunks.
 */
#include "control/udp_server.h"
#include "core/notify.h"
#include "tests/control/control_fixture.h"

// Each test sends real datagrams from a UdpPeer on loopback, calls udp_receive_one to take exactly
// one of them, then looks at the channel it filled. A request is answered only once Poll has run.
class UdpTest : public ControlTest {};

// The last two hex digits are the low byte of the sum of the seven before them: 0x68 + 0x01 = 0x69
// in the request.
TEST_F(UdpTest, ADatagramReachesItsSendersChannelAndIsAnsweredThere) {
    UdpPeer peer;
    ASSERT_TRUE(peer.Send("<T0000680100000069>"));
    EXPECT_EQ(udp_receive_one(udp_server_open()), 19);
    EXPECT_EQ(Control_GetChannelInfo(0).handle, peer.handle());
    EXPECT_EQ(Control_GetChannelInfo(0).handle, udpPeerHandle(0x0100007F, peer.port()));
    Poll();
    uint16_t from = 0;
    EXPECT_EQ(peer.Recv(50, &from), "<F00006801410201ad>");
    EXPECT_EQ(from, 1000);
}

TEST_F(UdpTest, AnEmptyDatagramIsTakenAndDroppedWithoutAChannel) {
    UdpPeer peer;
    ASSERT_TRUE(peer.Send(""));
    ASSERT_TRUE(peer.Send("<T0000680100000069>"));
    EXPECT_EQ(udp_receive_one(udp_server_open()), 0);
    EXPECT_EQ(Control_GetChannelInfo(0).handle, 0u) << "no channel for nothing";
    EXPECT_EQ(udp_receive_one(udp_server_open()), 19) << "the next datagram is right behind it";
    EXPECT_EQ(Control_GetChannelInfo(0).handle, peer.handle());
}

// Nothing polls here, so all 4047 bytes stay pending; the other 953 are lost with the datagram.
TEST_F(UdpTest, ADatagramOfFiveThousandBytesIsTakenAsItsFirst4047) {
    UdpPeer peer;
    ASSERT_TRUE(peer.Send(std::string(5000, 'x')));
    EXPECT_EQ(udp_receive_one(udp_server_open()), 4047);
    EXPECT_EQ(Control_GetChannelInfo(0).pending, 4047u);
}

// A length that is a multiple of 1152 must not end in an empty datagram, and length 0 sends none.
TEST_F(UdpTest, MessagesLeaveInDatagramsOfAtMost1152Bytes) {
    struct Case {
        uint32_t length;
        std::vector<size_t> datagrams;
    } cases[] = {
        {2000, {1152, 848}},        {1152, {1152}}, {1153, {1152, 1}},
        {3456, {1152, 1152, 1152}}, {19, {19}},     {0, {}},
    };
    UdpPeer peer;
    std::string message;
    // The letters repeat every 26 bytes and 1152 is no multiple of 26, so swapped or repeated
    // chunks would show in the joined text.
    for (uint32_t i = 0; i < 4000; i++) message += char('a' + i % 26);
    for (const Case &c : cases) {
        udp_send_to_peer(peer.handle(), reinterpret_cast<const uint8_t *>(message.data()),
                         c.length);
        std::vector<std::string> got = peer.Drain(20);
        std::vector<size_t> sizes;
        std::string joined;
        for (const std::string &d : got) {
            sizes.push_back(d.size());
            joined += d;
        }
        EXPECT_EQ(sizes, c.datagrams) << c.length;
        EXPECT_EQ(joined, message.substr(0, c.length)) << c.length;
    }
}

TEST_F(UdpTest, TheListenersHandlesAreTheirPortsOnLoopback) {
    EXPECT_EQ(udpPeerHandle(0x0100007F, 1001), kListener1001Handle);
    EXPECT_EQ(udpPeerHandle(0x0100007F, 1002), kListener1002Handle);
}
