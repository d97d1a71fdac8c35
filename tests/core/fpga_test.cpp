/*
 * The FPGA link: frame bytes on the wire, the set-up with its messages, the
 * version poll, the reset pulse of start-up, the flash hand-over, and the
 * fatal end of the program when the link fails (in a child process).
 */
#include "core/fpga.h"

#include "board/board.h"
#include "core/sys_time.h"
#include "sim/fpga_model.h"
#include "sim/mtd_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the FPGA link against a simulated FPGA and compares the wire bytes, the registers, the
// clock and the printed text with what is expected. The tests open the link with FPGA_SpiInit or
// FPGA_Init before they touch a register, then ask the model for its last frame, its transfer
// count or its list of writes. Output() grows through a test, so a test that repeats steps has to
// cut off what was printed earlier. A link failure aborts the process, so those cases run in a
// forked child through runChild.
class FpgaLinkTest : public SimTest {};

std::vector<uint8_t> lastTx() {
    uint8_t tx[8], rx[8];
    EXPECT_TRUE(fpga_model_last_frame(tx, rx));
    return std::vector<uint8_t>(tx, tx + 8);
}

std::vector<uint8_t> lastRx() {
    uint8_t tx[8], rx[8];
    EXPECT_TRUE(fpga_model_last_frame(tx, rx));
    return std::vector<uint8_t>(rx, rx + 8);
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
size_t countOf(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

// The count includes the "." and ".." entries and the descriptor opendir itself holds, so only the
// difference between two calls means anything.
int openDescriptors() {
    int n = 0;
    DIR *d = opendir("/proc/self/fd");
    while (d && readdir(d)) n++;
    if (d) closedir(d);
    return n;
}

// A register frame is 0x3A, a command byte (0x80 write, 0x81 read), the address shifted left by
// one with bit 0 set, then the value, all high byte first. Address 0x0110 gives 0x0220 | 1 =
// 0x0221, sent as 02 21.
TEST_F(FpgaLinkTest, FramesGoOutByteForByte) {
    FPGA_SpiInit();
    struct Case {
        FpgaRegAddr addr;
        uint32_t value;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {0x0110, 0x12345678, {0x3A, 0x80, 0x02, 0x21, 0x12, 0x34, 0x56, 0x78}},
        {0x0000, 0x00000000, {0x3A, 0x80, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}},
        {0x7FFF, 0xFFFFFFFF, {0x3A, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0x0C28, 0x00000100, {0x3A, 0x80, 0x18, 0x51, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case &c : cases) {
        FPGA_WriteReg(c.addr, c.value);
        EXPECT_EQ(lastTx(), c.bytes) << std::hex << c.addr;
        // The peek shows that the model decoded the frame back to the same address, which the byte
        // comparison alone does not prove.
        EXPECT_EQ(fpga_model_peek(c.addr), c.value) << std::hex << c.addr;
    }
    FPGA_SetReg(0x0110, 7);
    EXPECT_EQ(FPGA_GetReg(0x0110), 7u);

    EXPECT_EQ(FPGA_ReadReg(0x001), 0x0103u);
    // A read sends AA in the four value bytes as filler; the answer comes back in those same four
    // positions of the received frame, high byte first.
    EXPECT_EQ(lastTx(), (std::vector<uint8_t>{0x3A, 0x81, 0x00, 0x03, 0xAA, 0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(lastRx(), (std::vector<uint8_t>{0, 0, 0, 0, 0x00, 0x00, 0x01, 0x03}));
}

TEST_F(FpgaLinkTest, UploadFrameGoesOutWithItsRowInOneTransfer) {
    FPGA_SpiInit();
    // 8 bytes of header, 4 units of 3 bytes each, and 63 bytes of padding behind the row.
    uint8_t frame[8 + 12 + 63] = {};
    // Only the low two bits of the first number are kept and they go to the top of byte 2: 6 & 3 =
    // 2, and 2 << 6 = 0x80. Then follow 7, the unit count 4 and the row 300 = 0x012C, high byte
    // first.
    FPGA_InitUploadFrame(reinterpret_cast<FpgaRamUploadFrame *>(frame), 6 /* & 3 */, 7, 4, 300);
    EXPECT_EQ(std::vector<uint8_t>(frame, frame + 8),
              (std::vector<uint8_t>{0x3A, 0x82, 0x80, 0x07, 0x00, 0x04, 0x01, 0x2C}));
    for (int i = 0; i < 12; i++) frame[8 + i] = uint8_t(i + 1);
    uint64_t transfers = fpga_model_link().transfers;
    FPGA_WriteBulk(frame, sizeof frame);
    // Header, row and padding must share one transfer; a driver that split them would raise the
    // count by more than one.
    EXPECT_EQ(fpga_model_link().transfers, transfers + 1);
    std::vector<FpgaRow> rows = fpga_model_rows(2, 7);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].row, 300);
    EXPECT_EQ(rows[0].units, 4);
    EXPECT_EQ(rows[0].padding, 63u);
    EXPECT_EQ(std::vector<uint8_t>(rows[0].data.begin(), rows[0].data.begin() + 12),
              std::vector<uint8_t>(frame + 8, frame + 20));
}

TEST_F(FpgaLinkTest, SetUpConfiguresTheLinkAndReportsIt) {
    sim_fault_arm("idt", "open", 1); /* the clock node missing: its message */
    FPGA_SpiInit();
    FpgaLinkInfo l = fpga_model_link();
    EXPECT_EQ(l.opens, 1);
    EXPECT_EQ(l.mode, 0u);
    EXPECT_EQ(l.bits, 8);
    EXPECT_EQ(l.speed_hz, 48000000u);
    // The whole output is compared, so an added, missing or reordered line fails here. It also
    // shows that a missing clock node is only reported and that the set-up goes on to read
    // register 0x01.
    EXPECT_EQ(Output(), "can't open idt device\r\n"
                        "spi mode: 0x0\r\n"
                        "bits per word: 8\r\n"
                        "max speed: 48000000 Hz (48000 KHz)\r\n"
                        "read FPGA 0x01: 0x103\r\n");
    EXPECT_EQ(l.faults, 0u);
}

TEST_F(FpgaLinkTest, ClockNodeIsClosedRightAfterTheCheck) {
    ASSERT_TRUE(sim_file_write("/dev/idt5901", ""));
    // Taken after the node file is written and before the set-up, so the difference holds only
    // what FPGA_SpiInit leaves open.
    int before = openDescriptors();
    FPGA_SpiInit();
    EXPECT_EQ(openDescriptors(), before + 1) << "only the SPI link stays open";
    EXPECT_EQ(Output().find("can't open idt device"), std::string::npos);
}

/* Runs fn in a child with stdout on a pipe; gives what it printed and how
 * it ended. */
struct ChildResult {
    std::string out;
    int status;
};
template <typename Fn> ChildResult runChild(Fn fn) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    // Text still in the stdio buffer would be copied by fork and printed a second time by the
    // child, into the pipe.
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        fn();
        // _exit does not flush stdio, so without this the text of a child that ends normally would
        // be lost. After an abort this line is not reached, so a message found in the pipe had to
        // leave the buffer before the abort.
        fflush(stdout);
        _exit(0);
    }
    // The parent has to give up its own write end, or the read loop would never see the end of the
    // pipe.
    close(fds[1]);
    ChildResult r{"", 0};
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) r.out.append(buf, size_t(n));
    close(fds[0]);
    // Waiting comes after the pipe is drained; the other way round, a child that fills the pipe
    // would block on its write while the parent blocks here.
    waitpid(pid, &r.status, 0);
    return r;
}

TEST_F(FpgaLinkTest, LinkFailuresEndTheProgram) {
    struct Case {
        const char *fail;
        // False makes the set-up itself meet the failure; true opens the link first, so that a
        // later register write meets it. The transfer failure is tried both ways, because the
        // set-up also does a transfer when it reads register 0x01.
        bool init_first;
        const char *message;
    } cases[] = {
        {"fail spi open", false, "can't open device: No such device\r\n"},
        {"fail spi setup 1", false, "can't set spi mode: Input/output error\r\n"},
        {"fail spi transfer 1", false, "can't send spi message: Input/output error\r\n"},
        {"fail spi transfer 1", true, "can't send spi message: Input/output error\r\n"},
    };
    for (const Case &c : cases) {
        ChildResult r = runChild([&] {
            if (c.init_first) FPGA_SpiInit();
            // The fault is armed inside the child, so it is gone with the child and cannot reach
            // the next case.
            sim_world_command(c.fail);
            if (c.init_first)
                FPGA_WriteReg(0x0110, 1);
            else
                FPGA_SpiInit();
            // Reached only if the failing call returns, which the last check of the loop forbids.
            printf("still running\r\n");
        });
        EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGABRT) << c.fail;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.fail << ": " << r.out;
        EXPECT_EQ(r.out.find("still running"), std::string::npos) << c.fail;
    }
}

TEST_F(FpgaLinkTest, FrameTheFpgaRefusesEndsTheProgram) {
    FPGA_SpiInit();
    ChildResult r = runChild([] {
        // A bulk frame with one unit and its three data bytes, and no padding behind them. The
        // model rejects the transfer with EINVAL, and the link treats that like any other failed
        // transfer.
        uint8_t frame[8 + 3] = {0x3A, 0x82, 0x41, 0, 0, 1, 0, 0};
        FPGA_WriteBulk(frame, sizeof frame);
    });
    EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGABRT);
    EXPECT_NE(r.out.find("can't send spi message: Invalid argument"), std::string::npos) << r.out;
}

TEST_F(FpgaLinkTest, VersionPoll) {
    struct Case {
        const char *script;
        std::vector<std::string> lines; /* in order, each once at least */
        // Zero leaves the count unchecked, as in the time-out cases, where the number of not-ready
        // lines depends on how many polls fit into the wait.
        size_t not_ready_lines;
        const char *not_ready_text;
        // The high and low byte of the register, printed in decimal: 0x0210 is 528 as a whole and
        // 2 and 16 as parts, hence V2.16. Both 0xFFFF and 0 count as not ready.
        uint8_t major, minor;
        bool timed_out;
    } cases[] = {
        {"fpga version 0x0103",
         {"FAPG 0X01:0x103\r\n", "200T SPI 259 V1.03\r\n"},
         0,
         "",
         1,
         3,
         false},
        {"fpga version 0x0210", {"200T SPI 528 V2.16\r\n"}, 0, "", 2, 16, false},
        {"fpga version 0x0103 after 5",
         {"FAPG 0X01:0xFFFF\r\n", "FAPG 0X01:0x103\r\n", "200T SPI 259 V1.03\r\n"},
         5,
         "FAPG 0X01:0xFFFF\r\n",
         1,
         3,
         false},
        {"fpga version 0x0104 after 3 0",
         {"FAPG 0X01:0x0\r\n", "200T SPI 260 V1.04\r\n"},
         3,
         "FAPG 0X01:0x0\r\n",
         1,
         4,
         false},
        {"fpga version 0xFFFF",
         {"FAPG 0X01:0xFFFF\r\n", "200T Version Time Out!\r\n"},
         0,
         "",
         0,
         0,
         true},
        {"fpga version 0", {"FAPG 0X01:0x0\r\n", "200T Version Time Out!\r\n"}, 0, "", 0, 0, true},
    };
    FPGA_SpiInit();
    for (const Case &c : cases) {
        // Clears the version kept from the case before; without it the time-out cases would find
        // that version instead of 0 and 0.
        FPGA_ResetState();
        FPGA_SpiInit();
        ASSERT_EQ(sim_world_command(c.script).substr(0, 2), "ok") << c.script;
        // Marks the end of the text printed so far, so that earlier cases and the set-up's own
        // version line are not searched.
        size_t mark = Output().size();
        uint32_t start = Sys_GetTickMs();
        FPGA_PollVersion(20);
        uint32_t took = Sys_GetTickMs() - start;
        std::string out = Output().substr(mark);
        size_t at = 0;
        for (const std::string &line : c.lines) {
            size_t found = out.find(line, at);
            ASSERT_NE(found, std::string::npos) << c.script << ": " << line;
            // The next search starts at this hit and not behind it, so two equal neighbours in the
            // list would both match one printed line. The lists hold no such pair.
            at = found;
        }
        if (c.not_ready_lines) {
            EXPECT_EQ(countOf(out, c.not_ready_text), c.not_ready_lines) << c.script;
        }
        EXPECT_EQ(FPGA_GetVersionMajor(), c.major) << c.script;
        EXPECT_EQ(FPGA_GetVersionMinor(), c.minor) << c.script;
        if (c.timed_out) {
            EXPECT_GE(took, 20u) << c.script;
            EXPECT_EQ(out.find("200T SPI"), std::string::npos) << c.script;
        } else {
            EXPECT_EQ(out.find("Time Out"), std::string::npos) << c.script;
        }
    }
}

// The counterpart of the time-out cases in VersionPoll: with no reset between the polls, a
// time-out leaves 1 and 3 from the first poll in place.
TEST_F(FpgaLinkTest, TimeOutKeepsTheVersionReadBefore) {
    FPGA_SpiInit();
    FPGA_PollVersion(20);
    sim_world_command("fpga version 0xFFFF");
    FPGA_PollVersion(20);
    EXPECT_NE(Output().find("200T Version Time Out!"), std::string::npos);
    EXPECT_EQ(FPGA_GetVersionMajor(), 1);
    EXPECT_EQ(FPGA_GetVersionMinor(), 3);
}

TEST_F(FpgaLinkTest, StartUpPulsesTheResetBeforeAnyOtherWrite) {
    uint32_t start = Sys_GetTickMs();
    FPGA_Init();
    EXPECT_GE(Sys_GetTickMs() - start, 180u) << "50 + 50 ms of pulse, then 80 ms";
    FPGA_WriteReg(0x0110, 5);
    std::vector<FpgaWrite> w = fpga_model_writes_since(0);
    // Two writes come from FPGA_Init and one from the test, so the start-up may write no register
    // besides the pulse on 0x002.
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].addr, 0x002);
    EXPECT_EQ(w[0].value, 1u);
    EXPECT_EQ(w[1].addr, 0x002);
    EXPECT_EQ(w[1].value, 0u);
    EXPECT_GE(w[1].tick_ms - w[0].tick_ms, 50u);
    EXPECT_EQ(w[2].addr, 0x0110);
    EXPECT_EQ(fpga_model_link().faults, 0u) << "no write came before the pulse";
    EXPECT_NE(Output().find("200T SPI 259 V1.03\r\n"), std::string::npos);
}

TEST_F(FpgaLinkTest, FlashAccessLoadsTheModuleOnce) {
    EXPECT_FALSE(mtd_model_loaded());
    FPGA_FlashAccessOn();
    FPGA_FlashAccessOn();
    EXPECT_TRUE(mtd_model_loaded());
    std::string log = sim_world_command("shell log");
    EXPECT_EQ(countOf(log, "cmd=echo 0 > /sys/class/gpio/gpio106/value status=0"), 2u) << log;
    EXPECT_EQ(countOf(log, "cmd=echo 0 > /sys/class/gpio/gpio154/value status=0"), 2u) << log;
    EXPECT_EQ(countOf(log, "cmd=insmod /system/lib/modules/m25p80.ko status=0"), 1u) << log;
    // Counts insmod under any path or status, so a second attempt that failed would also show. The
    // GPIO writes, by contrast, are repeated on each call.
    EXPECT_EQ(countOf(log, "insmod"), 1u) << log;
    EXPECT_EQ(ReadBoardFile("/sys/class/gpio/gpio106/value"), "0\n");
    EXPECT_EQ(ReadBoardFile("/sys/class/gpio/gpio154/value"), "0\n");
}

TEST_F(FpgaLinkTest, AddressWithoutAWireFormIsRefused) {
    FPGA_SpiInit();
    uint64_t transfers = fpga_model_link().transfers;
    // The shift by one needs the top address bit: 0x8110 << 1 cut to 16 bits is 0x0220, the wire
    // form of 0x0110. That is why 0x7FFF is the highest address.
    FPGA_WriteReg(0x8110, 1);
    // Cut to 16 bits this would become register 0x0001 and return the version 0x0103, so the 0
    // shows that nothing was read.
    EXPECT_EQ(FPGA_ReadReg(0x8001), 0u);
    EXPECT_EQ(fpga_model_link().transfers, transfers) << "nothing reached the wire";
    EXPECT_EQ(fpga_model_peek(0x0110), 0u) << "no other register was hit";
    std::string out = Output();
    EXPECT_NE(out.find("FPGA register 0x8110 out of range\r\n"), std::string::npos);
    EXPECT_NE(out.find("FPGA register 0x8001 out of range\r\n"), std::string::npos);
}

} // namespace
