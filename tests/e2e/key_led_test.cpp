/*
 * The key LEDs end to end: mixcore-sim with the board's panel-controller
 * model on serial port 0, which keeps the LED table it is sent; requests
 * from a UDP peer change the state or the LEDs, and the model's table,
 * read through the world socket, shows what reached the panel.
 */
#include "tests/e2e/e2e_fixture.h"

#include <chrono>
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
        ASSERT_TRUE(sim_.WaitLog("updateLayerKeyLed", 3000)) << "the first LED refresh";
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
