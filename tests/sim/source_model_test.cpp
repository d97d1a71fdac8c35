/*
 * The source model on the input chips: +5 V while plugged, TMDS while the
 * hot-plug line is up, the locks and the measured timing from the chip's
 * next pass, events on each change, read-only bits that a read-modify-write
 * cannot overwrite, equaliser runs and their faults, and the world verbs.
 */
#include "tests/sim/gsv_fixture.h"

#include <map>

namespace {

class SourceModel : public GsvModel {
  protected:
    std::map<std::string, std::string> Show(int input) {
        std::map<std::string, std::string> m;
        std::string a = World("source " + std::to_string(input) + " show");
        size_t at = 0;
        while (at < a.size()) {
            size_t nl = a.find('\n', at);
            std::string line = a.substr(at, nl - at);
            size_t eq = line.find('=');
            if (eq != std::string::npos) m[line.substr(0, eq)] = line.substr(eq + 1);
            at = nl == std::string::npos ? a.size() : nl + 1;
        }
        return m;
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
    EXPECT_EQ(Reg16(2, 0x0239), 742) << "148.5 MHz x 5";
    EXPECT_EQ(Reg(2, 0x022F) & 7, 0);
    EXPECT_EQ(Reg(2, 0x2000), 0x00) << "locks come with the next pass";
    NextPass(2);
    EXPECT_EQ(Reg(2, 0x2000), 0xB8) << "clock, V and DE lock, HDMI";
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
        uint16_t count;
        uint8_t status; /* 20:00 once locked */
        uint8_t deep;   /* 20:03 */
        uint16_t vactive, vtotal, vfp, vsync, vback;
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
    World("source 1 dvi");
    EXPECT_EQ(Reg(1, 0x2000), 0x98);
    World("source 1 deep 36");
    EXPECT_EQ(Reg(1, 0x2003), 0x20);
}

TEST_F(SourceModel, EqualiserRunsAndTheirFaults) {
    World("source 0 plug 10");
    HotPlug(0, 1);
    for (uint16_t page : {0x2700, 0x2800, 0x2900}) EXPECT_EQ(Reg(0, page | 0x20), 0) << page;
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
        Write(0, 0x2703, {0x03});
        for (uint16_t page : {0x2700, 0x2800, 0x2900}) {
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
    ASSERT_EQ(Reg(3, 0x2000), 0xB8);
    ASSERT_EQ(board_system("echo 0 > /sys/class/gpio/gpio99/value"), 0);
    ASSERT_EQ(board_system("echo 1 > /sys/class/gpio/gpio99/value"), 0);
    EXPECT_EQ(Reg(3, 0x0310), 0x02);
    EXPECT_EQ(Reg(3, 0x00BB), 0x00);
    EXPECT_EQ(Reg16(3, 0x0239), 0);
    EXPECT_EQ(Reg(3, 0x2000), 0x00);
}

TEST_F(SourceModel, WorldRefusals) {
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
    };
    for (const char *line : bad) EXPECT_EQ(sim_world_command(line).find("err "), 0u) << line;
    EXPECT_EQ(Show(2)["plugged"], "0");
    EXPECT_EQ(Reg(2, 0x0310), 0x00);
}

} // namespace
