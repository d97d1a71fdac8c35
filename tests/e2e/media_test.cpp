/*
 * A picture plane end to end: a logo file laid under the board's data
 * directory is found at power-on, loaded by command 146 from a UDP peer
 * and read back from the FPGA model's picture memory through the world
 * socket, its last row with the closing padding.
 */
#include "tests/e2e/e2e_fixture.h"

#include <string>

namespace {

/* A 2 x 2 logo: pixel bytes 0x10 + n. */
std::string LogoFile() {
    std::string f(16, 'h');
    f += std::string("\x02\x00\x02\x00", 4);
    for (int n = 0; n < 12; n++) f += char(0x10 + n);
    return f;
}

} // namespace

class MediaE2E : public E2ETest {
  protected:
    MediaE2E() { options_.files.push_back({"/usr/sddata/LOGO/LOGO_002.bin", LogoFile()}); }
    unsigned long Reg(unsigned addr) {
        std::string v = WorldField(sim_.World("fpga rd " + std::to_string(addr)), "value");
        return v.empty() ? 0xDEADBEEFul : std::stoul(v, nullptr, 16);
    }
};

TEST_F(MediaE2E, ALogoFileIsLoadedByCommandIntoPictureMemory) {
    EXPECT_TRUE(sim_.WaitLog("logo file:/usr/sddata/LOGO/LOGO_002.bin exit", 3000));
    UdpPeer peer;
    /* 146 sub 48: reload logo 2 on the preview; b6 answers 1 when loaded. */
    ASSERT_TRUE(peer.Send(Request(0, 1, 146, 48, 0, 2, 0)));
    EXPECT_EQ(peer.Recv(5000), Answer(0, 1, 146, 48, 0, 2, 1));

    /* Index 2: slot 1 of its region; the page is the preview copy's. */
    const bool pingPong = (Reg(0x011) & 2) != 0;
    const std::string mem = "fpga mem 1 " + std::string(pingPong ? "5" : "7");
    const std::string rows = sim_.World(mem);
    EXPECT_NE(rows.find("row=0 units=2 padding=0"), std::string::npos) << rows;
    EXPECT_NE(rows.find("row=1 units=2 padding=63"), std::string::npos) << rows;
    EXPECT_EQ(WorldField(sim_.World(mem + " 1"), "data"), "161718191A1B" + std::string(126, '0'));

    /* On: the preview's logo layer fades in. */
    ASSERT_TRUE(peer.Send(Request(0, 2, 146, 50, 0, 1, 0)));
    EXPECT_EQ(peer.Recv(5000), Answer(0, 2, 146, 50, 0, 1, 0));
    const unsigned layer = pingPong ? 17 : 21;
    EXPECT_EQ(Reg(layer << 8) & 1, 1ul);
    EXPECT_EQ(Reg(layer << 8 | 10), 256ul);
}
