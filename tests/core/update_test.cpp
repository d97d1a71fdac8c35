/*
 * The update container and the FPGA writer on the flash model: raw and
 * packed images in the flash with their sectors erased ahead, images that
 * are skipped, refused or shorter than a block, the unpacker's partial
 * records and refusals, failures that stop an image, the busy test, the
 * flash's fatal paths and the read-back into FPGA.bin.
 */
#include "core/flash.h"
#include "core/update.h"
#include "core/update_fpga.h"
#include "sim/mtd_model.h"
#include "sim/sim.h"
#include "tests/support/lzmat_pack.h"
#include "tests/support/sample_data.h"
#include "tests/support/sim_fixture.h"
#include "tests/support/update_container.h"

#include <string>
#include <vector>

namespace {

// Puts the flash model in strict mode for each test. Containers go in as 1024-byte blocks through
// Feed. The results are then read from three places: the updater's status and state, the bytes in
// the flash model and its log of erase and write events.
class UpdateTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        sim_world_command("flash strict on"); /* an unerased write fails the image */
    }
    /* The container's blocks as the command feeds them, from block 0. */
    void Feed(const std::vector<uint8_t> &container, uint8_t fill = 0) {
        // The reset comes first so that each call starts a new container at block 0, even when an
        // earlier container in the same test was refused. Status and flash contents can therefore
        // be compared after each Feed.
        Update_Reset();
        for (const auto &b : ContainerBlocks(container, fill)) Update_Feed(b.data(), 1024);
    }
    std::vector<uint8_t> Flash(uint32_t off, uint32_t n) { return mtd_model_contents(off, n); }
    /* Every write lands in sectors erased since the image began, erased in
     * order from offset 0, each once. */
    void ExpectErasedAhead(size_t since, uint32_t imageBytes) {
        // Two cursors replay the log: erasedEnd is the end of the area erased so far, written the
        // end of the data so far. Both start at 0, so the check fits an image that begins at flash
        // offset 0. The caller passes as since the log length before the image, or 0 when nothing
        // came before it.
        uint32_t erasedEnd = 0, written = 0;
        for (const MtdEvent &e : mtd_model_events(since)) {
            // An event that is not an erase is taken as a write.
            if (e.kind == 'e') {
                EXPECT_EQ(e.off, erasedEnd) << "sectors erased in order";
                erasedEnd += e.len;
                continue;
            }
            EXPECT_EQ(e.off, written) << "writes follow each other";
            // The end of the write is compared, not its start, so a write that crosses into a
            // sector not yet erased fails too.
            EXPECT_LE(e.off + e.len, erasedEnd) << "write at " << e.off << " before its erase";
            written = e.off + e.len;
        }
        EXPECT_EQ(written, imageBytes);
        // The image size rounded up to whole 4096-byte sectors: 900000 gives 220 sectors, or
        // 901120 bytes. An erase beyond the last needed sector fails here, just as a missing one
        // does.
        EXPECT_EQ(erasedEnd, (imageBytes + 4095) / 4096 * 4096);
        EXPECT_EQ(mtd_model_unerased_writes(), 0u);
    }
};

// Builds a container that holds one image. Several of these joined with Cat make a container of
// images lying back to back, with no padding between them.
std::vector<uint8_t> Image(uint8_t type, uint8_t devId, const std::vector<uint8_t> &payload) {
    std::vector<uint8_t> c;
    AppendImage(&c, type, devId, payload);
    return c;
}

// The first argument is taken by value, so the caller's vector stays unchanged and can be used
// again for another case.
std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Frames a body as one record of the packed stream: a two-byte length, low byte first, then the
// body. A four-byte body gets 04 00 in front. The length counts the body only, and a body above
// 65535 bytes would not fit it.
std::vector<uint8_t> Record(const std::vector<uint8_t> &body) {
    std::vector<uint8_t> r = {uint8_t(body.size()), uint8_t(body.size() >> 8)};
    return Cat(r, body);
}

} // namespace

TEST_F(UpdateTest, RawImageLandsAtOffsetZeroWithSectorsErasedAhead) {
    std::vector<uint8_t> image = SampleRandom(900000);
    Feed(Image(IMG_FPGA, 0, image));
    EXPECT_EQ(Update_GetStatus(), UPDATE_OK);
    EXPECT_EQ(Flash(0, 900000), image);
    // 220 sectors end at 901120, which leaves 1120 bytes after the image. They must still read as
    // erased, so the final short write may not be padded with other bytes.
    EXPECT_EQ(Flash(900000, 1120), std::vector<uint8_t>(1120, 0xFF))
        << "the rest of the last sector";
    ExpectErasedAhead(0, 900000);
    // Only the sum of 1100 events is compared here. The order of the two kinds and the bytes they
    // cover are checked by ExpectErasedAhead.
    EXPECT_EQ(mtd_model_events().size(), 220u + 880u) << "220 sectors, 880 writes";
    EXPECT_NE(Output().find("start fpga devId = 0\r\n"), std::string::npos);
}

TEST_F(UpdateTest, PackedImageIsUnpackedIntoTheFlash) {
    std::vector<uint8_t> image = SampleBitstream(300000);
    std::vector<uint8_t> packed = LzmatPack_Stream(image.data(), image.size());
    // The packed stream must be under 225000 bytes. Otherwise the sample hardly shrank and the
    // test would say little about unpacking, so it stops here.
    ASSERT_LT(packed.size(), image.size() * 3 / 4);
    // Device id 80 sends the payload through the unpacker, while id 0 in the test above writes it
    // as it comes.
    Feed(Image(IMG_FPGA, 80, packed));
    EXPECT_EQ(Update_GetStatus(), UPDATE_OK);
    EXPECT_EQ(Flash(0, 300000), image);
    // The size is that of the unpacked image, because erasing has to keep ahead of the unpacker's
    // output and not of the bytes fed in. For 300000 bytes this means 74 sectors.
    ExpectErasedAhead(0, 300000);
}

TEST_F(UpdateTest, ImagesFollowEachOtherWithoutAlignment) {
    /* A skipped image, a refused one, a short FPGA image (its payload fits
     * its first block) and, in the tail of the last block, another one. */
    std::vector<uint8_t> shortOne = SampleRandom(100, 1), tail = SampleRandom(50, 2);
    std::vector<uint8_t> c = Image(IMG_SKIP3, 0, SampleRandom(3000, 3));
    c = Cat(c, Image(IMG_SKIP4, 9, SampleRandom(10, 4)));
    c = Cat(c, Image(IMG_FPGA, 0, shortOne));
    Feed(c);
    EXPECT_EQ(Update_GetStatus(), UPDATE_OK) << "skipped images change nothing";
    EXPECT_EQ(Flash(0, 100), shortOne);
    // 100 + 3996 is one whole sector, so the check covers everything that was erased for the short
    // image.
    EXPECT_EQ(Flash(100, 3996), std::vector<uint8_t>(3996, 0xFF))
        << "a short image gets only its own bytes";

    // The refused image comes first and two writable ones follow. Each of these starts again at
    // flash offset 0, so the 50-byte tail ends up over the start of the 2000-byte image.
    c = Cat(Image(IMG_REFUSED, 3, SampleRandom(5000, 5)), Image(IMG_FPGA, 0, SampleRandom(2000)));
    c = Cat(c, Image(IMG_FPGA, 0, tail));
    Feed(c);
    EXPECT_NE(Output().find("no devId = 3\r\n"), std::string::npos);
    EXPECT_EQ(Update_GetStatus(), UPDATE_OK) << "the next image starts clean";
    EXPECT_EQ(Flash(0, 50), tail) << "an image in the last block's tail is written too";
    // After the last image the machine must be waiting for a header again, ready for whatever
    // follows.
    EXPECT_EQ(Update_GetState(), UPDATE_STATE_HEADER);
}

TEST_F(UpdateTest, UnknownDeviceOrIdentifierWritesNothing) {
    // The image type is a known one and only the device id has no writer, so the status must say
    // so and no sector may be erased.
    Feed(Image(IMG_FPGA, 7, SampleRandom(5000)));
    EXPECT_EQ(Update_GetStatus(), UPDATE_NO_WRITER);
    EXPECT_TRUE(mtd_model_events().empty());
    EXPECT_NE(Output().find("no devId = 7\r\n"), std::string::npos);
    /* A new container clears the status, even one that writes nothing. */
    Feed(Image(IMG_SKIP3, 0, SampleRandom(5000)));
    EXPECT_EQ(Update_GetStatus(), UPDATE_OK);
    // Unlike an unknown device, an unknown identifier is no error: the status stays at UPDATE_OK.
    // The event log is still empty from the start of the test, so the check below covers the
    // skipped image as well.
    Feed(Image(IMG_UNKNOWN, 0, SampleRandom(5000)));
    EXPECT_EQ(Update_GetStatus(), UPDATE_OK);
    EXPECT_TRUE(mtd_model_events().empty()) << "an unknown identifier makes nothing happen";
}

// Each case feeds a failing packed image followed by a raw one in the same container. It checks
// three phases: the failure is reported, the rest of that image is swallowed without touching the
// flash, and the next image clears the error and is written from offset 0.
TEST_F(UpdateTest, FailuresStopTheImageAndTheNextImageStartsAgain) {
    std::vector<uint8_t> data = SampleBitstream(20000);
    // The sample is packed in two parts, 10240 and 9760 bytes, so that a faulty record can be put
    // between them at a record boundary. Joined directly, good and after form the whole 20000-byte
    // image, which the two flash fault cases use.
    std::vector<uint8_t> good = LzmatPack_Stream(data.data(), 10240);
    std::vector<uint8_t> bad = {0x41, 0x80, 0x02, 0x01}; /* a distance before the output */
    std::vector<uint8_t> after = LzmatPack_Stream(data.data() + 10240, 9760);
    // A case either damages the stream, with fault null, or keeps the stream intact and names a
    // flash operation that fails once. In the damaged streams 01 04 announces 1025 bytes, one
    // above the limit, and 10 00 announces 16 bytes of which only three follow.
    struct Case {
        const char *what;
        std::vector<uint8_t> stream;
        const char *fault;
        const char *line;
    } cases[] = {
        {"a record that does not decode", Cat(Cat(good, Record(bad)), after), nullptr,
         "LZMAT: decode error 260"},
        {"a record longer than 1024", Cat(Cat(good, {0x01, 0x04}), std::vector<uint8_t>(1025, 7)),
         nullptr, "packed record of 1025 bytes refused"},
        {"a record of length 0", Cat(Cat(good, {0, 0}), after), nullptr, "buf[0-1]: 0x0, 0x0"},
        {"the stream ends inside a record", Cat(good, {0x10, 0x00, 1, 2, 3}), nullptr,
         "ends inside a record"},
        {"an erase fails", Cat(good, after), "erase", "a sector erase failed"},
        {"a write fails", Cat(good, after), "write", "a flash write failed"},
    };
    std::vector<uint8_t> next = SampleRandom(3000, 8);
    for (const Case &c : cases) {
        // Faults left from the case before must not reach this one, since both share the flash
        // model.
        sim_fault_clear_all();
        if (c.fault) sim_fault_arm("mtd", c.fault, 1);
        // The log grows over all cases, so its length is kept here to tell this case's events from
        // earlier ones.
        size_t before = mtd_model_events().size();
        Update_Reset();
        std::vector<std::vector<uint8_t>> blocks =
            ContainerBlocks(Cat(Image(IMG_FPGA, 80, c.stream), Image(IMG_FPGA, 0, next)));
        size_t i = 0;
        // Feeding pauses at the first block that changes the status. The status has to be looked
        // at here, because the next image will clear it.
        while (Update_GetStatus() == UPDATE_OK && i < blocks.size())
            Update_Feed(blocks[i++].data(), 1024);
        EXPECT_EQ(Update_GetStatus(), UPDATE_WRITE_ERROR) << c.what;
        EXPECT_NE(Output().find(c.line), std::string::npos) << c.what;
        size_t stopped = mtd_model_events().size();
        // The failed image still has to be consumed to its end, or the header of the next image
        // would not be found. While the state stays at UPDATE_STATE_FPGA these blocks may add no
        // flash event.
        for (; i < blocks.size() && Update_GetState() == UPDATE_STATE_FPGA; i++)
            Update_Feed(blocks[i].data(), 1024);
        EXPECT_EQ(mtd_model_events().size(), stopped) << c.what << ": nothing more is written";
        // The damaged streams begin with good records, which must have reached the flash. With a
        // flash fault the very first operation may be the one that fails, so nothing is demanded
        // there.
        if (!c.fault) {
            EXPECT_GT(stopped, before) << c.what << ": the records before it landed";
        }
        for (; i < blocks.size(); i++) Update_Feed(blocks[i].data(), 1024);
        EXPECT_EQ(Update_GetStatus(), UPDATE_OK) << c.what << ": the next image starts clean";
        EXPECT_EQ(Flash(0, 3000), next) << c.what;
    }
}

TEST_F(UpdateTest, UnpackerHoldsRecordsThatCrossPieces) {
    std::vector<uint8_t> data = Cat(SampleText(5000), SampleRandom(3000));
    std::vector<uint8_t> stream = LzmatPack_Stream(data.data(), data.size());
    // The sink is a plain function pointer, and a lambda converts to one only if it captures
    // nothing. The output is therefore collected in a static vector, which is cleared for each
    // piece size.
    static std::vector<uint8_t> s_out;
    auto sink = [](const uint8_t *d, uint32_t n) { s_out.insert(s_out.end(), d, d + n); };
    // Size 1 splits the two length bytes, 2 and 3 part the length from the body or cut soon after
    // it, and 1000 drifts against the record boundaries. 1026 is a length plus a full 1024-byte
    // body, and the last size gives the whole stream at once.
    for (size_t piece :
         {size_t(1), size_t(2), size_t(3), size_t(1000), size_t(1026), stream.size()}) {
        s_out.clear();
        Update_SetUnpackSink(sink);
        for (size_t at = 0; at < stream.size(); at += piece) {
            int r = Update_UnpackStream(stream.data() + at,
                                        uint32_t(std::min(piece, stream.size() - at)));
            // A positive result only says that a record is still incomplete, which is normal
            // between pieces. Just the negative results are refusals.
            ASSERT_GE(r, 0) << "piece " << piece << " at " << at;
        }
        EXPECT_EQ(s_out, data) << "pieces of " << piece;
    }
    /* What each kind of partial record returns. */
    std::vector<uint8_t> rec = Record(SampleRandom(1024, 9));
    Update_SetUnpackSink(sink);
    // The record is 1026 bytes long and is handed over as 1 + 1 + 1022 + 2. After the third piece
    // two body bytes are still missing, so the result is 2 again, and the last piece completes the
    // record and gives 0.
    EXPECT_EQ(Update_UnpackStream(rec.data(), 1), 4) << "a lone length byte";
    EXPECT_EQ(Update_UnpackStream(rec.data() + 1, 1), 2) << "the length completed, no data";
    EXPECT_EQ(Update_UnpackStream(rec.data() + 2, 1022), 2);
    EXPECT_EQ(Update_UnpackStream(rec.data() + 1024, 2), 0);
    // Here the length is complete within the piece, but only 98 of the 1024 body bytes follow.
    // This start of a record returns 1, not the 2 of a record that was already being held.
    EXPECT_EQ(Update_UnpackStream(rec.data(), 100), 1) << "a record longer than the data";
}

TEST_F(UpdateTest, UnpackerRefusals) {
    auto sink = [](const uint8_t *, uint32_t) {};
    std::vector<uint8_t> bad = Record({0x41, 0x80, 0x02, 0x01});
    // The result of the last piece alone is compared. A zero length and a failed decode have one
    // code for a record met whole and another for one completed from held bytes, while an overlong
    // record gives -6 both ways.
    struct Case {
        const char *what;
        std::vector<std::vector<uint8_t>> pieces;
        int last;
    } cases[] = {
        {"length 0", {{0x00, 0x00, 0x41}}, -3},
        {"length 0, held", {{0x00}, {0x00, 0x41}}, -2},
        {"longer than 1024", {{0x01, 0x04, 1, 2}}, -6},
        {"longer than 1024, held", {{0xFF}, {0xFF, 1, 2}}, -6},
        {"does not decode", {bad}, -4},
        {"does not decode, held", {{bad[0], bad[1], bad[2]}, {bad[3], bad[4], bad[5]}}, -5},
    };
    for (const Case &c : cases) {
        Update_SetUnpackSink(sink);
        int r = 0;
        for (const auto &p : c.pieces) r = Update_UnpackStream(p.data(), uint32_t(p.size()));
        EXPECT_EQ(r, c.last) << c.what;
    }
}

TEST_F(UpdateTest, BusyOnlyAfterTheMachineRanAndFor10Seconds) {
    // At half a second the clock is less than 10 seconds from zero. A last-run time that is still
    // zero must not be mistaken for a recent run.
    sim_set_tick_ms(500); /* a start near the epoch */
    EXPECT_EQ(Update_IsBusy(), 0) << "no update has run";
    Update_Reset();
    // A block of zeros carries no image, yet feeding it counts as the machine having run and makes
    // the updater busy.
    std::vector<uint8_t> b(1024, 0);
    Update_Feed(b.data(), 1024);
    EXPECT_EQ(Update_IsBusy(), 1);
    // The first step stops at 9.999 seconds and the second passes to 10.001, so the limit is
    // tested from both sides without relying on the exact 10-second tick.
    sim_advance_us(9999000);
    EXPECT_EQ(Update_IsBusy(), 1);
    sim_advance_us(2000);
    EXPECT_EQ(Update_IsBusy(), 0);
}

TEST_F(UpdateTest, ReadBackCopiesTheWholeFlashIntoAFile) {
    std::vector<uint8_t> image = SampleRandom(9000);
    Feed(Image(IMG_FPGA, 0, image));
    FPGA_ReadBackFile();
    EXPECT_EQ(Update_GetStatus(), 0);
    std::string file = ReadBoardFile("/usr/sddata/FPGA.bin");
    // The file has the size of the whole flash, 8 MiB, however short the image was. The size is
    // asserted first because the comparisons below depend on it.
    ASSERT_EQ(file.size(), 0x800000u);
    EXPECT_EQ(file.compare(0, 9000, std::string(image.begin(), image.end())), 0);
    EXPECT_EQ(file.find_first_not_of('\xFF', 9000), std::string::npos);
    std::string out = Output();
    EXPECT_NE(out.find("FPGA_ReadBackFile start\r"), std::string::npos);
    EXPECT_NE(out.find("FPGA_ReadBackFile finish\r"), std::string::npos);
}

TEST_F(UpdateTest, ReadBackLeavesTheFileResultInTheStatus) {
    // Writing a file below FPGA.bin turns that name into a directory, so the read-back cannot open
    // it as a file.
    ASSERT_TRUE(sim_file_write("/usr/sddata/FPGA.bin/x", "")); /* a directory in the way */
    FPGA_ReadBackFile();
    // The read-back stores its file result in the same status the updater uses, so this 4 is the
    // number in the printed line and not an update result.
    EXPECT_EQ(Update_GetStatus(), 4);
    EXPECT_NE(Output().find("Open File Error = 4\r\n"), std::string::npos);
}

TEST_F(UpdateTest, FlashWritesReportShortAndFailedTransfers) {
    Update_OpenFlash();
    uint8_t b[64] = {};
    // Each fault is armed for one transfer. The third write must succeed, which shows that a
    // failure does not leave the flash unusable.
    sim_fault_arm("mtd", "short", 1);
    EXPECT_EQ(Flash_Write(b, 0, 64), -1);
    sim_fault_arm("mtd", "write", 1);
    EXPECT_EQ(Flash_Write(b, 0, 64), -1);
    EXPECT_EQ(Flash_Write(b, 0, 64), 0);
    sim_fault_arm("mtd", "erase", 1);
    // Offset 5000 is not aligned. The erase covers the sector from 4096 to 8191, and the event
    // logged last must start there.
    EXPECT_EQ(Flash_Erase(5000), -1);
    EXPECT_EQ(Flash_Erase(5000), 0);
    EXPECT_EQ(mtd_model_events().back().off, 4096u) << "the sector that holds the offset";
}

using UpdateDeathTest = UpdateTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has this second name.
TEST_F(UpdateDeathTest, FlashThatCannotBeOpenedOrReadEndsTheProgram) {
    // In this style the child process starts the test program anew instead of going on from a bare
    // fork, which matters when threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Flash_Open(), ::testing::ExitedWithCode(1),
                "While trying to open /dev/mtd0 for read/write access: No such file or directory");
    uint8_t b[16];
    // Opening the flash and arming the fault stand inside the statement because it runs in the
    // child process. What it changes there does not reach the parent, so the next check starts
    // from an unopened flash again.
    EXPECT_EXIT(
        {
            Update_OpenFlash();
            sim_fault_arm("mtd", "short", 1);
            Flash_Read(b, 0, 16);
        },
        ::testing::ExitedWithCode(1),
        "Short read size returned while reading from /etc/vexaulm.bin");
    EXPECT_EXIT(
        {
            Update_OpenFlash();
            sim_fault_arm("mtd", "seek", 1);
            Flash_Read(b, 0, 16);
        },
        ::testing::ExitedWithCode(1), "While seeking to start of /etc/vexaulm.bin");
}

// The order of the cases matters: the first two need a flash that was never opened, and the third
// fails to open it. From the short read on, the loop opens the flash before the operation.
TEST_F(UpdateTest, TheTryFormsPrintTheSameLinesAndGoOn) {
    uint8_t b[16] = {};
    struct Case {
        const char *what, *fault;
        int (*op)(uint8_t *);
        const char *line;
    } cases[] = {
        {"read before any open", nullptr, [](uint8_t *p) { return Flash_TryRead(p, 0, 16); },
         "/dev/mtd0 is not open"},
        {"erase before any open", nullptr, [](uint8_t *) { return Flash_TryErase(0); },
         "/dev/mtd0 is not open"},
        {"no node", "open", [](uint8_t *) { return Flash_TryOpen(); },
         "While trying to open /dev/mtd0 for read/write access: No such file or directory"},
        {"short read", "short", [](uint8_t *p) { return Flash_TryRead(p, 0, 16); },
         "Short read size returned while reading from /etc/vexaulm.bin"},
        {"failed seek", "seek", [](uint8_t *p) { return Flash_TryRead(p, 0, 16); },
         "While seeking to start of /etc/vexaulm.bin"},
        {"failed write", "write", [](uint8_t *p) { return Flash_TryWrite(p, 0, 16); },
         "While writing data failed"},
        {"seek before a write", "seek", [](uint8_t *p) { return Flash_TryWrite(p, 0, 16); },
         "While seeking to start of /etc/vexaulm.bin"},
    };
    for (const Case &c : cases) {
        // The open fault is left out because that case performs the open itself. A case without a
        // fault expects a closed flash, so it must not open one either.
        if (c.fault && std::string(c.fault) != "open" && !Flash_IsOpen()) Update_OpenFlash();
        if (c.fault) sim_fault_arm("mtd", c.fault, 1);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.op(b), -1) << c.what;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find(c.line), std::string::npos)
            << c.what;
        // Arming with a count of 0 switches the fault off, so that one the operation did not use
        // up cannot hit the next case or the final read.
        if (c.fault) sim_fault_arm("mtd", c.fault, 0);
    }
    EXPECT_EQ(Flash_TryRead(b, 0, 16), 0) << "and the next read works";
}
