/*
 * The UDP socket of the control protocol: one datagram socket on port 1000
 * of every local address, and its send path. The receive thread that
 * hands datagrams to the control channels sits above it (control/
 * udp_server.h); answers, long-read payloads and the loopback
 * notifications all leave through this socket.
 *
 * A peer is known by its handle: port x 2^32 + IPv4 address, the address
 * being its four bytes as they stand in the socket address, read as a
 * little-endian number (127.0.0.1 is 0x0100007F).
 */
#pragma once

#include <cstdint>

enum {
    UDP_CONTROL_PORT = 1000,
    UDP_CHUNK = 1152, /* outgoing messages leave in datagrams of at most this */
};

/* The socket and its bind; once (a later call gives the same descriptor).
 * Ends the program on a socket failure (exit status 1) or a bind failure
 * (2). Returns the descriptor. */
int udp_server_open();

void udp_send_to_peer(uint64_t handle, const uint8_t *bytes, uint32_t length);
void udp_send_chunk(const uint8_t *bytes, uint32_t length, uint32_t address, uint16_t port);

uint64_t udpPeerHandle(uint32_t address, uint16_t port);
