/*
 * The models of the clock generator, the vendor storage, the thermal zone
 * and the fan PWM, driven through the board seam and the world nouns.
 */
#include "board/board.h"
#include "sim/idt5901_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>

// Drives four simulated devices from two sides, through their device files and the shell and
// through sim_world_command, and checks that the sides agree. Changes made on one side are mostly
// read back on the other, so a value that is accepted but not shared makes a test fail. Refused
// requests are checked for their errno or error answer, and vendor item 1 also for keeping its
// text. Faults are armed only after the same call has worked normally, so the failure can be put
// down to the fault.
class PeriphModelTest : public SimTest {};

namespace {
#pragma pack(push, 1)
struct VendorReq {
    uint32_t tag;
    uint16_t id;
    uint16_t len;
    uint8_t data[92];
};
#pragma pack(pop)
const unsigned long kRead = 0x40047601, kWrite = 0x40047602;

// The struct starts zeroed and text is copied without its terminator. len is not derived from
// text: Req(1, 93) asks for one byte more than data holds. text itself must fit in 92 bytes.
VendorReq Req(uint16_t id, uint16_t len, const char *text = "") {
    VendorReq r = {};
    r.tag = 0x56524551;
    r.id = id;
    r.len = len;
    memcpy(r.data, text, strlen(text));
    return r;
}
} // namespace

TEST_F(PeriphModelTest, ClockAcceptsOnlyWhole32ByteRequests) {
    int fd = board_open("/dev/idt5901", O_RDWR);
    ASSERT_GE(fd, 0);
    uint8_t req[40] = {};
    uint64_t hz[4] = {74250000, 148500000, 200000000, 12288000};
    memcpy(req, hz, sizeof hz); /* the host is little-endian too */
    // 31 and 33 sit either side of the one accepted length, and 40 is a multiple of 8 that is
    // still too long. The buffer has 40 bytes so that each length stays inside it.
    for (size_t len : {0, 8, 31, 33, 40}) {
        errno = 0;
        EXPECT_EQ(board_write(fd, req, len), -1) << len;
        EXPECT_EQ(errno, EINVAL) << len;
    }
    EXPECT_EQ(board_write(fd, req, 32), 32);
    EXPECT_EQ(sim_clock_video_hz(0), 74250000u);
    EXPECT_EQ(sim_clock_video_hz(1), 148500000u);
    std::string a = sim_world_command("clock");
    // writes=1 after five refused writes and one good one shows that refused writes are not
    // counted.
    EXPECT_NE(a.find("opens=1\nwrites=1\nwrite="), std::string::npos) << a;
    EXPECT_NE(a.find(" 74250000 148500000 200000000 12288000\n"), std::string::npos) << a;
    board_close(fd);
    EXPECT_NE(sim_world_command("clock").find("opens=0\n"), std::string::npos);
}

TEST_F(PeriphModelTest, VendorWorldVerbsNeedTheirArguments) {
    struct Case {
        const char *request;
        bool ok;
        const char *item1; /* what "vendor get 1" answers afterwards */
    } cases[] = {
        {"vendor set 1", false, "text=SIM0000000000001\n"}, /* no text: an error */
        {"vendor set 1 NEW", true, "text=NEW\n"},
        {"vendor erase 1 extra", false, "text=NEW\n"},
        {"vendor erase 1", true, "err no item 1"},
        {"vendor erase 1", false, "err no item 1"},
        {"vendor get", false, "err no item 1"},
    };
    // The rows share one store and must run in this order: the second erase fails because the
    // first removed item 1. rfind at position 0 is a prefix test.
    for (const Case &c : cases) {
        std::string answer = sim_world_command(c.request);
        EXPECT_EQ(answer.rfind(c.ok ? "ok" : "err", 0), 0u) << c.request << ": " << answer;
        EXPECT_NE(sim_world_command("vendor get 1").find(c.item1), std::string::npos) << c.request;
    }
}

TEST_F(PeriphModelTest, VendorStorageRequests) {
    int fd = board_open("/dev/vendor_storage", O_RDWR);
    ASSERT_GE(fd, 0);
    VendorReq r = Req(1, 50);
    ASSERT_EQ(board_ioctl(fd, kRead, &r), 0);
    // The copied length is written back into the request: 50 asked with 16 stored gives 16, and 4
    // asked below gives 4.
    EXPECT_EQ(r.len, 16);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(r.data), 16), "SIM0000000000001");
    r = Req(1, 4);
    ASSERT_EQ(board_ioctl(fd, kRead, &r), 0);
    EXPECT_EQ(r.len, 4) << "min(stored, requested)";

    struct Case {
        unsigned long req;
        VendorReq r;
        int err;
    } refused[] = {
        {kRead, Req(3, 50), ENOENT},  /* never stored */
        {kWrite, Req(1, 93), EINVAL}, /* longer than the data */
        {0x40047603, Req(1, 4), ENOTTY},
    };
    refused[1].r.tag = 0x56524551;
    for (Case &c : refused) {
        errno = 0;
        EXPECT_EQ(board_ioctl(fd, c.req, &c.r), -1);
        EXPECT_EQ(errno, c.err);
    }
    VendorReq bad = Req(1, 4, "ABCD");
    bad.tag = 0x51455256; /* the tag's bytes reversed */
    errno = 0;
    // Only the tag is wrong here; four bytes for item 1 are otherwise in range, so EINVAL has to
    // come from the tag.
    EXPECT_EQ(board_ioctl(fd, kWrite, &bad), -1);
    EXPECT_EQ(errno, EINVAL);

    VendorReq w = Req(3, 6, "LANMAC");
    ASSERT_EQ(board_ioctl(fd, kWrite, &w), 0);
    EXPECT_NE(sim_world_command("vendor get 3").find("len=6\ntext=LANMAC\n"), std::string::npos);
    EXPECT_NE(sim_world_command("vendor get 1").find("text=SIM0000000000001\n"), std::string::npos)
        << "other items and refused writes leave item 1 alone";
    std::string stored;
    EXPECT_TRUE(sim_file_read("/.board/vendor_storage.bin", &stored));
    EXPECT_NE(stored.find("LANMAC"), std::string::npos);

    sim_fault_arm("vendor", "ioctl", 1);
    r = Req(1, 50);
    errno = 0;
    EXPECT_EQ(board_ioctl(fd, kRead, &r), -1);
    EXPECT_EQ(errno, EIO);
    board_close(fd);
    EXPECT_EQ(sim_world_command("vendor opens"), "opens=0\nok\n");
    sim_fault_arm("vendor", "open", 1);
    EXPECT_EQ(board_open("/dev/vendor_storage", O_RDWR), -1);
}

TEST_F(PeriphModelTest, TemperatureAndPwmThroughTheWorldAndShell) {
    EXPECT_EQ(sim_world_command("temp"), "temp=45000\nok\n");
    EXPECT_EQ(sim_world_command("temp 72500").substr(0, 6), "ok seq");
    EXPECT_EQ(ReadBoardFile("/sys/class/thermal/thermal_zone0/temp"), "72500\n");
    for (const char *bad : {"temp hot", "temp 1 2", "temp 999999"})
        EXPECT_EQ(sim_world_command(bad).substr(0, 3), "err") << bad;

    // Taken before the writes so that the log query returns only their two fan lines.
    uint64_t since = sim_log_seq();
    EXPECT_EQ(board_system("echo 170 > /sys/class/hwmon/hwmon0/pwm1"), 0);
    EXPECT_EQ(board_system("echo 300 > /sys/class/hwmon/hwmon0/pwm1"), 0);
    // The file keeps the text 300 and the shell reports success; the refusal shows only in the log
    // line.
    EXPECT_EQ(ReadBoardFile("/sys/class/hwmon/hwmon0/pwm1"), "300\n");
    auto log = sim_log_since(since, "fan");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "pwm1 := 170");
    EXPECT_EQ(log[1].text, "pwm1 := 300 refused: not 0..255");
}
