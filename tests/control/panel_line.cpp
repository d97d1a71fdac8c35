/*
 * The panel test fixtures; see panel_line.h.
 */
#include "tests/control/panel_line.h"

#include "app/startup.h"
#include "board/board.h"
#include "control/panel_link.h"
#include "core/fpga.h"
#include "core/serial.h"
#include "core/settings.h"
#include "core/sys.h"
#include "sim/sim.h"

#include <fcntl.h>

namespace {

int g_fd = -1;

void lineSend(const uint8_t *bytes, int len) {
    if (g_fd >= 0) board_write(g_fd, bytes, size_t(len));
}

void receivePump() {
    if (g_fd < 0) return;
    uint8_t block[4096];
    ssize_t n;
    while ((n = board_read(g_fd, block, sizeof block)) > 0) uartDeliverBlock(0, block, int(n));
}

} // namespace

/* Key actions and faders program the FPGA and change the settings. A
 * fresh board's LED record is reset at load, which tells the panel so
 * before any line is attached; the link starts the tests unused. */
static void boardUp() {
    FPGA_Init();
    LoadAllSettings();
    Panel_ResetState();
}

void AttachPanelLine() {
    static bool s_pump = false;
    if (!s_pump) sim_register_pump(receivePump);
    s_pump = true;
    g_fd = board_open("/dev/ttyS8", O_RDWR | O_NOCTTY);
    ASSERT_GE(g_fd, 0);
    Panel_GetLink(0)->send = lineSend;
}

void DetachPanelLine() {
    if (g_fd >= 0) board_close(g_fd);
    g_fd = -1;
}

std::string PanelWorld(const std::string &line) {
    std::string a = sim_world_command(line);
    size_t last = a.size() < 2 ? 0 : a.rfind('\n', a.size() - 2) + 1; /* npos + 1 is 0 */
    EXPECT_EQ(a.compare(last, 2, "ok"), 0) << line << ": " << a;
    return a;
}

void PanelTest::SetUp() {
    SimTest::SetUp();
    boardUp();
    AttachPanelLine();
}

void PanelTest::TearDown() {
    DetachPanelLine();
    SimTest::TearDown();
}

void PanelTest::Turns(int n) {
    for (int i = 0; i < n; i++) Sys_MainLoopTurn();
}

uint64_t PanelTest::NowMs() {
    return sim_now_us() / 1000;
}

void PanelControlTest::SetUp() {
    ControlTest::SetUp();
    if (HasFatalFailure()) return;
    LoadAllSettings(); /* the control fixture has brought the FPGA link up */
    AttachPanelLine();
}

void PanelControlTest::TearDown() {
    DetachPanelLine();
    ControlTest::TearDown();
}

std::vector<std::string> PanelControlTest::Ask(const std::string &request) {
    Deliver(peer_, request);
    Poll();
    return peer_.Drain(0);
}
