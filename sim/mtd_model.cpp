/*
 * The FPGA's configuration flash behind /dev/mtd0.
 *
 * On the board the flash is an MTD device only after mixcore has handed it
 * to the processor (GPIO 106 and 154 low) and loaded the m25p80 module, so
 * the board's shell knows that one insmod and remembers that it ran; a
 * second load fails as the kernel refuses a module that is already in.
 */
#include "sim/mtd_model.h"

#include "sim/sim.h"

#include <atomic>
#include <cstring>
#include <string>

namespace {

const char kInsmod[] = "insmod /system/lib/modules/m25p80.ko";
std::atomic<bool> g_loaded{false};

int run_insmod(const char *command, std::string *) {
    if (strcmp(command, kInsmod) != 0) return 127;
    if (g_loaded.exchange(true)) {
        sim_log("mtd", "m25p80 is already loaded");
        return 1;
    }
    sim_log("mtd", "m25p80 loaded: /dev/mtd0 appears");
    return 0;
}

void fresh_board() {
    g_loaded = false;
}

void register_mtd() {
    sim_register_shell(kInsmod, run_insmod);
    sim_register_reset(fresh_board);
}
SIM_REGISTER(register_mtd);

} // namespace

bool mtd_model_loaded() {
    return g_loaded;
}
