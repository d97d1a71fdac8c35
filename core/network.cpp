/*
 * Network settings (see network.h).
 *
 * The live configuration arrives as text from other programs, so every
 * value is parsed strictly: an octet that is not 0..255 or a field that is
 * not a whole dotted quad leaves the cached value alone, and an interface
 * name that could change what the configuration file says is treated as no
 * name at all. Only the first interface's block of the ifconfig output is
 * searched for its address: a link without one must not be given the next
 * interface's (the loopback's).
 *
 * The DHCP client's file is replaced whole through a synced temporary file,
 * so a power cut leaves the old configuration or the new one, never a
 * truncated file. Before the first static rewrite the live configuration is
 * read once, which names the interface and keeps the DHCP file's copy.
 */
#include "core/network.h"

#include "board/board.h"
#include "core/file.h"
#include "core/settings.h"
#include "core/timer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

static const char kDhcpcdConf[] = "/etc/dhcpcd.conf";
static const char kDhcpCopy[] = "/etc/dhcpcd.conf.dhcp";

enum { LINE_MAX_BYTES = 1024 };

/* What the system last reported, or what was last written. */
struct LiveConfig {
    char name[NET_IFNAME_MAX + 1];
    uint8_t mac[6];
    uint8_t ip[4];
    uint8_t gateway[4];
    uint8_t mask[4];
    uint8_t dns[4];
    uint8_t dhcp;
};

/* Before any read: DHCP, with the usual /24 mask. */
static const LiveConfig kLiveAtStart = {"", {0}, {0}, {0}, {255, 255, 255, 0}, {0}, 1};

static LiveConfig s_live = kLiveAtStart;
static uint8_t s_host_address;

void Net_ResetState() {
    s_live = kLiveAtStart;
    s_host_address = 0;
}

/* ---- parsing ------------------------------------------------------- */

static int digitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/* `count` numbers of 1..max_digits digits in `base`, each at most 255,
 * separated by `sep`; what follows the last is neither a digit nor sep. */
static int parseOctets(const char *text, int count, char sep, int base, int max_digits,
                       uint8_t *out) {
    uint8_t v[6];
    const char *p = text;
    for (int i = 0; i < count; i++) {
        if (i > 0 && *p++ != sep) return 0;
        int value = 0, digits = 0, d;
        while ((d = digitValue(*p, base)) >= 0) {
            if (++digits > max_digits) return 0;
            value = value * base + d;
            p++;
        }
        if (digits == 0 || value > 255) return 0;
        v[i] = uint8_t(value);
    }
    if (digitValue(*p, base) >= 0 || *p == sep) return 0;
    memcpy(out, v, size_t(count));
    return 1;
}

int Net_ParseDottedQuad(const char *text, uint8_t out[4]) {
    return parseOctets(text, 4, '.', 10, 3, out);
}

int Net_ParseMac(const char *text, uint8_t out[6]) {
    return parseOctets(text, 6, ':', 16, 2, out);
}

int Net_IsValidInterfaceName(const char *name, uint32_t len) {
    if (len == 0 || len > NET_IFNAME_MAX) return 0;
    for (uint32_t i = 0; i < len; i++) {
        char c = name[i];
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == ':' || c == '-';
        if (!ok) return 0;
    }
    return 1;
}

int Net_MaskPrefix(const uint8_t mask[4]) {
    uint32_t m = uint32_t(mask[0]) << 24 | uint32_t(mask[1]) << 16 | uint32_t(mask[2]) << 8 |
                 uint32_t(mask[3]);
    int prefix = 0;
    while (prefix < 32 && (m & (0x80000000u >> prefix))) prefix++;
    /* Every bit after the leading ones must be zero. */
    if (prefix < 32 && (m << prefix) != 0) return -1;
    return prefix;
}

/* The text after `key` and any blanks. */
static const char *valueAfter(const char *found, const char *key) {
    const char *p = found + strlen(key);
    while (*p == ' ' || *p == '\t') p++;
    return p;
}

/* ---- the shell ----------------------------------------------------- */

static FILE *runCommand(const char *command) {
    FILE *f = board_popen(command, "r");
    if (!f) printf("execute command failed: %s\r\n", strerror(errno ? errno : ENOENT));
    return f;
}

/* A command whose output nobody reads (cp); 0 when it could be started. */
static int runQuiet(const char *command) {
    FILE *f = runCommand(command);
    if (!f) return -1;
    char line[LINE_MAX_BYTES];
    while (fgets(line, sizeof line, f)) {
    }
    board_pclose(f);
    return 0;
}

static void printQuad(const char *what, const uint8_t q[4]) {
    printf("get %s = %d.%d.%d.%d\r\n", what, q[0], q[1], q[2], q[3]);
}

/* The first line of ifconfig: the interface name, and the MAC when the
 * line holds it. 0, or -1 when no usable name is there. */
static int readInterfaceLine(const char *line) {
    const char *gap = strstr(line, "  ");
    if (!gap) {
        printf("no find :\r\n");
        s_live.name[0] = '\0';
        return -1;
    }
    uint32_t len = uint32_t(gap - line);
    if (!Net_IsValidInterfaceName(line, len)) {
        /* Such a text would change what the interface line of the file says. */
        printf("interface name refused (%d bytes)\r\n", int(len));
        s_live.name[0] = '\0';
        return -1;
    }
    memcpy(s_live.name, line, len);
    s_live.name[len] = '\0';
    printf("len = %d\r\n", int(len));
    printf("eth0 name:%s\r\n", s_live.name);
    if (const char *hw = strstr(line, "HWaddr ")) {
        if (Net_ParseMac(valueAfter(hw, "HWaddr"), s_live.mac)) {
            const uint8_t *m = s_live.mac;
            printf("get mac = %x.%x.%x.%x.%x.%x\r\n", m[0], m[1], m[2], m[3], m[4], m[5]);
        } else {
            printf("get mac error\r\n");
        }
    }
    return 0;
}

/* An address line of the interface's block: address and netmask. */
static void readAddressLine(const char *inet) {
    if (!Net_ParseDottedQuad(inet + strlen("inet addr:"), s_live.ip)) {
        printf("get ip error\r\n");
        return;
    }
    printQuad("ip", s_live.ip);
    const char *mask = strstr(inet, "Mask:");
    if (!mask || !Net_ParseDottedQuad(mask + strlen("Mask:"), s_live.mask))
        printf("get mask error\r\n");
    printQuad("mask", s_live.mask);
}

static int readIfconfig() {
    FILE *f = runCommand("ifconfig");
    if (!f) return -1;
    char line[LINE_MAX_BYTES];
    int result = -1;
    if (fgets(line, sizeof line, f)) {
        result = readInterfaceLine(line);
    } else {
        printf("no find :\r\n");
        s_live.name[0] = '\0';
    }
    /* The interface's own lines are indented; the next block is another's. */
    while (result == 0 && fgets(line, sizeof line, f) && (line[0] == ' ' || line[0] == '\t')) {
        if (const char *inet = strstr(line, "inet addr:")) {
            readAddressLine(inet);
            break;
        }
    }
    board_pclose(f);
    return result;
}

/* The first line holding `key` gives a dotted quad; none keeps `out`. */
static int readQuadAfter(const char *command, const char *key, const char *what, uint8_t out[4]) {
    FILE *f = runCommand(command);
    if (!f) return -1;
    char line[LINE_MAX_BYTES];
    while (fgets(line, sizeof line, f)) {
        const char *found = strstr(line, key);
        if (!found) continue;
        if (Net_ParseDottedQuad(valueAfter(found, key), out))
            printQuad(what, out);
        else
            printf("get %s error\r\n", what);
        break;
    }
    board_pclose(f);
    return 0;
}

/* DHCP unless the file configures our interface itself. */
static int readDhcpFlag() {
    FILE *f = runCommand("cat /etc/dhcpcd.conf");
    if (!f) return -1;
    char want[NET_IFNAME_MAX + 16];
    snprintf(want, sizeof want, "interface %s", s_live.name);
    char line[LINE_MAX_BYTES];
    s_live.dhcp = 1;
    while (fgets(line, sizeof line, f)) {
        if (strstr(line, want)) {
            s_live.dhcp = 0;
            break;
        }
    }
    board_pclose(f);
    printf("get dhcp = %d\r\n", s_live.dhcp);
    return 0;
}

int Net_ReadLiveConfig() {
    if (readIfconfig() != 0) return -1;
    if (readQuadAfter("ip route show", "default via", "gateway", s_live.gateway) != 0) return -1;
    if (readQuadAfter("cat /etc/resolv.conf", "nameserver", "dns", s_live.dns) != 0) return -1;
    if (readDhcpFlag() != 0) return -1;
    /* Kept for a later return to DHCP. */
    if (s_live.dhcp == 1 && runQuiet("cp /etc/dhcpcd.conf /etc/dhcpcd.conf.dhcp") != 0) return -1;
    return 0;
}

int Net_GetLiveConfig(uint8_t *dhcp, uint8_t ip[4], uint8_t gateway[4], uint8_t mask[4],
                      uint8_t dns[4], uint8_t mac[6]) {
    *dhcp = s_live.dhcp;
    memcpy(ip, s_live.ip, 4);
    memcpy(gateway, s_live.gateway, 4);
    memcpy(mask, s_live.mask, 4);
    memcpy(dns, s_live.dns, 4);
    memcpy(mac, s_live.mac, 6);
    return 0;
}

const char *Net_GetInterfaceName() {
    return s_live.name;
}

/* ---- writing ------------------------------------------------------- */

static int writeStaticFile(int prefix) {
    const uint8_t *ip = s_live.ip, *gw = s_live.gateway, *dns = s_live.dns;
    char text[256];
    int n = snprintf(text, sizeof text,
                     "interface %s\n"
                     "static ip_address=%d.%d.%d.%d/%d\n"
                     "static routers=%d.%d.%d.%d\n"
                     "static domain_name_servers=%d.%d.%d.%d\n",
                     s_live.name, ip[0], ip[1], ip[2], ip[3], prefix, gw[0], gw[1], gw[2], gw[3],
                     dns[0], dns[1], dns[2], dns[3]);
    if (n < 0 || n >= int(sizeof text)) return -1;
    return File_ReplaceFile(kDhcpcdConf, text, uint32_t(n)) ? 0 : -1;
}

int Net_WriteConfig(uint8_t dhcp, const uint8_t ip[4], const uint8_t gateway[4],
                    const uint8_t mask[4], const uint8_t dns[4]) {
    int prefix = 0;
    if (dhcp == 0) {
        prefix = Net_MaskPrefix(mask);
        if (prefix < 0) {
            printf("netmask %d.%d.%d.%d is not a prefix: %s not written\r\n", mask[0], mask[1],
                   mask[2], mask[3], kDhcpcdConf);
            return -1;
        }
        /* Without a name the file would configure no interface, and without
         * the copy the DHCP file would be lost: a live read gives both. */
        if (s_live.name[0] == '\0' || board_access(kDhcpCopy, F_OK) != 0) Net_ReadLiveConfig();
        if (s_live.name[0] == '\0') {
            printf("no interface name: %s not written\r\n", kDhcpcdConf);
            return -1;
        }
    }
    s_live.dhcp = dhcp;
    memcpy(s_live.ip, ip, 4);
    memcpy(s_live.gateway, gateway, 4);
    memcpy(s_live.mask, mask, 4);
    memcpy(s_live.dns, dns, 4);
    if (dhcp == 0) return writeStaticFile(prefix);
    /* A missing copy leaves the file as it is. */
    runQuiet("cp /etc/dhcpcd.conf.dhcp /etc/dhcpcd.conf");
    return 0;
}

void Net_ApplyConfig() {
    const UserPref *p = GetUserPref();
    Net_WriteConfig(p->dhcp, p->ip, p->gateway, p->netmask, p->dns1);
}

/* ---- setters ------------------------------------------------------- */

static void saveUserPrefLater() {
    SaveUserPref();
}

/* Re-arming restarts both timers, so a burst ends in one save and one
 * rewrite after its last setting. */
static void armSaveAndApply() {
    Timer_Start(saveUserPrefLater, NET_SAVE_DELAY_MS);
    Timer_Start(Net_ApplyConfig, NET_APPLY_DELAY_MS);
}

void Net_SetIp(const uint8_t ip[4]) {
    memcpy(GetUserPref()->ip, ip, 4);
    armSaveAndApply();
}

int Net_SetMask(const uint8_t mask[4]) {
    if (Net_MaskPrefix(mask) < 0) {
        printf("netmask %d.%d.%d.%d refused: not a prefix\r\n", mask[0], mask[1], mask[2], mask[3]);
        return 0;
    }
    memcpy(GetUserPref()->netmask, mask, 4);
    armSaveAndApply();
    return 1;
}

void Net_SetGateway(const uint8_t gateway[4]) {
    memcpy(GetUserPref()->gateway, gateway, 4);
    armSaveAndApply();
}

void Net_EnableDhcp() {
    GetUserPref()->dhcp = 1;
    armSaveAndApply();
}

void Net_DisableDhcp() {
    GetUserPref()->dhcp = 0;
    armSaveAndApply();
}

void Net_GetIp(uint8_t out[4]) {
    memcpy(out, GetUserPref()->ip, 4);
}

void Net_GetMask(uint8_t out[4]) {
    memcpy(out, GetUserPref()->netmask, 4);
}

void Net_GetGateway(uint8_t out[4]) {
    memcpy(out, GetUserPref()->gateway, 4);
}

void Net_SetHostAddressFlag() {
    s_host_address = 1;
}

int Net_GetHostAddressFlag() {
    return s_host_address;
}

/* ---- printing and checking ----------------------------------------- */

static void printUserPref() {
    const UserPref *p = GetUserPref();
    printf("DHCP=%d,IP=%d.%d.%d.%d\r\n", p->dhcp, p->ip[0], p->ip[1], p->ip[2], p->ip[3]);
    printf("NetMask=%d.%d.%d.%d\r\n", p->netmask[0], p->netmask[1], p->netmask[2], p->netmask[3]);
    printf("DefGW=%d.%d.%d.%d\r\n", p->gateway[0], p->gateway[1], p->gateway[2], p->gateway[3]);
    printf("MAC=%d.%d.%d.%d\r\n", p->mac[0], p->mac[1], p->mac[2], p->mac[3]);
}

void Net_PrintConfig() {
    /* A read that stopped half-way would put stale or empty values into
     * the wanted configuration: only a complete one is taken. */
    if (!s_host_address && Net_ReadLiveConfig() == 0) {
        UserPref *p = GetUserPref();
        Net_GetLiveConfig(&p->dhcp, p->ip, p->gateway, p->netmask, p->dns1, p->mac);
    }
    printUserPref();
}

void Net_CheckConfig() {
    LiveConfig live;
    Net_ReadLiveConfig();
    Net_GetLiveConfig(&live.dhcp, live.ip, live.gateway, live.mask, live.dns, live.mac);
    const UserPref *p = GetUserPref();
    bool differs = live.dhcp != p->dhcp;
    if (!differs && live.dhcp == 0) {
        differs = memcmp(live.ip, p->ip, 4) != 0 || memcmp(live.mask, p->netmask, 4) != 0 ||
                  memcmp(live.gateway, p->gateway, 4) != 0;
    }
    if (differs) {
        printf("ResetInputSetting\r\n");
        Timer_Start(Net_ApplyConfig, NET_RECHECK_DELAY_MS);
    }
    printUserPref();
}
