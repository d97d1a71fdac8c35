/*
 * Views, output format and input records end to end: a UDP peer saves a
 * view, edits the preview and recalls the view; selects an output format
 * and reads the windows laid out for it; writes an input's record and
 * reads it back; finds the stored views at power-on and keeps the
 * programme as view 30; sends a fill colour to the FPGA.
 */
#include "tests/e2e/e2e_fixture.h"

#include <cstring>
#include <sys/stat.h>

namespace {

constexpr uint8_t kIn = 115, kOut = 116, kWindow = 117, kSys = 104;

} // namespace

class ViewsE2E : public PeerE2ETest {
  protected:
    /* A 16-bit value set or read by `sub` of window 0 (b5 low, b6 high). */
    std::string Window0(uint8_t seq, uint8_t sub, uint16_t value = 0) {
        return AskAndWait(Request(0, seq, kWindow, sub, 0, uint8_t(value), uint8_t(value >> 8)));
    }
    std::string WindowValue(uint8_t seq, uint8_t sub, uint16_t value) {
        return Answer(0, seq, kWindow, sub, 0, uint8_t(value), uint8_t(value >> 8));
    }
    /* Input 0 given a 1920x1080 picture by its record, as the host may. */
    void GiveInputZeroAPicture() {
        EXPECT_EQ(AskAndWait(Request(0, 1, kIn, 6, 0, 0x80, 0x07)),
                  Answer(0, 1, kIn, 6, 0, 0x80, 0x07));
        EXPECT_EQ(AskAndWait(Request(0, 2, kIn, 8, 0, 0x38, 0x04)),
                  Answer(0, 2, kIn, 8, 0, 0x38, 0x04));
    }
};

TEST_F(ViewsE2E, ASavedViewIsRecalledWithItsWindowsAndCrops) {
    GiveInputZeroAPicture();
    EXPECT_EQ(AskAndWait(Request(0, 3, kWindow, 30, 0, 16)), Answer(0, 3, kWindow, 30, 0, 16));
    EXPECT_EQ(AskAndWait(Request(0, 4, kWindow, 2, 0, 0, 0)), Answer(0, 4, kWindow, 2, 0, 0, 0));
    struct Field {
        uint8_t set;
        uint16_t saved, edited;
    } fields[] = {
        {8, 1600, 1920}, /* crop width first, so the x that follows fits */
        {10, 900, 1080}, {4, 100, 0}, {6, 50, 0}, {12, 200, 0}, /* output x */
    };
    uint8_t seq = 10;
    for (const Field &f : fields) {
        EXPECT_EQ(Window0(seq, f.set, f.saved), WindowValue(seq, f.set, f.saved));
        seq++;
    }
    EXPECT_EQ(AskAndWait(Request(0, 20, kSys, 26, 1, 5)), Answer(0, 20, kSys, 26, 1, 5));
    struct stat st;
    EXPECT_EQ(stat((sim_.root() + "/usr/sddata/view5.sav").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 816);
    EXPECT_EQ(AskAndWait(Request(0, 21, kSys, 27, 1, 5)), Answer(0, 21, kSys, 27, 1, 5, 0));

    for (const Field &f : fields) Window0(seq++, f.set, f.edited);
    EXPECT_EQ(Window0(seq, 5), WindowValue(seq, 5, 0)) << "edited";
    seq++;

    EXPECT_EQ(AskAndWait(Request(0, 40, kSys, 36, 5)), Answer(0, 40, kSys, 36, 5));
    for (const Field &f : fields) {
        const uint8_t read = uint8_t(f.set + 1);
        EXPECT_EQ(Window0(seq, read), WindowValue(seq, read, f.saved)) << int(f.set);
        seq++;
    }
    EXPECT_EQ(AskAndWait(Request(0, 60, kWindow, 29, 0)), Answer(0, 60, kWindow, 29, 0, 1, 0))
        << "shown, on input 0's picture";
    EXPECT_EQ(AskAndWait(Request(0, 61, kSys, 25)), Answer(0, 61, kSys, 25, 5, 0, 0));
}

TEST_F(ViewsE2E, AnOutputFormatChangeRelaysTheWindowsAndIsReported) {
    EXPECT_EQ(AskAndWait(Request(0, 1, kWindow, 30, 0, 16)), Answer(0, 1, kWindow, 30, 0, 16));
    ASSERT_TRUE(Peer().Send(Request(0, 2, kOut, 0, 0, 2)));
    EXPECT_EQ(Peer().Recv(5000), Answer(0, 2, kOut, 0, 0, 2, 0));
    for (UdpPeer *l : {&L1001(), &L1002()}) {
        bool reported = false;
        for (std::string n = l->Recv(1000); !n.empty() && !reported; n = l->Recv(1000))
            reported = n == Notification(kOut, 1, 0, 2, 1);
        EXPECT_TRUE(reported) << "116/1 with format 2";
    }
    EXPECT_EQ(Window0(3, 17), WindowValue(3, 17, 1280));
    EXPECT_EQ(Window0(4, 19), WindowValue(4, 19, 720));
    EXPECT_EQ(AskAndWait(Request(0, 5, kOut, 1)), Answer(0, 5, kOut, 1, 0, 2, 0));
}

TEST_F(ViewsE2E, AnInputsRecordAnswersBack) {
    GiveInputZeroAPicture();
    EXPECT_EQ(AskAndWait(Request(0, 3, kIn, 7, 0)), Answer(0, 3, kIn, 7, 0, 0x80, 0x07));
    EXPECT_EQ(AskAndWait(Request(0, 4, kIn, 9, 0)), Answer(0, 4, kIn, 9, 0, 0x38, 0x04));
    EXPECT_EQ(AskAndWait(Request(0, 5, kIn, 14, 0, 1, 0)), Answer(0, 5, kIn, 14, 0, 1, 0));
    EXPECT_EQ(AskAndWait(Request(0, 6, kIn, 15, 0)), Answer(0, 6, kIn, 15, 0, 1, 0));
    EXPECT_EQ(AskAndWait(Request(0, 7, kIn, 1, 0)), Answer(0, 7, kIn, 1, 0, 127, 0))
        << "the format stays detection's";
}

/* A view file laid out before the start: 816 bytes of `fill`, the marker
 * at 812. */
static std::string StoredView(char fill = '\0') {
    std::string v(816, fill);
    const uint32_t marker = 0x12345678u;
    memcpy(&v[812], &marker, sizeof marker);
    return v;
}

class StoredViewsE2E : public ViewsE2E {
  protected:
    StoredViewsE2E() {
        options_.files.push_back({"/usr/sddata/view7.sav", StoredView()});
        /* Every field at its largest: sources, modes and sizes no window has. */
        options_.files.push_back({"/usr/sddata/view9.sav", StoredView('\xff')});
    }
};

TEST_F(StoredViewsE2E, PowerOnFindsTheStoredViewsAndTheSnapshotJoinsThem) {
    EXPECT_EQ(AskAndWait(Request(0, 1, kSys, 27, 1, 7)), Answer(0, 1, kSys, 27, 1, 7, 0));
    EXPECT_EQ(AskAndWait(Request(0, 2, kSys, 27, 1, 8)), Answer(0, 2, kSys, 27, 1, 8, 1));
    EXPECT_EQ(AskAndWait(Request(0, 3, kSys, 27, 255, 0)), Answer(0, 3, kSys, 27, 255, 0, 0x80));
    EXPECT_EQ(AskAndWait(Request(0, 8, kSys, 27, 255, 1)), Answer(0, 8, kSys, 27, 255, 1, 0x02));

    /* The programme as view 30 (group 3, bit 6), then loaded back. */
    EXPECT_EQ(AskAndWait(Request(0, 4, kSys, 37, 1)), Answer(0, 4, kSys, 37, 1));
    struct stat st;
    EXPECT_EQ(stat((sim_.root() + "/usr/sddata/view30.sav").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 816);
    EXPECT_EQ(AskAndWait(Request(0, 5, kSys, 27, 1, 30)), Answer(0, 5, kSys, 27, 1, 30, 0));
    EXPECT_EQ(AskAndWait(Request(0, 6, kSys, 27, 255, 3)), Answer(0, 6, kSys, 27, 255, 3, 0x40));
    EXPECT_EQ(AskAndWait(Request(0, 7, kSys, 37, 0)), Answer(0, 7, kSys, 37, 0));
}

TEST_F(ViewsE2E, TheFillColourOfTheOutputNamedLastReachesTheFpga) {
    constexpr uint8_t kColor = 125;
    constexpr unsigned kFillColorReg = 0x07E;
    /* Output 1 named (mode off), given a colour, then switched to it. */
    EXPECT_EQ(AskAndWait(Request(0, 1, kColor, 1, 1)), Answer(0, 1, kColor, 1, 1, 0, 0));
    EXPECT_EQ(AskAndWait(Request(0, 2, kColor, 2, 10, 20, 30)),
              Answer(0, 2, kColor, 2, 10, 20, 30));
    EXPECT_EQ(FpgaReg(kFillColorReg), 10u << 22 | 20u << 12 | 30u << 2);
    EXPECT_EQ(AskAndWait(Request(0, 3, kColor, 0, 1, 2)), Answer(0, 3, kColor, 0, 1, 2));
    EXPECT_EQ(AskAndWait(Request(0, 4, kColor, 1, 1)), Answer(0, 4, kColor, 1, 1, 2, 0));
    EXPECT_EQ(AskAndWait(Request(0, 5, kColor, 3)), Answer(0, 5, kColor, 3, 10, 20, 30));
    /* Output 0 named again: its own colour, none yet. */
    EXPECT_EQ(AskAndWait(Request(0, 6, kColor, 1, 0)), Answer(0, 6, kColor, 1, 0, 0, 0));
    EXPECT_EQ(AskAndWait(Request(0, 7, kColor, 3)), Answer(0, 7, kColor, 3, 0, 0, 0));
}

TEST_F(StoredViewsE2E, AViewOfOutOfRangeValuesIsRecalledAndTakenWithoutHarm) {
    /* Direct mode: the recall is applied and taken to the programme. */
    EXPECT_EQ(AskAndWait(Request(0, 9, 120, 2, 0)), Answer(0, 9, 120, 2, 0));
    EXPECT_EQ(AskAndWait(Request(0, 1, kSys, 36, 9), 10000), Answer(0, 1, kSys, 36, 9));
    EXPECT_EQ(AskAndWait(Request(0, 2, kSys, 25)), Answer(0, 2, kSys, 25, 9, 0, 0));
    EXPECT_EQ(AskAndWait(Request(0, 3, kSys, 37, 1)), Answer(0, 3, kSys, 37, 1));
    EXPECT_EQ(AskAndWait(Request(0, 4, kSys, 37, 0)), Answer(0, 4, kSys, 37, 0));
    EXPECT_EQ(AskAndWait(Request(0, 5, kSys, 36, 7), 10000), Answer(0, 5, kSys, 36, 7));
    EXPECT_TRUE(sim_.Running());
}
