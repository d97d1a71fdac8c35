/*
 * The delay ports: the source byte of each port, the clamped delay, the six
 * echo taps, and delay and echo switching each other off.
 */
#include "audio/audio.h"
#include "audio/audio_delay.h"
#include "tests/audio/audio_fixture.h"

namespace {

// Calls the delay and echo functions for a port, then checks both the value they report back and
// the registers of FPGA unit p + 7, because the two can differ. In the control register 0x100
// means the delay runs and 0x200 the echo. Ports 0 and 1 take settings; port 2 stands for one that
// does not exist.
class AudioDelay : public AudioTest {
  protected:
    static uint32_t Ctrl(int p) { return Reg(uint16_t(((p + 7) << 8) + 39)) & 0x300; }
    static uint32_t DelayReg(int p) { return Reg(uint16_t(((p + 7) << 8) + 41)); }
    static uint32_t Tap(int p, int k) { return Reg(uint16_t(((p + 7) << 8) + 42 + k)); }
};

TEST_F(AudioDelay, DelaysAreClampedAndSwitchTheEchoOff) {
    struct Case {
        uint32_t ms, stored, samples, ctrl;
    } cases[] = {
        {1, 1, 48, 0x100},        {340, 340, 16320, 0x100},        {341, 340, 16320, 0x100},
        {500, 340, 16320, 0x100}, {0xFFFFFFFF, 340, 16320, 0x100},
    };
    for (int p : {0, 1}) {
        for (const Case &c : cases) {
            // The echo has to run before each case, or there would be nothing for the delay to
            // switch off.
            Audio_SetEcho(p, 30);
            ASSERT_EQ(Ctrl(p), 0x200u);
            Audio_SetAudioDelay(p, c.ms);
            EXPECT_EQ(Audio_GetAudioDelay(p), c.stored) << p << " " << c.ms;
            // A millisecond is 48 samples, so the limit of 340 ms gives 340 * 48 = 16320.
            EXPECT_EQ(DelayReg(p), c.samples) << p << " " << c.ms;
            EXPECT_EQ(Ctrl(p), c.ctrl) << p << " " << c.ms;
        }
    }
    EXPECT_NE(Output().find("--Audio_SetAudioDelay--port=0x1,delya=340 ms,value=16320\r\n"),
              std::string::npos);
    /* 0 switches both off and leaves the delay register as it was. */
    Audio_SetAudioDelay(0, 0);
    EXPECT_EQ(Audio_GetAudioDelay(0), 0u);
    EXPECT_EQ(Ctrl(0), 0u);
    EXPECT_EQ(DelayReg(0), 16320u);
    Audio_SetAudioDelay(2, 100);
    EXPECT_EQ(Audio_GetAudioDelay(2), 0u);
}

TEST_F(AudioDelay, EchoWritesSixTapsAndSwitchesTheDelayOff) {
    Audio_SetAudioDelay(1, 100);
    ASSERT_EQ(Ctrl(1), 0x100u);
    Audio_SetEcho(1, 20);
    EXPECT_EQ(Audio_GetEcho(1), 20u);
    EXPECT_EQ(Ctrl(1), 0x200u);
    EXPECT_EQ(Audio_GetAudioDelay(1), 100u); /* the stored delay stays */
    // Tap k lies 5 * k ms behind the echo time: 20 ms gives 20 * 48 = 960, the next tap 25 * 48 =
    // 1200. The gains fall from 0.6 to 0.1 of 256, rounded down.
    const uint32_t delays[6] = {960, 1200, 1440, 1680, 1920, 2160};
    const uint32_t gains[6] = {153, 128, 102, 76, 51, 25};
    for (int k = 0; k < 6; k++) EXPECT_EQ(Tap(1, k), gains[k] << 16 | delays[k]) << k;
    for (int k = 0; k < 6; k++) EXPECT_EQ(Tap(0, k), 0u) << k;
    /* Tap delays are 16-bit sample counts. */
    EXPECT_EQ(Audio_EchoTap(1400, 0), 153u << 16 | ((1400 * 48) & 0xFFFF));
    Audio_SetEcho(1, 0);
    EXPECT_EQ(Ctrl(1), 0u);
    EXPECT_EQ(Audio_GetEcho(1), 0u);
    Audio_SetEcho(2, 20);
    EXPECT_EQ(Audio_GetEcho(2), 0u);
}

TEST_F(AudioDelay, SourcesAreOneBytePerPort) {
    // The upper half is filled first to show that only the two source bytes change.
    World("fpga wr 38 0xAB000000");
    Audio_SetDelaySource(0, 8);
    Audio_SetDelaySource(1, 5);
    EXPECT_EQ(Reg(38), 0xAB000508u);
    EXPECT_EQ(Audio_GetDelaySource(0), 8);
    EXPECT_EQ(Audio_GetDelaySource(1), 5);
    Audio_SetDelaySource(1, 9); /* no such channel */
    Audio_SetDelaySource(2, 1);
    EXPECT_EQ(Reg(38), 0xAB000508u);
    EXPECT_EQ(Audio_GetDelaySource(1), 5);
    // 255 cannot be mistaken for a source, as channel 0 could.
    EXPECT_EQ(Audio_GetDelaySource(2), 255);
    EXPECT_EQ(Audio_GetDelaySource(-1), 255);
}

} // namespace
