/*
 * The command fixture; see command_fixture.h.
 */
#include "tests/control/command_fixture.h"

#include "core/fpga.h"
#include "core/settings.h"

void CommandTest::SetUp() {
    ControlTest::SetUp();
    if (HasFatalFailure()) return;
    /* The link is open already: the rest of the FPGA's start-up. */
    FPGA_PollVersion(20);
    FPGA_ResetPulse();
    LoadAllSettings();
    for (VideoFormatRecord &in : GetUserSetting()->inputFormat) {
        in.format = 10; /* 1920x1080 at 60 Hz */
        in.width = 1920;
        in.height = 1080;
    }
    ASSERT_TRUE(peer_.ok());
}

std::vector<std::string> CommandTest::Ask(const std::string &request) {
    Deliver(peer_, request);
    Poll();
    return peer_.Drain(0); /* sent before the poll returned */
}

std::string CommandTest::AskOne(const std::string &request) {
    std::vector<std::string> a = Ask(request);
    return a.size() == 1 ? a[0] : std::string();
}

void CommandTest::Converse(const std::vector<Exchange> &steps) {
    for (const Exchange &s : steps) {
        const std::vector<std::string> want =
            s.answer.empty() ? std::vector<std::string>{} : std::vector<std::string>{s.answer};
        EXPECT_EQ(Ask(s.request), want) << s.what;
    }
}
