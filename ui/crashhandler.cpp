// SIGSEGV backtrace for deskui.
//
// The handler runs after memory may already be corrupt, possibly with the
// heap or stdio locks held by the faulting thread. So it uses neither: each
// line is built in a stack buffer and written with write(2), the symbol text
// comes from backtrace_symbols_fd (no malloc), and it leaves with _exit when
// even that is impossible. The lines are written before the re-raise, so
// nothing is lost when standard output is a pipe or a file.
#include "crashhandler.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int kMaxFrames = 16;

void writeAll(int fd, const char *buf, size_t len) {
    while (len > 0) {
        ssize_t n = write(fd, buf, len);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        buf += n;
        len -= size_t(n);
    }
}

// Appends the decimal digits of v (v >= 0), at least `width` of them.
size_t putDecimal(char *out, int v, int width) {
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 11);
    while (n < width) digits[n++] = '0';
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    return size_t(n);
}

size_t putText(char *out, const char *text) {
    size_t n = strlen(text);
    memcpy(out, text, n);
    return n;
}

// "backtrace_symbols: <reason>" on standard error, as perror would, then out.
[[noreturn]] void failSymbols(int err) {
    char line[128];
    size_t n = putText(line, "backtrace_symbols: ");
    // strerror may allocate for unknown codes; name the common ones only.
    const char *reason = err == EBADF    ? "Bad file descriptor"
                         : err == ENOMEM ? "Cannot allocate memory"
                                         : nullptr;
    if (reason) {
        n += putText(line + n, reason);
    } else {
        n += putText(line + n, "error ");
        n += putDecimal(line + n, err < 0 ? 0 : err, 1);
    }
    line[n++] = '\n';
    writeAll(STDERR_FILENO, line, n);
    _exit(1);
}

} // namespace

void crashSignalHandler(int signal) {
    const int savedErrno = errno;
    void *frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    // The symbol strings go straight to standard output; without frames or a
    // usable standard output they cannot be produced.
    if (count <= 0) failSymbols(ENOMEM);
    if (fcntl(STDOUT_FILENO, F_GETFL) == -1) failSymbols(errno);

    for (int i = 0; i < count; ++i) {
        char prefix[16];
        size_t n = putText(prefix, "  [");
        n += putDecimal(prefix + n, i, 2);
        n += putText(prefix + n, "] ");
        writeAll(STDOUT_FILENO, prefix, n);
        backtrace_symbols_fd(&frames[i], 1, STDOUT_FILENO); // symbol text and "\n"
    }
    char tail[64];
    size_t n = putText(tail, "backtrace() returned ");
    n += putDecimal(tail + n, count, 1);
    n += putText(tail + n, " addresses\n");
    writeAll(STDOUT_FILENO, tail, n);

    errno = savedErrno;
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void installCrashHandler() {
    // The first backtrace() loads libgcc's unwinder, which allocates; do it
    // now rather than in the handler.
    void *warm[2];
    (void)backtrace(warm, 2);
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = crashSignalHandler;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGSEGV, &sa, nullptr);
}
