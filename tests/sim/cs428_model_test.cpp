/*
 * The codec gain driver model: the one request it takes, its refusals, its
 * faults and what the world socket shows.
 */
#include "board/board.h"
#include "sim/cs428_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <cerrno>
#include <fcntl.h>

// Drives the driver model through board_open and board_ioctl, then compares the results with what
// the model recorded and with the world's gain answer. A request is three bytes, with the gain in
// byte 0 and the channel, 1 to 3, in byte 2. The fault test arms failures by world commands before
// the calls they are to hit.
class Cs428Model : public SimTest {};

TEST_F(Cs428Model, TakesOnlyTheGainRequest) {
    struct Case {
        unsigned long req;
        uint8_t bytes[3];
        int result, err;
    } cases[] = {
        {3, {0x42, 0, 1}, 0, 0},    {3, {0xF2, 0, 3}, 0, 0},    {3, {1, 0, 0}, -1, EINVAL},
        {3, {1, 0, 4}, -1, EINVAL}, {4, {1, 0, 1}, -1, ENOTTY}, {0x40047601, {1, 0, 1}, -1, ENOTTY},
    };
    int fd = board_open("/dev/cs428", O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(cs428_model_open_count(), 1);
    for (const Case &c : cases) {
        uint8_t b[3] = {c.bytes[0], c.bytes[1], c.bytes[2]};
        errno = 0;
        EXPECT_EQ(board_ioctl(fd, c.req, b), c.result) << c.req << " ch " << int(c.bytes[2]);
        if (c.result < 0) {
            EXPECT_EQ(errno, c.err) << c.req << " ch " << int(c.bytes[2]);
        }
    }
    // A null argument fails too, and adds nothing to the two requests expected below.
    EXPECT_EQ(board_ioctl(fd, 3, nullptr), -1);
    board_close(fd);
    EXPECT_EQ(cs428_model_open_count(), 0);
    // Two of the six cases succeed, so refused requests leave no record.
    ASSERT_EQ(cs428_model_requests().size(), 2u);
    uint8_t v;
    EXPECT_TRUE(cs428_model_gain(1, &v));
    EXPECT_EQ(v, 0x42);
    // Channel 2 was never set, so there is no gain to hand out.
    EXPECT_FALSE(cs428_model_gain(2, &v));
}

TEST_F(Cs428Model, FaultsFailTheArmedOperationsOnly) {
    // A count of 1 fails one open and is then used up, whereas "on" below lasts until "off".
    ASSERT_EQ(sim_world_command("fail cs428 open 1").substr(0, 2), "ok");
    errno = 0;
    EXPECT_LT(board_open("/dev/cs428", O_RDWR), 0);
    EXPECT_EQ(errno, EIO);
    int fd = board_open("/dev/cs428", O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(sim_world_command("fail cs428 ioctl on").substr(0, 2), "ok");
    uint8_t b[3] = {5, 0, 2};
    EXPECT_EQ(board_ioctl(fd, 3, b), -1);
    EXPECT_EQ(board_ioctl(fd, 3, b), -1);
    ASSERT_EQ(sim_world_command("fail cs428 ioctl off").substr(0, 2), "ok");
    EXPECT_EQ(board_ioctl(fd, 3, b), 0);
    board_close(fd);
    // The two failed ioctls are not recorded, which leaves the one after "off".
    EXPECT_EQ(cs428_model_requests().size(), 1u);
}

TEST_F(Cs428Model, WorldShowsGainsAndRequests) {
    int fd = board_open("/dev/cs428", O_RDWR);
    ASSERT_GE(fd, 0);
    uint8_t b[3] = {0x87, 0, 3};
    ASSERT_EQ(board_ioctl(fd, 3, b), 0);
    std::string a = sim_world_command("gain");
    board_close(fd);
    EXPECT_NE(a.find("open=1\n"), std::string::npos) << a;
    // A channel without a gain shows as none, not as zero.
    EXPECT_NE(a.find("ch1=none\n"), std::string::npos) << a;
    EXPECT_NE(a.find("ch3=0x87\n"), std::string::npos) << a;
    EXPECT_NE(a.find("requests=1\n"), std::string::npos) << a;
    EXPECT_NE(a.find(" 3 0x87\n"), std::string::npos) << a;
    EXPECT_EQ(a.substr(a.size() - 3), "ok\n") << a;
    EXPECT_EQ(sim_world_command("gain clear").substr(0, 3), "err");
}
