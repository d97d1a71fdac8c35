/*
 * Commands 120 and 118: takes answered after the transition, the T-bar
 * with the serial line's key inhibit, fade to black, the preview-mode
 * switch, the effect, time, dip colour and soft border settings, the
 * effect keys with their refusals, the short-way settings, the output
 * sources and the safe programme picture.
 */
#include "tests/control/command_fixture.h"

#include "control/panel_input.h"
#include "core/fpga_regs.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "sim/fpga_model.h"
#include "video/layout.h"
#include "video/tbar.h"

#include <cstring>

constexpr uint8_t kSwitch = 120, kMisc = 118;

class TransitionCommandTest : public CommandTest {
  protected:
    UserSetting *U() { return GetUserSetting(); }
};

TEST_F(TransitionCommandTest, ATakeIsAnsweredAfterItsTransition) {
    // Different sources on the two buses make the exchange visible afterwards.
    GetViewSetting()->pvwLayer[0].source = 2;
    U()->pgmLayer[0].source = 3;
    uint32_t start = Sys_GetTickMs();
    // Ask returns once the answer is in, so the time measured below includes the transition. The 9
    // sent in b6 must come back as the result, 0.
    EXPECT_EQ(Ask(Request(0, 1, kSwitch, 0, 0, 0, 9)), Answers{Answer(0, 1, kSwitch, 0, 0, 0, 0)});
    /* The model ends a 1000 ms mix at 60 Hz after 867 ms. */
    EXPECT_GE(Sys_GetTickMs() - start, 867u);
    EXPECT_EQ(fpga_model_peek(FPGA_REG_TRANS_STATUS) & 3, 3u) << "done, ping-pong toggled";
    // The take exchanges the buses: the preview now holds the programme's former source 3.
    EXPECT_EQ(GetViewSetting()->pvwLayer[0].source, 3);
    // Both listeners are told of the take although neither of them asked for it.
    EXPECT_EQ(L1001().Recv(100), Notification(kSwitch, 0, 0, 0, 0));
    EXPECT_EQ(L1002().Recv(100), Notification(kSwitch, 0, 0, 0, 0));

    /* 50 ms later the selected layer goes to both listeners. */
    Sys_DelayMs(50);
    // The second notification is sent by a timer, so the poll has to follow the delay before
    // anything can be received.
    Timer_Poll();
    EXPECT_EQ(L1001().Recv(100), Notification(117, 27, 0, 0, 0));
    EXPECT_EQ(L1002().Recv(100), Notification(117, 27, 0, 0, 0));
}

TEST_F(TransitionCommandTest, TakeResultsByTypeAndKind) {
    // b4 is the type of take and b5 its kind. The b6 field is the expected result, 0 for done and
    // 255 for nothing done, and takes is how often the log must show a take. "Apply only" is the
    // row where the two part: it succeeds with 0 but takes nothing.
    struct Case {
        const char *what;
        uint8_t sub, b4, b5;
        uint8_t b6;
        size_t takes;
    } cases[] = {
        {"automatic", 0, 0, 0, 0, 1},
        {"apply only", 0, 1, 0, 0, 0},
        {"cut", 0, 3, 0, 0, 1},
        {"type 2 does nothing", 0, 2, 0, 255, 0},
        {"type 255 does nothing", 0, 255, 0, 255, 0},
        {"quick cut whatever b4", 0, 7, 1, 0, 1},
        {"b5 255 does nothing", 0, 0, 255, 255, 0},
        {"32 is 0: automatic", 32, 0, 0, 0, 1},
        {"32 is 0: nothing", 32, 4, 0, 255, 0},
    };
    uint8_t seq = 0;
    for (const Case &c : cases) {
        // The return value is dropped on purpose: the call uses up earlier output, so the count
        // below belongs to this case alone.
        NewOutput();
        seq++;
        // b6 is sent as 7, which is no valid result, so an echo would be noticed. Sub 32 acts as
        // sub 0 but is answered as 32.
        EXPECT_EQ(Ask(Request(0, seq, kSwitch, c.sub, c.b4, c.b5, 7)),
                  Answers{Answer(0, seq, kSwitch, c.sub, c.b4, c.b5, c.b6)})
            << c.what;
        EXPECT_EQ(CountOf(NewOutput(), ">>TakePreviewToProgram>>"), c.takes) << c.what;
    }
}

TEST_F(TransitionCommandTest, SettingsAreStoredAndAnswered) {
    // The rows build on each other: each read answers what an earlier row stored, and the checks
    // after the loop see the last value set. Reads are sent with filler such as 9, to show which
    // bytes are replaced and which come back unchanged.
    struct Case {
        const char *what;
        std::string request, answer;
    } cases[] = {
        {"direct mode", Request(0, 1, kSwitch, 2, 0, 9, 9), Answer(0, 1, kSwitch, 2, 0, 0, 0)},
        {"mode read", Request(0, 2, kSwitch, 3, 5, 9, 9), Answer(0, 2, kSwitch, 3, 0, 0, 0)},
        {"preview mode", Request(0, 3, kSwitch, 2, 1), Answer(0, 3, kSwitch, 2, 1, 0, 0)},
        {"apply before take", Request(0, 4, kSwitch, 4, 1, 9, 9),
         Answer(0, 4, kSwitch, 4, 1, 0, 0)},
        {"apply read", Request(0, 5, kSwitch, 5, 0, 9, 9), Answer(0, 5, kSwitch, 5, 1, 0, 0)},
        {"effect 19 is mode 20", Request(0, 6, kSwitch, 6, 19, 9, 9),
         Answer(0, 6, kSwitch, 6, 19, 9, 9)},
        {"effect read", Request(0, 7, kSwitch, 7, 0, 9, 9), Answer(0, 7, kSwitch, 7, 19, 9, 9)},
        {"time 1000 ms", Request(0, 8, kSwitch, 10, 0xE8, 0x03, 9),
         Answer(0, 8, kSwitch, 10, 0xE8, 0x03, 0)},
        {"time read", Request(0, 9, kSwitch, 11, 0, 0, 9),
         Answer(0, 9, kSwitch, 11, 0xE8, 0x03, 0)},
        {"dip colour", Request(0, 10, kSwitch, 12, 1, 2, 3), Answer(0, 10, kSwitch, 12, 1, 2, 3)},
        {"dip read", Request(0, 11, kSwitch, 13, 0, 0, 0), Answer(0, 11, kSwitch, 13, 1, 2, 3)},
        {"soft border 500", Request(0, 12, kSwitch, 14, 0xF4, 0x01, 9),
         Answer(0, 12, kSwitch, 14, 0xF4, 0x01, 0)},
        {"border read", Request(0, 13, kSwitch, 15, 0, 0, 9),
         Answer(0, 13, kSwitch, 15, 0xF4, 1, 0)},
        {"effect 25 is the cut", Request(0, 14, kSwitch, 6, 25, 0, 0),
         Answer(0, 14, kSwitch, 6, 0, 0, 0)},
    };
    for (const Case &c : cases) EXPECT_EQ(Ask(c.request), Answers{c.answer}) << c.what;
    EXPECT_EQ(U()->previewMode, 1);
    EXPECT_EQ(U()->applyBeforeTake, 1);
    // The last row counts: effect 25 is stored as mode 4 and answered as number 0. The earlier
    // effect 19 had been stored as 20, one above the number on the link.
    EXPECT_EQ(U()->effectMode, 4);
    // 0xE8 + 256 * 0x03 is 1000; this command carries the time in b4 and b5.
    EXPECT_EQ(U()->output[0].transitionTime, 1000u);
    // The three bytes land in 10-bit fields that start at bits 20, 10 and 0. Each is shifted up
    // two more bits, so a byte of 1 becomes 4 within its field.
    EXPECT_EQ(U()->dipColor, (1u << 22) + (2u << 12) + (3u << 2));
    EXPECT_EQ(U()->softBorder, 500);
}

TEST_F(TransitionCommandTest, EffectSelectionIsLoadedIntoTheFpgaAtOnce) {
    EXPECT_EQ(AskOne(Request(0, 1, kSwitch, 6, 16)), Answer(0, 1, kSwitch, 6, 16));
    EXPECT_EQ(U()->effectMode, 17);
    // No take is sent in this test, so the selection alone must have written the register.
    EXPECT_EQ(fpga_model_peek(FPGA_REG_EFFECT), 17u);
    // 33068 in all: a border of 300 with bit 15 set.
    EXPECT_EQ(fpga_model_peek(FPGA_REG_SOFT_BORDER_A), 300u + 32768u);
}

TEST_F(TransitionCommandTest, EffectKeysAboveThreeAreRefused) {
    EXPECT_EQ(AskOne(Request(0, 1, kSwitch, 20, 3, 6, 9)), Answer(0, 1, kSwitch, 20, 3, 6, 9));
    /* Link number 6 is effect mode 7. */
    EXPECT_EQ(U()->keyEffect[3], 7);
    // Storing an effect under a key also makes it the current effect.
    EXPECT_EQ(U()->effectMode, 7);
    EXPECT_EQ(AskOne(Request(0, 2, kSwitch, 21, 3, 0, 9)), Answer(0, 2, kSwitch, 21, 3, 6, 9));
    /* Factory key 2 is the dip, mode 19, link number 18. */
    EXPECT_EQ(AskOne(Request(0, 3, kSwitch, 21, 2, 0, 9)), Answer(0, 3, kSwitch, 21, 2, 18, 9));

    // Copied after the valid request above, so that a difference at the end can only come from the
    // requests for keys that do not exist.
    UserSetting before = *U();
    uint8_t seq = 10;
    for (uint8_t k : {4, 7, 8, 255}) {
        seq++;
        // Setting such a key is refused, but reading it below is answered normally with effect 0.
        EXPECT_EQ(Ask(Request(0, seq, kSwitch, 20, k, 1, 0)), Answers{Nak(0, seq, kSwitch)})
            << int(k);
        seq++;
        EXPECT_EQ(Ask(Request(0, seq, kSwitch, 21, k, 9, 9)),
                  Answers{Answer(0, seq, kSwitch, 21, k, 0, 9)})
            << int(k);
    }
    // The whole block is compared, because a write with a key index that is too large would land
    // in a neighbouring field and not in keyEffect.
    EXPECT_EQ(memcmp(&before, U(), sizeof before), 0);
    // Compared with the constant, this would also catch damage done before the copy was taken,
    // which the memcmp cannot see.
    EXPECT_EQ(U()->tailMarker, USER_SETTING_TAIL_MARKER);
}

TEST_F(TransitionCommandTest, FadeToBlackBeyondOutputOneAndUnassignedSubsAreRefused) {
    uint8_t seq = 0;
    // True only if the single answer is a Nak with this request's own sequence number and command
    // code.
    auto refused = [&](uint8_t code, uint8_t sub, uint8_t b4) {
        seq++;
        return Ask(Request(0, seq, code, sub, b4, 1, 1)) == Answers{Nak(0, seq, code)};
    };
    for (uint8_t o : {2, 3, 255}) EXPECT_TRUE(refused(kSwitch, 16, o)) << int(o);
    // b4 is 0 in these two loops, which is a valid output, so the sub-command alone causes the
    // refusal. 31, 33, 39 and 41 lie next to the accepted 32 and 40.
    for (uint8_t sub : {1, 22, 31, 33, 39, 41, 255})
        EXPECT_TRUE(refused(kSwitch, sub, 0)) << int(sub);
    for (uint8_t sub : {4, 13, 16, 31, 40, 47, 49, 255})
        EXPECT_TRUE(refused(kMisc, sub, 0)) << int(sub);
}

TEST_F(TransitionCommandTest, MiscSettings) {
    struct Case {
        const char *what;
        std::string request, answer;
    } cases[] = {
        {"0 keeps b5", Request(0, 1, kMisc, 0, 4, 5, 6), Answer(0, 1, kMisc, 0, 4, 5, 0)},
        {"1 keeps b5", Request(0, 2, kMisc, 1, 4, 5, 6), Answer(0, 2, kMisc, 1, 4, 5, 0)},
        {"time 1000 ms", Request(0, 3, kMisc, 2, 9, 0xE8, 0x03),
         Answer(0, 3, kMisc, 2, 9, 0xE8, 0x03)},
        {"time 300 ms", Request(0, 4, kMisc, 2, 0, 0x2C, 0x01),
         Answer(0, 4, kMisc, 2, 0, 0x2C, 0x01)},
        {"time read", Request(0, 5, kMisc, 3, 0, 0, 0), Answer(0, 5, kMisc, 3, 0, 0x2C, 0x01)},
        {"14 echoed", Request(0, 6, kMisc, 14, 1, 2, 3), Answer(0, 6, kMisc, 14, 1, 2, 3)},
        {"15 echoed", Request(0, 7, kMisc, 15, 4, 5, 6), Answer(0, 7, kMisc, 15, 4, 5, 6)},
        {"32 acknowledged", Request(0, 8, kMisc, 32, 4, 5, 6), Answer(0, 8, kMisc, 32, 4, 5, 6)},
        {"33 zeroes", Request(0, 9, kMisc, 33, 4, 5, 6), Answer(0, 9, kMisc, 33, 4, 0, 0)},
        {"safe input 3", Request(0, 10, kMisc, 48, 2, 3, 0), Answer(0, 10, kMisc, 48, 2, 3, 0)},
        {"safe kind 9 is acknowledged too", Request(0, 11, kMisc, 48, 9, 3, 0),
         Answer(0, 11, kMisc, 48, 9, 3, 0)},
    };
    for (const Case &c : cases) EXPECT_EQ(Ask(c.request), Answers{c.answer}) << c.what;
    // This command carries the time in b5 and b6, one byte later than command 120 does: 0x2C + 256
    // * 0x01 is 300, which replaces the 1000 of the row before.
    EXPECT_EQ(U()->output[0].transitionTime, 300u);
    // Input 3 is taken as the source of the first programme layer, and the next check shows the
    // picture mode that goes with it.
    EXPECT_EQ(U()->pgmLayer[0].source, 3);
    EXPECT_EQ(U()->pgmMix.pipMode, PIP_A_ONLY);
    // The acknowledgement does not tell whether kind 9 was passed on; the log line does, with the
    // kind and the input it was given.
    EXPECT_NE(Output().find("setPgmSafeSignal type =9,port=3"), std::string::npos);
}

TEST_F(TransitionCommandTest, TbarGrabPositionsAndRelease) {
    GetViewSetting()->pvwLayer[0].source = 2;
    U()->pgmLayer[0].source = 3;
    EXPECT_EQ(Ask(Request(0, 1, kSwitch, 0, 0, 2, 9)), Answers{Answer(0, 1, kSwitch, 0, 0, 2, 0)})
        << "T-bar mode entered";
    EXPECT_EQ(Live_IsManualTakeActive(), 1);
    /* A position is b4 + 256 x b5; the answer is the target. */
    EXPECT_EQ(Ask(Request(0, 2, kSwitch, 8, 0x00, 0x04, 9)),
              Answers{Answer(0, 2, kSwitch, 8, 0x00, 0x04, 0)});
    // 0xFF + 256 * 0x0F is 4095. It is held to 1024, which is 0x00 and 0x04 in the answer. Sub 40
    // acts as sub 8, as 32 does for 0.
    EXPECT_EQ(Ask(Request(0, 3, kSwitch, 40, 0xFF, 0x0F, 9)),
              Answers{Answer(0, 3, kSwitch, 40, 0x00, 0x04, 0)})
        << "clamped to 1024";
    // Reads the target back; the three filler bytes are replaced.
    EXPECT_EQ(Ask(Request(0, 4, kSwitch, 9, 7, 7, 7)), Answers{Answer(0, 4, kSwitch, 9, 0, 4, 0)});
    // 120 rounds of 5 ms give the picture 600 ms to follow the bar to its target before the
    // release.
    for (int i = 0; i < 120; i++) {
        Live_UpdateManualAlpha();
        Sys_DelayMs(5);
    }
    /* Any b5 from 3 to 254 releases the bar; the answer says 255. */
    EXPECT_EQ(Ask(Request(0, 5, kSwitch, 32, 0, 77, 9)),
              Answers{Answer(0, 5, kSwitch, 32, 0, 77, 255)});
    EXPECT_EQ(Live_IsManualTakeActive(), 0);
    EXPECT_EQ(GetViewSetting()->pvwLayer[0].source, 3) << "the buses are exchanged";
    EXPECT_NE(NewOutput().find("exit tbar finished"), std::string::npos);

    /* Outside preview mode the grab is refused. */
    U()->previewMode = 0;
    // The refusal is an ordinary answer with 255 in b6, not a Nak, so b6 has to be read together
    // with the state checked next.
    EXPECT_EQ(Ask(Request(0, 6, kSwitch, 0, 0, 2, 9)),
              Answers{Answer(0, 6, kSwitch, 0, 0, 2, 255)});
    EXPECT_EQ(Live_IsManualTakeActive(), 0);
}

TEST_F(TransitionCommandTest, TbarRequestsOnTheSerialLineFollowTheKeyInhibit) {
    // The active field is the state expected after the grab: the inhibit stops the request only
    // when it comes over the serial line.
    struct Case {
        const char *what;
        bool serial, inhibit;
        uint8_t active;
    } cases[] = {
        {"serial", true, false, 1},
        {"serial, keys inhibited", true, true, 0},
        {"UDP, keys inhibited", false, true, 1},
    };
    uint8_t seq = 0;
    for (const Case &c : cases) {
        Panel_SetKeyInhibit(c.inhibit ? 1 : 0);
        // The number is raised here, so the answer expected below can use the same seq.
        std::string grab = Request(0, ++seq, kSwitch, 0, 0, 2, 0);
        if (c.serial) {
            // The request is only queued here and handled by Poll. No answer is looked at on this
            // line, so the state check has to show the result.
            DeliverSerial(grab);
            Poll();
        } else {
            EXPECT_EQ(Ask(grab), Answers{Answer(0, seq, kSwitch, 0, 0, 2, 0)}) << c.what;
        }
        EXPECT_EQ(Live_IsManualTakeActive(), c.active) << c.what;
        /* A release on the serial line is ignored the same way. */
        DeliverSerial(Request(0, ++seq, kSwitch, 0, 0, 3, 0));
        Poll();
        // Under the inhibit the state stays as the grab left it: 0 in the second case and 1 in the
        // third, where the grab came over UDP. Without it the release brings 0.
        EXPECT_EQ(Live_IsManualTakeActive(), c.inhibit ? c.active : 0) << c.what;
        // Lifts the inhibit and releases over UDP, so that the next case starts with the bar free.
        // The answer is ignored, as the bar may already be released.
        Panel_SetKeyInhibit(0);
        Ask(Request(0, ++seq, kSwitch, 0, 0, 3, 0));
        EXPECT_EQ(Live_IsManualTakeActive(), 0) << c.what;
    }
}

TEST_F(TransitionCommandTest, FadeToBlackIsAcknowledgedFirstThenRamps) {
    EXPECT_EQ(Ask(Request(0, 1, kSwitch, 16, 0, 1, 9)),
              Answers{Answer(0, 1, kSwitch, 16, 0, 1, 9)});
    // By the time Ask returns the ramp has run to its end: 256 is full black and 0, at the end of
    // the test, the full picture.
    EXPECT_EQ(fpga_model_peek(FPGA_REG_FTB_LEVEL), 256u);
    // b4 changes its meaning here: it is the output in the request and the fade state in the
    // answer, so output 0 is answered with 1.
    EXPECT_EQ(Ask(Request(0, 2, kSwitch, 17, 0, 5, 6)),
              Answers{Answer(0, 2, kSwitch, 17, 1, 5, 6)});
    EXPECT_EQ(Ask(Request(0, 3, kSwitch, 17, 1, 5, 6)),
              Answers{Answer(0, 3, kSwitch, 17, 0, 5, 6)});
    EXPECT_EQ(Ask(Request(0, 4, kSwitch, 17, 200, 5, 6)),
              Answers{Answer(0, 4, kSwitch, 17, 0, 5, 6)})
        << "an output that does not fade reads 0";
    EXPECT_EQ(Ask(Request(0, 5, kSwitch, 16, 0, 0, 9)),
              Answers{Answer(0, 5, kSwitch, 16, 0, 0, 9)});
    EXPECT_EQ(fpga_model_peek(FPGA_REG_FTB_LEVEL), 0u);
}

TEST_F(TransitionCommandTest, PreviewModeSwitchAppliesAndInDirectModeTakes) {
    // Uses up earlier output so that the count below starts from zero.
    NewOutput();
    EXPECT_EQ(Ask(Request(0, 1, kSwitch, 18, 0, 7, 8)),
              Answers{Answer(0, 1, kSwitch, 18, 0, 7, 8)});
    EXPECT_EQ(U()->previewMode, 0);
    EXPECT_EQ(CountOf(NewOutput(), ">>TakePreviewToProgram>>"), 1u);
    // The mode comes back in b4, in place of the 9 sent.
    EXPECT_EQ(Ask(Request(0, 2, kSwitch, 19, 9, 7, 8)),
              Answers{Answer(0, 2, kSwitch, 19, 0, 7, 8)});
    EXPECT_EQ(Ask(Request(0, 3, kSwitch, 18, 1, 0, 0)),
              Answers{Answer(0, 3, kSwitch, 18, 1, 0, 0)});
    // Covers the read and the switch back to preview mode, neither of which may take.
    EXPECT_EQ(CountOf(NewOutput(), ">>TakePreviewToProgram>>"), 0u);
}

TEST_F(TransitionCommandTest, OutputSourcesQuadViewAndBit24) {
    // The rows share one state, so the reads of outputs 1 and 3, of bit 24 and of the quad view
    // answer what the table has set so far. Output 3 reads 0 instead of the 8 sent.
    struct Case {
        const char *what;
        std::string request, answer;
    } cases[] = {
        {"output 1 on input 2", Request(0, 1, kMisc, 34, 1, 4, 9),
         Answer(0, 1, kMisc, 34, 1, 4, 0)},
        {"output 0 mode 9 is 1", Request(0, 2, kMisc, 34, 0, 9, 9),
         Answer(0, 2, kMisc, 34, 0, 1, 0)},
        {"output 2 keeps its stored byte", Request(0, 3, kMisc, 34, 2, 2, 9),
         Answer(0, 3, kMisc, 34, 2, 1, 0)},
        {"output 7: nothing, b5 as sent", Request(0, 4, kMisc, 34, 7, 3, 9),
         Answer(0, 4, kMisc, 34, 7, 3, 0)},
        {"read output 1", Request(0, 5, kMisc, 35, 1, 0, 9), Answer(0, 5, kMisc, 35, 1, 4, 0)},
        {"read output 3", Request(0, 6, kMisc, 35, 3, 8, 9), Answer(0, 6, kMisc, 35, 3, 0, 0)},
        {"bit 24 on", Request(0, 7, kMisc, 36, 0, 1, 9), Answer(0, 7, kMisc, 36, 0, 1, 0)},
        {"bit 24 read", Request(0, 8, kMisc, 37, 0, 0, 9), Answer(0, 8, kMisc, 37, 0, 1, 0)},
        {"quad view on", Request(0, 9, kMisc, 38, 0, 1, 9), Answer(0, 9, kMisc, 38, 0, 1, 0)},
        {"quad view read", Request(0, 10, kMisc, 39, 0, 0, 9), Answer(0, 10, kMisc, 39, 0, 1, 0)},
    };
    for (const Case &c : cases) EXPECT_EQ(Ask(c.request), Answers{c.answer}) << c.what;
    // The registers are read once after all rows, so they show the sum of the requests, each
    // output in its own bits.
    uint32_t routing = fpga_model_peek(FPGA_REG_OUT_ROUTING);
    EXPECT_EQ(routing & 3, 1u) << "output 0 shows the programme";
    // The request asked for 2 and its answer carried the stored byte 1, so only the register shows
    // that the routing changed.
    EXPECT_EQ((routing >> 4) & 3, 2u) << "output 2's field";
    // The shift binds tighter than the &, so this tests bit 16.
    EXPECT_NE(routing & 1u << 16, 0u) << "output 1's direct path";
    // The request's b5 of 4, input 2, ends up as 1 in bits 16 to 19.
    EXPECT_EQ((fpga_model_peek(FPGA_REG_CROSSPOINT) >> 16) & 15, 1u);
    EXPECT_NE(routing & (1u << 8 | 1u << 24), 0u);
    // Switching the quad view on also has to move the preview's first layer.
    EXPECT_EQ(GetViewSetting()->pvwLayer[0].posY, 540) << "the quad layout";
}
