/*
 * A UDP peer of mixcore for tests: a real socket on 127.0.0.1 (a given port,
 * or one the kernel picks), with sends to mixcore's port and receives with a
 * time-out.
 */
#pragma once

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

class UdpPeer {
  public:
    explicit UdpPeer(uint16_t port = 0) {
        fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return;
        struct sockaddr_in a = loopback(port);
        if (bind(fd_, reinterpret_cast<struct sockaddr *>(&a), sizeof a) != 0) {
            close(fd_);
            fd_ = -1;
            return;
        }
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<struct sockaddr *>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~UdpPeer() {
        if (fd_ >= 0) close(fd_);
    }
    UdpPeer(const UdpPeer &) = delete;
    UdpPeer &operator=(const UdpPeer &) = delete;

    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    uint16_t port() const { return port_; }
    /* mixcore's handle of this peer: port x 2^32 + 127.0.0.1. */
    uint64_t handle() const { return uint64_t(port_) << 32 | 0x0100007Fu; }

    bool Send(const std::string &bytes, uint16_t to_port = 1000) const {
        struct sockaddr_in a = loopback(to_port);
        return sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<struct sockaddr *>(&a),
                      sizeof a) == ssize_t(bytes.size());
    }

    /* One datagram, or "" after timeout_ms without one. */
    std::string Recv(int timeout_ms, uint16_t *from_port = nullptr) const {
        struct pollfd p = {fd_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) != 1) return std::string();
        char buf[65536];
        struct sockaddr_in from;
        socklen_t len = sizeof from;
        ssize_t n =
            recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<struct sockaddr *>(&from), &len);
        if (n < 0) return std::string();
        if (from_port) *from_port = ntohs(from.sin_port);
        return std::string(buf, size_t(n));
    }

    /* Every datagram that arrives until none has come for quiet_ms. */
    std::vector<std::string> Drain(int quiet_ms) const {
        std::vector<std::string> all;
        for (;;) {
            std::string d = Recv(quiet_ms);
            if (d.empty()) return all;
            all.push_back(d);
        }
    }

  private:
    static struct sockaddr_in loopback(uint16_t port) {
        struct sockaddr_in a;
        memset(&a, 0, sizeof a);
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    int fd_ = -1;
    uint16_t port_ = 0;
};
