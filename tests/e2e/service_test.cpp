/*
 * Command 105 on the real mixcore-sim process: the named-pipe test frame,
 * the flash sub-commands on a board whose flash never appears (refused,
 * and the device goes on serving), the flash write test on the flash model,
 * and the HDMI service thread restarted again and again while another
 * peer's requests flow. The last also runs against a ThreadSanitizer build
 * of mixcore-sim (MIXCORE_SIM_BIN), which prints its reports into the log.
 */
#include "tests/e2e/e2e_fixture.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

constexpr uint8_t kCmd = 105;

/* The flash bytes that start as 0: the first 80 KiB. */
constexpr uint32_t kZeroed = 20 * 4096;

class ServiceE2E : public PeerE2ETest {
  protected:
    std::string Ask105(uint8_t sub, uint8_t b4 = 0, uint8_t b5 = 0, uint8_t b6 = 0) {
        return AskAndWait(Request(0, sub, kCmd, sub, b4, b5, b6));
    }
    static std::string Echo(uint8_t sub, uint8_t b4 = 0, uint8_t b5 = 0, uint8_t b6 = 0) {
        return Answer(0, sub, kCmd, sub, b4, b5, b6);
    }
    /* Still serving: a netmask read answered. */
    void ExpectServing() {
        EXPECT_EQ(AskAndWait(Request(0, 77, 133, 0)), Answer(0, 77, 133, 255, 255, 255, 0));
        EXPECT_TRUE(sim_.Running());
    }
};

/* Reads what arrives on a non-blocking pipe within timeout_ms. */
std::string ReadPipe(int fd, int timeout_ms) {
    std::string got;
    struct pollfd p = {fd, POLLIN, 0};
    while (poll(&p, 1, timeout_ms) == 1 && (p.revents & POLLIN)) {
        char buf[256];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, size_t(n));
        timeout_ms = 50; /* the rest of one write */
    }
    return got;
}

TEST_F(ServiceE2E, TheNamedPipeCarriesTheTestFrameToItsReader) {
    EXPECT_EQ(Ask105(9, 1), Echo(9, 1)) << "the link starts";
    const std::string pipe = sim_.root() + "/tmp/fifocw";
    int fd = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0) << pipe << ": " << strerror(errno);
    /* The link opens its write side once a second: until then a test
     * frame has nowhere to go. */
    std::string got;
    for (int tries = 0; tries < 40 && got.empty(); tries++) {
        ASSERT_EQ(Ask105(9, 0), Echo(9, 0));
        got = ReadPipe(fd, 100);
    }
    EXPECT_EQ(got, "<T0000680100000069>");
    ASSERT_EQ(Ask105(9, 0), Echo(9, 0));
    EXPECT_EQ(ReadPipe(fd, 500), "<T0000680100000069>") << "once per request";
    close(fd);
    ExpectServing();
}

TEST_F(ServiceE2E, WithoutTheFlashDeviceTheFlashCommandsAreRefused) {
    ASSERT_NE(sim_.World("fail mtd open on").find("ok"), std::string::npos);
    EXPECT_EQ(Ask105(5), Nak(0, 5, kCmd));
    EXPECT_TRUE(sim_.WaitLog("While trying to open /dev/mtd0 for read/write access", 1000));
    EXPECT_EQ(Ask105(6, 0, 0, 16), Nak(0, 6, kCmd));
    EXPECT_EQ(Ask105(7, 0x10, 0, 4), Nak(0, 7, kCmd));
    EXPECT_EQ(Ask105(8), Nak(0, 8, kCmd));
    /* The read-back answers first and then finds no flash either. */
    EXPECT_EQ(Ask105(10), Echo(10));
    ExpectServing();
    EXPECT_EQ(WorldField(sim_.World("flash info"), "opens"), "0");
}

class ServiceFlashE2E : public ServiceE2E {
  protected:
    ServiceFlashE2E() {
        options_.files.push_back({"/.board/mtd0.img", std::string(kZeroed, '\0')});
    }
    std::string Flash(uint32_t off, uint32_t n) {
        return ReadWholeFile(sim_.root() + "/.board/mtd0.img").substr(off, n);
    }
};

TEST_F(ServiceFlashE2E, ThePatternTestChangesExactlyTheSectorsItErases) {
    ASSERT_EQ(Ask105(5), Echo(5));
    /* Offset 0x0FFF: its own sector is erased first, and the four pieces
     * from 0x13FF on cross into sectors 1 and 2. */
    ASSERT_EQ(Ask105(7, 0x0F, 0xFF, 8), Echo(7, 0x0F, 0xFF, 8));

    std::set<uint32_t> erased;
    std::istringstream in(sim_.World("flash events"));
    for (std::string line; std::getline(in, line);) {
        if (line.find(" erase ") == std::string::npos) continue;
        std::istringstream w(line.substr(line.find(" erase ") + 7));
        uint32_t off = 0, len = 0;
        w >> off >> len;
        EXPECT_EQ(len, 4096u);
        erased.insert(off / 4096);
    }
    EXPECT_EQ(erased, (std::set<uint32_t>{0, 1, 2}));
    EXPECT_EQ(WorldField(sim_.World("flash info"), "unerased"), "0") << "no write over old bits";

    const std::string flash = Flash(0, kZeroed);
    ASSERT_EQ(flash.size(), size_t(kZeroed));
    for (uint32_t s = 0; s < kZeroed / 4096; s++) {
        const std::string sector = flash.substr(s * 4096, 4096);
        EXPECT_EQ(sector != std::string(4096, '\0'), erased.count(s) == 1) << "sector " << s;
    }
    std::string pieces;
    for (int r = 0; r < 4; r++)
        for (int i = 0; i < 1024; i++) pieces += char(i);
    EXPECT_EQ(flash.substr(0x0FFF + 1024, 4096), pieces);
    EXPECT_EQ(flash.substr(0, 0x0FFF + 1024), std::string(0x0FFF + 1024, '\xff'));
    EXPECT_EQ(flash.substr(0x0FFF + 5120, 3 * 4096 - (0x0FFF + 5120)),
              std::string(3 * 4096 - (0x0FFF + 5120), '\xff'));
}

TEST_F(ServiceE2E, TheHdmiServiceRestartsWhileAnotherPeersRequestsFlow) {
    constexpr int kRequests = 300, kRestarts = 10;
    std::atomic<int> answered{0};
    std::thread flow([&] {
        UdpPeer peer;
        for (int k = 0; k < kRequests; k++) {
            const uint8_t seq = uint8_t(k);
            const uint8_t chip = uint8_t(k % 5);
            const std::string request =
                k % 2 ? Request(0, seq, 133, 0) : Request(0, seq, kCmd, 2, 2, chip, 2);
            const std::string want =
                k % 2 ? Answer(0, seq, 133, 255, 255, 255, 0) : Answer(0, seq, kCmd, 2, 2, chip, 2);
            peer.Send(request);
            if (peer.Recv(5000) == want) answered++;
        }
    });
    for (int r = 0; r < kRestarts; r++) {
        EXPECT_EQ(Ask105(3), Echo(3)) << "restart " << r;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    flow.join();
    EXPECT_EQ(answered.load(), kRequests);
    EXPECT_EQ(sim_.LogCount("thread_id canceled"), size_t(kRestarts));
    EXPECT_EQ(sim_.LogCount("cancel fail"), 0u);
    /* The chips are served after the last restart: the bridge traffic of
     * a plugged source's input goes on. */
    ASSERT_NE(sim_.World("source 1 plug 10").find("ok"), std::string::npos);
    const std::string before = WorldField(sim_.World("gsv show"), "requests");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_GT(std::stoul(WorldField(sim_.World("gsv show"), "requests")), std::stoul(before));
    ExpectServing();
    EXPECT_EQ(sim_.LogCount("ThreadSanitizer"), 0u);
}

} // namespace
