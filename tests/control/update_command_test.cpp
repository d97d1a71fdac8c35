/*
 * Command 154 over the control channels: its queries, block reception
 * (sums, short payloads, repeated, late and skipped blocks, the order of
 * answer and write), the panel controller's image through the panel model,
 * and the update's hold on the other channels and on the main loop.
 */
#include "app/startup.h"
#include "control/update_command.h"
#include "control/update_panel.h"
#include "core/sys.h"
#include "core/update.h"
#include "sim/mtd_model.h"
#include "sim/sim.h"
#include "tests/control/panel_line.h"
#include "tests/support/lzmat_pack.h"
#include "tests/support/sample_data.h"
#include "tests/support/update_container.h"

#include <string>
#include <vector>

using Frames = std::vector<std::string>;

namespace {

// Drives command 154 as the update tool does: a container is cut into blocks, each goes out as one
// request, and its ACK or NAK is compared with what reached the flash or panel model. The blocks
// of a container depend on each other, because the receiver keeps the number of the next block it
// wants; block 0 starts a container over. Tests that leave a container unfinished rely on the
// update still being open.
class UpdateCommandTest : public PanelControlTest {
  protected:
    void SetUp() override {
        PanelControlTest::SetUp();
        UpdatePanel_Install(); /* as start-up does */
    }
    // The block number's low byte doubles as the sequence byte, so an answer can be matched to its
    // block. A sumDelta other than 0 spoils the payload's sum.
    Frames SendBlock(uint16_t n, const std::vector<uint8_t> &block, int sumDelta = 0) {
        return Ask(BlockRequest(n, block, uint8_t(n), sumDelta));
    }
    // The block number comes back low byte first: block 258 would give 2, 1.
    std::string Ack(uint16_t n) {
        return Answer(0, uint8_t(n), 154, 160, 0, uint8_t(n), uint8_t(n >> 8));
    }
    std::string NakOf(uint16_t n) { return Nak(0, uint8_t(n), 154); }
    /* Sends every block in order; the answers, one per block. */
    Frames SendAll(const std::vector<std::vector<uint8_t>> &blocks) {
        // Callers index the result by block number, which holds only while each block gets exactly
        // one answer; hence the check in the loop.
        Frames all;
        for (size_t n = 0; n < blocks.size(); n++) {
            Frames a = SendBlock(uint16_t(n), blocks[n]);
            EXPECT_EQ(a.size(), 1u) << "block " << n;
            all.insert(all.end(), a.begin(), a.end());
        }
        return all;
    }
};

std::vector<uint8_t> Container(uint8_t type, uint8_t devId, const std::vector<uint8_t> &payload) {
    std::vector<uint8_t> c;
    AppendImage(&c, type, devId, payload);
    return c;
}

} // namespace

// The panel's version 0x0203 comes back low byte first, as 3, 2, while the device's own 2, 29 is
// given for b4 0 and 20. Sub-command 168 gets no answer at all, unlike the unknown 200, which is
// refused.
TEST_F(UpdateCommandTest, QueriesOfTheUpdateTool) {
    World("panel set version 0x0203");
    struct Case {
        std::string request;
        Frames answers;
    } cases[] = {
        {Request(0, 1, 154, 16, 5, 6, 7), {Answer(0, 1, 154, 16, 0, 0, 0)}},
        {Request(0, 2, 154, 32, 5, 6, 7), {Answer(0, 2, 154, 32, 5, 6, 7)}},
        {Request(0, 3, 154, 161, 5, 6, 7), {Answer(0, 3, 154, 161, 5, 4, 0)}},
        {Request(0, 4, 154, 163, 9), {Answer(0, 4, 154, 163, 9, 4, 0)}},
        {Request(0, 5, 154, 169, 1), {Answer(0, 5, 154, 169, 1, 4, 0)}},
        {Request(0, 6, 154, 168), {}},
        {Request(0, 7, 154, 177, 0), {Answer(0, 7, 154, 177, 0, 2, 29)}},
        {Request(0, 8, 154, 177, 20, 9, 9), {Answer(0, 8, 154, 177, 20, 2, 29)}},
        {Request(0, 9, 154, 177, 1), {Answer(0, 9, 154, 177, 1, 3, 2)}},
        {Request(0, 10, 154, 177, 7, 0x12, 0x34), {Answer(0, 10, 154, 177, 7, 0x12, 0x34)}},
        {Request(0, 11, 154, 179, 3), {Answer(0, 11, 154, 179, 3, 1, 3)}},
        {Request(0, 12, 154, 200), {Nak(0, 12, 154)}},
    };
    for (const Case &c : cases) EXPECT_EQ(Ask(c.request), c.answers) << c.request;
    EXPECT_NE(NewOutput().find("input vesion = 0x203\r\n"), std::string::npos);
    World("panel mode silent");
    EXPECT_EQ(Ask(Request(0, 13, 154, 177, 1)), Frames{Answer(0, 13, 154, 177, 1, 0, 0)})
        << "a panel that does not answer reads as 0";
}

TEST_F(UpdateCommandTest, BlocksLandOnceEachAndInOrder) {
    // With the 128-byte header the container has 7128 bytes, so 7 blocks, the last one partly
    // filled.
    std::vector<uint8_t> image = SampleRandom(7000);
    auto blocks = ContainerBlocks(Container(IMG_FPGA, 0, image));
    ASSERT_EQ(blocks.size(), 7u);
    // A refused block leaves the expected number as it was: block 3 is refused here while 2 is
    // missing, and taken once 2 has arrived.
    EXPECT_EQ(SendBlock(2, blocks[2]), Frames{NakOf(2)}) << "no container started";
    EXPECT_EQ(SendBlock(0, blocks[0]), Frames{Ack(0)});
    EXPECT_EQ(SendBlock(1, blocks[1]), Frames{Ack(1)});
    EXPECT_EQ(SendBlock(1, blocks[1]), Frames{Ack(1)}) << "repeated: answered";
    EXPECT_EQ(SendBlock(3, blocks[3]), Frames{NakOf(3)}) << "block 2 is missing";
    EXPECT_EQ(SendBlock(2, blocks[2]), Frames{Ack(2)});
    EXPECT_EQ(SendBlock(0 + 1, blocks[1]), Frames{Ack(1)}) << "late: answered";
    EXPECT_EQ(SendBlock(3, blocks[3]), Frames{Ack(3)});
    // The sum of this payload is right, so only its number, 2 when 4 is next, keeps it out of the
    // flash. The ACK lets a sender that missed the first answer go on.
    std::vector<uint8_t> garbage(1024, 0x5A);
    EXPECT_EQ(SendBlock(2, garbage), Frames{Ack(2)}) << "a late datagram is not fed";
    for (uint16_t n = 4; n < 7; n++) EXPECT_EQ(SendBlock(n, blocks[n]), Frames{Ack(n)});
    // The image starts at offset 0, so the container's header is not written, and the garbage
    // would show here.
    EXPECT_EQ(mtd_model_contents(0, 7000), image);
    EXPECT_NE(NewOutput().find("update block 3 refused: block 2 is next\r\n"), std::string::npos);
}

// Both refusals happen before the payload is used: no flash event may exist, and block 0 must
// still be the next one expected.
TEST_F(UpdateCommandTest, PayloadsWithAWrongSumOrMissingBytesAreRefused) {
    auto blocks = ContainerBlocks(Container(IMG_FPGA, 0, SampleRandom(3000)));
    EXPECT_EQ(SendBlock(0, blocks[0], 1), Frames{NakOf(0)});
    EXPECT_NE(NewOutput().find("<F:receive  0 data from pc fail>"), std::string::npos);
    std::string req = BlockRequest(0, blocks[0]);
    // The request is cut after its 19-character command and 500 payload bytes. The NAK carries
    // sequence 1, which BlockRequest uses when none is given.
    EXPECT_EQ(Ask(req.substr(0, 19 + 500)), Frames{Nak(0, 1, 154)});
    EXPECT_NE(NewOutput().find("<F:receive  500 data from pc fail>"), std::string::npos);
    EXPECT_TRUE(mtd_model_events().empty());
    EXPECT_EQ(SendBlock(0, blocks[0]), Frames{Ack(0)}) << "sent again, it is taken";
}

TEST_F(UpdateCommandTest, BlocksAreAnsweredBeforeTheirWriteUpToTheImagesLastBlock) {
    /* A record that does not decode in block 2 is heard at block 3; one in
     * the image's last block at once, as that block is answered after its
     * write. */
    std::vector<uint8_t> data = SampleRandom(20000);
    const std::vector<uint8_t> bad = {4, 0, 0x41, 0x80, 0x02, 0x01};
    for (size_t where : {size_t(2), size_t(6)}) {
        std::vector<uint8_t> stream;
        size_t at = 0;
        // Adds records of 700 source bytes until header and stream reach the start of the given
        // block. For block 2 that is container byte 2048, so the bad record put in next falls in
        // block 2.
        auto recordsUpTo = [&](size_t block) {
            while (128 + stream.size() < block * 1024) {
                LzmatPack_AppendRecords(&stream, data.data() + at, 700);
                at += 700;
            }
        };
        recordsUpTo(where);
        stream.insert(stream.end(), bad.begin(), bad.end());
        // Fills up to block 6 when the bad record is in block 2; when it is in block 6 this adds
        // nothing, and the bad record ends the image.
        recordsUpTo(6);
        auto blocks = ContainerBlocks(Container(IMG_FPGA, 80, stream));
        ASSERT_EQ(blocks.size(), 7u);
        Frames a = SendAll(blocks);
        for (size_t n = 0; n < 7; n++) {
            // With the bad record in block 2, blocks 0 to 2 are acknowledged and 3 to 6 refused.
            // With it in block 6, blocks 0 to 5 are acknowledged and 6 is refused itself.
            bool ack = n < where || (n == where && where < 6);
            EXPECT_EQ(a[n], ack ? Ack(uint16_t(n)) : NakOf(uint16_t(n))) << where << ": " << n;
        }
    }
}

// The device is judged from the header in block 0, and the refusal sticks for the rest of the
// container.
TEST_F(UpdateCommandTest, AnUnknownFpgaDeviceIsRefusedFromBlockZeroOn) {
    auto blocks = ContainerBlocks(Container(IMG_FPGA, 7, SampleRandom(5000)));
    Frames a = SendAll(blocks);
    for (size_t n = 0; n < a.size(); n++) EXPECT_EQ(a[n], NakOf(uint16_t(n))) << n;
    /* The next container starts over. */
    blocks = ContainerBlocks(Container(IMG_SKIP3, 0, SampleRandom(5000)));
    EXPECT_EQ(SendBlock(0, blocks[0]), Frames{Ack(0)});
}

TEST_F(UpdateCommandTest, PanelImageGoesToTheControllerBlockByBlock) {
    // 3000 bytes are 896 beside the header, then 1024, 1024 and 56. The controller gets whole
    // blocks, hence 4 x 1024 = 4096 bytes.
    std::vector<uint8_t> payload = SampleRandom(3000);
    Frames a = SendAll(ContainerBlocks(Container(IMG_PANEL, 1, payload)));
    for (size_t n = 0; n < a.size(); n++) EXPECT_EQ(a[n], Ack(uint16_t(n))) << n;
    std::string img = World("panel image");
    EXPECT_NE(img.find("update_mode=1\nblocks=4\nbytes=4096\nbad_blocks=0\n"), std::string::npos)
        << "header and 896 bytes, 1024, 1024, the last 56 padded: " << img;

    /* A controller that stops answering: the image fails, the rest still
     * goes out, every later block is refused. */
    World("panel mode silent");
    a = SendAll(ContainerBlocks(Container(IMG_PANEL, 0, payload)));
    // Block 0 itself is refused, so a panel block is answered after the controller was tried,
    // unlike an FPGA block that is not the last.
    EXPECT_EQ(a[0], NakOf(0));
    for (size_t n = 1; n < a.size(); n++) EXPECT_EQ(a[n], NakOf(uint16_t(n))) << n;
    std::string out = NewOutput();
    EXPECT_NE(out.find("update blockIndex = 0 error\r\n"), std::string::npos);
    EXPECT_NE(out.find("update blockIndex = 3 error\r\n"), std::string::npos);

    // The panel is still silent, so a NAK alone would not tell the cause; the log line shows that
    // device 2 was refused for its number.
    a = SendAll(ContainerBlocks(Container(IMG_PANEL, 2, payload)));
    EXPECT_EQ(a[0], NakOf(0));
    EXPECT_NE(NewOutput().find("no devId = 2\r\n"), std::string::npos);
}

TEST_F(UpdateCommandTest, ShortPanelImageIsOneBlockAndTheNextImageFollowsAtOnce) {
    // The two images take 128 + 100 + 128 + 10 = 366 bytes, so one block carries both and a single
    // answer covers them. The refusal of the second does not undo the first, which the panel has
    // received padded to 1024 bytes.
    std::vector<uint8_t> c = Container(IMG_PANEL, 0, SampleRandom(100));
    AppendImage(&c, IMG_REFUSED, 0, SampleRandom(10));
    EXPECT_EQ(SendAll(ContainerBlocks(c)), Frames{NakOf(0)}) << "the refused image follows at once";
    EXPECT_NE(World("panel image").find("blocks=1\nbytes=1024\n"), std::string::npos);
}

TEST_F(UpdateCommandTest, OnlyTheUpdatesChannelIsServedWhileItRuns) {
    UdpPeer other;
    // This container has 4 blocks and only two are sent, so the update never completes and only
    // the time limit can end its hold.
    auto blocks = ContainerBlocks(Container(IMG_FPGA, 0, SampleRandom(3000)));
    EXPECT_EQ(SendBlock(0, blocks[0]), Frames{Ack(0)});
    // The request waits in its channel and is not dropped: the same one is answered at the end,
    // without being sent again.
    Deliver(other, Request(0, 1, 106, 3));
    Poll();
    EXPECT_EQ(other.Drain(0), Frames{}) << "waits while the update runs";
    EXPECT_EQ(SendBlock(1, blocks[1]), Frames{Ack(1)}) << "the update's channel is served";
    EXPECT_EQ(other.Drain(0), Frames{});
    sim_advance_us(9990000);
    Poll();
    EXPECT_EQ(other.Drain(0), Frames{}) << "9.99 s after the last block";
    // 9.99 s + 0.02 s puts the clock at 10.01 s, just past the 10 s hold.
    sim_advance_us(20000);
    Poll();
    EXPECT_EQ(other.Drain(0), Frames{Answer(0, 1, 106, 3, 2, 29, 0)}) << "served again after it";
}

TEST_F(UpdateCommandTest, TheMainLoopStepsAsideWhileAnUpdateRuns) {
    // Measures one turn on the virtual clock, so the limits below do not depend on the host's
    // speed.
    auto turnUs = [] {
        uint64_t t = sim_now_us();
        Sys_MainLoopTurn();
        return sim_now_us() - t;
    };
    EXPECT_GE(turnUs(), 5000u) << "a turn sleeps 5 ms";
    auto blocks = ContainerBlocks(Container(IMG_SKIP4, 0, SampleRandom(3000)));
    // One block of four leaves the update open, which is the state the short turn needs.
    EXPECT_EQ(SendBlock(0, blocks[0]), Frames{Ack(0)});
    EXPECT_LT(turnUs(), 2000u) << "1 ms and no key handling or periodic tasks";
}
