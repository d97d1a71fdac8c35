/*
 * Clock generator requests: one 32-byte write per change, the node opened
 * once and kept, and the messages when it is missing.
 */
#include "core/clock_gen.h"
#include "sim/idt5901_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

class ClockGenTest : public SimTest {
  protected:
    /* The value of "key=" in the answer of the `clock` world noun. */
    std::string ClockField(const std::string &key) {
        std::string a = sim_world_command("clock");
        size_t p = a.find(key + "=");
        if (p == std::string::npos) return "";
        p += key.size() + 1;
        return a.substr(p, a.find('\n', p) - p);
    }
};

TEST_F(ClockGenTest, OneRequestCarriesAllFourClocks) {
    ASSERT_GE(Clock_Open(), 0);
    Clock_SetFrequencies(0, 148500000, 74250000);
    EXPECT_EQ(ClockField("writes"), "1");
    EXPECT_EQ(ClockField("write"),
              std::to_string(sim_tick_ms()) + " 148500000 74250000 200000000 12288000");
    /* Above 32 bits, so a 32-bit field or a byte-order slip shows. */
    Clock_SetFrequencies(7, 0x123456789ull, 1);
    EXPECT_EQ(sim_clock_video_hz(0), 0x123456789ull);
    EXPECT_EQ(sim_clock_video_hz(1), 1u);
}

TEST_F(ClockGenTest, NodeIsOpenedOnceAcrossPowerOns) {
    int fd = Clock_Open();
    ASSERT_GE(fd, 0);
    for (int i = 0; i < 5; i++) EXPECT_EQ(Clock_Open(), fd);
    EXPECT_EQ(ClockField("opens"), "1");
    Clock_ResetState();
    EXPECT_EQ(ClockField("opens"), "0") << "the handle is closed, not dropped";
}

TEST_F(ClockGenTest, MissingNodeGivesMessagesOnly) {
    Clock_SetFrequencies(0, 148500000, 148500000);
    EXPECT_NE(Output().find("write failed,null device"), std::string::npos);

    sim_fault_arm("idt", "open", 1);
    EXPECT_EQ(Clock_Open(), -1);
    EXPECT_NE(Output().find("can't open idt device"), std::string::npos);
    Clock_SetFrequencies(0, 148500000, 148500000);
    EXPECT_EQ(ClockField("writes"), "0");

    EXPECT_GE(Clock_Open(), 0) << "the next power-on tries again";
    sim_fault_arm("idt", "write", 1);
    Clock_SetFrequencies(0, 148500000, 148500000);
    EXPECT_NE(Output().find("write failed\r\n"), std::string::npos);
    EXPECT_EQ(ClockField("writes"), "0");
}
