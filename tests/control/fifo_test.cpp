/*
 * The named-pipe link: pipes are opened only when they are FIFOs, the link
 * starts its threads once, writes the test frame, and drains what the other
 * side sends.
 */
#include "board/board.h"
#include "control/fifo_link.h"
#include "sim/sim.h"
#include "tests/control/control_fixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

class FifoTest : public SimTest {};

TEST_F(FifoTest, OnlyAFifoItselfIsOpened) {
    std::string dir = sim_host_path("/tmp");
    ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink((dir + "/pipe").c_str(), (dir + "/link").c_str()), 0);
    ASSERT_TRUE(sim_file_write("/tmp/file", "data"));
    struct Case {
        const char *path;
        bool opens;
        bool message;
    } cases[] = {
        {"/tmp/pipe", true, false},
        {"/tmp/link", false, true},
        {"/tmp/file", false, true},
        {"/tmp/missing", false, false},
    };
    for (const Case &c : cases) {
        size_t before = Output().size();
        int fd = fifoOpenChecked(c.path, O_RDWR | O_NONBLOCK);
        EXPECT_EQ(fd >= 0, c.opens) << c.path;
        if (fd >= 0) board_close(fd);
        bool said = Output().find(std::string(c.path) + " is not a fifo, not opened", before) !=
                    std::string::npos;
        EXPECT_EQ(said, c.message) << c.path;
    }
    EXPECT_EQ(ReadBoardFile("/tmp/file"), "data");
}

TEST_F(FifoTest, WritingBeforeTheLinkIsStartedDoesNothing) {
    zent_fifo_client_debug(0);
    EXPECT_EQ(access(sim_host_path("/tmp/fifocw").c_str(), F_OK), -1);
}

/* The link's threads run for the rest of the program, so it is started in a
 * child process; this process plays the other end of both pipes. */
TEST_F(FifoTest, TheLinkStartsOnceCarriesTheTestFrameAndDrainsItsInput) {
    std::string cw = sim_host_path("/tmp/fifocw"), sw = sim_host_path("/tmp/fifosw");
    ASSERT_EQ(mkfifo(sw.c_str(), 0600), 0);
    fflush(stdout);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setvbuf(stdout, nullptr, _IOLBF, 0);
        /* The link's threads sleep: on the real clock of the running board,
         * as on the device (the virtual clock serves one thread). */
        setenv("MIXCORE_SIM_ROOT", sim_root(), 1);
        sim_start_running();
        zent_fifo_client_debug(1);
        zent_fifo_client_debug(1); /* a second start changes nothing */
        zent_fifo_client_init();
        for (int i = 0; i < 500; i++) {
            zent_fifo_client_debug(0);
            usleep(10000);
        }
        _exit(0);
    }
    auto stopChild = [&] {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    };

    /* Our reading end of /tmp/fifocw lets the child's writer open. */
    int rd = -1;
    for (int i = 0; i < 300 && rd < 0; i++) {
        struct stat st;
        if (lstat(cw.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
            rd = open(cw.c_str(), O_RDONLY | O_NONBLOCK);
        } else {
            usleep(10000);
        }
    }
    ASSERT_GE(rd, 0) << "the link did not create /tmp/fifocw";
    std::string got;
    for (int i = 0; i < 300 && got.size() < 19; i++) {
        struct pollfd p = {rd, POLLIN, 0};
        if (poll(&p, 1, 10) == 1) {
            char buf[64];
            ssize_t n = read(rd, buf, sizeof buf);
            if (n > 0) got.append(buf, size_t(n));
        }
    }
    EXPECT_EQ(got.substr(0, 19), "<T0000680100000069>");

    /* Our writing end of /tmp/fifosw opens once the child's reader has. */
    int wr = -1;
    for (int i = 0; i < 300 && wr < 0; i++) {
        wr = open(sw.c_str(), O_WRONLY | O_NONBLOCK);
        if (wr < 0) usleep(10000);
    }
    ASSERT_GE(wr, 0) << "the link did not open /tmp/fifosw";
    EXPECT_EQ(write(wr, "hello", 5), 5);
    close(wr);
    close(rd);
    usleep(50000);
    stopChild();

    std::string out = Output();
    EXPECT_EQ(CountOf(out, "Create the fifo pipe."), 1u);
    EXPECT_EQ(CountOf(out, "=**=tuvo thrd_fifo_monitor_client_rd_fd_func thread in"), 1u);
    EXPECT_EQ(CountOf(out, "=**=tuvo thrd_fifo_monitor_client_wr_fd_func thread in"), 1u);
    EXPECT_EQ(CountOf(out, "=**=tuvo thrd_fifo_C_R thread in"), 1u);
    struct stat st;
    ASSERT_EQ(lstat(cw.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
