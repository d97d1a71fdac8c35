/*
 * The HDMI service thread restarted by command 105 sub 3, again and again,
 * while a second peer's requests flow through the real UDP socket and a
 * receive thread, and the main thread answers them: every request is
 * answered, the thread keeps serving, and under ThreadSanitizer nothing
 * races.
 *
 * The main thread never moves the virtual clock here (it polls the
 * channels directly and sleeps on the host clock): the service thread's
 * pauses move it, and only one thread at a time may.
 */
#include "tests/control/command_fixture.h"

#include "control/udp_server.h"
#include "core/service_thread.h"
#include "video/input_service.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr uint8_t kCmd = 105;

class ServiceRestartTest : public CommandTest {
  protected:
    void TearDown() override {
        ServiceThread_Stop();
        CommandTest::TearDown();
    }
};

TEST_F(ServiceRestartTest, RestartsWhileAnotherPeersRequestsFlow) {
    Input_StartReceiverThread();
    ASSERT_TRUE(ServiceThread_IsRunning());

    std::atomic<bool> stop{false};
    std::thread rx([&] {
        const int fd = udp_server_open();
        while (!stop.load()) udp_receive_one(fd);
    });

    /* The flow: netmask reads, and input plug resets and EDID re-reads,
     * which the main thread makes beside the service thread's passes. */
    constexpr int kRequests = 200;
    std::atomic<int> answered{0};
    std::atomic<bool> flowDone{false};
    std::vector<std::string> wrong;
    std::thread flow([&] {
        UdpPeer peer;
        for (int k = 0; k < kRequests; k++) {
            const uint8_t seq = uint8_t(k);
            std::string request, want;
            switch (k % 3) {
            case 0:
                request = Request(0, seq, 133, 0);
                want = Answer(0, seq, 133, 255, 255, 255, 0);
                break;
            case 1:
                request = Request(0, seq, kCmd, 2, 0, uint8_t(k % 5));
                want = Answer(0, seq, kCmd, 2, 0, uint8_t(k % 5));
                break;
            default:
                request = Request(0, seq, kCmd, 2, 2, uint8_t(k % 5), 2);
                want = Answer(0, seq, kCmd, 2, 2, uint8_t(k % 5), 2);
                break;
            }
            peer.Send(request);
            const std::string got = peer.Recv(5000);
            if (got == want)
                answered++;
            else
                wrong.push_back(request + " -> " + got);
        }
        flowDone = true;
    });

    constexpr int kRestarts = 20;
    UdpPeer service;
    int sent = 0, acked = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((!flowDone.load() || acked < kRestarts) && std::chrono::steady_clock::now() < deadline) {
        if (sent == acked && sent < kRestarts) service.Send(Request(0, uint8_t(sent++), kCmd, 3));
        pollControlChannels();
        const std::string a = service.Recv(0);
        if (!a.empty()) {
            EXPECT_EQ(a, Answer(0, uint8_t(acked), kCmd, 3)) << "restart " << acked;
            acked++;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    flow.join();
    stop = true;
    service.Send("x"); /* wakes the receive thread */
    rx.join();

    EXPECT_EQ(acked, kRestarts);
    EXPECT_EQ(answered.load(), kRequests);
    EXPECT_TRUE(wrong.empty()) << wrong.front();
    EXPECT_TRUE(ServiceThread_IsRunning());
    const std::string out = Output();
    EXPECT_EQ(CountOf(out, "thread_id canceled"), size_t(kRestarts));
    EXPECT_EQ(out.find("cancel fail"), std::string::npos);
}

} // namespace
