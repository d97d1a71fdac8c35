/*
 * The panel-controller link: the "<F" parser, the sender's sequence and
 * window, the waits and queries against the panel model, firmware blocks,
 * and the dispatch of received frames.
 */
#include "control/panel_input.h"
#include "control/panel_keys.h"
#include "control/panel_link.h"
#include "core/pipe.h"
#include "core/serial.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "sim/sim.h"
#include "tests/control/panel_line.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Tests the panel link from single bytes up to whole queries, either on a LocalLink of its own or
// on link 0, which the fixture joins to the panel model. The link takes plain function pointers
// for received frames and for sending, so the recorders leave their results in these two globals.
// Creating a LocalLink clears both; a test that records the output of link 0 has to clear g_sent
// itself. Waits run on simulated board time, so their length can be checked to the millisecond.
std::vector<std::vector<uint8_t>> g_frames;
std::string g_sent;

// Copies the body, so a frame can still be compared after the parser has gone on to the next.
void recordFrame(PanelLink *, const uint8_t *body) {
    g_frames.emplace_back(body, body + PANEL_BODY_LEN);
}

// Appends, so several sends can be checked as one string, order included.
void recordSend(const uint8_t *bytes, int len) {
    g_sent.append(reinterpret_cast<const char *>(bytes), size_t(len));
}

// A link apart from link 0, with a ring of 256 bytes. Its constructor clears the shared records,
// so two of them shouldn't be in use at once.
struct LocalLink {
    PanelLink link;
    uint8_t buffer[256];
    LocalLink() {
        g_frames.clear();
        g_sent.clear();
        PanelLink_Init(&link, recordFrame, recordSend, buffer, sizeof buffer);
    }
    // Passes the characters straight to the parser, past the ring. PanelLink_ParseByte returns 1
    // for the byte that completes a frame, so the sum is the number of frames.
    int feed(const std::string &s) {
        int done = 0;
        for (char c : s) done += PanelLink_ParseByte(&link, uint8_t(c));
        return done;
    }
};

std::vector<uint8_t> body(std::initializer_list<int> b) {
    std::vector<uint8_t> v;
    for (int x : b) v.push_back(uint8_t(x));
    return v;
}

} // namespace

class PanelLinkTest : public PanelTest {};

// A frame is "<F", sixteen hex digits and ">", 19 characters for 8 body bytes. Byte 1 is the
// sequence number, bytes 2 and 3 the command and sub-command, and byte 7 the sum, which isn't
// tested on reception.
TEST_F(PanelLinkTest, ParserTakesFramesAndDropsMalformedOnes) {
    struct Case {
        const char *input;
        int frames;
        std::vector<uint8_t> last; /* body of the last frame */
    } cases[] = {
        {"<F0001220105010099>", 1, body({0, 1, 0x22, 1, 5, 1, 0, 0x99})},
        {"<F0001220105010000>", 1, body({0, 1, 0x22, 1, 5, 1, 0, 0})}, /* sum not tested */
        {"<F00AB2201050100FF>", 1, body({0, 0xAB, 0x22, 1, 5, 1, 0, 0xFF})},
        {"<F00ab2201050100ff>", 1, body({0, 0xAB, 0x22, 1, 5, 1, 0, 0xFF})},
        /* a '<' among the digits restarts; what came before is lost */
        {"<F00012<F0002220106020000>", 1, body({0, 2, 0x22, 1, 6, 2, 0, 0})},
        /* wrong end character: dropped; the next '<' starts afresh */
        {"<F0001220105010000x<F0003220107010000>", 1, body({0, 3, 0x22, 1, 7, 1, 0, 0})},
        /* wrong second character: not ours (the control channel's "<T") */
        {"<T0001220105010000>", 0, {}},
        /* a non-hex character counts as 0 */
        {"<F00012201zz010000>", 1, body({0, 1, 0x22, 1, 0, 1, 0, 0})},
        {"junk>>F0001<", 0, {}},
    };
    for (const Case &c : cases) {
        LocalLink l;
        EXPECT_EQ(l.feed(c.input), c.frames) << c.input;
        ASSERT_EQ(int(g_frames.size()), c.frames) << c.input;
        // A complete frame makes the link alive; malformed input leaves it at 0.
        EXPECT_EQ(l.link.alive, c.frames ? 1 : 0) << c.input;
        // Without a frame g_frames is empty, and back() must not be called on it.
        if (!c.frames) continue;
        EXPECT_EQ(g_frames.back(), c.last) << c.input;
        EXPECT_EQ(l.link.answered_seq, c.last[1]) << c.input;
        EXPECT_EQ(memcmp(l.link.last, c.last.data(), PANEL_BODY_LEN), 0) << c.input;
    }
}

TEST_F(PanelLinkTest, PollHandlesOneFrameAtATime) {
    LocalLink l;
    const char *two = "<F0001220105010000><F0002220105020000>";
    // Fills the ring directly, since the feed helper would bypass it. Both frames are waiting
    // before the first poll, and each poll must stop after one, leaving the rest for the next
    // call.
    for (const char *p = two; *p; p++) pipe_write(&l.link.ring, uint8_t(*p));
    EXPECT_EQ(PanelLink_Poll(&l.link), 1);
    EXPECT_EQ(g_frames.size(), 1u);
    EXPECT_EQ(PanelLink_Poll(&l.link), 1);
    EXPECT_EQ(g_frames.size(), 2u);
    EXPECT_EQ(PanelLink_Poll(&l.link), 0);
}

TEST_F(PanelLinkTest, SenderPreIncrementsTheSequenceAndWrapsTheWindowCount) {
    g_sent.clear();
    PanelLink *p = Panel_GetLink(0);
    // Link 0 outlives the test; the next fixture set-up puts the real sender back.
    p->send = recordSend;
    // Equal numbers mean an empty window. The first send uses 0xFF and the second wraps to 0x00,
    // and 0x00 - 0xFE in eight bits gives the 2 unanswered frames.
    p->send_seq = 0xFE;
    p->answered_seq = 0xFE;
    EXPECT_EQ(Panel_SendCommandNoWait(0, 0x24, 5, 0x10, 0x20, 0x30), 1);
    EXPECT_EQ(Panel_SendCommandNoWait(0, 0x26, 1, 100, 0, 0), 1);
    // The last two digits are the low byte of the sum of the seven bytes before: 0xff + 0x24 +
    // 0x05 + 0x10 + 0x20 + 0x30 = 0x188, sent as 88.
    EXPECT_EQ(g_sent, "<T00ff240510203088>"
                      "<T000026016400008b>");
    EXPECT_EQ(p->send_seq, 0);
    EXPECT_EQ(PanelLink_Unanswered(p), 2) << "counted across the wrap";
    p->answered_seq = 0xFF;
    EXPECT_EQ(PanelLink_Unanswered(p), 1);
    EXPECT_EQ(Panel_SendCommandNoWait(1, 0x24, 0, 0, 0, 0), 0) << "only link 0 exists";
    EXPECT_EQ(Panel_SendCommand(2, 0x24, 0, 0, 0, 0), 0);
    EXPECT_EQ(Panel_Query(1, 0x68, 1, 0, 0, 0), 0u);
    EXPECT_EQ(Panel_WaitReplies(1, 100), 0);
    EXPECT_EQ(g_sent.size(), 38u) << "other link numbers send nothing";
}

/* Polls link 0 while board time passes. */
static void pollFor(int ms) {
    // A poll handles at most one frame, so polling goes on through the whole period. One more poll
    // after the loop catches what the last delay brought in.
    for (int i = 0; i < ms; i++) {
        Panel_Poll();
        Sys_DelayMs(1);
    }
    Panel_Poll();
}

TEST_F(PanelLinkTest, SerialBlocksReachTheRingUnlessBusyOrFull) {
    const uint8_t frame[] = "<F0001220105010000>";
    // The length 19 leaves out the string's closing zero byte. The frame is a press of raw key 5,
    // so a stored state of 1 shows that it went through ring, parser and dispatch.
    EXPECT_EQ(uartDeliverBlock(0, frame, 19), 1);
    Panel_Poll();
    PanelKeyEvent ev = Panel_TakeKeyEvent();
    EXPECT_EQ(ev.state, 1u);
    EXPECT_EQ(Panel_IsAlive(0), 1);

    Sys_SetBusy(1);
    EXPECT_EQ(uartDeliverBlock(0, frame, 19), 0);
    Sys_SetBusy(0);
    Panel_Poll();
    EXPECT_EQ(Panel_TakeKeyEvent().state, 0u) << "bytes received while busy are lost";

    // 5000 bytes are more than the ring can take. No poll runs before Panel_ReadRaw, so the parser
    // doesn't use up any of them and the count read back is what the ring kept.
    static uint8_t flood[5000];
    memset(flood, 'x', sizeof flood);
    Panel_ReceiveBuffer(2, 0, flood, sizeof flood);
    EXPECT_NE(Output().find("pipe_write error"), std::string::npos);
    uint8_t raw[PANEL_RING_SIZE];
    EXPECT_EQ(Panel_ReadRaw(raw, PANEL_RING_SIZE, 10), PANEL_RING_SIZE - 1)
        << "the ring holds 4095 bytes; the rest is dropped";
}

// The model is given its own values first, so an answer left over from another query or a default
// can't pass. The ok flag says whether an answer came, and the return value says what it was:
// calibration answers 0 for success and 0xFFFFFF for failure, both with ok 1.
TEST_F(PanelLinkTest, QueriesReadTheControllersAnswers) {
    World("panel set type 0x1234");
    World("panel set version 0x0203");
    World("panel set adc 3 700");
    int ok = 0;
    EXPECT_EQ(Panel_GetDeviceType(0, &ok), 0x1234u);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(Panel_IsAlive(0), 1);
    EXPECT_EQ(Panel_GetVersion(0, &ok), 0x0203u);
    EXPECT_EQ(Panel_ReadAdc(0, 3, &ok), 700u);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(Panel_CalibrateAdc(0, 2, 0, &ok), 0u);
    EXPECT_EQ(ok, 1);
    World("panel set calib fail");
    EXPECT_EQ(Panel_CalibrateAdc(0, 2, 1, &ok), 0xFFFFFFu);
    EXPECT_EQ(ok, 1) << "a failed calibration is an answer, not a time-out";
    World("panel set type 0x4102");
    EXPECT_EQ(Panel_GetDeviceType(0), 0x4102u);
    EXPECT_EQ(PanelLink_Unanswered(Panel_GetLink(0)), 0);
}

TEST_F(PanelLinkTest, SilentControllerTimesQueriesOutAndKillsTheLink) {
    // This answered query makes the link alive, which decides how long the next wait lasts: 3000
    // ms on a live link, 20 ms on a dead one.
    ASSERT_EQ(Panel_GetVersion(0), 0x0100u);
    World("panel mode silent");
    int ok = 1;
    uint64_t t0 = NowMs();
    EXPECT_EQ(Panel_CalibrateAdc(0, 1, 1, &ok), 0u);
    EXPECT_EQ(ok, 0) << "a time-out is told apart from the value 0";
    EXPECT_GE(NowMs() - t0, 3000u) << "a live link waits 3000 ms";
    EXPECT_LT(NowMs() - t0, 3100u);
    EXPECT_EQ(Panel_IsAlive(0), 0);
    EXPECT_NE(Output().find("3. can't receive 0 = 2 1"), std::string::npos);

    t0 = NowMs();
    EXPECT_EQ(Panel_ReadAdc(0, 1, &ok), 0u);
    EXPECT_EQ(ok, 0);
    EXPECT_GE(NowMs() - t0, 20u) << "a dead link waits 20 ms";
    EXPECT_LT(NowMs() - t0, 40u);

    World("panel mode normal");
    // A dead link still sends, and an answer inside the short 20 ms wait is enough to bring it
    // back.
    EXPECT_EQ(Panel_GetVersion(0, &ok), 0x0100u);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(Panel_IsAlive(0), 1) << "the first answer revives the link";
}

TEST_F(PanelLinkTest, FullWindowOfThirtyWaitsThenMarksTheLinkDead) {
    ASSERT_EQ(Panel_GetVersion(0), 0x0100u); /* alive, sequence 1 answered */
    World("panel mode silent");
    PanelLink *p = Panel_GetLink(0);
    uint64_t t0 = NowMs();
    // PANEL_WINDOW is 30. With one frame fewer unanswered the sender doesn't wait, and since board
    // time moves only through delays, the clock must not have moved at all.
    for (int i = 0; i < PANEL_WINDOW - 1; i++) {
        EXPECT_EQ(Panel_SendCommand(0, 0x26, 3, uint8_t(i), 1, 0), 1);
    }
    EXPECT_EQ(NowMs(), t0) << "29 unanswered frames go out without waiting";
    EXPECT_EQ(PanelLink_Unanswered(p), 29);
    EXPECT_EQ(Panel_SendCommand(0, 0x26, 3, 29, 1, 0), 0) << "the 30th fills the window";
    EXPECT_GE(NowMs() - t0, 3000u);
    EXPECT_LT(NowMs() - t0, 3100u);
    // The number fits the sequence count: 1 for the version query, then 30 sends.
    EXPECT_NE(Output().find("1. can't receive 0 = 31"), std::string::npos);
    EXPECT_EQ(Panel_IsAlive(0), 0);

    t0 = NowMs();
    // The window is still over its limit here, but it isn't enforced on a dead link. Otherwise
    // each send to an absent panel would cost another 3 seconds.
    EXPECT_EQ(Panel_SendCommand(0, 0x26, 3, 30, 1, 0), 1);
    EXPECT_EQ(NowMs(), t0) << "a dead link sends at once";
}

TEST_F(PanelLinkTest, FullWindowWaitsOnlyUntilAnAnswerMakesRoom) {
    ASSERT_EQ(Panel_GetVersion(0), 0x0100u);
    World("panel mode delay 200");
    uint64_t t0 = NowMs();
    // The first 29 frames leave at once. The 30th fills the window and waits until the first
    // answer arrives, 200 ms after the first frame, which makes room and lets it return 1. The
    // upper limit of 215 ms shows that it doesn't wait for all the answers.
    for (int i = 0; i < PANEL_WINDOW; i++) {
        EXPECT_EQ(Panel_SendCommand(0, 0x24, uint8_t(i), 1, 2, 3), 1);
    }
    uint64_t waited = NowMs() - t0;
    EXPECT_GE(waited, 200u);
    EXPECT_LT(waited, 215u);
    EXPECT_EQ(Panel_IsAlive(0), 1);
    EXPECT_EQ(Panel_WaitReplies(0, 1000), 1);
    EXPECT_EQ(PanelLink_Unanswered(Panel_GetLink(0)), 0);
}

TEST_F(PanelLinkTest, DroppedAndCorruptedAnswersLeaveFramesUnanswered) {
    struct Case {
        const char *mode;
        int answered; /* of 10 frames */
        int alive;
    } cases[] = {
        {"panel mode drop 5", 8, 1},
        {"panel mode corrupt 2", 5, 1},
        {"panel mode corrupt 2 digit", 10, 1}, /* a wrong digit goes unnoticed */
    };
    for (const Case &c : cases) {
        World("panel mode normal");
        // Nothing may be outstanding from the case before, or the answers counted below would
        // start off behind.
        ASSERT_EQ(Panel_WaitReplies(0, 100), 1) << c.mode;
        World(c.mode);
        PanelLink *p = Panel_GetLink(0);
        uint8_t before = p->send_seq;
        int answered = 0;
        for (int i = 0; i < 10; i++) {
            Panel_SendCommandNoWait(0, 0x24, 1, 2, 3, 4);
            // Two milliseconds give the answer time to arrive. Each frame is judged before the
            // next is sent, because a later answer moves answered_seq past the lost ones and would
            // hide them.
            pollFor(2);
            if (p->answered_seq == uint8_t(p->send_seq)) answered++;
        }
        EXPECT_EQ(answered, c.answered) << c.mode;
        // The cast keeps the difference right when the sequence wraps past 255.
        EXPECT_EQ(uint8_t(p->send_seq - before), 10) << c.mode;
        World("panel mode normal");
        /* The next answered frame catches the count up again. */
        Panel_SendCommandNoWait(0, 0x24, 1, 2, 3, 4);
        EXPECT_EQ(Panel_WaitReplies(0, 100), 1) << c.mode;
    }
}

TEST_F(PanelLinkTest, UpdateBlocksAreConfirmedOnlyByTheirAnswer) {
    static uint8_t data[1000];
    memset(data, '<', sizeof data); /* the model takes the payload by count */
    // The block goes out with number 7, and the wait succeeds only for an answer naming that
    // number; the later wait for 8 finds no match. The 1000 data bytes are expected to count as
    // 1024 in the model's image.
    ASSERT_EQ(Panel_SendUpdateBlock(0, 0xA0, 0, 7, data, sizeof data), 1);
    EXPECT_EQ(Panel_WaitBlockAck(0, 7, 1000), 1);
    std::string image = World("panel image");
    EXPECT_NE(image.find("blocks=1\n"), std::string::npos) << image;
    EXPECT_NE(image.find("bytes=1024\n"), std::string::npos) << image;
    EXPECT_NE(image.find("bad_blocks=0\n"), std::string::npos) << image;
    EXPECT_EQ(Panel_WaitBlockAck(0, 8, 100), 0) << "the answer names block 7";

    /* A timed-out wait zeroes the last answer; that must not read as a
     * confirmation of block 0. */
    World("panel mode silent");
    ASSERT_EQ(Panel_SendUpdateBlock(0, 0xA0, 0, 0, data, 10), 1);
    EXPECT_EQ(Panel_WaitBlockAck(0, 0, 500), 0);
    EXPECT_EQ(Panel_IsAlive(0), 0);
}

// Both requests have to be answered for a result of 1, so a silent panel gives 0.
TEST_F(PanelLinkTest, EnterUpdateWaitsForBothAnswers) {
    uint64_t t0 = NowMs();
    EXPECT_EQ(Panel_EnterUpdate(0), 1);
    EXPECT_GE(NowMs() - t0, 1000u) << "the pause between the two requests";
    EXPECT_NE(World("panel image").find("update_mode=1"), std::string::npos);
    World("panel mode silent");
    EXPECT_EQ(Panel_EnterUpdate(0), 0);
}

TEST_F(PanelLinkTest, PayloadsGoOutWithTheirSum) {
    // One brightness byte, 83 records of four bytes and a closing sum make 4 * 83 + 2 = 334 bytes.
    // The length travels as 0x4E, 0x01, low byte first.
    enum { COUNT = 83, LEN = 4 * COUNT + 2 };
    static uint8_t payload[LEN];
    payload[0] = 60; /* brightness */
    // The last record, i = 82, fills bytes 329 to 332, so byte 333 is left for the sum.
    for (int i = 0; i < COUNT; i++) {
        payload[1 + 4 * i] = 1;
        payload[2 + 4 * i] = uint8_t(i);
        payload[3 + 4 * i] = '<';
        payload[4 + 4 * i] = uint8_t(255 - i);
    }
    payload[LEN - 1] = 0xEE; /* replaced by the sum */
    // The result 0 doesn't mean that nothing was sent: the LED values read back below come from
    // this call. The sum is written into the caller's buffer, so the payload can't be constant. It
    // leaves out its own byte, so sending the same buffer again gives the same sum.
    EXPECT_EQ(Panel_SendCommandData(0, 0xF0, 0x24, 255, LEN & 0xFF, LEN >> 8, payload, LEN), 0)
        << "the link is not alive before its first answer";
    uint8_t sum = 0;
    for (int i = 0; i < LEN - 1; i++) sum = uint8_t(sum + payload[i]);
    EXPECT_EQ(payload[LEN - 1], sum);
    EXPECT_EQ(Panel_WaitReplies(0, 100), 1);
    std::string leds = World("panel leds");
    EXPECT_NE(leds.find("brightness=60\n"), std::string::npos);
    // For record 5 the values are 1, 5, the '<' character as 60, and 255 - 5 = 250.
    EXPECT_NE(leds.find("led=5 1 5 60 250 0xf0\n"), std::string::npos) << leds;
    EXPECT_NE(leds.find("led=82 1 82 60 173 0xf0\n"), std::string::npos) << leds;
    EXPECT_EQ(Panel_SendCommandData(0, 0xF0, 0x24, 255, LEN & 0xFF, LEN >> 8, payload, LEN), 1);
    std::string show = World("panel show");
    EXPECT_NE(show.find("sum_errors=0\n"), std::string::npos) << show;
}

// The frame announces the length in bytes 5 and 6, low byte first, and the key follows raw in the
// ring: four bytes with the highest first, then state and step. Lengths from 6 to 100 are read;
// others are refused before reading, so the 6 bytes stay. Sub-command 0x23 is read although it is
// ignored, or its bytes would stay in the ring ahead of the next frame.
TEST_F(PanelLinkTest, CompositeKeyFramesAreReadByLength) {
    struct Case {
        int b3, len;
        uint32_t key;
        const char *message; /* null: none */
        bool event;          /* logical key 160 stored */
        int left;            /* raw bytes still in the ring */
    } cases[] = {
        {0x22, 6, 0x3346, "recv composite key=13126,0x3346,state=1,step=4", true, 0},
        {0x22, 100, 0x3346, "recv composite key=13126,0x3346,state=1,step=4", true, 0},
        {0x22, 6, 0x1234, "recv composite key=4660,0x1234,state=1,step=4", false, 0},
        {0x23, 6, 0x3346, nullptr, false, 0}, /* read, then ignored */
        {0x22, 0, 0x3346, "read input len error = 0", false, 6},
        {0x22, 1, 0x3346, "read input len error = 1", false, 6},
        {0x22, 5, 0x3346, "read input len error = 5", false, 6},
        {0x22, 101, 0x3346, "read input len error = 101", false, 6},
    };
    for (const Case &c : cases) {
        // A refused length leaves its 6 bytes in the ring; without the reset they would add to the
        // next case's count.
        Panel_ResetState();
        Panel_TakeKeyEvent();
        Output();
        size_t mark = Output().size();
        uint8_t raw[100] = {
            uint8_t(c.key >> 24), uint8_t(c.key >> 16), uint8_t(c.key >> 8), uint8_t(c.key), 1, 4};
        int give = c.len >= 6 && c.len <= 100 ? c.len : 6;
        // The raw bytes go in before the frame is handled, because Panel_OnFrame fetches them
        // itself. A refused length still gets 6, so there is something to find untouched.
        Panel_ReceiveBuffer(2, 0, raw, uint32_t(give));
        uint8_t frame[8] = {0, 0, 0xF1, uint8_t(c.b3), 0, uint8_t(c.len), uint8_t(c.len >> 8), 0};
        Panel_OnFrame(Panel_GetLink(0), frame);
        std::string out = Output().substr(mark);
        if (c.message) {
            EXPECT_NE(out.find(c.message), std::string::npos) << c.len << ": " << out;
        } else {
            EXPECT_EQ(out.find("recv composite"), std::string::npos) << out;
        }
        PanelKeyEvent ev = Panel_TakeKeyEvent();
        EXPECT_EQ(ev.key, c.event ? uint32_t(PANEL_KEY_COMPOSITE) : 0u) << c.len;
        if (c.event) {
            EXPECT_EQ(ev.state, 1u);
            EXPECT_EQ(ev.step, 4u);
        }
        // A wait of 0 takes what is there now, so the return value is the number of bytes left.
        uint8_t rest[100];
        EXPECT_EQ(Panel_ReadRaw(rest, 100, 0), c.left) << c.b3 << "/" << c.len;
    }
}

// Three of the six announced bytes arrive. The handler gives up after 200 ms and stores no event,
// so half a key is never taken for a whole one.
TEST_F(PanelLinkTest, CompositeKeyThatNeverArrivesGivesUpAfter200Ms) {
    uint8_t frame[8] = {0, 0, 0xF1, 0x22, 0, 6, 0, 0};
    uint8_t three[3] = {0, 0, 0x33};
    Panel_ReceiveBuffer(2, 0, three, 3);
    uint64_t t0 = NowMs();
    Panel_OnFrame(Panel_GetLink(0), frame);
    EXPECT_GE(NowMs() - t0, 200u);
    EXPECT_LT(NowMs() - t0, 210u);
    EXPECT_EQ(Panel_TakeKeyEvent().key, 0u);
    EXPECT_EQ(Output().find("recv composite"), std::string::npos);
}

// Command 0x22 marks activity whatever its sub-command, even 9, which prints nothing; the other
// commands here don't. Values come low byte first: 0xBC, 0x02 is 700 and 0x2C, 0x01 is 300.
TEST_F(PanelLinkTest, FramesAreDispatchedByCommandAndSubCommand) {
    SetMainBoardVersion(1);
    struct Case {
        std::vector<uint8_t> body;
        const char *message; /* null: none expected */
        bool activity;
    } cases[] = {
        {body({0, 1, 0x22, 1, 5, 1, 0, 0}), "key_value =7_0x7,key_state=1,key_step=0", true},
        {body({0, 1, 0x22, 2, 3, 0xBC, 2, 0}), "recv Adc[3] = 700", true},
        {body({0, 1, 0x22, 3, 1, 2, 3, 0}), nullptr, true},
        {body({0, 1, 0x22, 4, 9, 0x2C, 1, 0}), "recv rotraty encoder[0] = 9_300", true},
        {body({0, 1, 0x22, 5, 2, 7, 0, 0}), "recv rotraty encoder[1] = 2_7", true},
        {body({0, 1, 0x22, 9, 0, 0, 0, 0}), nullptr, true},
        {body({0, 1, 0xA2, 0x18, 4, 0x34, 0x12, 0}), nullptr, false},
        {body({0, 1, 0x78, 0, 0, 255, 0, 0}), nullptr, false},
        {body({0, 1, 0x99, 1, 5, 1, 0, 0}), nullptr, false},
    };
    Panel_InitKeyMap();
    for (const Case &c : cases) {
        // Three seconds make the board idle again before each frame, so activity from the previous
        // case can't carry over.
        sim_advance_us(3000000);
        size_t mark = Output().size();
        Panel_OnFrame(Panel_GetLink(0), c.body.data());
        std::string out = Output().substr(mark);
        if (c.message) {
            EXPECT_NE(out.find(c.message), std::string::npos) << out;
        } else {
            EXPECT_EQ(out.find("recv"), std::string::npos) << out;
        }
        EXPECT_EQ(Sys_IsIdleFor(1000), c.activity ? 0 : 1)
            << int(c.body[2]) << "/" << int(c.body[3]);
    }
    EXPECT_EQ(Panel_GetA2Byte(), 4);
    EXPECT_EQ(Panel_GetA2Value(), 0x1234);
    // The event from the first case is still stored, as no later frame in the table replaces or
    // takes it.
    EXPECT_EQ(Panel_TakeKeyEvent().key, 7u) << "raw key 5 is logical 7 on version 1";
}

TEST_F(PanelLinkTest, RandomBytesNeverDerailTheParser) {
    // The fixed start value makes each run use the same bytes, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int round = 0; round < 20; round++) {
        LocalLink l;
        for (int i = 0; i < 5000; i++) {
            seed = seed * 1103515245u + 12345u;
            uint8_t c = uint8_t(seed >> 16);
            /* Lean towards the characters the parser acts on. */
            if ((seed & 7) == 0) c = "<F>"[(seed >> 8) % 3];
            PanelLink_ParseByte(&l.link, c);
            ASSERT_LE(l.link.state, PANEL_PARSE_END);
        }
        // The random bytes may have completed frames of their own, so the check is for one more
        // than before. The '<' restarts the parser from whatever state they left it in, and the
        // good frame must come through complete.
        size_t before = g_frames.size();
        EXPECT_EQ(l.feed("<F00aa220105010000>"), 1) << round;
        ASSERT_EQ(g_frames.size(), before + 1);
        EXPECT_EQ(g_frames.back(), body({0, 0xAA, 0x22, 1, 5, 1, 0, 0}));
    }
}
