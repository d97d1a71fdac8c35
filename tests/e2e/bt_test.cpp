/*
 * The Bluetooth module and the audio command on the real mixcore-sim
 * process, with the module model on the board's ttyS5 pty: a fresh board
 * restores the module as it takes its defaults; a power-on sends the
 * module its sequence in order, with the status read 3000 ms after; a
 * volume set over UDP reaches the FPGA's bus gain register.
 */
#include "tests/e2e/e2e_fixture.h"

#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct ModuleLine {
    unsigned long tick;
    std::string text;
};

class BtE2E : public E2ETest {
  protected:
    static std::string Field(const std::string &answer, const std::string &key) {
        std::string a = "\n" + answer;
        size_t p = a.find("\n" + key + "=");
        if (p == std::string::npos) return "";
        p += key.size() + 2;
        return a.substr(p, a.find('\n', p) - p);
    }
    std::vector<ModuleLine> Lines() {
        std::istringstream in(sim_.World("bt rx"));
        std::vector<ModuleLine> lines;
        for (std::string l; std::getline(in, l);) {
            if (l.compare(0, 5, "line=") != 0) continue;
            size_t sp = l.find(' ');
            lines.push_back({std::stoul(l.substr(5, sp - 5)), l.substr(sp + 1)});
        }
        return lines;
    }
    static std::vector<std::string> Texts(const std::vector<ModuleLine> &lines) {
        std::vector<std::string> t;
        for (const ModuleLine &l : lines) t.push_back(l.text);
        return t;
    }
    /* Waits until the module got `text`; the lines so far. */
    std::vector<ModuleLine> WaitLine(const std::string &text, int timeout_ms) {
        std::vector<ModuleLine> lines;
        for (int waited = 0; waited <= timeout_ms; waited += 50) {
            lines = Lines();
            for (const ModuleLine &l : lines) {
                if (l.text == text) return lines;
            }
            usleep(50000);
        }
        return lines;
    }
    void WorldOk(const std::string &line) {
        std::string a = sim_.World(line);
        ASSERT_NE(a.find("ok"), std::string::npos) << line << ": " << a;
    }
};

using Texts_ = std::vector<std::string>;

TEST_F(BtE2E, AFreshBoardRestoresTheModuleAndPowerOnNamesIt) {
    /* No settings file: the defaults end with the module's restore, before
     * the power-on's own sequence. */
    std::vector<ModuleLine> lines = WaitLine("AT+BTEN=1\\r\\n", 5000);
    Texts_ texts = Texts(lines);
    ASSERT_GE(texts.size(), 5u) << sim_.World("bt rx");
    EXPECT_EQ(Texts_(texts.begin(), texts.begin() + 5),
              (Texts_{"AT+RESTORE\\r\\n", "AT+I2SCFG\\r\\n", "AT+I2SCFG=65\\r\\n",
                      "AT+REBOOT\\r\\n", "AT+NAME=vexa-orlo-,1\\r\\n"}));
    EXPECT_EQ(texts.back(), "AT+BTEN=1\\r\\n");
    std::string show = sim_.World("bt show");
    EXPECT_EQ(Field(show, "name"), "vexa-orlo") << show;
    EXPECT_EQ(Field(show, "i2s"), "65") << show;
    EXPECT_EQ(Field(show, "enable"), "1") << show;
}

TEST_F(BtE2E, PowerOnSendsTheModuleItsSequenceInOrder) {
    WaitLine("AT+BTEN=1\\r\\n", 5000);
    /* A module that lost its I2S configuration and its name. */
    WorldOk("bt set i2s 0");
    WorldOk("bt set name OTHER");
    WorldOk("bt set a2dp 2");
    WorldOk("bt rx clear");

    UdpPeer host;
    ASSERT_TRUE(host.Send(Request(0, 1, 0x68, 16, 0)));
    EXPECT_EQ(host.Recv(3000), Answer(0, 1, 0x68, 16, 0, 0, 0));
    ASSERT_TRUE(host.Send(Request(0, 2, 0x68, 16, 1)));
    EXPECT_EQ(host.Recv(5000), Answer(0, 2, 0x68, 16, 1, 0, 0));

    std::vector<ModuleLine> lines = WaitLine("AT+STAT\\r\\n", 6000);
    /* After the reboot the module is silent: the name query is sent twice
     * and unanswered, and the module is renamed. */
    EXPECT_EQ(Texts(lines), (Texts_{"AT+I2SCFG\\r\\n", "AT+I2SCFG=65\\r\\n", "AT+REBOOT\\r\\n",
                                    "AT+NAME\\r\\n", "AT+NAME\\r\\n", "AT+NAME=vexa-orlo,0\\r\\n",
                                    "AT+BTEN=1\\r\\n", "AT+STAT\\r\\n"}));
    ASSERT_EQ(lines.size(), 8u);
    /* The ticks are the module's receipts: a line may reach it a few ms
     * after mixcore wrote it. */
    EXPECT_GE(lines[7].tick - lines[6].tick, 2950ul) << "the status read waits 3000 ms";
    EXPECT_EQ(Field(sim_.World("bt show"), "name"), "vexa-orlo");

    /* The status reply's fifth value is the A2DP state a host reads. */
    ASSERT_TRUE(host.Send(Request(0, 3, 129, 70)));
    EXPECT_EQ(host.Recv(3000), Answer(0, 3, 129, 70, 0, 2, 0));
}

TEST_F(BtE2E, AVolumeSetOverUdpReachesTheBusGainRegister) {
    UdpPeer host;
    ASSERT_TRUE(host.ok());
    /* Bus 1 (index 10) at 75: 128 + 128 * 25 / 50 = 192. */
    ASSERT_TRUE(host.Send(Request(0, 1, 129, 14, 10, 75, 0)));
    EXPECT_EQ(host.Recv(3000), Answer(0, 1, 129, 14, 10, 75, 0));
    std::string reg = sim_.World("fpga rd " + std::to_string((11 << 8) + 38));
    EXPECT_EQ(std::stoul(Field(reg, "value"), nullptr, 16), 192ul) << reg;
    /* Reads back; a volume above 100 is taken as 100 (256 on the register). */
    ASSERT_TRUE(host.Send(Request(0, 2, 129, 15, 10)));
    EXPECT_EQ(host.Recv(3000), Answer(0, 2, 129, 15, 10, 75, 0));
    ASSERT_TRUE(host.Send(Request(0, 3, 129, 14, 10, 0x2C, 1)));
    EXPECT_EQ(host.Recv(3000), Answer(0, 3, 129, 14, 10, 100, 0));
    reg = sim_.World("fpga rd " + std::to_string((11 << 8) + 38));
    EXPECT_EQ(std::stoul(Field(reg, "value"), nullptr, 16), 256ul) << reg;
}

} // namespace
