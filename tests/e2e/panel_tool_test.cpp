/*
 * panel-tool on the board's line, as the README tells a user to run it:
 * linked before the board starts, the board keeps its line and mixcore hears
 * its keys; a second one warns that the line is in use; each ends at the end
 * of its input and takes its link and its claim with it.
 */
#include "tests/e2e/harness.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

bool Exists(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

/* panel-tool with a pipe on its standard input and its output in a file. */
struct PanelTool {
    pid_t pid = -1;
    int input = -1;
    std::string log;

    bool Start(const std::string &link, const std::string &log_path) {
        log = log_path;
        int p[2];
        if (pipe(p) != 0) return false;
        pid = fork();
        if (pid == 0) {
            int out = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(p[0], 0);
            dup2(out, 1);
            dup2(out, 2);
            for (int fd = 3; fd < 1024; fd++) close(fd);
            execl(PANEL_TOOL_BIN, PANEL_TOOL_BIN, "-l", link.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        close(p[0]);
        input = p[1];
        return pid > 0;
    }
    bool Send(const std::string &line) {
        std::string l = line + "\n";
        return write(input, l.data(), l.size()) == ssize_t(l.size());
    }
    /* Closes its input; its exit status, or -1 when it keeps running. */
    int EndInput(int timeout_ms) {
        close(input);
        input = -1;
        for (int waited = 0; waited < timeout_ms; waited += 10) {
            int st;
            if (waitpid(pid, &st, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    std::string Output() const { return ReadWholeFile(log); }
    ~PanelTool() {
        if (input >= 0) close(input);
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace

TEST(PanelToolE2E, KeepsTheLineItLinkedBeforeTheBoardAndEndsAtTheEndOfInput) {
    std::string why;
    ASSERT_TRUE(EnterFreshNetwork(&why)) << why;
    char tmpl[] = "/tmp/mixcore-e2e-tool-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl, root = dir + "/root", link = root + "/dev/ttyS8";

    PanelTool tool;
    ASSERT_TRUE(tool.Start(link, dir + "/tool.log"));
    for (int i = 0; i < 300 && !Exists(link + ".owner"); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(Exists(link)) << tool.Output();

    SimOptions o;
    o.own_serial = false;
    o.root = root;
    SimProcess sim;
    ASSERT_TRUE(sim.Start(o)) << sim.error() << sim.Log();
    EXPECT_NE(sim.Log().find("ttyS8: keeping the line that panel-tool (pid " +
                             std::to_string(tool.pid) + ")"),
              std::string::npos)
        << sim.Log();
    ASSERT_TRUE(tool.Send("key 50"));
    EXPECT_TRUE(sim.WaitLog("recv origin_key_value =50_0x32", 3000)) << "mixcore hears the tool";

    PanelTool late;
    ASSERT_TRUE(late.Start(link, dir + "/late.log"));
    EXPECT_EQ(late.EndInput(3000), 0) << late.Output();
    EXPECT_NE(late.Output().find("panel-tool: warning: " + link + " is in use: mixcore-sim (pid " +
                                 std::to_string(sim.pid()) + ")"),
              std::string::npos)
        << late.Output();

    ASSERT_TRUE(tool.Send("key 51"));
    EXPECT_EQ(tool.EndInput(3000), 0) << "ends at the end of its input\n" << tool.Output();
    EXPECT_TRUE(sim.WaitLog("recv origin_key_value =51_0x33", 3000))
        << "what it queued went out before it ended";
    EXPECT_FALSE(Exists(link + ".owner"));
    sim.Stop();
    EXPECT_EQ(system(("rm -rf " + dir).c_str()), 0);
}
