/*
 * Serial ports: serial_set's accepted values and refusals, the port-number
 * checks, and the busy-flag drop of received blocks.
 */
#include "board/board.h"
#include "core/serial.h"
#include "core/sys.h"
#include "tests/support/sim_fixture.h"

#include <fcntl.h>
#include <termios.h>

// Exercises the serial layer on the simulated board through return values, printed messages and
// the line's terminal attributes. One test opens a port, applies good and bad settings and reads
// the attributes back. The others give wrong port numbers, a missing device and empty transfers,
// and hand received blocks to the delivery function with the busy flag set and cleared.
class SerialTest : public SimTest {};

TEST_F(SerialTest, SetAcceptsTheTableAndRefusesEverythingElse) {
    int fd = serial_open("/dev/ttyS5");
    ASSERT_GE(fd, 0);
    struct Case {
        int baud, bits;
        char parity;
        int stop;
        int result;
        const char *message;
    } cases[] = {
        {115200, 8, 'N', 1, 0, "serial_set success !"},
        {1500000, 7, 'E', 2, 0, "serial_set success !"},
        {2400, 8, 'O', 1, 0, "serial_set success !"},
        {230400, 8, 'N', 1, -1, "Don't exist baudRate 230400 !"},
        {3000000, 8, 'N', 1, -1, "Don't exist baudRate 3000000 !"},
        {115200, 6, 'N', 1, -1, "Don't exist dataSize 6 !"},
        {115200, 8, 'e', 1, -1, "Don't exist parity e !"},
        {115200, 8, 'N', 3, -1, "Don't exist stopBit 3 !"},
    };
    for (const Case &c : cases) {
        struct termios before, after;
        ASSERT_EQ(board_tcgetattr(fd, &before), 0);
        EXPECT_EQ(serial_set(fd, c.baud, c.bits, c.parity, c.stop), c.result) << c.message;
        EXPECT_NE(Output().find(c.message), std::string::npos) << c.message;
        ASSERT_EQ(board_tcgetattr(fd, &after), 0);
        if (c.result != 0) {
            // All four values must be checked before the line is touched. With 115200, 8, 'N' and
            // 3 stop bits the first three are good, and still none of them may be applied.
            EXPECT_EQ(memcmp(&before, &after, sizeof before), 0)
                << "a refused setting leaves the line alone: " << c.message;
        }
    }
    struct termios t;
    // The last accepted case left 2400 baud with odd parity on the line, so the flags below are
    // checked after a fresh setting.
    ASSERT_EQ(serial_set(fd, 115200, 8, 'N', 1), 0);
    ASSERT_EQ(board_tcgetattr(fd, &t), 0);
    EXPECT_EQ(cfgetispeed(&t), speed_t(B115200));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
    EXPECT_TRUE(t.c_cflag & CREAD);
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), tcflag_t(0));
    // With VMIN and VTIME both 0, a read returns at once with whatever has arrived, even if that
    // is nothing.
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    board_close(fd);
}

TEST_F(SerialTest, PortNumbersAreChecked) {
    UARTInit(3);
    UARTSendBuffer(3, reinterpret_cast<const uint8_t *>("x"), 1);
    std::string out = Output();
    EXPECT_NE(out.find("UARTInit error port = 3"), std::string::npos);
    EXPECT_NE(out.find("UARTSendBuffer error port = 3"), std::string::npos);
    EXPECT_EQ(out.find("Open "), std::string::npos) << "nothing is opened";
}

TEST_F(SerialTest, MissingDeviceIsReportedAndWritesFail) {
    EXPECT_EQ(serial_open("/dev/ttyS9"), -1);
    EXPECT_NE(Output().find("Can't Open Serial Port /dev/ttyS9 !"), std::string::npos);
    // An empty transfer returns 0, not -1, and is reported by a message.
    EXPECT_EQ(serial_read(0, nullptr, 0), 0);
    EXPECT_EQ(serial_write(0, nullptr, 0), 0);
    std::string out = Output();
    EXPECT_NE(out.find("Read byte number error !"), std::string::npos);
    EXPECT_NE(out.find("Write byte number error !"), std::string::npos);
}

TEST_F(SerialTest, BlocksAreDroppedWhileBusy) {
    const uint8_t bytes[] = "<T0000680100000069>";
    // 19 counts the characters from '<' to '>' and leaves out the string's terminating zero.
    EXPECT_EQ(uartDeliverBlock(0, bytes, 19), 1);
    Sys_SetBusy(1);
    EXPECT_EQ(uartDeliverBlock(0, bytes, 19), 0);
    Sys_SetBusy(0);
    // The busy flag is clear again here, so the 0 is due to the port number alone.
    EXPECT_EQ(uartDeliverBlock(1, bytes, 19), 0) << "only port 0 has consumers";
}
