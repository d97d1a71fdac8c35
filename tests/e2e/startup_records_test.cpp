/*
 * The real mixcore-sim on an empty board root lays out its record files at
 * start-up, and a second start on the same root loads them as they are.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A file that is missing or can't be opened gives an empty string, so a caller can poll for a log
// the child has not created yet.
std::string ReadFile(const std::string &path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Reads in the host's byte order; memcpy avoids an unaligned access. Fewer than four bytes left at
// off gives 0: in a 3016-byte record, offset 3012 is the last that can be read.
uint32_t U32At(const std::string &s, size_t off) {
    uint32_t v = 0;
    if (off + 4 <= s.size()) memcpy(&v, s.data() + off, 4);
    return v;
}

class StartupRecords : public ::testing::Test {
  protected:
    void SetUp() override {
        const char *tmp = getenv("TMPDIR");
        std::string templ = std::string(tmp ? tmp : "/tmp") + "/mixcore-e2e-records-XXXXXX";
        // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
        ASSERT_NE(mkdtemp(&templ[0]), nullptr);
        dir_ = templ;
        root_ = dir_ + "/root";
    }
    void TearDown() override {
        if (system(("rm -rf '" + dir_ + "'").c_str()) != 0) fprintf(stderr, "cannot remove\n");
    }

    /* Runs mixcore-sim on the root (in a network namespace of its own when
     * one can be made) until it has powered on; returns what it printed. */
    std::string RunUntilPoweredOn() {
        // A log per run keeps the first start's messages out of the searches made on the second.
        std::string out_path = dir_ + "/out" + std::to_string(runs_++);
        pid_t pid = fork();
        if (pid == 0) {
            setenv("MIXCORE_SIM_ROOT", root_.c_str(), 1);
            int fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            // Tried out first because a successful execl never returns: if unshare then failed,
            // the plain start below could not be reached.
            if (access("/usr/bin/unshare", X_OK) == 0 && system("unshare -Urn true") == 0)
                execl("/usr/bin/unshare", "unshare", "-Urn", MIXCORE_SIM_BIN, (char *)nullptr);
            execl(MIXCORE_SIM_BIN, MIXCORE_SIM_BIN, (char *)nullptr);
            _exit(127);
        }
        EXPECT_GT(pid, 0);
        std::string out;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            out = ReadFile(out_path);
            if (out.find("Power ON") != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Nothing gets to shut down in order, so the records compared later are those already
        // written by this moment.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        EXPECT_NE(out.find("Power ON"), std::string::npos) << out;
        // Read again once the process is reaped, to include lines printed between the last poll
        // and the kill.
        return ReadFile(out_path);
    }
    std::string Data(const char *name) { return ReadFile(root_ + "/usr/sddata/" + name); }

    std::string dir_, root_;
    int runs_ = 0;
};

} // namespace

TEST_F(StartupRecords, EmptyRootGetsDefaultRecordsAndASecondStartKeepsThem) {
    std::string out = RunUntilPoweredOn();
    EXPECT_NE(out.find("reset user save"), std::string::npos) << out;
    std::string save = Data("save0.sav"), pref = Data("UserPref.sav");
    std::string leds = Data("KeyLedSetting.sav");
    ASSERT_EQ(save.size(), 3016u);
    EXPECT_EQ(U32At(save, 0), 0x202410ddu);
    EXPECT_EQ(U32At(save, 3012), 0x123456u);
    ASSERT_EQ(pref.size(), 112u);
    EXPECT_EQ(U32At(pref, 0), 0x06247638u);
    ASSERT_EQ(leds.size(), 344u);
    // This record is not created by a start on an empty root.
    EXPECT_EQ(access((root_ + "/usr/sddata/DevInfo.sav").c_str(), F_OK), -1);

    out = RunUntilPoweredOn();
    // None of the messages of resetting or saving may appear again; the byte comparisons below
    // also catch a rewrite that prints nothing.
    for (const char *line :
         {"reset user save", "reset userPref", "reset key led setting save", "save save0.sav"})
        EXPECT_EQ(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(Data("save0.sav"), save);
    EXPECT_EQ(Data("UserPref.sav"), pref);
    EXPECT_EQ(Data("KeyLedSetting.sav"), leds);
}
