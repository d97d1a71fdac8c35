/*
 * The end-to-end harness; see harness.h.
 *
 * Readiness is read from mixcore's own log ("Power ON" follows start-up), so
 * the harness sends nothing that a test did not ask for and every channel
 * record is still free when a test begins.
 */
#include "tests/e2e/harness.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <sstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Runs mixcore-sim in a temporary directory and gives tests ways to drive and watch it. Start lays
// out the root, the serial line and the log file before it forks, since the child inherits or
// opens them. From then on the log is read back from disk, world requests go over a Unix socket,
// and serial bytes pass through the master side of a pseudo-terminal. Running reaps the child and
// stores its status, and the waiting and signalling methods go through it. Stop ends the process
// first and removes the directory last.
int msSince(Clock::time_point t) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// Creates the path one prefix at a time: "/a/b" makes "/a", then "/a/b". Starting at 1 skips the
// leading slash, and a directory that already exists counts as success.
bool makeDirs(const std::string &path) {
    for (size_t i = 1; i <= path.size(); i++) {
        if (i == path.size() || path[i] == '/') {
            std::string d = path.substr(0, i);
            if (mkdir(d.c_str(), 0755) != 0 && errno != EEXIST) return false;
        }
    }
    return true;
}

bool writeFile(const std::string &path, const std::string &data) {
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && !makeDirs(path.substr(0, slash))) return false;
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    // Buffered bytes may fail to reach the file until fclose, so its result counts too. It is
    // called first so that a short write still closes the file.
    return fclose(f) == 0 && ok;
}

/* An answer ends with its "ok" or "err" line. */
bool worldAnswerComplete(const std::string &out) {
    for (size_t pos = 0; pos < out.size();) {
        size_t nl = out.find('\n', pos);
        // An unfinished line is not judged yet: "vic=31\nok" stays incomplete until the newline
        // after "ok" arrives.
        if (nl == std::string::npos) return false;
        if (out.compare(pos, 2, "ok") == 0 || out.compare(pos, 3, "err") == 0) return true;
        pos = nl + 1;
    }
    return false;
}

int removeEntry(const char *path, const struct stat *, int, struct FTW *) {
    return remove(path);
}

} // namespace

// A non-empty environment variable wins over the path compiled in. With neither, the path comes
// from the running executable: "/b/bench/x" loses two components and becomes "/b/mixcore-sim".
std::string MixcoreSimBinary() {
    const char *env = getenv("MIXCORE_SIM_BIN");
    if (env && *env) return env;
#ifdef MIXCORE_SIM_BIN
    return MIXCORE_SIM_BIN;
#else
    /* Benchmarks: bench/ sits beside the binary in the build tree. */
    char self[4096];
    // readlink writes no terminating zero, so one byte is held back for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "mixcore-sim";
    self[n] = 0;
    std::string dir(self);
    dir = dir.substr(0, dir.rfind('/'));
    return dir.substr(0, dir.rfind('/')) + "/mixcore-sim";
#endif
}

SimProcess::~SimProcess() {
    Stop();
}

bool SimProcess::fail(const std::string &why) {
    error_ = why;
    return false;
}

// Returns false with the reason in error_ when a step fails. With wait_ready off it returns right
// after the fork, so a failed exec shows up later through Running and the log.
bool SimProcess::Start(const SimOptions &options) {
    const char *tmp = getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/mixcore-e2e-XXXXXX";
    // mkdtemp overwrites the X characters in place and needs a writable, zero-terminated buffer.
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) return fail(std::string("mkdtemp: ") + strerror(errno));
    dir_ = buf.data();
    root_ = options.root.empty() ? dir_ + "/root" : options.root;
    log_path_ = dir_ + "/mixcore.log";
    if (options.root.empty() && !makeDirs(root_ + "/dev")) return fail("cannot make " + root_);
    for (const auto &f : options.files) {
        if (!writeFile(root_ + f.first, f.second)) return fail("cannot write " + f.first);
    }
    for (const std::string &f : options.fifos) {
        std::string host = root_ + f;
        if (!makeDirs(host.substr(0, host.rfind('/'))) || mkfifo(host.c_str(), 0600) != 0)
            return fail("cannot make the FIFO " + f);
    }

    if (options.own_serial && !SerialReturn()) return false;

    std::string bin = MixcoreSimBinary();
    int log_fd = open(log_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (log_fd < 0) return fail("cannot create " + log_path_);
    // These strings are built before the fork and must live until exec, because putenv and argv
    // keep pointers into them. Entries from options.env come later, so one with the same name
    // replaces MIXCORE_SIM_ROOT.
    std::vector<std::string> env = {"MIXCORE_SIM_ROOT=" + root_};
    for (const std::string &e : options.env) env.push_back(e);
    std::vector<char *> argv = {const_cast<char *>(bin.c_str())};
    for (const std::string &a : options.args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) {
        close(log_fd);
        return fail(std::string("fork: ") + strerror(errno));
    }
    if (pid_ == 0) {
        dup2(log_fd, 1);
        dup2(log_fd, 2);
        // Keeps the test's own sockets and terminals out of the program. log_fd can go as well,
        // since descriptors 1 and 2 are copies of it.
        for (int fd = 3; fd < 1024; fd++) close(fd);
        for (const std::string &e : env) putenv(const_cast<char *>(e.c_str()));
        // The order matters: a private mount namespace keeps the changes from the host, the bind
        // onto itself turns the root into a mount point, and only a mount point can then be
        // remounted read-only.
        if (options.read_only_root &&
            (unshare(CLONE_NEWNS) != 0 ||
             mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             mount(root_.c_str(), root_.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
             mount(nullptr, root_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) !=
                 0)) {
            fprintf(stderr, "read-only root: %s\n", strerror(errno));
            _exit(126);
        }
        execv(bin.c_str(), argv.data());
        fprintf(stderr, "exec %s: %s\n", bin.c_str(), strerror(errno));
        _exit(127);
    }
    close(log_fd);
    if (!options.wait_ready) return true;
    Clock::time_point t0 = Clock::now();
    while (Log().find("Power ON") == std::string::npos) {
        if (!Running()) return fail("mixcore-sim ended during start-up");
        if (msSince(t0) > options.ready_timeout_ms) return fail("mixcore-sim did not get ready");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Replaces an earlier line with a new pseudo-terminal and links it as ttyS8 under the root. The
// old link must go first, as symlink fails on an existing name. With claim false the link is left
// without its owner file.
bool SimProcess::SerialReturn(bool claim) {
    SerialHangUp();
    pty_master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty_master_ < 0 || grantpt(pty_master_) != 0 || unlockpt(pty_master_) != 0)
        return fail(std::string("pty: ") + strerror(errno));
    const char *slave = ptsname(pty_master_);
    if (!slave) return fail("ptsname failed");
    /* Held open so the master never reads a hang-up while mixcore is not
     * (yet) holding the line. */
    pty_slave_ = open(slave, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (pty_slave_ < 0) return fail(std::string("pty slave: ") + strerror(errno));
    struct termios t;
    // Raw mode stops the terminal layer from echoing bytes or translating line ends, which would
    // alter binary traffic.
    if (tcgetattr(pty_slave_, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(pty_slave_, TCSANOW, &t);
    }
    // SerialWrite and SerialRead rely on a non-blocking master to keep to their time limits.
    fcntl(pty_master_, F_SETFL, fcntl(pty_master_, F_GETFL) | O_NONBLOCK);
    std::string link = root_ + "/dev/ttyS8";
    if (symlink(slave, link.c_str()) != 0)
        return fail(std::string("symlink ttyS8: ") + strerror(errno));
    return !claim || SerialClaim();
}

bool SimProcess::SerialClaim() {
    /* Claimed, so the board keeps it (a link nobody claims is stale). */
    std::string link = root_ + "/dev/ttyS8";
    if (!writeFile(link + ".owner", std::to_string(getpid()) + " e2e-test\n"))
        return fail("cannot claim " + link);
    return true;
}

void SimProcess::SerialHangUp() {
    if (pty_master_ < 0) return;
    close(pty_master_);
    if (pty_slave_ >= 0) close(pty_slave_);
    pty_master_ = pty_slave_ = -1;
    /* As a panel controller program does when it ends. */
    std::string link = root_ + "/dev/ttyS8";
    unlink((link + ".owner").c_str());
    unlink(link.c_str());
}

// Once the status is stored, waitpid is not called again for that child. An exit code is kept as
// it is and a signal becomes 128 plus its number, so SIGKILL (9) gives 137.
bool SimProcess::Running() {
    if (pid_ <= 0 || status_ >= 0) return false;
    int st;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == 0) return true;
    if (r == pid_) status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return false;
}

int SimProcess::WaitExit(int timeout_ms) {
    Clock::time_point t0 = Clock::now();
    while (Running()) {
        if (msSince(t0) > timeout_ms) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return status_;
}

// Running comes first so that a pid already reaped, which the system may have reused, is not
// signalled.
bool SimProcess::Signal(int sig) {
    return pid_ > 0 && Running() && kill(pid_, sig) == 0;
}

// Unlike Stop, this leaves the directory, log and serial line in place, so a test can look at what
// an abrupt end left behind.
void SimProcess::Kill() {
    if (pid_ > 0 && Running()) {
        kill(pid_, SIGKILL);
        WaitExit(5000);
    }
}

// SIGTERM gets two seconds before SIGKILL follows. Clearing pid_ and dir_ makes a second call,
// such as the destructor's, do nothing.
void SimProcess::Stop() {
    if (pid_ > 0 && Running()) {
        kill(pid_, SIGTERM);
        if (WaitExit(2000) < 0) {
            kill(pid_, SIGKILL);
            WaitExit(5000);
        }
    }
    pid_ = -1;
    if (pty_master_ >= 0) close(pty_master_);
    if (pty_slave_ >= 0) close(pty_slave_);
    pty_master_ = pty_slave_ = -1;
    if (!dir_.empty() && !keep_ && !getenv("MIXCORE_E2E_KEEP")) {
        // Depth-first order empties directories before removing them, and FTW_PHYS removes
        // symbolic links such as ttyS8 without following them.
        nftw(dir_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    dir_.clear();
}

// Keeps the log's order and skips lines of another shape. "entry=3 120 fpga wr 0x002 0x1" gives
// seq 3, tick 120, addr 2 and value 1.
std::vector<FpgaLogWrite> FpgaWritesOf(const std::string &fpgaLog) {
    std::vector<FpgaLogWrite> w;
    std::istringstream in(fpgaLog);
    std::string line;
    while (std::getline(in, line)) {
        FpgaLogWrite x;
        if (sscanf(line.c_str(), "entry=%lu %lu fpga wr 0x%x 0x%x", &x.seq, &x.tick, &x.addr,
                   &x.value) == 4)
            w.push_back(x);
    }
    return w;
}

std::string ReadWholeFile(const std::string &path) {
    std::string out;
    FILE *f = path.empty() ? nullptr : fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

std::string SimProcess::Log() const {
    return ReadWholeFile(log_path_);
}

size_t SimProcess::LogSize() const {
    struct stat st;
    return stat(log_path_.c_str(), &st) == 0 ? size_t(st.st_size) : 0;
}

// Pass a LogSize taken before the action as from, so older lines cannot match. The log is read
// before the time is checked, so a short timeout still gets one look.
bool SimProcess::WaitLog(const std::string &text, int timeout_ms, size_t from) const {
    Clock::time_point t0 = Clock::now();
    for (;;) {
        std::string log = Log();
        if (log.size() > from && log.find(text, from) != std::string::npos) return true;
        if (msSince(t0) > timeout_ms) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

size_t SimProcess::LogCount(const std::string &text) const {
    std::string log = Log();
    size_t count = 0;
    // Moving on by one character counts overlapping matches: "aa" occurs twice in "aaa".
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) count++;
    return count;
}

std::string SimProcess::World(const std::string &line) const {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return "err socket";
    struct sockaddr_un a;
    memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    std::string path = root_ + "/world.sock";
    strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    if (connect(fd, reinterpret_cast<struct sockaddr *>(&a), sizeof a) != 0) {
        close(fd);
        return "err connect " + path;
    }
    std::string req = line + "\n";
    if (write(fd, req.data(), req.size()) != ssize_t(req.size())) {
        close(fd);
        return "err write";
    }
    std::string out;
    char buf[4096];
    Clock::time_point t0 = Clock::now();
    // After five seconds, or when the peer closes, the caller gets what has arrived, possibly
    // without an ok or err line.
    while (!worldAnswerComplete(out) && msSince(t0) < 5000) {
        struct pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, size_t(n));
    }
    close(fd);
    return out;
}

// The terminal may take part of the bytes, so done tracks the rest. The two-second limit runs from
// the start but is checked only when a write makes no progress.
bool SimProcess::SerialWrite(const std::string &bytes) const {
    size_t done = 0;
    Clock::time_point t0 = Clock::now();
    while (done < bytes.size() && pty_master_ >= 0) {
        ssize_t n = write(pty_master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return false;
        } else if (msSince(t0) > 2000) {
            return false;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return done == bytes.size();
}

std::string SimProcess::SerialRead(size_t want, int timeout_ms) const {
    std::string out;
    Clock::time_point t0 = Clock::now();
    while (out.size() < want && pty_master_ >= 0) {
        int left = timeout_ms - msSince(t0);
        if (left <= 0) break;
        struct pollfd p = {pty_master_, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) continue;
        char buf[4096];
        // Reads no more than is still wanted, leaving later bytes for the next call.
        ssize_t n = read(pty_master_, buf, std::min(sizeof buf, want - out.size()));
        if (n > 0) out.append(buf, size_t(n));
    }
    return out;
}

long SimProcess::RssKb() const {
    if (pid_ <= 0) return 0;
    FILE *f = fopen(("/proc/" + std::to_string(pid_) + "/status").c_str(), "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (fgets(line, sizeof line, f)) {
        // strtol skips the padding and stops at the unit: "VmRSS:   5120 kB" gives 5120. Without
        // such a line the result stays 0.
        if (strncmp(line, "VmRSS:", 6) == 0) kb = strtol(line + 6, nullptr, 10);
    }
    fclose(f);
    return kb;
}

bool StartInFreshNetwork(SimProcess *sim, std::string *why) {
    // The network comes first because the forked process inherits the caller's namespace.
    if (!EnterFreshNetwork(why)) return false;
    if (sim->Start()) return true;
    *why = sim->error();
    return false;
}
