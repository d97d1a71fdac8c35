/*
 * The analog channels' gain presets over the live block: which value each
 * preset sends, what a failed request keeps, a damaged preset index, and
 * the factory defaults agreeing with the preset tables.
 */
#include "audio/audio.h"
#include "audio/audio_gain.h"
#include "core/user_defaults.h"
#include "sim/cs428_model.h"
#include "tests/audio/audio_fixture.h"

#include <cstring>

namespace {

class AudioAnalog : public AudioTest {
  protected:
    static Cs428Request Last() {
        std::vector<Cs428Request> r = cs428_model_requests();
        return r.empty() ? Cs428Request{} : r.back();
    }
};

TEST_F(AudioAnalog, PresetsSelectTheGainSentToTheCodec) {
    /* Audio board 0: MIC2 (channel 7) has B3 9F 00 00 00, preset 1. */
    EXPECT_EQ(Audio_GetGainPreset(7), 1);
    EXPECT_EQ(Audio_GetAnalogGain(7), 0x9F);
    struct Case {
        int preset, stored;
        uint8_t gain, sent;
    } cases[] = {{0, 0, 0xB3, 0xCC}, {1, 1, 0x9F, 0xE0},   {4, 4, 0, 0},
                 {5, 0, 0xB3, 0xCC}, {255, 0, 0xB3, 0xCC}, {-1, 0, 0xB3, 0xCC}};
    for (const Case &c : cases) {
        size_t n = cs428_model_requests().size();
        Audio_SetGainPreset(7, c.preset);
        EXPECT_EQ(Audio_GetGainPreset(7), c.stored) << c.preset;
        EXPECT_EQ(Audio_GetAnalogGain(7), c.gain) << c.preset;
        ASSERT_EQ(cs428_model_requests().size(), n + 1) << c.preset;
        EXPECT_EQ(Last().channel, 2) << c.preset;
        EXPECT_EQ(Last().value, c.sent) << c.preset;
    }
    /* The gain byte goes to the active preset and to codec channel ch - 5. */
    Audio_SetGainPreset(8, 3);
    Audio_SetAnalogGain(8, 141);
    EXPECT_EQ(Audio_Block()->channel[8].gain[3], 141u);
    EXPECT_EQ(Last().channel, 3);
    EXPECT_EQ(Last().value, 242);
    Audio_SetAnalogGain(6, 10);
    EXPECT_EQ(Last().channel, 1);
    EXPECT_EQ(Last().value, 10);

    /* Other channels keep a preset index but have no codec. */
    size_t n = cs428_model_requests().size();
    Audio_SetGainPreset(2, 3);
    EXPECT_EQ(Audio_GetGainPreset(2), 3);
    Audio_SetAnalogGain(5, 10);
    EXPECT_EQ(Audio_GetAnalogGain(5), 0);
    EXPECT_EQ(Audio_GetGainPreset(9), 0);
    Audio_SetGainPreset(9, 1);
    EXPECT_EQ(Audio_Block()->channel[9].gainPreset, 0);
    EXPECT_EQ(cs428_model_requests().size(), n);
}

TEST_F(AudioAnalog, AFailedRequestKeepsTheStoredGain) {
    World("fail cs428 ioctl 1");
    Audio_SetAnalogGain(6, 20);
    EXPECT_EQ(Audio_GetAnalogGain(6), 20);
    EXPECT_NE(Output().find("can't mute message\r\n"), std::string::npos);
    EXPECT_EQ(cs428_model_open_count(), 0);
    EXPECT_TRUE(cs428_model_requests().empty());
}

TEST_F(AudioAnalog, ADamagedPresetIndexNeverReadsPastTheGains) {
    AudioBlock *a = Audio_Block();
    a->channel[8].gainPreset = 200;
    a->channel[8].gain[0] = 7;
    AudioChannel next = a->channel[9];
    EXPECT_EQ(Audio_GetAnalogGain(8), 7);
    Audio_SetAnalogGain(8, 9);
    EXPECT_EQ(a->channel[8].gain[0], 9u);
    EXPECT_EQ(memcmp(&next, &a->channel[9], sizeof next), 0);
    EXPECT_EQ(Last().value, 9);
}

TEST_F(AudioAnalog, FactoryGainsAreThePresetTables) {
    for (uint32_t board : {0u, 1u}) {
        SetAudioBoardVersion(board);
        SetDefaultAudioSetting();
        for (int ch = 6; ch <= 8; ch++) {
            const uint8_t *t = Audio_GainPresetTable(board, ch);
            for (int i = 0; i < AUDIO_GAIN_PRESETS; i++)
                EXPECT_EQ(GetUserSetting()->pgmAudio.channel[ch].gain[i], t[i])
                    << "board " << board << " ch " << ch << " [" << i << "]";
        }
    }
}

} // namespace
