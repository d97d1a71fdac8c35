/*
 * The UDP receive thread. It never waits for the main thread: it copies
 * each datagram into the sender's ring and goes back to the socket.
 */
#include "control/udp_server.h"

#include "control/channels.h"
#include "core/sys_time.h"

#include <atomic>
#include <cstring>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>

static std::atomic<bool> s_thread_started{false};

/* Receive thread only: the sender of the datagram being handed over. */
static uint32_t s_last_address;
static uint16_t s_last_port;
static uint8_t s_rx[UDP_RX_BUFFER];

/* The four address bytes, in the order they stand in the socket address,
 * read little-endian. */
static uint32_t addressOf(const struct in_addr &a) {
    const uint8_t *b = reinterpret_cast<const uint8_t *>(&a.s_addr);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void udp_server_init() {
    int fd = udp_server_open();
    if (s_thread_started.exchange(true)) return;
    static int s_thread_fd;
    s_thread_fd = fd;
    pthread_t t;
    /* Default attributes: the thread runs with the creator's policy and
     * priority. */
    if (pthread_create(&t, nullptr, udp_recv_thread, &s_thread_fd) == 0) {
        pthread_setname_np(t, "udp_rx"); /* for ps and the idle benchmark */
        pthread_detach(t);
    }
}

int udp_receive_one(int fd) {
    struct sockaddr_in from;
    socklen_t len = sizeof from;
    memset(&from, 0, sizeof from);
    ssize_t n = recvfrom(fd, s_rx, UDP_RX_MAX, 0, reinterpret_cast<struct sockaddr *>(&from), &len);
    if (n <= 0) return int(n); /* an empty datagram carries nothing for a channel */
    s_last_port = ntohs(from.sin_port);
    s_last_address = addressOf(from.sin_addr);
    udp_to_channel(s_rx, uint32_t(n));
    return int(n);
}

void *udp_recv_thread(void *arg) {
    int fd = *static_cast<int *>(arg);
    memset(s_rx, 0, sizeof s_rx);
    /* Only a failing socket is worth a pause. An empty datagram is taken
     * like any other: pausing after it would let a peer sending nothing but
     * empty datagrams fill the socket's queue, and everyone else's requests
     * would be dropped there. */
    for (;;) {
        if (udp_receive_one(fd) < 0) Sys_DelayUs(10);
    }
    return nullptr;
}

void udp_to_channel(const uint8_t *bytes, uint32_t length) {
    IsrReceiveBuffer(CHANNEL_UDP, udpPeerHandle(s_last_address, s_last_port), bytes, length);
}
