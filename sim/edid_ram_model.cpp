/*
 * The input chips' EDID memory. The register file keeps page 0x10 as plain
 * RAM, which holds only the bank written last; this model follows the bank
 * select on every write so that both banks stay as a source would read
 * them, and clears them when the chip leaves reset.
 *
 * World: `edid <0-4>` answers enabled=, bytes= and edid= (the bytes in
 * hex, one line, so `sed -n 's/^edid=//p' | edid-decode` reads it).
 */
#include "sim/edid_ram_model.h"

#include "sim/gsv_model.h"
#include "sim/sim.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

const int kInputChips = 5;
const int kBanks = 8;

uint8_t g_banks[kInputChips][kBanks][256];
std::mutex g_lock;

void onWrite(int chip, uint16_t reg, const uint8_t *data, size_t n) {
    if (chip < 0 || chip >= kInputChips) return;
    int bank = (gsv_model_peek(chip, 0x267A) >> 4) & 0x07;
    std::lock_guard<std::mutex> g(g_lock);
    for (size_t i = 0; i < n; i++) {
        uint16_t r = uint16_t(reg + i);
        if ((r >> 8) == 0x10) g_banks[chip][bank][r & 0xFF] = data[i];
    }
}

void onChipReset(int chip) {
    if (chip < 0 || chip >= kInputChips) return;
    std::lock_guard<std::mutex> g(g_lock);
    memset(g_banks[chip], 0, sizeof g_banks[chip]);
}

void boardReset() {
    std::lock_guard<std::mutex> g(g_lock);
    memset(g_banks, 0, sizeof g_banks);
}

std::string worldEdid(const std::vector<std::string> &a, std::string *out) {
    long long c;
    if (a.size() != 2 || !sim_parse_num(a[1], &c) || c < 0 || c >= kInputChips)
        return "usage: edid <0-4>";
    uint8_t bytes[512];
    size_t n = edid_ram_model_read(int(c), bytes, sizeof bytes);
    std::string hex;
    char b[4];
    for (size_t i = 0; i < n; i++) {
        snprintf(b, sizeof b, i ? " %02X" : "%02X", bytes[i]);
        hex += b;
    }
    *out += "enabled=" + std::to_string(edid_ram_model_enabled(int(c))) + "\n";
    *out += "bytes=" + std::to_string(n) + "\n";
    *out += "edid=" + hex + "\n";
    return "";
}

void registerModel() {
    gsv_model_on_write(onWrite);
    gsv_model_on_chip_reset(onChipReset);
    sim_register_reset(boardReset);
    sim_register_world("edid", worldEdid,
                       "edid <0-4>: the EDID an input's chip presents (enabled, bytes, hex)");
}
SIM_REGISTER(registerModel);

} // namespace

size_t edid_ram_model_read(int chip, uint8_t *out, size_t cap) {
    if (chip < 0 || chip >= kInputChips) return 0;
    std::lock_guard<std::mutex> g(g_lock);
    size_t blocks = size_t(g_banks[chip][0][126]) + 1;
    if (blocks < 2) blocks = 2;
    if (blocks > 4) blocks = 4;
    size_t n = blocks * 128;
    if (n > cap) n = cap;
    for (size_t i = 0; i < n; i++) out[i] = g_banks[chip][i / 256][i % 256];
    return n;
}

int edid_ram_model_enabled(int chip) {
    if (chip < 0 || chip >= kInputChips) return 0;
    return gsv_model_peek(chip, 0x2674) & 0x01;
}
