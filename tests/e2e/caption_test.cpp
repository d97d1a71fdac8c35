/*
 * A caption end to end: its configuration and bitmap files laid under the
 * board's data directory are loaded by command 160 from a UDP peer, the
 * bitmap's rows read back from the FPGA model's picture memory one by one
 * through the world socket, and the caption switched on by the same
 * command.
 */
#include "tests/e2e/e2e_fixture.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kRows = 4, kRowBytes = 63; /* 504 pixels */

/* Caption 0, off, a 504 x 4 bitmap in a window at (8, 16), green on black. */
std::string ConfigFile() {
    uint8_t c[36] = {};
    const uint32_t magic = 0x20150327;
    memcpy(c, &magic, 4);
    c[6] = 2; /* scroll speed */
    const uint16_t fields[8] = {504, kRows, 8, 16, 504, kRows, 0, 0};
    memcpy(c + 8, fields, sizeof fields);
    const uint8_t fg[4] = {0, 255, 0, 1}, bg[4] = {0, 0, 0, 1};
    memcpy(c + 24, fg, 4);
    memcpy(c + 28, bg, 4);
    return std::string(reinterpret_cast<const char *>(c), sizeof c);
}

std::string BitmapFile() {
    std::string bits;
    for (int i = 0; i < kRows * kRowBytes; i++) bits += char(i * 5 + 1);
    return bits;
}

std::string Hex(const std::string &bytes) {
    std::string out;
    char h[3];
    for (unsigned char b : bytes) {
        snprintf(h, sizeof h, "%02X", b);
        out += h;
    }
    return out;
}

} // namespace

class CaptionE2E : public PeerE2ETest {
  protected:
    CaptionE2E() {
        options_.files.push_back({"/usr/sddata/text/_osd0_0.sav", ConfigFile()});
        options_.files.push_back({"/usr/sddata/text/dat0_0.sav", BitmapFile()});
    }
};

TEST_F(CaptionE2E, ACaptionFileIsLoadedRowByRowAndSwitchedOnByCommand) {
    /* 160 sub 3: load caption 0's configuration and bitmap. */
    EXPECT_EQ(AskAndWait(Request(0, 1, 160, 3, 0, 0, 0), 5000), Answer(0, 1, 160, 3, 0, 0, 0));

    /* The preview's text copy: layer 22 on page 8, or 18 on page 6 once the
     * ping-pong bit has turned. */
    const bool pingPong = (FpgaReg(0x011) & 2) != 0;
    const unsigned layer = pingPong ? 18 : 22;
    const std::string mem = "fpga mem 0 " + std::string(pingPong ? "6" : "8");
    const std::string rows = sim_.World(mem);
    const std::string bits = BitmapFile();
    for (int r = 0; r < kRows; r++) {
        EXPECT_NE(rows.find("row=" + std::to_string(r) + " units=21 padding=0"), std::string::npos)
            << rows;
        EXPECT_EQ(WorldField(sim_.World(mem + " " + std::to_string(r)), "data"),
                  Hex(bits.substr(r * kRowBytes, kRowBytes)))
            << "row " << r;
    }
    EXPECT_EQ(rows.find("row=" + std::to_string(kRows)), std::string::npos) << rows;
    EXPECT_EQ(FpgaReg(layer << 8 | 0) & 1, 0u) << "the file keeps the caption off";

    /* 160 sub 6: on. The plane shows the window, in its colours. */
    EXPECT_EQ(AskAndWait(Request(0, 2, 160, 6, 0, 1, 0)), Answer(0, 2, 160, 6, 0, 1, 0));
    EXPECT_EQ(FpgaReg(layer << 8 | 0) & 1, 1u);
    EXPECT_EQ(FpgaReg(layer << 8 | 22), 504u << 16 | kRows);
    EXPECT_EQ(FpgaReg(layer << 8 | 4), 8u << 16 | 16);
    EXPECT_EQ(FpgaReg(layer << 8 | 136), 0x0100FF00u);
    EXPECT_EQ(AskAndWait(Request(0, 3, 160, 7, 0, 0, 0)), Answer(0, 3, 160, 7, 0, 1, 0));
}
