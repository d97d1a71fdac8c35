/*
 * The world-control socket and the board thread of the running simulator.
 *
 * <root>/world.sock takes one request per line ("noun verb args"), answers
 * "key=value" lines and then "ok" or "err <text>"; a change answers
 * "ok seq=<n>", the log position after it. Tests and people use the same
 * socket; unit tests call sim_world_command() directly.
 *
 * Each noun is registered by the model it belongs to, with its usage, and
 * `help` lists them from that registry: a new noun documents itself where
 * it is registered and nowhere else.
 *
 * The board thread polls the socket, its clients and the serial masters,
 * and runs scheduled model events on time.
 */
#include "sim/sim.h"
#include "sim/sim_internal.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// One entry of the registry that sim_world_command() dispatches on and world_help() prints. The
// usage is kept as a bare pointer, so the text must outlive the registry: a literal, or a static
// string as the sink model passes.
struct Noun {
    SimWorldHandler fn;
    const char *usage;
};
// Built on first use, so a model in another file can register its nouns whatever the order of
// static initialisation. The map is sorted, which gives `help` its alphabetical order.
std::map<std::string, Noun> &nouns() {
    static std::map<std::string, Noun> m;
    return m;
}
std::mutex g_world_lock; /* one request at a time, whoever sends it */

// Cuts a request at spaces and tabs, and a run of them counts as one. A blank line gives an empty
// vector, which sim_world_command() answers with an error.
std::vector<std::string> split_words(const std::string &line) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
        size_t s = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') i++;
        // Trailing blanks leave i equal to s at the end of the line, and no empty word may come
        // from them.
        if (i > s) w.push_back(line.substr(s, i - s));
    }
    return w;
}

/* ---- the board's own nouns ---- */

std::string world_gpio(const std::vector<std::string> &a, std::string *out) {
    long long n;
    if (a.size() < 2 || !sim_parse_num(a[1], &n)) return "usage: gpio <n> [0|1]";
    // The path is built from the parsed number, not the typed word: `gpio 0x10` reaches gpio16.
    std::string path = "/sys/class/gpio/gpio" + std::to_string(n) + "/value";
    if (a.size() >= 3) {
        if (a[2] != "0" && a[2] != "1") return "level must be 0 or 1";
        if (!sim_file_write(path.c_str(), a[2] + "\n")) return "cannot write " + path;
        sim_log("world", "gpio %lld := %s", n, a[2].c_str());
        // The file is written first, so a model that reads it while being told finds the new
        // level. The file gets a newline after the value; the models get the bare value, as they
        // do from the shell's echo.
        sim_notify_file_write(path.c_str(), a[2]);
        return "";
    }
    std::string v;
    if (!sim_file_read(path.c_str(), &v)) return "no such gpio";
    *out += "value=" + v.substr(0, v.find('\n')) + "\n";
    return "";
}

std::string world_file(const std::vector<std::string> &a, std::string *out) {
    if (a.size() < 2) return "usage: file <path> [<text>]";
    if (a.size() >= 3) {
        std::string text;
        // The words are joined again with single spaces, so runs of blanks in the request
        // collapse: `file /x a   b` writes "a b" and a newline.
        for (size_t i = 2; i < a.size(); i++) text += (i > 2 ? " " : "") + a[i];
        if (!sim_file_write(a[1].c_str(), text + "\n")) return "cannot write";
        sim_log("world", "file %s := %s", a[1].c_str(), text.c_str());
        sim_notify_file_write(a[1].c_str(), text);
        return "";
    }
    std::string v;
    if (!sim_file_read(a[1].c_str(), &v)) return "no such file";
    size_t start = 0;
    // A newline at the end adds no empty line: "a\nb\n" answers line=a and line=b. An empty file
    // answers no line at all, just the ok.
    while (start < v.size()) {
        size_t nl = v.find('\n', start);
        if (nl == std::string::npos) nl = v.size();
        *out += "line=" + v.substr(start, nl - start) + "\n";
        start = nl + 1;
    }
    return "";
}

std::string world_shell(const std::vector<std::string> &a, std::string *out) {
    if (a.size() < 2 || a[1] != "log") return "usage: shell log";
    *out += sim_shell_log();
    return "";
}

// The arguments may come in either order. `since` counts as the keyword when a number follows it;
// any other word is taken as the model name, and the last one given wins.
std::string world_log(const std::vector<std::string> &a, std::string *out) {
    uint64_t since = 0;
    const char *model = nullptr;
    for (size_t i = 1; i < a.size(); i++) {
        long long v;
        if (a[i] == "since" && i + 1 < a.size() && sim_parse_num(a[i + 1], &v)) {
            since = uint64_t(v);
            // Steps over the number, which would otherwise be taken as the model name on the next
            // pass.
            i++;
        } else {
            model = a[i].c_str();
        }
    }
    for (const SimLogEntry &e : sim_log_since(since, model)) {
        *out += "entry=" + std::to_string(e.seq) + " " + std::to_string(e.tick_ms) + " " + e.model +
                " " + e.text + "\n";
    }
    return "";
}

std::string world_time(const std::vector<std::string> &, std::string *out) {
    *out += "tick=" + std::to_string(sim_tick_ms()) + "\n";
    *out += "us=" + std::to_string(sim_now_us()) + "\n";
    return "";
}

const char kFailUsage[] = "fail <target> <fault> [<n>|on|off]: arm a fault for n operations, "
                          "until off, or switch it off\n"
                          "fail list: the targets with their faults, then the armed faults";

// Arms or switches off a fault. The count passed on is -1 for "until off", 0 for off, or the
// number of operations.
std::string world_fail(const std::vector<std::string> &a, std::string *out) {
    if (a.size() == 2 && a[1] == "list") {
        *out += sim_fault_list();
        return "";
    }
    if (a.size() < 3) return "usage: fail <target> <fault> [<n>|on|off] | fail list";
    // An unknown target is refused with the list of known ones, so a mistyped name does not arm a
    // fault that no model would ask about.
    if (!sim_fault_target_known(a[1]))
        return "no fault target " + a[1] + " (targets: " + sim_fault_targets() + ")";
    /* The last word is the count when it reads as one ("3", "on", "off");
     * every word between the target and the count names the fault, so a
     * fault may take arguments of its own ("gsv nak 3 on"). */
    int count = -1;
    size_t fault_end = a.size();
    long long n;
    // With three words the last one is the fault itself, so it is not tried as a count and the
    // fault stays armed until off. `fail gsv nak 3` arms "nak" three times, while `fail gsv nak 3
    // on` arms "nak 3" until off.
    if (a.size() >= 4) {
        const std::string &last = a.back();
        if (last == "on") {
            fault_end--;
        } else if (last == "off") {
            count = 0;
            fault_end--;
        } else if (sim_parse_num(last, &n)) {
            // The bound keeps the value within an int, and refusing zero and below keeps 0 and -1
            // for off and until off.
            if (n <= 0 || n >= 1000000000) return "count must be a number, on or off";
            count = int(n);
            fault_end--;
        }
    }
    std::string fault = a[2];
    for (size_t i = 3; i < fault_end; i++) fault += " " + a[i];
    sim_fault_arm(a[1].c_str(), fault.c_str(), count);
    sim_log("world", "fail %s %s %d", a[1].c_str(), fault.c_str(), count);
    return "";
}

/* Every noun with its usage, or one noun's. */
std::string world_help(const std::vector<std::string> &a, std::string *out) {
    if (a.size() > 2) return "usage: help [<noun>]";
    if (a.size() == 2 && !nouns().count(a[1])) return "unknown noun " + a[1];
    for (const auto &kv : nouns()) {
        if (a.size() == 2 && kv.first != a[1]) continue;
        std::string usage = kv.second.usage ? kv.second.usage : kv.first + ": no usage given";
        size_t start = 0;
        // A usage of several lines, such as kFailUsage, becomes one usage= line for each, so the
        // answer keeps its key=value form.
        while (start <= usage.size()) {
            size_t nl = usage.find('\n', start);
            if (nl == std::string::npos) nl = usage.size();
            *out += "usage=" + usage.substr(start, nl - start) + "\n";
            start = nl + 1;
        }
    }
    return "";
}

void register_board_nouns() {
    sim_register_world("gpio", world_gpio, "gpio <n> [0|1]: read or set a GPIO level");
    sim_register_world("file", world_file,
                       "file <board path> [<text>]: read a file under the root, or write one line");
    sim_register_world("shell", world_shell, "shell log: the shell commands mixcore ran");
    sim_register_world("log", world_log,
                       "log [since <seq>] [<model>]: the board's merged log (entry=seq tick model "
                       "text)");
    sim_register_world("time", world_time, "time: the board tick (ms) and microseconds");
    sim_register_world("fail", world_fail, kFailUsage);
    sim_register_world("help", world_help, "help [<noun>]: every noun with its usage, or one");
    sim_register_faults("shell", "<command prefix>: popen gives no stream");
}
SIM_REGISTER(register_board_nouns);

/* ---- socket and board thread ---- */

int g_listen = -1;
// A connection and the bytes it has sent that do not yet make a whole line. An fd of -1 marks it
// closed until board_thread() drops it.
struct Client {
    int fd;
    std::string pending;
};
std::vector<Client> g_clients;

// Reads once, then answers every complete line received so far. A request may arrive in pieces or
// several at once: "time\nhelp\nlo" answers two and keeps "lo" for the next read.
void serve_client(Client &c) {
    char buf[4096];
    ssize_t n = read(c.fd, buf, sizeof buf);
    if (n <= 0) {
        close(c.fd);
        // The entry stays in g_clients for now: board_thread() is still matching poll slots to
        // clients by index.
        c.fd = -1;
        return;
    }
    c.pending.append(buf, size_t(n));
    size_t nl;
    while ((nl = c.pending.find('\n')) != std::string::npos) {
        std::string line = c.pending.substr(0, nl);
        c.pending.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string answer = sim_world_command(line);
        const char *p = answer.data();
        size_t left = answer.size();
        // A write may take part of the answer, so the rest is sent from where it stopped; an error
        // gives up on this answer.
        while (left > 0) {
            ssize_t w = write(c.fd, p, left);
            if (w <= 0) break;
            p += w;
            left -= size_t(w);
        }
    }
}

// Runs for the life of the process. The clients are touched by this thread alone and need no lock;
// the requests they send take g_world_lock in sim_world_command().
void *board_thread(void *) {
    for (;;) {
        struct pollfd fds[64];
        int n = 0;
        if (g_listen >= 0) fds[n++] = {g_listen, POLLIN, 0};
        size_t first_client = size_t(n);
        for (Client &c : g_clients) {
            // Listener and clients together take at most 48 of the 64 slots, which leaves at least
            // 16 for the serial masters. Clients past that wait until earlier ones close.
            if (n < 48) fds[n++] = {c.fd, POLLIN, 0};
        }
        int first_serial = n;
        n += sim_serial_poll_fds(fds + n, 64 - n);
        uint64_t next = sim_next_event_us(), now = sim_now_us();
        // The longest sleep also sets how often the loop's last step brings the attribute files up
        // to date when nothing else happens.
        int timeout = 50;
        if (next != UINT64_MAX)
            timeout = next <= now ? 0 : int(std::min<uint64_t>(50, (next - now + 999) / 1000));
        int r = poll(fds, nfds_t(n), timeout);
        if (r > 0) {
            if (g_listen >= 0 && (fds[0].revents & POLLIN)) {
                int c = accept(g_listen, nullptr, nullptr);
                // Appended behind the clients already polled, so the index mapping in the next
                // loop still holds; the new client is first polled on the next round.
                if (c >= 0) g_clients.push_back({c, ""});
            }
            for (size_t i = first_client; i < size_t(first_serial); i++) {
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                    serve_client(g_clients[i - first_client]);
            }
            sim_serial_service_fds(fds + first_serial, n - first_serial);
            std::vector<Client> alive;
            for (Client &c : g_clients) {
                if (c.fd >= 0) alive.push_back(c);
            }
            g_clients.swap(alive);
        }
        // Done on every round, also when poll timed out or failed, since events fall due without
        // any traffic.
        sim_pump();
        sim_shell_flush_files();
    }
    return nullptr;
}

} // namespace

// Registering a noun again replaces its handler and usage.
void sim_register_world(const char *noun, SimWorldHandler fn, const char *usage) {
    nouns()[noun] = {fn, usage};
}

// Takes decimal, or hexadecimal after 0x; a leading zero does not mean octal, so "010" is 10. The
// whole word must be a number that fits, and *v is left alone on failure. Negative numbers pass,
// so callers check their own range.
bool sim_parse_num(const std::string &s, long long *v) {
    if (s.empty()) return false;
    char *end = nullptr;
    // strtoll() sets errno on overflow but does not clear it, so an old error would otherwise
    // reject a good number.
    errno = 0;
    long long r = strtoll(s.c_str(), &end,
                          s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') ? 16 : 10);
    if (errno != 0 || *end != 0) return false;
    *v = r;
    return true;
}

// Runs one request and returns the whole answer. The lock is not recursive, so a handler must not
// call this function itself.
std::string sim_world_command(const std::string &line) {
    std::lock_guard<std::mutex> g(g_world_lock);
    std::vector<std::string> words = split_words(line);
    if (words.empty()) return "err empty request (help lists the nouns)\n";
    auto it = nouns().find(words[0]);
    if (it == nouns().end()) return "err unknown noun " + words[0] + " (help lists them)\n";
    uint64_t before = sim_log_seq();
    std::string out;
    std::string err = it->second.fn(words, &out);
    // Lines the handler wrote before failing are still sent, ahead of the err line.
    if (!err.empty()) return out + "err " + err + "\n";
    uint64_t after = sim_log_seq();
    // A change is recognised by the log having grown, so a handler that changes something has to
    // log it for its answer to carry a seq.
    if (after != before) return out + "ok seq=" + std::to_string(after) + "\n";
    return out + "ok\n";
}

// Sets g_listen, which the board thread reads without a lock, so this belongs before
// sim_world_start_thread().
bool sim_world_open_socket(std::string *err) {
    std::string path = std::string(sim_root()) + "/world.sock";
    /* The root's lock is ours: a socket left here is a killed run's. */
    if (unlink(path.c_str()) == 0) sim_log("world", "replaced the stale %s", path.c_str());
    int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    struct sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    /* A deep root would overflow sun_path: bind relative to the root instead. */
    char cwd[4096];
    // The working directory belongs to the whole process: until it is restored below, relative
    // paths in any thread resolve under the root.
    bool moved = getcwd(cwd, sizeof cwd) && chdir(sim_root()) == 0;
    snprintf(addr.sun_path, sizeof addr.sun_path, "%s", moved ? "world.sock" : path.c_str());
    bool ok = s >= 0 && bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0 &&
              listen(s, 8) == 0;
    // Saved at once, because the chdir() and the log call that follow may overwrite the reason for
    // the failure.
    int e = errno;
    if (moved && chdir(cwd) != 0) sim_log("world", "cannot return to %s", cwd);
    if (!ok) {
        *err = "cannot make the world socket " + path + ": " + strerror(e);
        if (s >= 0) close(s);
        return false;
    }
    sim_owner_made(path.c_str(), "");
    g_listen = s;
    return true;
}

void sim_world_start_thread() {
    pthread_t t;
    pthread_create(&t, nullptr, board_thread, nullptr);
    // The loop does not end, so nothing will join the thread.
    pthread_detach(t);
}
