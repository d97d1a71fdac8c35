/*
 * Start-up of the real mixcore-sim process on a fresh board: the FPGA
 * version line, and the reset pulse as the FPGA saw it, read back through
 * the world socket. The process runs in its own network namespace.
 */
#include "tests/e2e/harness.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs the simulator as a child process and checks its first register writes to the FPGA. The
// constructor forks with standard output on a pipe, WaitForOutput gathers that pipe into output_
// until a text shows, and World sends one request over the Unix socket in the same root directory.
// The test waits for the power-on text before it asks for the log, then parses it with
// FpgaWritesOf. The destructor ends the child before it removes the directory.
class SimProcess {
  public:
    explicit SimProcess(const std::string &root) : root_(root) {
        std::string cmd = "rm -rf '" + root_ + "' && mkdir -p '" + root_ + "'";
        if (system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], STDOUT_FILENO);
            close(fds[0]);
            setenv("MIXCORE_SIM_ROOT", root_.c_str(), 1);
            // exec returns on failure alone, so the next line runs the program directly where
            // unshare cannot be started. Without its fork option unshare becomes the program under
            // the same pid, which lets the destructor's SIGTERM reach it.
            execlp("unshare", "unshare", "-Urn", MIXCORE_SIM_BIN, (char *)nullptr);
            execl(MIXCORE_SIM_BIN, MIXCORE_SIM_BIN, (char *)nullptr);
            _exit(127);
        }
        close(fds[1]);
        out_ = fds[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~SimProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status;
            waitpid(pid_, &status, 0);
        }
        if (out_ >= 0) close(out_);
        std::string cmd = "rm -rf '" + root_ + "'";
        if (system(cmd.c_str()) != 0) fprintf(stderr, "could not remove %s\n", root_.c_str());
    }

    /* Reads the program's output until `text` shows or the time is up. */
    bool WaitForOutput(const std::string &text, int timeout_ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        // The search covers what earlier calls gathered, so a text that came while waiting for
        // another matches at once. The pipe is non-blocking: with nothing to read the loop returns
        // to the deadline check.
        while (output_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            struct pollfd p = {out_, POLLIN, 0};
            poll(&p, 1, 50);
            char buf[4096];
            ssize_t n = read(out_, buf, sizeof buf);
            if (n > 0) output_.append(buf, size_t(n));
        }
        return true;
    }

    /* One world request; the whole answer up to its ok/err line. */
    std::string World(const std::string &line) {
        int s = socket(AF_UNIX, SOCK_STREAM, 0);
        struct sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::string path = root_ + "/world.sock";
        snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        if (connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
            close(s);
            return "connect failed: " + std::string(strerror(errno));
        }
        std::string req = line + "\n";
        if (write(s, req.data(), req.size()) != ssize_t(req.size())) return "write failed";
        std::string answer;
        char buf[4096];
        while (!Answered(answer)) {
            ssize_t n = read(s, buf, sizeof buf);
            if (n <= 0) break;
            answer.append(buf, size_t(n));
        }
        close(s);
        return answer;
    }

    const std::string &Output() const { return output_; }

  private:
    /* The answer is complete once its last line is "ok ..." or "err ...". */
    static bool Answered(const std::string &a) {
        if (a.empty() || a.back() != '\n') return false;
        // Starting at size - 2 skips the final newline. In "a=1\nok 2\n" (9 characters) the search
        // starts at index 7 and finds the newline at 3, so the last line is "ok 2\n".
        size_t start = a.rfind('\n', a.size() - 2);
        std::string last = a.substr(start == std::string::npos ? 0 : start + 1);
        return last.rfind("ok", 0) == 0 || last.rfind("err", 0) == 0;
    }

    std::string root_;
    pid_t pid_ = -1;
    int out_ = -1;
    std::string output_;
};

TEST(FpgaStartUp, VersionLineAndResetPulseFirst) {
    const char *tmp = getenv("TMPDIR");
    SimProcess sim(std::string(tmp ? tmp : "/tmp") + "/mixcore-e2e-fpga-" +
                   std::to_string(getpid()));
    ASSERT_TRUE(sim.WaitForOutput("200T SPI 259 V1.03\r\n", 10000)) << sim.Output();
    ASSERT_TRUE(sim.WaitForOutput("Power ON", 10000)) << sim.Output();
    std::string log = sim.World("fpga log");
    std::vector<FpgaLogWrite> w = FpgaWritesOf(log);
    ASSERT_GE(w.size(), 2u) << log;
    EXPECT_EQ(w[0].addr, 0x002u) << log;
    EXPECT_EQ(w[0].value, 1u) << log;
    EXPECT_EQ(w[1].addr, 0x002u) << log;
    EXPECT_EQ(w[1].value, 0u) << log;
    // The 32-bit cast keeps the distance right when a 32-bit tick wraps: from 0xFFFFFFF0 to 0x22
    // it gives 50.
    EXPECT_GE(uint32_t(w[1].tick - w[0].tick), 50u) << log;
    EXPECT_EQ(log.find("fault"), std::string::npos) << log;
}

} // namespace
