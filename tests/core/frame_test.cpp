/*
 * Frame coding: digits in either case, stray characters, the checksums of
 * frames and payloads.
 */
#include "core/control_frame.h"
#include "tests/support/sim_fixture.h"

#include <cstring>
#include <string>

// Checks the text and byte forms of control frames against each other. A frame is "<", a letter,
// sixteen hex digits and ">", and stands for eight bytes, the last being the sum of the seven
// before it modulo 256.
class FrameTest : public SimTest {};

TEST_F(FrameTest, HexPairsDecodeEitherCaseAndStrayCharactersCountZero) {
    struct Case {
        const char *two;
        uint8_t byte;
    } cases[] = {
        {"00", 0x00}, {"09", 0x09}, {"9f", 0x9f}, {"ff", 0xff}, {"FF", 0xff}, {"aB", 0xab},
        {"g1", 0x01}, {"1g", 0x10}, {"  ", 0x00}, {"<>", 0x00}, {"F:", 0xf0},
    };
    for (const Case &c : cases) EXPECT_EQ(hexPairToByte(c.two), c.byte) << c.two;
    for (int b = 0; b < 256; b++) {
        // The array has no terminator, so the decoder may look at exactly two characters.
        char two[2];
        byteToHexPair(uint8_t(b), two);
        EXPECT_EQ(hexPairToByte(two), b);
        for (char ch : two) EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'));
    }
}

TEST_F(FrameTest, TheRequestOfTheProtocolDecodesTheSameInUpperCase) {
    uint8_t lower[8], upper[8];
    decodeFrameBody("<T00006a030000006d>", lower);
    decodeFrameBody("<T00006A030000006D>", upper);
    const uint8_t want[8] = {0, 0, 0x6a, 3, 0, 0, 0, 0x6d};
    EXPECT_EQ(memcmp(lower, want, 8), 0);
    EXPECT_EQ(memcmp(upper, want, 8), 0);
    EXPECT_EQ(checkFrameSum(lower), 1);
}

TEST_F(FrameTest, EncodingSetsTheSumAndWritesLowerCase) {
    // The stale 0x99 must not count: 0x68 + 1 + 0x41 + 2 + 1 = 0xad, which is written back into
    // the body as well as into the text.
    uint8_t body[8] = {0, 0, 0x68, 1, 0x41, 2, 1, 0x99};
    char text[20] = "<F................>";
    encodeFrameBody(body, text);
    EXPECT_STREQ(text, "<F00006801410201ad>");
    EXPECT_EQ(body[CF_CHECKSUM], 0xad);
    // 7 * 255 = 1785 = 0x6F9, of which the low byte f9 stays.
    uint8_t wraps[8] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0};
    encodeFrameBody(wraps, text);
    EXPECT_STREQ(text, "<Ffffffffffffffff9>");
}

TEST_F(FrameTest, AWrongSumIsReportedWithTheComputedOne) {
    // The right sum is 0x68 + 1 = 105; 0x70 is 112.
    uint8_t body[8] = {0, 0, 0x68, 1, 0, 0, 0, 0x70};
    EXPECT_EQ(checkFrameSum(body), 0);
    EXPECT_NE(Output().find("checksum=105\r\n"), std::string::npos);
    body[CF_CHECKSUM] = 105;
    EXPECT_EQ(checkFrameSum(body), 1);
}

TEST_F(FrameTest, PayloadSumIsTheLastByte) {
    uint8_t buf[5] = {200, 100, 7, 1, 0xEE};
    setPayloadSum(buf, 5);
    // 308 wraps to 52, and the old 0xEE is not part of the sum.
    EXPECT_EQ(buf[4], uint8_t(200 + 100 + 7 + 1));
    // With one byte there is nothing to add up, so the sum is 0; with length 0 there is no last
    // byte and nothing may be written.
    uint8_t one[1] = {0xEE};
    setPayloadSum(one, 1);
    EXPECT_EQ(one[0], 0);
    uint8_t untouched[1] = {0xEE};
    setPayloadSum(untouched, 0);
    EXPECT_EQ(untouched[0], 0xEE);
}
