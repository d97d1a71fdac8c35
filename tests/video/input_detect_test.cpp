/*
 * Input signal detection on the virtual clock, driven by a scripted
 * receiver per input in place of the HDMI stack's getters: how long lock,
 * loss and format changes take to be applied, the notifications they
 * send, the records they fill, the remembered crop they reset and the
 * hot-plug cycle after a lasting loss. The main loop is run as the device
 * runs it: timers, the detection pass, 5 ms.
 */
#include "core/format.h"
#include "core/fpga.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "hdmi/gsv_board.h"
#include "sim/sim.h"
#include "tests/e2e/frames.h"
#include "tests/support/listeners.h"
#include "tests/support/sim_fixture.h"
#include "video/input_detect.h"
#include "video/windows.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs input detection against receiver values that a test sets by hand, and checks when and how
// the changes are applied. A test writes g_rx, kScripted hands those values to the detection, and
// Run() or RunUntilState() turns the main loop on the virtual clock. After each pass the
// listeners' frames are parsed into g_notices, stamped with the tick at which that pass began, so
// delays can be measured from the moment the test changed g_rx. Since g_rx and g_notices are
// globals, SetUp resets both before it installs the receiver.
struct ScriptedInput {
    uint8_t format = INPUT_NO_SIGNAL;
    uint8_t colorSpace = 0;
    uint16_t hTotal = 0, vTotal = 0, hActive = 0, vActive = 0, refresh = 0;
    uint8_t polarity = 0;
    int hpdToggles = 0;
    std::vector<uint32_t> hpdTicks;
};

ScriptedInput g_rx[INPUT_COUNT];

// b2 to b6 are bytes 2 to 6 of the parsed frame. In a format notice they are 115, 1, the input,
// its format and a last byte that the first-lock test expects to be 0.
struct Notice {
    uint32_t tick;
    uint8_t b2, b3, b4, b5, b6;
};
std::vector<Notice> g_notices;
/* Tick at the start of the current detection pass: a change is applied at
 * that moment, however long the reaction to it then takes. */
uint32_t g_passTick;

/* The notifications both loopback listeners heard since the last look,
 * stamped with the current pass's tick. */
void collectNotices(const LoopbackListeners &l) {
    std::vector<std::string> a = l.l1001->Drain(0), b = l.l1002->Drain(0);
    // Both lists have to match, but the notices are then taken from one of them, so each is stored
    // once and the tests can expect exact counts.
    EXPECT_EQ(a, b) << "every notification goes to both listeners";
    for (const std::string &frame : b) {
        uint8_t v[8];
        ASSERT_TRUE(ParseAnswer(frame, v)) << frame;
        g_notices.push_back({g_passTick, v[2], v[3], v[4], v[5], v[6]});
    }
}

const InputReceiver kScripted = {
    [](uint8_t i) { return g_rx[i].format; },
    [](uint8_t i) { return g_rx[i].colorSpace; },
    [](uint8_t i) { return g_rx[i].hTotal; },
    [](uint8_t i) { return g_rx[i].vTotal; },
    [](uint8_t i) { return g_rx[i].hActive; },
    [](uint8_t i) { return g_rx[i].vActive; },
    [](uint8_t i) { return g_rx[i].refresh; },
    [](uint8_t i) { return g_rx[i].polarity; },
    [](uint8_t i) {
        // The hot-plug entry does nothing but count the call and note its tick, from which the
        // tests tell both how often and how late it came.
        g_rx[i].hpdToggles++;
        g_rx[i].hpdTicks.push_back(Sys_GetTickMs());
    },
};

class InputDetectTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        listeners_.Open();
        if (HasFatalFailure()) return;
        FPGA_Init();
        LoadAllSettings();
        // The scripted inputs outlive a test, so without this a signal locked by one test would
        // still be present in the next.
        for (ScriptedInput &in : g_rx) in = ScriptedInput();
        g_notices.clear();
        Input_SetReceiver(&kScripted);
    }
    void TearDown() override {
        listeners_.Close();
        FPGA_ResetState();
        SimTest::TearDown();
    }
    void Collect() { collectNotices(listeners_); }
    /* What was heard so far is forgotten. */
    void ClearNotices() {
        Collect();
        g_notices.clear();
    }

    /* Main-loop turns for at least ms. */
    void Run(uint32_t ms) {
        uint32_t start = Sys_GetTickMs();
        // The time is checked before a turn, never inside it, so a turn once begun is finished and
        // the run may last longer than ms.
        while (!Sys_IsElapsed(start, ms)) {
            Timer_Poll();
            // Taken after the timers and before the pass. Anything the timers sent in this turn is
            // collected below and gets this tick too.
            g_passTick = Sys_GetTickMs();
            Input_PollDetection();
            Collect();
            Sys_DelayMs(5);
        }
    }
    /* Turns until input i's detection is in `state`; false after max_ms. */
    bool RunUntilState(uint8_t i, uint8_t state, uint32_t max_ms) {
        uint32_t start = Sys_GetTickMs();
        // The state is checked first: if it is already reached, no turn is run and the clock does
        // not move.
        while (Input_GetDetectState(i) != state) {
            if (Sys_IsElapsed(start, max_ms)) return false;
            Timer_Poll();
            g_passTick = Sys_GetTickMs();
            Input_PollDetection();
            Collect();
            Sys_DelayMs(5);
        }
        return true;
    }
    /* Format notices (115/1) of input i since index `from`. */
    std::vector<Notice> FormatNotices(uint8_t i, size_t from = 0) {
        Collect();
        std::vector<Notice> out;
        // `from` counts in g_notices as a whole, not among the notices of this input.
        for (size_t k = from; k < g_notices.size(); k++)
            if (g_notices[k].b2 == 115 && g_notices[k].b3 == 1 && g_notices[k].b4 == i)
                out.push_back(g_notices[k]);
        return out;
    }
    /* The detection states logged for input i, in order. */
    std::vector<int> LoggedStates(uint8_t i) {
        std::vector<int> out;
        // The comma ends the port number in the key, so port 1 cannot match a longer number that
        // begins with 1. The search covers the whole output since the test began.
        std::string text = Output(), key = "HDMI IN port=" + std::to_string(i) + ",";
        for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p + 1)) {
            size_t s = text.find("inputState=", p);
            // "inputState=" is 11 characters long, and stoi stops at the first character that is
            // not a digit.
            out.push_back(std::stoi(text.substr(s + 11)));
        }
        return out;
    }
    void Lock(uint8_t i, uint8_t format, uint8_t colorSpace = 1) {
        g_rx[i].format = format;
        g_rx[i].colorSpace = colorSpace;
    }
    /* Input i locked on format and applied, the notices cleared. */
    void Stable(uint8_t i, uint8_t format) {
        Lock(i, format);
        // State 6 is where the first-lock test sees a lock end. The limit of 10000 ms leaves ample
        // room for the 5000 ms wait of a first lock.
        ASSERT_TRUE(RunUntilState(i, 6, 10000));
        ClearNotices();
    }

    LoopbackListeners listeners_;
};

TEST_F(InputDetectTest, FirstLockWaitsForTheColourSpaceThenReports) {
    Run(100);
    /* Start-up sets every input to "no signal" and says so. */
    for (uint8_t i = 0; i < INPUT_COUNT; i++) {
        ASSERT_EQ(FormatNotices(i).size(), 1u) << int(i);
        EXPECT_EQ(FormatNotices(i)[0].b5, INPUT_NO_SIGNAL);
        EXPECT_EQ(Input_GetFormat(i), INPUT_NO_SIGNAL);
        EXPECT_EQ(Input_GetWidth(i), 0);
    }
    // The start-up notices are dropped so that the count below covers the lock alone.
    ClearNotices();

    Lock(0, 10); /* 1920x1080p60 */
    uint32_t locked = Sys_GetTickMs();
    Run(6000);
    std::vector<Notice> n = FormatNotices(0);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].b5, 10);
    EXPECT_EQ(n[0].b6, 0);
    uint32_t delay = n[0].tick - locked;
    EXPECT_GE(delay, 5000u);
    EXPECT_LE(delay, 5020u) << "the first lock waits 5000 ms for the colour space";
    // The full path from start-up, not just from the lock, as the log is read from its beginning.
    EXPECT_EQ(LoggedStates(0), (std::vector<int>{1, 2, 4, 9, 8, 6}));

    const VideoFormatRecord &r = GetUserSetting()->inputFormat[0];
    EXPECT_EQ(r.format, 10);
    EXPECT_EQ(r.width, 1920);
    EXPECT_EQ(r.height, 1080);
    EXPECT_EQ(r.hTotal, 2200);
    EXPECT_EQ(r.vTotal, 1125);
    // For this format the sync pulse of 44 and the back porch of 148 pixels add up to 192.
    EXPECT_EQ(r.hStart, 192);
    EXPECT_EQ(r.rate, 60);
    EXPECT_EQ(Input_GetFrameRate(0), 60);
    EXPECT_TRUE(FormatNotices(1).empty()) << "other inputs stay quiet";
}

TEST_F(InputDetectTest, LossGoesToNoInputAndCyclesHotPlugOnceAfter5s) {
    Stable(2, 10);
    // The window is made to show input 2 and switched on first, so that the check below can see
    // the loss turn it off.
    LayerSetting *pvw = &Live_GetBus(0).window[0];
    pvw->source = 2;
    pvw->on = 1;

    g_rx[2].format = INPUT_NO_SIGNAL;
    uint32_t lost = Sys_GetTickMs();
    Run(5); /* one pass: state 6 -> 3 */
    Run(5); /* the second: 127 applied */
    ASSERT_EQ(FormatNotices(2).size(), 1u) << "within two passes";
    EXPECT_EQ(FormatNotices(2)[0].b5, INPUT_NO_SIGNAL);
    EXPECT_EQ(Input_GetFormat(2), INPUT_NO_SIGNAL);
    EXPECT_EQ(Input_GetWidth(2), 0);
    EXPECT_EQ(pvw->on, 0) << "a window showing the input is switched off";
    EXPECT_EQ(g_rx[2].hpdToggles, 0);

    // More than two periods of 5 s: a timer that repeated would toggle a second time at about 10 s
    // and fail the count.
    Run(12000);
    ASSERT_EQ(g_rx[2].hpdToggles, 1) << "one hot-plug cycle, not one per 5 s";
    uint32_t after = g_rx[2].hpdTicks[0] - lost;
    EXPECT_GE(after, 5000u);
    EXPECT_LE(after, 5010u);
    for (uint8_t i : {0, 1, 3, 4}) EXPECT_EQ(g_rx[i].hpdToggles, 0) << int(i);
}

TEST_F(InputDetectTest, SignalBackWithin5sCancelsTheHotPlugAndReappliesAfter2s) {
    Stable(1, 10);
    g_rx[1].format = INPUT_NO_SIGNAL;
    Run(1000);
    // Drops the notice of the loss, so that the one counted below is the return of the signal.
    ClearNotices();
    g_rx[1].format = 10;
    uint32_t back = Sys_GetTickMs();
    // The loss was about 1000 ms ago, so its 5 s would end some 4000 ms into this run. Running
    // 8000 ms shows that the timer is really gone.
    Run(8000);
    EXPECT_EQ(g_rx[1].hpdToggles, 0) << "the found signal cancels the hot-plug timer";
    std::vector<Notice> n = FormatNotices(1);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(n[0].b5, 10);
    uint32_t delay = n[0].tick - back;
    EXPECT_GE(delay, 2050u) << "50 ms settling, then 2000 ms: same colour space";
    EXPECT_LE(delay, 2070u);
}

TEST_F(InputDetectTest, ANewColourSpaceWaits5sAgain) {
    Stable(3, 10);
    g_rx[3].format = INPUT_NO_SIGNAL;
    Run(100);
    ClearNotices();
    // Stable() locked with colour space 1, so 2 is a change. The delay becomes 50 + 5000 ms,
    // against 50 + 2000 ms when the colour space stays the same.
    Lock(3, 10, 2);
    uint32_t back = Sys_GetTickMs();
    Run(6000);
    std::vector<Notice> n = FormatNotices(3);
    ASSERT_EQ(n.size(), 1u);
    EXPECT_GE(n[0].tick - back, 5050u);
    EXPECT_LE(n[0].tick - back, 5070u);
}

TEST_F(InputDetectTest, FormatChangeIsConfirmedFor200msAndANewSizeResetsTheCrop) {
    Stable(0, 10);
    InputCropMemory *seen = &GetViewSetting()->inputCrop[0];
    InputPictureRecord *pic = &GetUserSetting()->inputPicture[0];
    EXPECT_EQ(seen->inputWidth, 1920);
    EXPECT_EQ(seen->inputHeight, 1080);

    struct Case {
        const char *name;
        uint8_t format;
        uint16_t width, height;
        // The rows build on each other: each starts from the format the row before left applied,
        // so their order decides which of them brings a new size.
        bool cropReset;
    } cases[] = {
        {"1080p60 to 720p60: a new size", 2, 1280, 720, true},
        {"720p60 to 720p50: the same size", 4, 1280, 720, false},
        {"720p50 to 1080p50", 12, 1920, 1080, true},
    };
    for (const Case &c : cases) {
        // Puts 100 to 103 in the crop before each change, values a reset would not leave, so kept
        // and reset crops can be told apart.
        for (int k = 0; k < 4; k++) pic->crop[k] = uint16_t(100 + k);
        ClearNotices();
        g_rx[0].format = c.format;
        uint32_t seenAt = Sys_GetTickMs();
        Run(400);
        std::vector<Notice> n = FormatNotices(0);
        ASSERT_EQ(n.size(), 1u) << c.name;
        EXPECT_EQ(n[0].b5, c.format) << c.name;
        EXPECT_GE(n[0].tick - seenAt, 200u) << c.name;
        // The 15 ms above the 200 allow for three turns of 5 ms, since a change is noticed and
        // applied only when a pass runs.
        EXPECT_LE(n[0].tick - seenAt, 215u) << c.name;
        EXPECT_EQ(Input_GetFormat(0), c.format) << c.name;
        EXPECT_EQ(Input_GetWidth(0), c.width) << c.name;
        EXPECT_EQ(Input_GetHeight(0), c.height) << c.name;
        EXPECT_EQ(seen->inputWidth, c.width) << c.name;
        EXPECT_EQ(seen->inputHeight, c.height) << c.name;
        if (c.cropReset) {
            EXPECT_EQ(pic->crop[0], 0) << c.name;
            EXPECT_EQ(pic->crop[1], 0) << c.name;
            // The reset crop is 0, 0, 4096, 2160 for 1280x720 and 1920x1080 alike; it does not
            // follow the new input size.
            EXPECT_EQ(pic->crop[2], 4096) << c.name;
            EXPECT_EQ(pic->crop[3], 2160) << c.name;
        } else {
            EXPECT_EQ(pic->crop[2], 102) << c.name << ": the remembered crop stays";
        }
    }
}

TEST_F(InputDetectTest, FormatFlickerShorterThan200msIsNotApplied) {
    Stable(0, 10);
    g_rx[0].format = 2;
    Run(100);
    g_rx[0].format = INPUT_NO_SIGNAL; /* confirming, then lost */
    Run(5);
    g_rx[0].format = 10;
    Run(20);
    // A notice of the loss or of format 10 would be allowed here; what must not appear is format
    // 2, which was present for 100 ms, half the confirming time.
    for (const Notice &n : FormatNotices(0)) EXPECT_NE(n.b5, 2);
}

TEST_F(InputDetectTest, FifthInputTimesOutOnceAfter15s) {
    ASSERT_EQ(GsvInit(), AvOk);
    // Ports count from 0, so port 4 is the one the log calls input 5.
    uint8_t *plug = GsvGetPort(4, GsvSlotHdmiRx)->PlugRxState;
    ASSERT_NE(plug, nullptr);
    *plug = 3;
    // Stops 100 ms short of the 15 s, to show that the time-out does not come early.
    Run(14900);
    EXPECT_EQ(*plug, 3);
    EXPECT_EQ(Output().find("input 5 no input time out"), std::string::npos);
    // Long enough for two further periods of 15 s, so a time-out that repeated would be logged
    // again.
    Run(30000);
    std::string out = Output();
    size_t first = out.find("input 5 no input time out");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find("input 5 no input time out", first + 1), std::string::npos) << "once";
    EXPECT_EQ(*plug, 1) << "the fifth input's plug state machine starts over";
    EXPECT_EQ(Input_GetDetectState(4), 5) << "then the normal no-signal path";
    EXPECT_EQ(Input_GetDetectState(0), 1) << "inputs 1-4 wait for a first signal";
}

TEST_F(InputDetectTest, FifthInputSignalBeforeTheTimeOutIsLoggedWithItsDelay) {
    /* From the fifth input's own start: the first pass draws the labels of
     * the inputs before it. */
    ASSERT_TRUE(RunUntilState(4, 1, 100));
    Run(3000);
    Lock(4, 10);
    Run(5);
    std::string out = Output();
    size_t p = out.find("input 5 has input time=");
    ASSERT_NE(p, std::string::npos);
    // The text searched for is 23 characters long, so the number starts right behind it.
    int ms = std::stoi(out.substr(p + 23));
    EXPECT_GE(ms, 3000);
    EXPECT_LE(ms, 3010);
    // Goes past the 15 s counted from the input's start, and also past the 5 s wait of a first
    // lock, so format 10 is applied by the end.
    Run(15000);
    EXPECT_EQ(Input_GetFormat(4), 10);
    EXPECT_EQ(Output().find("no input time out"), std::string::npos);
}

TEST_F(InputDetectTest, MeasuredTimingFillsTheRecordFromTheReceiver) {
    VideoFormatRecord *r = &GetUserSetting()->inputFormat[1];
    // Filling with 0xEE makes the three outcomes visible: a byte left alone reads 0xEE, a cleared
    // one 0, and a written one the receiver's value.
    memset(r, 0xEE, sizeof *r);
    g_rx[1] = ScriptedInput();
    // Each getter returns a different number, so two fields filled from each other's getter would
    // show.
    g_rx[1].hTotal = 2000;
    g_rx[1].vTotal = 1000;
    g_rx[1].hActive = 1700;
    g_rx[1].vActive = 900;
    g_rx[1].refresh = 57;
    g_rx[1].polarity = 2;
    Input_UpdateFormatRecord(1, INPUT_MEASURED);
    EXPECT_EQ(r->format, INPUT_MEASURED);
    EXPECT_EQ(r->hTotal, 2000);
    EXPECT_EQ(r->vTotal, 1000);
    EXPECT_EQ(r->width, 1700);
    EXPECT_EQ(r->height, 900);
    EXPECT_EQ(r->rate, 57);
    EXPECT_EQ(r->syncFlags, 2);
    EXPECT_EQ(r->hStart, 0) << "starts and sync widths are not measured";
    EXPECT_EQ(r->vSyncWidth, 0);
    EXPECT_EQ(r->host[0], 0);
    EXPECT_EQ(r->host[1], 0xEE) << "the second host byte is kept";
    EXPECT_EQ(r->spare21, 0xEE);

    Input_UpdateFormatRecord(1, INPUT_NO_SIGNAL);
    EXPECT_EQ(r->width, 0);
    EXPECT_EQ(r->hTotal, 0);
    EXPECT_EQ(r->rate, 0);
    EXPECT_EQ(r->host[1], 0xEE);

    /* An interlaced table format stores its frame height: window programming
     * halves it into field lines. */
    uint8_t f = 0;
    while (f < FORMAT_ROWS && !Format_IsInterlaced(f)) f++;
    ASSERT_LT(f, FORMAT_ROWS);
    Input_UpdateFormatRecord(1, f);
    EXPECT_EQ(r->height, Format_GetHeight(f));
    // The record keeps both fields' lines together: 540 lines per field would be stored as 1080.
    EXPECT_EQ(r->height, 2 * Format_GetFieldHeight(f));
    EXPECT_EQ(r->syncFlags, Format_GetSyncFlags(f));
}

TEST_F(InputDetectTest, FormatClassAndInputsOutOfRange) {
    // Finds the first table row the predicate accepts, so the test does not depend on row numbers.
    // 255 stands for none found and is refused in the loop below.
    auto first = [](int (*pred)(uint8_t)) {
        for (uint8_t f = 0; f < FORMAT_ROWS; f++)
            if (pred(f)) return f;
        return uint8_t(255);
    };
    struct Case {
        uint8_t format;
        uint8_t cls;
    } cases[] = {
        {first(Format_IsInterlaced), 1},
        {first(Format_Is3840x2160), 2},
        {first(Format_Is4096x2160), 3},
        {10, 0},
        {INPUT_NO_SIGNAL, 0},
    };
    for (const Case &c : cases) {
        ASSERT_NE(c.format, 255);
        GetUserSetting()->inputFormat[0].format = c.format;
        EXPECT_EQ(getInputFormatClass(0), c.cls) << int(c.format);
    }

    // Index 5 is the first one past the five inputs. Its record is copied so that a setter which
    // let the index through would show as a difference.
    VideoFormatRecord before = GetUserSetting()->inputFormat[5];
    for (uint8_t i : {5, 15, 255}) {
        EXPECT_EQ(Input_GetFormat(i), INPUT_NO_SIGNAL);
        EXPECT_EQ(Input_GetWidth(i), 0);
        EXPECT_EQ(Input_DetectFormat(i), INPUT_NO_SIGNAL);
        Input_SetFormat(i, 10);
        startInputTimer(i);
    }
    EXPECT_EQ(memcmp(&before, &GetUserSetting()->inputFormat[5], sizeof before), 0);
    // No pass is run in this test, so whatever is heard here would have come from the calls above.
    Collect();
    EXPECT_TRUE(g_notices.empty());
}

} // namespace
