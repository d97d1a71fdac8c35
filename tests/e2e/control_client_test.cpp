/*
 * tools/mixctl.py, the control client people and scripts use, against the
 * real process: it computes the checksum, prints the answer and the
 * listeners' copies field by field, and says when nothing answers.
 */
#include "tests/e2e/harness.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

/* Runs the client in this thread's network namespace; its exit status and
 * everything it printed. */
int RunClient(const std::string &args, std::string *out) {
    std::string cmd = "python3 " MIXCORE_SOURCE_DIR "/tools/mixctl.py " + args + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    out->clear();
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
    int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

} // namespace

TEST(ControlClient, SendsRequestsAndDecodesAnswersAndCopies) {
    std::string why;
    ASSERT_TRUE(EnterFreshNetwork(&why)) << why;
    SimProcess sim;
    ASSERT_TRUE(sim.Start()) << sim.error();
    struct Case {
        const char *args;
        int status;
        std::vector<std::string> lines;
    } cases[] = {
        {"type",
         0,
         {"request   <T0000680100000069>  address=0 sequence=0 command=104 (system) sub=1",
          "answer    <F00006801410201ad>  address=0 sequence=0 command=104 (system) sub=1 "
          "index=65 (0x41) low=2 high=1 checksum=0xad (good)",
          "copy 1001 <F01006801410201ae>", "copy 1002 <F01006801410201ae>"}},
        {"0 7 104 3 0 0 0", 0, {"answer    <F0007680300010073>", "low=1 high=0"}},
        {"'<T0000680100000000>'",
         0,
         {"checksum=0x00 (wrong, 0x69 expected)", "answer    <F000068ffffffff64>", "NAK"}},
        {"--timeout 1 0 0 119 0 0 0 0", 1, {"no answer within 1 s"}},
        {"0 0 104", 2, {"give a request name (type, take, cut), seven body bytes or a frame"}},
        {"0 0 104 1 0 0 256", 2, {"256 is not a byte"}},
    };
    for (const Case &c : cases) {
        std::string out;
        EXPECT_EQ(RunClient(c.args, &out), c.status) << c.args << "\n" << out;
        for (const std::string &line : c.lines)
            EXPECT_NE(out.find(line), std::string::npos) << c.args << ": " << line << "\n" << out;
    }
}
