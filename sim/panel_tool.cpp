/*
 * panel-tool: the panel controller model as a program of its own, for
 * clicking keys by hand. It opens a pseudo-terminal and plays the panel on
 * its master side; mixcore (or anything else) uses the slave as its serial
 * line. Commands are read from standard input, one a line, with the world
 * socket's words: "key 5", "key 5 long", "fader 3 512", "tbar 1024 500",
 * "take cut", "panel leds", "panel mode silent"...
 *
 *   panel-tool [-l <link path>] [-v]
 *
 * -l links the slave at the given path and claims the link (for example
 * <sim root>/dev/ttyS8, before mixcore-sim starts: the board keeps a line
 * that a running program claims); -v prints the model's log on standard
 * error. It ends at the end of its input, once what it queued has gone out
 * and been read, or on SIGINT or SIGTERM, and removes its link then.
 */
#include "sim/line_claim.h"
#include "sim/panel_model.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

const char kUsage[] = "usage: panel-tool [-l <link path>] [-v]\n"
                      "\n"
                      "Plays the panel controller on a pseudo-terminal of its own and reads the\n"
                      "world socket's panel lines from standard input, one a line: key 50,\n"
                      "key 50 long, fader 3 512, tbar 1024 500, take cut, panel leds, ...\n"
                      "\n"
                      "  -l <path>  link the pty there, e.g. simroot/dev/ttyS8 before mixcore-sim\n"
                      "             starts (a running board keeps the line it opened)\n"
                      "  -v         print the model's log on standard error\n"
                      "\n"
                      "It ends at the end of its input (or on quit, SIGINT, SIGTERM).\n";

int g_master = -1;
bool g_verbose = false;
uint64_t g_wake = UINT64_MAX;
volatile sig_atomic_t g_stop = 0;

void on_stop(int) {
    g_stop = 1;
}

uint64_t now_us() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

void send_bytes(const uint8_t *p, size_t len) {
    while (len > 0) {
        ssize_t n = write(g_master, p, len);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                usleep(1000);
                continue;
            }
            fprintf(stderr, "panel-tool: write: %s\n", strerror(errno));
            return;
        }
        p += n;
        len -= size_t(n);
    }
}

void log_line(const char *text) {
    if (g_verbose) fprintf(stderr, "panel: %s\n", text);
}

void wake_at(uint64_t at_us) {
    if (at_us < g_wake) g_wake = at_us;
}

const PanelModelIo kIo = {send_bytes, now_us, log_line, wake_at, nullptr};

std::vector<std::string> split(const std::string &line) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') j++;
        if (j > i) w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}

void run_line(const std::string &line) {
    std::vector<std::string> words = split(line);
    if (words.empty()) return;
    std::string out;
    std::string err = panel_model_command(words, &out);
    fputs(out.c_str(), stdout);
    if (err.empty()) {
        puts("ok");
    } else {
        printf("err %s\n", err.c_str());
    }
    fflush(stdout);
}

/* The link's folders, so a board root that does not exist yet can take it. */
void makeParents(const char *path) {
    std::string p = path;
    for (size_t at = p.find('/', 1); at != std::string::npos; at = p.find('/', at + 1)) {
        mkdir(p.substr(0, at).c_str(), 0755);
    }
}

/* Says so when the line is someone else's already: a board that runs has
 * opened the pty the link named, and keeps it until it restarts. */
void warn_if_in_use(const char *link) {
    char target[256];
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n < 0) return;
    target[n] = 0;
    std::string dev = link;
    dev = dev.substr(0, dev.rfind('/'));
    std::string root = dev.substr(0, dev.rfind('/'));
    int board = line_claim_board_holder(root.empty() ? "/" : root);
    LineClaim who;
    if (board != 0) {
        fprintf(stderr,
                "panel-tool: warning: %s is in use: mixcore-sim%s runs on %s and has the line "
                "open; it hears this panel only after it restarts\n",
                link, board > 0 ? (" (pid " + std::to_string(board) + ")").c_str() : "",
                root.c_str());
    } else if (line_claim_live(link, target, &who)) {
        fprintf(stderr, "panel-tool: warning: %s is in use by %s (pid %d); taking it over\n", link,
                who.name.c_str(), who.pid);
    }
}

int open_pty(const char *link, int *slave_keep) {
    int m = posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0 || grantpt(m) != 0 || unlockpt(m) != 0) return -1;
    const char *name = ptsname(m);
    int s = name ? open(name, O_RDWR | O_NOCTTY) : -1;
    if (s < 0) return -1;
    struct termios t;
    if (tcgetattr(s, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(s, TCSANOW, &t);
    }
    /* Held open and never read, so the master sees no hang-up when the
     * other program closes its end. */
    *slave_keep = s;
    fcntl(m, F_SETFL, fcntl(m, F_GETFL) | O_NONBLOCK);
    fprintf(stderr, "panel-tool: panel controller on %s\n", name);
    if (link) {
        makeParents(link);
        warn_if_in_use(link);
        unlink(link);
        if (symlink(name, link) != 0 || !line_claim_write(link, "panel-tool")) {
            fprintf(stderr, "panel-tool: cannot link %s: %s\n", link, strerror(errno));
            return -1;
        }
        fprintf(stderr, "panel-tool: linked at %s\n", link);
    }
    return m;
}

/* Removes the link while it is still ours. */
void unlink_ours(const char *link, int master) {
    if (!link) return;
    char target[256];
    ssize_t n = readlink(link, target, sizeof target - 1);
    const char *mine = ptsname(master);
    if (n > 0 && mine) {
        target[n] = 0;
        if (strcmp(target, mine) == 0) unlink(link);
    }
    line_claim_remove(link);
}

/* Bytes written to the line that nobody has read yet. */
int unread(int slave) {
    int n = 0;
    return ioctl(slave, FIONREAD, &n) == 0 ? n : 0;
}

} // namespace

int main(int argc, char **argv) {
    const char *link = nullptr;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "-l") == 0 && i + 1 < argc) {
            link = argv[++i];
        } else if (strcmp(argv[i], "-v") == 0) {
            g_verbose = true;
        } else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            fputs(kUsage, stdout);
            return 0;
        } else {
            fprintf(stderr, "panel-tool: unknown argument %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    struct sigaction sa {};
    sa.sa_handler = on_stop;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    int slave_keep = -1;
    g_master = open_pty(link, &slave_keep);
    if (g_master < 0) {
        fprintf(stderr, "panel-tool: no pseudo-terminal: %s\n", strerror(errno));
        return 1;
    }
    panel_model_attach(&kIo);
    panel_model_reset();

    std::string pending;
    bool input_open = true;
    uint64_t drain_until = 0;
    while (!g_stop) {
        /* At the end of input: what is queued goes out, and the other end
         * gets up to a second to read it. */
        if (!input_open && g_wake == UINT64_MAX &&
            (unread(slave_keep) == 0 || now_us() >= drain_until))
            break;
        struct pollfd fds[2] = {{g_master, POLLIN, 0}, {0, POLLIN, 0}};
        int timeout = 100;
        uint64_t now = now_us();
        if (g_wake != UINT64_MAX) timeout = g_wake <= now ? 0 : int((g_wake - now + 999) / 1000);
        if (timeout > 100) timeout = 100;
        if (!input_open && timeout > 10) timeout = 10;
        int r = poll(fds, input_open ? 2 : 1, timeout);
        if (r < 0 && errno != EINTR) break;
        if (r > 0 && (fds[0].revents & POLLIN)) {
            uint8_t buf[4096];
            ssize_t n;
            while ((n = read(g_master, buf, sizeof buf)) > 0) panel_model_rx(buf, size_t(n));
        }
        if (r > 0 && input_open && (fds[1].revents & (POLLIN | POLLHUP))) {
            char buf[1024];
            ssize_t n = read(0, buf, sizeof buf);
            if (n <= 0) {
                input_open = false;
                drain_until = now_us() + 1000000;
            } else {
                pending.append(buf, size_t(n));
                size_t nl;
                while ((nl = pending.find('\n')) != std::string::npos) {
                    std::string line = pending.substr(0, nl);
                    pending.erase(0, nl + 1);
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    if (line == "quit" || line == "exit") g_stop = 1;
                    if (g_stop) break;
                    run_line(line);
                }
            }
        }
        if (g_wake != UINT64_MAX && g_wake <= now_us()) {
            g_wake = UINT64_MAX;
            panel_model_pump();
        }
    }
    unlink_ours(link, g_master);
    close(slave_keep);
    return 0;
}
