/*
 * One running board per root, and a clean stop.
 *
 * The running simulator takes an exclusive lock on <root>/board.lock before
 * it touches anything under the root, so a second instance is refused
 * instead of taking the first one's socket and lines. The lock file records
 * what the board made there (its serial-line links with the pty each names,
 * its world socket). The kernel drops the lock when the process dies however
 * it dies, so the next start can tell that what an earlier run left behind
 * is stale, and say whose it was.
 *
 * SIGINT and SIGTERM are taken by a thread of their own (blocked everywhere
 * else), which removes what the board made and then lets the signal end the
 * process as it would have. The same removal runs when mixcore exits by
 * itself. A link is removed only while it still names the board's own pty:
 * panel-tool may have taken the line over meanwhile.
 */
#include "sim/line_claim.h"
#include "sim/sim.h"
#include "sim/sim_internal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/* Fixed arrays: the removal may run at exit, after other statics are gone. */
struct Made {
    char path[4096];
    char target[128]; /* the pty a link names; empty for the socket */
};
enum { kMadeMax = 8 };
Made g_made[kMadeMax];
int g_made_count = 0;
char g_lock_path[4096];
int g_lock_fd = -1;
std::atomic<bool> g_removed{false};

/* The record of the run before this one, read when the lock is taken. */
int g_previous_pid = 0;
std::string g_previous;

sigset_t g_stop_signals;

bool write_record() {
    std::string text = "pid " + std::to_string(getpid()) + "\n";
    for (int i = 0; i < g_made_count; i++)
        text += std::string("made ") + g_made[i].path + " " + g_made[i].target + "\n";
    return ftruncate(g_lock_fd, 0) == 0 &&
           pwrite(g_lock_fd, text.data(), text.size(), 0) == ssize_t(text.size());
}

void remove_made() {
    if (g_removed.exchange(true) || g_lock_fd < 0) return;
    for (int i = 0; i < g_made_count; i++) {
        const Made &m = g_made[i];
        if (m.target[0]) {
            char now[128];
            ssize_t n = readlink(m.path, now, sizeof now - 1);
            if (n < 0) continue;
            now[n] = 0;
            if (strcmp(now, m.target) != 0) continue; /* someone else's link now */
        }
        unlink(m.path);
    }
    /* Unlinked while still held, so a start that opens it now finds its
     * inode gone and opens the new one (see sim_owner_lock). */
    unlink(g_lock_path);
    close(g_lock_fd);
    g_lock_fd = -1;
}

void remove_at_exit() {
    sim_shell_flush_files();
    remove_made();
}

void *stop_thread(void *) {
    int sig = 0;
    while (sigwait(&g_stop_signals, &sig) != 0) {
    }
    sim_shell_flush_files();
    remove_made();
    fprintf(stderr,
            "sim: %s: board stopped; the links it made, world.sock and board.lock are removed\n",
            sig == SIGINT ? "SIGINT" : "SIGTERM");
    /* End as the signal would have ended us, so the parent sees it. */
    signal(sig, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(sig);
    _exit(128 + sig);
}

} // namespace

bool sim_owner_lock(const std::string &root, std::string *err) {
    std::string path = line_claim_lock_path(root);
    snprintf(g_lock_path, sizeof g_lock_path, "%s", path.c_str());
    for (;;) {
        int fd = open(g_lock_path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            *err = "cannot create the lock file " + path + ": " + strerror(errno);
            return false;
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            int e = errno;
            char buf[64] = {};
            int pid = 0;
            if (pread(fd, buf, sizeof buf - 1, 0) > 0) sscanf(buf, "pid %d", &pid);
            close(fd);
            if (e != EWOULDBLOCK) {
                *err = "cannot lock " + path + ": " + strerror(e);
                return false;
            }
            *err = "board root " + root + " is in use by another mixcore-sim" +
                   (pid > 0 ? " (pid " + std::to_string(pid) + ")" : std::string()) +
                   ": stop it first, or give this one a root of its own with MIXCORE_SIM_ROOT";
            return false;
        }
        /* The holder before us may have removed the file between our open
         * and our lock: then we hold a lock nobody else can see. */
        struct stat held, now;
        if (fstat(fd, &held) == 0 && stat(g_lock_path, &now) == 0 && held.st_ino == now.st_ino &&
            held.st_dev == now.st_dev) {
            g_lock_fd = fd;
            break;
        }
        close(fd);
    }
    char buf[16384];
    ssize_t n = pread(g_lock_fd, buf, sizeof buf - 1, 0);
    g_previous.assign(buf, n > 0 ? size_t(n) : 0);
    if (sscanf(g_previous.c_str(), "pid %d", &g_previous_pid) != 1) g_previous_pid = 0;
    g_made_count = 0;
    g_removed = false;
    if (!write_record()) {
        *err = "cannot write the lock file " + path + ": " + strerror(errno);
        close(g_lock_fd);
        g_lock_fd = -1;
        return false;
    }
    return true;
}

int sim_owner_left_before(const char *path, const char *target) {
    std::string line = std::string("made ") + path + " " + target + "\n";
    return g_previous_pid > 0 && g_previous.find(line) != std::string::npos ? g_previous_pid : 0;
}

void sim_owner_made(const char *path, const char *target) {
    if (g_lock_fd < 0 || g_made_count >= kMadeMax) return;
    Made &m = g_made[g_made_count++];
    snprintf(m.path, sizeof m.path, "%s", path);
    snprintf(m.target, sizeof m.target, "%s", target);
    if (!write_record()) sim_log("board", "cannot update %s: %s", g_lock_path, strerror(errno));
}

bool sim_owner_install_stop(std::string *err) {
    sigemptyset(&g_stop_signals);
    sigaddset(&g_stop_signals, SIGINT);
    sigaddset(&g_stop_signals, SIGTERM);
    /* Blocked here, before any other thread exists, so every thread
     * inherits the mask and only the stop thread takes them. */
    int e = pthread_sigmask(SIG_BLOCK, &g_stop_signals, nullptr);
    pthread_t t;
    if (e == 0) e = pthread_create(&t, nullptr, stop_thread, nullptr);
    if (e != 0) {
        *err = std::string("cannot start the stop thread: ") + strerror(e);
        return false;
    }
    pthread_detach(t);
    atexit(remove_at_exit);
    return true;
}
