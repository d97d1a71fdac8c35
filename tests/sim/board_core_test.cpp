/*
 * The simulated board's core: path mapping under the root, the shell
 * interpreter's commands and refusals, the world commands of the board
 * itself, the log and the fault switches.
 */
#include "board/board.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

// Drives the simulated board from both sides: the board_ calls act as the program does, while
// sim_world_command changes or questions the board from outside. Both sides meet in the same
// state, which is the files under the root, the log, the armed faults and the virtual clock, so a
// test usually acts on one side and checks on the other. World answers are text that ends in an ok
// line or starts with "err ". The tests count on a fresh board, for instance on a log without
// earlier fpga entries.
class BoardCore : public SimTest {};

// Dots and double slashes are resolved before the root is put in front. A ".." may go back up
// inside the tree, but one step above the root refuses the whole path: in /usr/../../etc/passwd
// the first ".." reaches the root and the second is one too many.
TEST_F(BoardCore, PathsMapUnderTheRootAndNeverClimbOut) {
    struct Case {
        const char *path;
        // Text expected after the host's root directory. "/" gives an empty suffix, so the root
        // itself comes out without a trailing slash.
        const char *host_suffix; /* null: refused */
    } cases[] = {
        {"/usr/sddata/save0.sav", "/usr/sddata/save0.sav"},
        {"/usr//sddata/./x", "/usr/sddata/x"},
        {"/usr/sddata/../sddata/y", "/usr/sddata/y"},
        {"relative.txt", "/relative.txt"},
        {"/", ""},
        {"/../etc/passwd", nullptr},
        {"/usr/../../etc/passwd", nullptr},
        {"..", nullptr},
    };
    for (const Case &c : cases) {
        char out[4096];
        bool ok = sim_map_path(c.path, out, sizeof out);
        if (!c.host_suffix) {
            EXPECT_FALSE(ok) << c.path;
            // The open call has to refuse the path as well, since programs reach files through it
            // and not through sim_map_path.
            EXPECT_LT(board_open(c.path, O_RDONLY), 0) << c.path;
        } else {
            ASSERT_TRUE(ok) << c.path;
            EXPECT_EQ(std::string(out), root_ + c.host_suffix) << c.path;
        }
    }
}

TEST_F(BoardCore, FreshBoardHasItsFiles) {
    EXPECT_EQ(ReadBoardFile("/sys/class/gpio/gpio40/value"), "1\n");
    EXPECT_EQ(ReadBoardFile("/sys/class/gpio/gpio39/value"), "0\n");
    EXPECT_EQ(ReadBoardFile("/sys/class/thermal/thermal_zone0/temp"), "45000\n");
    EXPECT_EQ(ReadBoardFile("/etc/resolv.conf"), "nameserver 192.168.5.1\n");
    struct stat st;
    EXPECT_EQ(board_stat("/usr/sddata", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// Three results are told apart: 0 for done, 1 for a known command that failed, and 127 for a
// command the interpreter doesn't have, as in a real shell.
TEST_F(BoardCore, ShellRunsOnlyKnownCommands) {
    struct Case {
        const char *command;
        int status;
    } cases[] = {
        {"echo 0 > /sys/class/gpio/gpio106/value", 0},
        {"echo 1 > /sys/class/gpio/gpio999/value", 1}, /* never laid out */
        {"cp /etc/dhcpcd.conf /etc/dhcpcd.conf.dhcp", 0},
        {"cp /etc/missing /etc/other", 1},
        {"cat /etc/missing", 1},
        {"rm -rf /", 127},
        {"reboot", 127},
    };
    for (const Case &c : cases) {
        int st = board_system(c.command);
        // board_system returns a wait status like system(), not the exit code itself; on Linux an
        // exit code of 1 arrives as 256. The macros must unpack it.
        ASSERT_TRUE(WIFEXITED(st)) << c.command;
        EXPECT_EQ(WEXITSTATUS(st), c.status) << c.command;
    }
    // Read after the whole table has run, so it also shows that the refused rm left this file in
    // place.
    EXPECT_EQ(ReadBoardFile("/sys/class/gpio/gpio106/value"), "0\n");
    EXPECT_EQ(ReadBoardFile("/etc/dhcpcd.conf.dhcp"), ReadBoardFile("/etc/dhcpcd.conf"));
    // Refused commands are logged too, together with their status.
    std::string log = sim_world_command("shell log");
    EXPECT_NE(log.find("cmd=rm -rf / status=127"), std::string::npos) << log;
    EXPECT_NE(log.find("cmd=echo 0 > /sys/class/gpio/gpio106/value status=0"), std::string::npos);
}

TEST_F(BoardCore, PopenGivesTheOutputAndTheStatus) {
    FILE *f = board_popen("cat /etc/resolv.conf", "r");
    ASSERT_NE(f, nullptr);
    char line[128] = {};
    ASSERT_NE(fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "nameserver 192.168.5.1\n");
    EXPECT_EQ(WEXITSTATUS(board_pclose(f)), 0);

    // A command that fails still gives a stream. The failure shows as an immediate end of file and
    // then in the status from board_pclose, so a null check alone would miss it.
    f = board_popen("cat /etc/none", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fgetc(f), EOF);
    EXPECT_EQ(WEXITSTATUS(board_pclose(f)), 1);

    // rfind with position 0 can match only at the start, which makes it a "starts with" test; the
    // sequence number that follows is left open. The 1 arms the fault for a single command.
    EXPECT_EQ(sim_world_command("fail shell cat 1").rfind("ok seq=", 0), 0u);
    EXPECT_EQ(board_popen("cat /etc/resolv.conf", "r"), nullptr) << "the armed fault";
    f = board_popen("cat /etc/resolv.conf", "r");
    EXPECT_NE(f, nullptr) << "the fault was for one command";
    if (f) board_pclose(f);
}

static std::string g_watched;
// Keeps only the latest change, as each call overwrites the one before.
static void watchGpio(const char *path, const std::string &value) {
    g_watched = std::string(path) + "=" + value;
}

TEST_F(BoardCore, WorldSetsGpioAndModelsHearOfIt) {
    // The watch is set on the GPIO's directory, yet the callback receives the full path of the
    // value file beneath it. The value comes without the newline that the file holds.
    sim_register_file_watch("/sys/class/gpio/gpio40", watchGpio);
    g_watched.clear();
    std::string answer = sim_world_command("gpio 40 0");
    EXPECT_EQ(answer.rfind("ok seq=", 0), 0u) << answer;
    EXPECT_EQ(g_watched, "/sys/class/gpio/gpio40/value=0");
    EXPECT_EQ(sim_world_command("gpio 40"), "value=0\nok\n");
    // Levels other than 0 and 1, GPIOs that don't exist, unknown nouns and an empty request are
    // each answered with an error text.
    EXPECT_EQ(sim_world_command("gpio 40 2").rfind("err ", 0), 0u);
    EXPECT_EQ(sim_world_command("gpio 4000").rfind("err ", 0), 0u);
    EXPECT_EQ(sim_world_command("nonsense 1").rfind("err unknown noun", 0), 0u);
    EXPECT_EQ(sim_world_command("").rfind("err ", 0), 0u);
}

TEST_F(BoardCore, FaultsCountDownOrStayOn) {
    sim_fault_arm("mtd", "erase", 2);
    // Asking uses up one count, so this is no plain query: armed with 2, the first two calls say
    // true and the third false.
    EXPECT_TRUE(sim_fault_hit("mtd", "erase"));
    EXPECT_TRUE(sim_fault_hit("mtd", "erase"));
    EXPECT_FALSE(sim_fault_hit("mtd", "erase"));
    sim_world_command("fail spi transfer on");
    for (int i = 0; i < 5; i++) EXPECT_TRUE(sim_fault_hit("spi", "transfer"));
    EXPECT_NE(sim_world_command("fail list").find("fault=spi transfer on"), std::string::npos);
    sim_world_command("fail spi transfer off");
    EXPECT_FALSE(sim_fault_hit("spi", "transfer"));
}

TEST_F(BoardCore, LogOrdersEntriesAcrossModels) {
    uint64_t a = sim_log("fpga", "write %d", 1);
    sim_advance_us(5000);
    uint64_t b = sim_log("shell", "echo");
    ASSERT_LT(a, b);
    // The starting number is included: entry 0 is the one logged as a, and the 5000 us advance
    // puts the next one 5 ms later.
    auto all = sim_log_since(a);
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[1].tick_ms - all[0].tick_ms, 5u);
    auto fpga = sim_log_since(0, "fpga");
    ASSERT_EQ(fpga.size(), 1u);
    EXPECT_EQ(fpga[0].text, "write 1");
}

// Has room for exactly the three events scheduled below; the callback doesn't check the bound.
static int g_order[3];
static int g_n;
// The argument is a small number carried in the pointer itself, so there is nothing to free or
// keep alive.
static void event(void *arg) {
    g_order[g_n++] = int(reinterpret_cast<intptr_t>(arg));
}

TEST_F(BoardCore, ScheduledEventsFireInTimeOrderOnVirtualSleeps) {
    // Statics outlive a test, so a repeated run in the same process would otherwise write past the
    // array.
    g_n = 0;
    uint64_t now = sim_now_us();
    // Scheduled as 3, 1, 2 so that firing in the order 1, 2, 3 can come only from the due times.
    sim_schedule(now + 3000, event, reinterpret_cast<void *>(3));
    sim_schedule(now + 1000, event, reinterpret_cast<void *>(1));
    sim_schedule(now + 2000, event, reinterpret_cast<void *>(2));
    // Virtual time reaches 1500 us, past the first event only. The next sleep takes it to 6500 us
    // and passes the other two in one go, still in time order.
    board_usleep(1500);
    EXPECT_EQ(g_n, 1);
    board_usleep(5000);
    ASSERT_EQ(g_n, 3);
    EXPECT_EQ(g_order[0], 1);
    EXPECT_EQ(g_order[1], 2);
    EXPECT_EQ(g_order[2], 3);
}

// A fault's name may contain spaces, with the count, "on" or "off" as the last word. When that
// word is missing, as in "ifconfig eth0", the fault stays on.
TEST_F(BoardCore, FaultsWithArgumentsArmThroughTheWorld) {
    struct Case {
        const char *request, *target, *fault;
        bool stays_on;
    } cases[] = {
        {"fail gsv nak 3 on", "gsv", "nak 3", true},
        {"fail shell ifconfig eth0", "shell", "ifconfig eth0", true},
        {"fail spi transfer 1", "spi", "transfer", false},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(sim_world_command(c.request).rfind("ok", 0), 0u) << c.request;
        EXPECT_TRUE(sim_fault_hit(c.target, c.fault)) << c.request;
        // The second hit separates the two kinds: a count of 1 is used up by the line above, while
        // a fault that is on hits again.
        EXPECT_EQ(sim_fault_hit(c.target, c.fault), c.stays_on) << c.request;
    }
    sim_world_command("fail gsv nak 3 off");
    EXPECT_FALSE(sim_fault_hit("gsv", "nak 3"));
    EXPECT_EQ(sim_world_command("fail spi transfer 0").rfind("err ", 0), 0u);
}

// Does nothing when called; it exists so that a noun can be registered and looked up in the help.
static std::string worldTestNoun(const std::vector<std::string> &, std::string *) {
    return "";
}

TEST_F(BoardCore, HelpListsEveryNounFromWhereItIsRegistered) {
    sim_register_world("testnoun", worldTestNoun, "testnoun <x>: a noun a test registered");
    sim_register_world("quietnoun", worldTestNoun);
    std::string help = sim_world_command("help");
    ASSERT_EQ(help.substr(help.size() - 3), "ok\n") << help;
    for (const char *noun : {"gpio",  "file", "shell", "log",   "time",   "fail", "help",  "key",
                             "fader", "enc",  "tbar",  "take",  "panel",  "fpga", "meter", "chip",
                             "gsv",   "temp", "gain",  "clock", "vendor", "edid"}) {
        /* A line that starts with the noun and says what it does. */
        bool found = false;
        std::string head = std::string("usage=") + noun;
        // Goes through all places where the text occurs, because the first may lie inside another
        // line or be the beginning of a longer noun.
        for (size_t at = help.find(head); at != std::string::npos && !found;
             at = help.find(head, at + 1)) {
            std::string line = help.substr(at, help.find('\n', at) - at);
            // A space or colon must follow the noun, so "log" can't be satisfied by a longer word.
            // The 0 stands for a line that ends right after the noun, which is rejected.
            char next = line.size() > head.size() ? line[head.size()] : 0;
            found = (at == 0 || help[at - 1] == '\n') && (next == ' ' || next == ':') &&
                    line.find(": ") != std::string::npos;
        }
        EXPECT_TRUE(found) << noun << "\n" << help;
    }
    EXPECT_NE(help.find("usage=testnoun <x>: a noun a test registered\n"), std::string::npos);
    EXPECT_NE(help.find("usage=quietnoun: no usage given\n"), std::string::npos);
    EXPECT_EQ(sim_world_command("help gpio"),
              "usage=gpio <n> [0|1]: read or set a GPIO level\nok\n");
    EXPECT_EQ(sim_world_command("help nonsense").rfind("err unknown noun nonsense", 0), 0u);
}

TEST_F(BoardCore, FaultTargetsAreListedAndOthersRefused) {
    std::string list = sim_world_command("fail list");
    // The trailing space makes the whole name match and not just its beginning.
    for (const char *target : {"spi", "fpga", "gsv", "cs428", "idt", "vendor", "panel", "shell"})
        EXPECT_NE(list.find(std::string("target=") + target + " "), std::string::npos) << target;
    // A misspelt target is refused with the list of valid ones; otherwise the fault would be armed
    // where nothing ever asks for it.
    std::string answer = sim_world_command("fail spu transfer 1");
    EXPECT_EQ(answer.rfind("err no fault target spu (targets: ", 0), 0u) << answer;
    EXPECT_EQ(sim_world_command("fail list").find("fault="), std::string::npos) << "nothing armed";
}

TEST_F(BoardCore, ShellHistoryKeepsTheNewestCommands) {
    // Five more than the history holds: echo 0 to echo 4 drop out, the log reports dropped=5, and
    // echo 5 becomes the oldest of the 1000 entries left.
    for (int i = 0; i < 1005; i++)
        board_system(("echo " + std::to_string(i) + " > /sys/class/hwmon/hwmon0/pwm1").c_str());
    std::string log = sim_world_command("shell log");
    EXPECT_EQ(log.rfind("dropped=5\ncmd=echo 5 > ", 0), 0u) << log.substr(0, 80);
    size_t lines = 0;
    for (size_t at = log.find("cmd="); at != std::string::npos; at = log.find("cmd=", at + 1))
        lines++;
    EXPECT_EQ(lines, 1000u);
    EXPECT_NE(log.find("cmd=echo 1004 > /sys/class/hwmon/hwmon0/pwm1 status=0\nok\n"),
              std::string::npos);
}
