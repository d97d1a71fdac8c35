/*
 * HDMI inputs of the real mixcore-sim process: a source plugged through
 * the world socket gets the composed EDID, locks, and its format reaches
 * the loopback listeners (115/1), the input's record and its multiview
 * label; an unplug reports "no input" again; five sources at once are each
 * reported with their own format.
 */
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/osd_dump.h"
#include "tests/support/input_edid.h"

#include <chrono>
#include <set>
#include <thread>
#include <vector>

class HdmiInputE2E : public E2ETest {
  protected:
    /* Waits (up to timeout_ms) for `want` among the listener's frames. */
    static bool Heard(UdpPeer &l, const std::string &want, int timeout_ms) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < until) {
            if (l.Recv(200) == want) return true;
        }
        return false;
    }
    /* The input's label shows `format` (window i + 1), within timeout_ms. */
    bool LabelShows(int input, const std::string &format, int timeout_ms) {
        OsdPicture want = OsdExpectLabel("HDMI " + std::to_string(input + 1), format);
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (std::chrono::steady_clock::now() < until) {
            if (OsdDump(sim_, input + 1) == want) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
};

TEST_F(HdmiInputE2E, A1080p60SourceOnInput2IsReportedAndReadsTheComposedEdid) {
    WaitStartupNotices();
    std::string a = sim_.World("source 2 plug 10");
    ASSERT_NE(a.find("ok"), std::string::npos) << a;

    /* Lock, then the detection's settling time of a first lock. */
    for (UdpPeer *l : {&L1001(), &L1002()})
        EXPECT_TRUE(Heard(*l, Notification(115, 1, 2, 10, 0), 12000)) << "115/1 for input 2";
    std::string log = sim_.Log();
    for (const char *line : {"Port[2][0]: PlugRxPullDownHpd", "Rx 1 Generated Edid Start",
                             "Port[2][0]: PlugRxStable", "Resolution:1920x1080x60"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_TRUE(LabelShows(2, "1920x1080x60", 3000));

    std::string edid = sim_.World("edid 2");
    EXPECT_NE(edid.find("enabled=1\n"), std::string::npos) << edid;
    EXPECT_NE(edid.find("bytes=256\n"), std::string::npos) << edid;
    EXPECT_EQ(WorldEdidBytes(edid),
              std::vector<uint8_t>(kInputEdid, kInputEdid + sizeof kInputEdid))
        << edid;
    EXPECT_NE(sim_.World("edid 0").find("enabled=1\n"), std::string::npos)
        << "an input without a source presents its EDID too";

    /* Unplugged: "no input" again, on the listeners and the label. */
    a = sim_.World("source 2 unplug");
    ASSERT_NE(a.find("ok"), std::string::npos) << a;
    for (UdpPeer *l : {&L1001(), &L1002()})
        EXPECT_TRUE(Heard(*l, Notification(115, 1, 2, 127, 0), 6000)) << "115/1 no input";
    EXPECT_TRUE(LabelShows(2, "  NO INPUT", 3000));
}

TEST_F(HdmiInputE2E, FiveSourcesAreEachReportedWithTheirOwnFormat) {
    WaitStartupNotices();
    /* 1080p60, 720p60, 1080p50, 1080i60, 1024x768 at 60 Hz. */
    const uint8_t formats[5] = {10, 2, 12, 38, 29};
    for (int i = 0; i < 5; i++) {
        std::string a =
            sim_.World("source " + std::to_string(i) + " plug " + std::to_string(formats[i]));
        ASSERT_NE(a.find("ok"), std::string::npos) << a;
    }
    std::set<std::string> want;
    for (uint8_t i = 0; i < 5; i++) want.insert(Notification(115, 1, i, formats[i], 0));
    std::set<std::string> heard;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (heard.size() < want.size() && std::chrono::steady_clock::now() < until) {
        std::string n = L1001().Recv(200);
        if (want.count(n)) heard.insert(n);
    }
    EXPECT_EQ(heard, want);
    EXPECT_EQ(sim_.LogCount("PlugRxStable"), 5u) << "each input became stable once";
}
