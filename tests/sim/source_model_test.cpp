/*
 * The source model on the input chips: +5 V while plugged, TMDS while the
 * hot-plug line is up, the locks and the measured timing from the chip's
 * next pass, events on each change, read-only bits that a read-modify-write
 * cannot overwrite, equaliser runs and their faults, the InfoFrames of an
 * HDMI source with their events, and the world verbs.
 */
#include "tests/sim/gsv_fixture.h"

#include <map>

namespace {

// Plugs simulated sources into the input chips by world command and checks what the registers then
// show; source n sits on chip n, 0 to 4. The signal builds up in order: the plug gives +5 V,
// HotPlug gives TMDS at once, and the locks, timing and InfoFrames appear in the chip's next pass.
// A test therefore plugs, calls HotPlug, then NextPass, and only then reads them. Dropping the
// line, changing the format or unplugging takes the signal away without a new pass. Event bits
// stay set until their own clear bit is written.
class SourceModel : public GsvModel {
  protected:
    std::map<std::string, std::string> Show(int input) {
        return WorldKeys(World("source " + std::to_string(input) + " show"));
    }
    uint8_t Reg(int chip, uint16_t reg) { return Read(chip, reg, 1)[0]; }
    uint16_t Reg16(int chip, uint16_t reg) {
        std::vector<uint8_t> b = Read(chip, reg, 2);
        return uint16_t(b[0] << 8 | b[1]);
    }
    /* Ends the chip's pass: the next request to it starts another. */
    void NextPass(int chip) { Read(chip == 0 ? 1 : 0, 0x0000, 1); }
    void HotPlug(int chip, uint8_t level) { Write(chip, 0x00BB, {level}); }
};

TEST_F(SourceModel, FiveVoltTmdsAndLocksFollowThePlugAndTheHotPlugLine) {
    World("source 2 plug 10");
    EXPECT_EQ(Reg(2, 0x0310), 0x02) << "+5 V";
    EXPECT_EQ(Reg16(2, 0x0239), 0) << "no TMDS while the hot-plug line is low";
    EXPECT_EQ(Reg(2, 0x2000), 0x00);

    HotPlug(2, 1);
    // 148.5 * 5 is 742.5, cut to 742. It is there without NextPass, while the locks are not.
    EXPECT_EQ(Reg16(2, 0x0239), 742) << "148.5 MHz x 5";
    EXPECT_EQ(Reg(2, 0x022F) & 7, 0);
    EXPECT_EQ(Reg(2, 0x2000), 0x00) << "locks come with the next pass";
    NextPass(2);
    EXPECT_EQ(Reg(2, 0x2000), 0xB8) << "clock, V and DE lock, HDMI";
    // Each nibble holds an event in its lowest bit, the live state above it and the clear bit
    // above that, so 0x33 is both events with both states up.
    EXPECT_EQ(Reg(2, 0x0338), 0x33) << "DE and V lock events with their live bits";
    EXPECT_EQ(Reg(2, 0x0335), 0x30) << "HDMI mode event and live bit";
    EXPECT_EQ(Reg16(2, 0x200C), 0xC000 | 1920) << "polarities and Hactive";
    EXPECT_EQ(Reg16(2, 0x200E), 1080);
    EXPECT_EQ(Reg16(2, 0x2026), 2200);
    EXPECT_EQ(Reg16(2, 0x202E), 2250) << "half-lines";
    EXPECT_EQ(Reg16(2, 0x203A), 72);

    /* Driven bits ignore what mixcore writes back; events clear by 1. */
    Write(2, 0x2000, {0x00});
    EXPECT_EQ(Reg(2, 0x2000), 0xB8);
    // b2 clears the event in b0, giving 0x32; the 0x40 below clears b4 the same way, giving 0x22.
    // The live bits b1 and b5 stay although 0x40 writes them as 0.
    Write(2, 0x0338, {0x33 | 0x04});
    EXPECT_EQ(Reg(2, 0x0338), 0x32);
    Write(2, 0x0338, {0x40});
    EXPECT_EQ(Reg(2, 0x0338), 0x22);

    std::map<std::string, std::string> s = Show(2);
    EXPECT_EQ(s["plugged"], "1");
    EXPECT_EQ(s["format"], "10");
    EXPECT_EQ(s["tmds_mhz"], "148");
    EXPECT_EQ(s["locked"], "1");
    EXPECT_EQ(s["hpd_cycles"], "0");

    /* The line falls: TMDS stops at once, the locks drop with an event. */
    HotPlug(2, 0);
    EXPECT_EQ(Reg16(2, 0x0239), 0);
    EXPECT_EQ(Reg(2, 0x2000), 0x00);
    EXPECT_EQ(Reg(2, 0x0338), 0x11);
    EXPECT_EQ(Show(2)["hpd_cycles"], "1");

    World("source 2 unplug");
    EXPECT_EQ(Reg(2, 0x0310), 0x00);
    EXPECT_EQ(Show(2)["plugged"], "0");
    EXPECT_EQ(Reg(3, 0x0310), 0x00) << "other inputs have no source";
}

TEST_F(SourceModel, SignalVariants) {
    struct Case {
        const char *plug;
        // TMDS clock in MHz times 5, cut to a whole number. Deep colour raises the clock by depth
        // / 24: 148.5 * 30 / 24 * 5 = 928.1 gives 928, and 36 bits give 1113.
        uint16_t count;
        uint8_t status; /* 20:00 once locked */
        uint8_t deep;   /* 20:03 */
        // Except for vactive these are half-lines. The custom row names no front porch, so it
        // follows from the rest: 1066 - 1024 - 3 - 38 = 1 line, read as vfp 2.
        uint16_t vactive, vtotal, vfp, vsync, vback;
        // b6-7 carry the polarities. b5 is set only for format 38, the interlaced one: its 1125
        // half-lines make a field of 562.5 lines.
        uint8_t flags; /* 20:0C b5-7 */
    } cases[] = {
        {"10", 742, 0xB8, 0x00, 1080, 2250, 8, 10, 72, 0xC0},
        {"10 dvi", 742, 0x98, 0x00, 1080, 2250, 8, 10, 72, 0xC0},
        {"10 deep=30", 928, 0xB8, 0x10, 1080, 2250, 8, 10, 72, 0xC0},
        {"10 deep=36", 1113, 0xB8, 0x20, 1080, 2250, 8, 10, 72, 0xC0},
        {"38", 371, 0xB8, 0x00, 540, 1125, 5, 10, 31, 0xE0},
        {"1", 135, 0xB8, 0x00, 576, 1250, 10, 10, 78, 0x00},
        {"custom 1280 1024 1688 1066 112 248 3 38 108", 540, 0xB8, 0x00, 1024, 2132, 2, 6, 76,
         0xC0},
    };
    for (const Case &c : cases) {
        World(std::string("source 1 plug ") + c.plug);
        HotPlug(1, 1);
        NextPass(1);
        EXPECT_EQ(Reg16(1, 0x0239), c.count) << c.plug;
        EXPECT_EQ(Reg(1, 0x2000), c.status) << c.plug;
        EXPECT_EQ(Reg(1, 0x2003), c.deep) << c.plug;
        EXPECT_EQ(Reg(1, 0x200C) & 0xE0, c.flags) << c.plug;
        EXPECT_EQ(Reg16(1, 0x200E), c.vactive) << c.plug;
        EXPECT_EQ(Reg16(1, 0x202E), c.vtotal) << c.plug;
        EXPECT_EQ(Reg16(1, 0x2032), c.vfp) << c.plug;
        EXPECT_EQ(Reg16(1, 0x2036), c.vsync) << c.plug;
        EXPECT_EQ(Reg16(1, 0x203A), c.vback) << c.plug;
        HotPlug(1, 0);
    }
    /* A format change on a live input: the locks drop and come back. */
    World("source 1 plug 10");
    HotPlug(1, 1);
    NextPass(1);
    World("source 1 plug 12");
    EXPECT_EQ(Reg(1, 0x2000), 0x00);
    NextPass(1);
    EXPECT_EQ(Reg(1, 0x2000), 0xB8);
    EXPECT_EQ(Reg16(1, 0x2026), 2640);
    // The dvi and deep verbs act within the pass and keep the locks: only the HDMI bit b5 goes,
    // turning 0xB8 into 0x98.
    World("source 1 dvi");
    EXPECT_EQ(Reg(1, 0x2000), 0x98);
    World("source 1 deep 36");
    EXPECT_EQ(Reg(1, 0x2003), 0x20);
}

TEST_F(SourceModel, EqualiserRunsAndTheirFaults) {
    World("source 0 plug 10");
    HotPlug(0, 1);
    for (uint16_t page : {0x2700, 0x2800, 0x2900}) EXPECT_EQ(Reg(0, page | 0x20), 0) << page;
    // The rows run in order and each fault is armed for one run, so the third row shows that
    // "weak" has been used up.
    struct Case {
        const char *fault; /* armed for the next run */
        uint8_t done;
        uint16_t raw;
        uint8_t width;
    } cases[] = {
        {nullptr, 0x10, 4500, 20},
        {"fail in0 eq weak 1", 0x10, 1000, 8},
        {nullptr, 0x10, 4500, 20},
        {"fail in0 eq stuck 1", 0x00, 0, 0},
    };
    for (const Case &c : cases) {
        if (c.fault) World(c.fault);
        // One write on page 0x27 starts the run for all three pages, and the results can be read
        // without a new pass.
        Write(0, 0x2703, {0x03});
        for (uint16_t page : {0x2700, 0x2800, 0x2900}) {
            // A stuck run reads 0 for raw and width too, so the values of the run before cannot be
            // taken for new ones.
            EXPECT_EQ(Reg(0, page | 0x20), c.done) << page;
            EXPECT_EQ(Reg16(0, page | 0x92), c.raw) << page;
            EXPECT_EQ(Reg(0, page | 0x96), c.width) << page;
            EXPECT_EQ(Reg(0, page | 0x3A), 0) << page;
        }
    }
}

TEST_F(SourceModel, PllUnlockFaultRaisesOneEventOnALockedInput) {
    World("source 4 plug 2");
    HotPlug(4, 1);
    // The fault is armed before the input locks and has to wait: the locking pass raises nothing,
    // the pass after it raises the event.
    World("fail in4 pllunlock 1");
    NextPass(4);
    Reg(4, 0x2000); /* the pass that locks */
    EXPECT_EQ(Reg(4, 0x0311) & 1, 0) << "only while locked";
    NextPass(4);
    EXPECT_EQ(Reg(4, 0x0311), 0x01);
    Write(4, 0x0311, {0x01});
    EXPECT_EQ(Reg(4, 0x0311), 0x01) << "write-back leaves the event";
    Write(4, 0x0311, {0x04});
    EXPECT_EQ(Reg(4, 0x0311), 0x00) << "cleared by its clear bit, which reads 0";
    NextPass(4);
    EXPECT_EQ(Reg(4, 0x0311), 0x00) << "armed once";
}

TEST_F(SourceModel, ChipResetKeepsThePlugAndDropsTheSignal) {
    World("source 3 plug 10");
    HotPlug(3, 1);
    NextPass(3);
    // Stops here unless the input is locked, as the zeros read after the reset would otherwise
    // prove nothing.
    ASSERT_EQ(Reg(3, 0x2000), 0xB8);
    ASSERT_EQ(board_system("echo 0 > /sys/class/gpio/gpio99/value"), 0);
    ASSERT_EQ(board_system("echo 1 > /sys/class/gpio/gpio99/value"), 0);
    EXPECT_EQ(Reg(3, 0x0310), 0x02);
    // The reset clears the hot-plug level, which is why TMDS and the locks are gone while the +5 V
    // from the source stays.
    EXPECT_EQ(Reg(3, 0x00BB), 0x00);
    EXPECT_EQ(Reg16(3, 0x0239), 0);
    EXPECT_EQ(Reg(3, 0x2000), 0x00);
}

TEST_F(SourceModel, AnHdmiSourceSendsItsInfoFramesWhileLockedAndRaisesTheirEvents) {
    /* Packet memory: the header at hdr, the rest from data. */
    auto packet = [&](int chip, uint16_t hdr, uint16_t data, size_t n) {
        // Bytes 0 to 2 of a packet sit at hdr and the rest, checksum first, at data, so the two
        // reads are joined before the sum can be checked.
        std::vector<uint8_t> b = Read(chip, hdr, 3), rest = Read(chip, data, uint16_t(n - 3));
        b.insert(b.end(), rest.begin(), rest.end());
        return b;
    };
    auto sum = [](const std::vector<uint8_t> &b) {
        unsigned s = 0;
        // b[2] is the length from the header, so the sum covers header, checksum and payload: 4 +
        // 13 = 17 bytes for the AVI InfoFrame, without the padding.
        for (size_t k = 0; k < size_t(4 + b[2]); k++) s += b[k];
        return s & 0xFF;
    };
    World("source 0 plug 10 audio=8");
    HotPlug(0, 1);
    EXPECT_EQ(Reg(0, 0x2219) & 0x40, 0) << "nothing before the lock";
    NextPass(0);
    EXPECT_EQ(Reg(0, 0x2219), 0xC4) << "AVI, audio InfoFrame, audio samples";
    EXPECT_EQ(Reg(0, 0x2218) & 0x80, 0x80);
    EXPECT_EQ(Reg(0, 0x2204) & 1, 1);
    EXPECT_EQ(Reg(0, 0x2265), 0x88) << "channel status, 8 channels";
    EXPECT_EQ(Reg(0, 0x2000) & 0x02, 0x02) << "multi-channel layout";
    EXPECT_EQ(Reg(0, 0x0334) & 0x20, 0x20) << "N received";
    std::vector<uint8_t> n = Read(0, 0x2009, 3);
    EXPECT_EQ((n[0] & 0x0F) << 16 | n[1] << 8 | n[2], 6144);
    EXPECT_EQ(Read(0, 0x2236, 5), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x02, 0x0B})) << "48 kHz";
    EXPECT_EQ(Reg(0, 0x0330), 0x11) << "AVI and audio InfoFrame events";
    EXPECT_EQ(Reg(0, 0x0337) & 0x10, 0x10) << "channel status event";

    std::vector<uint8_t> avi = packet(0, 0x24E0, 0x2400, 31);
    const std::vector<uint8_t> head = {0x82, 0x02, 0x0D};
    EXPECT_EQ(std::vector<uint8_t>(avi.begin(), avi.begin() + 3), head);
    EXPECT_EQ(sum(avi), 0u) << "a valid checksum";
    EXPECT_EQ(avi[4], 0x00) << "RGB";
    EXPECT_EQ(avi[5], 0x28) << "no colorimetry, 16:9, active format as the picture";
    EXPECT_EQ(avi[7], 16) << "1080p60";
    std::vector<uint8_t> aif = packet(0, 0x24E3, 0x241C, 14);
    EXPECT_EQ(std::vector<uint8_t>(aif.begin(), aif.begin() + 3),
              (std::vector<uint8_t>{0x84, 0x01, 0x0A}));
    EXPECT_EQ(sum(aif), 0u);
    EXPECT_EQ(aif[4], 7) << "8 channels";
    EXPECT_EQ(aif[7], 0x13);

    /* A change raises the AVI's event again; the same AVI does not. */
    Write(0, 0x0330, {0x44});
    // The rows build on each other, as a verb keeps the settings it does not name: after bt2020
    // full, cs rgb still has 0xE8. Full range moves from pb5 for YCbCr (0x40) to pb3 for RGB (0x68
    // instead of 0x60).
    struct Case {
        const char *verb;
        uint8_t pb1, pb2, pb3, vic, pb5;
    } cases[] = {
        {"source 0 cs 444", 0x40, 0xA8, 0x00, 16, 0x00}, /* BT.709 for HD */
        {"source 0 colorimetry bt2020 full", 0x40, 0xE8, 0x60, 16, 0x40},
        {"source 0 cs rgb", 0x00, 0xE8, 0x68, 16, 0x00},
        {"source 0 colorimetry oprgb limited", 0x00, 0xE8, 0x44, 16, 0x00},
        {"source 0 vic 31", 0x00, 0xE8, 0x44, 31, 0x00},
        {"source 0 vic auto", 0x00, 0xE8, 0x44, 16, 0x00},
        {"source 0 colorimetry default", 0x00, 0x28, 0x00, 16, 0x00},
    };
    for (const Case &c : cases) {
        World(c.verb);
        avi = packet(0, 0x24E0, 0x2400, 31);
        EXPECT_EQ(avi[4], c.pb1) << c.verb;
        EXPECT_EQ(avi[5], c.pb2) << c.verb;
        EXPECT_EQ(avi[6], c.pb3) << c.verb;
        EXPECT_EQ(avi[7], c.vic) << c.verb;
        EXPECT_EQ(avi[8], c.pb5) << c.verb;
        EXPECT_EQ(sum(avi), 0u) << c.verb;
        EXPECT_EQ(Reg(0, 0x0330) & 0x01, 0x01) << c.verb;
        // Clears the AVI event so that the next row has to raise it anew.
        Write(0, 0x0330, {0x04});
    }
    World("source 0 vic auto");
    EXPECT_EQ(Reg(0, 0x0330) & 0x01, 0) << "unchanged, no event";
    std::map<std::string, std::string> s = Show(0);
    EXPECT_EQ(s["cs"], "rgb");
    EXPECT_EQ(s["vic"], "16");
    EXPECT_EQ(s["audio"], "8");
    EXPECT_EQ(s["avi_sent"], "1");
    EXPECT_EQ(s["avi"].substr(0, 8), "82 02 0D");

    /* SD is 4:3 with BT.601; DVI and an unlocked input send nothing. */
    World("source 1 plug 1 cs=422");
    HotPlug(1, 1);
    NextPass(1);
    avi = packet(1, 0x24E0, 0x2400, 31);
    EXPECT_EQ(avi[4], 0x20);
    // 0x58 is colorimetry 1 (BT.601), aspect 1 (4:3) and active format 8.
    EXPECT_EQ(avi[5], 0x58);
    EXPECT_EQ(avi[7], 17);
    EXPECT_EQ(Reg(1, 0x2219), 0x40) << "no audio";
    World("source 1 dvi");
    EXPECT_EQ(Reg(1, 0x2219), 0x00);
    World("source 0 unplug");
    EXPECT_EQ(Reg(0, 0x2219), 0x00);
    EXPECT_EQ(Reg(0, 0x2204) & 1, 0);
    EXPECT_EQ(Reg(0, 0x2265), 0x00);
}

TEST_F(SourceModel, AudioChannelsLayoutAndRate) {
    struct Case {
        const char *options;
        // status65 is 0x80 plus the channel count, cc is the count minus one, and layout is 0x02
        // above two channels.
        uint8_t status65, layout, code, cc, allocation;
        // N is 128 * rate / 1000, so 96 kHz gives 12288; 44.1 kHz is the exception with 6272.
        uint32_t n;
    } cases[] = {
        {"audio=6 rate=96", 0x86, 0x02, 10, 5, 0x0B, 12288},
        {"audio=2 rate=44.1", 0x82, 0x00, 0, 1, 0x00, 6272},
        {"audio=3 rate=32", 0x83, 0x02, 3, 2, 0x01, 4096},
        {"audio=8 rate=192", 0x88, 0x02, 14, 7, 0x13, 24576},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        World(std::string("source 0 plug 10 ") + c.options);
        HotPlug(0, 1);
        NextPass(0);
        EXPECT_EQ(Reg(0, 0x2265), c.status65);
        EXPECT_EQ(Reg(0, 0x2000) & 0x02, c.layout);
        EXPECT_EQ(Reg(0, 0x2239), c.code);
        std::vector<uint8_t> n = Read(0, 0x2009, 3);
        EXPECT_EQ(uint32_t((n[0] & 0x0F) << 16 | n[1] << 8 | n[2]), c.n);
        std::vector<uint8_t> aif = Read(0, 0x241C, 11);
        EXPECT_EQ(aif[1], c.cc);
        EXPECT_EQ(aif[4], c.allocation);
        World("source 0 unplug");
        NextPass(0);
    }
}

TEST_F(SourceModel, WorldRefusals) {
    // The lines fail for different reasons, such as an input past 4, a custom line total of 100
    // below 1920 active pixels, or a ninth audio channel. Nothing may be plugged afterwards.
    const char *bad[] = {
        "source 5 plug 10",
        "source 2 plug 3",
        "source 2 plug 10 deep=32",
        "source 2 plug 10 loud",
        "source 2 deep 32",
        "source 2 dvi maybe",
        "source 2 plug custom 1920 1080 100 1125 44 148 5 36 148.5",
        "source 2 plug custom 1920 1080",
        "source 2 hum",
        "source 2 plug 10 cs=yuv",
        "source 2 plug 10 audio=9",
        "source 2 plug 10 audio=2 rate=50",
        "source 2 cs 444", /* nothing plugged */
        "source 2 vic 16",
    };
    for (const char *line : bad) EXPECT_EQ(sim_world_command(line).find("err "), 0u) << line;
    EXPECT_EQ(Show(2)["plugged"], "0");
    EXPECT_EQ(Reg(2, 0x0310), 0x00);
    World("source 2 plug 10");
    // A source is plugged now, so these are refused for their arguments and not for a missing
    // source.
    for (const char *line :
         {"source 2 cs yuv", "source 2 colorimetry 2021", "source 2 colorimetry 709 loud",
          "source 2 vic 256", "source 2 vic", "source 2 colorimetry"})
        EXPECT_EQ(sim_world_command(line).find("err "), 0u) << line;
    EXPECT_EQ(Show(2)["cs"], "rgb");
}

} // namespace
