/*
 * Command 105, the service and test command: when each sub-command answers
 * relative to its operation, the refusals of the flash sub-commands (which
 * must never end the program), the flash write test on the flash model, the
 * file test's bytes and the Bluetooth test name.
 */
#include "tests/control/command_fixture.h"

#include "control/answers.h"
#include "control/cmd_service.h"
#include "core/flash.h"
#include "core/serial.h"
#include "core/update.h"
#include "sim/fpga_model.h"
#include "sim/mtd_model.h"
#include "sim/sim.h"

#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint8_t kCmd = 105;

/* What the probe saw: the answer already sent when the operation ran. The
 * last text sent is the answer, or its copy to the listeners. */
std::string g_expected, g_expectedCopy;
int g_runs;
bool g_answeredFirst;
int g_probeResult;

int probe(const uint8_t *) {
    g_runs++;
    const std::string last = Control_GetAnswerText();
    g_answeredFirst = last == g_expected || last == g_expectedCopy;
    return g_probeResult;
}

/* The pattern of the write test: byte i of a piece is i modulo 256. */
std::vector<uint8_t> Pattern(uint32_t n) {
    std::vector<uint8_t> v(n);
    for (uint32_t i = 0; i < n; i++) v[i] = uint8_t(i);
    return v;
}

} // namespace

class ServiceCommandTest : public CommandTest {
  protected:
    /* The sequence byte is the sub-command. */
    std::vector<std::string> Ask105(uint8_t sub, uint8_t b4 = 0, uint8_t b5 = 0, uint8_t b6 = 0) {
        return Ask(Request(0, sub, kCmd, sub, b4, b5, b6));
    }
    static std::string Echo(uint8_t sub, uint8_t b4 = 0, uint8_t b5 = 0, uint8_t b6 = 0) {
        return Answer(0, sub, kCmd, sub, b4, b5, b6);
    }
    static Answers Acked(uint8_t sub, uint8_t b4 = 0, uint8_t b5 = 0, uint8_t b6 = 0) {
        return {Echo(sub, b4, b5, b6)};
    }
    static Answers Refused(uint8_t sub) { return {Nak(0, sub, kCmd)}; }
    /* The flash handed to the processor and opened, as sub-command 5 does. */
    void OpenFlash() {
        ASSERT_EQ(Ask105(5), Acked(5));
        ASSERT_TRUE(Flash_IsOpen());
    }
};

TEST_F(ServiceCommandTest, EachSubCommandAnswersBeforeOrAfterItsOperation) {
    const std::set<int> before = {3, 10, 11, 12, 19, 35, 37, 38, 39, 40};
    std::set<int> after = {1, 2, 4, 5, 6, 7, 8, 9, 33, 34, 36};
    for (int s = 41; s <= 54; s++) after.insert(s);

    for (int sub = 0; sub < 256; sub++) {
        const uint8_t s = uint8_t(sub);
        ServiceAction real = Service_ReplaceAction(s, probe);
        for (int refuse = 0; refuse < 2; refuse++) {
            g_runs = 0;
            g_probeResult = refuse ? -1 : 0;
            /* b4 tells the two rounds' answers apart. */
            const uint8_t b4 = uint8_t(refuse);
            const std::string request = Request(0, s, kCmd, s, b4, 2, 3);
            g_expected = Answer(0, s, kCmd, s, b4, 2, 3);
            g_expectedCopy = Notification(kCmd, s, b4, 2, 3);
            const Answers got = Ask(request);
            if (before.count(sub)) {
                EXPECT_EQ(got, Answers{g_expected}) << sub << " answers ACK whatever it did";
                EXPECT_EQ(g_runs, 1) << sub;
                EXPECT_TRUE(g_answeredFirst) << sub << ": ACK before the operation";
            } else if (after.count(sub)) {
                EXPECT_EQ(g_runs, 1) << sub;
                EXPECT_FALSE(g_answeredFirst) << sub << ": ACK after the operation";
                EXPECT_EQ(got, refuse ? Refused(s) : Answers{g_expected})
                    << sub << (refuse ? " refused" : " done");
            } else {
                EXPECT_EQ(got, Answers{}) << sub << " gets no answer";
                EXPECT_EQ(g_runs, 0) << sub << " has no operation";
            }
        }
        Service_ReplaceAction(s, real);
    }
}

TEST_F(ServiceCommandTest, TheFlashSubCommandsRefuseAMissingOrUnopenedFlash) {
    /* Nothing opened the flash yet: read, write test and erase refuse. */
    EXPECT_EQ(Ask105(6, 0, 0, 16), Refused(6));
    EXPECT_EQ(Ask105(7, 0, 0, 4), Refused(7));
    EXPECT_EQ(Ask105(8), Refused(8));

    /* The node does not appear: the open refuses and the device goes on. */
    sim_fault_arm("mtd", "open", -1);
    EXPECT_EQ(Ask105(5), Refused(5));
    EXPECT_FALSE(Flash_IsOpen());
    EXPECT_EQ(Ask105(6), Refused(6));
    /* The read-back answers before it acts, then finds no flash either. */
    EXPECT_EQ(Ask105(10), Acked(10));
    EXPECT_EQ(Update_GetStatus(), UPDATE_WRITE_ERROR);
    EXPECT_EQ(ReadBoardFile("/usr/sddata/FPGA.bin"), "");

    sim_fault_arm("mtd", "open", 0);
    OpenFlash();
    EXPECT_EQ(Ask105(5), Acked(5)) << "a second open keeps the one there is";
}

TEST_F(ServiceCommandTest, AFailingFlashIsRefusedAndTheNextRequestServed) {
    OpenFlash();
    struct Case {
        const char *fault;
        uint8_t sub, b4, b5, b6;
    } cases[] = {
        {"read", 6, 0x10, 0, 16}, {"seek", 6, 0x10, 0, 16}, {"short", 6, 0x10, 0, 16},
        {"erase", 7, 0x10, 0, 4}, {"write", 7, 0x10, 0, 4}, {"seek", 7, 0x10, 0, 4},
        {"read", 7, 0x10, 0, 4},  {"erase", 8, 0, 0, 0},
    };
    for (const Case &c : cases) {
        sim_fault_arm("mtd", c.fault, 1);
        EXPECT_EQ(Ask105(c.sub, c.b4, c.b5, c.b6), Refused(c.sub)) << c.fault << " " << int(c.sub);
        sim_fault_arm("mtd", c.fault, 0);
        EXPECT_EQ(Ask105(c.sub, c.b4, c.b5, c.b6), Acked(c.sub, c.b4, c.b5, c.b6))
            << "again, without the fault: " << c.fault << " " << int(c.sub);
    }
    EXPECT_TRUE(Flash_IsOpen());

    /* A read failure part-way stops the read-back; the program goes on. */
    sim_fault_arm("mtd", "read", 1);
    EXPECT_EQ(Ask105(10), Acked(10));
    EXPECT_EQ(Update_GetStatus(), UPDATE_WRITE_ERROR);
    EXPECT_EQ(Ask105(6), Acked(6));
}

TEST_F(ServiceCommandTest, TheReadLogsTheFirstTenBytesAtTheOffset) {
    OpenFlash();
    ASSERT_EQ(Flash_Erase(0x1200), 0);
    const std::vector<uint8_t> bytes = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0x7F, 0x80};
    ASSERT_EQ(Flash_Write(bytes.data(), 0x1234, uint16_t(bytes.size())), 0);
    NewOutput();
    EXPECT_EQ(Ask105(6, 0x12, 0x34, 12), Acked(6, 0x12, 0x34, 12));
    EXPECT_NE(
        NewOutput().find("\rbuf[0]=9_0x9,buf[1]=8_0x8,buf[2]=7_0x7,buf[3]=6_0x6,buf[4]=5_0x5,"
                         "buf[5]=4_0x4,buf[6]=3_0x3,buf[7]=2_0x2,buf[8]=1_0x1,buf[9]=0_0x0,\r"),
        std::string::npos);
}

TEST_F(ServiceCommandTest, TheWriteTestErasesEverySectorItWrites) {
    /* Offsets b4 x 256 + b5: the rounds write [a + 1024, a + 5120), within
     * the sector of a, across two sectors, in the next one only. */
    struct Case {
        uint8_t b4, b5;
        std::set<uint32_t> erased; /* sector numbers */
    } cases[] = {
        {0x00, 0x00, {0, 1}},    {0x01, 0x00, {0, 1}},       {0x0C, 0x00, {0, 1}},
        {0x0F, 0xFF, {0, 1, 2}}, {0xFF, 0x00, {15, 16, 17}},
    };
    const uint32_t span = 20 * FLASH_SECTOR;
    for (const Case &c : cases) {
        const uint32_t a = uint32_t(c.b4) << 8 | c.b5;
        SCOPED_TRACE(a);
        OpenFlash();
        /* Every byte 0 first: an unerased write would leave zeros behind. */
        for (uint32_t s = 0; s < 20; s++) ASSERT_EQ(Flash_Erase(s * FLASH_SECTOR), 0);
        const std::vector<uint8_t> zeros(1024, 0);
        for (uint32_t off = 0; off < span; off += 1024)
            ASSERT_EQ(Flash_Write(zeros.data(), off, 1024), 0);
        const size_t mark = mtd_model_events().size();
        NewOutput();

        ASSERT_EQ(Ask105(7, c.b4, c.b5, 3), Acked(7, c.b4, c.b5, 3));
        std::set<uint32_t> erased;
        for (const MtdEvent &e : mtd_model_events(mark))
            if (e.kind == 'e') erased.insert(e.off / FLASH_SECTOR);
        EXPECT_EQ(erased, c.erased);
        EXPECT_EQ(mtd_model_unerased_writes(), 0u);

        std::vector<uint8_t> want(span, 0);
        for (uint32_t s : c.erased)
            std::fill(want.begin() + s * FLASH_SECTOR, want.begin() + (s + 1) * FLASH_SECTOR, 0xFF);
        const std::vector<uint8_t> piece = Pattern(1024);
        for (uint32_t r = 1; r <= 4; r++)
            std::copy(piece.begin(), piece.end(), want.begin() + a + r * 1024);
        EXPECT_TRUE(mtd_model_contents(0, span) == want)
            << "the pieces, the rest of the erased sectors 0xFF, the others as they were";

        const std::string out = NewOutput();
        char line[64];
        snprintf(line, sizeof line, "spi addr start=%u_0x%x,", a, a);
        EXPECT_NE(out.find(line), std::string::npos) << out;
        snprintf(line, sizeof line, "spi write start=%u_0x%x,", a + 4096, a + 4096);
        EXPECT_NE(out.find(line), std::string::npos) << out;
        EXPECT_EQ(CountOf(out, "\rbuf[0]=0_0x0,buf[1]=1_0x1,buf[2]=2_0x2,\r"), 4u) << out;
    }
}

TEST_F(ServiceCommandTest, TheEraseClearsTheWholeFlash) {
    OpenFlash();
    const uint8_t zero[4] = {};
    ASSERT_EQ(Flash_Write(zero, 0x7FFFFC, 4), 0);
    const size_t mark = mtd_model_events().size();
    EXPECT_EQ(Ask105(8), Acked(8));
    EXPECT_NE(NewOutput().find("sector size=2048\r\n"), std::string::npos);
    const std::vector<MtdEvent> events = mtd_model_events(mark);
    ASSERT_EQ(events.size(), 2048u);
    for (uint32_t s = 0; s < 2048; s++) {
        EXPECT_EQ(events[s].kind, 'e');
        EXPECT_EQ(events[s].off, s * FLASH_SECTOR);
    }
    EXPECT_EQ(mtd_model_contents(0x7FFFFC, 4), std::vector<uint8_t>(4, 0xFF));
}

TEST_F(ServiceCommandTest, TheFileTestPatchesFourBytesOfTheNumberedText) {
    struct Case {
        uint8_t b4, b5;
        const char *file; /* 18 bytes with the NUL */
    } cases[] = {
        {12, 0, "THIS IS TEST 0012"},                                 /* the number over "FILE" */
        {12, 13, "THIS IS TEST FILE"},                                /* "THIS" over "THIS" */
        {255, 200, "THIS IS TEST FILE"}, {7, 3, "THIS IS TEST 0ILE"}, /* bytes 10 to 13 */
        {255, 1, "THIS IS TEST 025E"},                                /* bytes 12 to 15 */
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Ask105(42, c.b4, c.b5), Acked(42, c.b4, c.b5));
        EXPECT_EQ(ReadBoardFile("/usr/sddata/test_0.txt"), std::string(c.file, 18))
            << int(c.b4) << " " << int(c.b5);
    }
    const std::string out = NewOutput();
    EXPECT_NE(out.find("init str_read=\r\nread str_read=THIS IS TEST FILE\r\n"
                       "read str_write=THIS IS TEST 0012\r\n"
                       "init str_read=\r\nread str_read=THIS IS TEST 0012\r\n"),
              std::string::npos)
        << out;
}

TEST_F(ServiceCommandTest, TheBluetoothTestNameCarriesTheNumber) {
    UARTInit(1);
    sim_world_command("bt rx clear");
    EXPECT_EQ(Ask105(12, 1, 5), Acked(12, 1, 5));
    EXPECT_NE(sim_world_command("bt rx clear").find("AT+NAME=vexa_ulm_test123455,0\\r\\n"),
              std::string::npos);
}

TEST_F(ServiceCommandTest, IndexesThatNameNothingChangeNothingAndAreAcked) {
    /* Tile, output and caption numbers one past the last and 255. */
    struct Case {
        uint8_t sub, b4, b5, b6;
    } cases[] = {
        {43, 7, 0, 0}, {43, 255, 0, 0}, {44, 7, 0, 0}, {44, 255, 0, 0},
        {45, 4, 1, 0}, {45, 255, 1, 0}, {51, 2, 1, 0}, {51, 255, 0, 0},
    };
    auto registers = [] {
        std::vector<uint32_t> r(0x8000);
        for (uint32_t a = 0; a < r.size(); a++) r[a] = fpga_model_peek(uint16_t(a));
        return r;
    };
    const std::vector<uint32_t> before = registers();
    for (const Case &c : cases)
        EXPECT_EQ(Ask105(c.sub, c.b4, c.b5, c.b6), Acked(c.sub, c.b4, c.b5, c.b6)) << int(c.sub);
    EXPECT_TRUE(registers() == before) << "no register written";
}

TEST_F(ServiceCommandTest, TheOutFormatReadBackLogsTheTwoBytesAndNoMore) {
    ASSERT_TRUE(sim_file_write("/usr/sddata/out_format.sav", "ABCDEF"));
    NewOutput();
    EXPECT_EQ(Ask105(36), Acked(36));
    EXPECT_NE(NewOutput().find("read back out format =10,AB\r\n"), std::string::npos);
}
