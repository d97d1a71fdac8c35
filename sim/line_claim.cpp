/*
 * Claims on serial-line links and the board lock's holder; see line_claim.h.
 *
 * Whether a program holds a pty's master is read from /proc: its master
 * descriptors show "tty-index: N" in their fdinfo. When /proc does not let
 * us look (another user's program), a running claimant is believed.
 */
#include "sim/line_claim.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::string claim_path(const char *link) {
    return std::string(link) + ".owner";
}

bool read_claim(const char *link, LineClaim *c) {
    FILE *f = fopen(claim_path(link).c_str(), "r");
    if (!f) return false;
    char name[64] = {};
    int pid = 0;
    bool ok = fscanf(f, "%d %63s", &pid, name) >= 1 && pid > 0;
    fclose(f);
    if (!ok) return false;
    c->pid = pid;
    c->name = name[0] ? name : "a program";
    return true;
}

bool running(int pid) {
    return kill(pid, 0) == 0 || errno == EPERM;
}

/* 1: pid holds the master of pty n; 0: it does not; -1: cannot tell. */
int holds_master(int pid, int n) {
    std::string dir = "/proc/" + std::to_string(pid) + "/fd";
    DIR *d = opendir(dir.c_str());
    if (!d) return errno == ENOENT ? 0 : -1;
    int found = 0;
    bool blind = false; /* some descriptor we may not look at */
    while (struct dirent *e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        char target[64];
        ssize_t len = readlink((dir + "/" + e->d_name).c_str(), target, sizeof target - 1);
        if (len < 0 && (errno == EACCES || errno == EPERM)) blind = true;
        if (len <= 0) continue;
        target[len] = 0;
        if (strcmp(target, "/dev/ptmx") != 0 && strcmp(target, "/dev/pts/ptmx") != 0) continue;
        std::string info = "/proc/" + std::to_string(pid) + "/fdinfo/" + e->d_name;
        FILE *f = fopen(info.c_str(), "r");
        if (!f) continue;
        char line[128];
        while (fgets(line, sizeof line, f)) {
            int index;
            if (sscanf(line, "tty-index: %d", &index) == 1 && index == n) found = 1;
        }
        fclose(f);
        if (found) break;
    }
    closedir(d);
    return found ? 1 : blind ? -1 : 0;
}

} // namespace

bool line_claim_write(const char *link, const char *name) {
    std::string path = claim_path(link);
    FILE *f = fopen(path.c_str(), "w");
    if (!f) return false;
    bool ok = fprintf(f, "%d %s\n", int(getpid()), name) > 0;
    return fclose(f) == 0 && ok;
}

void line_claim_remove(const char *link) {
    LineClaim c;
    if (read_claim(link, &c) && c.pid == int(getpid())) unlink(claim_path(link).c_str());
}

bool line_claim_live(const char *link, const char *slave, LineClaim *who) {
    LineClaim c;
    int n;
    char rest;
    if (!read_claim(link, &c) || !running(c.pid)) return false;
    if (sscanf(slave, "/dev/pts/%d%c", &n, &rest) != 1) return false;
    int held = holds_master(c.pid, n);
    if (held == 0) return false;
    *who = c;
    return true;
}

std::string line_claim_lock_path(const std::string &root) {
    return root + "/board.lock";
}

int line_claim_board_holder(const std::string &root) {
    int fd = open(line_claim_lock_path(root).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    int holder = 0;
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
        flock(fd, LOCK_UN);
    } else if (errno == EWOULDBLOCK) {
        char buf[64] = {};
        holder = -1;
        int pid;
        if (pread(fd, buf, sizeof buf - 1, 0) > 0 && sscanf(buf, "pid %d", &pid) == 1) holder = pid;
    }
    close(fd);
    return holder;
}
