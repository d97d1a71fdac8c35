/*
 * The Bluetooth module's sequences over the stored settings: power-on
 * (the I2S check, the rename only when the names differ, the stored
 * enable, the status read 3000 ms later), the 2000 ms switch-off after a
 * disable and its cancel, pairing, names that are cut or refused, the
 * restore (also at the end of the factory defaults) and the host's name
 * bytes.
 */
#include "tests/audio/bt_fixture.h"

#include "audio/bt_audio.h"
#include "core/sys.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "core/user_defaults.h"

#include <cstring>

class BtAudioTest : public BtTest {
  protected:
    UserSetting *U() { return GetUserSetting(); }
    /* Lets ms pass on the main loop's timers. */
    static void Run(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t++) {
            Sys_DelayMs(1);
            Timer_Poll();
        }
    }
};

TEST_F(BtAudioTest, PowerOnChecksTheModuleRenamesItEnablesItAndReadsItsStatus) {
    strcpy(U()->btName, "studio");
    World("bt set a2dp 2");
    /* A fresh module: I2S 0 and its own name. After the reboot it does not
     * answer the name query, which then reads as a different name. */
    Audio_BtPowerOn();
    EXPECT_EQ(Sent(),
              (Lines{"AT+I2SCFG\\r\\n", "AT+I2SCFG=65\\r\\n", "AT+REBOOT\\r\\n", "AT+NAME\\r\\n",
                     "AT+NAME\\r\\n", "AT+NAME=studio,0\\r\\n", "AT+BTEN=1\\r\\n"}));
    EXPECT_NE(Output().find("power on set bt name=studio\r\n"), std::string::npos);
    EXPECT_EQ(Audio_BtGetA2dpState(), 1) << "the state before the status read";
    Run(2999);
    EXPECT_EQ(Sent(), Lines{});
    Run(1);
    EXPECT_EQ(Sent(), Lines{"AT+STAT\\r\\n"});
    EXPECT_EQ(Audio_BtGetA2dpState(), 2);
    EXPECT_NE(Output().find("+STAT=0,0,0,0,2,0,0,0"), std::string::npos);

    /* The module is right now: no write, no reboot, no rename. A stored
     * disable disconnects and switches off 2000 ms later. */
    U()->btEnable = 0;
    Run(500); /* past the reboot's silence */
    Sent();
    Audio_BtPowerOn();
    EXPECT_EQ(Sent(), (Lines{"AT+I2SCFG\\r\\n", "AT+NAME\\r\\n", "AT+DSCA\\r\\n"}));
    Run(2000);
    EXPECT_EQ(Sent(), Lines{"AT+BTEN=0\\r\\n"});
    Run(1000);
    EXPECT_EQ(Sent(), Lines{"AT+STAT\\r\\n"});
}

TEST_F(BtAudioTest, ADisableSwitchesOffAfter2000MsUnlessAnEnableCancelsIt) {
    Audio_BtSetEnable(0);
    EXPECT_EQ(U()->btEnable, 0);
    EXPECT_EQ(Sent(), Lines{"AT+DSCA\\r\\n"});
    Run(1999);
    EXPECT_EQ(Sent(), Lines{});
    Run(1);
    EXPECT_EQ(Sent(), Lines{"AT+BTEN=0\\r\\n"});

    Audio_BtSetEnable(0);
    Run(1000);
    Audio_BtSetEnable(1);
    EXPECT_EQ(Audio_BtGetEnable(), 1);
    Run(3000);
    EXPECT_EQ(Sent(), (Lines{"AT+DSCA\\r\\n", "AT+BTEN=1\\r\\n"}));

    /* A second disable restarts the 2000 ms. */
    Audio_BtSetEnable(0);
    Run(1500);
    Audio_BtSetEnable(0);
    Run(1999);
    EXPECT_EQ(Sent(), (Lines{"AT+DSCA\\r\\n", "AT+DSCA\\r\\n"}));
    Run(1);
    EXPECT_EQ(Sent(), Lines{"AT+BTEN=0\\r\\n"});
}

TEST_F(BtAudioTest, PairingDisconnectsFirst) {
    Audio_BtPair(5);
    std::vector<uint32_t> ticks;
    EXPECT_EQ(LinesWithTicks(&ticks), (Lines{"AT+DSCA\\r\\n", "AT+PAIR=1\\r\\n"}));
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_GE(ticks[1] - ticks[0], 50u);
    Audio_BtPair(0);
    Audio_BtReboot();
    EXPECT_EQ(Sent(), (Lines{"AT+DSCA\\r\\n", "AT+PAIR=0\\r\\n", "AT+REBOOT\\r\\n"}));
}

TEST_F(BtAudioTest, NamesAreCutTo31AndUnsafeOnesNeverReachTheModule) {
    const std::string forty(40, 'n');
    EXPECT_EQ(Audio_BtSetName(forty.c_str()), 0);
    EXPECT_EQ(std::string(U()->btName), forty.substr(0, 31));
    EXPECT_EQ(Sent(), Lines{"AT+NAME=" + forty.substr(0, 31) + ",0\\r\\n"});

    strcpy(U()->btName, "studio");
    for (const char *bad : {"x\rAT+REBOOT", "x\nAT+RESTORE", "x,1", "\x1b[2J"}) {
        EXPECT_EQ(Audio_BtSetName(bad), -1) << bad;
        EXPECT_STREQ(U()->btName, "studio") << bad;
    }
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(Show("lines"), "1");

    /* The host's bytes: at most 30, zero-padded; the read gives the name
     * without its NUL. */
    const uint8_t thirty[31] = "abcdefghijklmnopqrstuvwxyz0123";
    EXPECT_EQ(Audio_BtNameFromWire(thirty, 30), 0);
    EXPECT_STREQ(U()->btName, "abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_EQ(Audio_BtNameFromWire(thirty, 31), -1);
    const uint8_t with_cr[] = {'s', 't', '\r', 'A', 'T'};
    EXPECT_EQ(Audio_BtNameFromWire(with_cr, sizeof with_cr), -1);
    EXPECT_EQ(Audio_BtNameFromWire(reinterpret_cast<const uint8_t *>("cam"), 3), 0);
    EXPECT_EQ(Sent(),
              (Lines{"AT+NAME=abcdefghijklmnopqrstuvwxyz0123,0\\r\\n", "AT+NAME=cam,0\\r\\n"}));
    uint8_t out[40];
    memset(out, 0xEE, sizeof out);
    ASSERT_EQ(Audio_BtNameToWire(out, sizeof out), 3u);
    EXPECT_EQ(memcmp(out, "cam", 3), 0);
    EXPECT_EQ(out[3], 0xEE);
    EXPECT_NE(Output().find("f0 set bt name=cam\r\n"), std::string::npos);
    EXPECT_NE(Output().find("f1 get bt name=cam,len =3\r\n"), std::string::npos);
}

TEST_F(BtAudioTest, TheStoredNameIsReadWithoutTheModuleUnlessItIsEmpty) {
    World("bt set name module-name");
    char name[32];
    strcpy(U()->btName, "studio");
    Audio_BtGetName(name);
    EXPECT_STREQ(name, "studio");
    EXPECT_EQ(Sent(), Lines{});
    U()->btName[0] = 0;
    Audio_BtGetName(name);
    EXPECT_STREQ(name, "module-name");
    EXPECT_EQ(Sent(), Lines{"AT+NAME\\r\\n"});
    uint8_t out[40];
    EXPECT_EQ(Audio_BtNameToWire(out, sizeof out), 11u);
    World("bt set name");
    World("bt mode silent");
    EXPECT_EQ(Audio_BtNameToWire(out, sizeof out), 0u) << "no name: an empty payload";
}

TEST_F(BtAudioTest, ARestoreStoresTheReportedNameButKeepsItsOwnWhenTheModuleIsSilent) {
    strcpy(U()->btName, "studio");
    World("bt set suffix 1A2B");
    World("bt set reboot-ms 0");
    Audio_BtRestore();
    EXPECT_EQ(Sent(), (Lines{"AT+RESTORE\\r\\n", "AT+I2SCFG\\r\\n", "AT+I2SCFG=65\\r\\n",
                             "AT+REBOOT\\r\\n", "AT+NAME=studio-,1\\r\\n", "AT+NAME\\r\\n"}));
    EXPECT_STREQ(U()->btName, "studio-1A2B");

    /* Rebooting, the module does not answer the name query: the stored name
     * stays, so the next power-on does not name the module "". */
    World("bt set reboot-ms 300");
    Audio_BtRestore();
    EXPECT_STREQ(U()->btName, "studio-1A2B");
    World("bt mode silent");
    Audio_BtRestore();
    EXPECT_STREQ(U()->btName, "studio-1A2B");
}

TEST_F(BtAudioTest, TheFactoryDefaultsEndWithARestoreOnceInstalled) {
    SetDefaultUserSetting();
    EXPECT_EQ(Sent(), Lines{}) << "not installed: nothing";
    Audio_BtInstall();
    SetMainBoardVersion(1);
    strcpy(U()->btName, "studio");
    SetDefaultAudioSetting();
    Lines sent = Sent();
    ASSERT_GE(sent.size(), 5u);
    EXPECT_EQ(sent[0], "AT+RESTORE\\r\\n");
    EXPECT_EQ(sent[4], "AT+NAME=vexa-orlo-,1\\r\\n") << "the default name goes to the module";
    EXPECT_EQ(U()->btEnable, 1);
}
