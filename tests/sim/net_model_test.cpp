/*
 * The board's network through its shell and the world's `net` noun: what
 * ifconfig and ip route print, a link that is down, the DHCP client's
 * restart that `net apply` stands for, and the refusals.
 */
#include "board/board.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <string>
#include <sys/wait.h>

// Output and exit status are joined in one string, so a single comparison covers both, and "|0"
// alone means success without output.
class NetModelTest : public SimTest {
  protected:
    /* What a command prints, with its status after a '|'. */
    static std::string Run(const char *command) {
        FILE *f = board_popen(command, "r");
        // This text has no '|', so it cannot match an expectation that includes a status.
        if (!f) return "no stream";
        std::string out;
        char buf[256];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
        // The loop has read to the end of the output before board_pclose ends the stream and
        // yields the wait status, from which WEXITSTATUS takes the exit code.
        return out + "|" + std::to_string(WEXITSTATUS(board_pclose(f)));
    }
    static bool Has(const std::string &s, const std::string &what) {
        return s.find(what) != std::string::npos;
    }
};

TEST_F(NetModelTest, FreshBoardPrintsItsLease) {
    const std::string ifc = Run("ifconfig");
    // rfind with position 0 can match only at the start, so this is a prefix test. The interface
    // name is padded to ten columns, and the broadcast address is the lease with its host bits
    // set: 98 becomes 255 under a /24 mask.
    EXPECT_EQ(ifc.rfind("eth0      Link encap:Ethernet  HWaddr 02:00:00:00:00:01  \n"
                        "          inet addr:192.168.5.98  Bcast:192.168.5.255  "
                        "Mask:255.255.255.0\n",
                        0),
              0u)
        << ifc;
    EXPECT_TRUE(Has(ifc, "\nlo        Link encap:Local Loopback  \n"
                         "          inet addr:127.0.0.1  Mask:255.0.0.0\n"));
    EXPECT_TRUE(Has(ifc, "|0"));
    EXPECT_EQ(Run("ip route show"), "default via 192.168.5.1 dev eth0 \n"
                                    "192.168.5.0/24 dev eth0 scope link  src 192.168.5.98 \n|0");
    EXPECT_EQ(sim_world_command("net show"), "iface=eth0\nmac=02:00:00:00:00:01\nlink=up\n"
                                             "ip=192.168.5.98\nmask=255.255.255.0\n"
                                             "gw=192.168.5.1\ndns=192.168.5.1\nok\n");
    EXPECT_EQ(ReadBoardFile("/.board/net").rfind("iface=eth0\n", 0), 0u) << "kept under the root";
}

TEST_F(NetModelTest, ALinkThatIsDownHasNoAddressAndNoRoutes) {
    ASSERT_EQ(sim_world_command("net down").rfind("ok", 0), 0u);
    const std::string ifc = Run("ifconfig");
    // The first blank line ends the eth0 block. Without the cut, the loopback's own "inet addr:"
    // would break the next check.
    const std::string eth0 = ifc.substr(0, ifc.find("\n\n"));
    EXPECT_FALSE(Has(eth0, "inet addr:")) << eth0;
    EXPECT_TRUE(Has(ifc, "inet addr:127.0.0.1")) << "the loopback's block follows";
    EXPECT_EQ(Run("ip route show"), "|0");
    // Taking the link up brings the old address back with no new apply, so going down only hides
    // it.
    sim_world_command("net up");
    EXPECT_TRUE(Has(Run("ifconfig"), "inet addr:192.168.5.98"));
}

TEST_F(NetModelTest, ApplyTakesTheStaticLinesOnlyWhenAllAreThere) {
    struct Case {
        const char *file;
        const char *mode, *ip, *mask, *gw;
    } cases[] = {
        {"interface eth0\nstatic ip_address=10.0.0.5/8\nstatic routers=10.0.0.1\n"
         "static domain_name_servers=10.0.0.2\n",
         "static", "10.0.0.5", "255.0.0.0", "10.0.0.1"},
        {"interface eth0\nstatic ip_address=172.16.3.4/23\nstatic routers=172.16.2.1\n"
         "static domain_name_servers=8.8.8.8\n",
         "static", "172.16.3.4", "255.255.254.0", "172.16.2.1"},
        {"interface eth1\nstatic ip_address=10.0.0.5/8\nstatic routers=10.0.0.1\n"
         "static domain_name_servers=10.0.0.2\n",
         "lease", "192.168.5.98", "255.255.255.0", "192.168.5.1"},
        {"interface eth0\nstatic ip_address=10.0.0.5/8\nstatic routers=10.0.0.1\n", "lease",
         "192.168.5.98", "255.255.255.0", "192.168.5.1"},
        {"interface eth0\nstatic ip_address=10.0.0.5/33\nstatic routers=10.0.0.1\n"
         "static domain_name_servers=10.0.0.2\n",
         "lease", "192.168.5.98", "255.255.255.0", "192.168.5.1"},
        {"hostname\n", "lease", "192.168.5.98", "255.255.255.0", "192.168.5.1"},
    };
    for (const Case &c : cases) {
        sim_file_write("/etc/dhcpcd.conf", c.file);
        const std::string a = sim_world_command("net apply");
        EXPECT_TRUE(Has(a, std::string("mode=") + c.mode + "\n")) << c.file << a;
        const std::string show = sim_world_command("net show");
        EXPECT_TRUE(Has(show, std::string("ip=") + c.ip + "\nmask=" + c.mask + "\ngw=" + c.gw))
            << c.file << show;
    }
    sim_file_write("/etc/dhcpcd.conf", cases[0].file);
    sim_world_command("net apply");
    EXPECT_EQ(ReadBoardFile("/etc/resolv.conf"), "nameserver 10.0.0.2\n");
    EXPECT_TRUE(Has(Run("ifconfig"), "inet addr:10.0.0.5  Bcast:10.255.255.255  Mask:255.0.0.0"));
}

TEST_F(NetModelTest, RefusalsAndUncheckedValues) {
    EXPECT_EQ(sim_world_command("net set speed=1000").rfind("err unknown setting", 0), 0u);
    EXPECT_EQ(sim_world_command("net").rfind("err usage: net", 0), 0u);
    EXPECT_EQ(sim_world_command("net show extra").rfind("err usage: net", 0), 0u);
    // 127 is the shell's status for a command it cannot find, and nothing is printed before it.
    EXPECT_EQ(Run("ifconfig eth0"), "|127") << "only the commands mixcore runs";
    EXPECT_EQ(Run("ip route show table all"), "|127");
    /* Printed as given, so mixcore can be shown what a broken system says. */
    ASSERT_EQ(sim_world_command("net set ip=300.1.2.3 iface=eth0;x").rfind("ok", 0), 0u);
    // The name is padded as usual, six characters and four spaces. 300 does not fit in an octet,
    // so no broadcast can be worked out and the address is repeated in its place.
    const std::string ifc = Run("ifconfig");
    EXPECT_EQ(ifc.rfind("eth0;x    Link encap", 0), 0u) << ifc;
    EXPECT_TRUE(Has(ifc, "inet addr:300.1.2.3  Bcast:300.1.2.3  Mask:255.255.255.0\n"));
    EXPECT_TRUE(Has(sim_world_command("help net"), "usage=net apply: "));
}
