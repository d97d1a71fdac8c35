/*
 * Network settings end to end: a host sets a static address over UDP, the
 * real process rewrites <root>/etc/dhcpcd.conf once after the burst, the
 * board's DHCP client takes it, and switching back to DHCP restores the
 * file kept from DHCP mode.
 */
#include "tests/e2e/e2e_fixture.h"

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

class NetworkE2E : public E2ETest {
  protected:
    std::string Conf() const { return ReadWholeFile(sim_.root() + "/etc/dhcpcd.conf"); }
    /* Waits until the file reads `want`; the time it took, or -1. */
    long WaitConf(const std::string &want, int timeout_ms) const {
        const auto start = Clock::now();
        const auto until = start + std::chrono::milliseconds(timeout_ms);
        while (Clock::now() < until) {
            if (Conf() == want)
                return long(
                    std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start)
                        .count());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

TEST_F(NetworkE2E, AStaticAddressIsWrittenOnceAfterTheBurstAndDhcpComesBack) {
    const std::string dhcp_file = Conf();
    ASSERT_NE(dhcp_file.find("option routers"), std::string::npos) << dhcp_file;
    UdpPeer host;
    struct Setting {
        std::string request, answer;
    } burst[] = {
        {Request(0, 1, 142, 2, 0), Answer(0, 1, 142, 2, 0, 0, 0)},
        {Request(0, 2, 136, 10, 2, 0, 7), Answer(0, 2, 136, 10, 2, 0, 7)},
        {Request(0, 3, 132, 255, 255, 254, 0), Answer(0, 3, 132, 255, 255, 254, 0)},
        {Request(0, 4, 140, 10, 2, 0, 1), Answer(0, 4, 140, 10, 2, 0, 1)},
    };
    /* 400 ms apart: each setting restarts the 1500 ms of the rewrite. */
    const auto first = Clock::now();
    for (const Setting &s : burst) {
        ASSERT_TRUE(host.Send(s.request));
        EXPECT_EQ(host.Recv(3000), s.answer);
        Sleep(400);
    }
    const auto last = Clock::now() - std::chrono::milliseconds(400);
    std::this_thread::sleep_until(first + std::chrono::milliseconds(2100));
    EXPECT_EQ(Conf(), dhcp_file) << "the first setting's 1500 ms went by without a rewrite";

    const std::string static_file = "interface eth0\n"
                                    "static ip_address=10.2.0.7/23\n"
                                    "static routers=10.2.0.1\n"
                                    "static domain_name_servers=1.1.1.1\n";
    ASSERT_GE(WaitConf(static_file, 10000), 0) << Conf();
    EXPECT_GE(Clock::now() - last, std::chrono::milliseconds(1500));
    EXPECT_EQ(ReadWholeFile(sim_.root() + "/etc/dhcpcd.conf.dhcp"), dhcp_file)
        << "the DHCP file is kept for the way back";
    /* Written once: the file stays the one it became. */
    const std::string path = sim_.root() + "/etc/dhcpcd.conf";
    int held = open(path.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    Sleep(2500);
    struct stat now, then;
    ASSERT_EQ(stat(path.c_str(), &now), 0);
    ASSERT_EQ(fstat(held, &then), 0);
    close(held);
    EXPECT_EQ(now.st_ino, then.st_ino) << "rewritten again";

    /* The board's DHCP client, restarted, takes the static address. */
    EXPECT_NE(sim_.World("net apply").find("mode=static"), std::string::npos);
    EXPECT_NE(sim_.World("net show").find("ip=10.2.0.7\nmask=255.255.254.0\ngw=10.2.0.1\n"),
              std::string::npos);
    /* 137 now answers what the host set, not what the system reports. */
    ASSERT_TRUE(host.Send(Request(0, 5, 137, 0)));
    EXPECT_EQ(host.Recv(3000), Answer(0, 5, 137, 10, 2, 0, 7));

    ASSERT_TRUE(host.Send(Request(0, 6, 142, 2, 1)));
    EXPECT_EQ(host.Recv(3000), Answer(0, 6, 142, 2, 1, 0, 0));
    EXPECT_GE(WaitConf(dhcp_file, 10000), 0) << Conf();
    EXPECT_NE(sim_.World("net apply").find("mode=lease"), std::string::npos);
}
