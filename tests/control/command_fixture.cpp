/*
 * The command fixture; see command_fixture.h.
 */
#include "tests/control/command_fixture.h"

#include "control/answers.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "video/engine_hooks.h"

static uint16_t inputWidth(uint8_t) {
    return 1920;
}
static uint16_t inputHeight(uint8_t) {
    return 1080;
}
static uint8_t inputFormat(uint8_t) {
    return 10;
}

void CommandTest::SetUp() {
    ControlTest::SetUp();
    if (IsSkipped()) return;
    /* The link is open already: the rest of the FPGA's start-up. */
    FPGA_PollVersion(20);
    FPGA_ResetPulse();
    LoadAllSettings();
    EngineHooks hooks{};
    hooks.Input_GetWidth = inputWidth;
    hooks.Input_GetHeight = inputHeight;
    hooks.Input_GetFormat = inputFormat;
    hooks.notifyLocal = notifyLocal;
    EngineHooks_Install(&hooks);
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
