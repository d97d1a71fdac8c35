/*
 * The overlays of the real process: after the start every input label and
 * both bus titles are in the FPGA model's overlay memory, read back as the
 * PBM pictures the world socket dumps and compared with the glyphs of
 * their texts.
 */
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/osd_picture.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

/* The window's last bitmap through "fpga osd <w> pbm"; empty on failure. */
OsdPicture Dump(const SimProcess &sim, int window) {
    const std::string answer = sim.World("fpga osd " + std::to_string(window) + " pbm /osd" +
                                         std::to_string(window) + ".pbm");
    const size_t at = answer.find("file=");
    if (at == std::string::npos) return OsdPicture();
    const std::string path = answer.substr(at + 5, answer.find('\n', at) - at - 5);
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return OsdFromPbm(content.str());
}

} // namespace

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
        while (!((got = Dump(sim_, l.window)) == l.want) &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(got == l.want) << "window " << l.window << " shows\n"
                                   << got.Ascii() << "instead of\n"
                                   << l.want.Ascii();
    }
}
