/*
 * The simulated board's own life as a user meets it: a stop removes what the
 * board made, a second board on the same root is refused and leaves the first
 * alone, a start after a kill recovers the stale links without opening a
 * terminal it did not make, and the board's own set-up failures end the
 * program with the path and the reason.
 */
#include "tests/e2e/harness.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Starts real mixcore-sim processes on a board root and checks what they leave there, how they
// exit and what they log. The tests cover a stop by signal, a second start on an occupied root, a
// restart after a kill, start-ups that must fail and the start tick. Links are examined without
// following them, so a stale link whose terminal is gone still counts as present. Where a board
// should be working, UDP queries to it and its panel model confirm that it serves.
bool Exists(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// readlink adds no terminating zero, so the string is built from the returned length. A failure
// gives an empty string, and a target longer than 255 bytes would be cut.
std::string LinkTarget(const std::string &path) {
    char buf[256];
    ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

/* A request from a fresh peer; its answer, or "" after a second. */
std::string Ask(const std::string &request) {
    UdpPeer peer;
    if (!peer.Send(request)) return "";
    return peer.Recv(1000);
}

/* The device-type query and the panel's version, which only the board's own
 * panel model on ttyS8 answers. */
void ExpectServing(const char *what) {
    EXPECT_EQ(Ask(Request(0, 1, 0x68, 1, 0)), Answer(0, 1, 0x68, 1, 0x41, 2, 1)) << what;
    EXPECT_EQ(Ask(Request(0, 2, 0x6A, 9, 0)), Answer(0, 2, 0x6A, 9, 0, 0, 1)) << what;
}

// With own_serial off the harness puts no line of its own at ttyS8, so the board makes that link
// and runs its panel model there. ExpectServing depends on this for its second query.
SimOptions BoardOwnsTheLines() {
    SimOptions o;
    o.own_serial = false;
    return o;
}

} // namespace

class BoardLifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        // The board binds fixed UDP ports, so a network of its own keeps each test clear of other
        // programs. A failure here also keeps the test body from running.
        ASSERT_TRUE(EnterFreshNetwork(&why)) << why;
    }
};

TEST_F(BoardLifecycle, AStopRemovesWhatTheBoardMadeAndNothingElse) {
    struct Case {
        int sig;
        bool test_links_ttyS8;
    } cases[] = {{SIGINT, false}, {SIGTERM, true}};
    // The two rows pair each signal with a different owner of ttyS8: the board in the SIGINT run,
    // the test in the SIGTERM run.
    for (const Case &c : cases) {
        SimOptions o;
        o.own_serial = c.test_links_ttyS8;
        SimProcess sim;
        ASSERT_TRUE(sim.Start(o)) << sim.error() << sim.Log();
        const std::string root = sim.root();
        for (const char *f : {"/dev/ttyS8", "/dev/ttyS5", "/world.sock", "/board.lock"})
            ASSERT_TRUE(Exists(root + f)) << f;
        ASSERT_TRUE(sim.Signal(c.sig));
        // SIGINT gives 130 and SIGTERM 143, the statuses a shell reports for a process ended by
        // those signals.
        EXPECT_EQ(sim.WaitExit(5000), 128 + c.sig) << "ends as the signal would end it";
        for (const char *f : {"/dev/ttyS5", "/world.sock", "/board.lock"})
            EXPECT_FALSE(Exists(root + f)) << f << " after signal " << c.sig;
        EXPECT_EQ(Exists(root + "/dev/ttyS8"), c.test_links_ttyS8)
            << "the test's own line stays, the board's goes";
        EXPECT_NE(sim.Log().find("board stopped"), std::string::npos) << sim.Log();
    }
}

TEST_F(BoardLifecycle, ASecondBoardOnTheSameRootIsRefusedAndTheFirstKeepsWorking) {
    SimProcess first;
    ASSERT_TRUE(first.Start(BoardOwnsTheLines())) << first.error();
    const std::string root = first.root();
    // The targets are noted before the second board starts; links that merely still exist could
    // have been replaced by its own.
    std::string s8 = LinkTarget(root + "/dev/ttyS8"), s5 = LinkTarget(root + "/dev/ttyS5");

    SimOptions o = BoardOwnsTheLines();
    o.root = root;
    // The refused board never becomes ready, so Start must not wait for that; its exit is awaited
    // instead.
    o.wait_ready = false;
    SimProcess second;
    ASSERT_TRUE(second.Start(o)) << second.error();
    EXPECT_EQ(second.WaitExit(5000), 1);
    EXPECT_NE(second.Log().find("board root " + root + " is in use by another mixcore-sim (pid " +
                                std::to_string(first.pid()) + ")"),
              std::string::npos)
        << second.Log();

    EXPECT_EQ(LinkTarget(root + "/dev/ttyS8"), s8);
    EXPECT_EQ(LinkTarget(root + "/dev/ttyS5"), s5);
    EXPECT_EQ(first.World("time").substr(0, 5), "tick=") << "the first board's socket";
    EXPECT_EQ(first.World(""), "err empty request (help lists the nouns)\n");
    ExpectServing("the first board after the refusal");
    // The key goes in through the world socket and must come out in the program's log as 50, hex
    // 32, which shows that the first board's panel line still works.
    EXPECT_EQ(first.World("key 50").substr(0, 2), "ok");
    EXPECT_TRUE(first.WaitLog("recv origin_key_value =50_0x32", 3000)) << "the first's panel";
}

TEST_F(BoardLifecycle, AStartAfterAKillReplacesTheStaleLinksAndOpensNoStrangeTerminal) {
    SimProcess first;
    ASSERT_TRUE(first.Start(BoardOwnsTheLines())) << first.error();
    const std::string root = first.root();
    const std::string s5 = LinkTarget(root + "/dev/ttyS5");
    // A killed process cannot clean up after itself. The loop below confirms that all four
    // leftovers exist, since the recovery checks mean nothing without them.
    first.Kill();
    for (const char *f : {"/dev/ttyS8", "/dev/ttyS5", "/world.sock", "/board.lock"})
        ASSERT_TRUE(Exists(root + f)) << f << " is left by the killed run";

    /* The stale ttyS8 now names a live terminal that nobody claims, as when
     * its number has gone to another program's terminal. */
    int stranger = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(stranger, 0);
    // The terminal side cannot be opened until grantpt and unlockpt have run. Without them, a
    // board that wrongly tried to open it would simply fail, and the test would miss the attempt.
    ASSERT_EQ(grantpt(stranger), 0);
    ASSERT_EQ(unlockpt(stranger), 0);
    // ptsname returns a static buffer that a later call may overwrite, so the name is copied at
    // once.
    const std::string strange = ptsname(stranger);
    // symlink does not replace an existing name, so the old link has to go first.
    ASSERT_EQ(unlink((root + "/dev/ttyS8").c_str()), 0);
    ASSERT_EQ(symlink(strange.c_str(), (root + "/dev/ttyS8").c_str()), 0);

    SimOptions o = BoardOwnsTheLines();
    o.root = root;
    SimProcess second;
    ASSERT_TRUE(second.Start(o)) << second.error() << second.Log();
    std::string log = second.Log();
    /* Its number is often the killed run's own, so either reason may be given. */
    EXPECT_NE(log.find("ttyS8: replacing the stale link to " + strange + " ("), std::string::npos)
        << log;
    // This link was not touched by the test, so the reason is certain and must name the killed
    // process.
    EXPECT_NE(log.find("ttyS5: replacing the stale link to " + s5 + " (left by mixcore-sim pid " +
                       std::to_string(first.pid()) + ")"),
              std::string::npos)
        << log;
    EXPECT_NE(LinkTarget(root + "/dev/ttyS8"), strange);
    ExpectServing("the board after the recovery");

    // The master side turns readable when something is written to the terminal. poll also reports
    // a hang-up unasked, so on Linux a board that opened and closed the terminal would make the
    // result non-zero too.
    struct pollfd p = {stranger, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 200), 0) << "nothing was written to the stranger's terminal";
    close(stranger);
}

TEST_F(BoardLifecycle, SetUpFailuresAndArgumentsEndTheProgramWithTheirMessage) {
    // mkdtemp writes the final name into its argument, so this must be a writable array.
    char tmpl[] = "/tmp/mixcore-e2e-args-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // The path named never is not created by the test; the rows that must fail before touching
    // their root use it, so its later presence would show that one of them did.
    const std::string dir = tmpl, file = dir + "/a-file", never = dir + "/never";
    // A failed open gives -1, which close rejects, so this one assertion covers both calls.
    ASSERT_TRUE(close(open(file.c_str(), O_WRONLY | O_CREAT, 0644)) == 0);
    // Each row holds the start options and the expected result: status 1 for a failed set-up or
    // bad tick, 2 for an unknown argument, 0 for help. The tick 0x100000000 is 2^32, one above the
    // largest 32-bit value.
    struct Case {
        const char *what;
        std::string root; /* "" a fresh one */
        bool read_only;
        std::vector<std::string> env, args;
        int status;
        std::string message; /* "{root}" stands for the root */
    } cases[] = {
        {"read-only root",
         "",
         true,
         {},
         {},
         1,
         "cannot create the lock file {root}/board.lock: Read-only file system"},
        {"root is a file",
         file,
         false,
         {},
         {},
         1,
         "cannot make the folder {root}: Not a directory"},
        {"tick with a letter",
         never,
         false,
         {"MIXCORE_SIM_TICK_START=12x"},
         {},
         1,
         "MIXCORE_SIM_TICK_START=12x is not a tick"},
        {"negative tick", never, false, {"MIXCORE_SIM_TICK_START=-1"}, {}, 1, "is not a tick"},
        {"tick above 32 bits",
         never,
         false,
         {"MIXCORE_SIM_TICK_START=0x100000000"},
         {},
         1,
         "is not a tick"},
        {"empty tick", never, false, {"MIXCORE_SIM_TICK_START="}, {}, 1, "is not a tick"},
        {"unknown argument", never, false, {}, {"--bogus"}, 2, "unknown argument --bogus"},
        {"help", never, false, {}, {"--help"}, 0, "usage: mixcore-sim [--help]"},
    };
    for (const Case &c : cases) {
        SimOptions o = BoardOwnsTheLines();
        o.wait_ready = false;
        o.root = c.root;
        o.read_only_root = c.read_only;
        o.env = c.env;
        o.args = c.args;
        SimProcess sim;
        ASSERT_TRUE(sim.Start(o)) << c.what << ": " << sim.error();
        EXPECT_EQ(sim.WaitExit(5000), c.status) << c.what << "\n" << sim.Log();
        std::string message = c.message;
        size_t at = message.find("{root}");
        // The root's path is filled in only now because a fresh root gets its name when the
        // process is started.
        while (at != std::string::npos) {
            message.replace(at, 6, sim.root());
            at = message.find("{root}");
        }
        EXPECT_NE(sim.Log().find(message), std::string::npos) << c.what << "\n" << sim.Log();
        EXPECT_FALSE(Exists(never)) << c.what << ": refused before it touched the root";
    }
    // rmdir removes only an empty directory, so the file goes first.
    unlink(file.c_str());
    rmdir(dir.c_str());
}

TEST_F(BoardLifecycle, TheStartTickIsEchoed) {
    SimOptions o = BoardOwnsTheLines();
    // 0xFFFFF000 is 4096 below 2^32 and prints as 4294963200. Read as a signed 32-bit number it
    // would appear as -4096, so the expected line also shows that the tick is handled as unsigned.
    o.env = {"MIXCORE_SIM_TICK_START=0xFFFFF000"};
    SimProcess sim;
    ASSERT_TRUE(sim.Start(o)) << sim.error();
    EXPECT_NE(sim.Log().find("sim: tick at start 4294963200 (MIXCORE_SIM_TICK_START=0xFFFFF000)"),
              std::string::npos)
        << sim.Log();
}
