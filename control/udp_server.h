/*
 * The UDP endpoint of the control protocol: one datagram socket on port 1000
 * of every local address. A receive thread hands each datagram to the
 * control channel of its sender; the main thread sends answers, long-read
 * payloads and the loopback notifications on the same socket.
 *
 * A peer is known by its handle: port x 2^32 + IPv4 address, the address
 * being its four bytes as they stand in the socket address, read as a
 * little-endian number (127.0.0.1 is 0x0100007F).
 */
#pragma once

#include <cstdint>

enum {
    UDP_CONTROL_PORT = 1000,
    UDP_RX_BUFFER = 4048,
    UDP_RX_MAX = 4047, /* longer datagrams are cut here */
    UDP_CHUNK = 1152,  /* outgoing messages leave in datagrams of at most this */
};

/* Socket, bind, receive thread. Ends the program on a socket failure (exit
 * status 1) or a bind failure (2). Runs once; a later call does nothing. */
void udp_server_init();
/* The socket and its bind alone, without the thread (tests, tools); once.
 * Returns the descriptor. */
int udp_server_open();

void *udp_recv_thread(void *fd);
/* One pass of the receive thread on `fd`: waits for one datagram and hands
 * it on. Returns its length as taken (0: an empty datagram, dropped), or -1
 * when the receive failed. */
int udp_receive_one(int fd);
void udp_to_channel(const uint8_t *bytes, uint32_t length);

void udp_send_to_peer(uint64_t handle, const uint8_t *bytes, uint32_t length);
void udp_send_chunk(const uint8_t *bytes, uint32_t length, uint32_t address, uint16_t port);

uint64_t udpPeerHandle(uint32_t address, uint16_t port);
