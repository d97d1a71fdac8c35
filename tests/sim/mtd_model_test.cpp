/*
 * The configuration flash model: the node after insmod, NOR erase and
 * program rules, the end of the device, the access lines, faults, the image
 * file and the world noun.
 */
#include "board/board.h"
#include "sim/mtd_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <cerrno>
#include <fcntl.h>
#include <mtd/mtd-user.h>
#include <sys/ioctl.h>
#include <string>
#include <vector>

namespace {

// The helpers seek before each transfer, so a test names absolute flash offsets and does not
// depend on where the last operation left the descriptor. They hand back results and errno
// unchecked where a test wants to provoke a failure.
class MtdModelTest : public SimTest {
  protected:
    /* The flash loaded and handed to the processor, as the update does. */
    int OpenFlash() {
        // Both access lines must be low before the processor sees the real contents: with either
        // one high, reads give 0xFF and writes are dropped. The node exists only after insmod, so
        // the open comes last. The checks are EXPECT because ASSERT cannot be used in a function
        // that returns a value; after a failure the test goes on with a negative descriptor.
        EXPECT_EQ(board_system("echo 0 > /sys/class/gpio/gpio106/value"), 0);
        EXPECT_EQ(board_system("echo 0 > /sys/class/gpio/gpio154/value"), 0);
        EXPECT_EQ(board_system("insmod /system/lib/modules/m25p80.ko"), 0);
        int fd = board_open("/dev/mtd0", O_RDWR | O_SYNC);
        EXPECT_GE(fd, 0);
        return fd;
    }
    int Erase(int fd, uint32_t start, uint32_t length) {
        erase_info_user e = {start, length};
        return board_ioctl(fd, MEMERASE, &e);
    }
    ssize_t WriteAt(int fd, uint32_t off, const std::vector<uint8_t> &data) {
        // -2 keeps a failed seek apart from the -1 of a refused write, so a test that expects a
        // refusal cannot pass because of the seek.
        if (board_lseek(fd, off, SEEK_SET) != off_t(off)) return -2;
        return board_write(fd, data.data(), data.size());
    }
    std::vector<uint8_t> ReadAt(int fd, uint32_t off, size_t n) {
        std::vector<uint8_t> v(n);
        EXPECT_EQ(board_lseek(fd, off, SEEK_SET), off_t(off));
        ssize_t got = board_read(fd, v.data(), n);
        // An error or the end of the device gives an empty vector, so a comparison fails on the
        // length and never on leftover zeros.
        v.resize(got > 0 ? size_t(got) : 0);
        return v;
    }
};

TEST_F(MtdModelTest, AppearsAfterTheModuleWithItsGeometry) {
    EXPECT_LT(board_open("/dev/mtd0", O_RDWR), 0);
    EXPECT_EQ(errno, ENOENT);
    int fd = OpenFlash();
    mtd_info_user info = {};
    ASSERT_EQ(board_ioctl(fd, MEMGETINFO, &info), 0);
    EXPECT_EQ(info.type, MTD_NORFLASH);
    EXPECT_EQ(info.size, 0x800000u);
    EXPECT_EQ(info.erasesize, 4096u);
    // 0x7FF000 + 4096 is 0x800000, so this is the last sector, and reading it in full also proves
    // the reported size.
    EXPECT_EQ(ReadAt(fd, 0x7FF000, 4096), std::vector<uint8_t>(4096, 0xFF))
        << "new flash is erased";
    EXPECT_NE(sim_world_command("flash info").find("opens=1\n"), std::string::npos);
    board_close(fd);
    EXPECT_NE(sim_world_command("flash info").find("opens=0\n"), std::string::npos);
}

TEST_F(MtdModelTest, EraseTakesWholeSectorsInsideTheFlash) {
    int fd = OpenFlash();
    // The start and the length must both be multiples of 4096, the length must not be zero, and
    // the range must end by 0x800000. In the last row the 32-bit sum 0xFFFFF000 + 0x2000 wraps to
    // 0x1000, so a bounds check on that sum alone would let it through.
    struct {
        uint32_t start, length;
        int result;
    } cases[] = {
        {0, 4096, 0},         {0x7FF000, 4096, 0},  {8192, 3 * 4096, 0},
        {100, 4096, -1},      {4096, 100, -1},      {4096, 0, -1},
        {0x800000, 4096, -1}, {0x7FF000, 8192, -1}, {0xFFFFF000, 8192, -1},
    };
    for (auto &c : cases) {
        errno = 0;
        EXPECT_EQ(Erase(fd, c.start, c.length), c.result) << c.start << "+" << c.length;
        if (c.result) {
            EXPECT_EQ(errno, EINVAL) << c.start << "+" << c.length;
        }
    }
    // Refused erases leave no event, so three remain, and the third is the 8192 row, logged as one
    // event although it spans three sectors.
    std::vector<MtdEvent> ev = mtd_model_events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[2].kind, 'e');
    EXPECT_EQ(ev[2].off, 8192u);
    EXPECT_EQ(ev[2].len, 3 * 4096u);
    board_close(fd);
}

TEST_F(MtdModelTest, WritesOnlyClearBitsAndUnerasedWritesAreCaught) {
    int fd = OpenFlash();
    // Programming needs no alignment: 5000 lies inside the sector 4096 to 8191, and the byte after
    // the two written stays 0xFF.
    EXPECT_EQ(WriteAt(fd, 5000, {0x0F, 0x3C}), 2);
    EXPECT_EQ(ReadAt(fd, 5000, 3), (std::vector<uint8_t>{0x0F, 0x3C, 0xFF}));
    EXPECT_EQ(mtd_model_unerased_writes(), 0u);
    /* 0xF0 over 0x0F needs four bits raised: programmed as AND, counted. */
    EXPECT_EQ(WriteAt(fd, 5000, {0xF0}), 1);
    // 0x0F AND 0xF0 is 0x00, so the write reports success while the byte holds neither value.
    EXPECT_EQ(ReadAt(fd, 5000, 1), std::vector<uint8_t>{0x00});
    EXPECT_EQ(mtd_model_unerased_writes(), 1u);
    /* Strict mode refuses it and leaves the flash alone. */
    EXPECT_NE(sim_world_command("flash strict on").find("ok"), std::string::npos);
    errno = 0;
    // 0xC3 over the stored 0x3C would have to raise four bits. The refused write is still counted,
    // which takes the counter to 2.
    EXPECT_EQ(WriteAt(fd, 5001, {0xC3}), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(ReadAt(fd, 5001, 1), std::vector<uint8_t>{0x3C});
    EXPECT_EQ(mtd_model_unerased_writes(), 2u);
    // 0x0C has no bit that 0x3C lacks, so strict mode, still on, lets it pass.
    EXPECT_EQ(WriteAt(fd, 5001, {0x0C}), 1) << "clearing bits needs no erase";
    /* An erase makes the sector writable again. */
    ASSERT_EQ(Erase(fd, 4096, 4096), 0);
    // The same 0xF0 that was merged into 0x00 earlier is now stored whole, even in strict mode;
    // the neighbour at 5001 is back to 0xFF because the erase took the entire sector.
    EXPECT_EQ(WriteAt(fd, 5000, {0xF0}), 1);
    EXPECT_EQ(ReadAt(fd, 5000, 2), (std::vector<uint8_t>{0xF0, 0xFF}));
    board_close(fd);
}

TEST_F(MtdModelTest, TheEndOfTheDevice) {
    int fd = OpenFlash();
    errno = 0;
    EXPECT_EQ(board_lseek(fd, 0x800001, SEEK_SET), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(board_lseek(fd, -1, SEEK_SET), -1);
    // The position may equal the size but not pass it. There a read returns 0, the usual end of
    // file, while a write fails with ENOSPC.
    EXPECT_EQ(board_lseek(fd, 0, SEEK_END), 0x800000);
    uint8_t b[4] = {0, 0, 0, 0};
    EXPECT_EQ(board_read(fd, b, 4), 0);
    errno = 0;
    EXPECT_EQ(board_write(fd, b, 4), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(board_lseek(fd, -2, SEEK_END), 0x7FFFFE);
    // Two bytes remain from 0x7FFFFE, so two of the four are taken. That leaves the position at
    // the end, hence the seek back before the read.
    EXPECT_EQ(board_write(fd, b, 4), 2) << "a write is cut at the end";
    EXPECT_EQ(board_lseek(fd, 0x7FFFFE, SEEK_SET), 0x7FFFFE);
    EXPECT_EQ(board_read(fd, b, 4), 2);
    board_close(fd);
}

TEST_F(MtdModelTest, TheFpgaHoldsTheFlashWhileAnAccessLineIsHigh) {
    int fd = OpenFlash();
    ASSERT_EQ(WriteAt(fd, 0, {1, 2, 3}), 3);
    // Each line is raised on its own with the other low, which shows that one high line is enough
    // to take the flash away.
    for (const char *line : {"106", "154"}) {
        std::string on = std::string("echo 1 > /sys/class/gpio/gpio") + line + "/value";
        std::string off = std::string("echo 0 > /sys/class/gpio/gpio") + line + "/value";
        ASSERT_EQ(board_system(on.c_str()), 0);
        EXPECT_EQ(ReadAt(fd, 0, 3), std::vector<uint8_t>(3, 0xFF)) << line;
        EXPECT_EQ(WriteAt(fd, 0, {0, 0, 0}), 3) << "dropped, not refused";
        // The erase reports success too, yet the bytes 1, 2, 3 are back once the line drops, so a
        // caller cannot tell from return values that the flash was out of reach.
        EXPECT_EQ(Erase(fd, 0, 4096), 0);
        EXPECT_NE(sim_world_command("flash info").find("owner=fpga"), std::string::npos);
        ASSERT_EQ(board_system(off.c_str()), 0);
        EXPECT_EQ(ReadAt(fd, 0, 3), (std::vector<uint8_t>{1, 2, 3})) << line;
    }
    EXPECT_EQ(mtd_model_events().size(), 1u) << "only the processor's write counts";
    board_close(fd);
}

TEST_F(MtdModelTest, FaultsFailOneOperationEach) {
    int fd = OpenFlash();
    uint8_t buf[64] = {};
    // The last argument is how many operations the fault hits. After one failed erase the same
    // call succeeds, with nothing to disarm.
    sim_fault_arm("mtd", "open", 1);
    EXPECT_LT(board_open("/dev/mtd0", O_RDWR), 0);
    EXPECT_EQ(errno, ENOENT);
    sim_fault_arm("mtd", "erase", 1);
    EXPECT_EQ(Erase(fd, 0, 4096), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(Erase(fd, 0, 4096), 0);
    sim_fault_arm("mtd", "write", 1);
    EXPECT_EQ(board_write(fd, buf, 64), -1);
    EXPECT_EQ(errno, EIO);
    sim_fault_arm("mtd", "read", 1);
    EXPECT_EQ(board_read(fd, buf, 64), -1);
    EXPECT_EQ(errno, EIO);
    // A short transfer moves half, 32 of 64 bytes. The count of 2 is shared between directions:
    // the write uses one and the read the other.
    sim_fault_arm("mtd", "short", 2);
    EXPECT_EQ(board_write(fd, buf, 64), 32);
    EXPECT_EQ(board_read(fd, buf, 64), 32);
    sim_fault_arm("mtd", "seek", 1);
    EXPECT_EQ(board_lseek(fd, 0, SEEK_SET), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(board_lseek(fd, 0, SEEK_SET), 0);
    board_close(fd);
}

TEST_F(MtdModelTest, ContentsLiveInTheBoardImage) {
    /* A board whose image was written before: the flash starts from it. */
    std::string img(0x800000, '\xFF');
    // 4096 is the first byte of the second sector, away from the later write at 100, so finding it
    // again at the end shows that the write left the rest of the image alone.
    img[4096] = 'M';
    ASSERT_TRUE(sim_file_write("/.board/mtd0.img", img));
    int fd = OpenFlash();
    EXPECT_EQ(ReadAt(fd, 4096, 1), std::vector<uint8_t>{'M'});
    ASSERT_EQ(WriteAt(fd, 100, {'a', 'b'}), 2);
    board_close(fd);
    std::string now = ReadBoardFile("/.board/mtd0.img");
    ASSERT_EQ(now.size(), 0x800000u);
    EXPECT_EQ(now.substr(100, 2), "ab");
    EXPECT_EQ(now[4096], 'M');
    /* CRC-32 (IEEE) of the two bytes. */
    EXPECT_NE(sim_world_command("flash crc 100 2").find("crc=0x9e83486d\n"), std::string::npos)
        << sim_world_command("flash crc 100 2");
    // The read at 4096 left no event, so the write is number 0 and next=1 gives the number after
    // it.
    std::string ev = sim_world_command("flash events");
    EXPECT_NE(ev.find("event=0 write 100 2\nnext=1\n"), std::string::npos) << ev;
    // 0x7FFFFF + 2 passes the end by one byte, and the range is refused, not shortened.
    EXPECT_NE(sim_world_command("flash crc 0x7FFFFF 2").find("err"), std::string::npos);
}

} // namespace
