/*
 * Commands 115 and 116 from a UDP peer: the input record fields and the
 * option byte, the output format, the custom format built from its parts
 * (and refused), and the multiview layout and single view.
 */
#include "tests/control/command_fixture.h"

#include "core/format.h"
#include "core/settings.h"
#include "core/timer.h"
#include "video/multiview.h"
#include "video/pvw_pgm.h"

// Drives the input and output format commands from a UDP peer and compares the answers with the
// settings they change. Requests build on one another: a field or custom part is written, read
// back by a later request, and finally checked in the stored record. Where a format switch
// matters, a loopback listener is drained too, because it hears both the switch report and a copy
// of the answer.
constexpr uint8_t kIn = 115, kOut = 116;

class IoCommandTest : public CommandTest {
  protected:
    // Points into the live settings, so a test can prepare a record before a request and see the
    // result after it.
    VideoFormatRecord *Slot(int s) { return &GetUserSetting()->inputFormat[s]; }
};

TEST_F(IoCommandTest, InputRecordFieldsAreWrittenAndReadBack) {
    // Given a value unlike the 10 of input 0, so that the last row proves slot 9 reports its own
    // record.
    Slot(9)->format = 0;
    // Kept to prove that the h total sent for slot 5 does not land in input 0.
    const uint16_t input0HTotal = Slot(0)->hTotal;
    // Sixteen-bit fields travel low byte first: 0x98, 0x08 is 0x0898, or 2200. In these pairs the
    // even sub writes and the next odd one reads. The slot is b4 & 15, so 0x25 addresses slot 5,
    // yet the answer repeats 0x25 unmasked.
    Converse({
        {"format of input 0", Request(0, 1, kIn, 1, 0, 9, 9), Answer(0, 1, kIn, 1, 0, 10, 0)},
        {"h total of slot 5 (b4 & 15)", Request(0, 2, kIn, 2, 0x25, 0x98, 0x08),
         Answer(0, 2, kIn, 2, 0x25, 0x98, 0x08)},
        {"read it", Request(0, 3, kIn, 3, 5, 1, 1), Answer(0, 3, kIn, 3, 5, 0x98, 0x08)},
        {"v total", Request(0, 4, kIn, 4, 1, 0x65, 0x04), Answer(0, 4, kIn, 4, 1, 0x65, 0x04)},
        {"active width", Request(0, 5, kIn, 6, 1, 0x00, 0x05), Answer(0, 5, kIn, 6, 1, 0, 5)},
        {"active height", Request(0, 6, kIn, 8, 1, 0xD0, 0x02), Answer(0, 6, kIn, 8, 1, 0xD0, 2)},
        {"h start", Request(0, 7, kIn, 10, 1, 0xC0, 0), Answer(0, 7, kIn, 10, 1, 0xC0, 0)},
        {"v start", Request(0, 8, kIn, 12, 1, 0x29, 0), Answer(0, 8, kIn, 12, 1, 0x29, 0)},
        {"read the width", Request(0, 9, kIn, 7, 1), Answer(0, 9, kIn, 7, 1, 0, 5)},
        {"polarities both", Request(0, 10, kIn, 14, 1, 1, 1), Answer(0, 10, kIn, 14, 1, 1, 1)},
        {"b5 3: the whole byte is 5", Request(0, 11, kIn, 14, 2, 3, 1),
         Answer(0, 11, kIn, 14, 2, 1, 0)},
        {"sync widths", Request(0, 12, kIn, 16, 1, 44, 5), Answer(0, 12, kIn, 16, 1, 44, 5)},
        {"read them", Request(0, 13, kIn, 17, 1), Answer(0, 13, kIn, 17, 1, 44, 5)},
        {"host byte 18", Request(0, 14, kIn, 18, 3, 0xAB, 7), Answer(0, 14, kIn, 18, 3, 0xAB, 0)},
        {"host byte 19", Request(0, 15, kIn, 20, 3, 0xCD, 7), Answer(0, 15, kIn, 20, 3, 0xCD, 0)},
        {"read 18", Request(0, 16, kIn, 19, 3), Answer(0, 16, kIn, 19, 3, 0xAB, 0)},
        {"read 19", Request(0, 17, kIn, 21, 3), Answer(0, 17, kIn, 21, 3, 0xCD, 0)},
        {"option byte", Request(0, 18, kIn, 48, 0, 7, 9), Answer(0, 18, kIn, 48, 0, 7, 0)},
        {"read it", Request(0, 19, kIn, 49, 0, 0, 9), Answer(0, 19, kIn, 49, 0, 7, 0)},
        {"echo", Request(0, 20, kIn, 64, 4, 0x33, 9), Answer(0, 20, kIn, 64, 4, 0x33, 0)},
        {"format of slot 9 as stored", Request(0, 21, kIn, 1, 9), Answer(0, 21, kIn, 1, 9, 0, 0)},
    });
    EXPECT_EQ(Slot(5)->hTotal, 2200);
    EXPECT_EQ(Slot(0)->hTotal, input0HTotal) << "not an input";
    EXPECT_EQ(Slot(1)->vTotal, 1125);
    EXPECT_EQ(Slot(1)->width, 1280);
    EXPECT_EQ(Slot(1)->height, 720);
    EXPECT_EQ(Slot(1)->hStart, 192);
    EXPECT_EQ(Slot(1)->vStart, 41);
    // The two polarities are bits 0 and 1, so (1, 1) gives 3.
    EXPECT_EQ(Slot(1)->syncFlags, 3);
    // Here b5 is 3 and b6 is 1, and 3 + 2 * 1 = 5; a bitwise or would have left 3. The answer
    // takes bits 0 and 1 of that 5, hence 1 and 0.
    EXPECT_EQ(Slot(2)->syncFlags, 5);
    EXPECT_EQ(Slot(3)->host[0], 0xAB);
    EXPECT_EQ(Slot(3)->host[1], 0xCD);
    EXPECT_TRUE(Timer_IsArmed(retakePulses)) << "the option byte's re-takes follow";

    // Mostly the neighbours of accepted subs, such as 47 and 50 around 48 and 49, so a range
    // widened by one shows up here.
    for (uint8_t sub : {0, 22, 47, 50, 63, 65, 255})
        EXPECT_EQ(Ask(Request(0, 30, kIn, sub, 1, 2, 3)), Answers{Nak(0, 30, kIn)}) << int(sub);
}

TEST_F(IoCommandTest, TheOutputFormatIsSelectedOnlyWhenItChanges) {
    EXPECT_EQ(Ask(Request(0, 1, kOut, 1, 5, 5, 5)), Answers{Answer(0, 1, kOut, 1, 5, 10, 0)});
    // Discards the copy of the first answer, which would otherwise be mixed with what the next
    // request causes.
    L1001().Drain(0);
    EXPECT_EQ(Ask(Request(0, 2, kOut, 0, 0, 10, 3)), Answers{Answer(0, 2, kOut, 0, 0, 10, 0)});
    /* The listeners hear the answer, and a switch would report 116/1. */
    EXPECT_EQ(L1001().Drain(50), Answers{Notification(116, 0, 0, 10, 0)})
        << "already selected: nothing switched";

    // A marker: a new layout must overwrite the 77 with 0, which shows that the switch laid the
    // windows out again.
    GetViewSetting()->pvwLayer[4].posX = 77;
    EXPECT_EQ(Ask(Request(0, 3, kOut, 0, 0, 2, 3)), Answers{Answer(0, 3, kOut, 0, 0, 2, 0)});
    EXPECT_EQ(GetUserSetting()->output[0].timing.format, 2);
    const LayerSetting &w = GetViewSetting()->pvwLayer[4];
    EXPECT_EQ(w.posX, 0);
    EXPECT_EQ(w.width, 1280) << "laid out for 1280x720";
    EXPECT_EQ(w.height, 720);
    // The order is part of the check: the switch reports itself while the request is handled, and
    // the copy of the answer follows.
    EXPECT_EQ(L1001().Drain(50),
              (Answers{Notification(116, 1, 0, 2, 1), Notification(116, 0, 0, 2, 0)}));
}

// Sub 22 stores width, height and rate as parts 0, 1 and 2, and part 3 builds the format from
// them; sub 23 reads a part. A successful build answers 3, a refused one 255.
TEST_F(IoCommandTest, ACustomFormatIsBuiltFromItsPartsOrRefused) {
    UserSetting *u = GetUserSetting();
    // A part of zero counts as not sent and is filled from the stored format, so width 0 answers
    // 0x0400, which is 1024, and the unsent height reads 0x0300, or 768.
    Converse({
        {"a part never sent reads as stored", Request(0, 1, kOut, 23, 1, 9, 9),
         Answer(0, 1, kOut, 23, 1, 0x00, 0x03)},
        {"width 0 is reloaded at once", Request(0, 2, kOut, 22, 0, 0, 0),
         Answer(0, 2, kOut, 22, 0, 0x00, 0x04)},
        {"width 1280", Request(0, 3, kOut, 22, 0, 0x00, 0x05), Answer(0, 3, kOut, 22, 0, 0, 5)},
        {"height 720", Request(0, 4, kOut, 22, 1, 0xD0, 0x02), Answer(0, 4, kOut, 22, 1, 0xD0, 2)},
        {"rate 50", Request(0, 5, kOut, 22, 2, 50, 0), Answer(0, 5, kOut, 22, 2, 50, 0)},
        {"part 7 changes nothing", Request(0, 6, kOut, 22, 7, 1, 1), Answer(0, 6, kOut, 22, 7)},
        {"built", Request(0, 7, kOut, 22, 3, 9, 9), Answer(0, 7, kOut, 22, 3, 0, 0)},
    });
    EXPECT_EQ(u->output[0].timing.format, 124);
    EXPECT_EQ(Format_GetCustomTiming()->width, 1280);
    EXPECT_EQ(Format_GetCustomTiming()->height, 720);
    EXPECT_EQ(GetViewSetting()->pvwLayer[3].width, 1280) << "laid out for it";
    // The visible pixels alone need 3840 * 2160 * 60, about 498 MHz, far over the limit. A refusal
    // also throws the pending parts away, so the later width of 100 is tried with the stored
    // height 720 and rate 50.
    Converse({
        {"width 3840", Request(0, 8, kOut, 22, 0, 0x00, 0x0F), Answer(0, 8, kOut, 22, 0, 0, 15)},
        {"height 2160", Request(0, 9, kOut, 22, 1, 0x70, 0x08), Answer(0, 9, kOut, 22, 1, 0x70, 8)},
        {"rate 60", Request(0, 10, kOut, 22, 2, 60, 0), Answer(0, 10, kOut, 22, 2, 60, 0)},
        {"over 180 MHz: refused", Request(0, 11, kOut, 22, 3), Answer(0, 11, kOut, 22, 255, 0, 0)},
        {"the parts are the stored ones again", Request(0, 12, kOut, 23, 0),
         Answer(0, 12, kOut, 23, 0, 0, 5)},
        {"width 100", Request(0, 13, kOut, 22, 0, 100, 0), Answer(0, 13, kOut, 22, 0, 100, 0)},
        {"too narrow: refused", Request(0, 14, kOut, 22, 3), Answer(0, 14, kOut, 22, 255, 0, 0)},
        {"rate as stored", Request(0, 15, kOut, 23, 2), Answer(0, 15, kOut, 23, 2, 50, 0)},
    });
    EXPECT_EQ(u->output[0].timing.format, 124);
    EXPECT_EQ(u->customWidth, 1280u) << "a refused build keeps the stored format";
    EXPECT_EQ(u->customHeight, 720u);
    EXPECT_EQ(u->customRate, 50u);
}

// Layout values other than 1 are shown here by 2, which selects layout 0 although the answer
// echoes it. For the single view, b4 is the switch and b5 the source. Source 7 is refused while
// switching on, but switching off ignores the 9 and keeps source 4, as the last read shows.
TEST_F(IoCommandTest, TheMultiviewLayoutAndSingleView) {
    Converse({
        {"layout 1", Request(0, 1, kOut, 101, 0, 1, 7), Answer(0, 1, kOut, 101, 0, 1, 7)},
        {"read", Request(0, 2, kOut, 102, 9), Answer(0, 2, kOut, 102, 9, 1, 0)},
        {"b5 2 is layout 0", Request(0, 3, kOut, 101, 0, 2), Answer(0, 3, kOut, 101, 0, 2)},
        {"read", Request(0, 4, kOut, 102), Answer(0, 4, kOut, 102, 0, 0, 0)},
        {"input 4 alone", Request(0, 5, kOut, 103, 1, 4, 8), Answer(0, 5, kOut, 103, 1, 4, 8)},
        {"read", Request(0, 6, kOut, 104, 9, 9, 9), Answer(0, 6, kOut, 104, 1, 4, 0)},
        {"source 7 has no tile", Request(0, 7, kOut, 103, 1, 7), Nak(0, 7, kOut)},
        {"unchanged", Request(0, 8, kOut, 104), Answer(0, 8, kOut, 104, 1, 4, 0)},
        {"back to the grid", Request(0, 9, kOut, 103, 0, 9), Answer(0, 9, kOut, 103, 0, 9)},
        {"read", Request(0, 10, kOut, 104), Answer(0, 10, kOut, 104, 0, 4, 0)},
    });
    EXPECT_EQ(GetUserSetting()->multiviewLayout, 0);
    // The single view and layout use 101 to 104 and the custom format 22 and 23; this list probes
    // just outside those runs.
    for (uint8_t sub : {2, 21, 24, 100, 105, 255})
        EXPECT_EQ(Ask(Request(0, 20, kOut, sub)), Answers{Nak(0, 20, kOut)}) << int(sub);
}
