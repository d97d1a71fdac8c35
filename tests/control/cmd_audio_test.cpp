/*
 * Command 129: every mixer sub-command's effect and answer (the bytes it
 * names, the others as requested), the refused sub-commands, the copy of
 * the live audio block into the stored view image after every request,
 * and the Bluetooth sub-commands with what they send to the module.
 */
#include "tests/control/command_fixture.h"

#include "audio/audio.h"
#include "audio/bt_audio.h"
#include "audio/bt_module.h"
#include "control/panel_fader.h"
#include "core/fpga_regs.h"
#include "core/serial.h"
#include "core/settings.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "sim/fpga_model.h"
#include "sim/sim.h"

#include <cstring>
#include <functional>
#include <sstream>

constexpr uint8_t kAudio = 129;

class AudioCommandTest : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        SetMainBoardVersion(0);
    }
    static uint32_t Reg(uint16_t addr) { return fpga_model_peek(addr); }
    static uint32_t UnitReg(int unit, uint8_t reg) {
        return Reg(FPGA_AudioUnitReg(uint8_t(unit), reg));
    }
    /* The AT lines the module model got since the last call. */
    static std::vector<std::string> ModuleLines() {
        std::istringstream in(sim_world_command("bt rx clear"));
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            // Only lines that start with "line=" are kept, and each loses everything up to and
            // including its first space. A line without a space stays whole, because npos + 1
            // wraps to 0.
            if (l.compare(0, 5, "line=") == 0) lines.push_back(l.substr(l.find(' ') + 1));
        }
        return lines;
    }
};

using Lines = std::vector<std::string>;

TEST_F(AudioCommandTest, MixerSubCommandsSetAndAnswer) {
    // Loaded before the table runs, so that its last row, sub 80 with b4 3, has 0x12 and 0x34 to
    // answer.
    fpga_model_set_meter(3, 0x12, 0x34);
    AudioBlock *a = Audio_Block();
    UserSetting *u = GetUserSetting();
    // The rows run in order on one set of settings, so a read row depends on the set row before it
    // and moving rows changes the expected answers. Two-byte values travel low byte first: 14/2
    // sends 0x2C + 256 * 1 = 300, which is held to 100, gives a gain of 128 + 128 * 50 / 50 = 256
    // and is read back by 15/2. In the same way 18/0 sends 500 and is held to 340, answered as
    // 0x54 and 1.
    struct Case {
        uint8_t sub, b4, b5, b6;
        uint8_t a4, a5, a6; /* the answer's b4..b6 */
        // A look at the stored setting or the FPGA register behind the answer. It runs straight
        // after its own request, before a later row can change the value; nullptr leaves it empty,
        // which the loop tests before the call.
        std::function<bool()> holds;
    } cases[] = {
        /* bus 1 at 75: 128 + 128 * 25 / 50 */
        {14, 10, 75, 0, 10, 75, 0, [] { return UnitReg(11, FPGA_AUDIO_GAIN) == 192; }},
        {14, 2, 0x2C, 1, 2, 100, 0, [] { return UnitReg(3, FPGA_AUDIO_GAIN) == 256; }},
        {15, 2, 9, 9, 2, 100, 0, nullptr},
        {4, 1, 0, 9, 1, 0, 9, [] { return UnitReg(2, FPGA_AUDIO_GAIN) == 0; }},
        {5, 12, 7, 7, 12, 0, 7, nullptr},
        {8, 1, 1, 3, 1, 1, 3, [=] { return a->channel[1].follow == 1; }},
        {9, 7, 0, 0, 7, 0, 0, nullptr},
        {10, 2, 5, 6, 2, 5, 6, [=] { return u->MonitorSelect == 2; }},
        {11, 9, 5, 6, 2, 5, 6, nullptr},
        {12, 0, 0x55, 1, 0, 0x55, 1, [=] { return a->bus[0].mixMask == 0x155; }},
        {13, 3, 0, 0, 3, 0x55, 1, nullptr}, /* bus 3 reads bus 0 */
        {16, 0, 0xFF, 4, 0, 63, 4,
         [=] {
             // Of the 0xFF sent only the low six bits are kept, which is 63. Two units are read
             // because their enables differ even with all six bits set.
             return u->audioChannelsOn == 63 && UnitReg(1, FPGA_AUDIO_ENABLE) == 1 &&
                    UnitReg(5, FPGA_AUDIO_ENABLE) == 0;
         }},
        {17, 0, 0, 0, 0, 63, 0, nullptr},
        {18, 0, 0xF4, 1, 0, 0x54, 1, [=] { return a->channel[0].delayMs == 340; }},
        {19, 1, 9, 9, 1, 0, 0, nullptr},
        {20, 2, 7, 9, 2, 7, 0, [=] { return u->audioBusHost[2] == 7; }},
        {20, 3, 7, 9, 3, 0, 0, [=] { return u->spare1971 == 0; }},
        {21, 200, 0, 0, 200, 0, 0, nullptr},
        {22, 1, 33, 9, 1, 33, 0, [=] { return a->channel[10].volume == 33; }},
        {22, 7, 33, 9, 7, 0, 0, nullptr},
        {23, 1, 0, 0, 1, 33, 0, nullptr},
        {24, 0, 5, 5, 0, 5, 0, nullptr},
        {25, 0, 6, 6, 0, 6, 0, nullptr},
        {42, 0, 0, 0, 0, 0, 0, [=] { return (a->bus[0].mixMask & 0xF) == 0; }},
        {43, 1, 9, 9, 1, 1, 9, nullptr},
        {44, 1, 20, 0, 1, 20, 0, [] { return Reg((8 << 8) + 42) == (153u << 16 | 960); }},
        {45, 1, 0, 0, 1, 20, 0, nullptr},
        {46, 0, 8, 0, 0, 8, 0, [] { return (Reg(38) & 0xFF) == 8; }},
        {47, 5, 0, 0, 5, 255, 0, nullptr},
        {48, 6, 9, 0, 6, 0, 0, nullptr}, /* a preset above 4 is 0 */
        {49, 7, 0, 0, 7, 1, 0, nullptr},
        {50, 6, 141, 0, 6, 141, 0, nullptr},
        {51, 8, 0, 0, 8, 0, 0, nullptr},
        {52, 0, 2, 0, 0, 1, 0, nullptr}, /* any non-zero shift is 1 */
        {53, 0, 0, 0, 0, 1, 0, nullptr},
        {80, 3, 0, 0, 3, 0x12, 0x34, nullptr},
    };
    uint8_t seq = 0;
    for (const Case &c : cases) {
        seq++;
        // Comparing with a list of one also fails on a missing or a second answer, and the new seq
        // ties the answer to this request.
        EXPECT_EQ(Ask(Request(0, seq, kAudio, c.sub, c.b4, c.b5, c.b6)),
                  Answers{Answer(0, seq, kAudio, c.sub, c.a4, c.a5, c.a6)})
            << "sub " << int(c.sub) << " b4 " << int(c.b4);
        if (c.holds) {
            EXPECT_TRUE(c.holds()) << "sub " << int(c.sub) << " b4 " << int(c.b4);
        }
    }
}

TEST_F(AudioCommandTest, UnlistedSubCommandsAreRefused) {
    uint8_t seq = 0;
    // Values from the gaps between the accepted sub-commands and from both ends of the byte; 79
    // and 81 enclose sub 80, which is taken.
    for (uint8_t sub : {0, 3, 6, 7, 26, 33, 41, 54, 63, 72, 79, 81, 255}) {
        seq++;
        EXPECT_EQ(AskOne(Request(0, seq, kAudio, sub, 1, 2, 3)), Nak(0, seq, kAudio)) << int(sub);
    }
}

TEST_F(AudioCommandTest, EveryRequestCopiesTheLiveAudioIntoTheStoredView) {
    /* A byte no sub-command sets marks the live block before each request;
     * the stored view image must hold it afterwards, refusals included. */
    AudioBlock *live = Audio_Block();
    const AudioBlock *stored = &GetUserSetting()->userView.audio;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int sub = 0; sub < 256; sub++) {
        // The value is new in each round, 1000 to 1255, so the copy left by the round before
        // cannot pass for this one.
        live->channel[11].delayMs = 1000u + uint32_t(sub);
        ASSERT_NE(memcmp(live, stored, sizeof *live), 0);
        // The answer is dropped: it differs between accepted and refused sub-commands, and only
        // the copy matters here.
        Ask(Request(0, uint8_t(sub), kAudio, uint8_t(sub), 0, 0, 0));
        EXPECT_EQ(memcmp(live, stored, sizeof *live), 0) << "sub " << sub;
    }
}

TEST_F(AudioCommandTest, BluetoothSubCommandsAnswerAndDriveTheModule) {
    UARTInit(BT_UART_PORT);
    sim_world_command("bt set reboot-ms 0");
    // Drops whatever the module got so far, so that the next call returns the lines of the first
    // request alone.
    ModuleLines();
    // Time moves in 1 ms steps with a timer poll after each, so a timer that falls due within the
    // span is served during it.
    auto run = [](uint32_t ms) {
        for (uint32_t t = 0; t < ms; t++) {
            Sys_DelayMs(1);
            Timer_Poll();
        }
    };

    /* A disable answers first; the module is switched off 2000 ms later. */
    EXPECT_EQ(Ask(Request(0, 1, kAudio, 64, 0, 0, 7)), Answers{Answer(0, 1, kAudio, 64, 0, 0, 7)});
    EXPECT_EQ(ModuleLines(), Lines{"AT+DSCA\\r\\n"});
    // The state already reads 0 while AT+BTEN=0 is still waiting for its 2000 ms.
    EXPECT_EQ(AskOne(Request(0, 2, kAudio, 65, 3, 3, 3)), Answer(0, 2, kAudio, 65, 3, 0, 0));
    run(2000);
    EXPECT_EQ(ModuleLines(), Lines{"AT+BTEN=0\\r\\n"});
    EXPECT_EQ(AskOne(Request(0, 3, kAudio, 64, 0, 1, 0)), Answer(0, 3, kAudio, 64, 0, 1, 0));
    EXPECT_EQ(AskOne(Request(0, 4, kAudio, 65, 0, 0, 0)), Answer(0, 4, kAudio, 65, 0, 1, 0));
    // Enabling has no such delay: the line is there without a call to run().
    EXPECT_EQ(ModuleLines(), Lines{"AT+BTEN=1\\r\\n"});

    EXPECT_EQ(AskOne(Request(0, 5, kAudio, 66, 0, 2, 9)), Answer(0, 5, kAudio, 66, 0, 2, 0));
    EXPECT_EQ(ModuleLines(), (Lines{"AT+DSCA\\r\\n", "AT+PAIR=1\\r\\n"}));
    EXPECT_EQ(AskOne(Request(0, 6, kAudio, 67, 0, 4, 9)), Answer(0, 6, kAudio, 67, 0, 4, 0));
    EXPECT_EQ(AskOne(Request(0, 7, kAudio, 71, 1, 2, 3)), Answer(0, 7, kAudio, 71, 1, 2, 3));
    // The list covers 67 and 71 together: the two requests cause one AT+DSCA between them.
    EXPECT_EQ(ModuleLines(), Lines{"AT+DSCA\\r\\n"});

    /* Reboot and restore: two answers; restore alone: one. */
    strcpy(GetUserSetting()->btName, "studio");
    const std::string ack68 = Answer(0, 8, kAudio, 68, 0, 0, 0);
    EXPECT_EQ(Ask(Request(0, 8, kAudio, 68)), (Answers{ack68, ack68}));
    // The order is part of the check, with the reboot between the I2S setting and the name. The
    // name is sent as "studio-", made from the "studio" stored above.
    Lines restore = {"AT+RESTORE\\r\\n", "AT+I2SCFG\\r\\n",         "AT+I2SCFG=65\\r\\n",
                     "AT+REBOOT\\r\\n",  "AT+NAME=studio-,1\\r\\n", "AT+NAME\\r\\n"};
    // Sub 68 sends the same sequence as sub 69 with one more reboot in front.
    Lines reboot_then_restore = restore;
    reboot_then_restore.insert(reboot_then_restore.begin(), "AT+REBOOT\\r\\n");
    EXPECT_EQ(ModuleLines(), reboot_then_restore);
    EXPECT_STREQ(GetUserSetting()->btName, "studio-") << "the name the module reported";
    // The first restore left "studio-" in btName; putting "studio" back lets the second one be
    // held against the same list.
    strcpy(GetUserSetting()->btName, "studio");
    EXPECT_EQ(Ask(Request(0, 9, kAudio, 69)), Answers{Answer(0, 9, kAudio, 69, 0, 0, 0)});
    EXPECT_EQ(ModuleLines(), restore);

    // Set directly, without module traffic; the answer must carry this 2 in place of the 9 sent in
    // b5.
    Audio_BtSetA2dpState(2);
    EXPECT_EQ(AskOne(Request(0, 10, kAudio, 70, 0, 9, 9)), Answer(0, 10, kAudio, 70, 0, 2, 0));
}
