/*
 * The sink model on the output chips and the FPGA side of the parallel
 * ports, at the bridge: hot-plug and sense bits with their event, the EDID
 * fetch into the 512-byte window, the DDC master with the SCDC registers,
 * the DDC faults, the packet memory as the display receives it, the world
 * verbs and their refusals; the parallel PLL,
 * timing lock and clock counters from the FPGA's picture.
 */
#include "core/clock_gen.h"
#include "sim/fpga_model.h"
#include "tests/sim/gsv_fixture.h"

#include <fstream>
#include <map>

namespace {

// Drives the output chips 5 and 6 by register reads and writes while world commands plug, change
// and unplug sinks 0 and 1 behind them. An EDID fetch or a lock moves on by passes, and a chip's
// pass ends when another chip is addressed, so the tests step time with NextPass and Passes rather
// than by waiting. Packet and DDC tests write registers and read the result back as the sink sees
// it. The last test also sets clock frequencies and FPGA registers and watches the locks drop and
// return.
class SinkModel : public GsvModel {
  protected:
    // The answer must not hold "ok" anywhere, and it is returned so that the caller can look for
    // the reason.
    std::string Refused(const std::string &line) {
        std::string a = sim_world_command(line);
        EXPECT_EQ(a.find("ok"), std::string::npos) << line << "\n" << a;
        return a;
    }
    uint8_t Reg(int chip, uint16_t reg) { return Read(chip, reg, 1)[0]; }
    void NextPass(int chip) { Read(chip == 5 ? 6 : 5, 0x0000, 1); }
    /* n passes of the chip. */
    void Passes(int chip, int n) {
        // The read makes sure a pass has begun before NextPass ends it; without it, repeated
        // NextPass calls would only address the other chip again.
        for (int k = 0; k < n; k++) {
            Read(chip, 0x0000, 1);
            NextPass(chip);
        }
    }
    /* One DDC byte as the chip's master does it; 70:1C b0 after. */
    bool Ddc(int chip, uint8_t addr, uint8_t offset, uint8_t data) {
        // The start bit in 0x7022 goes last, once address, offset and data are in place. An odd
        // addr is a read: data is then a filler and the byte read is found in 0x701D.
        Write(chip, 0x701E, {addr});
        Write(chip, 0x7020, {offset});
        Write(chip, 0x7021, {data});
        Write(chip, 0x7022, {0x01});
        return Reg(chip, 0x701C) & 1;
    }
    std::string File(const std::string &name, size_t n, uint8_t fill = 0x11) {
        std::string path = root_ + "/" + name;
        std::string bytes(n, char(fill));
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before its path is handed to a command.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

TEST_F(SinkModel, APluggedSinkRaisesItsLinesAndTheChipFetchesItsEdid) {
    EXPECT_EQ(Reg(5, 0x70F1) & 0x05, 0) << "no sink";
    World("sink 0 plug");
    EXPECT_EQ(Reg(5, 0x70F1) & 0x05, 0x05) << "hot-plug and sense";
    EXPECT_EQ(Reg(5, 0x0395) & 0x10, 0x10) << "the hot-plug event";
    Write(5, 0x0395, {0x50});
    EXPECT_EQ(Reg(5, 0x0395), 0x00) << "cleared by b6, which reads 0";
    Write(5, 0x70F1, {0xF0});
    EXPECT_EQ(Reg(5, 0x70F1), 0xF5) << "b4-7 are the chip's own";

    // The fetch shows in the pass of the plug and in the two after it; the third NextPass leads to
    // the pass where the EDID is ready.
    for (int pass = 0; pass < 3; pass++) {
        EXPECT_EQ(Reg(5, 0x70C8) & 0x0F, 1) << "fetching, pass " << pass;
        EXPECT_EQ(Reg(5, 0x70C5) & 0x10, 0);
        NextPass(5);
    }
    EXPECT_EQ(Reg(5, 0x70C8) & 0x0F, 0);
    EXPECT_EQ(Reg(5, 0x70C5) & 0x10, 0x10) << "the EDID is in the buffer";
    EXPECT_EQ(Reg(6, 0x70F1) & 0x05, 0) << "the other output has none";
    std::vector<uint8_t> w = Read(5, 0x7100, 512);
    EXPECT_EQ(std::vector<uint8_t>(w.begin(), w.begin() + 8),
              (std::vector<uint8_t>{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}));
    // Each 128-byte EDID block must add up to 0 modulo 256, which the 8-bit sums give by wrapping.
    uint8_t sum0 = 0, sum1 = 0;
    for (int i = 0; i < 128; i++) sum0 = uint8_t(sum0 + w[i]), sum1 = uint8_t(sum1 + w[128 + i]);
    EXPECT_EQ(sum0, 0);
    EXPECT_EQ(sum1, 0);
    EXPECT_EQ(std::count(w.begin() + 256, w.end(), 0), 256);
    // The window read above runs from 0x7100 to 0x72FF, so 0x7206 falls in its second half; a
    // single register access there must still reach the register.
    Write(5, 0x7206, {0x01, 0x4A});
    EXPECT_EQ(Reg(5, 0x7206), 0x01) << "page 0x72 stays the chip's registers";

    /* A toggle of the chip's hot-plug fetches again. */
    Write(5, 0x70EF, {0x00});
    Write(5, 0x70EF, {0x80});
    EXPECT_EQ(Reg(5, 0x70C8) & 0x0F, 1);
    EXPECT_EQ(Reg(5, 0x70C5) & 0x10, 0);

    World("sink 0 unplug");
    EXPECT_EQ(Reg(5, 0x70F1) & 0x05, 0);
    EXPECT_EQ(Reg(5, 0x0395) & 0x10, 0x10);
    EXPECT_EQ(Reg(5, 0x70C8) & 0x0F, 0);
}

TEST_F(SinkModel, TheDdcMasterReachesScdcAndFaultsFailIt) {
    World("sink 1 plug");
    EXPECT_TRUE(Ddc(6, 0xA8, 0x20, 0x03));
    EXPECT_EQ(World("sink 1 scdc 0x20").find("value=0x03\n") != std::string::npos, true);
    EXPECT_TRUE(Ddc(6, 0xA9, 0x20, 0x00));
    EXPECT_EQ(Reg(6, 0x701D), 0x03);
    EXPECT_EQ(Reg(6, 0x7022) & 1, 0) << "the start bit clears itself";
    EXPECT_TRUE(Ddc(6, 0xA1, 0x01, 0x00));
    EXPECT_EQ(Reg(6, 0x701D), 0xFF) << "EDID byte 1";
    EXPECT_FALSE(Ddc(6, 0x74, 0x00, 0x00)) << "nothing at that address";
    EXPECT_NE(World("sink 1 scdc").find("scdc20=03 00"), std::string::npos);

    /* A fetch that fails on the lines. */
    sim_fault_arm("out1", "ddc", 1);
    Write(6, 0x70EF, {0x00});
    Write(6, 0x70EF, {0x80});
    Passes(6, 4);
    EXPECT_EQ(Reg(6, 0x70AC), 240);
    EXPECT_EQ(Reg(6, 0x70C5) & 0x18, 0x08) << "the report, no EDID";
    EXPECT_EQ(Reg(6, 0x70C9) & 0x0F, 0);
    // The address that worked above fails too while 0x70AC holds 240, so the fault covers single
    // transfers as well as fetches.
    EXPECT_FALSE(Ddc(6, 0xA8, 0x20, 0x00)) << "transfers do not finish";
    Write(6, 0x7097, {0x80});
    EXPECT_EQ(Reg(6, 0x70C5) & 0x08, 0) << "report cleared";
    EXPECT_EQ(Reg(6, 0x70AC), 240) << "the lines still fail";
    /* The next fetch succeeds. */
    Write(6, 0x70C9, {0x0F});
    Write(6, 0x70EF, {0x00});
    Write(6, 0x70EF, {0x80});
    Passes(6, 4);
    EXPECT_EQ(Reg(6, 0x70AC), 0);
    EXPECT_EQ(Reg(6, 0x70C5) & 0x18, 0x10);
    // The failed fetch left this nibble 0, so it was set to 0x0F before the toggle; a fetch that
    // succeeds leaves it alone.
    EXPECT_EQ(Reg(6, 0x70C9) & 0x0F, 0x0F);

    // Unlike the ddc fault, noedid leaves the report bit and 0x70AC at 0: the fetch ends without
    // an EDID but with no line error.
    sim_fault_arm("out1", "noedid", 1);
    Write(6, 0x70EF, {0x00});
    Write(6, 0x70EF, {0x80});
    Passes(6, 4);
    EXPECT_EQ(Reg(6, 0x70C5) & 0x18, 0) << "nothing fetched";
    EXPECT_EQ(Reg(6, 0x70C9) & 0x0F, 0);
    EXPECT_EQ(Reg(6, 0x70AC), 0);
}

TEST_F(SinkModel, ThePacketMemoryReadsBackAsTheDisplayReceivesIt) {
    auto keys = [&](const std::string &line) { return WorldKeys(World(line)); };
    /* An AVI InfoFrame: YCbCr 4:4:4, BT.709, 16:9, VIC 16, full range. */
    std::vector<uint8_t> avi(31, 0);
    const uint8_t head[] = {0x82, 0x02, 0x0D, 0x00, 0x40, 0xA8, 0x00, 16, 0x40};
    std::copy(std::begin(head), std::end(head), avi.begin());
    unsigned sum = 0;
    // The 17 bytes are 3 of header, the checksum and 13 of data. With the checksum still 0 they
    // add up to 0x1C9, so it becomes 0x100 - 0xC9 = 0x37.
    for (int k = 0; k < 17; k++) sum += avi[size_t(k)];
    avi[3] = uint8_t(0x100 - (sum & 0xFF));
    Write(5, 0x421F, avi);
    std::map<std::string, std::string> p = keys("sink 0 packet avi");
    char first[32];
    snprintf(first, sizeof first, "82 02 0D %02X 40 A8 00 10 40", avi[3]);
    EXPECT_EQ(p["bytes"].substr(0, 26), first);
    EXPECT_EQ(p["checksum"], "ok");
    EXPECT_EQ(p["enabled"], "0");
    EXPECT_EQ(p["sent"], "0");
    // The fields are cut from the data bytes: 0x40 >> 5 is y 2, 0xA8 >> 6 is c 2, b4-5 of 0xA8 are
    // m 2, and 0x40 >> 6 in the last byte is yq 1.
    EXPECT_EQ(p["y"], "2");
    EXPECT_EQ(p["c"], "2");
    EXPECT_EQ(p["m"], "2");
    EXPECT_EQ(p["vic"], "16");
    EXPECT_EQ(p["yq"], "1");
    Write(5, 0x4050, {0x02});
    Write(5, 0x42FB, {0x02, 0x00});
    p = keys("sink 0 packet avi");
    EXPECT_EQ(p["enabled"], "1");
    EXPECT_EQ(p["held"], "1");
    EXPECT_EQ(p["sent"], "0") << "a held packet is not sent";
    Write(5, 0x42FB, {0x00, 0x00});
    EXPECT_EQ(keys("sink 0 packet avi")["sent"], "1");
    // 0x4226 is 0x421F + 7, the VIC byte: 16 becomes 17 and the sum is off by one.
    Write(5, 0x4226, {0x11}); /* a data byte changed behind the checksum */
    EXPECT_EQ(keys("sink 0 packet avi")["checksum"], "bad");

    /* The audio slot is checked with its own type code, whatever memory
     * holds in the type byte; packets that are not InfoFrames have no
     * checksum. */
    Write(5, 0x425D, {0x00, 0x01, 0x0A, uint8_t(0x100 - 0x84 - 0x01 - 0x0A - 0x07), 0x07});
    // 0x84 + 0x01 + 0x0A + 0x07 is 0x96, so the checksum is 0x6A; summing the 0x00 held in the
    // type byte would not give 0.
    EXPECT_EQ(keys("sink 0 packet audio")["checksum"], "ok");
    EXPECT_EQ(keys("sink 0 packet acp").count("checksum"), 0u);
    EXPECT_EQ(keys("sink 1 packet avi")["bytes"].substr(0, 8), "00 00 00") << "the other output";

    Write(5, 0x4052, {0x40});
    EXPECT_EQ(keys("sink 0 show")["avmute"], "1");
    Write(5, 0x4052, {0x80});
    EXPECT_EQ(keys("sink 0 show")["avmute"], "0");
    Refused("sink 0 packet pcm");
    Refused("sink 0 packet");
}

TEST_F(SinkModel, EdidFilesAreCheckedBeforeASinkTakesThem) {
    std::string ok = File("ok.bin", 384, 0x22);
    World("sink 0 plug " + ok);
    std::string e = World("sink 0 edid");
    EXPECT_NE(e.find("bytes=384\n"), std::string::npos);
    EXPECT_NE(e.find("edid=22 22"), std::string::npos);
    EXPECT_NE(World("sink 0 show").find("edid_file=" + ok + "\n"), std::string::npos);
    EXPECT_NE(Refused("sink 0 plug").find("unplug it first"), std::string::npos);
    World("sink 0 unplug");

    // Sizes must be multiples of 128 up to 512: 640 is a multiple but too long, 100 and 130 are no
    // multiples. The empty argument stands for a plug into sink 2, which the verb does not take.
    struct Case {
        std::string arg;
        const char *why;
    } cases[] = {
        {root_ + "/missing.bin", "cannot open"},
        {root_, "not a regular file"},
        {File("short.bin", 100), "not 100"},
        {File("odd.bin", 130), "not 130"},
        {File("long.bin", 640), "not 513"}, /* read stops past 512 */
        {"", "usage"},
    };
    for (const Case &c : cases) {
        std::string a = Refused(c.arg.empty() ? "sink 2 plug" : "sink 0 plug " + c.arg);
        EXPECT_NE(a.find(c.why), std::string::npos) << c.arg << "\n" << a;
    }
    EXPECT_NE(World("sink 0 show").find("plugged=0\n"), std::string::npos);
    Refused("sink 0 scdc 256");
    Refused("sink 0 wiggle");

    /* A sink without an EDID: the fetch finds nothing. */
    World("sink 0 plug none");
    Passes(5, 4);
    EXPECT_EQ(Reg(5, 0x70C5) & 0x10, 0);
    EXPECT_EQ(Reg(5, 0x70C9) & 0x0F, 0);
}

TEST_F(SinkModel, TheFpgaSideFollowsThePictureAndDropsWhenItChanges) {
    ASSERT_GE(Clock_Open(), 0);
    Clock_SetFrequencies(0, 148500000, 148500000);
    NextPass(5);
    EXPECT_EQ(Reg(5, 0x068C) & 0x80, 0) << "FPGA not started";
    EXPECT_EQ(Reg(5, 0x033F) & 0x03, 0);

    fpga_model_world_write(0x002, 1);
    fpga_model_world_write(0x002, 0);
    fpga_model_world_write(0x081, 2200);
    NextPass(5);
    EXPECT_EQ(Reg(5, 0x068C) & 0x80, 0x80);
    EXPECT_EQ(Reg(5, 0x069B) & 0x08, 0x08);
    EXPECT_EQ(Reg(5, 0x033F) & 0x03, 0x03);
    // 148.5 MHz is cut to 148 before the shift, so the middle byte is 148 and the low byte stays
    // 0.
    EXPECT_EQ(Read(5, 0x0690, 3), (std::vector<uint8_t>{0x00, 148, 0x00})) << "MHz << 8";
    EXPECT_EQ(Reg(5, 0x028C), 0x81) << "TX PLL locked, divider 1";
    EXPECT_EQ(Read(5, 0x028D, 2), (std::vector<uint8_t>{0x00, 0x05}));
    EXPECT_EQ(Read(5, 0x0290, 3), (std::vector<uint8_t>{0, 0, 0})) << "another source selected";
    Write(5, 0x0105, {0x03});
    EXPECT_EQ(Read(5, 0x0290, 3), (std::vector<uint8_t>{0x00, 148, 0x00}));
    Write(5, 0x4023, {0x90});
    // The doubling works on the cut value: 2 * 148 = 296 = 0x128, whose low byte is 40. Doubling
    // 148.5 would have given 297.
    EXPECT_EQ(Read(5, 0x0290, 3), (std::vector<uint8_t>{0x01, 40, 0x00})) << "296 repeated";
    Write(5, 0x4023, {0x80});

    /* The parallel input reprogrammed: timing drops for two passes. */
    Write(5, 0x1400, {0x02});
    Write(5, 0x1400, {0x00});
    EXPECT_EQ(Reg(5, 0x033F) & 0x03, 0);
    EXPECT_EQ(Reg(5, 0x068C) & 0x80, 0x80) << "the PLL stays";
    EXPECT_EQ(Reg(5, 0x028C) & 0x80, 0) << "no timing, no TX lock";
    NextPass(5);
    EXPECT_EQ(Reg(5, 0x033F) & 0x03, 0);
    NextPass(5);
    EXPECT_EQ(Reg(5, 0x033F) & 0x03, 0x03);

    /* A new picture: the PLL drops for two passes. */
    Clock_SetFrequencies(0, 594000000, 594000000);
    // The change shows in this pass, the next is still unlocked and the one after it locks again.
    NextPass(5);
    EXPECT_EQ(Reg(5, 0x068C) & 0x80, 0);
    NextPass(5);
    EXPECT_EQ(Reg(5, 0x068C) & 0x80, 0);
    NextPass(5);
    EXPECT_EQ(Reg(5, 0x068C) & 0x80, 0x80);
    EXPECT_EQ(Read(5, 0x0690, 3), (std::vector<uint8_t>{0x02, 0x52, 0x00})) << "594 << 8";

    sim_fault_arm("out0", "txpll", 1);
    NextPass(5);
    EXPECT_EQ(Reg(5, 0x028C) & 0x80, 0);
    NextPass(5);
    EXPECT_EQ(Reg(5, 0x028C) & 0x80, 0x80);

    /* An input chip's parallel PLL follows its receiver's lock. */
    World("source 3 plug 10");
    Write(3, 0x00BB, {0x01});
    NextPass(3);
    // This read starts the pass in which the receiver locks; the PLL is checked one pass later.
    Read(3, 0x0000, 1);
    NextPass(3);
    EXPECT_EQ(Reg(3, 0x068C) & 0x80, 0x80);
}

} // namespace
