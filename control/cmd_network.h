/*
 * The network commands of the control protocol: netmask (132 set, 133
 * read), IP address (136 set, 137 read), gateway (140 set, 141 read), and
 * 142 for the DHCP flag and the MAC address. Addresses travel as four
 * octets, the first in b3, then b4, b5, b6.
 */
#pragma once

#include <cstdint>

/* One of the seven network commands, by its command byte. */
void WrNetSetting(uint8_t command);
/* The command table's entry: WrNetSetting with the request's command. */
void dispatchNetCommand();
