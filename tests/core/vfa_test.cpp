/*
 * The video-follows-audio block: the factory settings in the host's order,
 * a written block read back unchanged and kept in the stored order, and
 * the block surviving a restart with the settings file.
 */
#include "core/records.h"
#include "core/settings.h"
#include "core/user_defaults.h"
#include "core/vfa.h"
#include "tests/support/sim_fixture.h"

#include <cstring>

// Checks the byte block exchanged through Vfa_FillBlock and Vfa_StoreBlock against the settings
// that GetUserSetting returns. Each test starts from freshly loaded settings; one reads the
// defaults as a block, the other stores a pattern, checks it field by field, then saves, resets,
// reloads and reads it back.
class VfaTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        LoadAllSettings();
    }
};

TEST_F(VfaTest, TheFactorySettingsReadInTheHostsOrder) {
    uint8_t b[VFA_BLOCK_DATA];
    // The 0xEE fill exposes any byte Vfa_FillBlock leaves unwritten, including those expected to
    // be zero.
    memset(b, 0xEE, sizeof b);
    Vfa_FillBlock(b);
    const uint8_t sources[9] = {6, 7, 8, 5, 0, 1, 2, 3, 4};
    for (int s = 0; s < 9; s++) {
        const uint8_t entry[5] = {sources[s], 20, 0, 0, 0};
        EXPECT_EQ(memcmp(b + 5 * s, entry, 5), 0) << "entry " << s;
    }
    // The times follow the nine five-byte entries, so they start at byte 45: 1, 44 is 300, 7, 208
    // is 2000 and 23, 112 is 6000.
    const uint8_t times[12] = {0, 0, 1, 44, 0, 0, 7, 208, 0, 0, 23, 112};
    EXPECT_EQ(memcmp(b + 45, times, 12), 0);
    const uint8_t switches[6] = {};
    EXPECT_EQ(memcmp(b + 57, switches, 6), 0);
}

TEST_F(VfaTest, AWrittenBlockIsStoredInItsFieldsAndSurvivesARestart) {
    uint8_t in[VFA_BLOCK_DATA];
    // Each byte is 0x40 plus its offset, so a field taken from the wrong place shows a wrong
    // value.
    for (int i = 0; i < VFA_BLOCK_DATA; i++) in[i] = uint8_t(0x40 + i);
    Vfa_StoreBlock(in);

    /* Each entry's enable travels last; the times are big-endian. */
    const UserSetting *u = GetUserSetting();
    EXPECT_EQ(u->vfaInput[0].levelSource, 0x40);
    EXPECT_EQ(u->vfaInput[0].threshold, 0x41);
    EXPECT_EQ(u->vfaInput[0].view, 0x42);
    EXPECT_EQ(u->vfaInput[0].spare4, 0x43);
    EXPECT_EQ(u->vfaInput[0].enable, 0x44);
    // Entry 8 starts at byte 40 and its enable is the fifth byte, at offset 44.
    EXPECT_EQ(u->vfaInput[8].enable, 0x40 + 44);
    EXPECT_EQ(u->vfaDetectMs, 0x6D6E6F70u);
    EXPECT_EQ(u->vfaHoldMs, 0x71727374u);
    EXPECT_EQ(u->vfaHost2956, 0x75767778u);
    EXPECT_EQ(u->unread2952, 6000u) << "the other time is not in the block";
    EXPECT_EQ(u->vfaSilenceView, 0x79);
    EXPECT_EQ(u->vfaCommonView, 0x7A);
    EXPECT_EQ(u->vfaSilenceViewOn, 0x7B);
    EXPECT_EQ(u->vfaCommonViewOn, 0x7C);
    EXPECT_EQ(u->vfaHost2937, 0x7D);
    EXPECT_EQ(u->vfaOn, 0x7E);

    ASSERT_EQ(SaveUserSetting(0), 1);
    // Without this reset, values still in memory could satisfy the checks below even if the file
    // had never been read.
    Settings_ResetState();
    LoadAllSettings();
    EXPECT_EQ(GetUserSetting()->vfaOn, 0x7E) << "loaded, not the defaults";
    uint8_t out[VFA_BLOCK_DATA];
    Vfa_FillBlock(out);
    EXPECT_EQ(memcmp(in, out, sizeof in), 0);
}
