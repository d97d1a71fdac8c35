/*
 * The UDP endpoint's receive side: a thread that waits on the control
 * socket (core/udp_socket.h) and hands each datagram to the control
 * channel of its sender. The main thread answers through the socket's send
 * path.
 */
#pragma once

#include "core/udp_socket.h"

#include <cstdint>

enum {
    UDP_RX_BUFFER = 4048,
    UDP_RX_MAX = 4047, /* longer datagrams are cut here */
};

/* Socket, bind, receive thread. Ends the program on a socket failure (exit
 * status 1) or a bind failure (2). Runs once; a later call does nothing. */
void udp_server_init();

void *udp_recv_thread(void *fd);
/* One pass of the receive thread on `fd`: waits for one datagram and hands
 * it on. Returns its length as taken (0: an empty datagram, dropped), or -1
 * when the receive failed. */
int udp_receive_one(int fd);
void udp_to_channel(const uint8_t *bytes, uint32_t length);
