/*
 * The audio setters: the 0..11 index space, the volume clamp, on flags and
 * toggles, mix bits and the HDMI-audio switch, audio-follows-video, the
 * channel labels and the deferred save of the live block.
 */
#include "audio/audio.h"
#include "audio/audio_mix.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "tests/audio/audio_fixture.h"

#include <cstring>

namespace {

// The tests call the audio setters and then read back both the live block and what was applied,
// through Factor() and MixField(), so a setter that only stores its value fails. One index names
// channels 0..8 and then buses 9..11, and its gain is read at Factor(index + 1). Refused calls are
// checked by comparing a copy of the whole block with the block afterwards. Where saving or the
// dirty flag matters, the test moves the clock with Sys_DelayMs and then polls, because both are
// handled later than the setter call.
class AudioState : public AudioTest {};

TEST_F(AudioState, VolumesAreClampedWhereverTheyEnter) {
    struct Case {
        int volume, stored;
    } cases[] = {{0, 0}, {1, 1}, {100, 100}, {101, 100}, {300, 100}, {65535, 100}, {-5, 0}};
    for (const Case &c : cases) {
        Audio_SetVolume(2, c.volume);
        EXPECT_EQ(Audio_GetVolume(2), c.stored) << c.volume;
        // The factor is the stored volume scaled to 256 in integer arithmetic: 100 gives 256, and
        // 1 gives 256 / 100 = 2.
        EXPECT_EQ(Factor(3), uint32_t(256 * c.stored / 100)) << c.volume;
        Audio_SetVolume(10, c.volume); /* bus 1 */
        EXPECT_EQ(Audio_GetBusVolume(1), c.stored) << c.volume;
        EXPECT_LE(Factor(11), 256u) << c.volume;
        EXPECT_EQ(Factor(11), uint32_t(256 * c.stored / 100)) << c.volume;
        Audio_SetChannelVolume(8, c.volume);
        EXPECT_EQ(Audio_GetChannelVolume(8), c.stored) << c.volume;
        Audio_SetBusVolume(5, c.volume); /* bus 5 mod 3 */
        EXPECT_EQ(Audio_GetBusVolume(2), c.stored) << c.volume;
    }
}

TEST_F(AudioState, IndexesZeroToElevenAreChannelsThenBuses) {
    Audio_SetVolume(0, 10);
    Audio_SetVolume(8, 20);
    Audio_SetVolume(9, 30);
    Audio_SetVolume(11, 40);
    // Taken after the four valid writes, so the comparison below covers only the refused calls.
    // Audio_ToggleBus takes a bus number, not an index, which makes 3 its first invalid value.
    AudioBlock before = *Audio_Block();
    Audio_SetVolume(12, 77);
    Audio_SetVolume(-1, 77);
    Audio_SetOn(12, 0);
    Audio_ToggleChannel(12);
    Audio_ToggleBus(3);
    EXPECT_EQ(memcmp(&before, Audio_Block(), sizeof before), 0);
    EXPECT_EQ(Audio_Block()->channel[0].volume, 10);
    EXPECT_EQ(Audio_Block()->channel[8].volume, 20);
    EXPECT_EQ(Audio_Block()->bus[0].volume, 30);
    EXPECT_EQ(Audio_Block()->bus[2].volume, 40);
    EXPECT_EQ(Audio_Block()->channel[9].volume, 0); /* records 9..11 are not the buses */
    EXPECT_EQ(Audio_GetVolume(9), 30);
    EXPECT_EQ(Audio_GetVolume(12), 0);
    EXPECT_EQ(Audio_GetOn(12), 0);
}

TEST_F(AudioState, OnFlagsAndTogglesWriteTheFactors) {
    Audio_SetVolume(3, 100);
    Audio_SetOn(3, 2); /* on & 1 */
    EXPECT_EQ(Audio_GetOn(3), 0);
    EXPECT_EQ(Factor(4), 0u);
    // Switching off left the volume at 100, so the toggle alone brings the factor back to 256.
    Audio_ToggleChannel(3);
    EXPECT_EQ(Audio_GetOn(3), 1);
    EXPECT_EQ(Factor(4), 256u);
    Audio_SetVolume(10, 75);
    Audio_ToggleBus(1);
    EXPECT_EQ(Audio_GetOn(10), 0);
    EXPECT_EQ(Factor(11), 0u);
    Audio_ToggleBus(1);
    // 256 * 75 / 100 = 192.
    EXPECT_EQ(Factor(11), 192u);
}

TEST_F(AudioState, MixBitsAndTheHdmiSwitch) {
    AudioBlock *a = Audio_Block();
    Audio_SetBusMask(0, 0x0F0);
    EXPECT_EQ(Audio_GetBusMask(0), 0x0F0);
    EXPECT_EQ(Audio_GetBusMask(3), 0x0F0); /* bus b mod 3 */
    EXPECT_EQ(MixField(0), 0x0F0u);        /* re-applied */
    Audio_SetBusMask(3, 0x3FF);            /* no such bus */
    EXPECT_EQ(a->bus[0].mixMask, 0x0F0);

    // Bit 9 is 0x200, so the expected 0x1FF means that bus 1 started with all ten bits set, 0x3FF.
    // Bit 10 is the first one refused.
    Audio_ToggleMixBit(1, 9);
    EXPECT_EQ(a->bus[1].mixMask, 0x1FF);
    EXPECT_EQ(MixField(1), 0x1FFu);
    AudioBlock before = *a;
    Audio_ToggleMixBit(1, 10);
    Audio_ToggleMixBit(3, 0);
    EXPECT_EQ(memcmp(&before, a, sizeof before), 0);

    Audio_SetHdmiAudio(0, 0);
    EXPECT_EQ(Audio_GetHdmiAudio(0), 0);
    EXPECT_EQ(a->bus[0].mixMask, 0x0F0);
    // Switching on adds the low four bits, 0x0F0 | 0x00F = 0x0FF, and the toggle takes them out
    // again without touching the others.
    Audio_SetHdmiAudio(0, 1);
    EXPECT_EQ(a->bus[0].mixMask, 0x0FF);
    EXPECT_EQ(MixField(0), 0x0FFu);
    Audio_ToggleHdmiAudio(0);
    EXPECT_EQ(Audio_GetHdmiAudio(0), 0);
    EXPECT_EQ(a->bus[0].mixMask, 0x0F0);
    EXPECT_EQ(MixField(0), 0x0F0u);
    Audio_SetHdmiAudio(3, 1);
    EXPECT_EQ(Audio_GetHdmiAudio(3), 0);
}

TEST_F(AudioState, FollowVideoMarksTheMixDirty) {
    for (int ch : {0, 3}) {
        // The flag has to be 0 here, or the 1 expected after Audio_SetAfv would prove nothing.
        Audio_Poll();
        EXPECT_EQ(Audio_IsDirty(), 0);
        Audio_SetAfv(ch, 1);
        EXPECT_EQ(Audio_GetAfv(ch), 1);
        EXPECT_EQ(Audio_IsDirty(), 1);
        Audio_ToggleAfv(ch);
        EXPECT_EQ(Audio_GetAfv(ch), 0);
        Sys_DelayMs(100);
    }
    // The flag raised for channel 3 is cleared first, so that it is not taken for an effect of the
    // refused channel 4.
    Sys_DelayMs(100);
    Audio_Poll();
    Audio_SetAfv(4, 1);
    EXPECT_EQ(Audio_IsDirty(), 0);
    EXPECT_EQ(Audio_GetAfv(4), 0);
    EXPECT_EQ(Audio_Block()->channel[4].follow, 0);
}

TEST_F(AudioState, ChangesReachTheStoredViewAfterTheDeferredSave) {
    UserSetting *u = GetUserSetting();
    Audio_SetVolume(6, 90);
    Sys_DelayMs(150);
    Timer_Poll();
    Audio_SetVolume(7, 80); /* restarts the 200 ms */
    Sys_DelayMs(150);
    Timer_Poll();
    // 300 ms have passed since the first change but only 150 since the second, so the stored view
    // still holds the old 50. The next 50 ms complete the 200, and one save writes both channels.
    EXPECT_EQ(u->userView.audio.channel[6].volume, 50);
    Sys_DelayMs(50);
    Timer_Poll();
    EXPECT_EQ(u->userView.audio.channel[6].volume, 90);
    EXPECT_EQ(u->userView.audio.channel[7].volume, 80);
    EXPECT_EQ(memcmp(&u->userView.audio, Audio_Block(), sizeof(AudioBlock)), 0);
}

TEST_F(AudioState, LabelsFollowTheMainBoard) {
    struct Case {
        int board, ch;
        const char *label;
    } cases[] = {
        {1, 4, "UAC "}, {0, 4, nullptr}, {0, 5, " BT "}, {1, 5, " BT "},  {0, 6, "MIC1"},
        {0, 7, "MIC2"}, {1, 7, nullptr}, {1, 8, "LINE"}, {0, 0, nullptr}, {0, 9, nullptr},
    };
    for (const Case &c : cases) {
        // The rows switch between boards, so a label has to be chosen by the version set at the
        // time of the call. Channel 7, for example, is "MIC2" on board 0 and has no label on board
        // 1.
        SetMainBoardVersion(uint32_t(c.board));
        const char *l = Audio_GetChannelLabel(c.ch);
        if (!c.label)
            EXPECT_EQ(l, nullptr) << c.board << " " << c.ch;
        else
            EXPECT_STREQ(l, c.label) << c.board << " " << c.ch;
    }
}

} // namespace
