/*
 * A private network for a test: the calling thread moves into a fresh
 * network namespace with its loopback up, so ports 1000-1002 are free and
 * test runs never meet each other's traffic. Sockets made and processes
 * started from this thread afterwards live in it.
 *
 * Without root the process first becomes root of a user namespace of its
 * own; that needs a single-threaded process, so call this before starting
 * threads (a static initialiser or a test's SetUp does).
 */
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

inline bool netnsWriteProc(const char *path, const std::string &text) {
    int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return ok;
}

inline bool netnsLoopbackUp(std::string *why) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *why = std::string("socket: ") + strerror(errno);
        return false;
    }
    struct ifreq ifr;
    memset(&ifr, 0, sizeof ifr);
    strncpy(ifr.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &ifr) == 0;
    if (ok) {
        ifr.ifr_flags = short(ifr.ifr_flags | IFF_UP | IFF_RUNNING);
        ok = ioctl(fd, SIOCSIFFLAGS, &ifr) == 0;
    }
    if (!ok) *why = std::string("loopback up: ") + strerror(errno);
    close(fd);
    return ok;
}

inline bool EnterFreshNetwork(std::string *why) {
    if (unshare(CLONE_NEWNET) != 0) {
        if (errno != EPERM) {
            *why = std::string("unshare(CLONE_NEWNET): ") + strerror(errno);
            return false;
        }
        uid_t uid = geteuid();
        gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER) != 0) {
            *why = std::string("unshare(CLONE_NEWUSER): ") + strerror(errno);
            return false;
        }
        netnsWriteProc("/proc/self/setgroups", "deny");
        if (!netnsWriteProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !netnsWriteProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            *why = std::string("user namespace maps: ") + strerror(errno);
            return false;
        }
        if (unshare(CLONE_NEWNET) != 0) {
            *why = std::string("unshare(CLONE_NEWNET) in a user namespace: ") + strerror(errno);
            return false;
        }
    }
    return netnsLoopbackUp(why);
}
