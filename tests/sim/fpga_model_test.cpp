/*
 * The FPGA model through raw spidev requests, as any driver would talk to
 * it: set-up, frame checks, the register file and its driven bits, reset,
 * transitions and manual mode, picture memory, overlay bitmaps, meters,
 * the log and the world verbs. Also the flash module's insmod.
 */
#include "sim/fpga_model.h"

#include "board/board.h"
#include "sim/mtd_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/spi/spidev.h>
#include <string>
#include <vector>

namespace {

// Sends hand-built SPI frames to the FPGA model and checks the reply bytes, the model's log and
// its peek functions. SetUp opens the link and pulses reset; wr, rd and upload then build frames
// that xfer sends as a single transfer each. The world helper plays the outside hand that scripts
// faults, timing and meters. Simulated time is moved by the tests themselves, so they can check a
// bit one microsecond before it is due and again on time. Log checks take a sequence mark first,
// so that older lines cannot satisfy them.
class FpgaModelTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        fd_ = board_open("/dev/spidev1.0", O_RDWR);
        ASSERT_GE(fd_, 0);
        /* Time moves only where a test moves it. */
        fpga_model_set_cost(0, 6);
        // Register writes before the first reset pulse are logged as faults, so the pulse must
        // come before a test counts faults. The writes to 0x002 that make the pulse are not faults
        // themselves.
        wr(0x002, 1);
        wr(0x002, 0);
    }
    void TearDown() override {
        board_close(fd_);
        SimTest::TearDown();
    }

    /* One transfer; the ioctl's result, errno in *err. */
    int xfer(const std::vector<uint8_t> &tx, uint8_t *rx, int *err = nullptr) {
        struct spi_ioc_transfer t;
        // Fields not set below must be zero, since the ioctl takes the whole structure.
        memset(&t, 0, sizeof t);
        t.tx_buf = uintptr_t(tx.data());
        t.rx_buf = uintptr_t(rx);
        t.len = uint32_t(tx.size());
        t.speed_hz = 48000000;
        t.bits_per_word = 8;
        // Cleared so that *err is not left over from an earlier call when this one succeeds.
        errno = 0;
        int r = board_ioctl(fd_, SPI_IOC_MESSAGE(1), &t);
        if (err) *err = errno;
        return r;
    }
    void wr(uint16_t a, uint32_t v) {
        // The address word carries the register number in its upper 15 bits and a fixed 1 in bit
        // 0: 0x0110 becomes 0x0221. Registers therefore end at 0x7FFF; a higher number would lose
        // its top bit here.
        uint16_t w = uint16_t(a << 1 | 1);
        uint8_t rx[8];
        // The value goes out high byte first, and a good transfer returns its length, 8. A failed
        // ASSERT leaves this helper but not the calling test, which runs on.
        ASSERT_EQ(xfer({0x3A, 0x80, uint8_t(w >> 8), uint8_t(w), uint8_t(v >> 24), uint8_t(v >> 16),
                        uint8_t(v >> 8), uint8_t(v)},
                       rx),
                  8);
    }
    uint32_t rd(uint16_t a) {
        uint16_t w = uint16_t(a << 1 | 1);
        uint8_t rx[8] = {};
        // The four padding bytes must be 0xAA or the model refuses the read. EXPECT is used
        // because ASSERT cannot return from a function that yields a value.
        EXPECT_EQ(xfer({0x3A, 0x81, uint8_t(w >> 8), uint8_t(w), 0xAA, 0xAA, 0xAA, 0xAA}, rx), 8);
        // The register value comes back in the last four bytes, in step with the padding, high
        // byte first.
        return uint32_t(rx[4]) << 24 | uint32_t(rx[5]) << 16 | uint32_t(rx[6]) << 8 | rx[7];
    }
    uint32_t status() { return rd(0x011); }
    std::string world(const std::string &line) { return sim_world_command(line); }
    // Looks for a part of a line, from the given sequence number on. The default of 0 searches the
    // log from its start.
    bool logHas(const std::string &text, uint64_t since = 0) {
        for (const SimLogEntry &e : fpga_model_log_since(since))
            if (e.text.find(text) != std::string::npos) return true;
        return false;
    }
    // The selector sits in the top two bits of its byte, so 1 is sent as 0x40. A unit is three
    // data bytes. The unit count is passed apart from the data so that a test can send more bytes
    // than units * 3; the rest counts as padding. Uploads return no data, hence the null receive
    // buffer.
    void upload(uint8_t sel, uint8_t page, uint16_t row, const std::vector<uint8_t> &data,
                uint16_t units) {
        std::vector<uint8_t> f = {0x3A,
                                  0x82,
                                  uint8_t(sel << 6),
                                  page,
                                  uint8_t(units >> 8),
                                  uint8_t(units),
                                  uint8_t(row >> 8),
                                  uint8_t(row)};
        f.insert(f.end(), data.begin(), data.end());
        ASSERT_EQ(xfer(f, nullptr), int(f.size()));
    }

    // A test that starts a fresh board must put a descriptor of that board here, because the
    // helpers and TearDown use it.
    int fd_ = -1;
};

TEST_F(FpgaModelTest, SetUpRequestsStoreAndReadBack) {
    uint32_t mode = 3, speed = 1000000, got32 = 0;
    uint8_t bits = 16, got8 = 0;
    ASSERT_EQ(board_ioctl(fd_, SPI_IOC_WR_MODE32, &mode), 0);
    ASSERT_EQ(board_ioctl(fd_, SPI_IOC_RD_MODE32, &got32), 0);
    EXPECT_EQ(got32, 3u);
    // The 8-bit request reads the low byte of the same mode word that the 32-bit one stored.
    ASSERT_EQ(board_ioctl(fd_, SPI_IOC_RD_MODE, &got8), 0);
    EXPECT_EQ(got8, 3);
    ASSERT_EQ(board_ioctl(fd_, SPI_IOC_WR_BITS_PER_WORD, &bits), 0);
    ASSERT_EQ(board_ioctl(fd_, SPI_IOC_RD_BITS_PER_WORD, &got8), 0);
    EXPECT_EQ(got8, 16);
    ASSERT_EQ(board_ioctl(fd_, SPI_IOC_WR_MAX_SPEED_HZ, &speed), 0);
    ASSERT_EQ(board_ioctl(fd_, SPI_IOC_RD_MAX_SPEED_HZ, &got32), 0);
    EXPECT_EQ(got32, 1000000u);
    EXPECT_TRUE(logHas("link mode set to 3"));
    EXPECT_TRUE(logHas("link bits per word set to 16"));
    EXPECT_TRUE(logHas("link speed set to 1000000"));
    EXPECT_EQ(board_ioctl(fd_, 0x1234, &got32), -1);
    EXPECT_EQ(errno, ENOTTY);

    /* A transfer that does not match the link is done, and logged. */
    uint8_t rx[8];
    // Address word 0x0003 is a read of register 0x001. xfer still asks for 48 MHz and 8 bits,
    // against the 1 MHz and 16 bits just stored, so one transfer gives both faults.
    EXPECT_EQ(xfer({0x3A, 0x81, 0x00, 0x03, 0xAA, 0xAA, 0xAA, 0xAA}, rx), 8);
    EXPECT_TRUE(logHas("fault: transfer at 48000000 Hz on a link set to 1000000 Hz"));
    EXPECT_TRUE(logHas("fault: transfer of 8-bit words on a link set to 16"));
}

TEST_F(FpgaModelTest, MalformedFramesAreRefusedLoudly) {
    // Each frame breaks one rule. The rx flag tells whether a receive buffer is passed, and fault
    // is the log text that follows the "fault: " prefix.
    struct Case {
        const char *name;
        std::vector<uint8_t> tx;
        bool rx;
        const char *fault;
    } cases[] = {
        {"sync byte", {0x3B, 0x80, 0x02, 0x21, 0, 0, 0, 1}, true, "frame starts with 0x3B"},
        {"command", {0x3A, 0x83, 0x02, 0x21, 0, 0, 0, 1}, true, "unknown frame command 0x83"},
        {"short frame", {0x3A, 0x80, 0x02, 0x21, 0, 0, 1}, true, "frame of 7 bytes"},
        {"long register frame",
         {0x3A, 0x80, 0x02, 0x21, 0, 0, 0, 1, 0},
         true,
         "register frame of 9 bytes"},
        {"address word without bit 0",
         {0x3A, 0x80, 0x02, 0x20, 0, 0, 0, 1},
         true,
         "address word 0x0220 without its low bit"},
        {"read without a receive buffer",
         {0x3A, 0x81, 0x02, 0x21, 0xAA, 0xAA, 0xAA, 0xAA},
         false,
         "read of 0x0110 without a receive buffer"},
        {"read not padded",
         {0x3A, 0x81, 0x02, 0x21, 0, 0, 0, 0},
         true,
         "read of 0x0110 not padded with 0xAA"},
        {"upload selector low bits",
         {0x3A, 0x82, 0x41, 0, 0, 1, 0, 0, 1, 2, 3},
         false,
         "upload with selector byte 0x41"},
        {"upload shorter than its row",
         {0x3A, 0x82, 0, 0, 0, 4, 0, 0, 1, 2, 3, 4, 5},
         false,
         "upload of 13 bytes for a row of 4 units"},
    };
    for (const Case &c : cases) {
        // A mark per case ties the log line and the absence of writes to this frame alone.
        uint64_t mark = sim_log_seq();
        // Large enough for the longest frame here, the 13-byte upload: 8 header bytes and 5 data
        // bytes, where 4 units would need 12.
        uint8_t rx[16];
        int err = 0;
        EXPECT_EQ(xfer(c.tx, c.rx ? rx : nullptr, &err), -1) << c.name;
        EXPECT_EQ(err, EINVAL) << c.name;
        EXPECT_TRUE(logHas(std::string("fault: ") + c.fault, mark)) << c.name;
        EXPECT_TRUE(fpga_model_writes_since(mark).empty()) << c.name;
    }
    // 0x0110 is the target of the malformed register frames, so a zero here shows that none of
    // them got through.
    EXPECT_EQ(fpga_model_peek(0x0110), 0u);
    EXPECT_TRUE(fpga_model_rows().empty());
    // One fault per frame: a frame must not be reported twice.
    EXPECT_EQ(fpga_model_link().faults, sizeof cases / sizeof cases[0]);
}

TEST_F(FpgaModelTest, RegisterFileReadsBackWithTheDrivenBits) {
    // Adding the register number gives each one its own value, so two registers sharing a cell
    // would show up. 0x7FFF is the highest address.
    for (uint16_t a : {0x0003, 0x0110, 0x0C28 /* no meter in block 12 */, 0x7FFF}) {
        wr(a, 0xC0FFEE00u + a);
        EXPECT_EQ(rd(a), 0xC0FFEE00u + a) << std::hex << a;
    }
    wr(0x001, 0x1234);
    EXPECT_EQ(rd(0x001), 0x0103u) << "version is read only";
    // 0xF0F keeps its upper bits and loses the low four, which hold done, ping-pong and the two
    // manual exit flags.
    wr(0x011, 0xF0F);
    EXPECT_EQ(rd(0x011), 0xF00u) << "status bits 0-3 are the FPGA's";
    wr(0x080F, 0x0);
    EXPECT_EQ(rd(0x080F), 0x1u) << "an idle layer reads idle whatever was written";
    // The layer is the high byte of the address: 0x16 is 22. Bit 0 is driven while bit 1 is stored
    // as written, so 2 reads back as 3.
    wr(0x160F, 0x2);
    EXPECT_EQ(rd(0x160F), 0x3u) << "layer 22 has an idle bit";
    wr(0x170F, 0x2);
    EXPECT_EQ(rd(0x170F), 0x2u) << "block 23 has none";
    // Reads are counted per register, and this one was read once above.
    EXPECT_EQ(fpga_model_read_count(0x080F), 1u);
}

TEST_F(FpgaModelTest, ScriptedVersionAndBusyLayers) {
    // The first two reads give the default filler 0xFFFF and the third gives the version. The peek
    // between them must not use up one of the two.
    EXPECT_EQ(world("fpga version 0x0205 after 2").substr(0, 7), "ok seq=");
    EXPECT_EQ(rd(0x001), 0xFFFFu);
    EXPECT_EQ(fpga_model_peek(0x001), 0xFFFFu) << "a peek uses up nothing";
    EXPECT_EQ(rd(0x001), 0xFFFFu);
    EXPECT_EQ(rd(0x001), 0x0205u);
    // The optional last number replaces 0xFFFF as the value read until the version appears.
    world("fpga version 0x0103 after 1 0");
    EXPECT_EQ(rd(0x001), 0u);
    EXPECT_EQ(rd(0x001), 0x0103u);

    // Layer 9 is busy for two reads of its own register. The read of layer 8 in between does not
    // shorten that.
    world("fpga busy 9 2");
    EXPECT_EQ(rd(0x090F) & 1, 0u);
    EXPECT_EQ(rd(0x080F) & 1, 1u) << "other layers stay idle";
    EXPECT_EQ(rd(0x090F) & 1, 0u);
    EXPECT_EQ(rd(0x090F) & 1, 1u);
    world("fpga busy all always");
    for (int i = 0; i < 5; i++) EXPECT_EQ(rd(0x140F) & 1, 0u);
    world("fpga busy all off");
    EXPECT_EQ(rd(0x140F) & 1, 1u);
    // Block 23 has no idle bit, so it cannot be made busy.
    EXPECT_NE(world("fpga busy 23 1").find("err"), std::string::npos);
}

TEST_F(FpgaModelTest, ResetRestoresEverythingButTheVersion) {
    /* A fresh board: writes before the first pulse are faults. */
    sim_start_test(root_.c_str());
    int fd = board_open("/dev/spidev1.0", O_RDWR);
    // The helpers must talk to the new board, so its descriptor moves into fd_. The one from
    // SetUp's board is kept in fd and closed at the end.
    std::swap(fd, fd_);
    wr(0x0110, 5);
    EXPECT_TRUE(logHas("fault: write 0x0110 := 0x00000005 before the first reset pulse"));
    // Bit 0 holds the FPGA in reset; the pulse is complete when it drops again.
    wr(0x002, 1);
    wr(0x0110, 6);
    EXPECT_TRUE(logHas("fault: write 0x0110 := 0x00000006 while the FPGA is in reset"));
    fpga_model_world_write(0x0111, 1);
    EXPECT_EQ(fpga_model_link().faults, 2u) << "the world's writes are never faults";
    // With this setting a transition ends as soon as it starts, so there is a toggled ping-pong
    // bit for the reset to clear.
    world("fpga take now");
    wr(0x010, 1); /* a transition in reset: its ping-pong toggle is reset too */
    status();
    // Bit 0 is clear, which releases the reset, while bit 4 is there to show that the written
    // value survives.
    wr(0x002, 0x10);
    EXPECT_EQ(rd(0x0110), 0u);
    EXPECT_EQ(rd(0x011), 0u);
    EXPECT_EQ(rd(0x002), 0x10u) << "the released value itself stays";
    EXPECT_EQ(rd(0x001), 0x0103u);
    // Compared with the count just before it, an ordinary write after the pulse must add nothing.
    uint64_t faults = fpga_model_link().faults;
    wr(0x0110, 7);
    EXPECT_EQ(fpga_model_link().faults, faults);
    board_close(fd);
}

/* A transition at the given registers: the length until the done bit rises. */
struct TakeCase {
    const char *name;
    uint32_t effect, mix_step, step_h, step_v, width, height;
    double rate;
    uint64_t length_us;
};

TEST_F(FpgaModelTest, TransitionLengthFollowsTheSteps) {
    // Frames are travel divided by step, rounded up. A mix travels 1024, so step 20 gives 51.2 and
    // thus 52 frames. Effect 13 gives 480 / 8 = 60 and 1080 / 18 = 60. Effect 1 gives 960 / 16 =
    // 60. The radius is the half diagonal, sqrt(960^2 + 540^2) = 1101, and 1101 / 10 gives 111
    // frames or 1.85 s. W + H is 3000, and 3000 / 30 gives 100 frames.
    const TakeCase cases[] = {
        {"mix, step 20, 60 Hz: 52 frames", 5, 20, 0, 0, 1920, 1080, 0, 866667},
        {"dip code runs as the mix", 19, 20, 0, 0, 1920, 1080, 0, 866667},
        {"mix step 0 counts as 1", 5, 0, 0, 0, 1920, 1080, 0, 17066667},
        {"mix at 50 Hz", 5, 20, 0, 0, 1920, 1080, 50, 1040000},
        {"cut: one frame", 4, 20, 8, 18, 1920, 1080, 0, 16667},
        {"effect 13: W/4 by H, 60 frames", 13, 0, 8, 18, 1920, 1080, 0, 1000000},
        {"effect 1: halves", 1, 0, 16, 9, 1920, 1080, 0, 1000000},
        {"effect 15: the radius, 1101 px", 15, 0, 10, 10, 1920, 1080, 0, 1850000},
        {"effect 17: W + H", 17, 0, 30, 300, 1920, 1080, 0, 1666667},
        {"wipe step 0 counts as 1", 2, 0, 0, 1023, 16, 16, 0, 266667},
        {"empty window: still one frame", 2, 0, 1, 1, 0, 0, 0, 16667},
    };
    for (const TakeCase &c : cases) {
        world(c.rate > 0 ? "fpga rate " + std::to_string(int(c.rate)) : "fpga rate auto");
        wr(0x012, c.effect);
        wr(0x015, c.mix_step);
        wr(0x013, c.step_h);
        wr(0x014, c.step_v);
        wr(0x01E, c.width);
        wr(0x01F, c.height);
        // The toggle carries over from one case to the next, so its state is read before each
        // start instead of being assumed.
        uint32_t pingpong = status() & 2;
        // The strobe still holds 1 from the case before, so it is lowered first to let the next
        // write raise it.
        wr(0x010, 0);
        uint64_t start = sim_now_us();
        wr(0x010, 1);
        EXPECT_EQ(status() & 1, 0u) << c.name << ": done clears at the start";
        // Subtracting the current time allows for any time the requests took since start, so this
        // lands exactly one microsecond before the end.
        sim_advance_us(start + c.length_us - 1 - sim_now_us());
        EXPECT_EQ(status() & 1, 0u) << c.name;
        sim_advance_us(1);
        // Bit 0 is done and bit 1 is ping-pong: a bit that was 0 before gives 3, one that was set
        // gives 1.
        EXPECT_EQ(status() & 3, 1u | (pingpong ^ 2)) << c.name << ": done and ping-pong toggled";
    }
}

TEST_F(FpgaModelTest, OutputFrameRateFollowsTheClockAndTiming) {
    EXPECT_DOUBLE_EQ(fpga_model_rate(), 60.0);
    // The rate is clock / (total width * total height): 148500000 / (2200 * 1350) = 50. Until
    // 0x003 is written the old 60 stays in force.
    fpga_model_set_video_clock_hz(148500000);
    wr(0x081, 2200);
    wr(0x086, 1350);
    EXPECT_DOUBLE_EQ(fpga_model_rate(), 60.0) << "R is taken when 0x003 is written";
    wr(0x003, 8);
    EXPECT_DOUBLE_EQ(fpga_model_rate(), 50.0);
    // A rate set by the world overrides the computed one, and "auto" brings the computed 50 back.
    world("fpga rate 25");
    EXPECT_EQ(world("fpga rate"), "rate=25.000\nok\n");
    world("fpga rate auto");
    EXPECT_DOUBLE_EQ(fpga_model_rate(), 50.0);
    // A zero total would divide by zero, so the rate falls back to 60.
    wr(0x086, 0);
    wr(0x003, 8);
    EXPECT_DOUBLE_EQ(fpga_model_rate(), 60.0) << "60 Hz while a total is 0";
}

TEST_F(FpgaModelTest, TransitionRules) {
    wr(0x012, 5);
    wr(0x015, 20);
    wr(0x010, 1);
    sim_advance_us(100000);
    uint64_t mark = sim_log_seq();
    wr(0x010, 0);
    wr(0x010, 1);
    EXPECT_TRUE(logHas("take start ignored: a transition is running", mark));
    // 100000 + 766667 is the original 866667 us. Had the second start restarted the transition,
    // done would still be clear here.
    sim_advance_us(766667);
    EXPECT_EQ(status() & 3, 3u) << "neither clearing the strobe nor a second start changed it";
    sim_advance_us(5000000);
    EXPECT_EQ(status() & 1, 1u) << "done stays set until the next start";
    wr(0x010, 0);
    mark = sim_log_seq();
    wr(0x010, 0x3); /* strobe with manual mode: no transition */
    EXPECT_FALSE(logHas("transition start", mark));
    wr(0x010, 0);

    struct Mode {
        const char *world;
        uint64_t at_us;
    } modes[] = {{"fpga take now", 0}, {"fpga take 250", 250000}, {"fpga take frames", 866667}};
    // The "frames" entry goes last to show that it drops the fixed 250 ms and returns to the
    // length from the registers, still 52 frames for step 20.
    for (const Mode &m : modes) {
        world(m.world);
        wr(0x010, 0);
        uint64_t start = sim_now_us();
        wr(0x010, 1);
        // "now" has no moment before the end, so only the final check applies to it.
        if (m.at_us) {
            sim_advance_us(start + m.at_us - 1 - sim_now_us());
            EXPECT_EQ(status() & 1, 0u) << m.world;
            sim_advance_us(1);
        }
        EXPECT_EQ(status() & 1, 1u) << m.world;
    }
    world("fpga take never");
    wr(0x010, 0);
    wr(0x010, 1);
    // A minute is far beyond the 866667 us that these registers would give.
    sim_advance_us(60000000);
    EXPECT_EQ(status() & 1, 0u) << "never";
}

TEST_F(FpgaModelTest, TransitionLinesNameTheTickTheyMean) {
    world("fpga take 250");
    wr(0x010, 0);
    uint64_t mark = sim_log_seq();
    // Taken before the start, as the log must name the tick 250 ms ahead of this one.
    const uint32_t end = sim_tick_ms() + 250;
    wr(0x010, 1);
    const std::string at = "tick " + std::to_string(end);
    EXPECT_TRUE(logHas("ends at " + at, mark)) << "the future tick, not the start";
    sim_advance_us(100000);
    wr(0x010, 0);
    wr(0x010, 1);
    EXPECT_TRUE(logHas("take start ignored: a transition is running until " + at, mark));
    // This is 300 ms after the start, 50 ms past the end. The line must still name the tick at
    // which the transition ended, not that of the read.
    sim_advance_us(200000);
    status();
    EXPECT_TRUE(logHas("transition end at " + at, mark));

    world("fpga take never");
    wr(0x010, 0);
    wr(0x010, 1);
    wr(0x010, 0);
    // Marked after the accepted start, so the match can come only from the refused one.
    mark = sim_log_seq();
    wr(0x010, 1);
    EXPECT_TRUE(logHas("take start ignored: a transition is running and never ends", mark));
}

TEST_F(FpgaModelTest, PingPongAndLateDoneFaults) {
    world("fpga take 100");
    // The count of 1 hits a single transition: ping-pong stays 0 in the first and becomes 1 in the
    // second.
    world("fail fpga pingpong 1");
    wr(0x010, 1);
    sim_advance_us(100000);
    EXPECT_EQ(status() & 3, 1u) << "done without the toggle";
    EXPECT_TRUE(logHas("(kept: fault)"));
    wr(0x010, 0);
    wr(0x010, 1);
    sim_advance_us(100000);
    EXPECT_EQ(status() & 3, 3u) << "the next one toggles";

    world("fail fpga done-late 200 on");
    wr(0x010, 0);
    wr(0x010, 1);
    // The delay adds to the length: 100 ms + 200 ms, checked one microsecond early and then on
    // time.
    sim_advance_us(299999);
    EXPECT_EQ(status() & 1, 0u);
    sim_advance_us(1);
    EXPECT_EQ(status() & 1, 1u);
}

TEST_F(FpgaModelTest, ManualModeExitFlagsAndPingPong) {
    // toggles tells whether leaving manual mode at pos flips ping-pong. The limit is 50 on the
    // mix's scale of 1024. On that scale 100 of 1920 is 53 and toggles, while 90 is 48 and does
    // not. Effect 13 uses the full width here, unlike its W/4 in a timed transition; with 480 as
    // the travel, 90 would be 192 and would toggle.
    struct Case {
        const char *name;
        uint32_t effect, width, height;
        uint16_t pos_reg;
        uint32_t pos;
        bool toggles;
    } cases[] = {
        {"mix back near the start", 5, 1920, 1080, 0x016, 30, false},
        {"mix at 49", 5, 1920, 1080, 0x016, 49, false},
        {"mix at 50", 5, 1920, 1080, 0x016, 50, true},
        {"mix at the end", 5, 1920, 1080, 0x016, 1024, true},
        {"wipe 1 half way (travel W/2)", 1, 1920, 1080, 0x01A, 480, true},
        {"wipe 1 near the start", 1, 1920, 1080, 0x01A, 20, false},
        {"wipe 13 travels W on the T-bar", 13, 1920, 1080, 0x01A, 100, true},
        {"wipe 13 below 50 of W", 13, 1920, 1080, 0x01A, 90, false},
        {"vertical axis when there is no horizontal travel", 2, 0, 1080, 0x01B, 540, true},
    };
    for (const Case &c : cases) {
        bool mix = c.effect == 5;
        wr(0x012, c.effect);
        wr(0x01E, c.width);
        wr(0x01F, c.height);
        // An instant transition sets done first; otherwise the check that entry clears it would
        // prove nothing. It also settles the ping-pong state to compare with at exit.
        world("fpga take now");
        wr(0x010, 0);
        wr(0x010, 1);
        uint32_t before = status();
        ASSERT_EQ(before & 1, 1u);
        // Bit 1 selects manual mix and bit 2 manual wipe. The same write drops the strobe.
        wr(0x010, mix ? 2 : 4);
        EXPECT_EQ(status() & 0xD, 0u) << c.name << ": entry clears done and the exit flags";
        // The position is written 10 ms after entry, so the frame is shown to run from that write:
        // counted from entry, the flag would already be up at the next check.
        sim_advance_us(10000);
        wr(c.pos_reg, c.pos);
        sim_advance_us(16666);
        EXPECT_EQ(status() & 0xC, 0u) << c.name << ": still moving";
        sim_advance_us(1);
        // 16667 us is one frame at 60 Hz. The mix reports on bit 2 and the wipe on bit 3.
        EXPECT_EQ(status() & 0xC, mix ? 4u : 8u) << c.name << ": a frame without a change";
        // The value is the same as before, so it is the write that clears the flag, not a change
        // of position.
        wr(c.pos_reg, c.pos);
        EXPECT_EQ(status() & 0xC, 0u) << c.name << ": a position write clears the flag";
        sim_advance_us(20000);
        wr(0x010, 0);
        // XOR with the earlier status leaves bit 1 set only if ping-pong flipped on exit.
        EXPECT_EQ((status() ^ before) & 2, c.toggles ? 2u : 0u) << c.name;
    }
}

TEST_F(FpgaModelTest, PictureRowsAreKeptBySelectorPageAndRow) {
    // These nine digits are the standard CRC-32 check input, whose result is 0xCBF43926. They make
    // three units.
    const std::vector<uint8_t> nine = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    upload(1, 5, 300, nine, 3);
    std::vector<uint8_t> padded = nine;
    // 9 bytes of row and 63 of padding make 72. The stored data keeps the padding, but the CRC
    // must match that of the bare row.
    padded.resize(9 + 63, 0);
    upload(1, 5, 301, padded, 3);
    upload(2, 5, 300, {1, 2, 3}, 1);
    std::vector<FpgaRow> rows = fpga_model_rows(1, 5);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].crc, 0xCBF43926u) << "CRC-32 of the row bytes";
    EXPECT_EQ(rows[0].padding, 0u);
    EXPECT_EQ(rows[1].padding, 63u);
    EXPECT_EQ(rows[1].crc, 0xCBF43926u) << "the padding is not part of the row";
    EXPECT_EQ(rows[1].data.size(), 72u);

    // One unit takes the place of three under the same key, so the count of rows stays at 2.
    upload(1, 5, 300, {9, 9, 9}, 1);
    rows = fpga_model_rows(1, 5);
    ASSERT_EQ(rows.size(), 2u) << "a re-upload replaces the row";
    EXPECT_EQ(rows[0].units, 1);
    EXPECT_TRUE(logHas("upload selector 1 page 5 row 300: 1 units, 0 padding"));
    EXPECT_TRUE(logHas("(replaces)"));

    // The same page and row under selector 2 is kept apart, so each selector has its own line.
    EXPECT_EQ(world("fpga mem"), "page=1 5 rows=2\npage=2 5 rows=1\nok\n");
    std::string one = world("fpga mem 1 5 301");
    EXPECT_NE(one.find("row=301 units=3 padding=63 crc=0xCBF43926\n"), std::string::npos) << one;
    EXPECT_NE(one.find("data=313233343536373839000000"), std::string::npos) << one;
    // Selector 4 does not fit in the two bits a frame has for it.
    EXPECT_NE(world("fpga mem 4 5").find("err"), std::string::npos);
}

TEST_F(FpgaModelTest, OneRowIsLookedUpAndClearedRowsAreGone) {
    std::vector<uint8_t> padded = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    padded.resize(9 + 63, 0);
    upload(1, 5, 301, padded, 3);
    upload(1, 5, 302, {1, 2, 3}, 1);
    FpgaRow r;
    ASSERT_TRUE(fpga_model_row(1, 5, 301, &r));
    EXPECT_EQ(r.row, 301);
    EXPECT_EQ(r.units, 3);
    EXPECT_EQ(r.padding, 63u);
    EXPECT_EQ(r.crc, 0xCBF43926u);
    EXPECT_EQ(r.data, padded);
    // A lookup needs selector, page and row to match; a neighbouring row or another selector does
    // not do.
    EXPECT_FALSE(fpga_model_row(1, 5, 300, &r)) << "never sent";
    EXPECT_FALSE(fpga_model_row(2, 5, 301, &r)) << "another selector";

    fpga_model_clear_rows();
    EXPECT_FALSE(fpga_model_row(1, 5, 301, &r));
    EXPECT_TRUE(fpga_model_rows().empty());
    EXPECT_EQ(world("fpga mem"), "ok\n");

    /* The row sent again after the clear is a new one, shorter than the
     * buffer it takes over, and nothing of the old row shows through. */
    uint64_t mark = sim_log_seq();
    upload(1, 5, 301, {7, 8, 9}, 1);
    EXPECT_FALSE(logHas("(replaces)", mark));
    ASSERT_TRUE(fpga_model_row(1, 5, 301, &r));
    EXPECT_EQ(r.data, std::vector<uint8_t>({7, 8, 9}));
    EXPECT_EQ(r.padding, 0u);
    // The clear must drop the rows themselves, so sending 301 again does not bring 302 back.
    ASSERT_EQ(fpga_model_rows(1, 5).size(), 1u) << "row 302 stays cleared";
    upload(1, 5, 301, {7, 8, 9}, 1);
    EXPECT_TRUE(logHas("(replaces)", mark));
}

TEST_F(FpgaModelTest, OverlayDataPortCollectsWhileLoading) {
    // Window 2 uses block 2 from 0x20: control, data port, position and size in that order.
    // Position and size each pack two 16-bit numbers, the first in the high half.
    wr(0x0222, 10 << 16 | 20);
    wr(0x0223, 64 << 16 | 44);
    // The high byte 0x80 is the level, the 3 shifted by 2 is the color, and bit 1 opens the data
    // port for loading.
    wr(0x0220, 0x8000 | 3 << 2 | 2);
    wr(0x0221, 0x11111111);
    wr(0x0220, 0x8000 | 3 << 2 | 2); /* still loading: not a new bitmap */
    wr(0x0221, 0x22222222);
    // Dropping bit 1 ends the load, and both words then belong to one bitmap.
    wr(0x0220, 0x8000 | 3 << 2 | 1);
    FpgaOsdBitmap b;
    ASSERT_TRUE(fpga_model_osd(2, &b));
    EXPECT_FALSE(b.loading);
    EXPECT_EQ(b.frozen, 1u);
    EXPECT_EQ(b.words, (std::vector<uint32_t>{0x11111111, 0x22222222}));
    EXPECT_EQ(b.pos, uint32_t(10 << 16 | 20));
    EXPECT_EQ(b.size, uint32_t(64 << 16 | 44));
    EXPECT_EQ(b.color, 3);
    EXPECT_EQ(b.level, 0x80);

    uint64_t mark = sim_log_seq();
    // The word is logged as a fault and discarded, so the bitmap still has two words.
    wr(0x0221, 0x33333333);
    EXPECT_TRUE(logHas("fault: overlay 2: data word 0x33333333 written while not loading", mark));
    ASSERT_TRUE(fpga_model_osd(2, &b));
    EXPECT_EQ(b.words.size(), 2u);

    /* Window 11 lives at block 1, 0x30; a new load starts a new bitmap. */
    wr(0x0130, 2);
    wr(0x0131, 0xAB);
    ASSERT_TRUE(fpga_model_osd(11, &b));
    EXPECT_TRUE(b.loading);
    wr(0x0130, 0);
    std::string w = world("fpga osd 11");
    EXPECT_NE(w.find("bitmaps=1\n"), std::string::npos) << w;
    EXPECT_NE(w.find("words=0x000000AB\n"), std::string::npos) << w;
    // 17 is not a window number, so the lookup fails.
    EXPECT_FALSE(fpga_model_osd(17, &b));
}

TEST_F(FpgaModelTest, OverlayDumpsAsAPbmPicture) {
    /* 40 x 2: rows of two words, pixel x in bit x % 32 of its word. */
    wr(0x0323, 40 << 16 | 2);
    wr(0x0320, 2);
    // Each row of 40 pixels takes two words. 0x80000001 sets pixels 0 and 31, and 0xFF sets 32 to
    // 39. In the second row 0x100 sets pixel 8, and 0x80 in the second word sets pixel 32 + 7 =
    // 39.
    for (uint32_t v : {0x80000001u, 0x000000FFu, 0x00000100u, 0x00000080u}) wr(0x0321, v);
    wr(0x0320, 1);
    FpgaOsdBitmap b;
    ASSERT_TRUE(fpga_model_osd(3, &b));
    EXPECT_TRUE(fpga_osd_pixel(b, 0, 0) && fpga_osd_pixel(b, 31, 0) && fpga_osd_pixel(b, 39, 0));
    // Pixel 40 and row 2 lie just outside the bitmap and read as clear, although word bits exist
    // beyond pixel 39.
    EXPECT_FALSE(fpga_osd_pixel(b, 1, 0) || fpga_osd_pixel(b, 40, 0) || fpga_osd_pixel(b, 0, 2));

    std::string w = world("fpga osd 3 pbm /tmp/osd3.pbm");
    EXPECT_NE(w.find("width=40\nheight=2\nwords=4\nexpected=4\n"), std::string::npos) << w;
    EXPECT_NE(w.find("file=" + root_ + "/tmp/osd3.pbm\n"), std::string::npos) << w;
    /* P4: leftmost pixel in the top bit of each byte. */
    const std::string pbm = ReadBoardFile("/tmp/osd3.pbm");
    // The bit order turns round within each byte: pixel 0 becomes 0x80 and pixel 31 becomes 0x01
    // in the fourth byte. A row is 40 / 8 = 5 bytes.
    const uint8_t rows[] = {0x80, 0x00, 0x00, 0x01, 0xFF, 0x00, 0x80, 0x00, 0x00, 0x01};
    // The length is passed explicitly because the picture contains zero bytes, which would end a
    // plain C string.
    EXPECT_EQ(pbm, "P4\n40 2\n" + std::string(reinterpret_cast<const char *>(rows), sizeof rows));
    // In turn: no path, an unknown format, a window that does not exist, and a path that climbs
    // out of the board's root.
    for (const char *bad :
         {"fpga osd 3 pbm", "fpga osd 3 png /x", "fpga osd 0 pbm /x", "fpga osd 3 pbm /../../x"})
        EXPECT_EQ(world(bad).compare(0, 4, "err "), 0) << bad;
}

TEST_F(FpgaModelTest, MetersAndCaptureLog) {
    EXPECT_EQ(world("meter 3 10 20").substr(0, 6), "ok seq");
    // The second value goes in the upper half and the first in the lower.
    EXPECT_EQ(rd(0x0328), 20u << 16 | 10u);
    wr(0x0328, 0);
    EXPECT_EQ(rd(0x0328), 20u << 16 | 10u) << "meters are read only";
    // "all" reaches layers 1 to 11, which are checked at both ends; 12 has no meter and is
    // refused, as is a value above 255.
    world("meter all 1 2");
    EXPECT_EQ(rd(0x0128), 2u << 16 | 1u);
    EXPECT_EQ(rd(0x0B28), 2u << 16 | 1u);
    EXPECT_NE(world("meter 12 1 1").find("err"), std::string::npos);
    EXPECT_NE(world("meter 1 256 1").find("err"), std::string::npos);

    wr(0x1402, 0);
    // The capture line prints the layer's registers in hex: 1920 << 16 | 1080 is 0x07800438, and
    // 790000 is 0x000C0DF0. They must be set before the write to 0x00F that logs them.
    wr(0x1403, 1920 << 16 | 1080);
    wr(0x141E, 790000);
    wr(0x00F, 0x10000);
    EXPECT_TRUE(logHas("capture into layer 20: r2=0x00000000 r3=0x07800438"));
    EXPECT_TRUE(logHas("r30=0x000C0DF0"));
}

TEST_F(FpgaModelTest, WorldVerbs) {
    std::string r = world("fpga wr 0x0110 0x55");
    EXPECT_EQ(r.substr(0, 7), "ok seq=");
    // The world's own read is not counted; the count moves to 1 after the driver's rd. 272 is
    // 0x110 in decimal, so both notations are accepted.
    EXPECT_EQ(world("fpga rd 0x110"), "value=0x00000055\nreads=0\nok\n");
    rd(0x0110);
    EXPECT_EQ(world("fpga rd 272"), "value=0x00000055\nreads=1\nok\n");
    /* 0x010F is the idle bit of layer 1. */
    EXPECT_EQ(world("fpga dump 0x10F 0x111"),
              "reg=0x010F 0x00000001\nreg=0x0110 0x00000055\nreg=0x0111 0x00000000\nok\n");

    uint64_t mark = sim_log_seq();
    // The write is logged in any case, while reads are logged just between "on" and "off".
    wr(0x0120, 1);
    world("fpga log reads on");
    rd(0x0120);
    world("fpga log reads off");
    rd(0x0120);
    std::string log = world("fpga log since " + std::to_string(mark));
    EXPECT_NE(log.find(" fpga wr 0x0120 0x00000001\n"), std::string::npos) << log;
    // First and last match at the same place mean there is at most one such line, and the next
    // check shows that there is one.
    EXPECT_EQ(log.find("rd 0x0120 0x00000001\n"), log.rfind("rd 0x0120 0x00000001\n")) << log;
    EXPECT_NE(log.find(" fpga rd 0x0120 0x00000001\n"), std::string::npos) << log;
    EXPECT_NE(world("fpga log").find(" fpga wr 0x0110 0x00000055 world\n"), std::string::npos);

    // 0x8000 is past the last register, and the dump range 5 to 4 runs backwards. The others lack
    // an argument or hold a word or number that is not accepted.
    for (const char *bad : {"fpga", "fpga rd", "fpga rd 0x8000", "fpga wr 1", "fpga dump 5 4",
                            "fpga take soon", "fpga version x", "fpga version 1 before 2",
                            "fpga rate 0", "fpga osd 0", "fpga log since x"})
        EXPECT_EQ(world(bad).substr(0, 4), "err ") << bad;
}

TEST_F(FpgaModelTest, LogOrdersWithTheBoardLog) {
    wr(0x0120, 1);
    sim_log("test", "between");
    wr(0x0120, 2);
    std::vector<SimLogEntry> board = sim_log_since(0, "test");
    std::vector<FpgaWrite> w = fpga_model_writes_since(0);
    ASSERT_EQ(board.size(), 1u);
    ASSERT_GE(w.size(), 2u);
    // Both logs draw on one sequence, so the board's line falls between the two writes. They are
    // taken from the end because SetUp's reset pulse has written too.
    EXPECT_LT(w[w.size() - 2].seq, board[0].seq);
    EXPECT_GT(w.back().seq, board[0].seq);
    EXPECT_EQ(w.back().tick_ms, sim_tick_ms());
}

TEST_F(FpgaModelTest, OpensAreCountedAndFaultsRefuseTheLink) {
    // The count is of descriptors open now, so it drops again on close.
    EXPECT_EQ(fpga_model_link().opens, 1);
    int second = board_open("/dev/spidev1.0", O_RDWR);
    EXPECT_EQ(fpga_model_link().opens, 2);
    board_close(second);
    EXPECT_EQ(fpga_model_link().opens, 1);

    world("fail spi open 1");
    EXPECT_EQ(board_open("/dev/spidev1.0", O_RDWR), -1);
    EXPECT_EQ(errno, ENODEV);
    // Armed for one set-up request: the first fails with EIO and the same request then works.
    world("fail spi setup 1");
    uint32_t mode = 0;
    EXPECT_EQ(board_ioctl(fd_, SPI_IOC_RD_MODE32, &mode), -1);
    EXPECT_EQ(errno, EIO);
    EXPECT_EQ(board_ioctl(fd_, SPI_IOC_RD_MODE32, &mode), 0);
    world("fail spi transfer 1");
    uint8_t rx[8];
    int err = 0;
    EXPECT_EQ(xfer({0x3A, 0x81, 0x00, 0x03, 0xAA, 0xAA, 0xAA, 0xAA}, rx, &err), -1);
    EXPECT_EQ(err, EIO);

    /* A descriptor of an older board does not count on the fresh one. */
    sim_start_test(root_.c_str());
    EXPECT_EQ(fpga_model_link().opens, 0);
    // Closing the old board's descriptor must not push the new board's count below 0.
    board_close(fd_);
    EXPECT_EQ(fpga_model_link().opens, 0);
    // TearDown closes fd_, so it needs a live descriptor again.
    fd_ = board_open("/dev/spidev1.0", O_RDWR);
    EXPECT_EQ(fpga_model_link().opens, 1);
}

TEST_F(FpgaModelTest, FlashModuleLoadsOnce) {
    EXPECT_FALSE(mtd_model_loaded());
    EXPECT_EQ(board_system("insmod /system/lib/modules/m25p80.ko"), 0);
    EXPECT_TRUE(mtd_model_loaded());
    // Results have the form of a wait status, with the exit code in the high byte: 1 for a second
    // load, and 127, the shell's "command not found", for the name with an extra letter.
    EXPECT_EQ(board_system("insmod /system/lib/modules/m25p80.ko"), 1 << 8);
    EXPECT_EQ(board_system("insmod /system/lib/modules/m25p80.kox"), 127 << 8);
    sim_start_test(root_.c_str());
    EXPECT_FALSE(mtd_model_loaded()) << "a fresh board has no module loaded";
}

} // namespace
