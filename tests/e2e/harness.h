/*
 * The end-to-end harness: the real mixcore-sim process on a sim root of its
 * own, driven as peers drive the device.
 *
 * SimProcess lays out a fresh directory (the sim root and mixcore's log
 * beside it), links and claims a pseudo-terminal of its own at
 * <root>/dev/ttyS8 so a test talks to serial port 0 as the panel controller
 * would, starts mixcore-sim and waits until its main loop runs. Network peers are plain
 * UdpPeer sockets (udp_peer.h) made in the same network namespace; the
 * fixture in e2e_fixture.h puts each test in a fresh one.
 *
 * No gtest here, so benchmarks can use it too.
 */
#pragma once

#include "tests/e2e/frames.h"
#include "tests/e2e/netns.h"
#include "tests/e2e/udp_peer.h"

#include <string>
#include <sys/types.h>
#include <vector>

struct SimOptions {
    /* Link a pty of the test's own at <root>/dev/ttyS8 (else the board's
     * panel-controller model keeps the line). */
    bool own_serial = true;
    /* Wait for the main loop (the "Power ON" line) before Start returns. */
    bool wait_ready = true;
    int ready_timeout_ms = 20000;
    /* Board files to lay out before the start: board path, content. */
    std::vector<std::pair<std::string, std::string>> files;
    /* Board paths to make FIFOs before the start. */
    std::vector<std::string> fifos;
    /* Extra environment, "NAME=value". */
    std::vector<std::string> env;
    /* mixcore-sim's arguments. */
    std::vector<std::string> args;
    /* A root of someone else's (another SimProcess's, say) instead of a
     * fresh one; Stop leaves it alone. */
    std::string root;
    /* The process sees its root mounted read-only (a mount namespace of
     * its own). */
    bool read_only_root = false;
};

/* The value of `key` in a world answer of "key=value" lines, or "". */
inline std::string WorldField(const std::string &answer, const std::string &key) {
    size_t p = answer.find(key + "=");
    if (p == std::string::npos) return "";
    p += key.size() + 1;
    return answer.substr(p, answer.find('\n', p) - p);
}

class SimProcess {
  public:
    SimProcess() = default;
    ~SimProcess();
    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    /* Starts mixcore-sim in the calling thread's network namespace. */
    bool Start(const SimOptions &options = SimOptions());
    /* SIGTERM, then SIGKILL after a grace period; removes the directory
     * unless KeepFiles(true) or MIXCORE_E2E_KEEP is set. */
    void Stop();
    /* Sends a signal to the running process. */
    bool Signal(int sig);
    /* SIGKILL, and waits for the end; the files stay, as a killed run
     * leaves them. */
    void Kill();
    void KeepFiles(bool keep) { keep_ = keep; }

    bool Running();
    /* Exit status once the process ended by itself (-1: still running after
     * timeout_ms; 128 + n: killed by signal n). */
    int WaitExit(int timeout_ms);
    pid_t pid() const { return pid_; }
    const std::string &root() const { return root_; }
    const std::string &dir() const { return dir_; }
    const std::string &error() const { return error_; }

    /* Everything mixcore printed (stdout and stderr). */
    std::string Log() const;
    /* Waits until `text` appears in the log at or after byte `from`. */
    bool WaitLog(const std::string &text, int timeout_ms, size_t from = 0) const;
    size_t LogSize() const;
    /* Counts `text` in the log. */
    size_t LogCount(const std::string &text) const;

    /* One request line on the world socket; the whole answer. */
    std::string World(const std::string &line) const;

    /* Serial port 0, from the panel controller's side of the line. */
    bool SerialWrite(const std::string &bytes) const;
    /* Reads until `want` bytes came or timeout_ms passed. */
    std::string SerialRead(size_t want, int timeout_ms) const;
    /* The test's side of the line goes away: its pty is closed (mixcore's
     * end reads a hang-up) and the link and claim are removed. */
    void SerialHangUp();
    /* A fresh pty of the test's own, linked at <root>/dev/ttyS8 and, unless
     * claim is false, claimed (hanging up the one before). */
    bool SerialReturn(bool claim = true);
    bool SerialClaim();

    /* Resident memory of the process in kB (0 when unknown). */
    long RssKb() const;

  private:
    bool fail(const std::string &why);
    pid_t pid_ = -1;
    int status_ = -1;
    int pty_master_ = -1;
    int pty_slave_ = -1;
    bool keep_ = false;
    std::string dir_, root_, log_path_, error_;
};

/* Enters a fresh network namespace and starts mixcore-sim in it (the
 * benchmarks' set-up). False with the reason in *why on failure. */
bool StartInFreshNetwork(SimProcess *sim, std::string *why);

/* The register writes in the FPGA model's log as the world's "fpga log"
 * lists them: "entry=<seq> <tick> fpga wr 0x<addr> 0x<value>". */
struct FpgaLogWrite {
    unsigned long seq, tick;
    unsigned addr, value;
};
std::vector<FpgaLogWrite> FpgaWritesOf(const std::string &fpgaLog);

/* A whole file ("" when it cannot be read). */
std::string ReadWholeFile(const std::string &path);

/* The mixcore-sim binary: MIXCORE_SIM_BIN in the environment, else the one
 * the build names. */
std::string MixcoreSimBinary();
