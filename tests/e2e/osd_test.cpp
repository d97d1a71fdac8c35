/*
 * The overlays of the real process: after the start every input label and
 * both bus titles are in the FPGA model's overlay memory, read back as the
 * PBM pictures the world socket dumps and compared with the glyphs of
 * their texts.
 */
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/osd_dump.h"

#include <chrono>
#include <thread>

class OsdE2E : public E2ETest {};

TEST_F(OsdE2E, StartShowsEveryInputLabelWithNoInput) {
    WaitStartupNotices();
    struct Label {
        int window;
        OsdPicture want;
    };
    /* The simulated board is main-board version 1: the fifth input is the
     * one-line " WEBCAM" label. */
    const Label labels[] = {
        {1, OsdExpectLabel("HDMI 1", "  NO INPUT")},
        {2, OsdExpectLabel("HDMI 2", "  NO INPUT")},
        {3, OsdExpectLabel("HDMI 3", "  NO INPUT")},
        {4, OsdExpectLabel("HDMI 4", "  NO INPUT")},
        {5, OsdExpectLine(" WEBCAM")},
        {6, OsdExpectLine(" PREVIEW ")},
        {7, OsdExpectLine(" PROGRAM ")},
    };
    for (const Label &l : labels) {
        /* The first detection pass redraws the labels just after it reports. */
        OsdPicture got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!((got = OsdDump(sim_, l.window)) == l.want) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(got == l.want) << "window " << l.window << " shows\n"
                                   << got.Ascii() << "instead of\n"
                                   << l.want.Ascii();
    }
}
