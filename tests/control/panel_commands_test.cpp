/*
 * The panel over the control protocol: the events a peer injects with
 * command 34 and the notifications every panel event sends to the two
 * loopback listeners; the inhibit flags; the ADC, calibration and version
 * queries of commands 104 and 106, which wait for the panel controller; the
 * last 0xA2 event of command 162.
 */
#include "control/panel_input.h"
#include "control/panel_keys.h"
#include "control/panel_link.h"
#include "core/sys.h"
#include "sim/sim.h"
#include "tests/control/panel_line.h"

#include <string>
#include <vector>

using Frames = std::vector<std::string>;

// Panel events enter here in two ways, as frames given to the panel's handler and as command 34
// from a peer. Both are judged by the notifications that Heard collects, and reading them empties
// the list for the next expectation.
class PanelCommandsTest : public PanelControlTest {
  protected:
    /* What each listener heard since the last look; both must agree. */
    Frames Heard() {
        // Both lists are taken before the comparison, so neither listener keeps an old frame for
        // the next look.
        Frames a = L1001().Drain(0), b = L1002().Drain(0);
        EXPECT_EQ(a, b) << "both listeners hear the same";
        return a;
    }
    void Frame(std::vector<int> b) {
        uint8_t body[8] = {};
        for (size_t i = 0; i < b.size() && i < 8; i++) body[i] = uint8_t(b[i]);
        Panel_OnFrame(Panel_GetLink(0), body);
    }
};

// Most bytes are passed on as received, with two exceptions. The key number is translated, 5
// becoming 7 here, and the last byte of the encoder events, subs 4 and 5, is reported as 0
// whatever came in.
TEST_F(PanelCommandsTest, PanelEventsAreReportedToBothListeners) {
    SetMainBoardVersion(1);
    Panel_InitKeyMap();
    Frame({0, 1, 0x22, 1, 5, 1, 7});
    EXPECT_EQ(Heard(), Frames{Notification(0x22, 1, 7, 1, 7)}) << "the logical key is reported";
    Frame({0, 1, 0x22, 2, 3, 0xBC, 2});
    Frame({0, 1, 0x22, 3, 1, 2, 3});
    Frame({0, 1, 0x22, 4, 9, 0x2C, 1});
    Frame({0, 1, 0x22, 5, 2, 7, 9});
    Frame({0, 1, 0xA2, 0x18, 4, 0x34, 0x12});
    EXPECT_EQ(Heard(), (Frames{Notification(0x22, 2, 3, 0xBC, 2), Notification(0x22, 3, 1, 2, 3),
                               Notification(0x22, 4, 9, 0x2C, 0), Notification(0x22, 5, 2, 7, 0),
                               Notification(0xA2, 0x18, 4, 0x34, 0x12)}));
    Panel_SetKeyInhibit(1);
    Frame({0, 1, 0x22, 2, 3, 0, 1});
    EXPECT_EQ(Heard(), Frames{Notification(0x22, 2, 3, 0, 1)})
        << "an inhibited fader is still reported";
    // None of these three is a reported event: an unknown sub, another 0xA2 sub and a take frame.
    Frame({0, 1, 0x22, 9, 0, 0, 0});
    Frame({0, 1, 0xA2, 0x17, 0, 0, 0});
    Frame({0, 1, 0x78, 0, 0, 255, 0});
    EXPECT_EQ(Heard(), Frames{});
}

// Injected events take the same translation as those of the panel, key 63 becoming 119. Valid ones
// get no answer, so the peer can tell only a refused sub, which gets a Nak.
TEST_F(PanelCommandsTest, PeersInjectPanelEventsWithoutAnAnswer) {
    SetMainBoardVersion(1);
    Panel_InitKeyMap();
    EXPECT_EQ(Ask(Request(0, 1, 34, 1, 63, 1, 2)), Frames{});
    EXPECT_EQ(Heard(), Frames{Notification(0x22, 1, 119, 1, 2)});
    EXPECT_NE(NewOutput().find("rs232command_recv_key"), std::string::npos);
    // The notification alone would not show that the key was also queued for processing.
    PanelKeyEvent ev = Panel_TakeKeyEvent();
    EXPECT_EQ(ev.key, 119u);

    EXPECT_EQ(Ask(Request(0, 2, 34, 2, 4, 0x00, 0x02)), Frames{});
    EXPECT_EQ(Ask(Request(0, 3, 34, 3, 1, 2, 3)), Frames{});
    EXPECT_EQ(Ask(Request(0, 4, 34, 4, 7, 0x2C, 0x01)), Frames{});
    EXPECT_EQ(Ask(Request(0, 5, 34, 5, 8, 0x10, 0x00)), Frames{});
    EXPECT_EQ(Heard(),
              (Frames{Notification(0x22, 2, 4, 0, 2), Notification(0x22, 3, 1, 2, 3),
                      Notification(0x22, 4, 7, 0x2C, 0), Notification(0x22, 5, 8, 0x10, 0)}));
    std::string out = NewOutput();
    // The arguments are low byte first: 0x00 and 0x02 print as 512, 0x2C and 0x01 as 300.
    EXPECT_NE(out.find("recv Adc[4] = 512"), std::string::npos);
    EXPECT_NE(out.find("recv rotraty encoder[0] = 7_300"), std::string::npos);
    EXPECT_NE(out.find("recv rotraty encoder[1] = 8_16"), std::string::npos);

    EXPECT_EQ(Ask(Request(0, 6, 34, 8)), Frames{Nak(0, 6, 34)});
    EXPECT_EQ(Ask(Request(0, 7, 34, 255)), Frames{Nak(0, 7, 34)});
}

TEST_F(PanelCommandsTest, InhibitFlagsAreSetAndRead) {
    // Sub 7 reads the flags and ignores the two values sent with it, while sub 6 sets them. Both
    // echo the first argument.
    EXPECT_EQ(Ask(Request(0, 1, 34, 7, 9, 9, 9)), Frames{Answer(0, 1, 34, 7, 9, 0, 0)});
    EXPECT_EQ(Ask(Request(0, 2, 34, 6, 9, 1, 1)), Frames{Answer(0, 2, 34, 6, 9, 1, 1)});
    EXPECT_EQ(Panel_GetKeyInhibit(), 1u);
    EXPECT_EQ(Panel_GetLedInhibit(), 1u);
    Heard();
    /* A key pressed and released by a peer does nothing while inhibited. */
    sim_advance_us(5000000);
    Ask(Request(0, 3, 34, 1, 200, 1, 0));
    Panel_ProcessKeys();
    Ask(Request(0, 4, 34, 1, 200, 2, 0));
    Panel_ProcessKeys();
    EXPECT_EQ(NewOutput().find("shortpress"), std::string::npos);
    EXPECT_EQ(Sys_IsIdleFor(3000), 1) << "no key action ran";
    // Only the key flag is cleared. The LED flag stays set and must not hold the keys back.
    EXPECT_EQ(Ask(Request(0, 5, 34, 6, 0, 0, 1)), Frames{Answer(0, 5, 34, 6, 0, 0, 1)});
    Ask(Request(0, 6, 34, 1, 200, 1, 0));
    Panel_ProcessKeys();
    Ask(Request(0, 7, 34, 1, 200, 2, 0));
    Panel_ProcessKeys();
    EXPECT_NE(NewOutput().find("shortpress=1,longpress=0"), std::string::npos);
    EXPECT_EQ(Sys_IsIdleFor(3000), 0);
}

// The peer gets its own arguments back, but the frame sent on to the panel carries zeros.
TEST_F(PanelCommandsTest, Sub0SendsItsFrameToThePanel) {
    uint64_t since = sim_log_seq();
    EXPECT_EQ(Ask(Request(0, 1, 34, 0, 5, 6, 7)), Frames{Answer(0, 1, 34, 0, 5, 6, 7)});
    bool seen = false;
    // Other panel traffic may be logged as well, so one match anywhere after the mark is enough.
    for (const SimLogEntry &e : sim_log_since(since, "panel"))
        seen |= e.text.find("frame 22/00 0 0 0") != std::string::npos;
    EXPECT_TRUE(seen) << "the panel got 0x22 sub 0 with zero arguments";
}

// The value comes back low byte first, 0x2BC as 0xBC and 2. Channel 4 was not set and answers 0,
// which must stay distinct from the Nak of a silent panel.
TEST_F(PanelCommandsTest, AdcQueriesAnswerTheValueOrRefuseOnTimeOut) {
    World("panel set adc 3 0x2BC");
    EXPECT_EQ(Ask(Request(0, 1, 0x68, 85, 3, 9, 9)), Frames{Answer(0, 1, 0x68, 85, 3, 0xBC, 2)});
    EXPECT_EQ(Ask(Request(0, 2, 0x68, 87, 3)), Frames{Answer(0, 2, 0x68, 87, 3, 0xBC, 2)});
    EXPECT_EQ(Ask(Request(0, 3, 0x68, 87, 4)), Frames{Answer(0, 3, 0x68, 87, 4, 0, 0)})
        << "an answered 0 is a value";
    World("panel mode silent");
    EXPECT_EQ(Ask(Request(0, 4, 0x68, 85, 3)), Frames{Nak(0, 4, 0x68)});
    EXPECT_EQ(Ask(Request(0, 5, 0x68, 87, 3)), Frames{Nak(0, 5, 0x68)});
}

// Step 0 is acknowledged even when calibration is set to fail, because the failure shows only at
// step 1. Step 2 is refused although the panel would succeed, and a silent panel turns either step
// into a Nak.
TEST_F(PanelCommandsTest, CalibrationAnswersNakOnFailureAndOnTimeOut) {
    struct Case {
        const char *mode;
        int step;
        bool ack;
    } cases[] = {
        {"panel set calib ok", 0, true},   {"panel set calib ok", 1, true},
        {"panel set calib fail", 0, true}, {"panel set calib fail", 1, false},
        {"panel set calib ok", 2, false},  {"panel mode silent", 0, false},
        {"panel mode silent", 1, false},
    };
    uint8_t seq = 0;
    for (const Case &c : cases) {
        // Back to normal first, or the silent mode of one case would carry over into the next.
        World("panel mode normal");
        World(c.mode);
        // A new sequence number for each case keeps a late answer from passing as the current one.
        seq++;
        std::string req = Request(0, seq, 0x68, 86, 2, uint8_t(c.step), 0);
        Frames want = {c.ack ? Answer(0, seq, 0x68, 86, 2, uint8_t(c.step), 0) : Nak(0, seq, 0x68)};
        EXPECT_EQ(Ask(req), want) << c.mode << " step " << c.step;
    }
    // Holds the lines of all the cases together, so each search asks only that some case printed
    // it.
    std::string out = NewOutput();
    EXPECT_NE(out.find("---step 1  adc[2] value = 0xffffff"), std::string::npos) << out;
    EXPECT_NE(out.find("---step 0  adc[2] value = 0x0"), std::string::npos);
}

TEST_F(PanelCommandsTest, PanelVersionAndA2Event) {
    World("panel set version 0x0203");
    // The version is answered low byte first, 0x0203 as 3 and 2, after the echoed 7.
    EXPECT_EQ(Ask(Request(0, 1, 0x6A, 9, 7)), Frames{Answer(0, 1, 0x6A, 9, 7, 3, 2)});
    World("panel mode silent");
    EXPECT_EQ(Ask(Request(0, 2, 0x6A, 9)), Frames{Answer(0, 2, 0x6A, 9, 0, 0, 0)})
        << "a silent panel reads as version 0";

    // Before any event the answer is all zeros and the 9s sent are not echoed. Afterwards it
    // repeats the three bytes of the event.
    EXPECT_EQ(Ask(Request(0, 3, 0xA2, 24, 9, 9, 9)), Frames{Answer(0, 3, 0xA2, 24, 0, 0, 0)});
    Panel_OnA2Event(4, 0x34, 0x12);
    EXPECT_EQ(Ask(Request(0, 4, 0xA2, 24)), Frames{Answer(0, 4, 0xA2, 24, 4, 0x34, 0x12)});
    EXPECT_EQ(Ask(Request(0, 5, 0xA2, 23)), Frames{}) << "other sub-commands are not answered";
}
