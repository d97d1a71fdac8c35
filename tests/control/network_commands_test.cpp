/*
 * The network commands (132, 133, 136, 137, 140, 141, 142) from a UDP
 * peer: the answers of a whole conversation, the refused netmask, the
 * DHCP flag with its save and the rewrite that follows.
 */
#include "tests/control/command_fixture.h"

#include "core/network.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "sim/sim.h"

#include <unistd.h>

// Adds to the command fixture a way to let board time pass with the timers running, which the save
// and rewrite test needs to see what happens after an answer.
class NetworkCommandTest : public CommandTest {
  protected:
    // Steps one millisecond at a time and polls after each step, so a timer that comes due, or is
    // armed by another one, runs near its own time instead of once at the end.
    void Advance(uint32_t ms) {
        const uint32_t end = Sys_GetTickMs() + ms;
        // The signed difference keeps the loop right when the tick wraps: from 0xFFFFFFF0 with 32
        // ms to go, end is 0x10 and the difference starts at -32.
        while (int32_t(Sys_GetTickMs() - end) < 0) {
            Sys_DelayMs(1);
            Timer_Poll();
        }
    }
};

TEST_F(NetworkCommandTest, AnswersOfAConversation) {
    struct Step {
        const char *what;
        std::string request;
        Answers answers;
    } steps[] = {
        {"netmask of a fresh device",
         Request(0, 1, 133, 9, 9, 9, 9),
         {Answer(0, 1, 133, 255, 255, 255, 0)}},
        {"gateway", Request(0, 2, 141, 0), {Answer(0, 2, 141, 192, 168, 0, 1)}},
        {"a /23 netmask",
         Request(0, 3, 132, 255, 255, 254, 0),
         {Answer(0, 3, 132, 255, 255, 254, 0)}},
        {"a netmask with a hole answers the one kept",
         Request(0, 4, 132, 255, 0, 255, 0),
         {Answer(0, 4, 132, 255, 255, 254, 0)}},
        {"set the gateway", Request(0, 5, 140, 10, 0, 0, 1), {Answer(0, 5, 140, 10, 0, 0, 1)}},
        {"DHCP flag", Request(0, 6, 142, 3, 9, 9, 9), {Answer(0, 6, 142, 3, 1, 0, 0)}},
        {"MAC before any live read", Request(0, 7, 142, 5), {Answer(0, 7, 142, 5, 0, 0, 0)}},
        {"142 sub 9: no answer", Request(0, 8, 142, 9), {}},
        {"the address: read from the live configuration",
         Request(0, 9, 137, 0),
         {Answer(0, 9, 137, 192, 168, 5, 98)}},
        {"MAC bytes 1-3", Request(0, 10, 142, 5), {Answer(0, 10, 142, 5, 2, 0, 0)}},
        {"MAC bytes 4-6", Request(0, 11, 142, 7), {Answer(0, 11, 142, 7, 0, 0, 1)}},
        {"the host sets the address",
         Request(0, 12, 136, 10, 0, 0, 9),
         {Answer(0, 12, 136, 10, 0, 0, 9)}},
        {"no longer read back", Request(0, 13, 137, 0), {Answer(0, 13, 137, 10, 0, 0, 9)}},
    };
    // Whole answer lists are compared, so the empty list of sub 9 also fails if a reply does come.
    for (const Step &s : steps) EXPECT_EQ(Ask(s.request), s.answers) << s.what;
    EXPECT_EQ(Net_GetHostAddressFlag(), 1);
    EXPECT_NE(NewOutput().find("DHCP=1,IP=10.0.0.9\r\n"), std::string::npos)
        << "136 prints the configuration";
}

TEST_F(NetworkCommandTest, TheDhcpFlagIsSavedOnlyWhenItChanges) {
    const std::string pref = sim_host_path("/usr/sddata/UserPref.sav");
    // The file has to exist here, and removing it makes its later presence the proof of a save.
    ASSERT_EQ(unlink(pref.c_str()), 0);
    EXPECT_EQ(Ask(Request(0, 1, 142, 2, 1)), Answers{Answer(0, 1, 142, 2, 1, 0, 0)});
    Advance(3000);
    EXPECT_EQ(ReadBoardFile("/usr/sddata/UserPref.sav"), "") << "unchanged: nothing saved";
    EXPECT_FALSE(Timer_IsArmed(Net_ApplyConfig));

    EXPECT_EQ(Ask(Request(0, 2, 142, 2, 0, 7, 7)), Answers{Answer(0, 2, 142, 2, 0, 7, 7)});
    const std::string saved = ReadBoardFile("/usr/sddata/UserPref.sav");
    // Fatal on purpose: an empty string must not be indexed at the offset of the flag.
    ASSERT_EQ(saved.size(), sizeof(UserPref)) << "saved at once";
    EXPECT_EQ(saved[offsetof(UserPref, dhcp)], 0);
    Advance(1500);
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf"),
              "interface eth0\nstatic ip_address=192.168.0.100/24\nstatic routers=192.168.0.1\n"
              "static domain_name_servers=1.1.1.1\n");

    EXPECT_EQ(Ask(Request(0, 3, 142, 2, 1)), Answers{Answer(0, 3, 142, 2, 1, 0, 0)});
    Advance(1500);
    // Two missing files would compare equal as well, so the search for an option line below shows
    // that there is real content.
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf"), ReadBoardFile("/etc/dhcpcd.conf.dhcp"))
        << "back to DHCP";
    EXPECT_NE(ReadBoardFile("/etc/dhcpcd.conf").find("option routers"), std::string::npos);
}
