/*
 * Bridge-level fixture for the HDMI models: the three bridge nodes open,
 * requests built byte for byte, chips selected through the shell's GPIO
 * echoes, as mixcore's bridge would.
 */
#pragma once

#include "board/board.h"
#include "sim/gsv_model.h"
#include "sim/sim.h"
#include "tests/support/sim_fixture.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>

/* Builds bridge requests and carries them to the HDMI models through three device nodes. A request
   is a packed 13-byte header: op (0 write, 1 read), address, register, length, chip and width,
   followed by any data; memcpy is used because the fields are unaligned. Write sends one such
   block, while Read sends a header and then fetches the answer from the same node. Neither selects
   the chip, so a test calls Select for that itself. */
inline std::vector<uint8_t> request(uint8_t op, uint16_t reg, uint16_t len, uint8_t chip,
                                    const std::vector<uint8_t> &data = {}, uint32_t addr = 0xB0,
                                    uint8_t wide = 1) {
    std::vector<uint8_t> b(13);
    b[0] = op;
    memcpy(&b[1], &addr, 4);
    uint32_t r = reg;
    memcpy(&b[5], &r, 4);
    memcpy(&b[9], &len, 2);
    b[11] = chip;
    b[12] = wide;
    for (uint8_t x : data) b.push_back(x);
    return b;
}

class GsvModel : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        for (int n = 0; n < 3; n++) {
            std::string path = "/dev/gsv" + std::to_string(n);
            fd_[n] = board_open(path.c_str(), O_RDWR);
            ASSERT_GE(fd_[n], 0);
        }
    }
    void TearDown() override {
        /* A failed open ends SetUp early and leaves later entries at -1, so those are skipped. */
        for (int fd : fd_)
            if (fd >= 0) board_close(fd);
        SimTest::TearDown();
    }
    void Select(int chip) {
        /* One row per chip, 0 to 6, as "gpio value" steps; the range is not checked. Chip 2 writes
           1 to gpio101, then 0 to gpio100. Rows with two steps end in nullptr. */
        static const char *const kSteps[7][3] = {
            {"104 1", "105 0", "112 1"}, {"104 0", "105 1", "112 1"}, {"101 1", "100 0", nullptr},
            {"101 0", "100 1", nullptr}, {"104 1", "105 1", "112 0"}, {"136 1", "137 0", nullptr},
            {"136 0", "137 1", nullptr},
        };
        for (const char *s : kSteps[chip]) {
            if (!s) continue;
            std::string w = s;
            std::string cmd = "echo " + w.substr(w.find(' ') + 1) + " > /sys/class/gpio/gpio" +
                              w.substr(0, w.find(' ')) + "/value";
            ASSERT_EQ(board_system(cmd.c_str()), 0) << cmd;
        }
    }
    static int NodeOf(int chip) {
        /* Chips on one node share their select pins in kSteps: 0, 1 and 4 use 104, 105 and 112. */
        static const int kNode[7] = {1, 1, 0, 0, 1, 2, 2};
        return kNode[chip];
    }
    ssize_t Write(int chip, uint16_t reg, const std::vector<uint8_t> &data) {
        auto b = request(0, reg, uint16_t(data.size()), uint8_t(chip), data);
        return board_write(fd_[NodeOf(chip)], b.data(), b.size());
    }
    std::vector<uint8_t> Read(int chip, uint16_t reg, uint16_t len, ssize_t *got = nullptr) {
        auto b = request(1, reg, len, uint8_t(chip));
        int fd = fd_[NodeOf(chip)];
        EXPECT_EQ(board_write(fd, b.data(), b.size()), 13);
        /* Zero-filled and always len long, so a short or failed read shows only in *got. */
        std::vector<uint8_t> out(len);
        ssize_t n = board_read(fd, out.data(), len);
        if (got) *got = n;
        return out;
    }
    /* A world request that must succeed; its answer. */
    std::string World(const std::string &line) {
        std::string a = sim_world_command(line);
        EXPECT_NE(a.find("ok"), std::string::npos) << line << "\n" << a;
        return a;
    }
    int fd_[3] = {-1, -1, -1};
};
