/*
 * Long write and long read on the real mixcore-sim process, from a UDP
 * peer: a window written and read back, an FPGA register written into the
 * model and read back, the largest payload arriving in pieces, refusals
 * that change nothing, and the Bluetooth name reaching the module model.
 */
#include "tests/e2e/e2e_fixture.h"

#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A write puts its payload length in b5 and b6 of the frame. A read leaves them 0, except for the
// register read, which puts the address there.
constexpr uint8_t kWrite = 240, kRead = 241;

// Appends the low byte of the sum of all data bytes, so {0, 0, 0, 4} becomes 00 00 00 04 04. A
// nonzero sumDelta spoils only that last byte; the data and the length stay right.
std::string WithSum(const Bytes &data, int sumDelta = 0) {
    uint32_t sum = 0;
    for (uint8_t b : data) sum += b;
    std::string s(data.begin(), data.end());
    s += char(uint8_t(sum + sumDelta));
    return s;
}

// Eight 16-bit values, low byte first, then two marker bytes: 18 bytes in all. The seed moves only
// the first two values; 500 gives F4 01 F6 01.
Bytes Window(uint16_t seed) {
    Bytes b;
    for (uint16_t v : {uint16_t(seed), uint16_t(seed + 2), uint16_t(640), uint16_t(360),
                       uint16_t(100), uint16_t(50), uint16_t(960), uint16_t(540)}) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    }
    b.push_back(0xA1);
    b.push_back(0xB2);
    return b;
}

class LongTransferE2E : public PeerE2ETest {
  protected:
    // The length counts the sum byte and travels low byte first: 4097 goes out as 01 10.
    std::string WriteFrame(uint8_t seq, uint8_t sub, uint8_t index, uint32_t length) {
        return Request(0, seq, kWrite, sub, index, uint8_t(length), uint8_t(length >> 8));
    }
    /* The frame and its payload in one datagram; the answer. */
    std::string Write(uint8_t seq, uint8_t sub, uint8_t index, const Bytes &data,
                      int sumDelta = 0) {
        return AskAndWait(WriteFrame(seq, sub, index, uint32_t(data.size() + 1)) +
                          WithSum(data, sumDelta));
    }
    /* The answer frame and the payload datagram that follows it. */
    std::vector<std::string> Read(uint8_t seq, uint8_t sub, uint8_t index, uint8_t b5 = 0,
                                  uint8_t b6 = 0) {
        // EXPECT, because a gtest ASSERT cannot be used in a function that returns a value.
        // Callers therefore check for two entries before they index: none means no answer frame
        // came, one means its payload is missing.
        EXPECT_TRUE(Peer().Send(Request(0, seq, kRead, sub, index, b5, b6)));
        std::vector<std::string> got;
        std::string frame = Peer().Recv(3000);
        if (frame.empty()) return got;
        got.push_back(frame);
        std::string payload = Peer().Recv(1000);
        if (!payload.empty()) got.push_back(payload);
        return got;
    }
    // Only the low length byte is filled and the high one is fixed at 0, so this fits reads of up
    // to 254 data bytes.
    static std::string Announce(uint8_t seq, uint8_t sub, uint8_t index, size_t dataBytes) {
        return Answer(0, seq, kRead, sub, index, uint8_t(dataBytes + 1), 0);
    }
    static std::string Ack(uint8_t seq, uint8_t sub, uint8_t index, uint32_t length) {
        return Answer(0, seq, kWrite, sub, index, uint8_t(length), uint8_t(length >> 8));
    }
};

TEST_F(LongTransferE2E, AWindowWrittenIsReadBackByteForByte) {
    for (uint8_t sub : {1, 17}) { /* the preview's window B, the programme's window A */
        const uint8_t window = sub == 1 ? 1 : 0;
        Bytes data = Window(sub == 1 ? 8 : 12);
        // This makes 19 data bytes against the preview's 18.
        if (sub == 17) data.push_back(2); /* the source */
        EXPECT_EQ(Write(sub, sub, window, data), Ack(sub, sub, window, uint32_t(data.size() + 1)));
        std::vector<std::string> got = Read(uint8_t(sub + 1), sub, window);
        ASSERT_EQ(got.size(), 2u) << int(sub);
        // Both windows read back 21 data bytes, more than were written, so b5 is 22 with the sum.
        EXPECT_EQ(got[0], Announce(uint8_t(sub + 1), sub, window, 21)) << int(sub);
        // The sum is recomputed over what arrived, since the bytes after the written ones are not
        // known here. Only the written prefix is compared below.
        const std::string payload = WithSum(Bytes(got[1].begin(), got[1].end() - 1));
        EXPECT_EQ(got[1], payload) << "the sum";
        EXPECT_EQ(got[1].substr(0, data.size()), std::string(data.begin(), data.end())) << int(sub);
    }
}

TEST_F(LongTransferE2E, AnFpgaRegisterIsWrittenIntoTheModelAndReadBack) {
    /* Register 0x0126 := 4, address and value big-endian. */
    EXPECT_EQ(Write(1, 244, 0, {0, 0, 0x01, 0x26, 0, 0, 0, 4}), Ack(1, 244, 0, 9));
    EXPECT_EQ(FpgaReg(0x0126), 4u);
    EXPECT_TRUE(sim_.WaitLog("wr_back_fpga_add =0x126_294,value=0x4_4\r\n", 2000));
    // For a register the read frame itself carries the address, high byte first in b5 and b6.
    std::vector<std::string> got = Read(2, 244, 0, 0x01, 0x26);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], Announce(2, 244, 0, 4));
    EXPECT_EQ(got[1], WithSum({0, 0, 0, 4}));
}

TEST_F(LongTransferE2E, TheLargestPayloadArrivesInPieces) {
    /* 4095 data bytes: the window's 18, then filler. */
    Bytes data = Window(40);
    // 4095 data bytes and the sum make 4096, the length announced in the frame.
    data.resize(4095, 0x77);
    const std::string payload = WithSum(data);
    ASSERT_TRUE(Peer().Send(WriteFrame(1, 1, 0, 4096)));
    // Four datagrams of 1024 bytes, the last one ending with the sum. A single answer is expected,
    // after the whole payload.
    for (size_t at = 0; at < payload.size(); at += 1024) {
        usleep(2000);
        ASSERT_TRUE(Peer().Send(payload.substr(at, 1024)));
    }
    EXPECT_EQ(Peer().Recv(3000), Ack(1, 1, 0, 4096));
    std::vector<std::string> got = Read(2, 1, 0);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].substr(0, 18), std::string(data.begin(), data.begin() + 18));
}

TEST_F(LongTransferE2E, AWrongSumOrALengthBeyondTheBufferIsRefusedAndChangesNothing) {
    std::vector<std::string> before = Read(1, 17, 0);
    ASSERT_EQ(before.size(), 2u);
    const uint32_t reg = FpgaReg(0x0126);
    // A seed of its own, so that a window taken by mistake would differ from the one read before.
    Bytes data = Window(500);
    data.push_back(3);
    EXPECT_EQ(Write(2, 17, 0, data, 1), Nak(0, 2, kWrite)) << "wrong sum";
    EXPECT_TRUE(sim_.WaitLog("re checksum error\r", 2000));
    EXPECT_EQ(Write(3, 244, 0, {0, 0, 0x01, 0x26, 0, 0, 0, 9}, -1), Nak(0, 3, kWrite));
    /* L = 4097: refused at once, before any byte of it is taken. */
    EXPECT_EQ(AskAndWait(WriteFrame(4, 17, 0, 4097)), Nak(0, 4, kWrite));
    // The largest length the two bytes can carry.
    EXPECT_EQ(AskAndWait(WriteFrame(5, 17, 0, 0xFFFF)), Nak(0, 5, kWrite));
    // No payload followed the two refused frames, so an answer here also shows that the receiver
    // is not still waiting for one.
    EXPECT_EQ(Read(6, 17, 0).at(1), before[1]);
    EXPECT_EQ(FpgaReg(0x0126), reg);
    EXPECT_EQ(sim_.LogCount("wr_fpga_add"), 0u);
}

TEST_F(LongTransferE2E, TheBluetoothNameIsSetOnTheModuleAndReadBack) {
    const std::string name = "studio-b-42";
    EXPECT_EQ(Write(1, 69, 0, Bytes(name.begin(), name.end())),
              Ack(1, 69, 0, uint32_t(name.size() + 1)));
    std::string show;
    // The acknowledgement does not prove that the module has the name yet, so the model is polled
    // every 50 ms for up to about 3 s.
    for (int waited = 0; waited < 3000; waited += 50) {
        show = sim_.World("bt show");
        if (WorldField(show, "name") == name) break;
        usleep(50000);
    }
    EXPECT_EQ(WorldField(show, "name"), name) << show;
    std::vector<std::string> got = Read(2, 69, 0);
    ASSERT_EQ(got.size(), 2u);
    // The name comes back without padding or terminator: 11 characters, announced as 12 with the
    // sum.
    EXPECT_EQ(got[0], Announce(2, 69, 0, name.size()));
    EXPECT_EQ(got[1], WithSum(Bytes(name.begin(), name.end())));
}

} // namespace
