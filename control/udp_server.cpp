/*
 * UDP endpoint. Sockets are real in every build of mixcore; they do not go
 * through the board seam.
 *
 * The receive thread never waits for the main thread: it copies each
 * datagram into the sender's ring and goes back to the socket. Sends are
 * fire and forget: a lost answer is the peer's to repeat, as on the serial
 * line.
 */
#include "control/udp_server.h"

#include "control/channels.h"
#include "core/sys_time.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

static std::atomic<int> s_fd{-1};
static std::atomic<bool> s_thread_started{false};

/* Receive thread only: the sender of the datagram being handed over. */
static uint32_t s_last_address;
static uint16_t s_last_port;
static uint8_t s_rx[UDP_RX_BUFFER];

/* Main thread only. */
static uint8_t s_staging[UDP_CHUNK];

uint64_t udpPeerHandle(uint32_t address, uint16_t port) {
    return uint64_t(port) << 32 | address;
}

/* The four address bytes, in the order they stand in the socket address,
 * read little-endian. */
static uint32_t addressOf(const struct in_addr &a) {
    const uint8_t *b = reinterpret_cast<const uint8_t *>(&a.s_addr);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

static void setAddress(struct in_addr *a, uint32_t address) {
    uint8_t *b = reinterpret_cast<uint8_t *>(&a->s_addr);
    for (int i = 0; i < 4; i++) b[i] = uint8_t(address >> (8 * i));
}

/* The serial receive thread already runs: end without the static
 * destructors, which would pull state from under it. */
static void endProgram(int status) {
    fflush(stdout);
    fflush(stderr);
    _exit(status);
}

int udp_server_open() {
    static std::atomic<bool> s_opened{false};
    if (s_opened.exchange(true)) return s_fd.load();
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) {
        perror("socket");
        endProgram(1);
    }
    struct sockaddr_in addr;
    memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(UDP_CONTROL_PORT);
    if (bind(fd, reinterpret_cast<struct sockaddr *>(&addr), sizeof addr) < 0) {
        perror("bind");
        endProgram(2);
    }
    s_fd.store(fd);
    return fd;
}

void udp_server_init() {
    int fd = udp_server_open();
    if (s_thread_started.exchange(true)) return;
    static int s_thread_fd;
    s_thread_fd = fd;
    pthread_t t;
    /* Default attributes: the thread runs with the creator's policy and
     * priority. */
    if (pthread_create(&t, nullptr, udp_recv_thread, &s_thread_fd) == 0) pthread_detach(t);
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

void udp_send_chunk(const uint8_t *bytes, uint32_t length, uint32_t address, uint16_t port) {
    struct sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    setAddress(&to.sin_addr, address);
    /* The result is not looked at: nobody may be listening. */
    (void)sendto(s_fd.load(std::memory_order_relaxed), bytes, length, 0,
                 reinterpret_cast<struct sockaddr *>(&to), sizeof to);
}

void udp_send_to_peer(uint64_t handle, const uint8_t *bytes, uint32_t length) {
    uint16_t port = uint16_t(handle >> 32);
    uint32_t address = uint32_t(handle);
    while (length > 0) {
        uint32_t n = length > uint32_t(UDP_CHUNK) ? uint32_t(UDP_CHUNK) : length;
        memcpy(s_staging, bytes, n);
        udp_send_chunk(s_staging, n, address, port);
        bytes += n;
        length -= n;
    }
}
