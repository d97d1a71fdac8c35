/*
 * Network settings on the simulated board: the validation of what peers and
 * the system hand over, the live read through the board's shell, the
 * rewrite of the DHCP client's file and the return to DHCP, the deferred
 * save and rewrite of a burst of settings, printing and re-checking.
 */
#include "core/network.h"
#include "core/settings.h"
#include "core/sys_time.h"
#include "core/timer.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Drives the Net_ functions against the simulated board and checks what they leave behind: the
// cached live values, the files under /etc and the printed lines. Every test starts with the
// settings loaded and the earlier output discarded. World commands and sim_file_write change what
// the board reports, a Net_ call then reads or rewrites it, and the helpers turn the outcome into
// text to compare. The settings record, the live cache and the armed timers are shared state, so
// the order of calls inside a test matters. Deferred work runs when Advance moves the clock and
// polls the timers.
const char kFreshDhcpConf[] = "# dhcpcd configuration\nhostname\nclientid\npersistent\n"
                              "option rapid_commit\noption domain_name_servers, domain_name\n"
                              "option routers\nslaac private\n";

struct Quad {
    uint8_t o[4];
};

// A text that does not parse fails the test but still returns a value, because the fatal ASSERT
// macros cannot be used in a function that returns something.
Quad Q(const char *text) {
    Quad q{};
    EXPECT_TRUE(Net_ParseDottedQuad(text, q.o)) << text;
    return q;
}

std::string Text(const uint8_t *q) {
    return std::to_string(q[0]) + "." + std::to_string(q[1]) + "." + std::to_string(q[2]) + "." +
           std::to_string(q[3]);
}

std::string StaticFile(const char *iface, const char *cidr, const char *gw, const char *dns) {
    return std::string("interface ") + iface + "\nstatic ip_address=" + cidr +
           "\nstatic routers=" + gw + "\nstatic domain_name_servers=" + dns + "\n";
}

struct Live {
    uint8_t dhcp, ip[4], gw[4], mask[4], dns[4], mac[6];
};

// The gateway comes before the mask here, as it does in Net_WriteConfig. All of these are plain
// byte pointers, so the compiler would not notice a swap.
Live GetLive() {
    Live l{};
    Net_GetLiveConfig(&l.dhcp, l.ip, l.gw, l.mask, l.dns, l.mac);
    return l;
}

} // namespace

class NetworkTest : public SimTest {
  protected:
    // The final NewOutput throws away what the start-up printed, so that a test's first look at
    // the output holds its own lines.
    void SetUp() override {
        SimTest::SetUp();
        LoadAllSettings();
        NewOutput();
    }
    // Returns what was printed since the previous call and consumes it: with seen_ at 100 and 130
    // characters of output, it gives the last 30 and moves seen_ to 130. A test that checks
    // several lines of one step must therefore keep the returned string.
    std::string NewOutput() {
        std::string all = Output();
        std::string fresh = all.substr(seen_);
        seen_ = all.size();
        return fresh;
    }
    /* Lets virtual time pass with the main loop's timer service. */
    void Advance(uint32_t ms) {
        const uint32_t end = Sys_GetTickMs() + ms;
        // The signed difference keeps working when the 32-bit tick wraps. From 0xFFFFFFF0 with ms
        // = 32, end is 0x10 and the difference starts at -32, so the loop runs, while a plain
        // "less than" would stop at once. ms must stay below 2^31.
        while (int32_t(Sys_GetTickMs() - end) < 0) {
            // Steps of one millisecond with a poll after each let a timer fire in the millisecond
            // it falls due. The tests that check 999 ms and then 1 ms more depend on this.
            Sys_DelayMs(1);
            Timer_Poll();
        }
    }
    static bool Has(const std::string &out, const std::string &what) {
        return out.find(what) != std::string::npos;
    }
    size_t seen_ = 0;
};

/* What may be taken from a peer or from the system's output, and what not. */
TEST_F(NetworkTest, ValidationCases) {
    enum Kind { MASK, QUAD, MAC, IFNAME };
    struct Case {
        Kind kind;
        const char *text;
        int want; /* MASK: the prefix or -1; others: 1 taken, 0 refused */
    } cases[] = {
        {MASK, "255.255.255.0", 24},
        {MASK, "255.0.0.0", 8},
        {MASK, "255.255.254.0", 23}, /* not 16: the bits count, not whole octets */
        {MASK, "255.255.255.128", 25},
        {MASK, "255.255.255.255", 32},
        {MASK, "0.0.0.0", 0},
        {MASK, "255.0.255.0", -1},
        {MASK, "255.255.255.1", -1},
        {MASK, "0.255.255.255", -1},
        {QUAD, "192.168.5.1", 1},
        {QUAD, "192.168.5.1\n", 1},
        {QUAD, "10.0.0.5  Bcast:10.255.255.255", 1},
        {QUAD, "0.0.0.0", 1},
        {QUAD, "255.255.255.255", 1},
        {QUAD, "256.1.1.1", 0},
        {QUAD, "1.2.3", 0},
        {QUAD, "1.2.3.4.5", 0},
        {QUAD, "1..2.3", 0},
        {QUAD, "-1.2.3.4", 0},
        {QUAD, " 1.2.3.4", 0},
        {QUAD, "0001.2.3.4", 0},
        {QUAD, "", 0},
        {MAC, "00:11:22:33:44:55", 1},
        {MAC, "02:00:00:00:00:01  ", 1},
        {MAC, "0:1:a:B:c:D", 1},
        {MAC, "00:11:22:33:44", 0},
        {MAC, "00:11:22:33:44:55:66", 0},
        {MAC, "001:11:22:33:44:55", 0},
        {IFNAME, "eth0", 1},
        {IFNAME, "eth0.1", 1},
        {IFNAME, "enp3s0:1", 1},
        {IFNAME, "br-lan_2", 1},
        {IFNAME, "abcdefghijklmno", 1},  /* 15 */
        {IFNAME, "abcdefghijklmnop", 0}, /* 16 */
        {IFNAME, "", 0},
        {IFNAME, "eth0;reboot", 0},
        {IFNAME, "eth#0", 0},
        {IFNAME, "../eth0", 0},
        {IFNAME, "eth 0", 0},
        {IFNAME, "eth0\nstatic", 0},
    };
    for (const Case &c : cases) {
        switch (c.kind) {
        case MASK: EXPECT_EQ(Net_MaskPrefix(Q(c.text).o), c.want) << c.text; break;
        case QUAD: {
            uint8_t q[4] = {9, 9, 9, 9};
            EXPECT_EQ(Net_ParseDottedQuad(c.text, q), c.want) << c.text;
            if (!c.want) {
                EXPECT_EQ(Text(q), "9.9.9.9") << c.text << ": a refusal changes nothing";
            }
            break;
        }
        case MAC: {
            uint8_t m[6] = {0};
            EXPECT_EQ(Net_ParseMac(c.text, m), c.want) << c.text;
            break;
        }
        // The name becomes part of the "interface" line in dhcpcd.conf. With "eth0\nstatic" the
        // text after the newline would start a line of its own there.
        case IFNAME:
            EXPECT_EQ(Net_IsValidInterfaceName(c.text, uint32_t(strlen(c.text))), c.want) << c.text;
            break;
        }
    }
}

TEST_F(NetworkTest, LiveReadOfAFreshBoard) {
    ASSERT_EQ(Net_ReadLiveConfig(), 0);
    EXPECT_STREQ(Net_GetInterfaceName(), "eth0");
    Live l = GetLive();
    EXPECT_EQ(l.dhcp, 1);
    EXPECT_EQ(Text(l.ip), "192.168.5.98");
    EXPECT_EQ(Text(l.mask), "255.255.255.0");
    EXPECT_EQ(Text(l.gw), "192.168.5.1");
    EXPECT_EQ(Text(l.dns), "192.168.5.1");
    // The board's 02:00:00:00:00:01 as bytes. The log line checked below shows the same address in
    // decimal, separated by dots.
    const uint8_t mac[6] = {2, 0, 0, 0, 0, 1};
    EXPECT_EQ(memcmp(l.mac, mac, 6), 0);
    const std::string out = NewOutput();
    for (const char *line :
         {"len = 4\r\n", "eth0 name:eth0\r\n", "get mac = 2.0.0.0.0.1\r\n",
          "get ip = 192.168.5.98\r\n", "get mask = 255.255.255.0\r\n",
          "get gateway = 192.168.5.1\r\n", "get dns = 192.168.5.1\r\n", "get dhcp = 1\r\n"})
        EXPECT_TRUE(Has(out, line)) << line << " in\n" << out;
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf.dhcp"), kFreshDhcpConf)
        << "read in DHCP mode: the DHCP file is kept";

    /* A file that configures the interface itself is a static set-up. */
    sim_file_write("/etc/dhcpcd.conf", StaticFile("eth0", "10.0.0.5/8", "10.0.0.1", "10.0.0.1"));
    // The read above has already made a copy of the DHCP file, so a marker text replaces it. If
    // the static file were copied too, the marker would be gone.
    sim_file_write("/etc/dhcpcd.conf.dhcp", "kept\n");
    ASSERT_EQ(Net_ReadLiveConfig(), 0);
    EXPECT_EQ(GetLive().dhcp, 0);
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf.dhcp"), "kept\n") << "a static file is not kept";
}

TEST_F(NetworkTest, LiveValuesThatAreNotAddressesKeepTheCachedOnes) {
    struct Case {
        const char *world;   /* changes the board's network */
        const char *resolv;  /* or resolv.conf; null: as it is */
        const char *message; /* what mixcore says */
        const char *ip, *mask, *gw, *dns;
        uint8_t mac_last;
    } cases[] = {
        {"net set ip=300.1.2.3", nullptr, "get ip error", "192.168.5.98", "255.255.255.0",
         "192.168.5.1", "192.168.5.1", 1},
        {"net set ip=10.1.2.3 mask=255.255.0", nullptr, "get mask error", "10.1.2.3",
         "255.255.255.0", "192.168.5.1", "192.168.5.1", 1},
        {"net set gw=192.168.5", nullptr, "get gateway error", "192.168.5.98", "255.255.255.0",
         "192.168.5.1", "192.168.5.1", 1},
        {"net set mac=02:00:00:00:00:777", nullptr, "get mac error", "192.168.5.98",
         "255.255.255.0", "192.168.5.1", "192.168.5.1", 1},
        {nullptr, "nameserver fe80::1\n", "get dns error", "192.168.5.98", "255.255.255.0",
         "192.168.5.1", "192.168.5.1", 1},
        /* A link without an address: not the loopback's 127.0.0.1/8 that follows. */
        {"net down", nullptr, "eth0 name:eth0", "192.168.5.98", "255.255.255.0", "192.168.5.1",
         "192.168.5.1", 1},
    };
    for (const Case &c : cases) {
        // Fills the cache from the healthy board, so that the values expected to survive the bad
        // read are known.
        ASSERT_EQ(Net_ReadLiveConfig(), 0);
        if (c.world) {
            ASSERT_EQ(sim_world_command(c.world).substr(0, 2), "ok") << c.world;
        }
        if (c.resolv) sim_file_write("/etc/resolv.conf", c.resolv);
        // Drops the lines of the good read, so that the message looked for can come from the
        // second read alone.
        NewOutput();
        // An unusable value is reported in the output but does not make the read as a whole fail.
        EXPECT_EQ(Net_ReadLiveConfig(), 0) << c.message;
        EXPECT_TRUE(Has(NewOutput(), c.message)) << c.message;
        Live l = GetLive();
        EXPECT_EQ(Text(l.ip), c.ip) << c.message;
        EXPECT_EQ(Text(l.mask), c.mask) << c.message;
        EXPECT_EQ(Text(l.gw), c.gw) << c.message;
        EXPECT_EQ(Text(l.dns), c.dns) << c.message;
        EXPECT_EQ(l.mac[5], c.mac_last) << c.message;
        /* Back to the fresh board's network. */
        sim_world_command("net set ip=192.168.5.98 mask=255.255.255.0 gw=192.168.5.1 "
                          "mac=02:00:00:00:00:01");
        // The rounds share one board, so the link and resolv.conf are put back as well. A leftover
        // from one case would otherwise show up in the expectations of the next.
        sim_world_command("net up");
        sim_file_write("/etc/resolv.conf", "nameserver 192.168.5.1\n");
    }
}

// The refusal works in two steps: the live read rejects the name and leaves it empty, and the
// rewrite then refuses to run without a name. The last name in the list is 16 characters long, one
// over the limit.
TEST_F(NetworkTest, AnInterfaceNameThatWouldChangeTheFileIsNeverWritten) {
    const uint8_t ip[4] = {10, 0, 0, 5}, gw[4] = {10, 0, 0, 1}, mask[4] = {255, 0, 0, 0},
                  dns[4] = {10, 0, 0, 1};
    for (const char *name : {"eth0;reboot", "eth#0", "eth0/x", "abcdefghijklmnop"}) {
        ASSERT_EQ(sim_world_command(std::string("net set iface=") + name).substr(0, 2), "ok");
        EXPECT_EQ(Net_ReadLiveConfig(), -1) << name;
        EXPECT_STREQ(Net_GetInterfaceName(), "") << name;
        NewOutput();
        EXPECT_EQ(Net_WriteConfig(0, ip, gw, mask, dns), -1) << name;
        EXPECT_TRUE(Has(NewOutput(), "no interface name: /etc/dhcpcd.conf not written")) << name;
        EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf"), kFreshDhcpConf) << name;
    }
    /* ifconfig cannot be started. */
    ASSERT_EQ(sim_world_command("net set iface=eth0").substr(0, 2), "ok");
    // The interface name is valid again at this point, so the -1 below comes from the command that
    // fails and not from the name check.
    sim_world_command("fail shell ifconfig 1");
    EXPECT_EQ(Net_ReadLiveConfig(), -1);
    EXPECT_TRUE(Has(NewOutput(), "execute command failed: "));
}

TEST_F(NetworkTest, StaticRewriteWritesExactlyTheFourLines) {
    struct Case {
        const char *ip, *mask, *gw, *dns;
        const char *cidr; /* null: refused, the file as it was */
    } cases[] = {
        {"192.168.0.100", "255.255.255.0", "192.168.0.1", "1.1.1.1", "192.168.0.100/24"},
        {"10.0.0.5", "255.0.0.0", "10.0.0.1", "10.0.0.2", "10.0.0.5/8"},
        {"172.16.3.4", "255.255.254.0", "172.16.2.1", "8.8.8.8", "172.16.3.4/23"},
        {"192.168.1.130", "255.255.255.128", "192.168.1.129", "1.1.1.1", "192.168.1.130/25"},
        {"192.168.1.7", "255.255.255.255", "192.168.1.1", "1.1.1.1", "192.168.1.7/32"},
        {"192.168.1.7", "255.0.255.0", "192.168.1.1", "1.1.1.1", nullptr},
    };
    /* The first rewrite comes before any live read: it reads the live
     * configuration itself, for the name and the DHCP file's copy. */
    ASSERT_STREQ(Net_GetInterfaceName(), "");
    for (const Case &c : cases) {
        // Taken anew in each round, since the file changes with every accepted case. The refused
        // last case must leave the /32 file of the case before it.
        const std::string before = ReadBoardFile("/etc/dhcpcd.conf");
        // The table lists the mask before the gateway, but the call takes ip, gateway, mask, dns.
        EXPECT_EQ(Net_WriteConfig(0, Q(c.ip).o, Q(c.gw).o, Q(c.mask).o, Q(c.dns).o),
                  c.cidr ? 0 : -1)
            << c.mask;
        EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf"),
                  c.cidr ? StaticFile("eth0", c.cidr, c.gw, c.dns) : before)
            << c.mask;
    }
    EXPECT_TRUE(Has(NewOutput(), "netmask 255.0.255.0 is not a prefix: /etc/dhcpcd.conf not "
                                 "written"));
    // The copy was made while the file was still the DHCP one. The rewrites that followed found a
    // static file and must not have replaced it.
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf.dhcp"), kFreshDhcpConf);
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf.tmp"), "") << "no temporary file is left";
    /* The board's DHCP client takes the file. */
    EXPECT_NE(sim_world_command("net apply").find("mode=static"), std::string::npos);
    // These are the values of the fifth case, because the sixth was refused and never reached the
    // file.
    EXPECT_NE(sim_world_command("net show").find("ip=192.168.1.7\nmask=255.255.255.255\n"),
              std::string::npos);
}

TEST_F(NetworkTest, TheRewriteReplacesTheFileWhole) {
    const uint8_t ip[4] = {10, 0, 0, 5}, gw[4] = {10, 0, 0, 1}, mask[4] = {255, 0, 0, 0},
                  dns[4] = {10, 0, 0, 1};
    ASSERT_EQ(Net_ReadLiveConfig(), 0);
    /* A reader of the old file keeps all of it: the new one is a new file. */
    std::ifstream old(sim_host_path("/etc/dhcpcd.conf"));
    ASSERT_TRUE(old.good());
    ASSERT_EQ(Net_WriteConfig(0, ip, gw, mask, dns), 0);
    std::stringstream seen;
    // The stream was opened before the rewrite but is read here for the first time. Had the file
    // been truncated and filled in place, this would show the new text instead of the old one.
    seen << old.rdbuf();
    EXPECT_EQ(seen.str(), kFreshDhcpConf);
    const std::string written = ReadBoardFile("/etc/dhcpcd.conf");
    EXPECT_EQ(written, StaticFile("eth0", "10.0.0.5/8", "10.0.0.1", "10.0.0.1"));

    /* When the new file cannot be made, the old one stays as it was. */
    ASSERT_EQ(mkdir(sim_host_path("/etc/dhcpcd.conf.tmp").c_str(), 0755), 0);
    // The directory just created occupies the temporary file's name, so that file cannot be opened
    // for writing. The address differs in its last octet, so a rewrite that went through all the
    // same would be seen.
    const uint8_t other[4] = {10, 0, 0, 6};
    EXPECT_EQ(Net_WriteConfig(0, other, gw, mask, dns), -1);
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf"), written);
    EXPECT_TRUE(Has(NewOutput(), "open file /etc/dhcpcd.conf fail"));
}

TEST_F(NetworkTest, DhcpPutsBackTheKeptCopy) {
    const uint8_t ip[4] = {10, 0, 0, 5}, gw[4] = {10, 0, 0, 1}, mask[4] = {255, 0, 0, 0},
                  dns[4] = {10, 0, 0, 1};
    ASSERT_EQ(Net_WriteConfig(0, ip, gw, mask, dns), 0);
    // Without this check the test could pass on a file that was never changed, as the return to
    // DHCP expects the same text the board started with.
    ASSERT_NE(ReadBoardFile("/etc/dhcpcd.conf"), kFreshDhcpConf);
    // The addresses passed along leave no trace in DHCP mode: the result is the kept copy, byte
    // for byte.
    EXPECT_EQ(Net_WriteConfig(1, ip, gw, mask, dns), 0);
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf"), kFreshDhcpConf);
    EXPECT_EQ(GetLive().dhcp, 1);

    /* Never read in DHCP mode: there is no copy, and the file stays. */
    const std::string fixed = StaticFile("eth0", "10.9.9.9/8", "10.0.0.1", "10.0.0.1");
    sim_file_write("/etc/dhcpcd.conf", fixed);
    ASSERT_EQ(remove(sim_host_path("/etc/dhcpcd.conf.dhcp").c_str()), 0);
    // A missing copy is not an error: the call returns 0 and leaves the static file alone.
    EXPECT_EQ(Net_WriteConfig(1, ip, gw, mask, dns), 0);
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf"), fixed);
}

// The settings fall at 0, 500, 1000 and 1500 ms, and each one restarts the wait. The record is
// saved 1000 ms after the last, at 2500, and dhcpcd.conf is rewritten 500 ms later, at 3000. A
// wait counted from the first setting would already have saved at 1000 and fail the first check,
// at 2499.
TEST_F(NetworkTest, ABurstOfSettingsIsSavedAndWrittenOnceFromTheLastValues) {
    const std::string pref_before = ReadBoardFile("/usr/sddata/UserPref.sav");
    Net_DisableDhcp();
    Advance(500);
    Net_SetIp(Q("10.1.1.5").o);
    Advance(500);
    EXPECT_EQ(Net_SetMask(Q("255.255.0.0").o), 1);
    Advance(500);
    Net_SetGateway(Q("10.1.0.1").o);
    Net_SetIp(Q("10.1.1.6").o); /* the last of the burst */

    Advance(999);
    EXPECT_EQ(ReadBoardFile("/usr/sddata/UserPref.sav"), pref_before) << "nothing saved yet";
    Advance(1);
    const std::string pref = ReadBoardFile("/usr/sddata/UserPref.sav");
    // Fatal on purpose: the memcpy below takes sizeof(UserPref) bytes and would run past the end
    // of a shorter string.
    ASSERT_EQ(pref.size(), sizeof(UserPref));
    UserPref stored;
    memcpy(&stored, pref.data(), sizeof stored);
    EXPECT_EQ(stored.dhcp, 0);
    EXPECT_EQ(Text(stored.ip), "10.1.1.6");
    EXPECT_EQ(Text(stored.netmask), "255.255.0.0");
    EXPECT_EQ(Text(stored.gateway), "10.1.0.1");

    Advance(499);
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf"), kFreshDhcpConf) << "not rewritten yet";
    Advance(1);
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf"),
              StaticFile("eth0", "10.1.1.6/16", "10.1.0.1", "1.1.1.1"));
    /* Nothing is left armed: a later change of the file stays. */
    sim_file_write("/etc/dhcpcd.conf", "changed by hand\n");
    // Longer than the 1500 ms from a setting to its rewrite, so a timer still armed would have
    // overwritten the marker text.
    Advance(5000);
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf"), "changed by hand\n");
    EXPECT_FALSE(Timer_IsArmed(Net_ApplyConfig));
}

TEST_F(NetworkTest, ARefusedMaskKeepsTheStoredOneAndArmsNothing) {
    EXPECT_EQ(Net_SetMask(Q("255.255.0.255").o), 0);
    uint8_t mask[4];
    Net_GetMask(mask);
    EXPECT_EQ(Text(mask), "255.255.255.0");
    EXPECT_FALSE(Timer_IsArmed(Net_ApplyConfig));
    EXPECT_TRUE(Has(NewOutput(), "netmask 255.255.0.255 refused: not a prefix"));
}

TEST_F(NetworkTest, PrintingReadsTheLiveConfigurationBackUntilTheHostSetsTheAddress) {
    Net_PrintConfig();
    // Points at the settings record itself, so the later checks through p see what the following
    // calls changed without fetching it again.
    const UserPref *p = GetUserPref();
    EXPECT_EQ(p->dhcp, 1);
    EXPECT_EQ(Text(p->ip), "192.168.5.98");
    EXPECT_EQ(Text(p->dns1), "192.168.5.1");
    EXPECT_EQ(p->mac[5], 1);
    std::string out = NewOutput();
    EXPECT_TRUE(Has(out, "DHCP=1,IP=192.168.5.98\r\nNetMask=255.255.255.0\r\n"
                         "DefGW=192.168.5.1\r\nMAC=2.0.0.0\r\n"))
        << out;

    /* A read that fails part-way takes nothing into the wanted values. */
    sim_world_command("net set ip=10.7.7.7");
    sim_world_command("fail shell cat /etc/resolv.conf 1");
    Net_PrintConfig();
    EXPECT_TRUE(Has(NewOutput(), "execute command failed"));
    EXPECT_EQ(Text(p->ip), "192.168.5.98");

    Net_SetHostAddressFlag();
    Net_SetIp(Q("10.0.0.9").o);
    // Taken after the setter, so that an unchanged log proves that printing itself ran no shell
    // command.
    const std::string shell_before = sim_world_command("shell log");
    Net_PrintConfig();
    EXPECT_EQ(sim_world_command("shell log"), shell_before) << "no live read";
    EXPECT_TRUE(Has(NewOutput(), "DHCP=1,IP=10.0.0.9\r\n"));
    EXPECT_EQ(Text(p->ip), "10.0.0.9");
}

TEST_F(NetworkTest, CheckReappliesOnlyOnADifference) {
    // The test writes the wanted values straight into the record instead of using the setters,
    // which would arm the timer themselves. An armed timer then means that Net_CheckConfig found a
    // difference.
    UserPref *p = GetUserPref();
    /* DHCP on both sides. */
    Net_CheckConfig();
    std::string out = NewOutput();
    EXPECT_FALSE(Has(out, "ResetInputSetting"));
    EXPECT_TRUE(Has(out, "DHCP=1,IP=192.168.0.100\r\n")) << "printed from UserPref";
    EXPECT_FALSE(Timer_IsArmed(Net_ApplyConfig));

    /* Static on both sides, with the same values. */
    p->dhcp = 0;
    memcpy(p->ip, Q("10.0.0.5").o, 4);
    memcpy(p->netmask, Q("255.0.0.0").o, 4);
    memcpy(p->gateway, Q("10.0.0.1").o, 4);
    ASSERT_EQ(Net_WriteConfig(0, p->ip, p->gateway, p->netmask, p->dns1), 0);
    // Makes the board's network follow the file just written, so that the live values equal the
    // wanted ones before the check.
    sim_world_command("net apply");
    Net_CheckConfig();
    EXPECT_FALSE(Has(NewOutput(), "ResetInputSetting"));
    EXPECT_FALSE(Timer_IsArmed(Net_ApplyConfig));

    /* The wanted gateway moved: re-applied 3000 ms later. */
    memcpy(p->gateway, Q("10.0.0.254").o, 4);
    Net_CheckConfig();
    EXPECT_TRUE(Has(NewOutput(), "ResetInputSetting\r\n"));
    EXPECT_TRUE(Timer_IsArmed(Net_ApplyConfig));
    Advance(2990);
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf"),
              StaticFile("eth0", "10.0.0.5/8", "10.0.0.1", "1.1.1.1"));
    Advance(10);
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf"),
              StaticFile("eth0", "10.0.0.5/8", "10.0.0.254", "1.1.1.1"));
}
