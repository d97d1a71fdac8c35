/*
 * The Bluetooth module's command layer against the module model on the
 * in-process line: every operation's line, the reply parsers (tags after
 * leftovers, names cut at a control character, short status replies, a
 * reply longer than the buffer), and the second try of a query.
 */
#include "tests/audio/bt_fixture.h"

#include "core/sys_time.h"

#include <cstring>
#include <functional>

// These tests call the BT_ command functions directly and compare the lines that reach the module
// model with the expected text. Sent() also clears the record, so each check sees only the lines
// since the previous one, and a leftover line would fail the next check. World() sets how the
// model behaves. For the parser cases the model is silent and ReplyAfter() schedules the reply
// bytes before the query is made, so they arrive while it waits.
TEST_F(BtTest, EveryOperationSendsOneLineEndingInCrLf) {
    uint8_t status[BT_STATUS_VALUES];
    char name[BT_NAME_REPLY_MAX + 1];
    // In the name rows, a nonzero second argument adds a dash to the name and is sent as it
    // stands, so 12 gives "studio-,12".
    struct Case {
        const char *line;
        std::function<void()> op;
    } cases[] = {
        {"AT+I2SCFG=65\\r\\n", [] { BT_SetI2sConfig(65); }},
        {"AT+I2SCFG\\r\\n", [] { BT_GetI2sConfig(); }},
        {"AT+REBOOT\\r\\n", [] { BT_Reboot(); }},
        {"AT+RESTORE\\r\\n", [] { BT_Restore(); }},
        {"AT+BTEN=1\\r\\n", [] { BT_SetEnable(1); }},
        {"AT+BTEN=0\\r\\n", [] { BT_SetEnable(0); }},
        {"AT+PAIR=1\\r\\n", [] { BT_Pair(1); }},
        {"AT+DSCA\\r\\n", [] { BT_Disconnect(); }},
        {"AT+NAME=studio,0\\r\\n", [] { BT_SetName("studio", 0); }},
        {"AT+NAME=studio-,1\\r\\n", [] { BT_SetName("studio", 1); }},
        {"AT+NAME=studio-,12\\r\\n", [] { BT_SetName("studio", 12); }},
        {"AT+NAME\\r\\n", [&] { BT_GetName(name); }},
        {"AT+STAT\\r\\n", [&] { BT_GetStatus(status); }},
    };
    // With a reboot time, the name and status queries further down could meet a module that is
    // still restarting, and a query without an answer is sent twice.
    World("bt set reboot-ms 0");
    for (const Case &c : cases) {
        c.op();
        EXPECT_EQ(Sent(), Lines{c.line}) << c.line;
    }
}

TEST_F(BtTest, ACommandThatIsNotOneLineIsRefused) {
    // The whole text is refused, so not even the part before the line break is sent. The caller
    // leaves out the line end, which BT_SendCommand adds itself; even a single trailing newline is
    // an error.
    EXPECT_EQ(BT_SendCommand("AT+DSCA\r\nAT+REBOOT"), -1);
    EXPECT_EQ(BT_SendCommand("AT+DSCA\n"), -1);
    EXPECT_EQ(BT_SetName("a\rAT+REBOOT", 0), -1);
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(BT_SendCommand("AT+DSCA"), 0);
    EXPECT_EQ(Sent(), Lines{"AT+DSCA\\r\\n"});
}

TEST_F(BtTest, RepliesAreFoundAfterLeftoversAndParsed) {
    // Longer than the 1023 bytes a query reads, so tags placed behind it are out of reach.
    const std::string junk(1100, 'x');
    struct Case {
        const char *what;
        std::string reply;
        int i2s;
        const char *name;
        // What BT_GetStatus returns: 8 as soon as the tag is found, even if fewer numbers follow,
        // and 0 without the tag. Values that were not parsed stay 0xFF. In "300,-1,x,4", 300 keeps
        // its low byte, 300 - 256 = 44, -1 becomes 0xFF, and the x stops the parsing before the 4.
        int found;
        uint8_t status[8];
    } cases[] = {
        {"plain",
         "+I2SCFG=65\r\n+NAME=studio\r\n+STAT=1,2,3,4,5,6,7,8\r\n",
         65,
         "studio",
         8,
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"after leftovers",
         "OK\r\nOK\r\n+I2SCFG=7\r\n+NAME=a b\r\n+STAT=0,0,0,0,2,0,0,0",
         7,
         "a b",
         8,
         {0, 0, 0, 0, 2, 0, 0, 0}},
        {"short status: the rest stays 0xFF",
         "+STAT=1,2,3\r\n+NAME=x\ry",
         0,
         "x",
         8,
         {1, 2, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"low bytes; a number that does not parse ends the list",
         "+STAT=300,-1,x,4\r\n",
         0,
         "",
         8,
         {44, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"a name of 40 is cut to 30",
         "+NAME=" + std::string(40, 'n') + "\r\n",
         0,
         "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnn",
         0,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"no tags", "ERROR\r\n", 0, "", 0, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"a tag past the first 1023 bytes is not read",
         junk + "+I2SCFG=65+NAME=n+STAT=1",
         0,
         "",
         0,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    World("bt mode silent");
    for (const Case &c : cases) {
        // The reply is scheduled anew for each query, since a query flushes older input before it
        // sends. The 2 ms let the bytes arrive after that flush and still within the first read.
        ReplyAfter(2, c.reply);
        EXPECT_EQ(BT_GetI2sConfig(), c.i2s) << c.what;
        ReplyAfter(2, c.reply);
        char name[BT_NAME_REPLY_MAX + 1];
        // Filled with a visible letter, so a BT_GetName that leaves the buffer alone when there is
        // no tag fails against the expected empty string.
        memset(name, 'z', sizeof name);
        BT_GetName(name);
        EXPECT_STREQ(name, c.name) << c.what;
        ReplyAfter(2, c.reply);
        uint8_t status[8];
        EXPECT_EQ(BT_GetStatus(status), c.found) << c.what;
        EXPECT_EQ(memcmp(status, c.status, 8), 0) << c.what;
    }
}

TEST_F(BtTest, AQueryTriesTwiceAndALateReplyIsStillTaken) {
    World("bt set name studio");
    World("bt mode silent");
    char name[BT_NAME_REPLY_MAX + 1];
    uint32_t start = Sys_GetTickMs();
    BT_GetName(name);
    EXPECT_STREQ(name, "");
    // Both tries wait for their reply, together at least 20 ms, before the name is given up as
    // empty.
    EXPECT_GE(Sys_GetTickMs() - start, 20u);
    EXPECT_EQ(Sent(), (Lines{"AT+NAME\\r\\n", "AT+NAME\\r\\n"}));

    /* A reply 15 ms late misses the first read and is taken by the second. */
    World("bt mode normal");
    World("bt mode late 15");
    BT_GetName(name);
    EXPECT_STREQ(name, "studio");
    EXPECT_EQ(Sent(), (Lines{"AT+NAME\\r\\n", "AT+NAME\\r\\n"}));

    /* A prompt one takes one try; the answers to earlier commands are
     * flushed first. */
    World("bt mode normal");
    BT_SetEnable(1);
    BT_Pair(1);
    // 0 is also what an unanswered query returns; the single AT+I2SCFG line in the next check
    // shows that this one was answered at the first try.
    EXPECT_EQ(BT_GetI2sConfig(), 0);
    EXPECT_EQ(Sent(), (Lines{"AT+BTEN=1\\r\\n", "AT+PAIR=1\\r\\n", "AT+I2SCFG\\r\\n"}));
}

TEST_F(BtTest, TheI2sCheckRewritesAndRebootsOnlyWhenNeeded) {
    // 65 is the value the check wants, so the query is the only line sent.
    World("bt set i2s 65");
    BT_CheckI2sConfig();
    EXPECT_EQ(Sent(), Lines{"AT+I2SCFG\\r\\n"});

    World("bt set i2s 12");
    uint32_t start = Sys_GetTickMs();
    BT_CheckI2sConfig();
    std::vector<uint32_t> ticks;
    EXPECT_EQ(LinesWithTicks(&ticks),
              (Lines{"AT+I2SCFG\\r\\n", "AT+I2SCFG=65\\r\\n", "AT+REBOOT\\r\\n"}));
    // Stops the test here if a line is missing, because the next check indexes the second and
    // third tick. The module gets at least 50 ms between the write and the reboot.
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_GE(ticks[2] - ticks[1], 50u);
    EXPECT_EQ(Show("i2s"), "65");

    /* A module that does not answer reads as 0: written and rebooted. */
    World("bt mode silent");
    // The query goes out twice before the 0 is accepted, which gives four lines instead of three.
    BT_CheckI2sConfig();
    EXPECT_EQ(Sent(), (Lines{"AT+I2SCFG\\r\\n", "AT+I2SCFG\\r\\n", "AT+I2SCFG=65\\r\\n",
                             "AT+REBOOT\\r\\n"}));
    EXPECT_GE(Sys_GetTickMs() - start, 20u);
}

TEST_F(BtTest, SafeNamesHoldNoControlByteAndNoComma) {
    // Bytes from 0x80 up are allowed, so the UTF-8 pair C3 A9 passes; a check on plain char could
    // see them as negative and take them for control bytes. 0x7F is refused along with the codes
    // below 0x20. A comma would end the name early, since AT+NAME separates the name from its flag
    // with one: "a,0" would go out as "AT+NAME=a,0,0". The empty name counts as safe.
    struct Case {
        const char *name;
        int safe;
    } cases[] = {
        {"studio", 1},       {"", 1},           {"Caf\xc3\xa9 2", 1}, {"a-b_c.d (1)", 1},
        {"a\rAT+REBOOT", 0}, {"a\nAT+DSCA", 0}, {"tab\there", 0},     {"del\x7f", 0},
        {"esc\x1b[0m", 0},   {"a,0", 0},
    };
    for (const Case &c : cases) EXPECT_EQ(BT_IsSafeName(c.name), c.safe) << c.name;
}
