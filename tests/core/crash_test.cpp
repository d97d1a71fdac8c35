/*
 * The crash handler in a real child process: it prints the backtrace header
 * and frames on standard output and the child dies by SIGSEGV.
 */
#include "core/crash.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

/* A real invalid access; the undefined-behaviour sanitizer must let it happen. */
__attribute__((no_sanitize("undefined"))) static void crashNow() {
    volatile int *p = nullptr;
    *p = 1;
}

TEST(CrashHandler, PrintsTheBacktraceAndDiesBySignal) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fflush(stdout);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        Crash_Install();
        crashNow();
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_EQ(out.rfind("[signal_handler_for_segv:65] backtrace() returned ", 0), 0u) << out;
    EXPECT_NE(out.find(" addresses\n  [00] "), std::string::npos) << out;
    EXPECT_NE(out.find("  [01] "), std::string::npos) << out;
}
