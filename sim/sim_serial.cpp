/*
 * The board's serial lines, /dev/ttyS8 (panel controller) and /dev/ttyS5
 * (Bluetooth module).
 *
 * In the running simulator each line is a real pseudo-terminal: the slave is
 * linked at <root>/dev/ttyS8, so mixcore's termios code runs unchanged, and
 * the model attached to the line talks on the master. A test or panel-tool
 * that linked and claimed its own pty there first keeps the line for itself
 * (line_claim.h); any other link found there is stale, left by a run that
 * was killed, and is replaced: the pty it names may by now be somebody's
 * terminal. The board holds one slave descriptor open, never read, so the
 * master never sees a hang-up.
 *
 * In unit tests the lines are in-process devices: what mixcore writes goes
 * straight to the model, and what the model sends waits in a queue that
 * mixcore's reads take.
 */
#include "sim/line_claim.h"
#include "sim/sim.h"
#include "sim/sim_internal.h"

#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

struct Line {
    const char *name;
    const char *path;
    int master = -1; /* running simulator */
    int slave_keep = -1;
    std::string slave_name; /* of the board's own pty */
    const SimSerialModel *model = nullptr;
    std::mutex lock; /* in-process queue */
    std::deque<uint8_t> to_mixcore;
    struct termios attrs {};
};
Line g_lines[2] = {{"ttyS8", "/dev/ttyS8"}, {"ttyS5", "/dev/ttyS5"}};
bool g_in_process = false;

Line *line_by_name(const char *name) {
    for (Line &l : g_lines) {
        if (strcmp(l.name, name) == 0) return &l;
    }
    return nullptr;
}

/* Keeps a claimed link, or clears the way for the board's own pty. */
bool check_link(Line &l, const std::string &link, bool *keep, std::string *err) {
    *keep = false;
    char target[256];
    ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n < 0) {
        if (errno == ENOENT) return true;
        *err = "cannot use " + link + ": " +
               (errno == EINVAL ? "it is not a link; remove it" : strerror(errno));
        return false;
    }
    target[n] = 0;
    LineClaim who;
    if (line_claim_live(link.c_str(), target, &who)) {
        fprintf(stderr, "sim: %s: keeping the line that %s (pid %d) linked to %s\n", l.name,
                who.name.c_str(), who.pid, target);
        sim_log("serial", "%s: keeping the line that %s (pid %d) linked to %s", l.name,
                who.name.c_str(), who.pid, target);
        *keep = true;
        return true;
    }
    int before = sim_owner_left_before(link.c_str(), target);
    std::string whose = before > 0 ? "left by mixcore-sim pid " + std::to_string(before)
                                   : std::string("claimed by no running program");
    fprintf(stderr, "sim: %s: replacing the stale link to %s (%s)\n", l.name, target,
            whose.c_str());
    sim_log("serial", "%s: replacing the stale link to %s (%s)", l.name, target, whose.c_str());
    if (unlink(link.c_str()) != 0 && errno != ENOENT) {
        *err = "cannot remove the stale link " + link + ": " + strerror(errno);
        return false;
    }
    unlink((link + ".owner").c_str());
    return true;
}

bool open_pty(Line &l, std::string *err) {
    std::string link = sim_host_path(l.path);
    bool keep;
    if (!check_link(l, link, &keep, err)) return false;
    if (keep) return true;
    int m = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m < 0 || grantpt(m) != 0 || unlockpt(m) != 0) {
        *err = std::string("cannot open a pseudo-terminal for ") + l.name + ": " + strerror(errno);
        if (m >= 0) close(m);
        return false;
    }
    const char *slave = ptsname(m);
    int s = slave ? open(slave, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (s < 0) {
        *err = std::string("cannot open the pseudo-terminal ") + (slave ? slave : "?") + ": " +
               strerror(errno);
        close(m);
        return false;
    }
    struct termios t;
    if (tcgetattr(s, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(s, TCSANOW, &t);
    }
    if (symlink(slave, link.c_str()) != 0) {
        *err = "cannot link " + link + " to " + slave + ": " + strerror(errno);
        close(s);
        close(m);
        return false;
    }
    sim_owner_made(link.c_str(), slave);
    fcntl(m, F_SETFL, fcntl(m, F_GETFL) | O_NONBLOCK);
    l.slave_name = slave;
    l.master = m;
    l.slave_keep = s;
    sim_log("serial", "%s -> %s", l.name, slave);
    return true;
}

/* ---- in-process line device (unit tests) ---- */

bool line_present() {
    return g_in_process;
}

template <int I> void *line_open(int) {
    return &g_lines[I];
}

ssize_t line_read(void *st, void *buf, size_t len) {
    Line *l = static_cast<Line *>(st);
    std::lock_guard<std::mutex> g(l->lock);
    size_t n = 0;
    uint8_t *out = static_cast<uint8_t *>(buf);
    while (n < len && !l->to_mixcore.empty()) {
        out[n++] = l->to_mixcore.front();
        l->to_mixcore.pop_front();
    }
    return ssize_t(n);
}

ssize_t line_write(void *st, const void *buf, size_t len) {
    Line *l = static_cast<Line *>(st);
    if (l->model) l->model->on_rx(static_cast<const uint8_t *>(buf), len);
    return ssize_t(len);
}

int line_tcgetattr(void *st, struct termios *t) {
    *t = static_cast<Line *>(st)->attrs;
    return 0;
}

int line_tcsetattr(void *st, int, const struct termios *t) {
    static_cast<Line *>(st)->attrs = *t;
    return 0;
}

int line_tcflush(void *st, int queue) {
    Line *l = static_cast<Line *>(st);
    if (queue == TCIFLUSH || queue == TCIOFLUSH) {
        std::lock_guard<std::mutex> g(l->lock);
        l->to_mixcore.clear();
    }
    return 0;
}

const SimDevice kLine0 = {"/dev/ttyS8",   line_present,   line_open<0>, nullptr,
                          line_read,      line_write,     nullptr,      nullptr,
                          line_tcgetattr, line_tcsetattr, line_tcflush};
const SimDevice kLine1 = {"/dev/ttyS5",   line_present,   line_open<1>, nullptr,
                          line_read,      line_write,     nullptr,      nullptr,
                          line_tcgetattr, line_tcsetattr, line_tcflush};

void register_lines() {
    sim_register_device(&kLine0);
    sim_register_device(&kLine1);
}
SIM_REGISTER(register_lines);

} // namespace

void sim_register_serial_model(const SimSerialModel *m) {
    if (Line *l = line_by_name(m->line)) l->model = m;
}

bool sim_serial_start(bool ptys, std::string *err) {
    g_in_process = !ptys;
    for (Line &l : g_lines) {
        std::lock_guard<std::mutex> g(l.lock);
        l.to_mixcore.clear();
        memset(&l.attrs, 0, sizeof l.attrs);
    }
    if (!ptys) return true;
    for (Line &l : g_lines) {
        std::string why;
        if (open_pty(l, &why)) continue;
        if (err) *err = why;
        return false;
    }
    return true;
}

void sim_serial_send(const char *line, const void *data, size_t len) {
    Line *l = line_by_name(line);
    if (!l) return;
    if (g_in_process) {
        std::lock_guard<std::mutex> g(l->lock);
        const uint8_t *p = static_cast<const uint8_t *>(data);
        l->to_mixcore.insert(l->to_mixcore.end(), p, p + len);
        return;
    }
    const uint8_t *p = static_cast<const uint8_t *>(data);
    while (len > 0 && l->master >= 0) {
        ssize_t n = write(l->master, p, len);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                usleep(1000);
                continue;
            }
            sim_log("serial", "%s: write to master failed: %s", l->name, strerror(errno));
            return;
        }
        p += n;
        len -= size_t(n);
    }
}

bool sim_serial_may_open(const std::string &norm) {
    if (g_in_process) return true; /* the lines are models */
    for (Line &l : g_lines) {
        if (norm != l.path) continue;
        std::string link = sim_host_path(l.path);
        char target[256];
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n < 0) return false;
        target[n] = 0;
        LineClaim who;
        return (l.master >= 0 && l.slave_name == target) ||
               line_claim_live(link.c_str(), target, &who);
    }
    return true;
}

int sim_serial_poll_fds(struct pollfd *fds, int max) {
    int n = 0;
    for (Line &l : g_lines) {
        if (l.master >= 0 && n < max) fds[n++] = {l.master, POLLIN, 0};
    }
    return n;
}

void sim_serial_service_fds(const struct pollfd *fds, int n) {
    for (int i = 0; i < n; i++) {
        if (!(fds[i].revents & POLLIN)) continue;
        for (Line &l : g_lines) {
            if (l.master != fds[i].fd) continue;
            uint8_t buf[4096];
            ssize_t got;
            while ((got = read(l.master, buf, sizeof buf)) > 0) {
                if (l.model) l.model->on_rx(buf, size_t(got));
            }
        }
    }
}
