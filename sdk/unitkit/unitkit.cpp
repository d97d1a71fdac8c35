// Call log and environment settings of the stand-in device libraries.
#include "unitkit.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace unitkit {
namespace {

// Collects call lines in memory and appends them, stamped with milliseconds, to a log target
// chosen by the environment; one lock guards both the list and the descriptor. The target is
// settled at the first logged line, so later changes to the variable have no effect. The env
// functions read settings afresh at each call.
std::mutex g_lock;
std::vector<std::string> g_lines;
int g_fd = -2; // -2: not opened yet, -1: no file

long long nowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// Fixed when this unit's globals are initialised; log stamps count from here and do not jump with
// the wall clock.
const long long g_start = nowMs();

int logFd() {
    // Runs under g_lock. A failed open also leaves -1, so it is not retried and lines stay in
    // memory only.
    if (g_fd == -2) {
        const char *path = getenv("DESKUI_SIM_CALL_LOG");
        if (!path || !*path) g_fd = -1;
        // "stderr": interleave with the program's own log, in order.
        else if (strcmp(path, "stderr") == 0)
            g_fd = STDERR_FILENO;
        else
            g_fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    }
    return g_fd;
}

} // namespace

void logCall(const std::string &line) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_lines.push_back(line);
    int fd = logFd();
    if (fd < 0) return;
    char prefix[32];
    snprintf(prefix, sizeof prefix, "sim: %lld ", msSinceStart());
    std::string out = prefix + line + "\n";
    // One write per line keeps lines whole when other writers share the file.
    ssize_t done = 0;
    while (done < (ssize_t)out.size()) {
        // A short write goes on from where it stopped and an interrupted one is repeated; on other
        // errors the rest of the line is given up, though the copy in memory is kept.
        ssize_t n = write(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
}

void logCallf(const char *fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    // Text beyond 1023 characters is cut; logCall itself has no such limit.
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    logCall(buf);
}

std::vector<std::string> callLog() {
    std::lock_guard<std::mutex> guard(g_lock);
    return g_lines;
}

void clearCallLog() {
    std::lock_guard<std::mutex> guard(g_lock);
    g_lines.clear();
}

long long msSinceStart() {
    return nowMs() - g_start;
}

long envLong(const char *name, long def) {
    const char *v = getenv(name);
    if (!v || !*v) return def;
    char *end = nullptr;
    errno = 0;
    long r = strtol(v, &end, 10);
    // "12ms" or an out-of-range number gives the default, not a partial value.
    if (errno != 0 || *end != '\0') return def;
    return r;
}

std::string envString(const char *name, const std::string &def) {
    const char *v = getenv(name);
    // A variable that is set but empty comes back as "", whereas envLong takes it as unset.
    return v ? std::string(v) : def;
}

bool envIsSet(const char *name) {
    return getenv(name) != nullptr;
}

} // namespace unitkit
