/*
 * The SIGSEGV handler. A fault may strike inside malloc or stdio, so the
 * handler uses neither: lines are formatted into a stack buffer and written
 * with write(2), symbol text comes from backtrace_symbols_fd one frame at a
 * time, and backtrace() is called once at start-up so its first use (which
 * loads the unwinder) never happens inside the signal.
 */
#include "core/crash.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

enum { CRASH_MAX_FRAMES = 16 };

/* Appends the decimal of v, at least `width` digits, to buf at *pos. */
static void appendNum(char *buf, size_t cap, size_t *pos, int v, int width) {
    char digits[12];
    int n = 0;
    unsigned u = v < 0 ? unsigned(-v) : unsigned(v);
    do {
        digits[n++] = char('0' + u % 10);
        u /= 10;
    } while (u && n < 11);
    while (n < width && n < 11) digits[n++] = '0';
    if (v < 0 && *pos < cap) buf[(*pos)++] = '-';
    while (n > 0 && *pos < cap) buf[(*pos)++] = digits[--n];
}

static void appendStr(char *buf, size_t cap, size_t *pos, const char *s) {
    while (*s && *pos < cap) buf[(*pos)++] = *s++;
}

static void writeAll(const char *buf, size_t len) {
    while (len > 0) {
        ssize_t n = write(STDOUT_FILENO, buf, len);
        if (n <= 0) _exit(1);
        buf += n;
        len -= size_t(n);
    }
}

void signal_handler_for_segv(int sig) {
    void *frames[CRASH_MAX_FRAMES];
    int count = backtrace(frames, CRASH_MAX_FRAMES);
    char line[128];
    size_t pos = 0;
    appendStr(line, sizeof line, &pos, "[signal_handler_for_segv:");
    appendNum(line, sizeof line, &pos, 65, 1);
    appendStr(line, sizeof line, &pos, "] backtrace() returned ");
    appendNum(line, sizeof line, &pos, count, 1);
    appendStr(line, sizeof line, &pos, " addresses\n");
    writeAll(line, pos);
    for (int i = 0; i < count; i++) {
        pos = 0;
        appendStr(line, sizeof line, &pos, "  [");
        appendNum(line, sizeof line, &pos, i, 2);
        appendStr(line, sizeof line, &pos, "] ");
        writeAll(line, pos);
        backtrace_symbols_fd(&frames[i], 1, STDOUT_FILENO);
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

void Crash_Install() {
    void *warm[2];
    backtrace(warm, 2);
    signal(SIGSEGV, signal_handler_for_segv);
}
