/*
 * The audio mixer's power-on set-up in the real mixcore-sim process: the
 * output ports routed to their buses, the channel factors written, the
 * buses silent until the first re-apply, and the three analog codec gains
 * sent to the codec driver with the descriptor closed again.
 */
#include "tests/e2e/e2e_fixture.h"

#include <string>

namespace {

class AudioE2E : public E2ETest {
  protected:
    /* The value of key `key` in a world answer, or "". */
    static std::string Field(const std::string &answer, const std::string &key) {
        size_t p = answer.find(key + "=");
        if (p == std::string::npos) return "";
        p += key.size() + 1;
        return answer.substr(p, answer.find('\n', p) - p);
    }
    unsigned long Reg(unsigned addr) {
        std::string v = Field(sim_.World("fpga rd " + std::to_string(addr)), "value");
        return v.empty() ? 0xDEADBEEFul : std::stoul(v, nullptr, 16);
    }
};

TEST_F(AudioE2E, PowerOnRoutesThePortsAndSetsTheCodecGains) {
    /* Factory presets of audio board 0: 0x00, 0x9F (sent as 0xE0), 0x00. */
    std::string gain = sim_.World("gain");
    EXPECT_EQ(Field(gain, "requests"), "3") << gain;
    EXPECT_EQ(Field(gain, "ch1"), "0x00") << gain;
    EXPECT_EQ(Field(gain, "ch2"), "0xe0") << gain;
    EXPECT_EQ(Field(gain, "ch3"), "0x00") << gain;
    EXPECT_EQ(Field(gain, "open"), "0") << gain;

    /* Ports 1, 3 and 5 take bus 1; the others bus 0 (monitor 0). */
    EXPECT_EQ(Reg(37), 0x441ul);
    for (unsigned b = 0; b < 3; b++) EXPECT_EQ(Reg(((10 + b) << 8) + 38), 0ul) << b;
    EXPECT_EQ(Reg((1 << 8) + 38), 128ul); /* factory volume 50, on */
    EXPECT_EQ(Reg(38), 6ul | 7ul << 8);   /* delay port sources */
    EXPECT_NE(sim_.Log().find("--Audio_SetChannelFactor--output=0x100,Volume=128\r\n"),
              std::string::npos);
}

} // namespace
