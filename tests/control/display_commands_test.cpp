/*
 * Commands 121, 125 and 134 from a UDP peer: the labels' custom titles
 * (each label its own switch, labels without a record refused), the frame
 * lines, the fill colour of the current output, HDMI or DVI per output.
 */
#include "tests/control/command_fixture.h"

#include "core/settings.h"
#include "video/multiview.h"
#include "video/osd_labels.h"

// Scripts conversations between a UDP peer and the command handler: a row gives a description, a
// request and the expected answer. Rows run in order on shared settings, so later rows read back
// what earlier ones wrote, and the order matters. After a conversation the tests look into the
// stored settings, which shows that a value was kept and not merely echoed.
constexpr uint8_t kTitle = 121, kColor = 125, kHdmi = 134;

class DisplayCommandTest : public CommandTest {};

// Sub 32 writes a title switch and 33 reads it, with the label counted from zero in b4, so input 3
// is label 2. A write of 7 comes back as 1. Labels 0 to 19 have records, hence 19 is accepted and
// 20 is refused.
TEST_F(DisplayCommandTest, EachLabelSwitchesAndReadsItsOwnTitle) {
    Converse({
        {"input 3: any non-zero is on", Request(0, 1, kTitle, 32, 2, 7, 9),
         Answer(0, 1, kTitle, 32, 2, 1, 0)},
        {"the fifth input", Request(0, 2, kTitle, 32, 4, 1), Answer(0, 2, kTitle, 32, 4, 1, 0)},
        {"input 1 is still off", Request(0, 3, kTitle, 33, 0), Answer(0, 3, kTitle, 33, 0, 0, 0)},
        {"the fifth input reads its own", Request(0, 4, kTitle, 33, 4),
         Answer(0, 4, kTitle, 33, 4, 1, 0)},
        {"the programme title", Request(0, 5, kTitle, 32, 6, 1), Answer(0, 5, kTitle, 32, 6, 1, 0)},
        {"the preview title is off", Request(0, 6, kTitle, 33, 5),
         Answer(0, 6, kTitle, 33, 5, 0, 0)},
        {"the last record", Request(0, 7, kTitle, 32, 19, 1), Answer(0, 7, kTitle, 32, 19, 1, 0)},
        {"label 20 has no record", Request(0, 8, kTitle, 32, 20, 1), Nak(0, 8, kTitle)},
        {"nor 255", Request(0, 9, kTitle, 33, 255), Nak(0, 9, kTitle)},
        {"frame lines on", Request(0, 10, kTitle, 34, 0, 1, 5), Answer(0, 10, kTitle, 34, 0, 1, 5)},
        {"read", Request(0, 11, kTitle, 35, 8, 8, 8), Answer(0, 11, kTitle, 35, 8, 1, 0)},
        {"sub 36", Request(0, 12, kTitle, 36), Nak(0, 12, kTitle)},
        {"sub 31", Request(0, 13, kTitle, 31), Nak(0, 13, kTitle)},
    });
    const UserSetting *u = GetUserSetting();
    EXPECT_EQ(u->titles[2].customOn, 1);
    EXPECT_EQ(u->titles[0].customOn, 0);
    EXPECT_EQ(u->titles[19].customOn, 1);
    EXPECT_EQ(Multiview_GetFrameLinesOn(), 1);
}

// Sub 2 carries a colour but no output number; the target is the output that sub 0 or sub 1 named
// last, even when sub 1 just read the mode.
TEST_F(DisplayCommandTest, TheFillColourGoesToTheOutputNamedLast) {
    UserSetting *u = GetUserSetting();
    // The expected mode of output 1 is taken from the settings while this table is built, before
    // the first request is handled.
    Converse({
        {"output 1's mode makes it current", Request(0, 1, kColor, 1, 1, 9, 9),
         Answer(0, 1, kColor, 1, 1, u->outColorMode[1], 0)},
        {"red 255", Request(0, 2, kColor, 2, 255, 0, 0), Answer(0, 2, kColor, 2, 255, 0, 0)},
        {"read", Request(0, 3, kColor, 3, 9, 9, 9), Answer(0, 3, kColor, 3, 255, 0, 0)},
        {"output 0 solid", Request(0, 4, kColor, 0, 0, 2, 7), Answer(0, 4, kColor, 0, 0, 2, 7)},
        {"blue 9", Request(0, 5, kColor, 2, 0, 0, 9), Answer(0, 5, kColor, 2, 0, 0, 9)},
        {"its mode", Request(0, 6, kColor, 1, 0), Answer(0, 6, kColor, 1, 0, 2, 0)},
        {"sub 4", Request(0, 7, kColor, 4), Nak(0, 7, kColor)},
    });
    // Red sits in the low byte and blue in bits 16 to 23, so (0, 0, 9) is stored as 9 << 16.
    EXPECT_EQ(u->outColor[1], 255u);
    EXPECT_EQ(u->outColor[0], 9u << 16);
    EXPECT_EQ(u->outColorMode[0], 2);
}

// An out-of-range write is echoed but dropped, while an out-of-range read falls back to output 0.
// Had the write of 0 to output 2 fallen back as well, the read after it would give 0 instead of 1.
TEST_F(DisplayCommandTest, HdmiOrDviPerOutput) {
    Converse({
        {"output 1 to DVI", Request(0, 1, kHdmi, 10, 1, 0, 3), Answer(0, 1, kHdmi, 10, 1, 0, 3)},
        {"read", Request(0, 2, kHdmi, 11, 1, 9, 9), Answer(0, 2, kHdmi, 11, 1, 0, 0)},
        {"output 0 is still HDMI", Request(0, 3, kHdmi, 11, 0), Answer(0, 3, kHdmi, 11, 0, 1, 0)},
        {"output 2 is ignored", Request(0, 4, kHdmi, 10, 2, 0), Answer(0, 4, kHdmi, 10, 2, 0)},
        {"and reads output 0", Request(0, 5, kHdmi, 11, 5), Answer(0, 5, kHdmi, 11, 5, 1, 0)},
        {"sub 12", Request(0, 6, kHdmi, 12), Nak(0, 6, kHdmi)},
    });
    EXPECT_EQ(GetUserSetting()->outputPort[1].hdmiMode, 0);
}
