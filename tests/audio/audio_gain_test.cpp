/*
 * The analog gain path: the byte conversion, the request that reaches the
 * codec driver, the failures of the driver, and the factory preset tables
 * of both audio boards.
 */
#include "audio/audio_gain.h"

#include "sim/cs428_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

// Calls the gain functions directly and compares the outcome with what the codec model recorded. A
// stored byte is converted, then sent by Audio_SetCodecGain in one open, request and close, so the
// open counters matter as much as the request list. The preset tables are checked on their own,
// without the codec.
class AudioGain : public SimTest {};

TEST_F(AudioGain, GainBytesWithTheTopBitSetAreMirrored) {
    // From 128 up the byte sent is 383 minus the stored one: 141 gives 242 and 255 gives 128. 127
    // and 128 are the two sides of the change.
    struct Case {
        uint8_t stored, sent;
    } cases[] = {
        {0, 0}, {10, 10}, {127, 127}, {128, 255}, {141, 242}, {0x89, 246}, {255, 128},
    };
    for (const Case &c : cases) EXPECT_EQ(Audio_CodecGainByte(c.stored), c.sent) << int(c.stored);
}

TEST_F(AudioGain, OneRequestPerGainWithTheDeviceClosedAfterwards) {
    EXPECT_EQ(Audio_SetCodecGain(1, 141), 0);
    EXPECT_EQ(Audio_SetCodecGain(3, 10), 0);
    std::vector<Cs428Request> r = cs428_model_requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].channel, 1);
    EXPECT_EQ(r[0].value, 242);
    EXPECT_EQ(r[1].channel, 3);
    EXPECT_EQ(r[1].value, 10);
    // No handle stays open, and the total of two shows that each request opened the device anew.
    EXPECT_EQ(cs428_model_open_count(), 0);
    EXPECT_EQ(cs428_model_opens_total(), 2u);
    EXPECT_EQ(Output().find("failed"), std::string::npos);
}

TEST_F(AudioGain, FailuresAreReportedAndNeverLeakTheDevice) {
    struct Case {
        const char *arm; /* world line, or null */
        uint8_t channel;
        const char *message;
        // A refused open is not counted but a refused request is, so this number tells how far the
        // call got.
        uint32_t opens; /* opens the request made */
    } cases[] = {
        {"fail cs428 open 1", 1, "open failed\r\n", 0},
        {"fail cs428 ioctl 1", 2, "can't mute message\r\n", 1},
        {nullptr, 4, "can't mute message\r\n", 1}, /* no such codec channel */
        {nullptr, 0, "can't mute message\r\n", 1},
    };
    for (const Case &c : cases) {
        if (c.arm) {
            ASSERT_EQ(sim_world_command(c.arm).substr(0, 2), "ok");
        }
        // Output and the open total keep growing over the cases, so each case looks only at what
        // it added.
        size_t before = Output().size();
        uint32_t opens = cs428_model_opens_total();
        EXPECT_EQ(Audio_SetCodecGain(c.channel, 20), -1) << int(c.channel);
        EXPECT_EQ(Output().substr(before), c.message) << int(c.channel);
        EXPECT_EQ(cs428_model_opens_total() - opens, c.opens) << int(c.channel);
        EXPECT_EQ(cs428_model_open_count(), 0) << int(c.channel);
    }
    // Refused requests are not recorded, so four failures leave the list empty.
    EXPECT_TRUE(cs428_model_requests().empty());
    /* The fault was for one request: the next one goes through. */
    EXPECT_EQ(Audio_SetCodecGain(2, 20), 0);
    uint8_t v = 0;
    EXPECT_TRUE(cs428_model_gain(2, &v));
    EXPECT_EQ(v, 20);
}

TEST_F(AudioGain, PresetTablesFollowTheAudioBoard) {
    struct Case {
        uint32_t board;
        int ch;
        uint8_t values[AUDIO_GAIN_PRESETS];
    } cases[] = {
        {0, 6, {0x89, 0x0A, 0, 0, 0}},
        {0, 7, {0xB3, 0x9F, 0, 0, 0}},
        {0, 8, {0, 0, 0, 0, 0}},
        {1, 6, {0x8D, 0x06, 0x83, 0x83, 0x83}},
        {1, 7, {0xAD, 0x99, 0x06, 0x06, 0x06}},
        {1, 8, {0x06, 0x06, 0x06, 0x87, 0x06}},
        {2, 6, {0x89, 0x0A, 0, 0, 0}}, /* any board but 1 has the first table */
    };
    for (const Case &c : cases) {
        const uint8_t *t = Audio_GainPresetTable(c.board, c.ch);
        // This must stop the test, as the loop below reads through the pointer.
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < AUDIO_GAIN_PRESETS; i++)
            EXPECT_EQ(t[i], c.values[i])
                << "board " << c.board << " ch " << c.ch << " [" << i << "]";
    }
    // 5 and 9 are the direct neighbours of the analog channels 6 to 8. Callers get null for them
    // and must check before indexing.
    for (int ch : {-1, 0, 5, 9, 255}) {
        EXPECT_EQ(Audio_GainPresetTable(0, ch), nullptr) << ch;
        EXPECT_EQ(Audio_IsAnalogChannel(ch), 0) << ch;
    }
    for (int ch : {6, 7, 8}) EXPECT_EQ(Audio_IsAnalogChannel(ch), 1) << ch;
}
