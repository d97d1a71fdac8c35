/*
 * The board's shell: a small interpreter for exactly the commands mixcore
 * runs. sysfs echoes become file writes under the root (and notify the
 * models that watch those files); cat and cp work on files under the root;
 * models add their own commands (insmod, ifconfig, ...). Anything else is
 * logged and refused with status 127, as a missing program would be.
 *
 * The history that `shell log` shows keeps the newest commands only: mixcore
 * runs a fan echo every few seconds for as long as it runs.
 */
#include "board/board.h"
#include "sim/sim.h"
#include "sim/sim_internal.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Handler {
    std::string prefix;
    SimShellHandler fn;
};
std::vector<Handler> &handlers() {
    static std::vector<Handler> v;
    return v;
}

const size_t kHistoryCap = 1000;
std::mutex g_lock;
/* The last commands, oldest first: a running board selects a chip on
 * the HDMI bus thousands of times a second. */
std::deque<std::string> g_history;
uint64_t g_history_dropped = 0;
std::map<FILE *, std::pair<char *, int>> g_streams; /* stream -> (buffer, status) */

std::string trim(const std::string &s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    size_t b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

/* Attribute files stay open once written, and their host files follow
 * the value written last a little later: the bus selection writes two or
 * three GPIO values per chip change, thousands of times a second on a
 * running board, and a host file write each time (its inode and mtime
 * updated) would cost more than the whole register transfer, hiding
 * mixcore's own cost. The value is the shell's at once (the models are
 * told at once); the host file is brought up to it by the board thread
 * (every 50 ms at most), before the board reads or writes that file, and
 * when the board stops or starts afresh. */
struct Attribute {
    int fd;
    std::string text; /* what the file holds, or will hold at the next flush */
    bool dirty;
};
std::mutex g_attr_lock;
std::map<std::string, Attribute> g_attrs;
/* What each echo command names, parsed once (per board: the host path
 * follows the root). */
struct EchoTarget {
    std::string path, value, host;
};
std::map<std::string, EchoTarget> g_echo_targets;

/* A sysfs write replaces the whole value ("2" over "255" reads "2"). The
 * value is written in place and the file cut only when it was longer:
 * truncating to empty first makes the host file system flush the file at
 * close. */
void flushAttribute(Attribute &a) {
    if (!a.dirty) return;
    struct stat st;
    if (pwrite(a.fd, a.text.data(), a.text.size(), 0) == ssize_t(a.text.size()) &&
        fstat(a.fd, &st) == 0 && st.st_size != off_t(a.text.size()))
        (void)!ftruncate(a.fd, off_t(a.text.size()));
    a.dirty = false;
}

void closeAttributes() {
    std::lock_guard<std::mutex> g(g_attr_lock);
    for (auto &kv : g_attrs) {
        flushAttribute(kv.second);
        close(kv.second.fd);
    }
    g_attrs.clear();
    g_echo_targets.clear();
}

/* "echo VALUE > PATH" */
int run_echo(const char *command, std::string *) {
    const char *gt = strchr(command, '>');
    if (!gt) return 0; /* echo to standard output: nothing to do */
    std::unique_lock<std::mutex> g(g_attr_lock);
    auto t = g_echo_targets.find(command);
    if (t == g_echo_targets.end()) {
        EchoTarget e;
        e.value = trim(std::string(command + 5, gt));
        e.path = trim(std::string(gt + 1));
        e.host = sim_host_path(e.path.c_str());
        t = g_echo_targets.emplace(command, e).first;
    }
    const EchoTarget &e = t->second;
    if (e.host.empty()) return 1;
    auto it = g_attrs.find(e.host);
    if (it == g_attrs.end()) {
        /* A regular file only: never through a link planted there, never
         * waiting on a FIFO. */
        off_t size = 0;
        int fd = sim_open_regular(e.host.c_str(), O_RDWR, 0, &size);
        if (fd < 0) return 1; /* as on the device: the attribute does not exist */
        std::string now(size_t(size), '\0');
        if (pread(fd, &now[0], now.size(), 0) != ssize_t(now.size())) now.clear();
        it = g_attrs.emplace(e.host, Attribute{fd, now, false}).first;
    }
    std::string text = e.value + "\n";
    if (it->second.text != text) {
        it->second.text = text;
        it->second.dirty = true;
    }
    EchoTarget told = e; /* the map may change once the lock is released */
    g.unlock();
    sim_note_file_change(told.path.c_str());
    sim_notify_file_write(told.path.c_str(), told.value);
    return 0;
}

int run_cat(const char *command, std::string *out) {
    std::string path = trim(std::string(command + 4));
    return sim_file_read(path.c_str(), out) ? 0 : 1;
}

int run_cp(const char *command, std::string *) {
    std::string args = trim(std::string(command + 3));
    size_t sp = args.find(' ');
    if (sp == std::string::npos) return 1;
    std::string from = trim(args.substr(0, sp)), to = trim(args.substr(sp + 1));
    std::string data;
    if (!sim_file_read(from.c_str(), &data)) return 1;
    sim_note_file_change(to.c_str());
    return sim_file_write(to.c_str(), data) ? 0 : 1;
}

void register_builtins() {
    sim_register_shell("echo ", run_echo);
    sim_register_shell("cat ", run_cat);
    sim_register_shell("cp ", run_cp);
}
SIM_REGISTER(register_builtins);

} // namespace

void sim_register_shell(const char *prefix, SimShellHandler fn) {
    handlers().push_back({prefix, fn});
}

int sim_shell_run(const char *command, std::string *out) {
    sim_cost_us(2000);
    const Handler *best = nullptr;
    for (const Handler &h : handlers()) {
        if (strncmp(command, h.prefix.c_str(), h.prefix.size()) == 0 &&
            (!best || h.prefix.size() > best->prefix.size())) {
            best = &h;
        }
    }
    int status = best ? best->fn(command, out) : 127;
    if (sim_log_enabled()) {
        std::lock_guard<std::mutex> g(g_lock);
        if (g_history.size() >= kHistoryCap) {
            g_history.pop_front();
            g_history_dropped++;
        }
        g_history.push_back("cmd=" + std::string(command) + " status=" + std::to_string(status) +
                            "\n");
    }
    sim_log("shell", "%s -> %d%s", command, status, best ? "" : " (refused)");
    return status;
}

std::string sim_shell_log() {
    std::lock_guard<std::mutex> g(g_lock);
    std::string out;
    if (g_history_dropped) out = "dropped=" + std::to_string(g_history_dropped) + "\n";
    for (const std::string &line : g_history) out += line;
    return out;
}

void sim_shell_flush_files() {
    std::lock_guard<std::mutex> g(g_attr_lock);
    for (auto &kv : g_attrs) flushAttribute(kv.second);
}

void sim_shell_sync_file(const std::string &host, bool forget) {
    std::lock_guard<std::mutex> g(g_attr_lock);
    auto it = g_attrs.find(host);
    if (it == g_attrs.end()) return;
    flushAttribute(it->second);
    if (!forget) return;
    close(it->second.fd);
    g_attrs.erase(it);
}

void sim_shell_reset() {
    closeAttributes();
    std::lock_guard<std::mutex> g(g_lock);
    g_history.clear();
    g_history_dropped = 0;
}

/* Exit statuses in the form system() and pclose() give them. */
static int wait_status(int code) {
    return (code & 0xff) << 8;
}

int board_system(const char *command) {
    if (!command) return 1;
    std::string out;
    return wait_status(sim_shell_run(command, &out));
}

FILE *board_popen(const char *command, const char *mode) {
    if (!command || !mode || mode[0] != 'r') return nullptr;
    if (sim_fault_hit_prefix("shell", command)) {
        sim_log("shell", "%s -> no stream (fault)", command);
        return nullptr;
    }
    std::string out;
    int status = sim_shell_run(command, &out);
    char *buf = static_cast<char *>(malloc(out.size() + 1));
    if (!buf) return nullptr;
    memcpy(buf, out.data(), out.size());
    buf[out.size()] = 0;
    FILE *f = fmemopen(buf, out.size(), "r");
    if (!f) {
        free(buf);
        return nullptr;
    }
    std::lock_guard<std::mutex> g(g_lock);
    g_streams[f] = {buf, wait_status(status)};
    return f;
}

int board_pclose(FILE *f) {
    std::pair<char *, int> s{nullptr, -1};
    {
        std::lock_guard<std::mutex> g(g_lock);
        auto it = g_streams.find(f);
        if (it != g_streams.end()) {
            s = it->second;
            g_streams.erase(it);
        }
    }
    fclose(f);
    free(s.first);
    return s.second;
}
