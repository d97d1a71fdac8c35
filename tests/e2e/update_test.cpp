/*
 * A firmware update end to end: a container with a raw and a packed FPGA
 * image of about 900000 bytes each, sent block by block over UDP into the
 * real mixcore-sim, lands in the flash model byte for byte with its sectors
 * erased ahead; repeated and late blocks change nothing; a record that does
 * not decode stops its image; other peers wait while the update runs.
 */
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/lzmat_pack.h"
#include "tests/support/sample_data.h"
#include "tests/support/update_container.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct FlashEvent {
    bool erase;
    uint32_t off, len;
};

class UpdateE2E : public E2ETest {
  protected:
    void SetUp() override {
        E2ETest::SetUp();
        host_ = std::make_unique<UdpPeer>(); /* in the test's network */
    }
    /* One block and its answer. */
    std::string Send(uint16_t n, const std::vector<uint8_t> &block) {
        if (!host_->Send(BlockRequest(n, block, uint8_t(n)))) return "send failed";
        return host_->Recv(5000);
    }
    std::string Ack(uint16_t n) {
        return Answer(0, uint8_t(n), 154, 160, 0, uint8_t(n), uint8_t(n >> 8));
    }
    std::vector<uint8_t> Flash(uint32_t off, uint32_t n) {
        std::vector<uint8_t> v(n);
        FILE *f = fopen((sim_.root() + "/.board/mtd0.img").c_str(), "rb");
        if (!f) return {};
        fseek(f, long(off), SEEK_SET);
        v.resize(fread(v.data(), 1, n, f));
        fclose(f);
        return v;
    }
    std::vector<FlashEvent> Events(size_t since) {
        std::vector<FlashEvent> ev;
        std::istringstream in(sim_.World("flash events since " + std::to_string(since)));
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, 6, "event=") != 0) continue;
            std::istringstream w(line.substr(6));
            size_t index;
            std::string kind;
            FlashEvent e;
            w >> index >> kind >> e.off >> e.len;
            e.erase = kind == "erase";
            ev.push_back(e);
        }
        return ev;
    }
    /* Sectors erased in order from 0, each before the writes into it. */
    void ExpectErasedAhead(const std::vector<FlashEvent> &ev, uint32_t bytes) {
        uint32_t erased = 0, written = 0;
        for (const FlashEvent &e : ev) {
            if (e.erase) {
                EXPECT_EQ(e.off, erased);
                erased += e.len;
            } else {
                EXPECT_EQ(e.off, written);
                EXPECT_LE(e.off + e.len, erased) << "written at " << e.off << " before its erase";
                written = e.off + e.len;
            }
        }
        EXPECT_EQ(written, bytes);
        EXPECT_EQ(erased, (bytes + 4095) / 4096 * 4096);
    }

    std::unique_ptr<UdpPeer> host_;
};

} // namespace

TEST_F(UpdateE2E, RawAndPackedImagesLandInTheFlash) {
    ASSERT_NE(sim_.World("flash strict on").find("ok"), std::string::npos);
    UdpPeer other;
    std::vector<uint8_t> raw = SampleRandom(900000, 21);
    std::vector<uint8_t> unpacked = SampleBitstream(900000, 22);
    std::vector<uint8_t> packed = LzmatPack_Stream(unpacked.data(), unpacked.size());
    std::vector<uint8_t> c;
    AppendImage(&c, IMG_FPGA, 0, raw);
    AppendImage(&c, IMG_FPGA, 80, packed);
    ASSERT_LT(packed.size(), unpacked.size() * 2 / 3);
    auto blocks = ContainerBlocks(c);
    const uint16_t rawEnd = 879; /* the block that holds the raw image's last byte */
    ASSERT_LT(rawEnd * 1024, 128 + 900000);
    ASSERT_GE((rawEnd + 1) * 1024, 128 + 900000);

    std::vector<uint8_t> stale(1024, 0x3C);
    size_t rawEvents = 0;
    for (uint16_t n = 0; n < blocks.size(); n++) {
        ASSERT_EQ(Send(n, blocks[n]), Ack(n)) << "block " << n;
        if (n == 5) {
            ASSERT_EQ(Send(5, blocks[5]), Ack(5)) << "a repeated block";
        }
        if (n == 40) {
            ASSERT_EQ(Send(12, stale), Ack(12)) << "a late datagram";
        }
        if (n == 10) {
            ASSERT_TRUE(other.Send(Request(0, 1, 106, 3)));
        }
        if (n % 200 == 0) {
            ASSERT_EQ(other.Recv(0), "") << "another peer waits, block " << n;
        }
        if (n == rawEnd) {
            EXPECT_EQ(Flash(0, 900000), raw) << "the raw image, byte for byte";
            std::vector<FlashEvent> ev = Events(0);
            ExpectErasedAhead(ev, 900000);
            rawEvents = ev.size();
        }
    }
    EXPECT_EQ(rawEvents, 220u + 880u) << "220 sectors erased, 880 writes";
    EXPECT_EQ(Flash(0, 900000), unpacked) << "the packed image, unpacked";
    ExpectErasedAhead(Events(rawEvents), 900000);
    std::string info = sim_.World("flash info");
    EXPECT_NE(info.find("unerased=0\n"), std::string::npos) << info;
    EXPECT_NE(info.find("owner=processor\n"), std::string::npos) << info;

    /* A second container: a record in block 3 that does not decode stops the
     * image; the blocks after it are refused and write nothing. */
    std::vector<uint8_t> stream;
    for (size_t at = 0; 128 + stream.size() < 3 * 1024; at += 1024)
        LzmatPack_AppendRecords(&stream, unpacked.data() + at, 1024);
    ASSERT_LE(128 + stream.size() + 6, 4 * 1024u) << "the bad record sits in block 3";
    const std::vector<uint8_t> bad = {4, 0, 0x41, 0x80, 0x02, 0x01};
    stream.insert(stream.end(), bad.begin(), bad.end());
    std::vector<uint8_t> more = LzmatPack_Stream(unpacked.data(), 5000);
    stream.insert(stream.end(), more.begin(), more.end());
    c.clear();
    AppendImage(&c, IMG_FPGA, 80, stream);
    blocks = ContainerBlocks(c);
    size_t before = Events(0).size();
    for (uint16_t n = 0; n < blocks.size(); n++) {
        std::string want = n <= 3 ? Ack(n) : Nak(0, uint8_t(n), 154);
        EXPECT_EQ(Send(n, blocks[n]), want) << "block " << n;
        if (n == 4) before = Events(0).size(); /* block 3 is written by now */
    }
    EXPECT_EQ(Events(0).size(), before) << "nothing written after the error";
    EXPECT_TRUE(sim_.WaitLog("LZMAT: decode error 260", 1000));

    /* The other peer is served once the update has been quiet for 10 s. */
    EXPECT_EQ(other.Recv(12000), Answer(0, 1, 106, 3, 2, 29, 0));
}
