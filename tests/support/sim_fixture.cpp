/*
 * The unit-test fixture; see sim_fixture.h.
 */
#include "tests/support/sim_fixture.h"

#include "app/power_on.h"
#include "audio/audio_mix.h"
#include "audio/bt_audio.h"
#include "control/channels.h"
#include "control/cmd_input_output.h"
#include "control/key_led_refresh.h"
#include "control/panel_input.h"
#include "control/panel_link.h"
#include "control/update_command.h"
#include "control/serial_rx.h"
#include "core/autosave.h"
#include "core/clock_gen.h"
#include "core/counter_state.h"
#include "core/fan.h"
#include "core/loop_wake.h"
#include "core/file.h"
#include "core/serial.h"
#include "core/settings.h"
#include "core/flash.h"
#include "core/fpga.h"
#include "core/key_led.h"
#include "core/network.h"
#include "core/service_thread.h"
#include "core/sys.h"
#include "core/timer.h"
#include "core/user_defaults.h"
#include "core/update.h"
#include "hdmi/gsv_board.h"
#include "sim/sim.h"
#include "core/format.h"
#include "video/caption.h"
#include "video/input_detect.h"
#include "video/multiview.h"
#include "video/osd_labels.h"
#include "video/layout.h"
#include "video/media.h"
#include "video/output_format.h"
#include "video/fade_to_black.h"
#include "video/keys.h"
#include "video/output_source.h"
#include "video/tbar.h"
#include "video/views.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

/* mixcore prints to standard output, which the fixture captures; gtest's
 * own failure lines go there too and would vanish with it. This listener
 * repeats every failure on standard error. */
class FailuresToStderr : public ::testing::EmptyTestEventListener {
    void OnTestPartResult(const ::testing::TestPartResult &r) override {
        // gtest also reports successes and skips through this call; only failures are repeated.
        if (!r.failed()) return;
        fprintf(stderr, "%s:%d: Failure\n%s\n", r.file_name() ? r.file_name() : "?",
                r.line_number(), r.message());
    }
};

// Its static instance adds the listener before main runs. gtest's listener list takes ownership of
// the object, so nothing here deletes it.
struct InstallListener {
    InstallListener() {
        ::testing::UnitTest::GetInstance()->listeners().Append(new FailuresToStderr);
    }
} s_install;

} // namespace

// Runs both before and after each test, so it has to work on modules that a test never touched as
// well as on ones it left half-way through something.
void ResetMixcoreState() {
    ServiceThread_Stop(); /* before anything it might touch is reset */
    Timer_Reset();
    Sys_ResetState();
    File_ResetState();
    Settings_ResetState();
    Format_ResetState();
    FPGA_ResetState();
    GsvResetState();
    Media_ResetProcessState();
    Keys_ResetState();
    Tbar_ResetState();
    FadeToBlack_ResetState();
    OutputSource_ResetState();
    Layout_ResetState();
    Control_ResetState();
    LoopWake_ResetState();
    Clock_ResetState();
    Fan_ResetState();
    AutoSave_ResetState();
    Counter_ResetState();
    Net_ResetState();
    Output_ResetState();
    OutputCommand_ResetState();
    Audio_ResetState();
    Audio_BtResetState();
    SetDefaultAudioHook(nullptr); /* the tests of the restore install it */
    Panel_ResetState();
    Panel_ResetInput();
    KeyLed_ResetState();
    KeyLedRefresh_ResetState();
    Input_ResetState();
    Multiview_ResetState();
    Views_ResetState();
    OSD_ResetState();
    Caption_ResetState();
    Update_ResetState();
    Update_ResetCommandState();
    Flash_ResetState();
    UART_ResetState();
    /* Port 0's blocks reach their consumers as on a started device. */
    SerialRx_Install();
}

HangGuard::HangGuard(unsigned seconds) {
    // The default action of SIGALRM ends the process; a handler left installed by earlier code
    // would let the hang go on.
    signal(SIGALRM, SIG_DFL);
    // A process has a single alarm: an inner guard replaces the outer one's time, and its
    // destructor cancels the alarm for both, so guards do not nest.
    alarm(seconds);
}

HangGuard::~HangGuard() {
    alarm(0);
}

void PowerOnWithoutServiceThread() {
    Sys_PowerOn();
    ServiceThread_Stop();
}

void SimTest::SetUp() {
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const char *tmp = getenv("TMPDIR");
    // For example /tmp/mixcore-test-4711-Suite.Name; the process id keeps test binaries that run
    // side by side out of each other's directories.
    root_ = std::string(tmp ? tmp : "/tmp") + "/mixcore-test-" + std::to_string(getpid()) + "-" +
            info->test_suite_name() + "." + info->name();
    // Slashes stay and any other character outside letters, digits, '-', '.' and '_' becomes '_',
    // in the TMPDIR part too. TearDown relies on this when it puts the path between single quotes
    // in a shell command: a quote in it would end the argument early.
    for (char &c : root_) {
        if (c == '/' && &c != &root_[0]) continue;
        if (c != '/' && !isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_')
            c = '_';
    }
    sim_start_test(root_.c_str());
    ResetMixcoreState();
    // Text still buffered from before the test must reach the real standard output now, or it
    // would land in this test's capture.
    fflush(stdout);
    ::testing::internal::CaptureStdout();
    capturing_ = true;
}

void SimTest::TearDown() {
    // gtest allows fetching the captured text only while a capture is running, which is what
    // capturing_ records. Fetching also ends the capture and restores standard output.
    if (capturing_) accumulated_ += ::testing::internal::GetCapturedStdout();
    capturing_ = false;
    // The whole log is shown only for a failed test, and on standard error beside the failure
    // lines.
    if (HasFailure()) fprintf(stderr, "--- mixcore printed:\n%s---\n", accumulated_.c_str());
    ResetMixcoreState(); /* closes what the test left open, so no descriptor outlives it */
    std::string cmd = "rm -rf '" + root_ + "'";
    if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", root_.c_str());
}

// A failed read and an empty file both give "", so a test cannot tell them apart by this.
std::string SimTest::ReadBoardFile(const char *path) {
    std::string s;
    return sim_file_read(path, &s) ? s : std::string();
}

// Splits each line at its first '=' and skips lines without one: "a=1\nb=x=2\nnote" gives a -> "1"
// and b -> "x=2". A repeated key keeps its last value, and a last line without a newline still
// counts.
std::map<std::string, std::string> WorldKeys(const std::string &answer) {
    std::map<std::string, std::string> m;
    for (size_t at = 0; at < answer.size();) {
        size_t nl = answer.find('\n', at);
        std::string line = answer.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        size_t eq = line.find('=');
        if (eq != std::string::npos) m[line.substr(0, eq)] = line.substr(eq + 1);
        at = nl == std::string::npos ? answer.size() : nl + 1;
    }
    return m;
}

// gtest hands out captured text only by ending the capture, so each call adds that piece to
// accumulated_ and starts a new capture. The result therefore begins at the start of the test
// every time; a test that wants only new lines has to remember how far it has read.
std::string SimTest::Output() {
    fflush(stdout);
    std::string out = ::testing::internal::GetCapturedStdout();
    ::testing::internal::CaptureStdout();
    accumulated_ += out;
    return accumulated_;
}
