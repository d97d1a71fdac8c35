/*
 * The simulated HDMI bridge: requests on /dev/gsv0..2, the chip register
 * files with their driven and write-1-to-clear bits, selection and reset by
 * GPIO level, the faults, and the world's chip and gsv verbs.
 */
#include "tests/sim/gsv_fixture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <vector>

namespace {

TEST_F(GsvModel, RequestsAndTheirLengths) {
    Select(3);
    EXPECT_EQ(Write(3, 0x200C, {0x12, 0x34, 0x56}), 16);
    EXPECT_EQ(Read(3, 0x200C, 3), (std::vector<uint8_t>{0x12, 0x34, 0x56}));
    EXPECT_EQ(Read(3, 0x200D, 1), (std::vector<uint8_t>{0x34}));

    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        int err; /* 0: accepted */
    } cases[] = {
        {"write of 1016", request(0, 0x1000, 1016, 3, std::vector<uint8_t>(1016, 1)), 0},
        {"write of 1017", request(0, 0x1000, 1017, 3, std::vector<uint8_t>(1017, 1)), EINVAL},
        {"read of 1024", request(1, 0x1000, 1024, 3), 0},
        {"read of 1025", request(1, 0x1000, 1025, 3), EINVAL},
        {"data shorter than length", request(0, 0x1000, 4, 3, {1, 2}), EINVAL},
        {"read header with data", request(1, 0x1000, 1, 3, {1}), EINVAL},
        {"short header", std::vector<uint8_t>(12, 0), EINVAL},
        {"unknown operation", request(2, 0x1000, 0, 3), EINVAL},
        {"chip 7", request(0, 0x1000, 1, 7, {1}), EINVAL},
        {"another bus address", request(0, 0x1000, 1, 3, {1}, 0xB2), EIO},
    };
    for (const Case &c : cases) {
        errno = 0;
        ssize_t r = board_write(fd_[0], c.bytes.data(), c.bytes.size());
        if (c.err == 0) {
            EXPECT_EQ(r, c.bytes[0] == 0 ? ssize_t(c.bytes.size()) : 13) << c.what;
        } else {
            EXPECT_EQ(r, -1) << c.what;
            EXPECT_EQ(errno, c.err) << c.what;
        }
    }
    /* The last accepted header was the 1024-byte read, then refusals disarm it. */
    uint8_t buf[4];
    errno = 0;
    EXPECT_EQ(board_read(fd_[0], buf, sizeof buf), -1) << "a read needs its header first";
    EXPECT_EQ(errno, EINVAL);
}

TEST_F(GsvModel, DrivenBitsEventsAndMirrors) {
    Select(0);
    /* Power-on: the calibration's end state reads at once and cannot be written. */
    EXPECT_EQ(Read(0, 0x029C, 1)[0], 0x20);
    Write(0, 0x029C, {0x00});
    EXPECT_EQ(Read(0, 0x029C, 1)[0], 0x20);
    /* 02:91 answers 0x88 only while 01:05 b0-2 selects the calibration. */
    Write(0, 0x0291, {0x11});
    EXPECT_EQ(Read(0, 0x0291, 1)[0], 0x11);
    Write(0, 0x0105, {0xFB});
    EXPECT_EQ(Read(0, 0x0291, 1)[0], 0x11);
    Write(0, 0x0105, {0x04});
    EXPECT_EQ(Read(0, 0x0291, 1)[0], 0x88);

    /* A driven bit keeps its value through a read-modify-write. */
    gsv_model_drive(0, 0x2000, 0x80, 0x80);
    Write(0, 0x2000, {0x01});
    EXPECT_EQ(Read(0, 0x2000, 1)[0], 0x81);
    gsv_model_release(0, 0x2000, 0x80);
    EXPECT_EQ(Read(0, 0x2000, 1)[0], 0x01);

    /* Event register: b0/b4 events, b1/b5 live, b2/b6 clear (read 0), b3/b7 RAM. */
    EXPECT_TRUE(gsv_model_is_event_reg(0x0338));
    EXPECT_TRUE(gsv_model_is_event_reg(0x036B));
    EXPECT_FALSE(gsv_model_is_event_reg(0x033F));
    EXPECT_FALSE(gsv_model_is_event_reg(0x0438));
    gsv_model_drive(0, 0x0338, 0x22, 0x02); /* live b1 */
    gsv_model_raise(0, 0x0338, 0x11);
    EXPECT_EQ(Read(0, 0x0338, 1)[0], 0x13);
    Write(0, 0x0338, {0x04 | 0x08}); /* clear b0, set RAM b3 */
    EXPECT_EQ(Read(0, 0x0338, 1)[0], 0x1A);
    Write(0, 0x0338, {0x40 | 0x01 | 0x10}); /* clear b4; writes to events do nothing */
    EXPECT_EQ(Read(0, 0x0338, 1)[0], 0x02);

    /* Lane pages read their lock registers from page 0x27. */
    Write(0, 0x270C, {0xA1, 0xA2, 0xA3, 0xA4});
    EXPECT_EQ(Read(0, 0x280C, 4), (std::vector<uint8_t>{0xA1, 0xA2, 0xA3, 0xA4}));
    EXPECT_EQ(Read(0, 0x2A0F, 1)[0], 0xA4);
    EXPECT_EQ(Read(0, 0x2B0C, 1)[0], 0x00);

    /* The register files are per chip. */
    Select(1);
    EXPECT_EQ(Read(1, 0x270C, 1)[0], 0x00);
}

TEST_F(GsvModel, SelectionByGpioLevels) {
    struct Case {
        int chip;
        int node;
    } cases[] = {{0, 1}, {1, 1}, {4, 1}, {2, 0}, {3, 0}, {5, 2}, {6, 2}};
    for (const Case &c : cases) {
        Select(c.chip);
        EXPECT_EQ(gsv_model_selected(c.node), c.chip);
    }
    /* Fresh levels select nothing on gsv1 (104/105/112 all low). */
    ASSERT_EQ(board_system("echo 0 > /sys/class/gpio/gpio104/value"), 0);
    ASSERT_EQ(board_system("echo 0 > /sys/class/gpio/gpio105/value"), 0);
    EXPECT_EQ(gsv_model_selected(1), -1);

    /* Lenient: logged and served. Strict: EIO. */
    Select(5);
    uint64_t since = sim_log_seq();
    EXPECT_EQ(Write(6, 0x1000, {7}), 14);
    EXPECT_EQ(sim_log_since(since, "gsv").size(), 1u);
    gsv_model_set_strict(true);
    errno = 0;
    EXPECT_EQ(Write(6, 0x1000, {7}), -1);
    EXPECT_EQ(errno, EIO);
    auto b = request(0, 0x1000, 1, 2, {7}); /* chip 2 on gsv2 */
    EXPECT_EQ(board_write(fd_[2], b.data(), b.size()), -1);
    Select(6);
    EXPECT_EQ(Write(6, 0x1000, {7}), 14);
    EXPECT_EQ(gsv_model_stats().errors, 2u);
}

TEST_F(GsvModel, ResetLinesHoldAndRestoreChips) {
    Select(2);
    Write(2, 0x1234, {0x5A});
    ASSERT_EQ(board_system("echo 0 > /sys/class/gpio/gpio98/value"), 0);
    EXPECT_TRUE(gsv_model_in_reset(2));
    errno = 0;
    EXPECT_EQ(Write(2, 0x1234, {0x01}), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(gsv_model_peek(2, 0x1234), 0x5A) << "held, not cleared";
    ASSERT_EQ(board_system("echo 1 > /sys/class/gpio/gpio98/value"), 0);
    EXPECT_FALSE(gsv_model_in_reset(2));
    EXPECT_EQ(Read(2, 0x1234, 1)[0], 0x00) << "the rising edge restores power-on values";
    EXPECT_EQ(Read(2, 0x029C, 1)[0], 0x20);
    /* The world's gpio verb is a level change too. */
    sim_world_command("gpio 134 0");
    EXPECT_TRUE(gsv_model_in_reset(6));
}

TEST_F(GsvModel, Faults) {
    Select(3);
    Write(3, 0x2000, {1, 2, 3, 4});
    /* Armed directly: these fault names carry a chip or node word. */
    sim_fault_arm("gsv", "short 3", 1);
    ssize_t got = 0;
    auto v = Read(3, 0x2000, 4, &got);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(Read(3, 0x2000, 4, &got)[3], 4) << "one operation only";

    sim_fault_arm("gsv", "nak 3", -1);
    errno = 0;
    EXPECT_EQ(Write(3, 0x2000, {9}), -1);
    EXPECT_EQ(errno, EIO);
    sim_fault_arm("gsv", "nak 3", 0);
    EXPECT_EQ(Write(3, 0x2000, {9}), 14);

    sim_fault_arm("gsv", "open gsv2", -1);
    EXPECT_LT(board_open("/dev/gsv2", O_RDWR), 0);
    EXPECT_EQ(gsv_model_open_count(2), 1);
    int fd = board_open("/dev/gsv0", O_RDWR);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(gsv_model_open_count(0), 2);
    board_close(fd);
    EXPECT_EQ(gsv_model_open_count(0), 1);
}

TEST_F(GsvModel, WorldReadsAndWritesChipRegisters) {
    EXPECT_EQ(sim_world_command("chip 4 wr 0x20 0x0C 0x9A").substr(0, 6), "ok seq");
    EXPECT_EQ(gsv_model_peek(4, 0x200C), 0x9A);
    gsv_model_poke(4, 0x200D, 0x07);
    EXPECT_EQ(sim_world_command("chip 4 rd 0x20 0x0C 2"), "20:0C=0x9A\n20:0D=0x07\nok\n");
    /* The world sets driven bits too: it plays the chip. */
    EXPECT_EQ(sim_world_command("chip 4 wr 0x02 0x9C 0x00").substr(0, 2), "ok");
    EXPECT_EQ(gsv_model_peek(4, 0x029C), 0x00);
    std::string dump = sim_world_command("chip 4 dump 0x20");
    EXPECT_NE(dump.find("20:00=00 00 00 00 00 00 00 00 00 00 00 00 9A 07 00 00\n"),
              std::string::npos)
        << dump;
    Select(4);
    Write(4, 0x2010, {0xEE});
    std::string log = sim_world_command("chip 4 log");
    EXPECT_NE(log.find("world wr 20:0C 9A"), std::string::npos) << log;
    EXPECT_NE(log.find("wr 20:10 EE"), std::string::npos) << log;

    std::string show = sim_world_command("gsv show");
    EXPECT_NE(show.find("gsv1.open=1"), std::string::npos) << show;
    EXPECT_NE(show.find("gsv1.selected=4"), std::string::npos) << show;
    EXPECT_NE(show.find("reset_lines=1111111"), std::string::npos) << show;
    EXPECT_NE(show.find("requests=1"), std::string::npos) << show;

    EXPECT_EQ(sim_world_command("chip 7 rd 0 0").substr(0, 3), "err");
    EXPECT_EQ(sim_world_command("chip 1 wr 0x20 0x0C 256").substr(0, 3), "err");
    EXPECT_EQ(sim_world_command("chip 1 frob").substr(0, 3), "err");
}

} // namespace
