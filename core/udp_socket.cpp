/*
 * The control protocol's UDP socket. Sockets are real in every build of
 * mixcore; they do not go through the board seam.
 *
 * Sends are fire and forget: a lost answer is the peer's to repeat, as on
 * the serial line. Only the main thread sends; the receive thread reads the
 * descriptor once it is open.
 */
#include "core/udp_socket.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

static std::atomic<int> s_fd{-1};

/* Main thread only. */
static uint8_t s_staging[UDP_CHUNK];

uint64_t udpPeerHandle(uint32_t address, uint16_t port) {
    return uint64_t(port) << 32 | address;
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
