/*
 * The board's network as mixcore sees it through the shell: `ifconfig` and
 * `ip route show` are generated from the network state, which lives in
 * <root>/.board/net ("key=value" lines: iface, mac, link, ip, mask, gw,
 * dns), so a kept root keeps its network. /etc/dhcpcd.conf and
 * /etc/resolv.conf are plain files under the root, read and copied by the
 * shell's cat and cp.
 *
 * A fresh board is eth0 with MAC 02:00:00:00:00:01, link up, on a DHCP
 * lease of 192.168.5.98/255.255.255.0 with gateway and DNS 192.168.5.1.
 * mixcore never restarts a network service; `net apply` stands in for
 * that restart: the static lines of /etc/dhcpcd.conf for the interface
 * apply when all four are there, else the lease does, and resolv.conf
 * follows.
 *
 * `net set` stores values as given, unchecked, so tests can hand mixcore
 * the malformed output a broken system might print.
 *
 * World: `net show`, `net set <k>=<v>...`, `net apply`, `net down`, `net up`.
 */
#include "sim/sim.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char *const kStateFile = "/.board/net";
const char *const kKeys[] = {"iface", "mac", "link", "ip", "mask", "gw", "dns"};

struct Lease {
    const char *ip, *mask, *gw, *dns;
};
const Lease kLease = {"192.168.5.98", "255.255.255.0", "192.168.5.1", "192.168.5.1"};

std::mutex g_lock;

using NetState = std::map<std::string, std::string>;

NetState defaults() {
    return {{"iface", "eth0"},  {"mac", "02:00:00:00:00:01"}, {"link", "up"},
            {"ip", kLease.ip},  {"mask", kLease.mask},        {"gw", kLease.gw},
            {"dns", kLease.dns}};
}

bool known_key(const std::string &k) {
    for (const char *key : kKeys) {
        if (k == key) return true;
    }
    return false;
}

NetState load_locked() {
    NetState s = defaults();
    std::string text;
    if (!sim_file_read(kStateFile, &text)) return s;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(start, nl - start);
        size_t eq = line.find('=');
        if (eq != std::string::npos && known_key(line.substr(0, eq)))
            s[line.substr(0, eq)] = line.substr(eq + 1);
        start = nl + 1;
    }
    return s;
}

void save_locked(const NetState &s) {
    std::string text;
    for (const char *key : kKeys) text += std::string(key) + "=" + s.at(key) + "\n";
    if (!sim_file_write(kStateFile, text)) sim_log("net", "cannot write %s", kStateFile);
}

/* Host-order address of a dotted quad; false when it is not one. */
bool parse_addr(const std::string &s, uint32_t *out) {
    struct in_addr a;
    if (inet_pton(AF_INET, s.c_str(), &a) != 1) return false;
    *out = ntohl(a.s_addr);
    return true;
}

std::string addr_text(uint32_t v) {
    char buf[20];
    snprintf(buf, sizeof buf, "%u.%u.%u.%u", v >> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255);
    return buf;
}

int mask_prefix(uint32_t m) {
    int p = 0;
    while (p < 32 && (m & (0x80000000u >> p))) p++;
    return p;
}

int run_ifconfig(const char *command, std::string *out) {
    if (strcmp(command, "ifconfig") != 0) return 127;
    NetState s;
    {
        std::lock_guard<std::mutex> g(g_lock);
        s = load_locked();
    }
    char name[64];
    snprintf(name, sizeof name, "%-9s", s["iface"].c_str());
    *out += std::string(name) + " Link encap:Ethernet  HWaddr " + s["mac"] + "  \n";
    const bool up = s["link"] == "up";
    if (up) {
        uint32_t ip, mask;
        std::string bcast = s["ip"];
        if (parse_addr(s["ip"], &ip) && parse_addr(s["mask"], &mask)) bcast = addr_text(ip | ~mask);
        *out +=
            "          inet addr:" + s["ip"] + "  Bcast:" + bcast + "  Mask:" + s["mask"] + "\n";
        *out += "          UP BROADCAST RUNNING MULTICAST  MTU:1500  Metric:1\n";
    } else {
        *out += "          BROADCAST MULTICAST  MTU:1500  Metric:1\n";
    }
    *out += "          RX packets:0 errors:0 dropped:0 overruns:0 frame:0\n"
            "          TX packets:0 errors:0 dropped:0 overruns:0 carrier:0\n"
            "          collisions:0 txqueuelen:1000 \n"
            "          RX bytes:0 (0.0 B)  TX bytes:0 (0.0 B)\n"
            "\n"
            "lo        Link encap:Local Loopback  \n"
            "          inet addr:127.0.0.1  Mask:255.0.0.0\n"
            "          UP LOOPBACK RUNNING  MTU:65536  Metric:1\n"
            "          RX packets:0 errors:0 dropped:0 overruns:0 frame:0\n"
            "          TX packets:0 errors:0 dropped:0 overruns:0 carrier:0\n"
            "          collisions:0 txqueuelen:1000 \n"
            "          RX bytes:0 (0.0 B)  TX bytes:0 (0.0 B)\n"
            "\n";
    return 0;
}

/* A link that is down has no routes. */
int run_ip_route(const char *command, std::string *out) {
    if (strcmp(command, "ip route show") != 0) return 127;
    NetState s;
    {
        std::lock_guard<std::mutex> g(g_lock);
        s = load_locked();
    }
    if (s["link"] != "up") return 0;
    *out += "default via " + s["gw"] + " dev " + s["iface"] + " \n";
    uint32_t ip, mask;
    if (parse_addr(s["ip"], &ip) && parse_addr(s["mask"], &mask)) {
        *out += addr_text(ip & mask) + "/" + std::to_string(mask_prefix(mask)) + " dev " +
                s["iface"] + " scope link  src " + s["ip"] + " \n";
    }
    return 0;
}

/* The rest of the first line that starts with `key`; false when none does. */
bool line_value(const std::string &text, const std::string &key, std::string *value) {
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        if (text.compare(start, key.size(), key) == 0) {
            *value = text.substr(start + key.size(), nl - start - key.size());
            return true;
        }
        start = nl + 1;
    }
    return false;
}

/* "A/P" with a dotted quad and a prefix 0..32. */
bool parse_cidr(const std::string &s, uint32_t *ip, uint32_t *mask) {
    size_t slash = s.find('/');
    if (slash == std::string::npos || !parse_addr(s.substr(0, slash), ip)) return false;
    char *end = nullptr;
    long p = strtol(s.c_str() + slash + 1, &end, 10);
    if (end == s.c_str() + slash + 1 || *end != 0 || p < 0 || p > 32) return false;
    *mask = p == 0 ? 0 : 0xFFFFFFFFu << (32 - p);
    return true;
}

/* What the DHCP client would configure from /etc/dhcpcd.conf: the static
 * values when the file names this interface and holds all three. */
std::string apply_locked(NetState *s, std::string *out) {
    std::string conf, iface_rest, addr, gw, dns;
    sim_file_read("/etc/dhcpcd.conf", &conf);
    uint32_t ip = 0, mask = 0, check = 0;
    bool is_static =
        line_value(conf, "interface " + (*s)["iface"], &iface_rest) && iface_rest.empty() &&
        line_value(conf, "static ip_address=", &addr) && line_value(conf, "static routers=", &gw) &&
        line_value(conf, "static domain_name_servers=", &dns) && parse_cidr(addr, &ip, &mask) &&
        parse_addr(gw, &check) && parse_addr(dns, &check);
    if (is_static) {
        (*s)["ip"] = addr_text(ip);
        (*s)["mask"] = addr_text(mask);
        (*s)["gw"] = gw;
        (*s)["dns"] = dns;
    } else {
        (*s)["ip"] = kLease.ip;
        (*s)["mask"] = kLease.mask;
        (*s)["gw"] = kLease.gw;
        (*s)["dns"] = kLease.dns;
    }
    if (!sim_file_write("/etc/resolv.conf", "nameserver " + (*s)["dns"] + "\n"))
        return "cannot write /etc/resolv.conf";
    *out += std::string("mode=") + (is_static ? "static" : "lease") + "\n";
    return "";
}

const char kUsage[] =
    "net show: the network state (iface, mac, link, ip, mask, gw, dns)\n"
    "net set <k>=<v>...: set state values, unchecked (ifconfig prints them as given)\n"
    "net apply: the DHCP client restarted: the static lines of /etc/dhcpcd.conf, else the "
    "lease; resolv.conf follows\n"
    "net down | net up: the link (down: no address, no routes)";

std::string world_net(const std::vector<std::string> &a, std::string *out) {
    if (a.size() < 2) return std::string("usage: ") + "net show|set <k>=<v>...|apply|down|up";
    std::lock_guard<std::mutex> g(g_lock);
    NetState s = load_locked();
    const std::string &verb = a[1];
    if (verb == "show" && a.size() == 2) {
        for (const char *key : kKeys) *out += std::string(key) + "=" + s[key] + "\n";
        return "";
    }
    if (verb == "set" && a.size() >= 3) {
        for (size_t i = 2; i < a.size(); i++) {
            size_t eq = a[i].find('=');
            if (eq == std::string::npos || !known_key(a[i].substr(0, eq)))
                return "unknown setting " + a[i] + " (iface, mac, link, ip, mask, gw, dns)";
        }
        for (size_t i = 2; i < a.size(); i++) {
            size_t eq = a[i].find('=');
            s[a[i].substr(0, eq)] = a[i].substr(eq + 1);
        }
        save_locked(s);
        sim_log("net", "set %s", a[2].c_str());
        return "";
    }
    if (verb == "apply" && a.size() == 2) {
        std::string err = apply_locked(&s, out);
        if (!err.empty()) return err;
        save_locked(s);
        sim_log("net", "apply: %s/%s gw %s dns %s", s["ip"].c_str(), s["mask"].c_str(),
                s["gw"].c_str(), s["dns"].c_str());
        return "";
    }
    if ((verb == "down" || verb == "up") && a.size() == 2) {
        s["link"] = verb;
        save_locked(s);
        sim_log("net", "link %s", verb.c_str());
        return "";
    }
    return std::string("usage: ") + "net show|set <k>=<v>...|apply|down|up";
}

/* A fresh board gets the default network; a kept one keeps its own. */
void lay_out() {
    std::lock_guard<std::mutex> g(g_lock);
    std::string text;
    if (!sim_file_read(kStateFile, &text)) save_locked(defaults());
}

void register_net() {
    sim_register_shell("ifconfig", run_ifconfig);
    sim_register_shell("ip route show", run_ip_route);
    sim_register_reset(lay_out);
    sim_register_world("net", world_net, kUsage);
}
SIM_REGISTER(register_net);

} // namespace
