/*
 * Records survive a process killed in the middle of saving them. A child
 * process saves the four kinds of record file in a loop, each save a new
 * generation whose every byte depends on its number; it is killed with
 * SIGKILL at random moments, many times. After every kill each file must be
 * one whole generation, never older than the last one seen, never short and
 * never something a start-up would replace by defaults.
 */
#include "core/settings.h"
#include "core/view_files.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

uint8_t PatternByte(uint32_t gen, size_t i) {
    return uint8_t(gen * 131u + i * 7u + (i >> 8));
}

/* Fills bytes [from, to) of a record with generation gen's pattern and puts
 * gen itself at `from`. */
void Stamp(void *record, size_t from, size_t to, uint32_t gen) {
    uint8_t *p = static_cast<uint8_t *>(record);
    for (size_t i = from + 4; i < to; i++) p[i] = PatternByte(gen, i);
    memcpy(p + from, &gen, 4);
}

struct RecordFile {
    const char *path;
    size_t size;
    size_t from, to; /* the stamped bytes */
    uint32_t last_gen;
};

void SaveGeneration(uint32_t gen) {
    UserSetting *us = GetUserSetting();
    Stamp(us, 4, 3012, gen);
    SaveUserSetting(0);
    UserPref *pref = GetUserPref();
    Stamp(pref, 4, 112, gen);
    SaveUserPref();
    KeyLedSetting *leds = GetKeyLedSetting();
    Stamp(leds, 4, 340, gen);
    SaveKeyLedSetting();
    ViewSetting *view = GetViewBuffer();
    Stamp(view, 0, 812, gen);
    SaveViewSetting(0);
}

/* "" when the file is one whole generation not older than the last seen;
 * otherwise what is wrong. */
std::string CheckFile(RecordFile *f, const std::string &data) {
    if (data.size() != f->size)
        return std::string(f->path) + ": " + std::to_string(data.size()) + " bytes";
    uint32_t gen;
    memcpy(&gen, data.data() + f->from, 4);
    for (size_t i = f->from + 4; i < f->to; i++) {
        if (uint8_t(data[i]) != PatternByte(gen, i))
            return std::string(f->path) + ": mixed image at byte " + std::to_string(i);
    }
    if (gen < f->last_gen)
        return std::string(f->path) + ": went back to generation " + std::to_string(gen);
    f->last_gen = gen;
    return "";
}

} // namespace

class RecordKillTest : public SimTest {};

TEST_F(RecordKillTest, EveryFileIsTheOldOrTheNewImageAfterSigkill) {
    LoadAllSettings();
    SaveGeneration(1);
    RecordFile files[] = {
        {"/usr/sddata/save0.sav", 3016, 4, 3012, 1},
        {"/usr/sddata/UserPref.sav", 112, 4, 112, 1},
        {"/usr/sddata/KeyLedSetting.sav", 344, 4, 340, 1},
        {"/usr/sddata/view0.sav", 816, 0, 812, 1},
    };

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> delay_us(0, 4000);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    int kills = 0, mid_write = 0;
    fflush(stdout);
    while (kills < 1000 && std::chrono::steady_clock::now() < deadline) {
        /* Generations only grow: each child starts above every earlier one. */
        uint32_t first_gen = uint32_t(kills + 1) * 1000000u;
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int null_fd = open("/dev/null", O_WRONLY);
            dup2(null_fd, 1);
            for (uint32_t gen = first_gen;; gen++) SaveGeneration(gen);
        }
        usleep(useconds_t(delay_us(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        kills++;

        bool temporary_left = false;
        for (RecordFile &f : files) {
            std::string problem = CheckFile(&f, ReadBoardFile(f.path));
            ASSERT_EQ(problem, "") << "after kill " << kills;
            temporary_left |=
                access(sim_host_path((std::string(f.path) + ".tmp").c_str()).c_str(), F_OK) == 0;
        }
        mid_write += temporary_left;
    }
    EXPECT_GE(kills, 50);
    EXPECT_GT(mid_write, 0) << "no kill landed inside a save";
    RecordProperty("kills", kills);
    RecordProperty("kills_mid_write", mid_write);

    /* A start-up on these files keeps them all. */
    Settings_ResetState();
    size_t mark = Output().size();
    LoadAllSettings();
    std::string out = Output().substr(mark);
    EXPECT_EQ(out.find("reset user save"), std::string::npos);
    EXPECT_EQ(out.find("reset userPref"), std::string::npos);
    EXPECT_EQ(out.find("reset key led"), std::string::npos);
    EXPECT_EQ(TryLoadViewSetting(0), 1);
}
