/*
 * The panel controller model on the board's ttyS8: its answers, payload
 * handling, LED table, modes and injected events, seen from the line as
 * mixcore sees it.
 */
#include "board/board.h"
#include "sim/panel_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <fcntl.h>
#include <string>
#include <vector>

namespace {

// Builds one line frame: '<', the kind, eight bytes as hex digits and '>', 19 characters plus the
// terminator that fills text. The caller gives b0 to b6, each 0 to 255, since a larger value would
// print more than two digits; b7 is their sum modulo 256. For 'F' and {0, 1, 0x24, 1, 1, 1, 1} the
// sum is 41, giving "<F0001240101010129>".
std::string frame(char kind, std::vector<int> b) {
    int sum = 0;
    for (int i = 0; i < 7; i++) sum += b[size_t(i)];
    b.resize(8);
    b[7] = sum & 0xFF;
    char text[20];
    snprintf(text, sizeof text, "<%c%02x%02x%02x%02x%02x%02x%02x%02x>", kind, b[0], b[1], b[2],
             b[3], b[4], b[5], b[6], b[7]);
    return text;
}

} // namespace

// A test works at both ends: Write and Read use mixcore's side of the serial line, while World
// acts on the panel through the world's commands. Without a delay mode the answer is ready right
// after the write, so tests read at once and move simulated time only where timing is the point.
class PanelModelTest : public SimTest {
  protected:
    // The base fixture is set up before the port is opened, and TearDown closes the port before
    // the base goes, so the descriptor stays within the simulation's life.
    void SetUp() override {
        SimTest::SetUp();
        fd_ = board_open("/dev/ttyS8", O_RDWR | O_NOCTTY);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        board_close(fd_);
        SimTest::TearDown();
    }
    void Write(const std::string &s) {
        ASSERT_EQ(board_write(fd_, s.data(), s.size()), ssize_t(s.size()));
    }
    // Binary payloads go through this overload, frames through the string one. A failed ASSERT
    // leaves only the helper, not the test that called it.
    void Write(const std::vector<uint8_t> &b) {
        ASSERT_EQ(board_write(fd_, b.data(), b.size()), ssize_t(b.size()));
    }
    /* What the model has sent to mixcore so far. */
    std::string Read() {
        char buf[8192];
        ssize_t n = board_read(fd_, buf, sizeof buf);
        // Nothing waiting and a failed read both give an empty string, which is how the tests
        // check for silence. A read also takes whatever has piled up, so several frames may come
        // back joined.
        return n > 0 ? std::string(buf, size_t(n)) : std::string();
    }
    std::string World(const std::string &line) { return sim_world_command(line); }
    int fd_ = -1;
};

TEST_F(PanelModelTest, AnswersEveryRequestWithItsSequence) {
    World("panel set adc 3 700");
    // b1 is the sequence and returns unchanged, up to 255. Values of two bytes travel low byte
    // first: the 700 set above is 0x02BC and comes back as 0xBC, 0x02. Some requests are simply
    // echoed, while others have their last bytes replaced.
    struct Case {
        std::vector<int> request; /* b0..b6 */
        std::vector<int> answer;
    } cases[] = {
        {{0, 1, 0x68, 1, 0, 0, 0}, {0, 1, 0x68, 1, 0x41, 0x02, 0}},
        {{0, 2, 0x6A, 3, 0, 0, 0}, {0, 2, 0x6A, 3, 0x00, 0x01, 0}},
        {{0, 3, 0x68, 0x57, 3, 0, 0}, {0, 3, 0x68, 0x57, 3, 0xBC, 0x02}},
        {{0, 4, 0x68, 0x56, 2, 1, 0}, {0, 4, 0x68, 0x56, 0, 0, 0}},
        {{0, 5, 0x24, 7, 10, 20, 30}, {0, 5, 0x24, 7, 10, 20, 30}},
        {{0, 6, 0x22, 0, 0, 0, 0}, {0, 6, 0x22, 0, 0, 0, 0}},
        {{0, 7, 0x68, 6, 0, 0, 0}, {0, 7, 0x68, 6, 0, 0, 0}},
        {{0, 8, 0x9A, 0x20, 0, 0, 0}, {0, 8, 0x9A, 0x20, 0, 0, 0}},
        {{0, 255, 0x42, 1, 2, 3, 4}, {0, 255, 0x42, 1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        Write(frame('T', c.request));
        EXPECT_EQ(Read(), frame('F', c.answer)) << frame('T', c.request);
    }
    World("panel set calib fail");
    Write(frame('T', {0, 9, 0x68, 0x56, 2, 1, 0}));
    EXPECT_EQ(Read(), frame('F', {0, 9, 0x68, 0x56, 0xFF, 0xFF, 0xFF}));
    Write(frame('T', {0, 10, 0x68, 0x56, 2, 0, 0}));
    EXPECT_EQ(Read(), frame('F', {0, 10, 0x68, 0x56, 0, 0, 0})) << "only step 1 fails";
}

TEST_F(PanelModelTest, ChecksumMismatchesAreLoggedAndStillAnswered) {
    uint64_t since = sim_log_seq();
    // The bytes before the sum add up to 0x2F but the frame carries 00. It is written out by hand
    // because frame() always computes a matching sum.
    Write(std::string("<T0001240102030400>"));
    EXPECT_EQ(Read().substr(0, 6), "<F0001");
    bool logged = false;
    for (const SimLogEntry &e : sim_log_since(since, "panel"))
        logged |= e.text.find("checksum mismatch") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_NE(World("panel show").find("sum_errors=1\n"), std::string::npos);
}

TEST_F(PanelModelTest, PayloadsAreTakenByCountBeforeTheAnswer) {
    /* An update block of 1024 '<' and its sum, split across writes. */
    std::vector<uint8_t> block(1025, '<');
    uint8_t sum = 0;
    for (int i = 0; i < 1024; i++) sum = uint8_t(sum + block[size_t(i)]);
    block[1024] = sum;
    Write(frame('T', {0, 1, 0x9A, 0xA0, 0, 5, 1}));
    // 500 bytes and then 525 make up the 1025. The block consists of frame start characters, so a
    // model that looked for '<' inside a payload instead of counting bytes would lose its place
    // here.
    Write(std::vector<uint8_t>(block.begin(), block.begin() + 500));
    EXPECT_EQ(Read(), "") << "no answer before the whole payload";
    Write(std::vector<uint8_t>(block.begin() + 500, block.end()));
    EXPECT_EQ(Read(), frame('F', {0, 1, 0x9A, 0xA0, 0, 5, 1}));

    // 1024 times 0x3C is 0xF000, so the correct sum byte is 0x00 and the flipped bit makes it
    // 0x01.
    block[1024] ^= 1; /* a bad sum: the block index answers 0xFFFF */
    Write(frame('T', {0, 2, 0x9A, 0xA0, 0, 6, 1}));
    Write(block);
    EXPECT_EQ(Read(), frame('F', {0, 2, 0x9A, 0xA0, 0, 0xFF, 0xFF}));
    std::string image = World("panel image");
    EXPECT_NE(image.find("blocks=1\n"), std::string::npos) << image;
    EXPECT_NE(image.find("bad_blocks=1\n"), std::string::npos) << image;
}

TEST_F(PanelModelTest, KeepsTheLedTableItIsSent) {
    Write(frame('T', {0, 1, 0x24, 5, 10, 20, 30}));
    Write(frame('T', {0, 2, 0x26, 3, 5, 1, 0}));
    Write(frame('T', {0, 3, 0x27, 6, 1, 2, 3}));
    Write(frame('T', {0, 4, 0x28, 3, 6, 1, 0}));
    Write(frame('T', {0, 5, 0x26, 1, 42, 0, 0}));
    Write(frame('T', {0, 6, 0x24, 83, 1, 1, 1})); /* no LED 83: ignored */
    // The colour from the 0x24 frame survives the later 0x26 frame, which changes the state; form
    // keeps the code of that later frame. LED 6 goes the same way with 0x27 and 0x28. A 0x26 frame
    // with 1 in b3 sets the brightness instead of an LED.
    EXPECT_EQ(panel_model_led(5).r, 10);
    EXPECT_EQ(panel_model_led(5).state, 1);
    EXPECT_EQ(panel_model_led(5).form, 0x26);
    EXPECT_EQ(panel_model_led(6).b, 3);
    EXPECT_EQ(panel_model_led(6).form, 0x28);
    EXPECT_EQ(panel_model_brightness(), 42);

    /* A range transfer: brightness, first, last, entries, sum. */
    std::vector<uint8_t> range = {70, 10, 12, 1, 9, 9, 9, 0, 8, 8, 8, 1, 7, 7, 7, 0};
    // Each entry is a state followed by red, green and blue, so LEDs 10 to 12 take 12 bytes, and
    // with three bytes ahead and the sum behind the payload has 16. The sum covers the first 15
    // bytes and comes to 166.
    uint8_t sum = 0;
    for (size_t i = 0; i + 1 < range.size(); i++) sum = uint8_t(sum + range[i]);
    range.back() = sum;
    Write(frame('T', {0, 7, 0xF0, 0x25, 0, int(range.size()), 0}));
    Write(range);
    EXPECT_EQ(panel_model_brightness(), 70);
    EXPECT_EQ(panel_model_led(10).r, 9);
    EXPECT_EQ(panel_model_led(11).state, 0);
    EXPECT_EQ(panel_model_led(12).g, 7);
    // LED 13 lies just past the last index and must stay dark, which would catch a range that runs
    // one too far.
    EXPECT_EQ(panel_model_led(13).r, 0);
    std::string leds = World("panel leds");
    EXPECT_NE(leds.find("led=12 1 7 7 7 0xf0\n"), std::string::npos) << leds;
}

TEST_F(PanelModelTest, ModesLoseDelayOrDamageAnswers) {
    World("panel mode silent");
    Write(frame('T', {0, 1, 0x24, 1, 1, 1, 1}));
    EXPECT_EQ(Read(), "");
    World("key 5 down");
    EXPECT_EQ(Read(), "") << "silent sends no events either";

    World("panel mode normal");
    // The count starts with the mode: the first answer gets through and the second is lost.
    World("panel mode drop 2");
    Write(frame('T', {0, 2, 0x24, 1, 1, 1, 1}));
    EXPECT_NE(Read(), "");
    Write(frame('T', {0, 3, 0x24, 1, 1, 1, 1}));
    EXPECT_EQ(Read(), "") << "every second answer is lost";

    World("panel mode normal");
    World("panel mode corrupt 1");
    Write(frame('T', {0, 4, 0x24, 1, 1, 1, 1}));
    std::string bad = Read();
    // The length is asserted before bad[18] is read, since an empty answer would make that index
    // invalid.
    ASSERT_EQ(bad.size(), 19u);
    EXPECT_EQ(bad[18], '?') << "a bad end character";
    // With "digit" the damage falls inside the frame and the end character stays good, so only the
    // contents give it away.
    World("panel mode corrupt 1 digit");
    Write(frame('T', {0, 5, 0x24, 1, 1, 1, 1}));
    bad = Read();
    ASSERT_EQ(bad.size(), 19u);
    EXPECT_EQ(bad[18], '>');
    EXPECT_NE(bad, frame('F', {0, 5, 0x24, 1, 1, 1, 1}));
    EXPECT_EQ(bad.substr(0, 6), "<F0005") << "the sequence is left alone";

    World("panel mode normal");
    World("panel mode delay 30");
    Write(frame('T', {0, 6, 0x6A, 3, 0, 0, 0}));
    World("fader 2 100"); /* must not go between the query and its answer */
    // 29 ms is just short of the 30 ms delay and the next step reaches it exactly. The fader event
    // waits behind the held answer, so both arrive in one read, answer first.
    sim_advance_us(29000);
    EXPECT_EQ(Read(), "");
    sim_advance_us(1000);
    EXPECT_EQ(Read(),
              frame('F', {0, 6, 0x6A, 3, 0, 1, 0}) + frame('F', {0, 6, 0x22, 2, 2, 100, 0}));
}

TEST_F(PanelModelTest, InjectsEventsWithTheLastSequence) {
    // This request only sets the sequence, 9, that later events carry in b1; the read throws its
    // answer away so that it does not mix with the first case.
    Write(frame('T', {0, 9, 0x22, 0, 0, 0, 0}));
    Read();
    // Positions and counts are sent low byte first: 1024 is 0x0400, sent as 0, 4, and 300 is
    // 0x012C, sent as 0x2C, 1. Frames sent as kind T carry sequence 0 instead of 9. The composite
    // case is a header with length 6 and then raw bytes; its string needs an explicit length
    // because it contains zeros.
    struct Case {
        const char *request;
        std::string frames;
    } cases[] = {
        {"key 7 down", frame('F', {0, 9, 0x22, 1, 7, 1, 0})},
        {"key 7 long", frame('F', {0, 9, 0x22, 1, 7, 5, 0})},
        {"key 7 up", frame('F', {0, 9, 0x22, 1, 7, 2, 0})},
        {"fader 4 1024", frame('F', {0, 9, 0x22, 2, 4, 0, 4})},
        {"enc 1 3 300", frame('F', {0, 9, 0x22, 5, 3, 0x2C, 1})},
        {"take auto", frame('F', {0, 9, 0x78, 0, 0, 0, 0})},
        {"take apply", frame('F', {0, 9, 0x78, 0, 1, 0, 0})},
        {"take cut", frame('F', {0, 9, 0x78, 0, 3, 1, 0})},
        {"tbar grab", frame('F', {0, 9, 0x78, 0, 0, 2, 0})},
        {"tbar 1024", frame('F', {0, 9, 0x78, 8, 0, 4, 0})},
        {"tbar release", frame('F', {0, 9, 0x78, 0, 0, 3, 0})},
        {"panel send F 0xA2 0x18 1 2 3", frame('F', {0, 9, 0xA2, 0x18, 1, 2, 3})},
        {"panel send T 104 1 0 0 0", frame('T', {0, 0, 104, 1, 0, 0, 0})},
        {"panel send <T0000680100000069>", "<T0000680100000069>"},
        {"panel composite 1 0",
         frame('F', {0, 9, 0xF1, 0x22, 0, 6, 0}) + std::string("\0\0\x33\x46\x01\x00", 6)},
    };
    for (const Case &c : cases) {
        std::string a = World(c.request);
        EXPECT_EQ(a.substr(0, 2), "ok") << c.request << ": " << a;
        EXPECT_EQ(Read(), c.frames) << c.request;
    }
    EXPECT_EQ(World("key 300").substr(0, 3), "err");
    EXPECT_EQ(World("enc 2 0 0").substr(0, 3), "err");
    EXPECT_EQ(World("take now").substr(0, 3), "err");
    EXPECT_EQ(World("panel mode loud").substr(0, 3), "err");
}

TEST_F(PanelModelTest, KeyReleaseAndTbarSweepFollowInTime) {
    World("key 12 250");
    // No request has been written in this test, so the events carry sequence 0.
    EXPECT_EQ(Read(), frame('F', {0, 0, 0x22, 1, 12, 1, 0}));
    sim_advance_us(249000);
    EXPECT_EQ(Read(), "");
    sim_advance_us(1000);
    EXPECT_EQ(Read(), frame('F', {0, 0, 0x22, 1, 12, 2, 0}));

    World("tbar 1000 100"); /* ten positions, one every 10 ms */
    std::string sweep;
    for (int i = 0; i < 10; i++) {
        sim_advance_us(10000);
        std::string f = Read();
        EXPECT_EQ(f.size(), 19u) << i;
        sweep += f;
    }
    // Ten steps to 1000 are 100 apart, so the first frame holds 100 and the tenth, at offset 9 *
    // 19, holds 1000, split into 0xE8 and 0x03.
    EXPECT_EQ(sweep.substr(0, 19), frame('F', {0, 0, 0x78, 8, 100, 0, 0}));
    EXPECT_EQ(sweep.substr(9 * 19), frame('F', {0, 0, 0x78, 8, 1000 & 0xFF, 1000 >> 8, 0}));
}

TEST_F(PanelModelTest, RecordsMixcoresControlAnswers) {
    // The two characters before '<' are skipped and do not show in the record. The sum byte 00
    // does not match the contents, yet the frame is recorded just as it came.
    Write(std::string("xx<F0100680141020100>"));
    std::string rx = World("panel rx");
    EXPECT_NE(rx.find("answer=<F0100680141020100>\n"), std::string::npos) << rx;
    EXPECT_EQ(Read(), "") << "an answer to the panel is not answered";
    World("panel rx clear");
    EXPECT_EQ(World("panel rx"), "ok\n");
}

TEST_F(PanelModelTest, ArmedFaultsLoseAnswers) {
    EXPECT_EQ(World("fail panel query 1").substr(0, 2), "ok");
    // The 0x24 frame is answered and does not use up the armed count, so the fault is still
    // waiting for the 0x68 query that follows.
    Write(frame('T', {0, 1, 0x24, 1, 1, 1, 1}));
    EXPECT_NE(Read(), "") << "only queries are hit";
    Write(frame('T', {0, 2, 0x68, 1, 0, 0, 0}));
    EXPECT_EQ(Read(), "");
    Write(frame('T', {0, 3, 0x68, 1, 0, 0, 0}));
    EXPECT_EQ(Read(), frame('F', {0, 3, 0x68, 1, 0x41, 0x02, 0}));
    EXPECT_EQ(World("fail panel noanswer 2").substr(0, 2), "ok");
    Write(frame('T', {0, 4, 0x24, 1, 1, 1, 1}));
    Write(frame('T', {0, 5, 0x24, 1, 1, 1, 1}));
    Write(frame('T', {0, 6, 0x24, 1, 1, 1, 1}));
    // Three frames were written before this read, and only sequence 6 comes back: the count of 2
    // was spent on 4 and 5.
    EXPECT_EQ(Read(), frame('F', {0, 6, 0x24, 1, 1, 1, 1}));
}
