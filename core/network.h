/*
 * Network settings. The wanted configuration is UserPref's (DHCP flag,
 * address, gateway, netmask, first DNS server, MAC). The live one is read
 * from the system through the shell (ifconfig, ip route show, resolv.conf,
 * dhcpcd.conf) into a cache. Writing it means rewriting /etc/dhcpcd.conf
 * for a static address, or putting back the copy of the DHCP file taken
 * when the live configuration was last read in DHCP mode. No network
 * service is restarted: the system takes the file when it next reads it.
 *
 * The setters store at once and defer the work to one-shot timers (the
 * save after 1000 ms, the rewrite after 1500 ms), so a burst of settings
 * costs one save and one rewrite, made from the complete values.
 *
 * Main thread only; the shell commands block the main loop while they run.
 */
#pragma once

#include <cstdint>

enum {
    NET_IFNAME_MAX = 15, /* the longest interface name taken from ifconfig */
    NET_SAVE_DELAY_MS = 1000,
    NET_APPLY_DELAY_MS = 1500,
    NET_RECHECK_DELAY_MS = 3000,
};

/* Runs the shell commands and fills the live cache. 0, or -1 when a command
 * cannot be started or ifconfig names no usable interface (what the earlier
 * steps read stays in the cache). In DHCP mode it keeps a copy of the DHCP
 * file for a later return to DHCP. */
int Net_ReadLiveConfig();
/* Copies the live cache. 0. */
int Net_GetLiveConfig(uint8_t *dhcp, uint8_t ip[4], uint8_t gateway[4], uint8_t mask[4],
                      uint8_t dns[4], uint8_t mac[6]);
/* The interface name of the live cache ("" until a live read found one). */
const char *Net_GetInterfaceName();

/* Static (dhcp 0): /etc/dhcpcd.conf := the interface, address/prefix,
 * routers and DNS lines, replaced whole. DHCP: the kept DHCP copy back.
 * 0 written; -1 when nothing was written (a netmask that is not a run of
 * leading ones, or no interface name even after a live read). */
int Net_WriteConfig(uint8_t dhcp, const uint8_t ip[4], const uint8_t gateway[4],
                    const uint8_t mask[4], const uint8_t dns[4]);
/* Net_WriteConfig from UserPref. */
void Net_ApplyConfig();

/* Store into UserPref and arm the deferred save and apply. */
void Net_SetIp(const uint8_t ip[4]);
/* A mask that is not a run of leading ones is refused (the stored one
 * stays, nothing is armed): 1 stored, 0 refused. */
int Net_SetMask(const uint8_t mask[4]);
void Net_SetGateway(const uint8_t gateway[4]);
void Net_EnableDhcp();
void Net_DisableDhcp();
void Net_GetIp(uint8_t out[4]);
void Net_GetMask(uint8_t out[4]);
void Net_GetGateway(uint8_t out[4]);

/* Once the host has set the address, printing the configuration no longer
 * reads the live one back into UserPref (until the program restarts). */
void Net_SetHostAddressFlag();
int Net_GetHostAddressFlag();

/* Unless the host has set the address: a live read, copied into UserPref
 * when it was complete. Then the four lines of UserPref's values. */
void Net_PrintConfig();
/* A live read compared with UserPref; a difference re-applies UserPref
 * after 3000 ms ("ResetInputSetting"). Then the four lines. */
void Net_CheckConfig();

/* Prefix length of a netmask made of leading one bits (0..32); -1 for any
 * other mask. */
int Net_MaskPrefix(const uint8_t mask[4]);
/* Four decimal octets 0..255 separated by '.', followed by neither a digit
 * nor a '.'. 1 parsed into out, 0 refused (out unchanged). */
int Net_ParseDottedQuad(const char *text, uint8_t out[4]);
/* Six hexadecimal octets separated by ':'. 1 / 0 as above. */
int Net_ParseMac(const char *text, uint8_t out[6]);
/* 1 when the name may go into a configuration line: 1..15 characters of
 * [A-Za-z0-9._:-]. */
int Net_IsValidInterfaceName(const char *name, uint32_t len);

/* Back to the start-up state (tests). */
void Net_ResetState();
