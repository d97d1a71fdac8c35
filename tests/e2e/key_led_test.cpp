/*
 * The key LEDs end to end: mixcore-sim with the board's panel-controller
 * model on serial port 0, which keeps the LED table it is sent; requests
 * from a UDP peer change the state or the LEDs, and the model's table,
 * read through the world socket, shows what reached the panel. Then the
 * test itself on the line as the controller: the frames and payloads it
 * receives for the LED start, its own key presses (time, fade, audio
 * follows video, temporary view, layer) and a peer's plane switch.
 */
#include "tests/e2e/e2e_fixture.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

namespace {

struct Led {
    int state = -1, r = -1, g = -1, b = -1;
    bool operator==(const Led &o) const {
        return state == o.state && r == o.r && g == o.g && b == o.b;
    }
};

std::ostream &operator<<(std::ostream &os, const Led &l) {
    return os << "(" << l.state << " " << l.r << " " << l.g << " " << l.b << ")";
}

} // namespace

class KeyLedE2E : public PeerE2ETest {
  protected:
    KeyLedE2E() { options_.own_serial = false; } /* the board's model plays the panel */

    void SetUp() override {
        PeerE2ETest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(sim_.WaitLog("updateLayerKeyLed", 10000)) << "the first LED refresh";
    }

    /* The model's LED table: "led=<i> <state> <r> <g> <b> <form>" lines. */
    std::vector<Led> Leds(int *brightness = nullptr) {
        std::vector<Led> leds(83);
        std::istringstream in(sim_.World("panel leds"));
        std::string line;
        while (std::getline(in, line)) {
            if (brightness && line.rfind("brightness=", 0) == 0)
                *brightness = std::stoi(line.substr(11));
            if (line.rfind("led=", 0) != 0) continue;
            std::istringstream f(line.substr(4));
            int i;
            Led l;
            if (f >> i >> l.state >> l.r >> l.g >> l.b && i >= 0 && i < 83) leds[size_t(i)] = l;
        }
        return leds;
    }

    /* Waits until LED i of the model shows `want`; its last value. */
    Led WaitLed(int i, Led want, int timeout_ms = 3000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        Led now;
        do {
            now = Leds()[size_t(i)];
            if (now == want) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < until);
        return now;
    }
};

TEST_F(KeyLedE2E, APreviewSourceChangeLightsItsKey) {
    /* Main board 1: preview source keys 105..109 are LEDs 51..55. Window A
     * alone on the preview and selected: its source's key is blue; the
     * other inputs, without a signal, are dark. */
    const Led blue{1, 0, 0, 255}, dark{1, 0, 0, 0};
    EXPECT_EQ(AskAndWait(Request(0, 1, 117, 26, 0, 0)), Answer(0, 1, 117, 26, 0, 0));
    EXPECT_EQ(AskAndWait(Request(0, 2, 117, 2, 0, 3)), Answer(0, 2, 117, 2, 0, 3));
    EXPECT_EQ(WaitLed(54, blue), blue) << "key 108, input 3";
    std::vector<Led> leds = Leds();
    for (int led : {51, 52, 53, 55}) EXPECT_EQ(leds[size_t(led)], dark) << "LED " << led;

    EXPECT_EQ(AskAndWait(Request(0, 3, 117, 2, 0, 1)), Answer(0, 3, 117, 2, 0, 1));
    EXPECT_EQ(WaitLed(52, blue), blue) << "key 106, input 1";
    EXPECT_EQ(Leds()[54], dark) << "the old source's key goes dark";
}

TEST_F(KeyLedE2E, AFactoryLedResetRestoresTheFactoryColours) {
    /* Keys 126..135 are LEDs 73..82; key 114 is LED 60. */
    EXPECT_EQ(AskAndWait(Request(0, 1, 36, 130, 1, 2, 3)), Answer(0, 1, 36, 130, 1, 2, 3));
    EXPECT_EQ(AskAndWait(Request(0, 2, 38, 1, 40)), Answer(0, 2, 38, 1, 40));
    EXPECT_EQ(WaitLed(77, Led{1, 1, 2, 3}), (Led{1, 1, 2, 3}));
    int brightness = 0;
    Leds(&brightness);
    EXPECT_EQ(brightness, 40);

    EXPECT_EQ(AskAndWait(Request(0, 3, 41, 0)), Answer(0, 3, 41, 0));
    const Led factory77{1, 216, 60, 200};
    EXPECT_EQ(WaitLed(77, factory77), factory77) << "key 130";
    std::vector<Led> leds = Leds(&brightness);
    EXPECT_EQ(brightness, 100);
    EXPECT_EQ(leds[73], (Led{1, 255, 0, 255})) << "key 126: palette magenta";
    EXPECT_EQ(leds[76], (Led{1, 255, 255, 0})) << "key 129: palette yellow";
    EXPECT_EQ(leds[82], (Led{1, 2, 230, 255})) << "key 135";
    EXPECT_EQ(leds[60], (Led{0, 255, 0, 0})) << "key 114: red and dark";
    EXPECT_TRUE(sim_.WaitLog("keyLedInit finish!!", 100));
}

/* The test plays the panel controller on the line itself: it reads every
 * frame mixcore sends there (with the payload after a bulk frame),
 * answers each as the controller does, and sends key events. */
class KeyLedLineE2E : public PeerE2ETest {
  protected:
    struct Frame {
        uint8_t b[8];
        std::vector<uint8_t> payload;
        /* "cmd b3 b4 b5 b6", the command in hex, the rest decimal. */
        std::string Text() const {
            char t[40];
            snprintf(t, sizeof t, "%x %d %d %d %d", b[2], b[3], b[4], b[5], b[6]);
            return t;
        }
    };

    /* Reads the line for `ms`; the frames that came, each answered. */
    std::vector<Frame> Pump(int ms) {
        pending_ += sim_.SerialRead(1 << 16, ms);
        std::vector<Frame> out;
        for (;;) {
            size_t at = pending_.find("<T");
            if (at == std::string::npos || pending_.size() - at < 19) break;
            Frame f;
            unsigned v[8];
            if (sscanf(pending_.c_str() + at, "<T%2x%2x%2x%2x%2x%2x%2x%2x>", &v[0], &v[1], &v[2],
                       &v[3], &v[4], &v[5], &v[6], &v[7]) != 8) {
                pending_.erase(0, at + 2);
                continue;
            }
            for (int i = 0; i < 8; i++) f.b[i] = uint8_t(v[i]);
            size_t len = f.b[2] == 0xF0 ? size_t(f.b[5] | f.b[6] << 8) : 0;
            if (pending_.size() - at < 19 + len) break; /* the payload is still coming */
            f.payload.assign(pending_.begin() + long(at + 19),
                             pending_.begin() + long(at + 19 + len));
            pending_.erase(0, at + 19 + len);
            EXPECT_TRUE(
                sim_.SerialWrite(Answer(0, f.b[1], f.b[2], f.b[3], f.b[4], f.b[5], f.b[6])));
            last_seq_ = f.b[1];
            out.push_back(std::move(f));
        }
        return out;
    }

    /* A short press of a raw key, as the controller reports it; the frames
     * that follow its action. */
    std::vector<Frame> Press(uint8_t raw) {
        size_t from = sim_.LogSize();
        EXPECT_TRUE(sim_.SerialWrite(Answer(0, last_seq_, 0x22, 1, raw, 1, 0)));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_TRUE(sim_.SerialWrite(Answer(0, last_seq_, 0x22, 1, raw, 2, 0)));
        EXPECT_TRUE(sim_.WaitLog("shortpress=1,longpress=0", 2000, from)) << "raw key " << int(raw);
        return Pump(400); /* longer than a refresh period: its frames come too */
    }

    /* The first frame of this text, or null. The refresh may send its
     * ranges between the frames an action sends. */
    static const Frame *Find(const std::vector<Frame> &frames, const std::string &text,
                             size_t from = 0) {
        for (size_t i = from; i < frames.size(); i++)
            if (frames[i].Text() == text) return &frames[i];
        return nullptr;
    }
    static size_t IndexOf(const std::vector<Frame> &frames, const std::string &text) {
        const Frame *f = Find(frames, text);
        return f ? size_t(f - frames.data()) : frames.size();
    }

    /* The payload's last byte is the sum of the others. */
    static bool SumOk(const std::vector<uint8_t> &p) {
        if (p.empty()) return false;
        uint8_t s = 0;
        for (size_t i = 0; i + 1 < p.size(); i++) s = uint8_t(s + p[i]);
        return s == p.back();
    }

    std::string pending_;
    uint8_t last_seq_ = 0;
};

TEST_F(KeyLedLineE2E, TheLedStartThenKeysLightTheirLedsOnTheLine) {
    ASSERT_TRUE(sim_.WaitLog("updateLayerKeyLed", 10000)) << "the first LED refresh";
    /* The LED start: the whole table of 83 LEDs (L = 4 * 83 + 2), then
     * 0x22 sub 0. */
    std::vector<Frame> start = Pump(300);
    const size_t all = IndexOf(start, "f0 36 255 78 1");
    ASSERT_LT(all, start.size()) << "the whole table";
    ASSERT_EQ(start[all].payload.size(), 334u);
    EXPECT_TRUE(SumOk(start[all].payload));
    EXPECT_EQ(start[all].payload[0], 100) << "factory brightness";
    EXPECT_EQ(start[all].payload[1 + 4 * 60], 0) << "key 114 (LED 60) dark";
    EXPECT_EQ(std::vector<uint8_t>(start[all].payload.begin() + 1 + 4 * 73,
                                   start[all].payload.begin() + 1 + 4 * 74),
              (std::vector<uint8_t>{1, 255, 0, 255}))
        << "key 126 (LED 73) magenta";
    ASSERT_LT(all + 1, start.size());
    EXPECT_EQ(start[all + 1].Text(), "22 0 0 0 0");

    /* Time key 500 ms (logical 115, LED 61): one range of LEDs 61..64,
     * the first white, the rest black. */
    std::vector<Frame> sent = Press(61);
    const Frame *time = Find(sent, "f0 37 0 20 0");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(time->payload.begin() + 1, time->payload.end() - 1),
              (std::vector<uint8_t>{61, 64, 1, 255, 255, 255, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
    EXPECT_TRUE(SumOk(time->payload));

    /* Single LEDs at once: fade to black of output 1 (LED 49) red and
     * back; audio follows video of channel 0 (LED 1) white. */
    EXPECT_NE(Find(Press(49), "24 49 255 0 0"), nullptr) << "fade on";
    EXPECT_NE(Find(Press(49), "24 49 0 0 0"), nullptr) << "fade off";
    EXPECT_NE(Find(Press(1), "24 1 255 255 255"), nullptr) << "audio follows video";

    /* The temporary-view key (logical 113, LED 59): green once it has
     * cleared the preview, black once it has brought it back. */
    EXPECT_NE(Find(Press(59), "24 59 0 255 0"), nullptr) << "preview cleared";
    EXPECT_NE(Find(Press(59), "24 59 0 0 0"), nullptr) << "preview recalled";

    /* A plane switched by a peer: the preview logo key (LED 57) busy while
     * it changes, with the second state command. */
    EXPECT_EQ(AskAndWait(Request(0, 1, 146, 50, 0, 1)), Answer(0, 1, 146, 50, 0, 1));
    sent = Pump(200);
    const size_t busy = IndexOf(sent, "28 3 57 3 0");
    ASSERT_LT(busy, sent.size());
    EXPECT_NE(Find(sent, "28 3 57 1 0", busy + 1), nullptr) << "lit again after the change";

    /* Layer key A (logical 83): the layer keys (LEDs 29, 30) go as one
     * range at once. */
    sent = Press(29);
    const Frame *layer = Find(sent, "f0 37 0 12 0");
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->payload.size(), 12u);
    EXPECT_EQ(layer->payload[1], 29);
    EXPECT_EQ(layer->payload[2], 30);
    EXPECT_TRUE(SumOk(layer->payload));
}
